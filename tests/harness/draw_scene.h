// Drawing tests: a headless 1024 x 768 display on the software renderer, small images made from
// colours, and the colour channels of target pixels.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>

#include "platform/draw.h"
#include "platform/draw_record.h"

// Starts the platform and opens the display once for the whole test binary; every test starts
// from the default drawing state on a target cleared to the scene's background.
class TDrawSceneTest : public ::testing::Test {
 protected:
  static constexpr uint32_t Background = 0xFF285078;  // (40, 80, 120)
  void SetUp() override;
  void TearDown() override;
};

// Puts the drawing state back to alpha blending, white, alpha 1, no rotation, scale 1, origin 0.
void ResetDrawState();
// Opens the display, on the software renderer unless KORVALEN_RENDERER names another.
bool OpenTestDisplay();

// An image of width x height per frame; pixel(frame, x, y) gives 0xAARRGGBB.
Image MakeTestImage(int32_t width, int32_t height, int32_t frames,
                    const std::function<uint32_t(int32_t, int32_t, int32_t)>& pixel);
Image MakeSolidImage(int32_t width, int32_t height, uint32_t argb);

constexpr uint32_t Argb(uint32_t a, uint32_t r, uint32_t g, uint32_t b) {
  return (a << 24) | (r << 16) | (g << 8) | b;
}
constexpr int32_t RedOf(uint32_t p) {
  return static_cast<int32_t>((p >> 16) & 0xFF);
}
constexpr int32_t GreenOf(uint32_t p) {
  return static_cast<int32_t>((p >> 8) & 0xFF);
}
constexpr int32_t BlueOf(uint32_t p) {
  return static_cast<int32_t>(p & 0xFF);
}

// The target pixel's colour is within tolerance of (r, g, b) on every channel.
::testing::AssertionResult PixelNear(int32_t x, int32_t y, int32_t r, int32_t g, int32_t b,
                                     int32_t tolerance = 3);
