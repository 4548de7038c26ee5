// Colour ramps: clamping on apply, integer interpolation, the alpha flag and the presets.
#include <cmath>

#include "core_test_util.h"

namespace {

using ColourRamp = TCoreTest;

struct TColour {
  int32_t r, g, b;
};

TColour Drawn() {
  return {DrawColorRed(), DrawColorGreen(), DrawColorBlue()};
}

TEST_F(ColourRamp, ApplyClampsTo0Through254AndKeepsTheClampedValues) {
  struct TCase {
    TColour in, out;
  };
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
    EXPECT_EQ(ramp->red, c.out.r);
    EXPECT_EQ(ramp->green, c.out.g);
    EXPECT_EQ(ramp->blue, c.out.b);
  }
}

TEST_F(ColourRamp, AlphaIsSetOnlyWithUseAlpha) {
  ColourRampPtr ramp = TColourRamp::Create(10, 20, 30);
  EXPECT_EQ(ramp->alpha, 0.0f);
  EXPECT_EQ(ramp->useAlpha, 0);
  SetDrawAlpha(0.75f);
  ramp->alpha = 0.1f;
  ramp->Apply();
  EXPECT_FLOAT_EQ(DrawAlpha(), 0.75f);
  ramp->useAlpha = 1;
  ramp->Apply();
  EXPECT_FLOAT_EQ(DrawAlpha(), 0.1f);
  SetDrawAlpha(0.6f);
  ButtonGlowRamp->Interpolate(0, 10);
  EXPECT_FLOAT_EQ(DrawAlpha(), 0.6f);
  SetDrawAlpha(1.0f);
}

TEST_F(ColourRamp, InterpolationTruncatesTowardZero) {
  struct TCase {
    int32_t start, end, step, steps, expected;
  };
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
    ramp->SetStart(c.start, 0, 0, 0.0f);
    ramp->SetEnd(c.end, 0, 0, 0.0f);
    ramp->Interpolate(c.step, c.steps);
    EXPECT_EQ(ramp->red, c.expected > 254 ? 254 : c.expected)
        << c.start << "->" << c.end << " " << c.step << "/" << c.steps;
  }
}

TEST_F(ColourRamp, FireRampWorkedExample) {
  FireRamp->Interpolate(3, 10);
  EXPECT_EQ(FireRamp->red, 254);
  EXPECT_EQ(FireRamp->green, 163);
  EXPECT_EQ(FireRamp->blue, 59);
  EXPECT_EQ(DrawColorRed(), 254);
}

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
  ramp->alpha = 0.4f;
  ramp->useAlpha = 1;
  ramp->SetRGB(7, 8, 9);
  EXPECT_EQ(ramp->red, 7);
  EXPECT_EQ(ramp->blue, 9);
  EXPECT_EQ(ramp->alpha, 0.4f);
  EXPECT_EQ(ramp->useAlpha, 1);
}

TEST_F(ColourRamp, PresetsAreBuiltAsTheTableSays) {
  EXPECT_EQ(AmbientColour->red, 140);
  EXPECT_EQ(ShadowColour->green, 0);
  EXPECT_EQ(ShadowColour->startRed, 0);
  EXPECT_EQ(ShadowColour->useAlpha, 0);
  EXPECT_EQ(BulletSmokeRamp->startRed, 10);
  EXPECT_FLOAT_EQ(BulletSmokeRamp->startAlpha, 0.2f);
  EXPECT_EQ(BulletSmokeRamp->endGreen, 60);
  EXPECT_EQ(BulletSmokeRamp->useAlpha, 1);
  EXPECT_EQ(ParalysisRamp->green, 250);
  EXPECT_EQ(ParalysisRamp->endBlue, 168);
  EXPECT_EQ(ButtonGlowRamp->useAlpha, 0);
  EXPECT_FLOAT_EQ(ButtonGlowRamp->endAlpha, 1.0f);
  EXPECT_EQ(DustRamp->startRed, 0);
  EXPECT_EQ(BonusGlowColour->green, 238);
  ColourRampPtr held = AmbientColour;
  CreateColourPresets();
  EXPECT_NE(held, AmbientColour);
}

}  // namespace
