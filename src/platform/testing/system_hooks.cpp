// The clock, random, shell, log and sound switches of platform/test_hooks.h.
#include "platform/seam.h"
#include "platform/test_hooks.h"

void UseVirtualClock(bool on) {
  // The virtual clock takes over at the real time, so timers see no jump. Calling this again while
  // it is on keeps the time already reached.
  if (on && !ClockSeam.virtualClock) ClockSeam.virtualNow = RealClockMs();
  ClockSeam.virtualClock = on;
}

void SetVirtualClock(uint32_t ms) {
  // Keep the clock's upper bits so that timers never see time run backwards.
  const uint64_t high = ClockSeam.virtualNow & ~0xFFFFFFFFull;
  // From 0x100000010, setting 5 first gives 0x100000005, which is earlier, so 2^32 is added and
  // the clock reads 5 after one wrap.
  uint64_t next = high | ms;
  if (next < ClockSeam.virtualNow) next += 1ull << 32;
  ClockSeam.virtualNow = next;
}

void SetRandomSource(std::function<uint32_t()> source) {
  RandomSeam.source = std::move(source);
}
// Takes effect at the next SeedRandom, not at once.
void ForceRandomSeed(std::optional<int32_t> seed) {
  RandomSeam.forcedSeed = seed;
}

void RecordShellOpens(bool on) {
  SystemSeam.recordShell = on;
  // Cleared on switching off too, as are the log and sound records, so read them first.
  SystemSeam.shellOpens.clear();
}

const std::vector<std::string>& RecordedShellOpens() {
  return SystemSeam.shellOpens;
}

void RecordDebugLog(bool on) {
  SystemSeam.recordDebug = on;
  SystemSeam.debugLines.clear();
}

const std::vector<std::string>& RecordedDebugLog() {
  return SystemSeam.debugLines;
}

void RecordSounds(bool on) {
  AudioSeam.recordSounds = on;
  AudioSeam.sounds.clear();
}

const std::vector<TSoundEvent>& RecordedSounds() {
  return AudioSeam.sounds;
}

void ClearRecordedSounds() {
  AudioSeam.sounds.clear();
}

void ForceMusicInitFailure(bool fail) {
  AudioSeam.failInit = fail;
}
