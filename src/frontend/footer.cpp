/*
 * Draws the footer and holds small drawing helpers that other front-end screens share: shadowed
 * text, image lookup and two tests of what an image hides. The helpers keep no state of their own,
 * but they do change the current colour, alpha, blending or font.
 */
#include <cmath>

#include "frontend/frontend.h"

std::string FooterText = "Korvalen  -  (c) 2026 the Korvalen team";

void DrawFooter() {
  if (SiteLogoImage) {
    DrawImageAt(SiteLogoImage, static_cast<float>(SCREEN_WIDTH - ImageWidthOf(SiteLogoImage) - 30),
                static_cast<float>(SCREEN_HEIGHT - ImageHeightOf(SiteLogoImage) - 30));
  }
  SelectTextFont(SmallFont);
  // The width and the line height are those of the selected font, so SmallFont has to be chosen
  // first.
  const int32_t textX = SCREEN_WIDTH / 2 - MeasureTextWidth(FooterText) / 2;
  DrawTextAt(FooterText, static_cast<float>(textX),
             static_cast<float>(SCREEN_HEIGHT - FontLineHeight() - 10));
  SelectTextFont(NormalFont);
}

void ApplyShadowColour() {
  if (ShadowColour)
    ShadowColour->Apply();
  else
    SetDrawColor(0, 0, 0);
}

Image MenuImage(const std::string& name) {
  return Resources ? Resources->GetImage(name) : nullptr;
}

TPixelBox UncoveredBox(const Image& cover, float x, float y) {
  if (!cover) return TPixelBox{0, 0, SCREEN_WIDTH, SCREEN_HEIGHT};
  const TPixelBox box = SeeThroughBox(cover);
  // Rounds to the nearest pixel, also left of the screen: -3.7 becomes floor(-3.2) = -4, where a
  // bare cast would give -3.
  const auto left = static_cast<int32_t>(std::floor(x - ImageHandleX(cover) + 0.5f));
  const auto top = static_cast<int32_t>(std::floor(y - ImageHandleY(cover) + 0.5f));
  return TPixelBox{left + box.x, top + box.y, box.width, box.height};
}

bool ImageCovers(const Image& image, float x, float y, const TPixelBox& box) {
  if (!image) return false;
  const float left = x - ImageHandleX(image), top = y - ImageHandleY(image);
  // Shared edges count as covered: an image spanning 10 to 110 covers a box with x 10 and width
  // 100.
  return left <= static_cast<float>(box.x) && top <= static_cast<float>(box.y) &&
         left + static_cast<float>(ImageWidthOf(image)) >= static_cast<float>(box.x + box.width) &&
         top + static_cast<float>(ImageHeightOf(image)) >= static_cast<float>(box.y + box.height);
}

void DrawTextShadowed(const std::string& text, int32_t x, int32_t y, int32_t keepAlpha) {
  if (keepAlpha == 0) SetBlendMode(TBlendMode::Alpha);
  ApplyShadowColour();
  if (keepAlpha == 0) SetDrawAlpha(0.4f);
  DrawTextAt(text, static_cast<float>(x + 2), static_cast<float>(y + 2));
  // The text itself comes out white whatever colour the caller had set, and white stays set
  // afterwards.
  SetDrawColor(255, 255, 255);
  if (keepAlpha == 0) SetDrawAlpha(1.0f);
  DrawTextAt(text, static_cast<float>(x), static_cast<float>(y));
}
