/*
 * Tints the shared AmbientColour through a repeating cycle of dawn, day, dusk and night, and
 * records the current part in DayPhase. UpdateDayNight derives everything from the clock, so a
 * skipped call does no harm.
 */
#include "effects/effect_internal.h"

int32_t DayColourR = 210, DayColourG = 210, DayColourB = 210;
int32_t NightColourR = 120, NightColourG = 120, NightColourB = 220;
int32_t DuskColourR = 220, DuskColourG = 170, DuskColourB = 160;
int32_t DawnColourR = 220, DawnColourG = 170, DawnColourB = 160;
int32_t DayPhase = 0;

namespace {

constexpr int32_t BlendMs = 10000;

struct TTint {
  int32_t r, g, b;
};

TTint Day() {
  return {DayColourR, DayColourG, DayColourB};
}
TTint Night() {
  return {NightColourR, NightColourG, NightColourB};
}
TTint Dusk() {
  return {DuskColourR, DuskColourG, DuskColourB};
}
TTint Dawn() {
  return {DawnColourR, DawnColourG, DawnColourB};
}

void Blend(const TTint& from, const TTint& to, int32_t step) {
  AmbientColour->SetStart(from.r, from.g, from.b, 1.0f);
  AmbientColour->SetEnd(to.r, to.g, to.b, 1.0f);
  AmbientColour->Interpolate(step, BlendMs);
}

}  // namespace

void UpdateDayNight() {
  if (!AmbientColour) return;
  // The clock is read as a signed value and the sum wraps; a negative remainder matches no phase.
  const int32_t sum = static_cast<int32_t>(MillisecondClock() + 20000u);
  const int32_t t = sum % DayNightPeriod;
  if (t < 0) return;
  if (t < 20000) {
    DayPhase = DayPhaseDawn;
    // Dawn is two blends of 10000 ms that meet at the dawn colour. At t = 5000 the tint is halfway
    // from night to dawn; at t = 15000 the step is 5000, halfway from dawn to day.
    if (t > BlendMs)
      Blend(Dawn(), Day(), t - BlendMs);
    else
      Blend(Night(), Dawn(), t);
  } else if (t < 70000) {
    DayPhase = DayPhaseDay;
    AmbientColour->SetRGB(DayColourR, DayColourG, DayColourB);
  } else if (t < 90000) {
    DayPhase = DayPhaseDusk;
    const int32_t l = t - 70000;
    if (l > BlendMs)
      Blend(Dusk(), Night(), l - BlendMs);
    else
      Blend(Day(), Dusk(), l);
  } else {
    DayPhase = DayPhaseNight;
    AmbientColour->SetRGB(NightColourR, NightColourG, NightColourB);
  }
}
