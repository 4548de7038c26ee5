/*
 * Draws a light image at a fixed point or under a unit, setting the shared drawing state for its
 * own image and putting it back, so that whatever is drawn next starts clean.
 */
#include "effects/effect_internal.h"

TGlow::TGlow() : image(CentredImage("Shadow")) {}

void TGlow::InitFollow(const std::shared_ptr<TUnit>& followed, const ColourRampPtr& glowColour,
                       float glowScale) {
  unit = followed;
  colour = glowColour;
  scale = glowScale;
}

void TGlow::InitFixed(int32_t px, int32_t py, const ColourRampPtr& glowColour, float glowScale) {
  fixed = 1;
  x = static_cast<float>(px);
  y = static_cast<float>(py);
  colour = glowColour;
  scale = glowScale;
}

// A glow whose unit is gone stays where the unit was last drawn.
void TGlow::Draw(float alpha) {
  if (fixed == 0) {
    // The lock holds the unit for this block only; the glow never prolongs its life.
    if (auto followed = unit.lock()) {
      x = DrawnCentreX(*followed);
      y = DrawnCentreY(*followed);
    }
  }
  SetDrawAlpha(alpha);
  SetDrawScale(scale, scale);
  ApplyColour(colour);
  SetBlendMode(TBlendMode::Light);
  DrawImageAt(image, x, y, 0);
  SetBlendMode(TBlendMode::Alpha);
  ApplyColour(AmbientColour);
  SetDrawAlpha(1.0f);
  SetDrawScale(1.0f, 1.0f);
}
