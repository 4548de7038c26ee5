// Shared set-up for the unit, level and projectile tests: an open map loaded from memory,
// fresh colour presets and empty level lists, on the harness's virtual clock.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "harness/harness.h"
#include "map/map_fixture.h"
#include "units/units.h"

namespace unittest {

// The level without its screens, which wait for the player.
class TQuietLevel : public TLevel {
 public:
  int32_t ShowMessage(const std::string&, float, int32_t) override { return 0; }
  int32_t ShowLevelResults() override { return 0; }
  int32_t ShowStoryPage(int32_t) override { return 0; }
  int32_t DrawSidePanel() override { return 0; }
};

class UnitsTest : public THarnessTest {
 protected:
  void SetUp() override {
    THarnessTest::SetUp();
    GameMillisecs();
    CreateColourPresets();
    TLevel().ClearLevel();
    ChapterNumber = 2;
    LevelNumber = 3;
    Lives = 3;
    TwoPlayerMode = 0;
    Player1UpgradeLevel = Player2UpgradeLevel = 0;
    LevelDecided = 0;
    ParticleDensity = 1.0f;
    FrontEndHooks = {};
    LoadRows({});
  }
  void TearDown() override {
    TLevel().ClearLevel();
    FrontEndHooks = {};
    THarnessTest::TearDown();
  }

  // Rows of the grid from the top, as maptest::PaintRows reads them. The radar stays at (9, 15)
  // unless the rows say otherwise.
  static mapfile::TMapFileData MapOfRows(const std::vector<std::string>& rows) {
    mapfile::TMapFileData m = maptest::PlainMap();
    maptest::PaintRows(m, rows);
    return m;
  }
  void LoadRows(const std::vector<std::string>& rows) {
    CurrentMap = std::make_shared<TMap>();
    ASSERT_TRUE(
        CurrentMap->LoadBytes("test.map", mapfile::WriteMapFile(MapOfRows(rows)), LevelNumber));
  }

  // A tank on 1-based cell (col, row), facing angle, appended to UnitList.
  static std::shared_ptr<TUnit> AddTank(int32_t col, int32_t row, int32_t team = TeamEnemies,
                                        float angle = 0, int32_t speed = 4, int32_t turnStep = 15) {
    auto unit = std::make_shared<TUnit>();
    unit->Setup("Tank2", 3, static_cast<float>(speed), turnStep, 500, 30, FireRamp, 5, 0);
    unit->SetPosition(48 * col, 48 * row);
    unit->team = team;
    unit->kind = team == TeamEnemies ? 1 : 0;
    unit->angle = angle;
    unit->targetAngle = static_cast<int32_t>(angle);
    UnitList.Append(unit);
    return unit;
  }
  // Player 1's tank as the level makes it, without the level.
  static std::shared_ptr<TPlayerTank> AddPlayer1(int32_t col, int32_t row) {
    return AddPlayerTank(Player1Tank, col, row);
  }
  // A player tank as the level makes one, stored in slot and appended to UnitList.
  static std::shared_ptr<TPlayerTank> AddPlayerTank(std::shared_ptr<TPlayerTank>& slot, int32_t col,
                                                    int32_t row) {
    MakeLevelTank(slot, col, row, Player1RingRamp);
    UnitList.Append(slot);
    return slot;
  }
  // The unit passes of one level frame, without drawing the map.
  static void UnitFrame() {
    for (int32_t x = 0; x < MapWidth; ++x)
      for (int32_t y = 0; y < MapHeight; ++y) CurrentMap->TileAt(x, y)->occupant.reset();
    OccupyAndCountUnits();
    for (const auto& unit : UnitList) unit->Update();
  }
  // Moves both clocks on.
  static void Advance(int32_t ms) {
    SleepMs(ms);
    GameMillisecs();
  }
};

}  // namespace unittest
