/*
 * Checks the rings, sparks, fireballs and nuke blast that explosions and hits put into EffectList.
 * Tests either go through the spawn functions, which may add smoke as well, or build a ring with
 * Init and append it themselves, which keeps other effects out. The test clock is moved first, and
 * UpdateEffects then ages, draws and removes what has ended. While a time stop is active the
 * explosion ring and the plain fireball hold their state, whereas the hit ring and the live
 * fireball run on.
 */
#include "effect_fixture.h"

namespace {

class RingTest : public EffectTest {};

TEST_F(RingTest, ExplosionSparksFollowTheDensityHitRingSparksDoNot) {
  for (const float density : {1.0f, 0.5f, 0.0f}) {
    SCOPED_TRACE(density);
    EffectList.Clear();
    ParticleDensity = density;
    (SpawnExplosionRing)(0, 0, 1, 1000, 50, 10, FireRamp, 1, 1, 0, 0, nullptr, 0);
    (SpawnHitRing)(0, 0, 1, 1000, 50, 10, FireRamp, 1, 1, 0, 0, nullptr, 0);
    EXPECT_EQ(FirstOf<TExplosionRing>()->sparks.size(),
              static_cast<size_t>(TruncToInt(50 * density)));
    EXPECT_EQ(FirstOf<THitRing>()->sparks.size(), 50u);
  }
}

TEST_F(RingTest, SparkTimeBasesSpreadAroundTheSparkSpeed) {
  auto ring = std::make_shared<THitRing>();
  ring->Init(0, 0, 1, 300, 300, 10, FireRamp, 0, 1, 0, 0, nullptr);
  int32_t exact = 0;
  for (const auto& spark : ring->sparks) {
    const float d = AbsReal(spark.msPerPixel - 10.0f);
    if (d == 0.0f)
      ++exact;
    else
      EXPECT_TRUE(d >= 1.0f && d < 3.0f) << spark.msPerPixel;
    EXPECT_GE(spark.angle, 0);
    EXPECT_LE(spark.angle, 360);
  }
  // A spark has either exactly the given speed of 10 or a value 1 to 3 away from it. The choice is
  // random, so the count of exact ones among 300 only has to lie in a wide band around 100.
  EXPECT_GT(exact, 50);
  EXPECT_LT(exact, 150);
}

// One spawn and the smoke it should leave: dark and dust count the TSmoke effects in each ramp.
// Types 1 and 3 add a dark cloud, and an explosion adds dust whatever the type.
struct TSmokeCase {
  int32_t smokeType;
  bool explosion;
  int32_t dark, dust;
};

// The real clock counts from the system start, so on a long uptime it passes 2^31 and wraps at
// 2^32; a spark whose next frame falls just before either turn keeps flickering after it.
TEST_F(RingTest, SparksFlickerAcrossEveryTurnOfTheRealClock) {
  for (const uint32_t turn : {0x80000000u, 0u}) {
    TSpark spark;
    // The next frame is due 5 ms before the turn and the clock starts 10 ms before it, so the
    // first 25 ms step crosses both. For a turn of 0 the unsigned subtraction wraps, which puts
    // the clock just below 2^32.
    spark.lastFrameTime = turn - static_cast<uint32_t>(spark.frameMs) - 5;
    SetVirtualClock(turn - 10);
    int32_t changes = 0;
    for (int32_t i = 0; i < 40; ++i) {
      const int32_t before = spark.frame;
      SleepMs(25);
      spark.Draw(100, 100);
      if (spark.frame != before) ++changes;
    }
    // One second at 40 to 90 ms a frame, drawn every 25 ms.
    EXPECT_GE(changes, 10) << std::hex << turn;
    EXPECT_LE(changes, 20) << std::hex << turn;
  }
}

TEST_F(RingTest, SmokeByTypeComesBeforeTheRing) {
  // clang-format off
  const TSmokeCase cases[] = {
      {1, false, 1, 0},
      {3, false, 1, 0},
      {2, false, 0, 0},
      {0, true,  0, 1},
      {1, true,  1, 1},
      {3, true,  1, 1},
      {7, true,  0, 1},
  };
  // clang-format on
  for (const auto& c : cases) {
    SCOPED_TRACE(c.smokeType);
    EffectList.Clear();
    if (c.explosion)
      (SpawnExplosionRing)(100, 100, 1, 300, 0, 10, FireRamp, 0, 0, 0, 0, nullptr, c.smokeType);
    else
      (SpawnHitRing)(100, 100, 1, 300, 0, 10, FireRamp, 0, 0, 0, 0, nullptr, c.smokeType);
    int32_t dark = 0, dust = 0;
    for (const auto& e : EffectList) {
      if (auto s = std::dynamic_pointer_cast<TSmoke>(e)) {
        dark += s->ramp == DarkSmokeRamp;
        dust += s->ramp == DustRamp;
        EXPECT_EQ(s->ignoresTimeStop, 1);
        EXPECT_EQ(s->jitter, 1);
      }
    }
    EXPECT_EQ(dark, c.dark);
    EXPECT_EQ(dust, c.dust);
    EXPECT_TRUE(std::dynamic_pointer_cast<TExplosionRing>(EffectList.Last()) ||
                std::dynamic_pointer_cast<THitRing>(EffectList.Last()));
  }
}

TEST_F(RingTest, SparksAreWhiteAndFadeOverTheSecondHalf) {
  auto ring = std::make_shared<THitRing>();
  // The four flags before the unit switch on the ring, the sparks, the glow and the collapse, in
  // that order. A life of 301 ms keeps the spark alive at the 300 ms step.
  ring->Init(100, 100, 1, 301, 1, 10, ParalysisRamp, 0, 1, 0, 0, nullptr);
  // Init gives sparks random angles and speeds; fixing both makes the path exact: 10 ms per pixel
  // puts the spark 225 / 10 = 22 whole pixels out at 225 ms.
  ring->sparks[0].angle = 90;
  ring->sparks[0].msPerPixel = 10;
  EffectList.Append(ring);
  // clang-format off
  struct {
    int32_t age;
    float alpha;
    float x;
  } const steps[] = {
      {0,   1.0f, 100},
      {150, 1.0f, 115},
      {225, 0.5f, 122},
      {300, 0.0f, 130},
  };
  // clang-format on
  int32_t at = 0;
  for (const auto& s : steps) {
    Advance(s.age - at);
    at = s.age;
    ClearRecordedDraws();
    UpdateEffects();
    const auto draws = DrawsOf("Iskra");
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_NEAR(draws[0].alpha, s.alpha, 0.01f) << s.age;
    EXPECT_EQ(draws[0].x, s.x) << s.age;
    EXPECT_EQ(draws[0].r, 255);
    EXPECT_EQ(draws[0].g, 255);
    EXPECT_EQ(draws[0].blend, TBlendMode::Light);
    EXPECT_EQ(draws[0].rotation, -180.0f);
  }
  EXPECT_EQ(ring->dead, 0);
  Advance(2);
  UpdateEffects();
  EXPECT_EQ(EffectList.Length(), 0);
}

TEST_F(RingTest, RingGrowsOrCollapsesOntoItsFollowedUnit) {
  auto tank = MakeUnit(200, 300);
  auto grow = std::make_shared<THitRing>();
  grow->Init(50, 60, 9, 2400, 0, 6, FireRamp, 1, 0, 0, 0, nullptr);
  auto collapse = std::make_shared<THitRing>();
  collapse->Init(50, 60, 9, 2400, 0, 6, FireRamp, 1, 0, 0, 1, tank);
  auto still = std::make_shared<THitRing>();
  still->Init(50, 60, 9, 2400, 0, 6, FireRamp, 1, 0, 0, 1, nullptr);
  EffectList.Append(grow);
  EffectList.Append(collapse);
  EffectList.Append(still);
  Advance(1200);
  tank->x = 248;
  UpdateEffects();
  const auto draws = DrawsOf("Circ2");
  ASSERT_EQ(draws.size(), 3u);
  // At 1200 of 2400 ms a growing and a collapsing ring are equally large, so both are expected at
  // scale 10.
  EXPECT_FLOAT_EQ(draws[0].scaleX, 10.0f);
  EXPECT_EQ(draws[0].x, 50.0f);
  EXPECT_FLOAT_EQ(draws[1].scaleX, 10.0f);
  EXPECT_EQ(draws[1].x, 248.0f - 24);
  EXPECT_EQ(draws[1].y, 300.0f - 24);
  EXPECT_EQ(draws[2].x, 50.0f);
}

TEST_F(RingTest, FlashOnlyRingShowsTheGlowUntilItsDurationEnds) {
  auto ring = std::make_shared<THitRing>();
  ring->Init(10, 10, 1, 100, 5, 10, FireRamp, 0, 0, 1, 0, nullptr);
  EffectList.Append(ring);
  const int32_t frames = FramesUntilEmpty(100);
  // Updates at 0, 25, .., 125 ms: the ring is still there at exactly 100 ms and is dropped by the
  // sixth update.
  EXPECT_EQ(frames, 6);
  const auto glows = DrawsOf("Shadow");
  ASSERT_EQ(glows.size(), 6u);
  EXPECT_FLOAT_EQ(glows[0].alpha, 0.39f);
  EXPECT_FLOAT_EQ(glows[0].scaleX, 1.2f);
  EXPECT_TRUE(DrawsOf("Iskra").empty());
  EXPECT_TRUE(DrawsOf("Circ2").empty());
}

TEST_F(RingTest, ExplosionRingHoldsDuringATimeStopHitRingPlaysOut) {
  auto blast = std::make_shared<TExplosionRing>();
  blast->Init(0, 0, 1, 300, 10, 10, FireRamp, 1, 1, 1, 0, nullptr);
  auto hit = std::make_shared<THitRing>();
  hit->Init(0, 0, 1, 300, 10, 10, FireRamp, 1, 1, 1, 0, nullptr);
  EffectList.Append(blast);
  EffectList.Append(hit);
  Advance(100);
  UpdateEffects();
  const float flash = blast->flashAlpha;
  TimeStopActive = 1;
  TimeStopStart = GameMillisecs();
  for (int32_t i = 0; i < 280; ++i) {
    Advance();
    UpdateEffects();
  }
  EXPECT_FALSE(EffectList.Contains(hit.get()));
  ASSERT_TRUE(EffectList.Contains(blast.get()));
  // 280 updates of 25 ms pass during the stop, yet the age measured from start is still the 100 ms
  // it had when the stop began.
  EXPECT_EQ(GameMillisecs() - blast->start, 100);
  EXPECT_EQ(blast->flashAlpha, flash);
  // It ages on from 100 ms: updates at 100, 125, .., 325 ms.
  TimeStopActive = 0;
  EXPECT_EQ(FramesUntilEmpty(20), 10);
  EXPECT_TRUE(blast->sparks.empty());
  EXPECT_EQ(blast->colour, nullptr);
}

TEST_F(RingTest, FireballReleasesItsPuffsOneByOneAndEnds) {
  for (const int32_t type : {0, 1, 2}) {
    SCOPED_TRACE(type);
    EffectList.Clear();
    (SpawnFireball)(300, 300, 4, 3.0f, 0, FireballColour, type);
    auto ball = FirstOf<TFireball>();
    ASSERT_TRUE(ball);
    ClearRecordedDraws();
    // One puff a frame at most, the first at once.
    std::vector<int32_t> releaseFrames;
    int32_t frames = 0;
    // The update comes first and Advance after it, so the first update sees the fireball at age 0.
    // released still holds the previous frame's count when it is compared.
    for (int32_t released = 0; frames < 400 && EffectList.Length() > 0; Advance()) {
      UpdateEffects();
      ++frames;
      ASSERT_LE(ball->released, released + 1) << "frame " << frames;
      if (ball->released > released) releaseFrames.push_back(frames);
      released = ball->released;
    }
    EXPECT_LT(frames, 400) << "the fireball ends";
    EXPECT_EQ(ball->released, 4);
    ASSERT_EQ(releaseFrames.size(), 4u);
    EXPECT_EQ(releaseFrames.front(), 1);
    const auto draws = DrawsOf(type == 2 ? "Explosion" : "Explosion3");
    ASSERT_FALSE(draws.empty());
    for (const auto& d : draws) {
      EXPECT_LE(d.frame, 10);
      // Each animation frame takes a tenth off the alpha: frame 4 is drawn at 0.6 and frame 10 at
      // 0.
      EXPECT_NEAR(d.alpha, std::max(0.0f, 1.0f - 0.1f * static_cast<float>(d.frame)), 1e-5);
      EXPECT_GE(d.scaleX, 1.0f);
      EXPECT_LE(d.scaleX, 2.0f);
      const float off = AbsReal(d.x - 300.0f);
      if (type == 0)
        EXPECT_LE(off, 3.0f);
      else
        EXPECT_TRUE(off >= 4.0f && off <= 10.0f) << d.x;
    }
    EXPECT_EQ(draws[0].blend, type == 2 ? TBlendMode::Alpha : TBlendMode::Light);
  }
}

TEST_F(RingTest, FireballWithNoPuffsEndsInItsFirstUpdate) {
  (SpawnLiveFireball)(0, 0, 0, 1, 0, FireballColour, 0);
  EXPECT_EQ(FramesUntilEmpty(5), 1);
}

TEST_F(RingTest, FrozenFireballHoldsItsFramesLiveTwinPlaysOut) {
  (SpawnFireball)(0, 0, 2, 0.5f, 0, FireballColour, 0);
  (SpawnLiveFireball)(0, 0, 2, 0.5f, 0, FireballColour, 0);
  auto frozen = FirstOf<TFireball>();
  auto live = FirstOf<TLiveFireball>();
  EXPECT_EQ(frozen->frameMs, 60);
  EXPECT_EQ(live->frameMs, 70);
  Advance(100);
  UpdateEffects();
  auto frames = [&frozen] {
    std::vector<int32_t> out;
    for (const auto& puff : frozen->puffs) out.push_back(puff->frame);
    return out;
  };
  const std::vector<int32_t> before = frames();
  TimeStopActive = 1;
  TimeStopStart = GameMillisecs();
  for (int32_t i = 0; i < 200; ++i) {
    Advance();
    UpdateEffects();
  }
  // 200 updates cover 5000 ms, long enough for the live fireball to finish, while the frozen one
  // must show the same puff frames as before the stop.
  EXPECT_TRUE(EffectList.Contains(frozen.get()));
  EXPECT_FALSE(EffectList.Contains(live.get()));
  EXPECT_EQ(frames(), before);
}

TEST_F(RingTest, NukeBlastThrowsDebrisRingShakeAndFlash) {
  ParticleDensity = 0.5f;
  SpawnNukeBlast(500, 400, 0.2f, 2000);
  EXPECT_EQ(CountOf<TParticle>(), 150);
  auto ring = FirstOf<TExplosionRing>();
  ASSERT_TRUE(ring);
  EXPECT_EQ(ring->durationMs, 5000);
  EXPECT_EQ(ring->sparkSpeed, 4);
  EXPECT_EQ(ring->colour, FireRamp);
  EXPECT_TRUE(ring->sparks.empty());
  EXPECT_EQ(CountOf<TSmoke>(), 1);
  ASSERT_TRUE(FirstOf<TScreenShake>());
  EXPECT_EQ(FirstOf<TScreenShake>()->amplitude, 8);
  ASSERT_TRUE(FirstOf<TScreenFlash>());
  // The last argument reaches the flash as its length; the ring has 5000 ms of its own.
  EXPECT_EQ(FirstOf<TScreenFlash>()->durationMs, 2000);
}

}  // namespace
