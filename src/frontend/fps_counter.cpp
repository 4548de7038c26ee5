/*
 * Counts drawn frames and publishes the total each time a period ends, through a hook that the
 * level calls.
 */
#include "frontend/fps_counter.h"

#include "core/core.h"
#include "units/units.h"

std::unique_ptr<TFpsCounter> FpsCounter;

namespace {
constexpr int32_t FpsPeriodMs = 1001;
}

TFpsCounter::TFpsCounter() : lastTime(GameMillisecs()) {}

void TFpsCounter::Draw(int32_t x, int32_t y) {
  ++frameCount;
  const int32_t now = GameMillisecs();
  // Unsigned difference, so the counter survives the clock wrapping.
  if (static_cast<uint32_t>(now) - static_cast<uint32_t>(lastTime) >
      static_cast<uint32_t>(FpsPeriodMs)) {
    // The count is shown unscaled, and includes the frame that ends the period. With lastTime
    // 5000, a frame at 6001 still only counts; one at 6002 publishes.
    shownValue = frameCount;
    frameCount = 0;
    lastTime = now;
  }
  SetDrawColor(255, 255, 255);
  SetBlendMode(TBlendMode::Alpha);
  DrawTextAt("FPS: " + IntToString(shownValue), static_cast<float>(x), static_cast<float>(y));
}

void CreateFpsCounter() {
  FpsCounter = std::make_unique<TFpsCounter>();
  FrontEndHooks.drawFpsCounter = [] {
    if (FpsCounter) FpsCounter->Draw(0, 10);
  };
}
