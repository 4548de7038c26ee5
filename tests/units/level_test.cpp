/*
 * Runs whole levels from start to end: a test writes a map file, StartLevel loads it and makes the
 * tanks, PlayLevel or PlayFrame steps it, and ClearLevel empties the lists. Tests steer the
 * running level through globals, injected keys and a hook called at frame boundaries, then check
 * lives, score, the save file and GameOver. The map has to be written before StartLevel, which
 * finds it by chapter and level number.
 */
#include <filesystem>
#include <fstream>

#include "units/bonuses.h"
#include "units/mines.h"
#include "units/soldiers.h"
#include "units/units_fixture.h"
#include "units/waves.h"

namespace {

using unittest::TQuietLevel;

// A level played from a map file written into a scratch folder.
class LevelTest : public unittest::UnitsTest {
 protected:
  void SetUp() override {
    UnitsTest::SetUp();
    // Dropped so that the CurrentMap check after StartLevel proves a map was loaded from the file
    // and not left by the base set-up.
    CurrentMap.reset();
    Settings.difficulty = 2;
  }
  void WriteMap(const mapfile::TMapFileData& data, int32_t chapter, int32_t level) {
    std::filesystem::create_directories("Maps");
    const std::vector<uint8_t> bytes = mapfile::WriteMapFile(data);
    std::ofstream out(MapFilePath(chapter, level), std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
  }
  void StartOn(const mapfile::TMapFileData& data) {
    WriteMap(data, ChapterNumber, LevelNumber);
    level_.StartLevel();
    ASSERT_TRUE(CurrentMap);
  }
  TScratchFolder scratch_;
  TQuietLevel level_;
};

TEST_F(LevelTest, StartLevelMakesTheTanksAndResetsTheCounters) {
  BonusDroppedStar = 4;
  BonusDroppedNuke = 2;
  CheatBuffer = "liv";
  StartOn(MapOfRows({}));
  ASSERT_TRUE(Player1Tank);
  EXPECT_FALSE(Player2Tank);
  EXPECT_TRUE(UnitList.Contains(Player1Tank.get()));
  EXPECT_FLOAT_EQ(Player1Tank->x, 48 * 8);
  EXPECT_FLOAT_EQ(Player1Tank->y, 48 * 16);
  EXPECT_EQ(Player1Tank->keyFire, VkSpace);
  EXPECT_EQ(Player1Tank->hp, 20);
  EXPECT_EQ(EnemiesToQueue, 5 + 3 + 1);
  EXPECT_EQ(BonusDroppedStar, 0);
  EXPECT_EQ(BonusDroppedNuke, 2) << "kept over the whole run";
  EXPECT_EQ(CheatBuffer, "");
  EXPECT_EQ(level_.running, 1);
  EXPECT_EQ(InLevel, 1);
  EXPECT_FLOAT_EQ(ControlsHintAlpha, 0.0f) << "no hint drawn on this level";
}

// Enemies wait while the first level's controls hint shows, and only a drawn hint fades: a level
// 1 on a tile set without the hint must not hold them back.
TEST_F(LevelTest, TheFirstLevelGetsItsFirstEnemyOnTimeWithoutTheHint) {
  ChapterNumber = 1;
  LevelNumber = 1;
  FrontEndHooks.drawControlsHint = [] {};  // drawn, but the player never dismisses it
  FrameTimer = CreateTickTimer(40);        // frames that take game time
  for (const uint8_t tileSet : {1, 2}) {
    SCOPED_TRACE(static_cast<int>(tileSet));
    mapfile::TMapFileData map = MapOfRows({});
    map.tileSet = tileSet;
    StartOn(map);
    GameOver = 0;
    EXPECT_FLOAT_EQ(ControlsHintAlpha, tileSet == 2 ? 1.0f : 0.0f);
    int32_t frames = 0;
    int32_t firstEnemyFrame = 0;
    // Notes the frame in which an enemy first stands in the unit list, and fells the radar in
    // frame 200 to end a level that would otherwise run on.
    SetFrameBoundaryHook([&] {
      ++frames;
      for (const auto& unit : UnitList)
        if (unit->team == TeamEnemies && firstEnemyFrame == 0) firstEnemyFrame = frames;
      if (frames == 200) CurrentMap->radarDestroyed = 1;
    });
    level_.PlayLevel();
    // The hook refers to this pass's local counters, so it is removed before they go out of scope.
    SetFrameBoundaryHook(nullptr);
    level_.ClearLevel();
    EXPECT_EQ(frames, 200);
    if (tileSet == 2) {
      EXPECT_EQ(firstEnemyFrame, 0) << "the hint still shows";
    } else {
      // Queued in the first frame, spawned once 3000 ms have passed.
      EXPECT_GE(firstEnemyFrame, 120);
      // Forty ticks a second make 25 ms frames, so 3000 ms take 120; five more are allowed.
      EXPECT_LE(firstEnemyFrame, 125);
    }
  }
  FrameTimer.reset();
}

TEST_F(LevelTest, TwoPlayerModeScalesEnemiesAndQuotas) {
  TwoPlayerMode = 1;
  mapfile::TMapFileData m = MapOfRows({});
  m.enemies = {3, 2, 1};
  StartOn(m);
  // The scaling is not a plain doubling: 3, 2 and 1 become 5, 3 and 1, and the queue total is
  // their sum, 9.
  EXPECT_EQ(EnemiesLeftKind1, 5);
  EXPECT_EQ(EnemiesLeftKind2, 3);
  EXPECT_EQ(EnemiesLeftKind3, 1);
  EXPECT_EQ(EnemiesToQueue, 9);
  // Level 3 quotas: star 1, defend 2, nuke 0.
  EXPECT_EQ(BonusQuotaStar, 1);
  EXPECT_EQ(BonusQuotaDefend, 3);
  ASSERT_TRUE(Player2Tank);
  EXPECT_EQ(Player2Tank->keyLeft, 'A');
  EXPECT_EQ(Player2Tank->keyFire, VkTab);
  EXPECT_FLOAT_EQ(Player2Tank->x, 48 * 12);
}

TEST_F(LevelTest, UpgradesCarryIntoTheNextLevel) {
  Player1UpgradeLevel = 3;
  StartOn(MapOfRows({}));
  // The tank starts one step down with a change pending; the next DrawScene applies it, which
  // brings the upgrade level back to 3 and the rockets with it.
  EXPECT_EQ(Player1UpgradeLevel, 2);
  EXPECT_EQ(Player1Tank->pendingChange, 1);
  EXPECT_EQ(Player1Tank->weaponMode, WeaponSingle) << "a fresh first-stage tank";
  level_.DrawScene();
  EXPECT_EQ(Player1UpgradeLevel, 3);
  EXPECT_EQ(Player1Tank->weaponMode, WeaponRockets);
}

TEST_F(LevelTest, ScoreGetsTheTimeBonusAndTheDifficultyFactor) {
  StartOn(MapOfRows({}));
  Settings.difficulty = 3;
  Player1Tank->levelScore = 300;
  LevelStartTime = GameMillisecs();
  Advance(125 * 1000 + 999);
  const int32_t before = Player1TotalScore;
  level_.AddLevelScore(1);
  // 125.999 s count as 125 whole seconds. The time bonus is 10000 / 125 = 80, and (300 + 80) * 1.6
  // = 608 at difficulty 3.
  EXPECT_EQ(Player1Tank->levelScore, 608);
  EXPECT_EQ(Player1TotalScore - before, 608);
  EXPECT_EQ(LevelStartTime, 125);
  Player1Tank->levelScore = 300;
  // An argument of 0 gives no time bonus, just the factor: 300 * 1.6 = 480.
  level_.AddLevelScore(0);
  EXPECT_EQ(Player1Tank->levelScore, 480);
}

TEST_F(LevelTest, AnInstantWinCountsOneSecond) {
  StartOn(MapOfRows({}));
  Settings.difficulty = 7;  // no factor
  Player1Tank->levelScore = 0;
  LevelStartTime = GameMillisecs();
  // No time has passed; counting it as one second avoids a division by zero and gives 10000 / 1.
  level_.AddLevelScore(1);
  EXPECT_EQ(Player1Tank->levelScore, 10000);
}

TEST_F(LevelTest, ALevelWithNoEnemiesIsWonInItsFirstFrame) {
  mapfile::TMapFileData m = MapOfRows({});
  m.enemies = {0, 0, 0};
  GameOver = 0;
  StartOn(m);
  GameOver = 0;
  level_.PlayLevel();
  EXPECT_EQ(GameOver, 0);
  EXPECT_EQ(level_.running, 0);
  EXPECT_EQ(InLevel, 0);
  EXPECT_TRUE(std::filesystem::exists("save.dat"));
}

TEST_F(LevelTest, LossWinsOverAWinInTheSameFrame) {
  mapfile::TMapFileData m = MapOfRows({});
  m.enemies = {0, 0, 0};
  GameOver = 0;
  StartOn(m);
  GameOver = 0;
  // No lives and no enemies left make both endings true in the first frame; the loss must be
  // taken, and no save is written.
  Lives = 0;
  Settings.soldiersBox = 0;
  // The box and the stored choice differ on purpose, so a restored box can be told from one left
  // alone.
  Settings.soldiersChoice = 1;
  level_.PlayLevel();
  EXPECT_EQ(GameOver, 1);
  EXPECT_FALSE(std::filesystem::exists("save.dat"));
  EXPECT_EQ(Settings.soldiersBox, 1) << "the lost end restores the player's soldiers choice";
}

TEST_F(LevelTest, TheLevelRunsFramesUntilTheRadarFalls) {
  StartOn(MapOfRows({}));
  GameOver = 0;
  int32_t frames = 0;
  SetFrameBoundaryHook([&] {
    if (++frames == 30) CurrentMap->radarDestroyed = 1;
  });
  level_.PlayLevel();
  SetFrameBoundaryHook(nullptr);
  EXPECT_EQ(GameOver, 1);
  EXPECT_GE(frames, 30);
}

TEST_F(LevelTest, PauseMenuBackToMainMenuEndsTheLevelAtOnce) {
  StartOn(MapOfRows({}));
  GameOver = 0;
  int32_t pauses = 0;
  FrontEndHooks.runPauseMenu = [&] {
    ++pauses;
    return 2;
  };
  InjectKeyDown(VkEscape);
  InjectKeyUp(VkEscape);
  // Escape is struck again at each frame boundary, so a level that ran on after the menu's answer
  // would open it a second time and pauses would exceed 1.
  SetFrameBoundaryHook([] {
    InjectKeyDown(VkEscape);
    InjectKeyUp(VkEscape);
  });
  level_.PlayLevel();
  SetFrameBoundaryHook(nullptr);
  EXPECT_EQ(pauses, 1);
  EXPECT_EQ(GameOver, 1);
  EXPECT_EQ(InLevel, 0);
  EXPECT_FALSE(std::filesystem::exists("save.dat"));
}

TEST_F(LevelTest, ClosingFadesOfAWonLevelCostNoLives) {
  // No enemies to come: the first frame wins the level.
  mapfile::TMapFileData m = MapOfRows({});
  m.enemies = {0, 0, 0};
  GameOver = 0;
  StartOn(m);
  // The shield is taken off so that the hit of 100, far above the tank's 20 hp, destroys it.
  Player1Tank->shielded = 0;
  Player1Tank->TakeDamage(100);
  ASSERT_EQ(Lives, 2) << "before the level is decided a lost tank costs a life";
  ASSERT_TRUE(level_.PlayFrame());
  ASSERT_EQ(level_.running, 0) << "won";
  Player1Tank->shielded = 0;
  Player1Tank->TakeDamage(100);
  EXPECT_EQ(Lives, 2);
}

TEST_F(LevelTest, ClearLevelEmptiesEveryList) {
  StartOn(MapOfRows({}));
  AddTank(3, 3);
  Advance(600);
  for (const auto& unit : UnitList) unit->Fire();
  Player1Tank->weaponMode = WeaponRockets;
  Advance(2000);
  Player1Tank->Fire();
  SpawnSmoke(10, 10, 1, 0, 0, 0, 100, DustRamp, 1, 1, 0);
  level_.DrawScene();
  SpawnBonus("star", 96, 96);
  SpawnMine(144, 144, 10);
  // The lists must hold something first, or the zero lengths after ClearLevel would prove nothing.
  ASSERT_GT(SpawnOrderList.Length() + BonusList.Length() + MineList.Length(), 0);
  ASSERT_GT(BulletList.Length(), 0);
  ASSERT_GT(RocketList.Length(), 0);
  ASSERT_GT(RespawnPointList.Length(), 0);
  level_.ClearLevel();
  EXPECT_EQ(UnitList.Length(), 0);
  EXPECT_EQ(BulletList.Length(), 0);
  EXPECT_EQ(RocketList.Length(), 0);
  EXPECT_EQ(EffectList.Length(), 0);
  EXPECT_EQ(StructureList.Length(), 0);
  EXPECT_EQ(RespawnPointList.Length(), 0);
  EXPECT_EQ(RespawnPointCount, 0);
  EXPECT_EQ(SpawnOrderList.Length(), 0);
  EXPECT_EQ(BonusList.Length(), 0);
  EXPECT_EQ(SoldierList.Length(), 0);
  EXPECT_EQ(MineList.Length(), 0);
  EXPECT_FALSE(CurrentMap);
  EXPECT_FALSE(Player1Tank);
  EXPECT_EQ(InLevel, 0);
}

TEST_F(LevelTest, ABadMapEndsTheCampaignWithoutPlaying) {
  std::filesystem::create_directories("Maps");
  std::ofstream(MapFilePath(ChapterNumber, LevelNumber)) << "not a map";
  GameOver = 0;
  level_.StartLevel();
  EXPECT_EQ(GameOver, 1);
  // The calls that normally follow StartLevel must cope with the failed load and return 0.
  EXPECT_EQ(level_.PlayLevel(), 0);
  EXPECT_EQ(level_.ClearLevel(), 0);
  EXPECT_EQ(UnitList.Length(), 0);
}

}  // namespace
