// Colour ramps: clamping on apply, integer interpolation, the alpha flag and the presets.
#include <cmath>
#include <iterator>
#include <set>

#include "core_test_util.h"

namespace {

using ColourRamp = TCoreTest;

// Holds plain 32-bit channels, so a test case can carry inputs far outside the drawable range,
// such as -5 or INT32_MIN.
struct TColour {
  int32_t r, g, b;
};

// Reads the colour back from the drawing state, which shows what a ramp passed on and not just
// what its own fields hold.
TColour Drawn() {
  return {DrawColorRed(), DrawColorGreen(), DrawColorBlue()};
}

TEST_F(ColourRamp, ApplyClampsTo0Through254AndKeepsTheClampedValues) {
  struct TCase {
    TColour in, out;
  };
  // The second case brings -5 up to 0 and 300 down to 254 and leaves 10 alone. The third holds
  // values at or just inside the limits, which must pass unchanged. The last uses the integer
  // extremes.
  const TCase cases[] = {{{255, 255, 255}, {254, 254, 254}},
                         {{-5, 300, 10}, {0, 254, 10}},
                         {{0, 254, 253}, {0, 254, 253}},
                         {{INT32_MIN, INT32_MAX, 128}, {0, 254, 128}}};
  for (const TCase& c : cases) {
    ColourRampPtr ramp = TColourRamp::Create(c.in.r, c.in.g, c.in.b);
    ramp->Apply();
    const TColour d = Drawn();
    EXPECT_EQ(d.r, c.out.r);
    EXPECT_EQ(d.g, c.out.g);
    EXPECT_EQ(d.b, c.out.b);
    // The ramp's own fields must hold the clamped values as well: after Apply a red of 300 reads
    // 254 in the ramp, not only in the drawing state.
    EXPECT_EQ(ramp->red, c.out.r);
    EXPECT_EQ(ramp->green, c.out.g);
    EXPECT_EQ(ramp->blue, c.out.b);
  }
}

TEST_F(ColourRamp, AlphaIsSetOnlyWithUseAlpha) {
  ColourRampPtr ramp = TColourRamp::Create(10, 20, 30);
  EXPECT_EQ(ramp->alpha, 0.0f);
  EXPECT_EQ(ramp->useAlpha, 0);
  // The drawing alpha of 0.75 differs from the ramp's 0.1, so reading 0.75 after Apply proves that
  // the ramp left it alone while useAlpha was 0.
  SetDrawAlpha(0.75f);
  ramp->alpha = 0.1f;
  ramp->Apply();
  EXPECT_FLOAT_EQ(DrawAlpha(), 0.75f);
  ramp->useAlpha = 1;
  ramp->Apply();
  EXPECT_FLOAT_EQ(DrawAlpha(), 0.1f);
  // This preset fades its alpha from 0 to 1 but has useAlpha 0, so even Interpolate, which applies
  // the ramp, must leave the drawing alpha at 0.6.
  SetDrawAlpha(0.6f);
  ButtonGlowRamp->Interpolate(0, 10);
  EXPECT_FLOAT_EQ(DrawAlpha(), 0.6f);
  // The drawing alpha is state outside the ramp, so it goes back to full before the test ends.
  SetDrawAlpha(1.0f);
}

// Each channel is start + (end - start) * step / steps, with the fraction dropped toward zero. For
// 74 to 22 at step 3 of 10 the change is -156 / 10 = -15.6, cut to -15, which gives 59; rounding
// down would give 58.
TEST_F(ColourRamp, InterpolationTruncatesTowardZero) {
  struct TCase {
    int32_t start, end, step, steps, expected;
  };
  // The expected values are written before clamping. In the long-age case 254 * 20'000'000 is
  // about 5.08 billion, more than 32 bits hold, so the product needs a wider type to reach 169.
  const TCase cases[] = {
      {192, 94, 3, 10, 163},  // the fire ramp's green: 192 + (-294 / 10)
      {74, 22, 3, 10, 59},
      {0, 483, 1, 10, 48},                    // rising: 48.3 -> 48
      {483, 0, 1, 10, 435},                   // falling: -48.3 -> -48
      {10, 60, 0, 7, 10},                     // step 0 is the start
      {10, 60, 7, 7, 60},                     // step == steps is the end
      {0, 100, 20, 10, 200},                  // beyond steps extrapolates
      {0, 254, 20'000'000, 30'000'000, 169},  // a long age does not overflow
      {10, 60, 5, 0, 60},                     // no steps: the end
  };
  for (const TCase& c : cases) {
    ColourRampPtr ramp = TColourRamp::Create(0, 0, 0);
    // Only red varies between the cases; the other channels stay at 0 from start to end.
    ramp->SetStart(c.start, 0, 0, 0.0f);
    ramp->SetEnd(c.end, 0, 0, 0.0f);
    ramp->Interpolate(c.step, c.steps);
    // Interpolate leaves the clamped colour in the ramp, so a result above 254, such as 435, is
    // compared as 254.
    EXPECT_EQ(ramp->red, c.expected > 254 ? 254 : c.expected)
        << c.start << "->" << c.end << " " << c.step << "/" << c.steps;
  }
}

// Red is 255 at both ends and is clamped to 254. Green is 192 - 29 = 163, from -98 * 3 / 10 =
// -29.4, and blue is 74 - 15 = 59.
TEST_F(ColourRamp, FireRampWorkedExample) {
  FireRamp->Interpolate(3, 10);
  EXPECT_EQ(FireRamp->red, 254);
  EXPECT_EQ(FireRamp->green, 163);
  EXPECT_EQ(FireRamp->blue, 59);
  // No call to Apply comes first: Interpolate sets the drawing colour itself.
  EXPECT_EQ(DrawColorRed(), 254);
}

// Alpha follows the same line in floating point: a quarter of the way from 0.2 to 0 is 0.15. Step
// 8 of 4 goes twice the distance, 0.2 - 0.4 = -0.2, and unlike the colour channels the result
// keeps its sign.
TEST_F(ColourRamp, AlphaInterpolatesInRealsAndIsNotClamped) {
  ColourRampPtr ramp = TColourRamp::Create(0, 0, 0);
  ramp->SetStart(0, 0, 0, 0.2f);
  ramp->SetEnd(0, 0, 0, 0.0f);
  ramp->Interpolate(1, 4);
  EXPECT_FLOAT_EQ(ramp->alpha, 0.15f);
  ramp->Interpolate(4, 4);
  EXPECT_FLOAT_EQ(ramp->alpha, 0.0f);
  ramp->Interpolate(8, 4);
  EXPECT_FLOAT_EQ(ramp->alpha, -0.2f);
}

TEST_F(ColourRamp, SetRGBLeavesAlphaAndFlag) {
  ColourRampPtr ramp = TColourRamp::Create(1, 2, 3);
  // Create leaves alpha and the flag at 0, so both get other values first; otherwise a SetRGB that
  // reset them would go unnoticed.
  ramp->alpha = 0.4f;
  ramp->useAlpha = 1;
  ramp->SetRGB(7, 8, 9);
  EXPECT_EQ(ramp->red, 7);
  EXPECT_EQ(ramp->blue, 9);
  EXPECT_EQ(ramp->alpha, 0.4f);
  EXPECT_EQ(ramp->useAlpha, 1);
}

// SetUp builds the presets anew, so colours left behind by an Interpolate in an earlier test do
// not show here. The current colours may be 255 because clamping comes with Apply, and nothing has
// applied these ramps yet.
TEST_F(ColourRamp, PresetsAreBuiltAsTheTableSays) {
  struct TRgba {
    int32_t r, g, b;
    float a;
  };
  struct TRgb {
    int32_t r, g, b;
  };
  struct TPreset {
    const char* name;
    // Points at the global pointer itself, so a row takes no share in the ramp and the loop reads
    // whatever the global holds at that time.
    ColourRampPtr* ramp;
    TRgb current;
    TRgba start, end;  // all zero where they are not set
    int32_t useAlpha;
  };
  // clang-format off
  const TPreset presets[] = {
      {"Player1MarkerColour", &Player1MarkerColour, {30, 255, 30}, {0, 0, 0, 0.0f}, {0, 0, 0, 0.0f}, 0},
      {"Player2MarkerColour", &Player2MarkerColour, {255, 30, 255}, {0, 0, 0, 0.0f}, {0, 0, 0, 0.0f}, 0},
      {"EnemyMarkerColour", &EnemyMarkerColour, {254, 111, 41}, {0, 0, 0, 0.0f}, {0, 0, 0, 0.0f}, 0},
      {"IntroMarkerColour", &IntroMarkerColour, {255, 0, 0}, {0, 0, 0, 0.0f}, {0, 0, 0, 0.0f}, 0},
      {"TurretMarkerColour", &TurretMarkerColour, {148, 229, 255}, {0, 0, 0, 0.0f}, {0, 0, 0, 0.0f}, 0},
      {"AlarmGlowColour", &AlarmGlowColour, {200, 30, 0}, {0, 0, 0, 0.0f}, {0, 0, 0, 0.0f}, 0},
      {"BulletSmokeRamp", &BulletSmokeRamp, {255, 255, 255}, {10, 10, 10, 0.2f}, {60, 60, 60, 0.0f}, 1},
      {"Player1RingRamp", &Player1RingRamp, {0, 0, 0}, {0, 50, 0, 1.0f}, {0, 100, 0, 1.0f}, 0},
      {"SnowDustRamp", &SnowDustRamp, {0, 0, 0}, {221, 245, 253, 0.5f}, {221, 245, 253, 0.0f}, 1},
      {"Player2RingRamp", &Player2RingRamp, {0, 0, 0}, {0, 0, 75, 1.0f}, {0, 0, 150, 1.0f}, 0},
      {"EnemyRingRamp", &EnemyRingRamp, {0, 0, 0}, {50, 0, 0, 1.0f}, {100, 15, 0, 1.0f}, 0},
      {"FireRamp", &FireRamp, {0, 0, 0}, {255, 192, 74, 1.0f}, {255, 94, 22, 1.0f}, 0},
      {"FlashColour", &FlashColour, {255, 225, 190}, {0, 0, 0, 0.0f}, {0, 0, 0, 0.0f}, 0},
      {"NukeSmokeRamp", &NukeSmokeRamp, {255, 255, 255}, {0, 200, 0, 0.5f}, {0, 100, 0, 0.0f}, 1},
      {"PlayerBulletRamp", &PlayerBulletRamp, {0, 0, 0}, {225, 164, 74, 1.0f}, {206, 245, 255, 1.0f}, 0},
      {"ParalysisRamp", &ParalysisRamp, {50, 250, 150}, {183, 190, 218, 1.0f}, {128, 135, 168, 1.0f}, 0},
      {"BrickDebrisRamp", &BrickDebrisRamp, {255, 255, 255}, {200, 100, 100, 1.0f}, {60, 60, 60, 0.0f}, 1},
      {"DarkSmokeRamp", &DarkSmokeRamp, {255, 255, 255}, {10, 10, 10, 1.0f}, {60, 60, 60, 0.0f}, 1},
      {"RocketSmokeRamp", &RocketSmokeRamp, {255, 255, 255}, {255, 255, 255, 1.0f}, {200, 200, 200, 0.0f}, 1},
      {"EngineSmokeRamp", &EngineSmokeRamp, {255, 255, 255}, {255, 255, 255, 0.1f}, {255, 255, 255, 0.0f}, 1},
      {"DustRamp", &DustRamp, {255, 255, 255}, {0, 0, 0, 0.0f}, {0, 0, 0, 0.0f}, 0},
      {"ButtonGlowRamp", &ButtonGlowRamp, {255, 255, 255}, {200, 200, 255, 0.0f}, {255, 255, 255, 1.0f}, 0},
      {"MuzzleColour", &MuzzleColour, {230, 200, 150}, {0, 0, 0, 0.0f}, {0, 0, 0, 0.0f}, 0},
      {"WreckDebrisRamp", &WreckDebrisRamp, {255, 255, 255}, {60, 60, 60, 1.0f}, {60, 60, 60, 1.0f}, 1},
      {"MineBurstRamp", &MineBurstRamp, {255, 255, 255}, {200, 30, 30, 1.0f}, {200, 30, 30, 0.0f}, 1},
      {"SparkDebrisRamp", &SparkDebrisRamp, {255, 255, 255}, {255, 237, 163, 1.0f}, {0, 0, 0, 0.0f}, 1},
      {"SandDebrisRamp", &SandDebrisRamp, {255, 255, 255}, {155, 137, 63, 1.0f}, {100, 100, 100, 0.0f}, 1},
      {"BloodyTrackColour", &BloodyTrackColour, {200, 0, 0}, {0, 0, 0, 0.0f}, {0, 0, 0, 0.0f}, 0},
      {"TrackColour", &TrackColour, {150, 150, 150}, {0, 0, 0, 0.0f}, {0, 0, 0, 0.0f}, 0},
      {"ShieldGlowColour", &ShieldGlowColour, {112, 171, 201}, {0, 0, 0, 0.0f}, {0, 0, 0, 0.0f}, 0},
      {"BloodRamp", &BloodRamp, {255, 255, 255}, {130, 10, 10, 1.0f}, {50, 0, 0, 0.0f}, 1},
      {"WhiteColour", &WhiteColour, {255, 255, 255}, {0, 0, 0, 0.0f}, {0, 0, 0, 0.0f}, 0},
      {"ShadowColour", &ShadowColour, {0, 0, 0}, {0, 0, 0, 0.0f}, {0, 0, 0, 0.0f}, 0},
      {"AmbientColour", &AmbientColour, {140, 140, 140}, {0, 0, 0, 0.0f}, {0, 0, 0, 0.0f}, 0},
      {"Player1GlowColour", &Player1GlowColour, {28, 128, 28}, {0, 0, 0, 0.0f}, {0, 0, 0, 0.0f}, 0},
      {"Player2GlowColour", &Player2GlowColour, {0, 50, 200}, {0, 0, 0, 0.0f}, {0, 0, 0, 0.0f}, 0},
      {"FireballColour", &FireballColour, {255, 255, 255}, {0, 0, 0, 0.0f}, {0, 0, 0, 0.0f}, 0},
      {"EnemyGlowColour", &EnemyGlowColour, {128, 28, 28}, {0, 0, 0, 0.0f}, {0, 0, 0, 0.0f}, 0},
      {"TurretGlowColour", &TurretGlowColour, {6, 71, 108}, {0, 0, 0, 0.0f}, {0, 0, 0, 0.0f}, 0},
      {"RadarLightColour", &RadarLightColour, {8, 108, 8}, {0, 0, 0, 0.0f}, {0, 0, 0, 0.0f}, 0},
      {"BonusGlowColour", &BonusGlowColour, {200, 238, 160}, {0, 0, 0, 0.0f}, {0, 0, 0, 0.0f}, 0},
  };
  // clang-format on
  std::set<TColourRamp*> distinct;
  for (const TPreset& p : presets) {
    SCOPED_TRACE(p.name);
    const ColourRampPtr& ramp = *p.ramp;
    // A preset that was not created ends the test here, before the checks below read through the
    // pointer.
    ASSERT_TRUE(ramp);
    // The globals keep all the ramps alive, so equal addresses can only mean that two names share
    // one ramp, and the set would then be smaller than the table.
    distinct.insert(ramp.get());
    EXPECT_EQ(ramp->red, p.current.r);
    EXPECT_EQ(ramp->green, p.current.g);
    EXPECT_EQ(ramp->blue, p.current.b);
    // The current alpha is 0 even where the start alpha is not, as in FireRamp with 1.0; the start
    // value comes into use through Interpolate.
    EXPECT_EQ(ramp->alpha, 0.0f);
    EXPECT_EQ(ramp->startRed, p.start.r);
    EXPECT_EQ(ramp->startGreen, p.start.g);
    EXPECT_EQ(ramp->startBlue, p.start.b);
    EXPECT_FLOAT_EQ(ramp->startAlpha, p.start.a);
    EXPECT_EQ(ramp->endRed, p.end.r);
    EXPECT_EQ(ramp->endGreen, p.end.g);
    EXPECT_EQ(ramp->endBlue, p.end.b);
    EXPECT_FLOAT_EQ(ramp->endAlpha, p.end.a);
    EXPECT_EQ(ramp->useAlpha, p.useAlpha);
  }
  EXPECT_EQ(distinct.size(), std::size(presets)) << "every preset is a ramp of its own";
  // The extra reference keeps the old ramp alive, so the new one cannot be given the same address
  // and the comparison really shows a new object.
  ColourRampPtr held = AmbientColour;
  CreateColourPresets();
  EXPECT_NE(held, AmbientColour);
}

}  // namespace
