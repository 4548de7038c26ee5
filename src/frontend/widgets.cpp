/*
 * Draws the menu controls and tests the mouse against them in the same call, so a control reacts
 * only in a frame that draws it. Init looks up the images and takes the hit size from them, except
 * for the slider, which is fixed at 85 by 20. A control with slides set shifts picture and hit box
 * by the same PanelOffset, so the two stay together while the panel moves. Button, tile and check
 * box return 1 for a click and leave the action to the caller; the slider changes its own value.
 */
#include "frontend/frontend.h"

namespace {

int32_t OffsetIf(int32_t slides) {
  return slides != 0 ? PanelOffset() : 0;
}

}  // namespace

// Gives 0 at panelX 450, where controls stand at their own x; panelX 400 moves them 50 pixels
// left. Without a MainMenu nothing shifts.
int32_t PanelOffset() {
  return MainMenu ? MainMenu->panelX - 450 : 0;
}

// Both edges are excluded: x 10 with width 5 is hit at 11 to 14, and a zero width or height is
// never hit.
bool PointerOver(int32_t x, int32_t y, int32_t width, int32_t height) {
  const int32_t mx = MousePosX();
  const int32_t my = MousePosY();
  return x < mx && mx < x + width && y < my && my < y + height;
}

void TButton::Init(const std::string& captionName, int32_t x, int32_t y, int32_t id,
                   int32_t captionDx, int32_t captionDy, int32_t hasBackground, int32_t slides,
                   const std::string& backgroundName, int32_t tag) {
  captionImage = MenuImage(captionName);
  backgroundImage = hasBackground == 1 ? MenuImage(backgroundName) : nullptr;
  this->x = x;
  this->y = y;
  this->id = id;
  this->captionDx = captionDx;
  this->captionDy = captionDy;
  this->hasBackground = hasBackground;
  this->slides = slides;
  this->tag = tag;
  width = ImageWidthOf(captionImage);
  height = ImageHeightOf(captionImage);
  if (hasBackground == 1) {
    width = ImageWidthOf(backgroundImage);
    height = ImageHeightOf(backgroundImage);
    // A caption offset of 0 asks for centring: a 200 wide background with a 120 wide caption gives
    // 100 - 60 = 40. The parameter is tested, the member is set.
    if (captionDx == 0) this->captionDx = width / 2 - ImageWidthOf(captionImage) / 2;
    if (captionDy == 0) this->captionDy = height / 2 - ImageHeightOf(captionImage) / 2;
  }
  glow = 0.0f;
}

int32_t TButton::Draw(int32_t click, int32_t spare, const ColourRampPtr& glowRamp) {
  const int32_t d = OffsetIf(slides);
  SetDrawColor(255, 255, 255);
  if (hasBackground != 0)
    DrawImageAt(backgroundImage, static_cast<float>(x + d), static_cast<float>(y));
  // Clamped before use because the previous frame may have left it outside 0..10. A hovered frame
  // adds 1.8 net and any other takes 0.2, so the glow fills in six frames and fades in about
  // fifty.
  if (glow > 10.0f) glow = 10.0f;
  if (glow < 0.0f) glow = 0.0f;
  const ColourRampPtr& ramp = glowRamp ? glowRamp : ButtonGlowRamp;
  if (ramp) ramp->Interpolate(TruncToInt(glow), 10);
  DrawImageAt(captionImage, static_cast<float>(x + captionDx + d),
              static_cast<float>(y + captionDy));
  SetDrawColor(255, 255, 255);
  glow -= 0.2f;
  if (!PointerOver(x + d, y, width, height)) return 0;
  glow += 2.0f;
  return click != 0 ? 1 : 0;
}

void TChapterTile::Init(const std::string& imageName, int32_t x, int32_t y, int32_t slides) {
  image = MenuImage(imageName);
  // With the handle in the middle the tile grows evenly about its centre; x and y remain the
  // top-left corner of the hit box.
  CenterImageHandle(image);
  this->x = x;
  this->y = y;
  this->slides = slides;
  width = ImageWidthOf(image);
  height = ImageHeightOf(image);
  lockImage = MenuImage("Zamok");
}

int32_t TChapterTile::Draw(int32_t click, int32_t locked) {
  const int32_t d = OffsetIf(slides);
  // Tested against the unscaled size, so growing to 1.1 cannot itself change the hover state.
  hovered = PointerOver(x + d, y, width, height) ? 1 : 0;
  const float scale = hovered != 0 ? 1.1f : 1.0f;
  SetDrawScale(scale, scale);
  const int32_t centreX = x + d + width / 2;
  const int32_t centreY = y + height / 2;
  const float cx = static_cast<float>(centreX);
  const float cy = static_cast<float>(centreY);
  SetBlendMode(TBlendMode::Alpha);
  if (ShadowColour) ShadowColour->Apply();
  SetDrawAlpha(0.35f);
  // The shadow is the same picture, drawn first so that the opaque one covers all but its 3 pixel
  // offset.
  DrawImageAt(image, cx + 3, cy + 3);
  SetDrawColor(255, 255, 255);
  SetDrawAlpha(1.0f);
  DrawImageAt(image, cx, cy);
  if (locked != 0) DrawImageAt(lockImage, cx - 5, cy - 10);
  SetDrawColor(255, 255, 255);
  SetDrawScale(1, 1);
  hovered = PointerOver(x + d, y, width, height) ? 1 : 0;
  // A locked tile still grows under the pointer but reports no click.
  return hovered != 0 && click == 1 && locked == 0 ? 1 : 0;
}

void TSlider::Init(int32_t x, int32_t y, float initialValue, int32_t slides) {
  this->x = x;
  this->y = y;
  value = initialValue;
  this->slides = slides;
  knobImage = MenuImage("Mark");
  lineImage = MenuImage("Line");
  width = 85;
  height = 20;
}

void TSlider::Draw() {
  const int32_t d = OffsetIf(slides);
  DrawImageAt(lineImage, static_cast<float>(x + d), static_cast<float>(y + 5));
  DrawImageAt(knobImage, static_cast<float>(x + d) + 85.0f * value, static_cast<float>(y));
  if (PointerOver(x + d, y, 85, 20) && IsMouseDown(1)) {
    // The pointer test lets through offsets 1 to 84, so dragging sets 1/85 to 84/85; offset 34
    // gives 0.4. The knob is already drawn, so it follows on the next frame.
    value = static_cast<float>(MousePosX() - (x + d)) / 85.0f;
  }
}

void TCheckBox::Init(int32_t x, int32_t y, int32_t initialTicked, int32_t slides) {
  onImage = MenuImage("marker01");
  offImage = MenuImage("marker02");
  width = ImageWidthOf(onImage);
  height = ImageHeightOf(onImage);
  this->x = x;
  this->y = y;
  ticked = initialTicked != 0 ? 1 : 0;
  this->slides = slides;
}

// Reports the click but leaves ticked as it is; the picture changes once the caller has set the
// field.
int32_t TCheckBox::Draw(int32_t click) {
  const int32_t d = OffsetIf(slides);
  DrawImageAt(ticked != 0 ? onImage : offImage, static_cast<float>(x + d), static_cast<float>(y));
  return PointerOver(x + d, y, width, height) && click != 0 ? 1 : 0;
}
