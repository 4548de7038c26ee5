// Set-up for the bonus, mine, soldier and cheat tests: the units fixture plus empty bonus, mine
// and soldier lists, no time stop and the player tanks without their start-of-level shield.
#pragma once

#include <memory>

#include "units/bonuses.h"
#include "units/cheats.h"
#include "units/enemy_tank.h"
#include "units/mines.h"
#include "units/soldiers.h"
#include "units/units_fixture.h"

namespace unittest {

class BonusTest : public UnitsTest {
 protected:
  void SetUp() override {
    UnitsTest::SetUp();
    ClearLists();
    CreateTimeStopTimer();
    TimeStopActive = 0;
    TimeStopStart = 0;
    BaseFortified = 0;
    BaseFortifiedUntil = 0;
    CheatBuffer.clear();
    Settings = TSettings{};
  }
  void TearDown() override {
    ClearLists();
    TimeStopActive = 0;
    Settings = TSettings{};
    ShowFps = 0;
    UnitsTest::TearDown();
  }
  static void ClearLists() {
    BonusList.Clear();
    MineList.Clear();
    SoldierList.Clear();
    EffectList.Clear();
  }

  static void Unshield(TPlayerTank& tank) {
    tank.shielded = 0;
    tank.shieldTimer = TBlinkTimer{};
  }
  static std::shared_ptr<TPlayerTank> AddPlayer2(int32_t col, int32_t row) {
    return AddPlayerTank(Player2Tank, col, row);
  }
  // An enemy tank of kind 1 (30 hit points) on 1-based cell (col, row).
  static std::shared_ptr<TEnemyTank> AddEnemy(int32_t col, int32_t row) {
    auto tank = std::make_shared<TEnemyTank>();
    tank->Setup("Tank2", 3, 4.0f, 15, 500, 30, FireRamp, 5, 0);
    tank->SetPosition(48 * col, 48 * row);
    tank->kind = 1;
    UnitList.Append(tank);
    ++ActiveEnemies;
    return tank;
  }
  // A turret standing in 1-based cell (col, row).
  static std::shared_ptr<TUnit> AddTurret(int32_t col, int32_t row) {
    return AddTank(col, row, TeamTurrets);
  }
  // Every tile of the grid replaced by a brick wall.
  static void WallEverything() {
    for (int32_t x = 0; x < MapWidth; ++x)
      for (int32_t y = 0; y < MapHeight; ++y)
        CurrentMap->tiles[x][y] = std::make_unique<TBrickTile>();
  }
  static int32_t KindAt(int32_t x, int32_t y) { return CurrentMap->TileAt(x, y)->kind; }
};

}  // namespace unittest
