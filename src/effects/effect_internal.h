// Helpers shared by the effect files.
#pragma once

#include <string>

#include "effects/effect_types.h"
#include "units/units.h"

// The image by name with its handle centred; Null without resources or when missing.
Image CentredImage(const std::string& name);
// The image by name as it is; Null without resources or when missing.
Image NamedImage(const std::string& name);
// Applies a colour preset when it exists (tests and early start-up may have none).
void ApplyColour(const ColourRampPtr& ramp);
void InterpolateColour(const ColourRampPtr& ramp, int32_t step, int32_t steps);
// 1 - elapsed / duration as a real; 0 for a duration of zero or less.
float FadeAlpha(int32_t elapsed, int32_t duration);

// The mines' per-frame update, run after the fade sprites.
void UpdateMines();

inline float DrawnCentreX(const TUnit& unit) {
  return unit.x - static_cast<float>(unit.drawOffsetX);
}
inline float DrawnCentreY(const TUnit& unit) {
  return unit.y - static_cast<float>(unit.drawOffsetY);
}
