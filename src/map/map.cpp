/*
 * Answers queries about the level's tile grid, applies damage to it, works out its edge masks and
 * draws it in two passes. Queries go through TileAt, and a cell outside the grid turns into a
 * plain 0 for the caller. The drawing and mask loops index tiles directly, so every cell within
 * width and height must hold a tile before they run. A destroyed tile is replaced by a new object,
 * so a pointer from TileAt must not be kept across HitTile.
 */
#include "map/map.h"

#include "map/map_core.h"
#include "map/map_links.h"

std::shared_ptr<TMap> CurrentMap;
int32_t CurrentTileSet = 0;
int32_t ChapterLevelCount = 0;
std::shared_ptr<TPathFinder> PathFinder;
TCostSources CostSources;

// An empty bank makes RadarCellCount return 0 until a map is loaded.
TMap::TMap() : radarCells(BankCreate(0)) {}

TMap::~TMap() {
  // A tile's occupant never keeps a unit alive beyond the map.
  for (int32_t x = 0; x < MapWidth; ++x) {
    for (int32_t y = 0; y < MapHeight; ++y) {
      if (tiles[x][y]) tiles[x][y]->occupant.reset();
      tiles[x][y].reset();
      costAdjust[x][y] = 0;
    }
  }
}

// Width and height start at 0, so before a load every cell counts as outside.
TTile* TMap::TileAt(int32_t x, int32_t y) const {
  if (x < 0 || y < 0 || x >= width || y >= height) return nullptr;
  return tiles[x][y].get();
}

int32_t TMap::RadarCellCount() const {
  return BankGetSize(radarCells) / 4;
}
int32_t TMap::RadarCellX(int32_t i) const {
  // Record 2 has its x at byte 8 and its y at byte 10.
  return BankReadU16(radarCells, 4 * i);
}
int32_t TMap::RadarCellY(int32_t i) const {
  return BankReadU16(radarCells, 4 * i + 2);
}

int32_t TMap::EdgeKindAt(int32_t x, int32_t y) {
  TTile* tile = TileAt(x, y);
  if (!tile || !tile->hasEdgeVariants) return 0;
  return tile->kind;
}

void TMap::ComputeEdgeMasks() {
  const auto kindAt = [this](int32_t x, int32_t y) { return EdgeKindAt(x, y); };
  for (int32_t x = 0; x < width; ++x) {
    for (int32_t y = 0; y < height; ++y) {
      // Cells outside the grid count as kind 0, so the corner (0, 0) of an all-water map keeps
      // only its lower right quadrant, mask 8.
      if (EdgeKindAt(x, y) != 0) tiles[x][y]->edgeMask = mapfile::QuadrantMask(kindAt, x, y);
    }
  }
  if (!mapfile::IsBorderedLevel(ChapterNumber, LevelNumber)) return;
  for (int32_t x = 0; x < width; ++x) {
    for (int32_t y = 0; y < height; ++y) {
      bool border = x == 0 || y == 0 || x == width - 1 || y == height - 1;
      // Mask 15 sets all four quadrants, replacing the smaller mask the first pass gave these edge
      // cells.
      if (border && tiles[x][y]->kind == TileKindWater) tiles[x][y]->edgeMask = 15;
    }
  }
  struct THandSet {
    int32_t chapter, level, x, y, mask;
  };
  static constexpr THandSet handSet[] = {
      {4, 9, 3, 0, 5},    {4, 9, 3, 15, 5},    {2, 4, 0, 5, 12},  {2, 4, 18, 5, 12},
      {2, 4, 0, 8, 3},    {2, 4, 18, 8, 3},    {3, 10, 5, 0, 5},  {3, 10, 5, 15, 5},
      {3, 10, 13, 0, 10}, {3, 10, 13, 15, 10}, {3, 10, 17, 0, 5}, {3, 10, 17, 15, 5},
  };
  // Runs last so that these values win over the 15 above. Mask 5 is quadrants 0 and 2, the left
  // half; 10 is the right half, 3 the upper and 12 the lower. The cells are used unchecked and fit
  // only a full 19 x 16 grid.
  for (const THandSet& h : handSet) {
    if (h.chapter == ChapterNumber && h.level == LevelNumber) tiles[h.x][h.y]->edgeMask = h.mask;
  }
}

int32_t TMap::HitTile(int32_t x, int32_t y, int32_t amount) {
  TTile* tile = TileAt(x, y);
  if (!tile) return 0;
  if (tile->Hit(CellSize * x, CellSize * y, amount) == 1) {
    // This deletes the object that tile points to, so tile must not be used afterwards. The
    // occupant reference goes with it.
    tiles[x][y] = std::make_unique<TGroundTile>();
    tiles[x][y]->SetCost(15);
    return 0;
  }
  return 1;
}

float TMap::SpeedModifierAt(int32_t col, int32_t row) {
  TTile* tile = TileAt(col - 1, row - 1);
  return tile ? tile->SpeedModifier() : 0.0f;
}

int32_t TMap::ShotPassableAt(int32_t col, int32_t row) {
  TTile* tile = TileAt(col - 1, row - 1);
  return tile ? tile->ShotPassable() : 0;
}

int32_t TMap::DrivePassableAt(int32_t col, int32_t row) {
  TTile* tile = TileAt(col - 1, row - 1);
  return tile ? tile->DrivePassable() : 0;
}

void TMap::SetOccupant(int32_t col, int32_t row, const std::shared_ptr<TUnit>& unit) {
  if (TTile* tile = TileAt(col - 1, row - 1)) tile->occupant = unit;
}

namespace {

// Draw state carries over from whatever was drawn before, so each pass starts by resetting it.
// White comes first and stays in force if there is no ambient ramp.
void SetPassState() {
  SetDrawColor(255, 255, 255);
  SetBlendMode(TBlendMode::Alpha);
  ApplyMapColour(TMapColour::Ambient);
  SetDrawAlpha(1);
  SetDrawRotation(0);
  SetDrawScale(1, 1);
}

}  // namespace

void TMap::DrawGround() {
  SetPassState();
  TileImageOverViewport(background, 0, 0, 0);
  for (int32_t x = 0; x < width; ++x) {
    for (int32_t y = 0; y < height; ++y) {
      TTile& tile = *tiles[x][y];
      // Water waits for the second loop so that it covers the decals, and top-layer tiles wait for
      // DrawTop. The occupant is cleared for every cell, drawn or not.
      if (tile.topLayer == 0 && tile.kind != TileKindWater) tile.Draw(CellSize * x, CellSize * y);
      tile.occupant.reset();
    }
  }
  DrawDecals();
  for (int32_t x = 0; x < width; ++x) {
    for (int32_t y = 0; y < height; ++y) {
      if (tiles[x][y]->kind == TileKindWater) tiles[x][y]->Draw(CellSize * x, CellSize * y);
    }
  }
  // The size test matters because right and bottom would be -1 on an empty map.
  if (mapfile::IsBorderedLevel(ChapterNumber, LevelNumber) && width > 0 && height > 0) {
    // Border water repeated outside the field, each time with that tile's own Draw.
    auto drawAt = [this](int32_t x, int32_t y, int32_t px, int32_t py) {
      if (tiles[x][y]->kind == TileKindWater) tiles[x][y]->Draw(px, py);
    };
    const int32_t right = width - 1, bottom = height - 1;
    const int32_t below = CellSize * height, beyond = CellSize * width;
    for (int32_t x = 0; x < width; ++x) drawAt(x, 0, CellSize * x, -CellSize);
    for (int32_t x = 0; x < width; ++x) drawAt(x, bottom, CellSize * x, below);
    for (int32_t y = 0; y < height; ++y) drawAt(0, y, -CellSize, CellSize * y);
    for (int32_t y = 0; y < height; ++y) {
      // The right side gets three columns where the other sides get one strip: with 19 cells they
      // start at pixels 912, 960 and 1008.
      for (int32_t k = 0; k < 3; ++k) drawAt(right, y, beyond + CellSize * k, CellSize * y);
    }
    // The strips above stop at the field's own corners, so the outer corners are filled
    // separately, again three wide on the right.
    drawAt(0, 0, -CellSize, -CellSize);
    drawAt(0, bottom, -CellSize, below);
    for (int32_t k = 0; k < 3; ++k) drawAt(right, 0, beyond + CellSize * k, -CellSize);
    for (int32_t k = 0; k < 3; ++k) drawAt(right, bottom, beyond + CellSize * k, below);
  }
  DrawStructures();
  DrawRespawnPoints();
  UpdateFadeSprites();
  UpdateTrackMarks();
  ComputeCosts();
}

void TMap::DrawTop() {
  SetPassState();
  for (int32_t x = 0; x < width; ++x) {
    for (int32_t y = 0; y < height; ++y) {
      if (tiles[x][y]->topLayer == 1) tiles[x][y]->Draw(CellSize * x, CellSize * y);
    }
  }
  UpdateBonuses();
}
