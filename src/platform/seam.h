// The state behind the test library's switches (src/platform/testing, linked only into tests,
// testkit and benchmarks): the virtual clock, the random source, the recorders, the frame
// boundary hook and the forced choices and failures. The platform reads it where it matters;
// the shipped game has nothing that writes it, so it keeps the defaults below, which are the
// platform's plain behaviour.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/records.h"

struct TClockSeam {
  // While on, time is virtualNow and moves only when the game sleeps or waits for a tick.
  bool virtualClock = false;
  uint64_t virtualNow = 0;
};
extern TClockSeam ClockSeam;
// The real clock in milliseconds, where the virtual one starts.
uint64_t RealClockMs();

struct TRandomSeam {
  // Takes the generator's place when set.
  std::function<uint32_t()> source;
  // SeedRandom uses this in place of its argument when set.
  std::optional<int32_t> forcedSeed;
};
extern TRandomSeam RandomSeam;

struct TSystemSeam {
  // The shell is not started while on; the URLs are kept instead.
  bool recordShell = false;
  std::vector<std::string> shellOpens;
  bool recordDebug = false;
  std::vector<std::string> debugLines;
};
extern TSystemSeam SystemSeam;

struct TAudioSeam {
  bool recordSounds = false;
  std::vector<TSoundEvent> sounds;
  // The music library reports that it cannot start.
  bool failInit = false;
};
extern TAudioSeam AudioSeam;

struct TInputSeam {
  // Runs at every frame boundary before pending events are read.
  std::function<void()> boundaryHook;
  int32_t boundaries = 0;
  bool recordInput = false;
  std::string recorded;
  // Runs as input stops, before the joysticks close.
  std::function<void()> onStop;
};
extern TInputSeam InputSeam;

struct TVideoSeam {
  // Calls of OpenGraphicsMode.
  int32_t graphicsModeOpens = 0;
  // OpenGL draws even where it rasterises on the CPU.
  bool gpuDrawingForced = false;
  // Whether a GPU is present, in place of what the device files say.
  std::optional<bool> assumedGpu;
  // GL_RENDERER of the last OpenGL renderer made.
  std::string lastOpenGlName;
  // The render driver in place of KORVALEN_RENDERER's ("" for the default).
  std::optional<std::string> rendererChoice;
};
extern TVideoSeam VideoSeam;

struct TDrawSeam {
  bool recording = false;
  std::vector<TDrawRecord> records;
};
extern TDrawSeam DrawSeam;
