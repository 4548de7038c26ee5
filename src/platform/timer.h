// Time: a wrapping 32-bit millisecond clock, tick timers for frame pacing, and sleeping.
#pragma once

#include <cstdint>
#include <memory>

// Milliseconds since the system started; wraps at 2^32, so compare by unsigned difference.
uint32_t MillisecondClock();
void SleepMs(int32_t ms);

class TTickTimer;
using TickTimerPtr = std::shared_ptr<TTickTimer>;

TickTimerPtr CreateTickTimer(int32_t ticksPerSecond);
// Blocks, reading window events, until the timer has ticked since the previous wait; returns the
// ticks that passed. Ticks missed by a slow frame are not made up.
int32_t WaitTimerTicks(const TickTimerPtr& timer);
