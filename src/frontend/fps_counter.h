// The frames-per-second counter shown during play while ShowFps is on.
#pragma once

#include <cstdint>
#include <memory>

class TFpsCounter {
 public:
  TFpsCounter();
  virtual ~TFpsCounter() = default;
  // Counts one frame and draws "FPS: " with the value of the last period of just over a second.
  // It runs on the game clock, so the value stands still while the clock is stopped.
  virtual void Draw(int32_t x, int32_t y);

  int32_t lastTime = 0;
  int32_t shownValue = 0;
  int32_t frameCount = 0;
};

extern std::unique_ptr<TFpsCounter> FpsCounter;

// Makes FpsCounter and has the level draw it at (0, 10) while ShowFps is on (start-up).
void CreateFpsCounter();
