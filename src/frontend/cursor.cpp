/*
 * Draws the menu pointer, the darkness around its spot, and shadows that shift as the mouse moves.
 * CreateCursor makes the shared Cursor, and Init must then give it its images. In a frame
 * DrawSpotlight goes before Draw, so that the darkness does not cover the pointer. The shadow
 * functions need no TCursor: they read the mouse position themselves and leave the draw alpha at
 * 1.
 */
#include "frontend/frontend.h"

std::unique_ptr<TCursor> Cursor;

void CreateCursor() {
  if (!Cursor) Cursor = std::make_unique<TCursor>();
}

void TCursor::Init(const std::string& cursorName, const std::string& spotName,
                   const std::string& tileName) {
  HideMouseCursor();
  if (!Resources) return;
  cursorImage = Resources->GetImage(cursorName);
  // Pixel (7, 7) of the picture, not its corner, lands on the mouse position.
  SetImageHandlePoint(cursorImage, 7, 7);
  spotImage = Resources->GetImage(spotName);
  CenterImageHandle(spotImage);
  shadowTileImage = Resources->GetImage(tileName);
  CenterImageHandle(shadowTileImage);
}

void TCursor::Draw() {
  DrawImageAt(cursorImage, static_cast<float>(MousePosX()), static_cast<float>(MousePosY()));
}

void TCursor::DrawSpotlight() {
  const int32_t mx = MousePosX();
  const int32_t my = MousePosY();
  SetBlendMode(TBlendMode::Alpha);
  const float alpha = 1.0f - 1.5f * Settings.brightnessSlider;
  // Set outside the test below, like the alpha reset at the end, so both paths leave white at
  // alpha 1 for the next drawing.
  SetDrawColor(255, 255, 255);
  // From brightness 2/3 up the spot and its tiles cannot show.
  if (alpha > 0.0f) {
    SetDrawAlpha(alpha);
    DrawImageAt(spotImage, static_cast<float>(mx), static_cast<float>(my));
    constexpr int32_t tileStep = 512;
    // Tiles needed on each side of the spot: with mx 600, (600 + 300) / 512 gives one to the left;
    // with mx 200 it gives none.
    const int32_t left = (mx + 300) / tileStep;
    const int32_t right = (SCREEN_WIDTH - mx + 300) / tileStep;
    const int32_t up = (my + 300) / tileStep;
    const int32_t down = (SCREEN_HEIGHT - my + 300) / tileStep;
    auto column = [&](int32_t i) {
      const float tx = static_cast<float>(mx + tileStep * i);
      for (int32_t j = -1; j >= -up; --j)
        DrawImageAt(shadowTileImage, tx, static_cast<float>(my + tileStep * j));
      for (int32_t j = 1; j <= down; ++j)
        DrawImageAt(shadowTileImage, tx, static_cast<float>(my + tileStep * j));
      // In column 0 the middle row belongs to the spot itself, so no tile is laid over it.
      if (i != 0) DrawImageAt(shadowTileImage, tx, static_cast<float>(my));
    };
    for (int32_t i = 1; i <= right; ++i) column(i);
    for (int32_t i = -1; i >= -left; --i) column(i);
    column(0);
  }
  SetDrawAlpha(1.0f);
}

void DrawParallaxShadow(const Image& image, float x, float y, int32_t frame, float depth) {
  if (ShadowColour) ShadowColour->Apply();
  SetDrawAlpha(0.3f);
  // The shift grows with the distance from the pointer: x 500, pointer 300 and depth 0.005 push
  // the shadow 1 px right.
  DrawImageAt(image, x + (x - static_cast<float>(MousePosX())) * depth,
              y + (y - static_cast<float>(MousePosY())) * depth, frame);
  if (FireballColour)
    FireballColour->Apply();
  else
    SetDrawColor(255, 255, 255);
  SetDrawAlpha(1.0f);
}

void DrawParallaxShadowTwin(const Image& image, float x, float y, int32_t frame, float depth) {
  DrawParallaxShadow(image, x, y, frame, depth);
}

void DrawShadowedIcon(const Image& image, int32_t x, int32_t y) {
  DrawParallaxShadowTwin(image, static_cast<float>(x + 5), static_cast<float>(y + 5), 0, 0.005f);
  // The shadow call may leave FireballColour applied, which would tint the icon.
  SetDrawColor(255, 255, 255);
  SetDrawAlpha(1.0f);
  DrawImageAt(image, static_cast<float>(x), static_cast<float>(y));
}
