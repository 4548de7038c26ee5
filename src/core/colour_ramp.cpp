/*
 * Blends colours by integer steps and hands the result to the drawing state. A static table
 * describes the shared presets, and CreateColourPresets turns each row into a heap ramp stored in
 * its global pointer. A user then either calls Apply for the current colour or Interpolate, which
 * overwrites that colour from the start and end values and calls Apply itself. Ramps are shared
 * and mutable, so a change made through one pointer is seen by every holder of the same ramp.
 */
#include "core/colour_ramp.h"

#include <array>
#include <limits>

#include "platform/platform.h"

// Null until CreateColourPresets has run, so nothing may draw through them before that.
ColourRampPtr Player1MarkerColour, Player2MarkerColour, EnemyMarkerColour, IntroMarkerColour,
    TurretMarkerColour, AlarmGlowColour, BulletSmokeRamp, Player1RingRamp, SnowDustRamp,
    Player2RingRamp, EnemyRingRamp, FireRamp, FlashColour, NukeSmokeRamp, PlayerBulletRamp,
    ParalysisRamp, BrickDebrisRamp, DarkSmokeRamp, RocketSmokeRamp, EngineSmokeRamp, DustRamp,
    ButtonGlowRamp, MuzzleColour, WreckDebrisRamp, MineBurstRamp, SparkDebrisRamp, SandDebrisRamp,
    BloodyTrackColour, TrackColour, ShieldGlowColour, BloodRamp, WhiteColour, ShadowColour,
    AmbientColour, Player1GlowColour, Player2GlowColour, FireballColour, EnemyGlowColour,
    TurretGlowColour, RadarLightColour, BonusGlowColour;

namespace {

// The value at step of steps on the line from one channel value to another. From 255 to 94 at step
// 1 of 3 it adds -161 / 3 = -53 and gives 202. A step beyond steps is not held at the end: 10 to
// 60 at step 3 of 2 gives 85. The caller must rule out steps 0.
int32_t Between(int32_t from, int32_t to, int32_t step, int32_t steps) {
  // 64-bit so that a long age times a wide channel range cannot overflow; C++ division
  // truncates toward zero as the ramps want.
  const int64_t v = from + (static_cast<int64_t>(to) - from) * step / steps;
  // Extrapolation can leave the 32-bit range, so the value is limited before narrowing. Apply
  // later brings it down to what a channel allows.
  if (v > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
  if (v < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(v);
}

struct TRgba {
  int32_t r, g, b;
  float a;
};

// One preset as constant data. It holds the address of the global pointer, not a ramp, so the
// table can be built at compile time while the ramps themselves are allocated later.
struct TPresetRow {
  ColourRampPtr* ramp;
  int32_t r, g, b;
  bool ranged;  // start and end are set
  TRgba start;
  TRgba end;
  // Copied to the ramp; 0 makes Apply leave the drawing alpha alone, even if the row gives alpha
  // values.
  int32_t useAlpha;
};

// Fills the start and end of rows whose ranged is false, where neither is read.
constexpr TRgba None{0, 0, 0, 0.0f};

// The size must match the number of rows. A size larger than the list still compiles, but the
// extra rows hold a null ramp address that CreateColourPresets would write through.
constexpr std::array<TPresetRow, 41> Presets{{
    {&Player1MarkerColour, 30, 255, 30, false, None, None, 0},
    {&Player2MarkerColour, 255, 30, 255, false, None, None, 0},
    {&EnemyMarkerColour, 254, 111, 41, false, None, None, 0},
    {&IntroMarkerColour, 255, 0, 0, false, None, None, 0},
    {&TurretMarkerColour, 148, 229, 255, false, None, None, 0},
    {&AlarmGlowColour, 200, 30, 0, false, None, None, 0},
    {&BulletSmokeRamp, 255, 255, 255, true, {10, 10, 10, 0.2f}, {60, 60, 60, 0.0f}, 1},
    {&Player1RingRamp, 0, 0, 0, true, {0, 50, 0, 1.0f}, {0, 100, 0, 1.0f}, 0},
    {&SnowDustRamp, 0, 0, 0, true, {221, 245, 253, 0.5f}, {221, 245, 253, 0.0f}, 1},
    {&Player2RingRamp, 0, 0, 0, true, {0, 0, 75, 1.0f}, {0, 0, 150, 1.0f}, 0},
    {&EnemyRingRamp, 0, 0, 0, true, {50, 0, 0, 1.0f}, {100, 15, 0, 1.0f}, 0},
    {&FireRamp, 0, 0, 0, true, {255, 192, 74, 1.0f}, {255, 94, 22, 1.0f}, 0},
    {&FlashColour, 255, 225, 190, false, None, None, 0},
    {&NukeSmokeRamp, 255, 255, 255, true, {0, 200, 0, 0.5f}, {0, 100, 0, 0.0f}, 1},
    {&PlayerBulletRamp, 0, 0, 0, true, {225, 164, 74, 1.0f}, {206, 245, 255, 1.0f}, 0},
    {&ParalysisRamp, 50, 250, 150, true, {183, 190, 218, 1.0f}, {128, 135, 168, 1.0f}, 0},
    {&BrickDebrisRamp, 255, 255, 255, true, {200, 100, 100, 1.0f}, {60, 60, 60, 0.0f}, 1},
    {&DarkSmokeRamp, 255, 255, 255, true, {10, 10, 10, 1.0f}, {60, 60, 60, 0.0f}, 1},
    {&RocketSmokeRamp, 255, 255, 255, true, {255, 255, 255, 1.0f}, {200, 200, 200, 0.0f}, 1},
    {&EngineSmokeRamp, 255, 255, 255, true, {255, 255, 255, 0.1f}, {255, 255, 255, 0.0f}, 1},
    {&DustRamp, 255, 255, 255, false, None, None, 0},
    {&ButtonGlowRamp, 255, 255, 255, true, {200, 200, 255, 0.0f}, {255, 255, 255, 1.0f}, 0},
    {&MuzzleColour, 230, 200, 150, false, None, None, 0},
    {&WreckDebrisRamp, 255, 255, 255, true, {60, 60, 60, 1.0f}, {60, 60, 60, 1.0f}, 1},
    {&MineBurstRamp, 255, 255, 255, true, {200, 30, 30, 1.0f}, {200, 30, 30, 0.0f}, 1},
    {&SparkDebrisRamp, 255, 255, 255, true, {255, 237, 163, 1.0f}, {0, 0, 0, 0.0f}, 1},
    {&SandDebrisRamp, 255, 255, 255, true, {155, 137, 63, 1.0f}, {100, 100, 100, 0.0f}, 1},
    {&BloodyTrackColour, 200, 0, 0, false, None, None, 0},
    {&TrackColour, 150, 150, 150, false, None, None, 0},
    {&ShieldGlowColour, 112, 171, 201, false, None, None, 0},
    {&BloodRamp, 255, 255, 255, true, {130, 10, 10, 1.0f}, {50, 0, 0, 0.0f}, 1},
    {&WhiteColour, 255, 255, 255, false, None, None, 0},
    {&ShadowColour, 0, 0, 0, false, None, None, 0},
    {&AmbientColour, 140, 140, 140, false, None, None, 0},
    {&Player1GlowColour, 28, 128, 28, false, None, None, 0},
    {&Player2GlowColour, 0, 50, 200, false, None, None, 0},
    {&FireballColour, 255, 255, 255, false, None, None, 0},
    {&EnemyGlowColour, 128, 28, 28, false, None, None, 0},
    {&TurretGlowColour, 6, 71, 108, false, None, None, 0},
    {&RadarLightColour, 8, 108, 8, false, None, None, 0},
    {&BonusGlowColour, 200, 238, 160, false, None, None, 0},
}};

}  // namespace

// The limits are written back, so a ramp made with 255 reads 254 after its first use. With
// useAlpha 0 the alpha set by an earlier draw stays in force.
void TColourRamp::Apply() {
  if (red > 254) red = 254;
  if (green > 254) green = 254;
  if (blue > 254) blue = 254;
  if (red < 0) red = 0;
  if (green < 0) green = 0;
  if (blue < 0) blue = 0;
  SetDrawColor(red, green, blue);
  if (useAlpha != 0) SetDrawAlpha(alpha);
}

// Stores the end point as given, without limits, and leaves the current colour as it was until the
// next Interpolate.
void TColourRamp::SetStart(int32_t r, int32_t g, int32_t b, float a) {
  startRed = r;
  startGreen = g;
  startBlue = b;
  startAlpha = a;
}

void TColourRamp::SetEnd(int32_t r, int32_t g, int32_t b, float a) {
  endRed = r;
  endGreen = g;
  endBlue = b;
  endAlpha = a;
}

// Sets the current colour and alpha and applies them at once, so no separate Apply is needed.
// BulletSmokeRamp at step 1 of 2 becomes 35, 35, 35 with alpha 0.1.
void TColourRamp::Interpolate(int32_t step, int32_t steps) {
  // Avoids the division by zero by treating a ramp of no length as finished.
  if (steps == 0) {
    step = 1;
    steps = 1;
  }
  red = Between(startRed, endRed, step, steps);
  green = Between(startGreen, endGreen, step, steps);
  blue = Between(startBlue, endBlue, step, steps);
  // Alpha is a fraction and is not limited here: 0.5 to 0 at step 3 of 2 gives -0.25, so callers
  // keep step within steps.
  alpha =
      static_cast<float>(startAlpha + (endAlpha - startAlpha) * static_cast<double>(step) / steps);
  Apply();
}

// Touches only the current colour, and draws nothing until Apply; a later Interpolate replaces it.
void TColourRamp::SetRGB(int32_t r, int32_t g, int32_t b) {
  red = r;
  green = g;
  blue = b;
}

ColourRampPtr TColourRamp::Create(int32_t r, int32_t g, int32_t b) {
  auto ramp = std::make_shared<TColourRamp>();
  ramp->red = r;
  ramp->green = g;
  ramp->blue = b;
  return ramp;
}

// A second call points the globals at new ramps. Code that kept a copy of an old pointer goes on
// using the old ramp, with any changes made to it.
void CreateColourPresets() {
  for (const TPresetRow& row : Presets) {
    ColourRampPtr ramp = TColourRamp::Create(row.r, row.g, row.b);
    // Other rows keep start and end at zero, so Interpolate on them gives black until SetStart and
    // SetEnd are called.
    if (row.ranged) {
      ramp->SetStart(row.start.r, row.start.g, row.start.b, row.start.a);
      ramp->SetEnd(row.end.r, row.end.g, row.end.b, row.end.a);
    }
    ramp->useAlpha = row.useAlpha;
    *row.ramp = std::move(ramp);
  }
}
