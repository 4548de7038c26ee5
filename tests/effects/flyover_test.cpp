/*
 * Follows decorative fly-overs from the choice of kind through the start beyond a screen corner
 * and the flight to their removal, including smoke, drawing and time stops. PickFlyOverKind
 * chooses from the last two kinds, StartFlyOver records kind and start time in globals and adds
 * the aircraft to EffectList, and the scheduler uses that time to decide when the next may come.
 * Because these globals outlast a test, the fixture resets them before each one.
 */
#include "effects/aircraft_fixture.h"

namespace {

using unittest::AircraftTest;

class FlyOverTest : public AircraftTest {
 protected:
  void SetUp() override {
    AircraftTest::SetUp();
    LastFlyOverKind = PrevFlyOverKind = 0;
    LastFlyOverTime = 0;
  }
  void TearDown() override {
    // The scheduler test installs a random source that refers to one of its local variables, so it
    // is taken out before the base teardown runs.
    SetRandomSource(nullptr);
    AircraftTest::TearDown();
  }
  static std::vector<std::shared_ptr<TFlyOver>> FlyOvers() {
    std::vector<std::shared_ptr<TFlyOver>> found;
    ListIterate<TFlyOver>(EffectList,
                          [&](const std::shared_ptr<TFlyOver>& f) { found.push_back(f); });
    return found;
  }
  static int32_t SmokeCount() {
    int32_t n = 0;
    ListIterate<TSmoke>(EffectList, [&](const std::shared_ptr<TSmoke>&) { ++n; });
    return n;
  }
};

TEST_F(FlyOverTest, KindsTakeTurnsOnceTwoHaveFlown) {
  std::vector<int32_t> kinds;
  for (int32_t i = 0; i < 9; ++i) {
    const int32_t kind = PickFlyOverKind();
    StartFlyOver(kind);
    kinds.push_back(kind);
    EXPECT_EQ(FlyOvers().back()->kind, kind);
  }
  EXPECT_NE(kinds[0], kinds[1]);
  // The kinds are 1, 2 and 3 with sum 6, so subtracting the last two leaves the one whose turn it
  // is: after 1 and 3 comes 2. The first two picks have no full history and need only differ.
  for (size_t i = 2; i < kinds.size(); ++i)
    EXPECT_EQ(kinds[i], 6 - kinds[i - 1] - kinds[i - 2]) << i;
  EXPECT_EQ(LastFlyOverKind, kinds[8]);
  EXPECT_EQ(PrevFlyOverKind, kinds[7]);
}

TEST_F(FlyOverTest, StartsBeyondACornerHeadingRoughlyForTheCentre) {
  const float speeds[] = {11, 6, 11};
  for (int32_t i = 0; i < 30; ++i) {
    const int32_t kind = 1 + i % 3;
    StartFlyOver(kind);
    auto f = FlyOvers().back();
    EXPECT_EQ(f->speed, speeds[kind - 1]);
    EXPECT_EQ(LastFlyOverTime, GameMillisecs());
    // The start lies at most half a screen beyond an edge on both axes: up to 512 px for the width
    // of 1024 and 384 px for the height of 768.
    const bool sideX =
        (f->startX >= -512 && f->startX <= 0) || (f->startX >= 1024 && f->startX <= 1536);
    const bool sideY =
        (f->startY >= -384 && f->startY <= 0) || (f->startY >= 768 && f->startY <= 1152);
    EXPECT_TRUE(sideX && sideY) << f->startX << ", " << f->startY;
    // The direct heading to the screen centre (512, 384). The real one may be 20 degrees off and
    // is a whole number, so the limits are cut the same way: 30.7 allows 10 to 50.
    const float a =
        Atan2Degrees(static_cast<float>(384 - f->startY), static_cast<float>(512 - f->startX));
    EXPECT_GE(f->heading, TruncToInt(a - 20));
    EXPECT_LE(f->heading, TruncToInt(a + 20));
  }
}

TEST_F(FlyOverTest, SchedulerWaitsStrictlyForTheIntervalAndNeverRunsInATimeStop) {
  int32_t draws = 0;
  // Every draw at the bottom of its range: the scheduler's one-in-five chance always comes up.
  SetRandomSource([&draws] {
    ++draws;
    return 0u;
  });
  // Exactly 6000 ms since the last start is not enough; the extra millisecond below makes the
  // difference.
  LastFlyOverTime = GameMillisecs() - 6000;
  UpdateFlyOverScheduler();
  EXPECT_TRUE(FlyOvers().empty());
  EXPECT_EQ(draws, 1) << "the chance is drawn before the time test";
  Advance(1);
  UpdateFlyOverScheduler();
  ASSERT_EQ(FlyOvers().size(), 1u);
  EXPECT_EQ(LastFlyOverTime, GameMillisecs());
  // With the history cleared the next start is a first pick again and need not differ from the
  // kind before it.
  LastFlyOverKind = PrevFlyOverKind = 0;
  Advance(6000);
  UpdateFlyOverScheduler();
  EXPECT_EQ(FlyOvers().size(), 1u);
  StartTimeStop();
  Advance(10000);
  draws = 0;
  UpdateFlyOverScheduler();
  EXPECT_EQ(FlyOvers().size(), 1u);
  // The time stop is tested before the chance, so a stopped scheduler uses up no random numbers.
  EXPECT_EQ(draws, 0);
  TimeStopActive = 0;
  // The interval has long passed by now, so the first call after the stop starts a fly-over at
  // once.
  UpdateFlyOverScheduler();
  EXPECT_EQ(FlyOvers().size(), 2u);
}

TEST_F(FlyOverTest, FliesOncePerWorldFrameAndLeavesBeyond1992Px) {
  StartFlyOver(FlyOverFighter);
  auto f = FlyOvers().front();
  // A last start in the far future keeps the scheduler inside UpdateWorldObjects from sending a
  // second aircraft.
  LastFlyOverTime = GameMillisecs() + 1000000;
  int32_t frames = 0;
  while (EffectList.Contains(f.get()) && frames < 400) {
    Advance(25);
    UpdateWorldObjects();
    ++frames;
    if (frames == 10) {
      EXPECT_NEAR(
          Distance(static_cast<float>(f->startX), static_cast<float>(f->startY), f->x, f->y),
          110.0f, 0.01f);
    }
  }
  // At 11 px a frame, 181 frames cover 1991 px and the 182nd reaches 2002, the first distance
  // beyond 1992.
  EXPECT_EQ(frames, 182);
  EXPECT_EQ(f->dead, 1);
}

TEST_F(FlyOverTest, SmokesByKindAndHangsStillWithoutSmokeInATimeStop) {
  struct TCase {
    int32_t kind;
    int32_t puffs;
  };
  for (const TCase c :
       {TCase{FlyOverFighter, 1}, TCase{FlyOverBomber, 2}, TCase{FlyOverMissile, 1}}) {
    EffectList.Clear();
    StartFlyOver(c.kind);
    auto f = FlyOvers().front();
    // Gives the smoke time to fall due. Update is called directly, so nothing else in the world
    // adds puffs.
    Advance(100);
    f->Update();
    EXPECT_EQ(SmokeCount(), c.puffs) << c.kind;
    StartTimeStop();
    const float x = f->x, y = f->y;
    Advance(100);
    f->Update();
    EXPECT_EQ(f->x, x) << c.kind;
    EXPECT_EQ(f->y, y) << c.kind;
    EXPECT_EQ(SmokeCount(), c.puffs) << c.kind;
    TimeStopActive = 0;
    f->Update();
    EXPECT_NE(f->x, x) << c.kind;
    EXPECT_EQ(SmokeCount(), 2 * c.puffs) << c.kind;
  }
}

TEST_F(FlyOverTest, DrawsFadingCopiesByKindInATimeStopAndTheMissileFlameAlways) {
  // Expected alphas in drawing order: the shadow at 0.3, the body at 1, then the fading copies of
  // a time stop, two for fighter and missile and three for the bomber. The missile's flame at 0.7
  // comes last.
  struct TCase {
    int32_t kind;
    std::vector<float> flying, stopped;
  };
  const TCase cases[] = {
      {FlyOverFighter, {0.3f, 1}, {0.3f, 1, 0.3f, 0.2f}},
      {FlyOverBomber, {0.3f, 1}, {0.3f, 1, 0.4f, 0.3f, 0.2f}},
      {FlyOverMissile, {0.3f, 1, 0.7f}, {0.3f, 1, 0.3f, 0.2f, 0.7f}},
  };
  for (const TCase& c : cases) {
    EffectList.Clear();
    // The previous case ended inside a time stop, which would add copies to the flying draws.
    TimeStopActive = 0;
    StartFlyOver(c.kind);
    auto f = FlyOvers().front();
    auto draws = DrawsOf([&] { f->Update(); });
    EXPECT_EQ(AlphasOf(draws), c.flying) << c.kind;
    ASSERT_GE(draws.size(), 2u);
    EXPECT_FLOAT_EQ(draws[0].x, f->x + 50) << c.kind;
    EXPECT_FLOAT_EQ(draws[0].rotation, static_cast<float>(f->heading + 90)) << c.kind;
    EXPECT_EQ(draws.back().blend, c.kind == FlyOverMissile ? TBlendMode::Light : TBlendMode::Alpha);
    StartTimeStop();
    EXPECT_EQ(AlphasOf(DrawsOf([&] { f->Update(); })), c.stopped) << c.kind;
  }
}

}  // namespace
