#include "frontend/splash.h"

#include "frontend/frontend.h"

namespace {

constexpr int32_t FadeFrames = 25;
constexpr float FadeStep = 0.04f;
constexpr int32_t HoldSleeps = 100;
constexpr int32_t HoldSleepMs = 30;

// A close of the window counts too, so that a player who closes it during the three-second hold
// is not kept waiting.
bool SplashSkipped() {
  if (AnyInputHit() != 0 || JoyButtonHit(1, 0) != 0) return true;
  const int32_t left = MouseHitCount(1);
  const int32_t right = MouseHitCount(2);
  return left != 0 || right != 0 || WindowCloseRequested();
}

void DrawSplashFrame(const Image& image, float alpha) {
  ClearScreen();
  SetDrawAlpha(alpha);
  const int32_t left = SCREEN_WIDTH / 2 - ImageWidthOf(image) / 2;
  const int32_t top = SCREEN_HEIGHT / 2 - ImageHeightOf(image) / 2;
  DrawImageAt(image, static_cast<float>(left), static_cast<float>(top));
}

void EndSplash() {
  SetDrawAlpha(1);
  SetDrawScale(1, 1);
  SetClearColor(0, 0, 0);
}

}  // namespace

void ShowSplash(const Image& image, int32_t r, int32_t g, int32_t b) {
  if (!image) return;
  SetClearColor(r, g, b);
  SetBlendMode(TBlendMode::Alpha);
  SetDrawColor(255, 255, 255);
  SetDrawScale(1, 1);
  // Alphas are counted in whole steps so that rounding never adds or drops a frame.
  for (int32_t step = 0; step < FadeFrames; ++step) {
    DrawSplashFrame(image, static_cast<float>(step) * FadeStep);
    PresentFrame(-1);
    if (SplashSkipped()) return EndSplash();
    JoyRearm(0);
    WaitTimerTicks(FrameTimer);
  }
  for (int32_t i = 0; i < HoldSleeps; ++i) {
    SleepMs(HoldSleepMs);
    PumpEvents();
    if (SplashSkipped()) return EndSplash();
    JoyRearm(0);
  }
  for (int32_t step = FadeFrames; step > 0; --step) {
    DrawSplashFrame(image, static_cast<float>(step) * FadeStep);
    if (SplashSkipped()) return EndSplash();
    JoyRearm(0);
    PresentFrame(-1);
    WaitTimerTicks(FrameTimer);
  }
  EndSplash();
}
