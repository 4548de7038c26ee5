/*
 * Checks what picking up a bonus does: the effect of the listed kinds, the reach, the fade and
 * expiry, and how time stops join. The fixture puts player 1 where a bonus spawned at (192, 192)
 * is taken and leaves player 2 out of reach. A test then moves tanks or the clock, spawns a bonus
 * and calls Update or CheckPickup. Results are read back from globals such as BonusList, the
 * player tanks and Lives, the last compared with a value saved before the pick-up.
 */
#include <functional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "effects/aircraft.h"
#include "platform/draw_record.h"
#include "units/bonus_fixture.h"

namespace {

using unittest::BonusTest;

class BonusPickupTest : public BonusTest {
 protected:
  // Both shields are off from the start, so a shield seen after a pick-up can only come from the
  // bonus.
  void SetUp() override {
    BonusTest::SetUp();
    // Player 1 stands on the bonus cell (0-based (4, 4)); player 2 far away.
    Unshield(*AddPlayer1(5, 5));
    // Cell (15, 12) is pixel (720, 576), far outside the 40 pixel reach around (240, 240), so
    // player 2 takes nothing unless a test moves it.
    Unshield(*AddPlayer2(15, 12));
  }
};

// One bonus kind with the state to prepare and the result to expect. The callbacks run inside the
// test body, when the player tanks already exist; the table itself is built before any fixture is.
struct TKindCase {
  const char* kind;
  std::function<void()> before;
  std::function<void(int32_t livesBefore)> check;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// TKindCase. Failures then show the kind, not raw bytes.
void PrintTo(const TKindCase& c, std::ostream* os) {
  *os << c.kind;
}

class BonusKindTest : public BonusPickupTest, public testing::WithParamInterface<TKindCase> {};

TEST_P(BonusKindTest, ActsOnPickUp) {
  const TKindCase& c = GetParam();
  // Read before the bonus acts, so that checks can compare against it whatever number of lives the
  // fixture starts with.
  const int32_t lives = Lives;
  c.before();
  SpawnBonus(c.kind, 192, 192);
  ASSERT_EQ(BonusList.Length(), 1);
  // A single Update has to do the whole job: find the tank in reach, score, apply the effect and
  // drop the bonus from the list.
  BonusList.First()->Update();
  EXPECT_EQ(BonusList.Length(), 0) << "taken";
  EXPECT_EQ(Player1Tank->levelScore, 5);
  EXPECT_EQ(Player2Tank->levelScore, 0);
  c.check(lives);
}

const auto Nothing = [] {};

// The last argument names each test after its kind, so kinds must be unique and use only
// characters GoogleTest accepts in a name. The "nothing" case shows that a pick-up without a
// checked effect still scores 5 and removes the bonus.
INSTANTIATE_TEST_SUITE_P(
    Kinds, BonusKindTest,
    testing::Values(TKindCase{"defend", Nothing,
                              [](int32_t) {
                                EXPECT_EQ(BaseFortified, 1);
                                EXPECT_EQ(CurrentMap->TileAt(9, 14)->kind, TileKindBlock);
                              }},
                    TKindCase{"strike", [] { ClearAircraftLists(); },
                              [](int32_t) {
                                // The bonus bomber: five bombs after half a second.
                                ASSERT_EQ(AircraftList.Length(), 1);
                                // The list holds the base type, so the cast proves which aircraft
                                // was launched and gives access to the bomber's own fields.
                                auto bomber =
                                    std::dynamic_pointer_cast<TBonusBomber>(AircraftList.First());
                                ASSERT_TRUE(bomber);
                                EXPECT_EQ(bomber->delayMs, 500);
                                EXPECT_EQ(bomber->bombCount, 5);
                                EXPECT_EQ(bomber->nukeFlag, 0);
                                // BonusTest::ClearLists does not cover aircraft, so the case
                                // empties those lists itself before and after.
                                ClearAircraftLists();
                              }},
                    TKindCase{"star", Nothing,
                              [](int32_t) { EXPECT_EQ(Player1Tank->pendingChange, 1); }},
                    TKindCase{"timestop", Nothing,
                              [](int32_t) {
                                EXPECT_EQ(TimeStopActive, 1);
                                // Nothing advances the game clock between pick-up and check, so
                                // the start must equal the current time exactly.
                                EXPECT_EQ(TimeStopStart, GameMillisecs());
                                EXPECT_EQ(TimeStopTimer->active, 1);
                                EXPECT_EQ(TimeStopTimer->durationMs, 7000);
                              }},
                    TKindCase{"repair",
                              [] {
                                // Hit points and hull image are both spoiled first, so the check
                                // passes only if the repair restores both.
                                Player1Tank->hp = 3;
                                Player1Tank->hullImage = nullptr;
                                Player1Tank->baseHullImage = CreateBlankImage(4, 4);
                              },
                              [](int32_t) {
                                EXPECT_EQ(Player1Tank->hp, Player1Tank->maxHp);
                                EXPECT_EQ(Player1Tank->hullImage, Player1Tank->baseHullImage);
                              }},
                    TKindCase{"live", Nothing, [](int32_t lives) { EXPECT_EQ(Lives, lives + 1); }},
                    TKindCase{"nuke", Nothing,
                              [](int32_t) {
                                for (const auto& tank : {Player1Tank, Player2Tank}) {
                                  EXPECT_EQ(tank->shielded, 1);
                                  EXPECT_EQ(tank->shieldTimer.active, 1);
                                  EXPECT_EQ(tank->shieldTimer.durationMs, 7000);
                                }
                              }},
                    TKindCase{"IMMORT", Nothing,
                              [](int32_t) {
                                EXPECT_EQ(Player1Tank->shielded, 1);
                                EXPECT_EQ(Player1Tank->shieldTimer.durationMs, 15000);
                                EXPECT_EQ(Player2Tank->shielded, 0) << "only the taker";
                              }},
                    TKindCase{"mines", Nothing, [](int32_t) { EXPECT_GE(MineList.Length(), 1); }},
                    TKindCase{"nothing", Nothing, [](int32_t lives) { EXPECT_EQ(Lives, lives); }}),
    [](const testing::TestParamInfo<TKindCase>& info) { return std::string(info.param.kind); });

// The roles are swapped: player 2 stands on the bonus and player 1 is moved out of reach. The
// shield must reach the tank that did not take it.
TEST_F(BonusPickupTest, NukeTakenByPlayer2ShieldsPlayer1Too) {
  Player2Tank->x = Player2Tank->y = 240;
  Player1Tank->x = 800;
  SpawnBonus("nuke", 192, 192);
  BonusList.First()->CheckPickup();
  EXPECT_EQ(Player2Tank->levelScore, 5);
  EXPECT_EQ(Player1Tank->shielded, 1);
}

// Offsets count from (240, 240), one 48 pixel tile right of and below the spawn point. The limit
// is strict and holds per axis: (39, 39) is taken although the straight distance is about 55,
// while (39, 40) fails on y alone.
TEST_F(BonusPickupTest, ReachIsUnder40PixelsOnBothAxes) {
  struct TCase {
    int32_t dx, dy;
    bool taken;
  };
  // clang-format off
  const TCase cases[] = {
      {39,  39,  true},
      {-39, 39,  true},
      {40,  0,   false},
      {0,   -40, false},
      {39,  40,  false},
  };
  // clang-format on
  for (const TCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.dx << "," << c.dy);
    // A case that is not taken leaves its bonus behind, which would upset the next count.
    BonusList.Clear();
    Player1Tank->x = 240.0f + static_cast<float>(c.dx);
    Player1Tank->y = 240.0f + static_cast<float>(c.dy);
    SpawnBonus("strike", 192, 192);
    BonusList.First()->CheckPickup();
    EXPECT_EQ(BonusList.Length(), c.taken ? 0 : 1);
  }
}

// Player 2 is 10 pixels off on each axis. The check does not stop at the first taker: both score 5
// and the effect runs twice, hence two lives.
TEST_F(BonusPickupTest, BothTanksInReachBothTakeIt) {
  Player2Tank->x = 250;
  Player2Tank->y = 230;
  const int32_t lives = Lives;
  SpawnBonus("live", 192, 192);
  BonusList.First()->CheckPickup();
  EXPECT_EQ(Player1Tank->levelScore, 5);
  EXPECT_EQ(Player2Tank->levelScore, 5);
  EXPECT_EQ(Lives, lives + 2);
}

TEST_F(BonusPickupTest, AnUntakenBonusFadesOverItsSecondHalfAndGoesAt20Seconds) {
  Player1Tank->x = 800;
  SpawnBonus("star", 192, 192);
  // This copy keeps the bonus usable for further calls, whether or not it is still in the list.
  const auto bonus = BonusList.First();
  // The icon is the last draw of the update, the shadow the one before.
  const auto drawnAlphas = [&bonus] {
    // Old draws are cleared and recording covers this one update only, so the last two entries
    // belong to this bonus.
    ClearRecordedDraws();
    StartDrawRecording();
    bonus->Update();
    StopDrawRecording();
    const auto& draws = RecordedDraws();
    EXPECT_GE(draws.size(), 2u);
    return std::pair{draws[draws.size() - 2].alpha, draws.back().alpha};
  };
  Advance(9999);
  EXPECT_FLOAT_EQ(drawnAlphas().second, 1.0f);
  Advance(5001);
  // At 15000 ms the fade is (15000 - 10000) / 10000 = 0.5. The icon gets 1 - 0.5 = 0.5; the shadow
  // would get 0.35 - 0.5 = -0.15 and is held at 0.
  const auto [shadow, icon] = drawnAlphas();
  EXPECT_FLOAT_EQ(icon, 0.5f);
  EXPECT_NEAR(shadow, 0.0f, 1e-6f) << "0.35 - fade, clamped";
  // This brings the age to 19999 ms, the last one at which the bonus stays; one more millisecond
  // removes it.
  Advance(4999);
  bonus->Update();
  EXPECT_EQ(BonusList.Length(), 1);
  Advance(1);
  bonus->Update();
  EXPECT_EQ(BonusList.Length(), 0);
  EXPECT_EQ(Player1Tank->pendingChange, 0);
}

// A second stop adds its time to the running one and keeps the old start: 7000 + 7000 = 14000 ms.
// After 3000 + 11000 ms the limit is reached but not passed, so the stop ends only at 14001.
TEST_F(BonusPickupTest, SecondTimeStopLengthensTheFirst) {
  Advance(100);
  BeginTimeStop(7000);
  const int32_t began = TimeStopStart;
  Advance(3000);
  BeginTimeStop(7000);
  EXPECT_EQ(TimeStopStart, began);
  EXPECT_EQ(TimeStopTimer->durationMs, 14000);
  Advance(11000);
  UpdateTimeStopTimer();
  EXPECT_EQ(TimeStopActive, 1) << "14000 ms exactly";
  Advance(1);
  UpdateTimeStopTimer();
  EXPECT_EQ(TimeStopActive, 0);
  EXPECT_EQ(TimeStopTimer->active, 0);
}

// The flag decides between lengthening and restarting, not the timer. Only 2000 of 7000 ms have
// gone, yet with the flag at 0 the new stop begins now and lasts 7000, not 14000.
TEST_F(BonusPickupTest, TimeStopAfterAClearedFlagRestartsTheTimer) {
  BeginTimeStop(7000);
  Advance(2000);
  TimeStopActive = 0;  // as the pause menu leaves it
  BeginTimeStop(7000);
  EXPECT_EQ(TimeStopActive, 1);
  EXPECT_EQ(TimeStopTimer->durationMs, 7000);
  EXPECT_EQ(TimeStopTimer->start, GameMillisecs());
}

}  // namespace
