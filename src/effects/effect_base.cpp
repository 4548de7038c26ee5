/*
 * Helpers for images, colours and fading that accept missing resources, images or ramps.
 */
#include "effects/effect_internal.h"

Image NamedImage(const std::string& name) {
  if (!Resources) return nullptr;
  return Resources->GetImage(name);
}

Image CentredImage(const std::string& name) {
  Image image = NamedImage(name);
  if (image) CenterImageHandle(image);
  return image;
}

void ApplyColour(const ColourRampPtr& ramp) {
  if (ramp) ramp->Apply();
}

void InterpolateColour(const ColourRampPtr& ramp, int32_t step, int32_t steps) {
  if (ramp) ramp->Interpolate(step, steps);
}

// Not clamped: 250 of 1000 ms gives 0.75, but 1100 gives -0.1. A zero duration gives 0 instead of
// dividing.
float FadeAlpha(int32_t elapsed, int32_t duration) {
  if (duration <= 0) return 0.0f;
  return 1.0f - static_cast<float>(elapsed) / static_cast<float>(duration);
}
