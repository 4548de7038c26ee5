#include "effect_fixture.h"

namespace {

class DayNightTest : public EffectTest {
 protected:
  void SetUp() override {
    EffectTest::SetUp();
    DayColourR = 210, DayColourG = 210, DayColourB = 210;
    NightColourR = 120, NightColourG = 120, NightColourB = 220;
    DuskColourR = 220, DuskColourG = 170, DuskColourB = 160;
    DawnColourR = 200, DawnColourG = 170, DawnColourB = 100;
    DayPhase = 0;
  }
  // The cycle's time t sits at a clock reading of t - 20000 (mod the period).
  static void AtCycleTime(int32_t t) {
    SetVirtualClock(static_cast<uint32_t>((t - 20000 + DayNightPeriod) % DayNightPeriod));
    UpdateDayNight();
  }
};

struct TTintCase {
  int32_t t;
  int32_t phase;
  int32_t r, g, b;
};

TEST_F(DayNightTest, TintAndPhaseAtThePointsOfTheCycle) {
  // Blends are start + (end - start) * step / 10000, truncated.
  // clang-format off
  const TTintCase cases[] = {
      {0,      4, 120, 120, 220},  // night colour, blending toward dawn
      {5000,   4, 160, 145, 160},  // half way from night to dawn
      {10000,  4, 200, 170, 100},  // exactly dawn
      {10001,  4, 200, 170, 100},  // one ten-thousandth toward day
      {19999,  4, 209, 209, 209},
      {20000,  1, 210, 210, 210},  // full day (a clock of 0)
      {69999,  1, 210, 210, 210},
      {70000,  3, 210, 210, 210},
      {80000,  3, 220, 170, 160},  // exactly dusk
      {89999,  3, 121, 121, 219},  // almost night: each channel's step truncates toward zero
      {90000,  2, 120, 120, 220},
      {129999, 2, 120, 120, 220},
  };
  // clang-format on
  for (const auto& c : cases) {
    AtCycleTime(c.t);
    EXPECT_EQ(DayPhase, c.phase) << c.t;
    EXPECT_EQ(AmbientColour->red, c.r) << c.t;
    EXPECT_EQ(AmbientColour->green, c.g) << c.t;
    EXPECT_EQ(AmbientColour->blue, c.b) << c.t;
  }
  SetVirtualClock(0);
  UpdateDayNight();
  EXPECT_EQ(DayPhase, 1);
}

TEST_F(DayNightTest, NegativeSignedClockLeavesTheTintAlone) {
  AtCycleTime(95000);
  ASSERT_EQ(DayPhase, 2);
  // Read as signed, 0x80000000 + 20000 is negative: no phase applies.
  SetVirtualClock(0x80000000u);
  UpdateDayNight();
  EXPECT_EQ(DayPhase, 2);
  EXPECT_EQ(AmbientColour->blue, 220);
  // Past the wrap of the sum the cycle runs again: this reading gives t = 9999, dawn.
  SetVirtualClock(0xFFFFFFFFu - 10000u);
  UpdateDayNight();
  EXPECT_EQ(DayPhase, 4);
}

}  // namespace
