/*
 * Sends helicopters and parachute crates through the game's frame loop and checks their flight,
 * drop, landing, animation and drawing. Tests spawn an object into the shared AircraftList or
 * BombAndCrateList, step the clock in 25 ms frames and then read the object, the lists or the
 * global BonusDropped counters. A crate starts either from a helicopter whose travel time is up or
 * directly through SpawnParaCrate, which leaves the flight out of the test. Expected times are
 * worked out in whole frames, since nothing happens between two of them.
 */
#include "effects/aircraft_fixture.h"

namespace {

using unittest::AircraftTest;

class HelicopterTest : public AircraftTest {
 protected:
  // Pixel position (432, 384), the corner of a 48 px cell and not its centre.
  static constexpr int32_t TargetX = 9 * 48, TargetY = 8 * 48;

  // Relies on the spawn appending to AircraftList, so that the last helicopter is the new one even
  // while earlier ones still fly.
  static std::shared_ptr<THelicopter> SendHelicopter(int32_t kind) {
    SpawnHelicopter(TargetX, TargetY, kind);
    return AllOf<THelicopter>(AircraftList).back();
  }
  static int32_t CrateCount() {
    return static_cast<int32_t>(AllOf<TParaCrate>(BombAndCrateList).size());
  }
  // Frames until the helicopter's crate appears; the game time of that frame.
  static int32_t RunUntilDrop(int32_t maxFrames) {
    // Starts with a frame, so a crate that is already falling is reported one frame late; call it
    // with no crate in the list. The -1 of a run without a drop matches no expected time.
    for (int32_t i = 0; i < maxFrames; ++i) {
      Frame();
      if (CrateCount() > 0) return GameMillisecs();
    }
    return -1;
  }
  // The first 25 ms frame at or after the given time.
  static int32_t FrameAtOrAfter(int32_t from, int32_t ms) { return from + (ms + 24) / 25 * 25; }
};

TEST_F(HelicopterTest, FliesFromBeyondACornerTowardTheCell) {
  for (int32_t i = 0; i < 30; ++i) {
    auto heli = SendHelicopter(2);
    // Each axis must lie in a band outside the 1024 x 768 area, up to 256 px wide or 192 px high.
    // Both together mean a corner; one alone would allow a start beside an edge.
    const bool sideX = (heli->startX >= -256 && heli->startX <= 0) ||
                       (heli->startX >= 1024 && heli->startX <= 1280);
    const bool sideY =
        (heli->startY >= -192 && heli->startY <= 0) || (heli->startY >= 768 && heli->startY <= 960);
    EXPECT_TRUE(sideX && sideY) << heli->startX << ", " << heli->startY;
    EXPECT_EQ(heli->heading, TruncToInt(Atan2Degrees(static_cast<float>(TargetY - heli->startY),
                                                     static_cast<float>(TargetX - heli->startX))));
    const float way = Distance(static_cast<float>(heli->startX), static_cast<float>(heli->startY),
                               TargetX, TargetY);
    // The flight covers 5 px per 25 ms frame, so 1000 px take 200 frames or 5000 ms.
    EXPECT_EQ(heli->travelMs, TruncToInt(way / 5 * 25));
  }
}

TEST_F(HelicopterTest, DropsExactlyOneCrateOnTheCellWhenItsTravelTimeIsUp) {
  auto heli = SendHelicopter(2);
  const int32_t sent = GameMillisecs();
  const int32_t droppedAt = RunUntilDrop(2000);
  EXPECT_EQ(droppedAt, FrameAtOrAfter(sent, heli->travelMs));
  const auto crates = AllOf<TParaCrate>(BombAndCrateList);
  ASSERT_EQ(crates.size(), 1u);
  EXPECT_EQ(crates[0]->x, TargetX);
  EXPECT_EQ(crates[0]->y, TargetY);
  EXPECT_EQ(crates[0]->kind, 2);
  EXPECT_EQ(crates[0]->fallMs, 3000.0f);
  // Flies on, far past the cell, and drops nothing more.
  const int32_t strikes = BonusDroppedStrike;
  // Stops when the helicopter leaves, by which time the crate must be down. The farthest start
  // (1280, 960) is about 1025 px from the cell, which leaves some 967 px up to 1992; at 5 px a
  // frame that is over 190 frames, against 120 for the fall.
  for (int32_t i = 0; i < 2000 && AircraftList.Length() > 0; ++i) Frame();
  ASSERT_EQ(AircraftList.Length(), 0) << "the helicopter never left";
  // The shared pointer keeps the helicopter readable after the list has let go of it.
  EXPECT_EQ(heli->gone, 1);
  EXPECT_EQ(BonusDroppedStrike, strikes + 1);
  EXPECT_GT(Distance(heli->x, heli->y, static_cast<float>(heli->startX),
                     static_cast<float>(heli->startY)),
            1992.0f);
}

TEST_F(HelicopterTest, CrateLandsAfterItsFallAndCountsItsKind) {
  struct TCase {
    int32_t kind;
    int32_t* counter;  // nullptr: a kind that counts nothing
    const char* bonus;
  };
  const TCase cases[] = {
      {1, &BonusDroppedDefend, "defend"},
      {2, &BonusDroppedStrike, "strike"},
      {3, &BonusDroppedStar, "star"},
      {4, &BonusDroppedTimeStop, "timestop"},
      {5, &BonusDroppedRepair, "repair"},
      {6, &BonusDroppedLive, "live"},
      {7, &BonusDroppedNuke, "nuke"},
      {8, &BonusDroppedImmortal, "immort"},
      {9, &BonusDroppedMines, "mines"},
      {0, nullptr, nullptr},
      {10, nullptr, nullptr},
  };
  // All nine are checked for each kind, so a crate that raises a wrong or a second counter fails
  // too.
  int32_t* const counters[] = {&BonusDroppedDefend,   &BonusDroppedStrike,   &BonusDroppedStar,
                               &BonusDroppedTimeStop, &BonusDroppedRepair,   &BonusDroppedLive,
                               &BonusDroppedNuke,     &BonusDroppedImmortal, &BonusDroppedMines};
  for (const TCase& c : cases) {
    for (int32_t* counter : counters) *counter = 0;
    BonusList.Clear();
    SpawnParaCrate(96, 144, c.kind, 3000, FireRamp);
    // The jump and one frame bring the crate to 2975 ms, one frame short of its 3000 ms fall. The
    // next frame reaches 3000 exactly and lands it.
    Advance(2950);
    Frame();
    EXPECT_EQ(CrateCount(), 1) << c.kind;
    for (int32_t* counter : counters)
      EXPECT_EQ(*counter, 0) << c.kind << ": nothing counts before the landing";
    Frame();
    EXPECT_EQ(CrateCount(), 0) << c.kind << ": removed in the frame it lands";
    // With a null counter no address matches, so all nine must stay 0.
    for (int32_t* counter : counters) EXPECT_EQ(*counter, counter == c.counter ? 1 : 0) << c.kind;
    // The bonus it places where it landed.
    if (c.bonus) {
      ASSERT_EQ(BonusList.Length(), 1) << c.kind;
      EXPECT_EQ(BonusList.First()->kindName, c.bonus);
      EXPECT_EQ(BonusList.First()->x, 96);
      EXPECT_EQ(BonusList.First()->y, 144);
    } else {
      EXPECT_EQ(BonusList.Length(), 0) << c.kind;
    }
  }
}

TEST_F(HelicopterTest, TimeStopHoldsTheHelicopterAndDelaysItsDropBySameTime) {
  auto heli = SendHelicopter(5);
  const int32_t sent = GameMillisecs();
  // 250 ms is well before any drop: the shortest flight, from (0, 0), is 578 px or about 2890 ms.
  Frames(10);
  const float x = heli->x, y = heli->y;
  const int32_t frame = heli->frame;
  StartTimeStop();
  // 280 frames of 25 ms make the 7000 ms that the drop is expected to be late by.
  Frames(280);
  EXPECT_EQ(heli->x, x);
  EXPECT_EQ(heli->y, y);
  EXPECT_EQ(heli->frame, frame);
  EXPECT_EQ(CrateCount(), 0);
  TimeStopActive = 0;
  EXPECT_EQ(RunUntilDrop(2000), FrameAtOrAfter(sent, heli->travelMs + 7000));
}

TEST_F(HelicopterTest, FallingCrateLandsOnTimeDuringATimeStop) {
  SpawnParaCrate(96, 144, 6, 3000, FireRamp);
  const int32_t before = BonusDroppedLive;
  StartTimeStop();
  // 119 frames are 2975 ms; the 120th completes the 3000 ms, with nothing added for the time stop.
  Frames(119);
  EXPECT_EQ(CrateCount(), 1);
  Frame();
  EXPECT_EQ(CrateCount(), 0);
  EXPECT_EQ(BonusDroppedLive, before + 1);
}

TEST_F(HelicopterTest, CrateSinksShrinkingAndAnimates) {
  SpawnParaCrate(96, 144, 3, 3000, FireRamp);
  auto crate = AllOf<TParaCrate>(BombAndCrateList).front();
  EXPECT_FLOAT_EQ(crate->scale, 1.2f);
  std::vector<int32_t> frames;
  for (int32_t i = 1; i <= 80; ++i) {
    const auto draws = DrawsOf([] { Frame(); });
    // Fatal on purpose, as the lines below index both draws: shadow first, then body.
    ASSERT_EQ(draws.size(), 2u) << "frame " << i;
    const TDrawRecord& body = draws[1];
    EXPECT_NEAR(body.scaleX, 1.2f - i * 0.005f, 1e-4f) << "frame " << i;
    EXPECT_EQ(body.frame, crate->frame) << "frame " << i;
    EXPECT_EQ(draws[0].frame, body.frame) << "the shadow shows the same frame";
    // Notes a picture when it changes, so the list holds the sequence and not one entry per frame.
    if (frames.empty() || frames.back() != body.frame) frames.push_back(body.frame);
  }
  // A new picture every 80 ms and more, so every fourth 25 ms frame: 2 s go through all
  // fifteen and start again.
  ASSERT_EQ(frames.size(), 20u);
  for (size_t i = 1; i < frames.size(); ++i)
    EXPECT_EQ(frames[i], (frames[i - 1] + 1) % 15) << "step " << i;
}

TEST_F(HelicopterTest, DrawsShadowCopiesAndBodyAndTheCrateUnderItsCanopy) {
  auto heli = SendHelicopter(1);
  auto draws = DrawsOf([] { Frame(); });
  ASSERT_EQ(draws.size(), 2u);
  EXPECT_FLOAT_EQ(draws[0].x, heli->x + 30);
  EXPECT_FLOAT_EQ(draws[0].y, heli->y + 60);
  EXPECT_FLOAT_EQ(draws[0].scaleX, 0.6f);
  EXPECT_FLOAT_EQ(draws[1].x, heli->x + 5);
  EXPECT_FLOAT_EQ(draws[1].scaleX, 1.2f);
  StartTimeStop();
  // From bottom to top: the shadow, three copies that grow fainter, then the opaque body.
  EXPECT_EQ(AlphasOf(DrawsOf([] { Frame(); })),
            (std::vector<float>{0.35f, 0.4f, 0.3f, 0.2f, 1.0f}));
  TimeStopActive = 0;
  // A helicopter left in the list would add its own draws to the two expected of the crate.
  AircraftList.Clear();

  SpawnParaCrate(96, 144, 3, 3000, FireRamp);
  draws = DrawsOf([] { Frame(); });
  ASSERT_EQ(draws.size(), 2u);
  // 2975 ms left: the shadow 29.75 + 24 + 10 px off the cell corner.
  EXPECT_NEAR(draws[0].x, 96 + 63.75f, 1e-3f);
  EXPECT_NEAR(draws[0].y, 144 + 63.75f, 1e-3f);
  EXPECT_FLOAT_EQ(draws[0].alpha, 0.4f);
  // The body is centred in its cell: 96 + 24 and 144 + 24.
  EXPECT_EQ(draws[1].x, 120.0f);
  EXPECT_EQ(draws[1].y, 168.0f);
  Advance(2950);
  EXPECT_TRUE(DrawsOf([] { Frame(); }).empty()) << "not drawn in the frame it lands";
}

}  // namespace
