/*
 * Drives tanks frame by frame and checks how they turn, step, stop and look. HandleMoveKey sets a
 * turn or, once the tank faces the key's way, a destination one cell off; UnitFrame then carries
 * it out, and a new key counts only when the tank is at rest. Cells given to AddTank are 1-based
 * with x = 48 * column, while map rows and LineOfFire count from 0. UnitList, the map and
 * TimeStopActive are shared, so cases that loop rebuild what they use.
 */
#include <algorithm>
#include <string>
#include <vector>

#include "platform/draw_record.h"
#include "units/units_fixture.h"

namespace {

using unittest::UnitsTest;

struct TTurnCase {
  float start;
  int32_t key;
  std::vector<float> angles;  // after each frame, the key given before every frame
};

// Each frame turns the tank 15 degrees. From 0 to 270 it goes down through 345, a quarter turn
// rather than three. Half turns have no short side and go upwards: 90 reaches 270 by way of 180. A
// full circle must read 0, not 360.
TEST_F(UnitsTest, TurnsByTurnStepTowardTheKeyThroughTheShortSide) {
  const TTurnCase cases[] = {
      {0, VkLeft, {345, 330, 315, 300, 285, 270}},
      {270, VkUp, {285, 300, 315, 330, 345, 0}},
      {0, VkRight, {15, 30, 45, 60, 75, 90}},
      {90, VkLeft, {105, 120, 135, 150, 165, 180, 195, 210, 225, 240, 255, 270}},
      {180, VkUp, {195, 210, 225, 240, 255, 270, 285, 300, 315, 330, 345, 0}},
  };
  for (const TTurnCase& c : cases) {
    UnitList.Clear();
    auto tank = AddTank(5, 5, TeamEnemies, c.start);
    for (size_t i = 0; i < c.angles.size(); ++i) {
      tank->HandleMoveKey(c.key);
      UnitFrame();
      EXPECT_FLOAT_EQ(tank->angle, c.angles[i])
          << "from " << c.start << " key " << c.key << " frame " << i + 1;
      EXPECT_EQ(tank->x, 240.0f) << "a turning tank does not move";
      EXPECT_EQ(tank->y, 240.0f);
    }
    // Facing the way now: the next key starts the move.
    tank->HandleMoveKey(c.key);
    EXPECT_TRUE(tank->destX != tank->x || tank->destY != tank->y) << "from " << c.start;
  }
}

// Ice adds 2 to the speed and the swamp edge takes 1 off, but never below 1: speed 1 on swamp
// stays 1. Speed 5 yields 6, because 5 does not divide the 48 px cell and a tank stepping by it
// would miss its destination.
TEST_F(UnitsTest, StepLengthComesFromSpeedAndTheCellBeingLeft) {
  LoadRows({"", "", "", ".is"});
  CurrentMap->TileAt(2, 3)->edgeMask = 1;  // a swamp edge slows
  struct TStep {
    int32_t speed;
    int32_t col;
    int32_t step;
  };
  // clang-format off
  const TStep cases[] = {
      {4, 1, 4},
      {4, 2, 6},
      {4, 3, 3},
      {2, 1, 2},
      {2, 2, 4},
      {2, 3, 1},
      {1, 1, 1},
      {1, 2, 3},
      {1, 3, 1},
      {5, 1, 6},
  };
  // clang-format on
  for (const TStep& c : cases) {
    auto tank = std::make_shared<TUnit>();
    tank->speed = c.speed;
    // Row 4 here is the fourth string of LoadRows, so columns 1, 2 and 3 are ground, ice and
    // swamp.
    tank->SetPosition(48 * c.col, 48 * 4);
    EXPECT_EQ(tank->StepLength(), c.step) << "speed " << c.speed << " col " << c.col;
  }
}

// The tank starts on ice at x = 96 and takes 6 px a frame, reaching 144 after 8 frames. Had the
// step been worked out again on the ground halfway, it would drop to 4 and arrive late.
TEST_F(UnitsTest, LeavingIceKeepsTheIceStepForTheWholeMove) {
  LoadRows({"", "", "", "", ".i."});
  auto tank = AddTank(2, 5, TeamEnemies, 90);
  tank->HandleMoveKey(VkRight);
  for (int32_t frame = 1; frame <= 8; ++frame) {
    UnitFrame();
    EXPECT_FLOAT_EQ(tank->x, 96.0f + 6 * frame);
  }
  EXPECT_EQ(tank->x, tank->destX);
  // Position reaches the destination on frame 8; cellCol is read after one more frame, in which
  // the arrival is processed.
  UnitFrame();
  EXPECT_EQ(tank->cellCol, 3);
}

// At 4 px a frame a cell takes 12 frames. Frame 9 shows 36, and frame 10 would make 40 and resets
// to 0. Frame 11 shows 4, and so does frame 12, the landing, which adds nothing. The second cell
// then counts on from 4 to 36 on frame 20.
TEST_F(UnitsTest, TrackDistanceCountsEveryStepButTheLanding) {
  auto tank = AddTank(5, 8, TeamEnemies, 0);
  std::vector<int32_t> seen;
  for (int32_t frame = 1; frame <= 21; ++frame) {
    if (tank->x == tank->destX && tank->y == tank->destY) tank->HandleMoveKey(VkUp);
    UnitFrame();
    seen.push_back(tank->trackDistance);
  }
  // A mark (and a reset) on frame 10, then on the 9th frame of the second cell.
  EXPECT_EQ(seen[8], 36);
  EXPECT_EQ(seen[9], 0);
  EXPECT_EQ(seen[11], 4);
  EXPECT_EQ(seen[19], 36);
  EXPECT_EQ(seen[20], 0);
}

// Both tanks want cell 5, from x = 192 and x = 288. Units are handled in list order, so the order
// of the two AddTank calls decides the winner.
TEST_F(UnitsTest, EarlierUnitInTheListWinsAContestedCell) {
  auto first = AddTank(4, 5, TeamEnemies, 90);
  auto second = AddTank(6, 5, TeamEnemies, 270);
  first->HandleMoveKey(VkRight);
  second->HandleMoveKey(VkLeft);
  UnitFrame();
  EXPECT_FLOAT_EQ(first->x, 196.0f);
  EXPECT_FLOAT_EQ(second->x, 288.0f);
  EXPECT_EQ(second->destX, second->x) << "the later unit's move is cancelled";
}

TEST_F(UnitsTest, AMoveIsCheckedAgainstTheCellAheadOnly) {
  // The tank rests at (240, 240): the 1-based cell (5, 5), row 4 and column 4 of the rows.
  // clang-format off
  struct TDirection {
    int32_t key;
    float angle;
    int32_t dx, dy;
  } directions[] = {
      {VkLeft,  270, -1, 0},
      {VkRight, 90,  1,  0},
      {VkUp,    0,   0,  -1},
      {VkDown,  180, 0,  1},
  };
  // clang-format on
  for (const TDirection& d : directions) {
    struct TBlock {
      const char* where;
      // Swapping dx and dy gives a cell at right angles to the heading: for left, (-1, 0) becomes
      // (0, -1), the cell above.
      int32_t dx, dy;
      bool stops;
    } blocks[] = {{"ahead", d.dx, d.dy, true},
                  {"behind", -d.dx, -d.dy, false},
                  {"beside", d.dy, d.dx, false},
                  {"two ahead", 2 * d.dx, 2 * d.dy, false}};
    for (const TBlock& b : blocks) {
      std::vector<std::string> rows(8, std::string(19, '.'));
      rows[static_cast<size_t>(4 + b.dy)][static_cast<size_t>(4 + b.dx)] = 'X';
      LoadRows(rows);
      UnitList.Clear();
      // The tank already faces the key's way, so HandleMoveKey picks the destination at once and
      // no frame need run.
      auto tank = AddTank(5, 5, TeamEnemies, d.angle);
      tank->HandleMoveKey(d.key);
      const float wantX = b.stops ? 240.0f : 240.0f + 48.0f * static_cast<float>(d.dx);
      const float wantY = b.stops ? 240.0f : 240.0f + 48.0f * static_cast<float>(d.dy);
      EXPECT_EQ(tank->destX, wantX) << "key " << d.key << ", block " << b.where;
      EXPECT_EQ(tank->destY, wantY) << "key " << d.key << ", block " << b.where;
    }
  }
}

TEST_F(UnitsTest, MoveKeysAreIgnoredMidMoveWhileParalysedAndForEnemiesInATimeStop) {
  auto tank = AddTank(5, 5, TeamEnemies, 90);
  tank->HandleMoveKey(VkRight);
  UnitFrame();
  tank->HandleMoveKey(VkDown);
  EXPECT_EQ(tank->targetAngle, 90) << "between two cells";

  auto frozen = AddTank(8, 8, TeamEnemies, 0);
  TimeStopActive = 1;
  frozen->HandleMoveKey(VkRight);
  EXPECT_EQ(frozen->targetAngle, 0);
  // The moving tank goes from 244 to 248 here; the time stop blocks new keys for enemies, not a
  // step already begun.
  UnitFrame();
  EXPECT_FLOAT_EQ(tank->x, 248.0f) << "a move under way is finished in a time stop";

  auto player = AddPlayer1(10, 10);
  player->HandleMoveKey(VkRight);
  UnitFrame();
  EXPECT_FLOAT_EQ(player->angle, 15.0f) << "players turn during a time stop";
  // Ended before the next check, so that paralysis alone can be what makes the enemy ignore its
  // key.
  TimeStopActive = 0;

  auto stuck = AddTank(12, 12, TeamEnemies, 0);
  stuck->paralysed = 1;
  stuck->paralysisStart = GameMillisecs();
  stuck->paralysisMs = 1000;
  stuck->HandleMoveKey(VkUp);
  EXPECT_EQ(stuck->destY, stuck->y);
  // One millisecond past the paralysis time; the flag is cleared by the unit's own update, not by
  // the clock moving.
  Advance(1001);
  UnitFrame();
  EXPECT_EQ(stuck->paralysed, 0);
}

// 1 means the cell lies ahead, -1 behind, and 0 out of line, at a slanted angle or on the tank's
// own cell. At angle 0 the tank faces up, so row 1 is ahead of row 4.
TEST_F(UnitsTest, LineOfFireAlongTheFourFacings) {
  auto tank = AddTank(5, 5, TeamEnemies, 0);  // 0-based cell (4, 4)
  struct TCase {
    float angle;
    int32_t col, row, result;
  };
  // clang-format off
  const TCase cases[] = {
      {0,   4, 1, 1},
      {0,   4, 9, -1},
      {0,   5, 1, 0},
      {180, 4, 9, 1},
      {180, 4, 1, -1},
      {90,  9, 4, 1},
      {90,  0, 4, -1},
      {270, 0, 4, 1},
      {270, 9, 4, -1},
      {45,  4, 1, 0},
      {0,   4, 4, 0},
      {90,  4, 4, 0},
  };
  // clang-format on
  for (const TCase& c : cases) {
    tank->angle = c.angle;
    EXPECT_EQ(tank->LineOfFire(c.col, c.row), c.result) << c.angle << " " << c.col << "," << c.row;
  }
}

TEST_F(UnitsTest, AUnitWithoutHitPointsIsDestroyedOnceByItsOwnUpdate) {
  auto tank = AddTank(5, 5);
  // Set directly, bypassing TakeDamage, so the destruction has to come from the update noticing
  // it.
  tank->hp = 0;
  UnitFrame();
  EXPECT_EQ(tank->destroyed, 1);
  EXPECT_EQ(tank->TakeDamage(0), 0) << "a second destruction does nothing";
  EXPECT_EQ(tank->TakeDamage(10), 0);
  EXPECT_EQ(tank->hp, 0);
}

TEST_F(UnitsTest, FadeInRisesByAFifthOfATenthPerDrawnFrame) {
  auto tank = AddTank(5, 5);
  // Only the end value is checked: after 25 frames the fade has reached 1 and not run past it.
  for (int32_t i = 0; i < 25; ++i) UnitFrame();
  EXPECT_FLOAT_EQ(tank->fadeIn, 1.0f);
}

}  // namespace

namespace {

using unittest::UnitsTest;

// The shadow is recorded first and the hull second. On ground the shadow lies 5 px right and 5
// down; on ice 5 right but only 2 down.
TEST_F(UnitsTest, ShadowIsDarkOnGroundAndAPaleReflectionOnIce) {
  LoadRows({"", "", "", "", ".i"});
  struct TCase {
    int32_t col;
    float alpha;
    float offsetY;
    int32_t red;
  };
  // Applying a ramp clamps its channels to 254.
  const TCase cases[] = {{1, 0.35f, 5, std::min(ShadowColour->red, 254)},
                         {2, 0.4f, 2, std::min(WhiteColour->red, 254)}};
  for (const TCase& c : cases) {
    UnitList.Clear();
    auto tank = AddTank(c.col, 5, TeamEnemies, 90);
    tank->hullImage = CreateBlankImage(4, 4);
    StartDrawRecording();
    ClearRecordedDraws();
    tank->Draw();
    StopDrawRecording();
    const auto& draws = RecordedDraws();
    // Stops the test here if a picture is missing, since draws[0] and draws[1] are read below.
    ASSERT_GE(draws.size(), 2u);
    EXPECT_FLOAT_EQ(draws[0].alpha, c.alpha) << "col " << c.col;
    EXPECT_FLOAT_EQ(draws[0].x, 48.0f * c.col - 24 + 5);
    EXPECT_FLOAT_EQ(draws[0].y, 48.0f * 5 - 24 + c.offsetY) << "col " << c.col;
    EXPECT_EQ(draws[0].r, c.red) << "col " << c.col;
    EXPECT_FLOAT_EQ(draws[0].rotation, 90.0f);
    EXPECT_FLOAT_EQ(draws[1].x, 48.0f * c.col - 24) << "the hull at the cell centre";
    EXPECT_FLOAT_EQ(draws[1].alpha, 0.05f) << "fading in";
  }
}

}  // namespace
