/*
 * Drives a test from the frame boundary hook: at a boundary it pins new libraries, checks the run
 * limit, then injects the scripted input due for the frame about to start. The script and the run
 * limit are shared by all tests of the process, so THarnessTest resets them before a test and
 * clears them after it. StartHeadlessPlatform installs the hook, without which neither script nor
 * limit would act. The rest is help for tests: recorded sounds, scratch folders and silent WAV
 * files.
 */
#include "harness/harness.h"

#include <dlfcn.h>
#include <link.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "core/clock.h"
#include "platform/draw_record.h"
#include "platform/system.h"

// The display and audio libraries keep allocations to the end of the process; under the
// sanitizers leak reports would bury real faults.
extern "C" const char* __asan_default_options() {
  // The sanitizer runtime reads this as its defaults; ASAN_OPTIONS in the environment overrides
  // them.
  return "detect_leaks=0";
}

namespace {

constexpr int32_t HarnessSeed = 20261218;
// The longest runs are the campaign checks: a defender's level may run to 60,000 frames, and a
// test of two such levels takes some seconds (a minute or two under the sanitizers).
constexpr int32_t DefaultRunFrames = 100000;
#if defined(__SANITIZE_ADDRESS__)
constexpr double DefaultRunSeconds = 300;
#else
constexpr double DefaultRunSeconds = 60;
#endif

struct TRunLimit {
  bool active = false;
  bool insideProgram = false;
  // An absolute boundary count, not a number of frames still to run.
  int32_t lastFrame = 0;
  std::chrono::steady_clock::time_point deadline;
  std::string what;
};
TRunLimit RunLimit;

// Runs only at frame boundaries. The deadline is real time, so it holds even when the virtual
// clock stands still. Reaching lastFrame is still allowed; the boundary after it trips the limit.
void CheckRunLimit() {
  if (!RunLimit.active) return;
  const bool pastFrames = FrameBoundaryCount() > RunLimit.lastFrame;
  if (!pastFrames && std::chrono::steady_clock::now() < RunLimit.deadline) return;
  // Disarmed first, so that boundaries passed while the run is being ended do not trip it again.
  RunLimit.active = false;
  const std::string message = "still waiting for " + RunLimit.what + " at frame " +
                              std::to_string(FrameBoundaryCount()) +
                              (pastFrames ? " (frame limit)" : " (time limit)");
  if (!RunLimit.insideProgram) throw TFrameCapReached(message);
  ADD_FAILURE() << message;
  EndProgram(RunLimitExitCode);
}

void InstallScriptHook() {
  SetFrameBoundaryHook([] {
    PinLoadedLibraries();
    CheckRunLimit();
    // After 4 boundaries frame 5 is about to start, so the actions due up to 5 are injected.
    Script().RunDue(FrameBoundaryCount() + 1);
  });
}

}  // namespace

// The GL driver is unloaded when SDL quits, and what it still held would then be reported as
// leaked from no known library. Pinned, libraries loaded at run time keep their memory reachable,
// so the leak check (on in ./test.sh) reports only the game's own leaks.
void PinLoadedLibraries() {
  static unsigned long long seenAdds = 0;
  unsigned long long adds = 0;
  dl_iterate_phdr(
      [](dl_phdr_info* info, size_t, void* data) {
        *static_cast<unsigned long long*>(data) = info->dlpi_adds;
        // Stops at the first entry: dlpi_adds counts loads for the whole process and is the same
        // in each one.
        return 1;
      },
      &adds);
  // Nothing was loaded since the last call, which keeps the call cheap at each frame.
  if (adds == seenAdds) return;
  seenAdds = adds;
  dl_iterate_phdr(
      [](dl_phdr_info* info, size_t, void*) {
        // The main program has an empty name and is skipped. RTLD_NOLOAD loads nothing new;
        // together with RTLD_NODELETE it only marks a library already present as never to be
        // unloaded, so the handle can be dropped.
        if (info->dlpi_name && *info->dlpi_name)
          dlopen(info->dlpi_name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
        return 0;
      },
      nullptr);
}

void StartHeadlessPlatform() {
  // The last argument 0 keeps a driver already set in the environment. SDL reads both variables
  // when it initialises, so they must be set before StartPlatform.
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  SetRendererChoice("software");
  StartPlatform();
  InstallScriptHook();
}

void LimitRun(int32_t frames, double seconds, const std::string& what, bool endsProgram) {
  RunLimit.active = true;
  RunLimit.insideProgram = endsProgram;
  // Called at boundary 40 with 100 frames, this gives 140. Resetting the boundary count afterwards
  // would shift the limit, so reset first.
  RunLimit.lastFrame = FrameBoundaryCount() + frames;
  RunLimit.deadline = std::chrono::steady_clock::now() +
                      std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                          std::chrono::duration<double>(seconds));
  RunLimit.what = what;
}

void ClearRunLimit() {
  RunLimit.active = false;
}

TInputScript& Script() {
  static TInputScript script;
  return script;
}

void TInputScript::At(int32_t frame, std::function<void()> action) {
  // With no boundary passed, frame 1 has already begun and its action runs inside this call.
  if (frame <= FrameBoundaryCount() + 1) {
    action();
    return;
  }
  // A multimap keeps equal keys in the order they were added, so actions of one frame run in that
  // order.
  actions_.emplace(frame, std::move(action));
}

void TInputScript::FailAt(int32_t frame, const std::string& what) {
  At(frame, [frame, what] {
    throw TFrameCapReached(what + " (still running at frame " + std::to_string(frame) + ")");
  });
}

void TInputScript::PressKey(int32_t frame, int32_t virtualKey) {
  HoldKey(frame, virtualKey);
  ReleaseKey(frame + 1, virtualKey);
}

void TInputScript::HoldKey(int32_t frame, int32_t virtualKey) {
  At(frame, [virtualKey] { InjectKeyDown(virtualKey); });
}

void TInputScript::ReleaseKey(int32_t frame, int32_t virtualKey) {
  At(frame, [virtualKey] { InjectKeyUp(virtualKey); });
}

void TInputScript::TypeKeys(int32_t frame, const std::vector<int32_t>& virtualKeys) {
  // From frame 5, keys A and B give A down at 5, A up and B down at 6, B up at 7. The release is
  // added before the next press, so a repeated key still counts as two presses.
  for (const int32_t key : virtualKeys) PressKey(frame++, key);
}

void TInputScript::MoveMouse(int32_t frame, int32_t x, int32_t y) {
  At(frame, [x, y] { InjectMouseMove(x, y); });
}

void TInputScript::Click(int32_t frame, int32_t button) {
  At(frame, [button] { InjectMouseButton(button, true); });
  At(frame + 1, [button] { InjectMouseButton(button, false); });
}

void TInputScript::CloseWindow(int32_t frame) {
  At(frame, [] { InjectWindowClose(); });
}
void TInputScript::LoseFocus(int32_t frame) {
  At(frame, [] { InjectFocus(false); });
}
void TInputScript::GainFocus(int32_t frame) {
  At(frame, [] { InjectFocus(true); });
}

bool TInputScript::Replay(const std::string& recording) {
  // Collected first and scheduled only after the last line was read, so a bad line leaves the
  // script untouched. A line reads like "12 key 65 down" or "13 mouse 100 200".
  std::vector<std::pair<int32_t, std::function<void()>>> parsed;
  std::istringstream lines(recording);
  std::string line;
  while (std::getline(lines, line)) {
    if (line.empty()) continue;
    std::istringstream in(line);
    int32_t frame = 0;
    std::string kind, state;
    if (!(in >> frame >> kind)) return false;
    int32_t a = 0, b = 0;
    if (kind == "key" && in >> a >> state) {
      // Any word other than "down" counts as a release.
      const bool down = state == "down";
      parsed.emplace_back(frame, [a, down] { down ? InjectKeyDown(a) : InjectKeyUp(a); });
    } else if (kind == "mouse" && in >> a >> b) {
      parsed.emplace_back(frame, [a, b] { InjectMouseMove(a, b); });
    } else if (kind == "button" && in >> a >> state) {
      const bool down = state == "down";
      parsed.emplace_back(frame, [a, down] { InjectMouseButton(a, down); });
    } else if (kind == "focus" && in >> a) {
      parsed.emplace_back(frame, [a] { InjectFocus(a != 0); });
    } else if (kind == "close") {
      parsed.emplace_back(frame, [] { InjectWindowClose(); });
    } else {
      return false;
    }
  }
  for (auto& [frame, action] : parsed) At(frame, std::move(action));
  return true;
}

void TInputScript::Clear() {
  actions_.clear();
}

void TInputScript::RunDue(int32_t frame) {
  while (!actions_.empty() && actions_.begin()->first <= frame) {
    // Taken out before it runs, because an action may throw, as FailAt's does, or change the
    // script itself.
    auto action = std::move(actions_.begin()->second);
    actions_.erase(actions_.begin());
    action();
  }
}

// LimitRun must follow ResetFrameBoundaryCount, since it adds its frames to the current count.
void THarnessTest::SetUp() {
  StartHeadlessPlatform();
  UseVirtualClock(true);
  SetVirtualClock(1000);
  Script().Clear();
  ResetInputState();
  ResetFrameBoundaryCount();
  ForceRandomSeed(HarnessSeed);
  SeedRandom(HarnessSeed);
  RecordShellOpens(true);
  RecordDebugLog(true);
  RecordSounds(true);
  timer_ = CreateTickTimer(FramesPerSecond);
  // The game clock as at program start: not sampled yet, not paused, no level.
  GameClockMs = 0;
  ClockLastSample = 0;
  GamePaused = 0;
  InLevel = 0;
  // A wait on the game that never ends fails the test well before the suite's timeout; tests
  // that know their length set a closer limit.
  LimitRun(DefaultRunFrames, DefaultRunSeconds, "the test's run to end");
}

void THarnessTest::TearDown() {
  ClearRunLimit();
  RecordInput(false);
  Script().Clear();
  ResetInputState();
  DetachVirtualJoysticks();
  ForceRandomSeed(std::nullopt);
  SetRandomSource(nullptr);
  ForceMusicInitFailure(false);
  RecordSounds(false);
}

std::vector<std::string> RecordedSoundLines(std::optional<TSoundEvent::TKind> kind) {
  // Indexed by the value of TSoundEvent::TKind, so the order must follow that enum.
  static constexpr const char* KindNames[] = {"cue", "play", "pause", "stop"};
  std::vector<std::string> lines;
  for (const TSoundEvent& event : RecordedSounds()) {
    if (kind && event.kind != *kind) continue;
    lines.push_back(std::string(KindNames[static_cast<size_t>(event.kind)]) + " " + event.name);
  }
  return lines;
}

size_t CountOccurrences(const std::string& text, const std::string& word) {
  size_t n = 0;
  // Moving on by one character counts overlaps: "aa" occurs twice in "aaa".
  for (size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + 1)) ++n;
  return n;
}

int32_t CountSoundEvents(TSoundEvent::TKind kind, const std::string& name) {
  int32_t n = 0;
  for (const TSoundEvent& event : RecordedSounds()) n += event.kind == kind && event.name == name;
  return n;
}

void THarnessTest::RunFrames(int32_t n, const std::function<void(int32_t)>& body) {
  for (int32_t frame = 1; frame <= n; ++frame) {
    body(frame);
    WaitTimerTicks(timer_);
  }
}

TScratchFolder::TScratchFolder() : previous_(std::filesystem::current_path()) {
  const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
  const std::string name =
      info ? std::string(info->test_suite_name()) + "." + info->name() : "scratch";
  path_ = previous_ / "scratch" / name;
  std::filesystem::remove_all(path_);
  std::filesystem::create_directories(path_);
  std::filesystem::current_path(path_);
}

TScratchFolder::~TScratchFolder() {
  // The error_code forms keep the destructor from throwing. The old folder is restored first, so
  // the one removed is no longer current.
  std::error_code ec;
  std::filesystem::current_path(previous_, ec);
  std::filesystem::remove_all(path_, ec);
}

void WriteSilentWav(const std::string& path, int32_t samples) {
  auto u32 = [](std::ofstream& o, uint32_t v) { o.write(reinterpret_cast<const char*>(&v), 4); };
  auto u16 = [](std::ofstream& o, uint16_t v) { o.write(reinterpret_cast<const char*>(&v), 2); };
  std::ofstream o(path, std::ios::binary);
  const uint32_t data = static_cast<uint32_t>(samples) * 2;
  o.write("RIFF", 4);
  // The RIFF size counts what follows its own field: 4 for "WAVE", 24 for the format chunk, 8 for
  // the data header, then the data. 100 samples give 200 data bytes and a size of 236.
  u32(o, 36 + data);
  o.write("WAVEfmt ", 8);
  u32(o, 16);
  u16(o, 1);
  u16(o, 1);
  u32(o, 22050);
  // Bytes per second: 22050 samples of 2 bytes on one channel.
  u32(o, 44100);
  u16(o, 2);
  u16(o, 16);
  o.write("data", 4);
  u32(o, data);
  o.write(std::string(data, '\0').data(), data);
}
