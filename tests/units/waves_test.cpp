/*
 * Drives the enemy wave logic frame by frame on a small map with three respawn points. Frame()
 * runs occupancy and the wave step alone, while UnitFrame() also updates the units and the base
 * alarm; both then add 25 ms to the clock, so timing can only be checked to within one frame.
 * Orders, live tanks and the per-kind stock are globals shared with the tested code, so the tests
 * set the counters they need and then read them back.
 */
#include "enemy_test_fixture.h"

namespace {

class WavesTest : public EnemyTest {
 protected:
  void SetUp() override {
    EnemyTest::SetUp();
    mapfile::TMapFileData m = maptest::PlainMap();
    m.respawnPoints = {{1, 1}, {10, 1}, {19, 1}};
    LoadMap(m);
    ResetGlobals();
    // Bubbles start off; the birth speech test switches them itself.
    Settings.speechBox = 0;
  }
  // The frame's order of the level: occupancy (the map's clear first), then the wave step.
  static void ClearOccupants() {
    for (int32_t c = 0; c < CurrentMap->width; ++c)
      for (int32_t r = 0; r < CurrentMap->height; ++r) CurrentMap->TileAt(c, r)->occupant.reset();
  }
  void Frame() {
    ClearOccupants();
    OccupyAndCountUnits();
    UpdateEnemyWaves();
    AddNow(25);
  }
  // The level's own step: the units' updates, the base alarm, then the waves.
  void UnitFrame() {
    ClearOccupants();
    OccupyAndCountUnits();
    UpdateUnitsAndWaves();
    AddNow(25);
  }
};

TEST_F(WavesTest, TwelveEnemiesQueueFiveAndSpawnSpacedOut) {
  EnemiesLeftKind1 = 12;
  EnemiesToQueue = 12;
  const int32_t start = GameMillisecs();
  // One order joins the queue per frame, so the cap of five is reached on the fifth.
  for (int32_t i = 1; i <= 5; ++i) {
    Frame();
    EXPECT_EQ(ActiveEnemies, i);
    EXPECT_EQ(SpawnOrderCount(), i);
  }
  Frame();
  EXPECT_EQ(ActiveEnemies, 5);
  EXPECT_EQ(EnemiesToQueue, 7);

  std::vector<int32_t> spawnTimes;
  for (int32_t frame = 0; frame < 600 && spawnTimes.size() < 3; ++frame) {
    // Read before Frame(), which moves the clock on after the step: this is the time the step saw.
    const int32_t now = GameMillisecs();
    const int32_t before = SpawnOrderCount();
    Frame();
    if (SpawnOrderCount() < before) {
      spawnTimes.push_back(now);
      EXPECT_EQ(SpawnOrderCount(), before - 1);
    }
  }
  ASSERT_EQ(spawnTimes.size(), 3u);
  // The wait must be exceeded, not just met: on 25 ms frames an order due after 3000 ms goes out
  // at 3025.
  EXPECT_GT(spawnTimes[0], start + 3000);
  EXPECT_LE(spawnTimes[0], start + 3025);
  EXPECT_GT(spawnTimes[1], spawnTimes[0] + 2000);
  EXPECT_LE(spawnTimes[1], spawnTimes[0] + 2025);
  EXPECT_GT(spawnTimes[2], spawnTimes[1] + 2000);
  // Stock falls at the spawn, not when the order is queued: the 9 left are 7 unqueued plus 2
  // waiting orders. Those 2 and the 3 live tanks make up the 5 active.
  EXPECT_EQ(EnemiesLeftKind1, 9);
  EXPECT_EQ(EnemiesAliveKind1, 3);
  // No sixth order until a tank is gone.
  EXPECT_EQ(ActiveEnemies, 5);
  EXPECT_EQ(EnemiesToQueue, 7);
  for (const auto& unit : UnitList) {
    unit->TakeDamage(100);
    break;
  }
  // The kill frees its place at once, before another frame runs.
  EXPECT_EQ(ActiveEnemies, 4);
  Frame();
  EXPECT_EQ(ActiveEnemies, 5);
  EXPECT_EQ(EnemiesToQueue, 6);
}

TEST_F(WavesTest, FailedSpawnKeepsItsOrder) {
  EnemiesLeftKind2 = 2;
  EnemiesToQueue = 2;
  // Points count cells from 1, Enemy() from 0. With a tank on each point, 200 frames (5000 ms)
  // outlast the first order's 3000 ms wait.
  for (const auto& point : RespawnPointList) Enemy(point->col - 1, point->row - 1, 2);
  for (int32_t frame = 0; frame < 200; ++frame) Frame();
  EXPECT_EQ(SpawnOrderCount(), 2);
  EXPECT_EQ(EnemiesLeftKind2, 2);
  // A point comes free: the next frame spawns there.
  UnitList.First()->TakeDamage(100);
  Frame();
  EXPECT_EQ(SpawnOrderCount(), 1);
  EXPECT_EQ(EnemiesLeftKind2, 1);
}

TEST_F(WavesTest, HintOnTheFirstLevelHoldsSpawns) {
  ChapterNumber = 1;
  LevelNumber = 1;
  ControlsHintAlpha = 0.5f;
  EnemiesLeftKind1 = 1;
  EXPECT_EQ(SpawnEnemy(1), 0);
  ControlsHintAlpha = 0;
  EXPECT_EQ(SpawnEnemy(1), 1);
  auto tank = std::dynamic_pointer_cast<TEnemyTank>(UnitList.Last());
  ASSERT_TRUE(tank);
  EXPECT_EQ(tank->angle, 180.0f);
  EXPECT_EQ(tank->targetAngle, 180);
  EXPECT_EQ(tank->team, TeamEnemies);
  EXPECT_EQ(tank->weaponMode, WeaponDouble);
  EXPECT_EQ(tank->maxHp, 30);
}

// Roll 7 tries kind 3, then 2, then 1. Roll 1 with kind 1 used up goes to 3 before 2, and an empty
// stock gives 0.
TEST_F(WavesTest, KindFallbacks) {
  struct Case {
    int32_t roll, left1, left2, left3, kind;
  };
  // clang-format off
  const Case cases[] = {
      {7, 1, 1, 1, 3},
      {7, 1, 1, 0, 2},
      {7, 1, 0, 0, 1},
      {1, 0, 1, 1, 3},
      {1, 0, 1, 0, 2},
      {4, 1, 0, 0, 1},
      {5, 0, 0, 1, 3},
      {3, 0, 0, 0, 0},
  };
  // clang-format on
  for (const Case& c : cases) {
    EnemiesLeftKind1 = c.left1, EnemiesLeftKind2 = c.left2, EnemiesLeftKind3 = c.left3;
    EXPECT_EQ(EnemyKindForRoll(c.roll), c.kind) << c.roll << " " << c.left1 << c.left2 << c.left3;
  }
}

TEST_F(WavesTest, HeavyKindRowFollowsTheTileSet) {
  EXPECT_EQ(EnemySetupRow(3, 1).weaponMode, WeaponHeavy);
  EXPECT_EQ(EnemySetupRow(3, 2).reloadMs, 1200);
  EXPECT_EQ(EnemySetupRow(3, 3).weaponMode, WeaponRockets);
  EXPECT_EQ(EnemySetupRow(3, 4).reloadMs, 400);
  EXPECT_EQ(EnemySetupRow(3, 4).bulletDamage, 5);
  EXPECT_EQ(EnemySetupRow(2, 4).speed, 4.0f);
}

TEST_F(WavesTest, AlarmAtSixCellsButNotBeyond) {
  TimeStopActive = 1;  // the tanks hold still
  // The radar is at (9, 15).
  EXPECT_EQ(DistanceToNearestRadar(9, 9), 6.0f);
  // Six rows above the radar, so the limit itself still raises the alarm.
  auto tank = Enemy(9, 9);
  UnitFrame();
  EXPECT_EQ(BaseAlarm->active, 1);
  tank->SetPosition(48 * 11, 48 * 10);  // cell (10, 9): 6.08 cells
  UnitFrame();
  EXPECT_EQ(BaseAlarm->active, 0);
  // Driving onto player 1's cell ends a tank in its own update: it is measured where it ended.
  tank->SetPosition(48 * 10, 48 * 10);
  // Not in UnitList, so this tank gets no update of its own.
  Player1Tank = std::make_shared<TPlayerTank>();
  Player1Tank->SetPosition(tank->x, tank->y);
  UnitFrame();
  EXPECT_FALSE(UnitList.Contains(tank.get()));
  EXPECT_EQ(BaseAlarm->active, 1);
  UnitFrame();
  EXPECT_EQ(BaseAlarm->active, 0);
  EXPECT_EQ(DistanceToNearestRadar(0, 0), Distance(9, 15, 0, 0));
  // With no radar cells the distance is 9999, even for a cell that was next to one.
  CurrentMap->radarCells = BankCreate(0);
  EXPECT_EQ(DistanceToNearestRadar(9, 14), 9999.0f);
}

TEST_F(WavesTest, TheLevelStartCounterStepsUpTo40) {
  // 0 means not counting and stays 0; values from 40 up are left alone.
  for (const auto& [before, after] : {std::pair{0, 0}, {1, 2}, {39, 40}, {40, 40}, {120, 120}}) {
    LevelStartCounter = before;
    UnitFrame();
    EXPECT_EQ(LevelStartCounter, after) << before;
  }
}

TEST_F(WavesTest, TheWaveStepClearsTheTargetCounters) {
  TargetCountPlayer1 = TargetCountTurrets = TargetCountRadar = 2;
  Frame();
  EXPECT_EQ(TargetCountPlayer1 + TargetCountPlayer2 + TargetCountTurrets + TargetCountRadar, 0);
}

}  // namespace

namespace {

TEST_F(WavesTest, BirthSpeechOnAboutOneSpawnInThreeAndOnlyWithBubblesOn) {
  for (const int32_t box : {1, 0}) {
    Settings.speechBox = box;
    int32_t spoke = 0;
    for (int32_t i = 0; i < 300; ++i) {
      EnemiesLeftKind2 = 1;
      ASSERT_EQ(SpawnEnemy(5), 1);
      auto tank = UnitList.Last();
      if (tank->lastSpeechTime == GameMillisecs()) ++spoke;
      // Removing the tank and its tile marks keeps the three points free for 300 spawns in a row.
      tank->TakeDamage(100);
      ClearOccupants();
    }
    if (box == 1) {
      // One in three of 300 is 100; the wide margin allows for random spread.
      EXPECT_GT(spoke, 70);
      EXPECT_LT(spoke, 130);
    } else {
      EXPECT_EQ(spoke, 0);
    }
  }
}

}  // namespace
