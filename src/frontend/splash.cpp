#include "frontend/splash.h"

#include "core/core.h"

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
  DrawImageAt(image, static_cast<float>(SCREEN_WIDTH / 2 - ImageWidthOf(image) / 2),
              static_cast<float>(SCREEN_HEIGHT / 2 - ImageHeightOf(image) / 2));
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

// Stand-ins until the front end's joystick and footer files are in: weak, so their definitions
// take over once linked.
#define FRONTEND_PENDING __attribute__((weak))

FRONTEND_PENDING int32_t JoyButtonHit(int32_t, int32_t) { return 0; }
FRONTEND_PENDING int32_t JoyUpHit(int32_t, int32_t) { return 0; }
FRONTEND_PENDING int32_t JoyDownHit(int32_t, int32_t) { return 0; }
FRONTEND_PENDING int32_t JoyLeftHit(int32_t, int32_t) { return 0; }
FRONTEND_PENDING int32_t JoyRightHit(int32_t, int32_t) { return 0; }

FRONTEND_PENDING int32_t AnyInputHit() {
  for (int32_t key = 1; key <= 191; ++key)
    if (IsKeyDown(key)) return 1;
  return 0;
}

FRONTEND_PENDING void DrawTextShadowed(const std::string& text, int32_t x, int32_t y, int32_t keepAlpha) {
  if (keepAlpha == 0) SetBlendMode(TBlendMode::Alpha);
  ShadowColour->Apply();
  if (keepAlpha == 0) SetDrawAlpha(0.4f);
  DrawTextAt(text, static_cast<float>(x + 2), static_cast<float>(y + 2));
  SetDrawColor(255, 255, 255);
  if (keepAlpha == 0) SetDrawAlpha(1);
  DrawTextAt(text, static_cast<float>(x), static_cast<float>(y));
}
