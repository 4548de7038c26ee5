/*
 * Checks how an enemy tank picks headings, switches between path and random driving, fires when
 * stuck, follows waypoints and dies. Most cases set the tank's fields and the globals by hand, run
 * one step such as StepMode, Update or TakeDamage, then read the same fields back. Cases about
 * elapsed time move the clock with AddNow, so the 200 ms and 6000 ms limits are met to the
 * millisecond. A tank made in cell (c, r) stands at pixel 48 * (c + 1), 48 * (r + 1), which the
 * position checks rely on.
 */
#include "effects/helicopter.h"
#include "enemy_test_fixture.h"

namespace {

TEST(EnemyHeading, PicksTurnsAndKeysStayOnTheFourHeadings) {
  // The second argument counts by its sign alone: 180 with -5 turns one quarter to 90, as -1
  // would. The result wraps at both ends, so 0 - 90 gives 270 and 270 + 90 gives 0.
  EXPECT_EQ(TurnedHeading(0, -1), 270);
  EXPECT_EQ(TurnedHeading(270, 1), 0);
  EXPECT_EQ(TurnedHeading(90, 0), 90);
  EXPECT_EQ(TurnedHeading(180, -5), 90);
  // Picks count from 1 while the array counts from 0, hence p - 1 below.
  const int32_t picks[4] = {180, 90, 270, 0};
  for (int32_t p = 1; p <= 4; ++p) EXPECT_EQ(PickedHeading(p), picks[p - 1]);
  EXPECT_EQ(HeadingKey(0), VkUp);
  EXPECT_EQ(HeadingKey(90), VkRight);
  EXPECT_EQ(HeadingKey(180), VkDown);
  EXPECT_EQ(HeadingKey(270), VkLeft);
  int32_t h = 0;
  // Each result feeds the next turn, so a heading that once left the four values would stay wrong
  // and be caught here.
  for (int32_t i = 0; i < 200; ++i) {
    h = TurnedHeading(h, RandomIntRange(-1, 1));
    ASSERT_TRUE(h == 0 || h == 90 || h == 180 || h == 270) << h;
  }
}

class EnemyModeTest : public EnemyTest {};

TEST_F(EnemyModeTest, RollRangesByDifficulty) {
  struct Case {
    int32_t difficulty, lo, hi;
  };
  // clang-format off
  const Case cases[] = {
      {1, 0, 2},
      {2, 0, 50},
      {3, 0, 180},
      {4, 1, 900},
      {0, 0, 0},
      {5, 0, 0},
  };
  // clang-format on
  for (const Case& c : cases) {
    // Both bounds start outside every expected range, so the first roll replaces them.
    int32_t lo = 1 << 30, hi = -1;
    for (int32_t i = 0; i < 3000; ++i) {
      const int32_t r = TEnemyTank::ModeRoll(c.difficulty);
      lo = std::min(lo, r);
      hi = std::max(hi, r);
    }
    // The lower bound must really be rolled, while the upper one is a ceiling that the rolls may
    // stay under. For difficulties 0 and 5 the two together mean that each roll was 0.
    EXPECT_EQ(lo, c.lo) << c.difficulty;
    EXPECT_LE(hi, c.hi) << c.difficulty;
  }
}

TEST_F(EnemyModeTest, ModeStepTable) {
  TTargetPick pick{TTargetChoice::Player1, 4, 7, SPEECH_PLAYER};
  auto tank = Enemy(2, 2);
  // A non-zero roll in neither mode enters path mode and takes the goal.
  tank->StepMode(5, pick);
  EXPECT_EQ(tank->pathMode, 1);
  EXPECT_EQ(tank->randomMode, 0);
  EXPECT_EQ(tank->pathGoalCol, 4.0f);
  EXPECT_EQ(tank->pathGoalRow, 7.0f);
  EXPECT_EQ(tank->lastProgressTime, GameMillisecs());
  // A zero roll leaves path mode only once 6000 ms passed since the last switch.
  tank->lastModeSwitch = GameMillisecs() - 6000;
  // Exactly 6000 ms is not enough, since the comparison is strict; the added millisecond makes it
  // 6001 and the mode flips.
  tank->StepMode(0, pick);
  EXPECT_EQ(tank->pathMode, 1);
  AddNow(1);
  tank->StepMode(0, pick);
  EXPECT_EQ(tank->pathMode, 0);
  EXPECT_EQ(tank->randomMode, 1);
  EXPECT_EQ(tank->lastModeSwitch, GameMillisecs());
  // Random mode holds against non-zero rolls until the next 6000 ms are over.
  AddNow(5000);
  tank->StepMode(7, pick);
  EXPECT_EQ(tank->randomMode, 1);
  AddNow(1001);
  // 5000 + 1001 ms puts this call 6001 ms after the switch to random mode, just past the limit.
  tank->StepMode(7, pick);
  EXPECT_EQ(tank->randomMode, 0);
  EXPECT_EQ(tank->pathMode, 1);
}

TEST_F(EnemyModeTest, DifficultyFourDrivesByPathUntilNoTarget) {
  Settings.difficulty = 4;
  Player(9, 12);
  auto tank = Enemy(9, 3, 1);
  tank->speed = 4;
  tank->turnStep = 9;
  // 80 frames stay short of the player: next to it the search fails and the tank drives randomly.
  for (int32_t frame = 0; frame < 80; ++frame) {
    // ChooseTarget counts each target it hands out against a quota. Without this reset the tank's
    // own picks from earlier frames could use the quotas up and leave it with no target, which
    // sets randomMode.
    TargetCountPlayer1 = TargetCountPlayer2 = TargetCountTurrets = TargetCountRadar = 0;
    CurrentMap->ComputeCosts();
    tank->Update();
    // The rolls for difficulty 4 start at 1, so the zero roll that leads to random mode does not
    // occur.
    ASSERT_EQ(tank->randomMode, 0) << frame;
    AddNow(25);
  }
  EXPECT_EQ(tank->pathMode, 1);
  // It has driven toward player 1 along its path.
  EXPECT_GT(tank->y, 48.0f * 4);
}

class EnemyFireTest : public EnemyTest {};

TEST_F(EnemyFireTest, BlockedRandomDriverFiresEveryReloadAfter200Ms) {
  mapfile::TMapFileData m = maptest::PlainMap();
  // These are the four neighbours of cell (5, 4), so the tank has no way out in any heading.
  for (const auto [c, r] : {std::pair{4, 4}, {6, 4}, {5, 3}, {5, 5}})
    m.Code(c, r) = mapfile::CodeBlock;
  LoadMap(m);
  ResetGlobals();
  // With no quota left the tank gets no target and stays a random driver. The zeroes come after
  // ResetGlobals so that the reset cannot replace them.
  TargetQuotaPlayer1 = TargetQuotaPlayer2 = TargetQuotaTurrets = TargetQuotaRadar = 0;
  auto tank = Enemy(5, 4);
  tank->angle = 180;
  tank->targetAngle = 180;
  tank->reloadMs = 0;
  tank->turnStep = 90;
  tank->lastIntX = TruncToInt(tank->x);
  tank->lastIntY = TruncToInt(tank->y);
  tank->lastProgressTime = GameMillisecs();
  // The 60 frames of 25 ms add up to 1500 ms, well inside the 6000 ms for which random mode holds.
  tank->lastModeSwitch = GameMillisecs();
  tank->randomMode = 1;
  tank->randomHeading = 180;
  int32_t firstSteadyShot = -1;
  for (int32_t frame = 1; frame <= 60; ++frame) {
    AddNow(25);
    tank->Update();
    const int32_t sinceProgress = GameMillisecs() - tank->lastProgressTime;
    // If nothing renews lastProgressTime, frame 8 gives exactly 200 and is passed over, and frame
    // 9 with 225 is the first one checked.
    if (sinceProgress > 200) {
      if (firstSteadyShot < 0) firstSteadyShot = frame;
      EXPECT_EQ(tank->lastShotTime, GameMillisecs()) << frame;
    }
  }
  // Proves that the loop reached its check at all; otherwise the test could pass without looking
  // at a single shot.
  EXPECT_GT(firstSteadyShot, 0);
  // A tank boxed in never made progress: it turned toward other headings but stayed put.
  EXPECT_EQ(tank->x, 48.0f * 6);
  EXPECT_EQ(tank->y, 48.0f * 5);
}

class EnemyDeathTest : public EnemyTest {};

TEST_F(EnemyDeathTest, OverlapWithPlayerOneLowersActiveEnemiesByOne) {
  auto player = Player(6, 6);
  auto tank = Enemy(6, 6);
  ActiveEnemies = 3;
  tank->Update();
  EXPECT_EQ(ActiveEnemies, 2);
  // The local pointer keeps the wreck alive after it has left the list, so the calls below still
  // have an object to work on.
  EXPECT_FALSE(UnitList.Contains(tank.get()));
  // Later hits on the wreck change nothing.
  tank->TakeDamage(50);
  tank->Update();
  EXPECT_EQ(ActiveEnemies, 2);
}

TEST_F(EnemyDeathTest, HelicopterDropCellOnlyOutsideATimeStop) {
  // Both arrays list the bonuses in the same order, so one index reaches the quota and the drop
  // count of the same bonus.
  int32_t* const quotas[] = {&BonusQuotaDefend,   &BonusQuotaStrike,   &BonusQuotaStar,
                             &BonusQuotaTimeStop, &BonusQuotaRepair,   &BonusQuotaLive,
                             &BonusQuotaNuke,     &BonusQuotaImmortal, &BonusQuotaMines};
  int32_t* const dropped[] = {&BonusDroppedDefend,   &BonusDroppedStrike,   &BonusDroppedStar,
                              &BonusDroppedTimeStop, &BonusDroppedRepair,   &BonusDroppedLive,
                              &BonusDroppedNuke,     &BonusDroppedImmortal, &BonusDroppedMines};
  for (int32_t k = 0; k < 9; ++k) {
    *quotas[k] = 99;
    *dropped[k] = 0;
  }
  ClearAircraftLists();
  LastDropCol = 0;
  LastDropRow = 0;
  TimeStopActive = 1;
  for (int32_t i = 0; i < 30; ++i) Enemy(3, 3)->TakeDamage(100);
  EXPECT_EQ(LastDropCol, 0);
  EXPECT_EQ(LastDropRow, 0);
  // Each kill takes one off the counter and nothing in this loop adds to it, so it runs below
  // zero.
  EXPECT_EQ(ActiveEnemies, -30);
  EXPECT_EQ(AircraftList.Length(), 0) << "no helicopter in a time stop";

  TimeStopActive = 0;
  Turret(4, 4);
  int32_t drops = 0;
  for (int32_t i = 0; i < 60; ++i) {
    const int32_t col = LastDropCol, row = LastDropRow;
    const int32_t sent = AircraftList.Length();
    Enemy(3, 3)->TakeDamage(100);
    // An unchanged cell means that this kill drew none, because a new cell differs from the last
    // in both column and row.
    if (LastDropCol == col && LastDropRow == row) {
      EXPECT_EQ(AircraftList.Length(), sent) << "no drop cell, no helicopter";
      continue;
    }
    ++drops;
    EXPECT_NE(LastDropCol, col);
    EXPECT_NE(LastDropRow, row);
    EXPECT_FALSE(LastDropCol == 4 && LastDropRow == 4);
    EXPECT_GE(CurrentMap->TileAt(LastDropCol, LastDropRow)->kind, 6);
    ASSERT_EQ(AircraftList.Length(), sent + 1) << "a helicopter is sent to the drop cell";
    auto heli = std::dynamic_pointer_cast<THelicopter>(AircraftList.Last());
    ASSERT_TRUE(heli);
    EXPECT_EQ(heli->targetX, 48 * LastDropCol);
    EXPECT_EQ(heli->targetY, 48 * LastDropRow);
    EXPECT_GE(heli->bonusKind, 1);
    EXPECT_LE(heli->bonusKind, 9);
  }
  // About one kill in three.
  EXPECT_GT(drops, 8);
  // Sixty kills at one in three give about 20 drops; the limits accept 9 to 34 so that chance does
  // not fail the test.
  EXPECT_LT(drops, 35);

  // Every quota used: the drop cell is still drawn, but no helicopter comes.
  for (int32_t k = 0; k < 9; ++k) *dropped[k] = *quotas[k];
  const int32_t sent = AircraftList.Length();
  int32_t cellsDrawn = 0;
  for (int32_t i = 0; i < 30; ++i) {
    const int32_t col = LastDropCol;
    Enemy(3, 3)->TakeDamage(100);
    cellsDrawn += LastDropCol != col;
  }
  EXPECT_GT(cellsDrawn, 0);
  EXPECT_EQ(AircraftList.Length(), sent);
  ClearAircraftLists();
}

TEST_F(EnemyDeathTest, NoQualifyingDropCellSendsNothing) {
  mapfile::TMapFileData m = maptest::PlainMap();
  for (int32_t c = 0; c < 19; ++c)
    for (int32_t r = 0; r < 16; ++r) m.Code(c, r) = mapfile::CodeBlock;
  m.Code(0, 0) = mapfile::CodeGround;
  LoadMap(m);
  ResetGlobals();
  // The one ground cell, (0, 0), shares row 0 with this last drop. A new cell must differ in
  // column and row, so none qualifies and the values set here have to survive.
  LastDropCol = 5;
  LastDropRow = 0;
  for (int32_t i = 0; i < 20; ++i) Enemy(0, 0)->TakeDamage(100);
  EXPECT_EQ(LastDropCol, 5);
  EXPECT_EQ(LastDropRow, 0);
}

}  // namespace

namespace {

TEST_F(EnemyModeTest, WaypointsAdvanceAlongThePathAndGiveTheKey) {
  auto tank = Enemy(5, 5);
  // Each step takes four bytes, a 16-bit column and then a 16-bit row, so the bank holds (5, 6)
  // and (6, 6). waypointIndex counts from 1, with 0 meaning that no step has been taken yet.
  tank->pathSteps = BankCreate(8);
  BankWriteU16(tank->pathSteps, 0, 5);
  BankWriteU16(tank->pathSteps, 2, 6);
  BankWriteU16(tank->pathSteps, 4, 6);
  BankWriteU16(tank->pathSteps, 6, 6);
  tank->pathLength = 2;
  tank->waypointIndex = 0;
  tank->AdvanceWaypoint();
  EXPECT_EQ(tank->waypointIndex, 1);
  EXPECT_EQ(tank->waypointCol, 5);
  EXPECT_EQ(tank->waypointRow, 6);
  EXPECT_EQ(tank->WaypointKey(), VkDown);
  // On the first step the next one is taken; on the last the waypoint stays.
  tank->SetPosition(48 * 6, 48 * 7);
  tank->AdvanceWaypoint();
  EXPECT_EQ(tank->waypointIndex, 2);
  EXPECT_EQ(tank->WaypointKey(), VkRight);
  tank->SetPosition(48 * 7, 48 * 7);
  tank->AdvanceWaypoint();
  // The tank now stands on (6, 6), the last step, so index and waypoint stay and there is no key
  // left to press.
  EXPECT_EQ(tank->waypointIndex, 2);
  EXPECT_EQ(tank->WaypointKey(), 0);
  struct Case {
    int32_t col, row, key;
  };
  // This puts the tank back in cell (5, 5). The cases are its four neighbours and one diagonal
  // cell, which gives no key.
  tank->SetPosition(48 * 6, 48 * 6);
  // clang-format off
  const Case cases[] = {
      {5, 4, VkUp},
      {5, 6, VkDown},
      {4, 5, VkLeft},
      {6, 5, VkRight},
      {6, 6, 0},
  };
  // clang-format on
  for (const Case& c : cases) {
    tank->waypointCol = c.col;
    tank->waypointRow = c.row;
    EXPECT_EQ(tank->WaypointKey(), c.key) << c.col << "," << c.row;
  }
}

}  // namespace
