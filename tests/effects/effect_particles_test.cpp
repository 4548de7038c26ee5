/*
 * Covers debris bursts, single particles and smoke: how many are made, how they move, step and
 * scale, and when they die. TParticle stands still during a time stop while TLiveParticle carries
 * on, and smoke chooses by a flag given to Init. The tests steer this through the globals
 * ParticleDensity, TimeStopActive and TimeStopStart, which the fixture resets before each test.
 */
#include "effect_fixture.h"

namespace {

struct TBurstCase {
  const char* name;
  void (*spawn)(int32_t, int32_t);
  bool live;
  int32_t lo, hi;  // count at full detail
};

// The flag tells which twin the spawner must create. Where lo and hi differ the count is random
// within that range; otherwise it is exact.
const TBurstCase BurstCases[] = {
    {"brick", SpawnBrickDebris, false, 25, 45},
    {"live brick", SpawnLiveBrickDebris, true, 40, 60},
    {"wreck", SpawnWreckDebris, false, 70, 70},
    {"live wreck", SpawnLiveWreckDebris, true, 70, 70},
    {"spark", SpawnSparkDebris, false, 100, 100},
    {"nuke", SpawnNukeDebris, false, 300, 300},
    {"live red", SpawnLiveRedDebris, true, 20, 20},
    {"blood", SpawnBlood, false, 40, 40},
};

class ParticleTest : public EffectTest {};

TEST_F(ParticleTest, BurstCountsFollowTheDensityAndPickTheirTwin) {
  for (const auto& c : BurstCases) {
    for (const float density : {1.0f, 0.5f, 0.0f}) {
      SCOPED_TRACE(std::string(c.name) + " at " + std::to_string(density));
      EffectList.Clear();
      ParticleDensity = density;
      c.spawn(100, 200);
      const int32_t n = EffectList.Length();
      // Both bounds are scaled and truncated: brick at density 0.5 must give from 12 (12.5) to 22
      // (22.5) pieces.
      EXPECT_GE(n, TruncToInt(static_cast<float>(c.lo) * density));
      EXPECT_LE(n, TruncToInt(static_cast<float>(c.hi) * density));
      EXPECT_EQ(c.live ? CountOf<TLiveParticle>() : CountOf<TParticle>(), n);
      // Null when the burst made no TParticle, as at density 0, so the field checks are skipped
      // then.
      if (auto p = FirstOf<TParticle>()) {
        EXPECT_EQ(p->x, 100.0f);
        EXPECT_EQ(p->lastFrame, 10);
        EXPECT_GE(p->frame, 1);
        EXPECT_LE(p->frame, 10);
        EXPECT_EQ(p->createdAt, p->birth);
      }
    }
  }
  // Zero density makes nothing that would be drawn.
  ParticleDensity = 0;
  EffectList.Clear();
  SpawnNukeDebris(0, 0);
  UpdateEffects();
  EXPECT_TRUE(RecordedDraws().empty());
}

TEST_F(ParticleTest, ParticleIsDrawnInTheFrameItExpiresThenRemoved) {
  auto p = std::make_shared<TParticle>();
  p->Init("Oskolok", 40, 50, 50, 0.5f, 90, 2, 0, 0, 100, WreckDebrisRamp, 10);
  EffectList.Append(p);
  // Alive while birth + life >= now: frames at 0, 25, 50, 75, 100; the one at 125 ends it.
  EXPECT_EQ(FramesUntilEmpty(20), 6);
  EXPECT_EQ(DrawsOf("Oskolok").size(), 6u);
  // Heading 90 moves right by speed per frame.
  EXPECT_FLOAT_EQ(p->x, 50.0f + 6 * 2.0f);
  // Heading 90 should leave y alone, but the cosine of a right angle is not exactly zero in
  // floating point, hence the tolerance.
  EXPECT_NEAR(p->y, 50.0f, 1e-4);
}

TEST_F(ParticleTest, FirstFrameStepsAndWrapsAfterLastFrame) {
  auto p = std::make_shared<TLiveParticle>();
  p->Init("Oskolok", 40, 0, 0, 0.5f, 0, 0, 0, 0, 1000, WreckDebrisRamp, 10);
  // Puts the particle on its last frame, so that the very next step has to wrap to 0.
  p->frame = 10;
  // A new particle's frame time is 0, so once the clock is past frameMs its first update steps.
  Advance(100);
  p->Update();
  EXPECT_EQ(p->frame, 0);
  EXPECT_EQ(RecordedDraws().back().frame, 0);
}

TEST_F(ParticleTest, ScaleStaysWithinZeroAndOneAndAHalf) {
  auto grow = std::make_shared<TLiveParticle>();
  grow->Init("Oskolok", 40, 0, 0, 1.4f, 0, 0, 0.2f, 0, 10000, WreckDebrisRamp, 10);
  auto shrink = std::make_shared<TLiveParticle>();
  shrink->Init("Oskolok", 40, 0, 0, 0.1f, 0, 0, -0.2f, 0, 10000, WreckDebrisRamp, 10);
  // The first update already passes both limits, 1.4 + 0.2 = 1.6 and 0.1 - 0.2 = -0.1; the other
  // two show that the scale stays at 1.5 and 0.
  for (int32_t i = 0; i < 3; ++i) {
    grow->Update();
    shrink->Update();
  }
  EXPECT_EQ(grow->scale, 1.5f);
  EXPECT_EQ(shrink->scale, 0.0f);
}

TEST_F(ParticleTest, TimeStopFreezesTheParticleWithGhostsButNotItsLiveTwin) {
  auto frozen = std::make_shared<TParticle>();
  // The twins use different images so that DrawsOf can pick out the frozen one's draws alone.
  frozen->Init("Particle32", 30, 100, 100, 0.5f, 90, 10, 0, 0, 2000, BrickDebrisRamp, 10);
  auto live = std::make_shared<TLiveParticle>();
  live->Init("Oskolok", 30, 100, 100, 0.5f, 90, 10, 0, 0, 2000, BrickDebrisRamp, 10);
  EffectList.Append(frozen);
  EffectList.Append(live);
  Advance(500);
  UpdateEffects();
  const float x0 = frozen->x;
  const int32_t frame0 = frozen->frame;
  const int32_t age0 = GameMillisecs() - frozen->birth;

  TimeStopActive = 1;
  TimeStopStart = GameMillisecs();
  ClearRecordedDraws();
  for (int32_t i = 0; i < 10; ++i) {
    // Ten waits of 700 ms far exceed the life of 2000. The frozen particle keeps its age only
    // because its birth moves along with the clock.
    Advance(700);
    UpdateEffects();
  }
  // Frozen: no movement, no frame step, and the age of when the stop began.
  EXPECT_EQ(frozen->x, x0);
  EXPECT_EQ(frozen->frame, frame0);
  EXPECT_EQ(GameMillisecs() - frozen->birth, age0);
  EXPECT_EQ(frozen->dead, 0);
  // The live twin flew on and ran out its life.
  EXPECT_FALSE(EffectList.Contains(live.get()));

  // One body and two ghosts per frame, the ghosts 1.3 and 2.6 steps back at alpha 0.3.
  const auto draws = DrawsOf("Particle32");
  ASSERT_EQ(draws.size(), 30u);
  EXPECT_EQ(draws[0].x, x0);
  // A step is 10, so 1.3 steps are 13. The second ghost is worked out from the truncated first
  // one: with x0 at 110 they lie at 97 and 84.
  EXPECT_EQ(draws[1].x, static_cast<float>(TruncToInt(x0 - 13)));
  EXPECT_EQ(draws[2].x, static_cast<float>(TruncToInt(x0 - 13) - 13));
  EXPECT_FLOAT_EQ(draws[1].alpha, 0.3f);
  EXPECT_FLOAT_EQ(draws[2].alpha, 0.3f);

  TimeStopActive = 0;
  Advance();
  UpdateEffects();
  EXPECT_GT(frozen->x, x0);
  // The age goes on from where it stopped, so the 7000 ms of the stop cost the particle none of
  // its life.
  EXPECT_EQ(GameMillisecs() - frozen->birth, age0 + 25);
}

TEST_F(ParticleTest, SmokeFreezesOnlyWhenItDoesNotIgnoreTheTimeStop) {
  auto freezing = std::make_shared<TSmoke>();
  freezing->Init(10, 10, 0.5f, 0.1f, 1, 0, 300, DarkSmokeRamp, 0, 0, 0);
  auto going = std::make_shared<TSmoke>();
  going->Init(10, 10, 0.5f, 0.1f, 1, 0, 300, DustRamp, 1, 0, 1);
  EffectList.Append(freezing);
  EffectList.Append(going);
  TimeStopActive = 1;
  TimeStopStart = GameMillisecs();
  // 20 frames of 25 ms make 500 ms, past the life of 300, so the smoke that ignores the stop must
  // be gone.
  for (int32_t i = 0; i < 20; ++i) {
    Advance();
    UpdateEffects();
  }
  EXPECT_EQ(freezing->x, 10.0f);
  // A single unfrozen update would have added 0.1 to this.
  EXPECT_EQ(freezing->scale, 0.5f);
  EXPECT_TRUE(EffectList.Contains(freezing.get()));
  EXPECT_FALSE(EffectList.Contains(going.get()));
  const auto draws = DrawsOf("Smoke");
  ASSERT_GE(draws.size(), 2u);
  EXPECT_EQ(draws[0].blend, TBlendMode::Alpha);
  EXPECT_EQ(draws[1].blend, TBlendMode::Light);
}

TEST_F(ParticleTest, SmokeScaleHasNoUpperBoundButStopsAtZero) {
  auto big = std::make_shared<TSmoke>();
  big->Init(0, 0, 5.0f, 1.0f, 0, 0, 10000, DustRamp, 1, 1, 0);
  auto small = std::make_shared<TSmoke>();
  small->Init(0, 0, 0.05f, -0.1f, 0, 0, 10000, DustRamp, 1, 1, 0);
  big->Update();
  small->Update();
  // 5.0 + 1.0 passes the 1.5 that caps a particle, while 0.05 - 0.1 is held at 0.
  EXPECT_EQ(big->scale, 6.0f);
  EXPECT_EQ(small->scale, 0.0f);
  // Jitter moves each axis by less than one pixel beyond the drift.
  EXPECT_LT(AbsReal(big->x), 1.0f);
  EXPECT_LT(AbsReal(big->y), 1.0f);
}

}  // namespace
