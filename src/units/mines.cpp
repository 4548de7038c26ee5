/*
 * Lays mines on random open cells and, frame by frame, animates, draws and tests them against
 * enemy tanks. PlaceRandomMines gets a cell from PickOpenCell, turns it into pixels and appends
 * the mine to MineList through SpawnMine; UpdateMines then drives the list. A mine that hits only
 * raises its exploded flag, and UpdateMines takes it out of the list afterwards. A mine's x and y
 * hold the cell's corner, so its centre is 24 px further on both axes.
 */
#include "units/mines.h"

#include <vector>

#include "units/enemy_tank.h"
#include "units/units.h"

ObjectList<TMine> MineList;

namespace {

// Unit positions run one cell ahead of the 0-based map cells, hence the - 1: a turret with x from
// 3 * CellSize up to just under 4 * CellSize stands in column 2.
bool TurretStandsIn(int32_t col, int32_t row) {
  for (const auto& unit : UnitList) {
    if (unit->team != TeamTurrets) continue;
    if (TruncToInt(unit->x) / CellSize - 1 == col && TruncToInt(unit->y) / CellSize - 1 == row)
      return true;
  }
  return false;
}

bool MineLiesAt(int32_t x, int32_t y) {
  for (const auto& mine : MineList)
    if (mine->x == x && mine->y == y) return true;
  return false;
}

}  // namespace

bool PickOpenCell(int32_t& col, int32_t& row) {
  if (!CurrentMap) return false;
  // Collecting the open cells first gives each the same chance and needs no retries on a crowded
  // map. On false, col and row keep the caller's values.
  std::vector<std::pair<int32_t, int32_t>> cells;
  for (int32_t c = 0; c < CurrentMap->width; ++c) {
    for (int32_t r = 0; r < CurrentMap->height; ++r) {
      const TTile* tile = CurrentMap->TileAt(c, r);
      if (tile && tile->kind >= TileKindIce && !TurretStandsIn(c, r)) cells.emplace_back(c, r);
    }
  }
  if (cells.empty()) return false;
  const auto& cell =
      cells[static_cast<size_t>(RandomIntRange(0, static_cast<int32_t>(cells.size()) - 1))];
  col = cell.first;
  row = cell.second;
  return true;
}

TMine::TMine() : glow(std::make_shared<TGlow>()) {}

void TMine::Init(int32_t px, int32_t py, int32_t mineDamage) {
  image = UnitImage("mine");
  frameCount = 7;
  frameMs = 80;
  x = px;
  y = py;
  damage = mineDamage;
  glow->InitFixed(x + 24, y + 24, EnemyGlowColour, 1.0f);
}

void TMine::Update() {
  const int32_t now = GameMillisecs();
  if (now > lastFrameTime + frameMs) {
    frame += 1;
    if (frame >= frameCount) frame = 0;
    lastFrameTime = now;
  }
  if (glow) glow->Draw(0.4f);
  SetBlendMode(TBlendMode::Alpha);
  if (ShadowColour) ShadowColour->Apply();
  SetDrawAlpha(0.4f);
  DrawImageAt(image, static_cast<float>(x + 27), static_cast<float>(y + 27), frame);
  if (AmbientColour) AmbientColour->Apply();
  SetDrawAlpha(1);
  SetDrawScale(1, 1);
  DrawImageAt(image, static_cast<float>(x + 24), static_cast<float>(y + 24), frame);

  for (const auto& unit : UnitList) {
    if (!dynamic_cast<TEnemyTank*>(unit.get())) continue;
    if (Distance(unit->x - 24, unit->y - 24, static_cast<float>(x + 24),
                 static_cast<float>(y + 24)) < MineReach) {
      unit->TakeDamage(damage);
      exploded = 1;
    }
  }
}

void SpawnMine(int32_t x, int32_t y, int32_t damage) {
  auto mine = std::make_shared<TMine>();
  mine->Init(x, y, damage);
  MineList.Append(mine);
}

void PlaceRandomMines(int32_t count) {
  for (int32_t i = 0; i < count; ++i) {
    int32_t col = 0, row = 0;
    if (!PickOpenCell(col, row)) break;
    const int32_t x = CellSize * col, y = CellSize * row;
    // A cell that already holds a mine uses up its turn, so fewer than count mines may be laid.
    if (MineLiesAt(x, y)) continue;
    SpawnMine(x, y, MineDamage);
    SpawnHitRing(static_cast<float>(x + 24), static_cast<float>(y + 24), 1.0f, 900, 30, 10.0f,
                 MineBurstRamp, 1, 0, 0, 1, nullptr, 0);
  }
  PlaySound("d-fence", 0);
}

void UpdateMines() {
  for (const auto& mine : MineList) {
    mine->Update();
    if (mine->exploded == 1) {
      MineList.Remove(mine.get());
      mine->glow.reset();
    }
  }
}
