// Shared set-up for the enemy, turret and wave tests: an open map loaded through the loader,
// empty unit lists and level globals at their level-start values, and a settable game clock.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/core.h"
#include "harness/harness.h"
#include "map/map_fixture.h"
#include "map/map_format.h"
#include "units/enemy_tank.h"
#include "units/turret.h"
#include "units/units.h"
#include "units/waves.h"

// Derived tests start on a map with no enemies queued, nine of each target quota and a clock at
// 10000 ms, then place their own units. The unit lists and globals outlive a test, so they are
// cleared both before and after it.
class EnemyTest : public THarnessTest {
 protected:
  void SetUp() override {
    THarnessTest::SetUp();
    ResetLevel();
    Settings.difficulty = 3;
    Settings.speechBox = 1;
    ChapterNumber = 1;
    LevelNumber = 3;
    CurrentTileSet = 1;
    PathFinder = std::make_shared<TPathFinder>();
    LoadMap(maptest::PlainMap());
    // Has to follow LoadMap, which leaves the map's own enemy counts and quotas in the globals; a
    // test that loads another map calls it again.
    ResetGlobals();
    SetNow(10000);
  }
  void TearDown() override {
    ResetLevel();
    CurrentMap.reset();
    THarnessTest::TearDown();
  }

  static void ResetLevel() {
    UnitList.Clear();
    SpawnOrderList.Clear();
    RespawnPointList.Clear();
    RespawnPointCount = 0;
    Player1Tank.reset();
    Player2Tank.reset();
    ResetGlobals();
  }
  // What the map loader set is put back to plain values: no enemies, generous quotas.
  static void ResetGlobals() {
    TimeStopActive = 0;
    BaseFortified = 0;
    ActiveEnemies = EnemiesToQueue = LastSpawnTime = LevelStartCounter = 0;
    EnemiesLeftKind1 = EnemiesLeftKind2 = EnemiesLeftKind3 = 0;
    TargetCountPlayer1 = TargetCountPlayer2 = TargetCountTurrets = TargetCountRadar = 0;
    TargetQuotaPlayer1 = TargetQuotaPlayer2 = TargetQuotaTurrets = TargetQuotaRadar = 9;
    ControlsHintAlpha = 0;
  }

  void LoadMap(const mapfile::TMapFileData& data) {
    RespawnPointList.Clear();
    RespawnPointCount = 0;
    CurrentMap = std::make_shared<TMap>();
    // A failed ASSERT returns from this helper, not from the test that called it, so the test
    // would go on with the unloaded map.
    ASSERT_TRUE(CurrentMap->LoadBytes("test.map", mapfile::WriteMapFile(data), 3));
  }

  static void SetNow(int32_t ms) {
    GameMillisecs();
    GameClockMs = ms;
  }
  static void AddNow(int32_t ms) { SetNow(GameMillisecs() + ms); }

  // Units placed on 0-based cells.
  static std::shared_ptr<TEnemyTank> Enemy(int32_t col, int32_t row, int32_t kind = 1) {
    auto tank = std::make_shared<TEnemyTank>();
    // Positions lie one cell past the 0-based index: cell (5, 1) becomes x = 288, y = 96.
    tank->SetPosition(48 * (col + 1), 48 * (row + 1));
    tank->kind = kind;
    tank->hp = tank->maxHp = 30;
    UnitList.Append(tank);
    return tank;
  }
  static std::shared_ptr<TTurret> Turret(int32_t col, int32_t row, int32_t kind = 0) {
    return PlaceTurret(kind == 0 ? "Turret" : "rocketTurret", kind, 48 * (col + 1), 48 * (row + 1));
  }
  static std::shared_ptr<TPlayerTank> Player(int32_t col, int32_t row, int32_t number = 1) {
    auto tank = std::make_shared<TPlayerTank>();
    tank->SetPosition(48 * (col + 1), 48 * (row + 1));
    // Shielded players are passed over as targets, so a test that wants that sets the flag itself.
    tank->shielded = 0;
    tank->hp = tank->maxHp = 20;
    // The list and the player global share this one tank, which is why ResetLevel lets go of both.
    UnitList.Append(tank);
    (number == 1 ? Player1Tank : Player2Tank) = tank;
    return tank;
  }
};
