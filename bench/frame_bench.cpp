// Cost of the unit passes of one level frame with the most enemies a level holds at once: five
// thinking enemies (each resets, relinks and searches the path grid), three turrets and player
// 1's tank on a walled field. Drawing is left out: no display is open. Prints the median.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <tuple>
#include <utility>
#include <vector>

#include "map/map.h"
#include "map/map_format.h"
#include "units/enemy_tank.h"
#include "units/turret.h"
#include "units/units.h"
#include "units/waves.h"

namespace {

// Occupants are set anew each frame, so those of the frame before must go first or tiles that
// units have left would still count as taken.
void ClearOccupants() {
  for (int32_t c = 0; c < CurrentMap->width; ++c)
    for (int32_t r = 0; r < CurrentMap->height; ++r) CurrentMap->TileAt(c, r)->occupant.reset();
}

// Takes a tile counted from 0 and places the tank at 48 * (tile + 1) pixels, so tile (0, 0)
// becomes (48, 48). The setup row depends on CurrentTileSet, which must be set beforehand.
void AddEnemy(int32_t col, int32_t row, int32_t kind) {
  auto tank = std::make_shared<TEnemyTank>();
  const TEnemySetupRow& row3 = EnemySetupRow(kind, CurrentTileSet);
  tank->SetPosition(48 * (col + 1), 48 * (row + 1));
  tank->Setup(row3.image, row3.damageStages, row3.speed, row3.turnStep, row3.reloadMs, row3.maxHp,
              nullptr, row3.bulletDamage, 0);
  tank->kind = kind;
  tank->weaponMode = row3.weaponMode;
  UnitList.Append(tank);
}

}  // namespace

int main() {
  mapfile::TMapFileData m;
  m.tileSet = 1;
  m.respawnPoints = {{1, 1}, {10, 1}, {19, 1}};
  m.player1Col = 8, m.player1Row = 16, m.player2Col = 12, m.player2Row = 16;
  // This wall leaves columns 17 and 18 open and the next one columns 0 and 1, so a way down to the
  // radar has to cross the field between them.
  for (int32_t x = 0; x < 17; ++x) m.Code(x, 4) = mapfile::CodeBlock;
  for (int32_t x = 2; x < 19; ++x) m.Code(x, 8) = mapfile::CodeBlock;
  m.Code(9, 14) = mapfile::CodeRadar;
  CurrentTileSet = 1;
  CurrentMap = std::make_shared<TMap>();
  if (!CurrentMap->LoadBytes("bench", mapfile::WriteMapFile(m), 1)) return 1;
  Settings.difficulty = 3;
  Settings.speechBox = 0;
  TargetQuotaPlayer1 = 2, TargetQuotaPlayer2 = 0, TargetQuotaTurrets = 1, TargetQuotaRadar = 2;

  Player1Tank = std::make_shared<TPlayerTank>();
  Player1Tank->SetPosition(48 * 8, 48 * 16);
  // Enough hit points to keep the player in play through thousands of frames of fire.
  Player1Tank->hp = Player1Tank->maxHp = 1000000;
  Player1Tank->shielded = 0;
  UnitList.Append(Player1Tank);
  // The first three stand on the map's respawn points, which count from 1: {10, 1} there is tile
  // (9, 0) here. The other two start above the first wall as well.
  for (const auto [c, r, k] : {std::tuple{0, 0, 1}, {9, 0, 2}, {18, 0, 3}, {5, 2, 1}, {14, 2, 2}})
    AddEnemy(c, r, k);
  for (const auto [c, r] : {std::pair{3, 12}, {15, 12}, {9, 6}})
    PlaceTurret("Turret", 0, 48 * (c + 1), 48 * (r + 1));

  using Clock = std::chrono::steady_clock;
  constexpr int frames = 4000;
  std::vector<double> costs;
  costs.reserve(frames);
  // Nothing is put back between rounds, so these are successive frames of one running fight.
  // Occupants are cleared before they are entered again, and units move last, on fresh costs and
  // occupancy.
  for (int i = 0; i < frames; ++i) {
    auto t0 = Clock::now();
    ClearOccupants();
    CurrentMap->ComputeCosts();
    OccupyAndCountUnits();
    UpdateUnitsAndWaves();
    costs.push_back(std::chrono::duration<double, std::micro>(Clock::now() - t0).count());
  }
  // Only the element at index 2000 needs to be in its sorted place, so a full sort is not needed.
  std::nth_element(costs.begin(), costs.begin() + frames / 2, costs.end());
  const double median = costs[frames / 2];
  std::printf("unit passes, %d units (5 enemies, 3 turrets, 1 player): median %.1f us per frame\n",
              UnitList.Length(), median);
  return 0;
}
