// The battlefield map: the 19 x 16 grid of tiles of one level, its structures and respawn
// points, the map-file loader, the per-cell answers for units and projectiles, the two draw
// passes and the A* path finder.
//
// One TMap exists while a level is played (CurrentMap). Each frame the level calls DrawGround
// (which clears every tile's occupant and ends by recomputing the path costs), the units mark
// their cells with SetOccupant, enemies ask PathFinder for paths, and DrawTop draws what lies
// over the units. Cells are 0-based (x, y) for tile damage, edge kinds and paths, and 1-based
// (col, row) = (x + 1, y + 1) for the unit queries; every query checks its range.
//
// The map reaches the units only through what is declared here: occupants are held as
// std::shared_ptr<TUnit> of a class the units code defines, a unit receives paths through the
// TPathResult it derives from, and the cost map learns about units through CostSources. Calls
// into the rest of the battlefield go through map_links.h.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/core.h"
#include "map/map_format.h"
#include "platform/draw.h"
#include "platform/files.h"
#include "platform/object_list.h"

class TUnit;
class TGlow;

constexpr int32_t TileKindBlock = 1;
constexpr int32_t TileKindBrick = 2;
constexpr int32_t TileKindWater = 3;
constexpr int32_t TileKindRadar = 4;
constexpr int32_t TileKindHedgehog = 5;
constexpr int32_t TileKindIce = 6;
constexpr int32_t TileKindSwamp = 7;
constexpr int32_t TileKindGround = 8;
constexpr int32_t TileKindNet = 9;

constexpr int32_t MapWidth = mapfile::GridWidth;
constexpr int32_t MapHeight = mapfile::GridHeight;
constexpr int32_t CellSize = 48;
constexpr int32_t ImpassableCost = 5000;
constexpr uint8_t PathStatusFound = 1;
constexpr uint8_t PathStatusFailed = 2;

// Tiles.

class TTile {
 public:
  virtual ~TTile();
  int32_t kind = 0;
  int32_t hidden = 0;
  int32_t cost = 0;
  std::shared_ptr<TUnit> occupant;
  int32_t edgeMask = 0;
  int32_t lightShadow = 0;
  std::shared_ptr<TGlow> light;
  int32_t hasEdgeVariants = 0;
  int32_t topLayer = 0;

  virtual void Draw(int32_t px, int32_t py);
  virtual int32_t ShotPassable();
  virtual int32_t DrivePassable();
  virtual void SetCost(int32_t newCost);
  // Returns 1 when the tile is destroyed; (px, py) is its top-left pixel.
  virtual int32_t Hit(int32_t px, int32_t py, int32_t amount);
  virtual float SpeedModifier();
  virtual void DrawShadow(int32_t px, int32_t py, const Image& shadowImage, float alpha,
                          float scale, int32_t offset);
};

// Open ground and its kin let shots and vehicles through while nobody stands in the cell, and
// pass hits to the occupant.
class TGroundTile : public TTile {
 public:
  TGroundTile();
  int32_t ShotPassable() override;
  int32_t DrivePassable() override;
  int32_t Hit(int32_t px, int32_t py, int32_t amount) override;
};

class TIceTile : public TGroundTile {
 public:
  TIceTile();
  Image image;
  void Draw(int32_t px, int32_t py) override;
  float SpeedModifier() override;
};

class TSwampTile : public TGroundTile {
 public:
  TSwampTile();
  Image image;
  void Draw(int32_t px, int32_t py) override;
  float SpeedModifier() override;
};

class TBrickTile : public TTile {
 public:
  TBrickTile();
  Image image;
  int32_t hitPoints = 20;
  void Draw(int32_t px, int32_t py) override;
  int32_t Hit(int32_t px, int32_t py, int32_t amount) override;
};

class TBlockTile : public TTile {
 public:
  TBlockTile();
  Image image;
  void Draw(int32_t px, int32_t py) override;
};

class TNetTile : public TTile {
 public:
  TNetTile();
  Image image;
  void Draw(int32_t px, int32_t py) override;
  int32_t ShotPassable() override;
  int32_t DrivePassable() override;
  int32_t Hit(int32_t px, int32_t py, int32_t amount) override;
};

class THedgehogTile : public TTile {
 public:
  THedgehogTile();
  Image image;
  void Draw(int32_t px, int32_t py) override;
  int32_t ShotPassable() override;
};

class TWaterTile : public TTile {
 public:
  TWaterTile();
  Image image;
  int32_t step = 0;
  int32_t stepCount = 4;
  int32_t stepMs = 150;
  int32_t lastStepTime = 0;
  void Draw(int32_t px, int32_t py) override;
  int32_t ShotPassable() override;
  // Only a lone water cell (a ford, mask 0) can be driven over.
  int32_t DrivePassable() override;
};

class TRadarTile : public TTile {
 public:
  TRadarTile();
  Image image;
  int32_t frameMs = 100;
  int32_t lastFrameTime = 0;
  int32_t frame = 0;
  int32_t lastFrame = 19;
  int32_t hitPoints = 35;
  Image markerImage;
  void Draw(int32_t px, int32_t py) override;
  int32_t Hit(int32_t px, int32_t py, int32_t amount) override;
  void DrawShadow(int32_t px, int32_t py, const Image& shadowImage, float alpha, float scale,
                  int32_t offset) override;
};

// The tile a map-file code makes (codes other than 1..8 make open ground).
std::unique_ptr<TTile> MakeTileForCode(uint8_t code);

// The map.

class TMap {
 public:
  TMap();
  virtual ~TMap();

  std::array<std::array<std::unique_ptr<TTile>, MapHeight>, MapWidth> tiles;  // [x][y]
  std::array<std::array<int32_t, MapHeight>, MapWidth> costAdjust{};
  int32_t width = 0;
  int32_t height = 0;
  Image background;
  int32_t radarDestroyed = 0;
  // 4 bytes per radar tile in file order: u16 x, u16 y, 0-based.
  BankPtr radarCells;

  // Reads "Maps/" + ChapterNumber + "_" + level + ".map". The whole file is checked first; a
  // bad one prints "Bad map file <path>: <reason>", changes nothing and returns false.
  virtual bool Load(int32_t level);
  virtual void ComputeEdgeMasks();
  virtual int32_t EdgeKindAt(int32_t x, int32_t y);
  // 1 when the tile still stands, 0 when destroyed or outside the grid.
  virtual int32_t HitTile(int32_t x, int32_t y, int32_t amount);
  virtual float SpeedModifierAt(int32_t col, int32_t row);
  virtual int32_t ShotPassableAt(int32_t col, int32_t row);
  virtual int32_t DrivePassableAt(int32_t col, int32_t row);
  virtual void DrawGround();
  virtual void DrawTop();
  virtual void SetOccupant(int32_t col, int32_t row, const std::shared_ptr<TUnit>& unit);
  virtual void ComputeCosts();

  // The same load from bytes already read; path only names the file in the message.
  bool LoadBytes(const std::string& path, const std::vector<uint8_t>& bytes, int32_t level);
  // 0-based; Null outside the grid.
  TTile* TileAt(int32_t x, int32_t y) const;
  int32_t RadarCellCount() const;
  int32_t RadarCellX(int32_t i) const;
  int32_t RadarCellY(int32_t i) const;

 private:
  void Apply(const mapfile::TMapFileData& data, int32_t level);
};

// The map's file name for a chapter and level: "Maps/2_10.map".
std::string MapFilePath(int32_t chapter, int32_t level);
// Sets ChapterLevelCount to the map files of ChapterNumber in "maps/" (the pack when the folder
// lists nothing): names "<chapter digit>...<anything>.map".
void CountChapterMaps();

// The tile-set presets the loader applies.
struct TTileSetColours {
  int32_t brick[3];
  int32_t dustStart[3];
  int32_t dustEnd[3];
  int32_t day[3];
  int32_t night[3];
  int32_t dusk[3];
  int32_t dawn[3];
};
constexpr std::array<TTileSetColours, 4> TileSetColours = {{
    {{200, 100, 100},
     {182, 166, 136},
     {220, 200, 160},
     {230, 230, 230},
     {180, 180, 210},
     {230, 185, 165},
     {230, 185, 165}},
    {{200, 160, 100},
     {192, 166, 126},
     {230, 200, 150},
     {255, 255, 255},
     {180, 180, 255},
     {220, 175, 165},
     {220, 175, 165}},
    {{80, 70, 50},
     {172, 166, 126},
     {200, 200, 160},
     {210, 210, 210},
     {120, 120, 160},
     {220, 175, 165},
     {220, 175, 165}},
    {{200, 180, 110},
     {255, 200, 150},
     {255, 200, 150},
     {255, 255, 255},
     {150, 150, 255},
     {220, 175, 165},
     {220, 175, 165}},
}};

// Bonus quotas by level within the chapter: star, strike, defend, repair, time stop, live, nuke,
// immortal, mines; levels beyond 6 take the last row.
constexpr std::array<std::array<int32_t, 9>, 7> BonusQuotaRows = {{
    {0, 0, 2, 2, 0, 1, 0, 0, 0},
    {1, 0, 2, 2, 0, 2, 0, 0, 0},
    {1, 0, 2, 2, 0, 2, 0, 1, 0},
    {1, 0, 2, 2, 0, 2, 0, 1, 2},
    {1, 2, 2, 2, 0, 2, 0, 1, 2},
    {1, 2, 2, 2, 1, 2, 0, 1, 2},
    {2, 2, 2, 2, 1, 2, 2, 1, 2},
}};

// Structures.

class TStructure {
 public:
  virtual ~TStructure() = default;
  Image image;
  mapfile::TFootprint footprint;  // mask: footprint.At(x, y) != 0
  int32_t width = 0;
  int32_t height = 0;
  int32_t col = 0;
  int32_t row = 0;
  int32_t perCellKinds = 0;
  // Stamps the footprint's blocked cells into CurrentMap as hidden blocks or hedgehogs; cells
  // outside the grid are skipped.
  virtual void Init(const std::string& name, int32_t col, int32_t row);
  virtual void Draw();
  int32_t Mask(int32_t x, int32_t y) const { return footprint.At(x, y) != 0 ? 1 : 0; }
};

void AddStructure(const std::string& name, int32_t col, int32_t row);
void DrawStructures();

// Respawn points.

class TRespawnPoint {
 public:
  TRespawnPoint(int32_t col, int32_t row);
  virtual ~TRespawnPoint() = default;
  int32_t col = 0;
  int32_t row = 0;
  int32_t id = 0;
  Image image;
  virtual void Draw();
};

void AddRespawnPoint(int32_t col, int32_t row);
// Every point, then the marker at both player start cells.
void DrawRespawnPoints();

// The path finder.

// What a unit holds of its path search; TUnit derives from it so the fields keep their names.
struct TPathResult {
  float pathStartCol = 0, pathStartRow = 0;  // 0-based
  float pathGoalCol = 0, pathGoalRow = 0;
  uint8_t pathStatus = 0;
  // 4 bytes per cell: u16 x, u16 y, from the first cell to enter up to the goal.
  BankPtr pathSteps = BankCreate(0);
  int32_t pathLength = 0;
  int32_t waypointIndex = 0;
  int32_t PathStepX(int32_t i) const { return BankReadU16(pathSteps, 4 * i); }
  int32_t PathStepY(int32_t i) const { return BankReadU16(pathSteps, 4 * i + 2); }
};

class TNode {
 public:
  virtual ~TNode() = default;
  uint16_t x = 0, y = 0;
  uint16_t parentX = 0, parentY = 0;
  std::array<TNode*, 4> neighbours{};  // left, right, down, up
  int32_t cost = 0;
  int32_t g = 0;
  int32_t h = 0;
  int32_t f = 0;
  uint8_t closed = 0;
  uint8_t open = 0;
  virtual void SetG(float parentG) { g = static_cast<int32_t>(parentG + static_cast<float>(cost)); }
  virtual void UpdateF() { f = g + h; }
};

class TPathFinder {
 public:
  virtual ~TPathFinder() = default;
  uint16_t bestF = 0;
  std::vector<TNode*> openList;
  std::vector<TNode> grid;  // [x * height + y]
  int32_t width = 0;
  int32_t height = 0;
  TNode* start = nullptr;
  TNode* goal = nullptr;
  TNode* current = nullptr;
  TNode* neighbour = nullptr;
  TNode* walk = nullptr;
  uint16_t workBytes = 0;
  BankPtr workBuffer = BankCreate(0);

  virtual int32_t Heuristic(const TNode& a, const TNode& b);
  // Call Reset and LinkNodes in the same frame first, and set the unit's start and goal.
  virtual void FindPath(TPathResult& unit);
  virtual void Reset();
  virtual TNode* GetNode(int32_t x, int32_t y);
  virtual void BuildGrid();
  virtual void LinkNodes();
};

// The cost map's view of the units, filled in by the units code. Units are listed in UnitList
// order; lineOfFire answers for player 1 and 2 whether the 0-based cell lies straight ahead of
// that player's tank (false when the tank is absent or paralysed).
struct TCostUnit {
  float x = 0, y = 0;
  int32_t team = 0;
  const TPathResult* path = nullptr;
};
struct TCostSources {
  std::function<bool(int32_t player, int32_t x, int32_t y)> lineOfFire;
  std::function<void(std::vector<TCostUnit>& units)> listUnits;
};
extern TCostSources CostSources;

// Globals.

extern std::shared_ptr<TMap> CurrentMap;
extern int32_t CurrentTileSet;
extern int32_t ChapterLevelCount;
extern std::shared_ptr<TPathFinder> PathFinder;
extern ObjectList<TStructure> StructureList;
extern ObjectList<TRespawnPoint> RespawnPointList;
extern int32_t RespawnPointCount;
