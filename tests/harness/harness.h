// Test harness: the platform headless (offscreen display, dummy audio, software renderer), the
// virtual clock, a fixed random seed and scripted input delivered at frame boundaries. The game
// code under test runs unchanged: it reads the injected input as it would read a person's.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "platform/test_hooks.h"

// Starts the platform once per process with headless drivers. Safe to call again.
void StartHeadlessPlatform();
// Keeps every library loaded so far from being unloaded, so the leak check can tell what the
// driver still holds from the game's own leaks. Runs at every frame boundary; a test that opens
// a driver without presenting a frame calls it itself.
void PinLoadedLibraries();

// Input to deliver by frame. Frames count from 1: frame N is what runs after N - 1 frame
// boundaries (a tick wait, or a present without one), and its actions are injected at the
// boundary that starts it, so frame N reads them. Actions for a frame already begun are injected
// at once.
class TInputScript {
 public:
  void At(int32_t frame, std::function<void()> action);
  // Down at frame, up at the next frame.
  void PressKey(int32_t frame, int32_t virtualKey);
  void HoldKey(int32_t frame, int32_t virtualKey);
  void ReleaseKey(int32_t frame, int32_t virtualKey);
  // Each key pressed and released in turn, one key a frame from frame on.
  void TypeKeys(int32_t frame, const std::vector<int32_t>& virtualKeys);
  void MoveMouse(int32_t frame, int32_t x, int32_t y);
  void Click(int32_t frame, int32_t button = 1);
  void CloseWindow(int32_t frame);
  void LoseFocus(int32_t frame);
  void GainFocus(int32_t frame);
  // Ends the test with a failure naming what, should it still be running at frame: a test whose
  // scripted input goes astray fails at once instead of waiting for a key that never comes.
  void FailAt(int32_t frame, const std::string& what);
  // Schedules a recording made with RecordInput, so that its events arrive in the frames they
  // were read in; false (and nothing scheduled) when a line cannot be read.
  bool Replay(const std::string& recording);
  void Clear();
  // Injects every action due up to this frame.
  void RunDue(int32_t frame);

 private:
  std::multimap<int32_t, std::function<void()>> actions_;
};

TInputScript& Script();

// What FailAt throws through the game code back to the test body, which reports it.
class TFrameCapReached : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A bound on a scripted run that only the game itself can end: once more than frames frame
// boundaries have passed (counted from the call) or seconds of real time, the test fails with
// "still waiting for " + what and the run is stopped at that boundary. A fault that loses the way
// out (a close request ignored, a screen that never comes) then fails in seconds, not at the
// suite's timeout. Inside the whole program (endsProgram) the run ends as the game's own
// EndProgram ends it, so the program still releases what it holds, with RunLimitExitCode;
// elsewhere TFrameCapReached is thrown.
void LimitRun(int32_t frames, double seconds, const std::string& what, bool endsProgram = false);
void ClearRunLimit();

constexpr int RunLimitExitCode = 124;
// ModuleEntry under such a limit (defined apart, for the suites built with the start-up).
int RunProgramWithin(int32_t frames, double seconds, const std::string& what);

// A fresh folder named after the running test, made the current folder for the object's life:
// tests of one suite run in parallel in the same working folder, so files they write go here.
class TScratchFolder {
 public:
  TScratchFolder();
  ~TScratchFolder();
  TScratchFolder(const TScratchFolder&) = delete;
  TScratchFolder& operator=(const TScratchFolder&) = delete;
  const std::filesystem::path& Path() const { return path_; }

 private:
  std::filesystem::path previous_;
  std::filesystem::path path_;
};

// How many times word occurs in text (overlapping ones counted), for what a test captured.
size_t CountOccurrences(const std::string& text, const std::string& word);

// Writes a mono 16-bit WAV file of silence (22050 samples a second), for sound tests.
void WriteSilentWav(const std::string& path, int32_t samples);

// The recorded sound events of one kind (every kind when empty), each as "<kind> <name>" with kind
// one of cue, play, pause, stop: a sequence a test can compare whole.
std::vector<std::string> RecordedSoundLines(std::optional<TSoundEvent::TKind> kind = std::nullopt);
// How many events of kind the sound name had.
int32_t CountSoundEvents(TSoundEvent::TKind kind, const std::string& name);

// Every test starts on the virtual clock with fresh input, an empty script, frame count 0, a
// fixed random seed, the game clock as at program start and a generous run limit (LimitRun);
// the shell, the debug log and the sounds are recorded.
class THarnessTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Runs body(frame) for frames 1..n, each followed by a tick wait on the harness's own timer.
  void RunFrames(int32_t n, const std::function<void(int32_t)>& body);
  TickTimerPtr timer_;
};
