/*
 * Gives drawing tests a known starting point, simple pictures and a way to check the result. SetUp
 * opens the display if needed, resets the drawing state and clears the target; MakeTestImage fills
 * images pixel by pixel, and PixelNear reads the target back. The display outlives each test, so
 * the resets keep one test's state from reaching the next.
 */
#include "harness/draw_scene.h"

#include <cstdlib>

#include "platform/system.h"

void ResetDrawState() {
  SetBlendMode(TBlendMode::Alpha);
  SetDrawColor(255, 255, 255);
  SetDrawAlpha(1);
  SetDrawRotation(0);
  SetDrawScale(1, 1);
  SetDrawOrigin(0, 0);
  SetAutoCenterHandle(false);
  SetClearColor(0, 0, 0);
}

bool OpenTestDisplay() {
  if (GraphicsModeOpen()) return true;
  StartPlatform();
  // KORVALEN_RENDERER=opengl runs the same checks on another renderer.
  if (!std::getenv("KORVALEN_RENDERER")) SetRendererChoice("software");
  return OpenGraphicsMode(1024, 768, WindowDepth, GameRefreshHz, GameGraphicsFlags);
}

void TDrawSceneTest::SetUp() {
  ASSERT_TRUE(OpenTestDisplay());
  ResetDrawState();
  SetClearColor(RedOf(Background), GreenOf(Background), BlueOf(Background));
  ClearScreen();
  // The background colour serves only the clear above; a test that clears the target itself gets
  // black.
  SetClearColor(0, 0, 0);
}

void TDrawSceneTest::TearDown() {
  StopDrawRecording();
  ClearRecordedDraws();
  ResetDrawState();
}

Image MakeTestImage(int32_t width, int32_t height, int32_t frames,
                    const std::function<uint32_t(int32_t, int32_t, int32_t)>& pixel) {
  Image image = CreateBlankImage(width, height, frames);
  for (int32_t f = 0; f < frames; ++f) {
    const TPixelView view = LockImageFrame(image, f);
    // One frame that cannot be locked gives up the whole image, so callers must check for null.
    if (!view.Valid()) return nullptr;
    for (int32_t y = 0; y < height; ++y) {
      auto* row = reinterpret_cast<uint32_t*>(view.Row(y));
      for (int32_t x = 0; x < width; ++x) row[x] = pixel(f, x, y);
    }
    UnlockImageFrame(image, f);
  }
  return image;
}

Image MakeSolidImage(int32_t width, int32_t height, uint32_t argb) {
  return MakeTestImage(width, height, 1, [argb](int32_t, int32_t, int32_t) { return argb; });
}

::testing::AssertionResult PixelNear(int32_t x, int32_t y, int32_t r, int32_t g, int32_t b,
                                     int32_t tolerance) {
  // Alpha is not compared. With tolerance 3, an expected 80 accepts 77 to 83.
  const uint32_t p = ReadTargetPixel(x, y);
  if (std::abs(RedOf(p) - r) <= tolerance && std::abs(GreenOf(p) - g) <= tolerance &&
      std::abs(BlueOf(p) - b) <= tolerance)
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure()
         << "pixel (" << x << ", " << y << ") is (" << RedOf(p) << ", " << GreenOf(p) << ", "
         << BlueOf(p) << "), expected (" << r << ", " << g << ", " << b << ")";
}
