#include "platform/timer.h"

#include <SDL.h>
#include <time.h>

#include "platform/input.h"
#include "platform/seam.h"

class TTickTimer {
 public:
  explicit TTickTimer(int32_t hz, uint64_t now) : rate(hz > 0 ? hz : 1), startMs(now) {}
  // Index of the tick most recently passed at time now (ms, 64-bit).
  uint64_t TickAt(uint64_t now) const {
    return (now - startMs) * static_cast<uint64_t>(rate) / 1000;
  }
  // Time of tick n.
  uint64_t TimeOf(uint64_t n) const {
    return startMs + (n * 1000 + static_cast<uint64_t>(rate) - 1) / static_cast<uint64_t>(rate);
  }

  int32_t rate;
  uint64_t startMs;
  uint64_t lastTick = 0;
};

TClockSeam ClockSeam;

// Milliseconds since the system started, not since SDL did: the random seed is taken from this
// clock a moment into the run, and SDL's count would give nearly the same seed every run.
uint64_t RealClockMs() {
  timespec t{};
  if (clock_gettime(CLOCK_BOOTTIME, &t) != 0) clock_gettime(CLOCK_MONOTONIC, &t);
  return static_cast<uint64_t>(t.tv_sec) * 1000u + static_cast<uint64_t>(t.tv_nsec) / 1000000u;
}

namespace {

uint64_t Now() {
  return ClockSeam.virtualClock ? ClockSeam.virtualNow : RealClockMs();
}

}  // namespace

uint32_t MillisecondClock() {
  return static_cast<uint32_t>(Now());
}

void SleepMs(int32_t ms) {
  if (ms <= 0) return;
  if (ClockSeam.virtualClock)
    ClockSeam.virtualNow += static_cast<uint64_t>(ms);
  else
    SDL_Delay(static_cast<Uint32>(ms));
}

TickTimerPtr CreateTickTimer(int32_t ticksPerSecond) {
  return std::make_shared<TTickTimer>(ticksPerSecond, Now());
}

int32_t WaitTimerTicks(const TickTimerPtr& timer) {
  if (!timer) {
    RunFrameBoundary();
    return 0;
  }
  const uint64_t target = timer->lastTick + 1;
  if (ClockSeam.virtualClock) {
    if (timer->TickAt(ClockSeam.virtualNow) < target) ClockSeam.virtualNow = timer->TimeOf(target);
  } else {
    for (;;) {
      const uint64_t now = RealClockMs();
      if (timer->TickAt(now) >= target) break;
      const uint64_t due = timer->TimeOf(target);
      const uint64_t left = due > now ? due - now : 0;
      PumpEvents();
      SDL_Delay(static_cast<Uint32>(left > 4 ? 4 : (left ? left : 1)));
    }
  }
  const uint64_t reached = timer->TickAt(Now());
  const auto passed = static_cast<int32_t>(reached - timer->lastTick);
  timer->lastTick = reached;
  RunFrameBoundary();
  return passed;
}
