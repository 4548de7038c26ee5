// Whole levels of the real campaign, played headless from the game data with scripted input:
// the resources, string table and presets the program loads at start-up, a scratch folder that
// sees the game's Media and Speech folders, and a level whose screens do not wait for a key.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "harness/harness.h"
#include "units/units.h"

namespace gametest {

class TQuietLevel : public TLevel {
 public:
  int32_t ShowMessage(const std::string&, float, int32_t) override { return 0; }
  int32_t ShowLevelResults() override { return 0; }
  int32_t ShowStoryPage(int32_t) override { return 0; }
};

// What one frame left behind: enough to tell two runs apart.
struct TFrameState {
  std::vector<float> unitXy;
  std::vector<int32_t> counters;
  bool operator==(const TFrameState&) const = default;
};
TFrameState CaptureFrameState();

enum class TOutcome { Won, Lost, Undecided };

class GameTest : public THarnessTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Opens the 1024 x 768 display (software renderer) before the resources load, so that images
  // become textures; without it nothing is drawn and the images stay empty.
  // False when the resources were loaded earlier in this process without one.
  static bool OpenDisplayOnce();
  // What the game keeps over a whole run of the program (the bonus-drop counters, three of which no
  // level resets, the last drop cell, the last fly-overs) back as at start-up: each test is then
  // the same alone and in any order, and a run of levels carries them from level to level as the
  // game does.
  static void StartProgramRun();
  // Starts chapter/level with the program's start-up state and a fresh clock, seed and frame count.
  void StartCampaignLevel(int32_t chapter, int32_t level, int32_t twoPlayers = 0);
  // Plays frames until the level is decided or maxFrames pass; check runs after every frame. Once
  // the test has taken RunSeconds of real time, its runs fail as undecided: a fault that slows the
  // world (a killed unit left in play) must fail fast, not run into the suite's timeout.
  TOutcome PlayUntilDecided(int32_t maxFrames, const std::function<void(int32_t)>& check = nullptr);
#if defined(__SANITIZE_ADDRESS__)
  static constexpr double RunSeconds = 120.0;
#else
  static constexpr double RunSeconds = 30.0;
#endif
  // From now on the test's runs may take this much real time in place of RunSeconds.
  void AllowRunSeconds(double seconds);

  TScratchFolder scratch_;
  TQuietLevel level_;
  std::chrono::steady_clock::time_point deadline_;
  double allowedSeconds_ = RunSeconds;
  int32_t framesPlayed_ = 0;
};

// A player that drives a fixed tour (up, left, down, right, each for a while) and fires every
// few frames, scheduled from frame `from` for `frames` frames.
void ScriptPatrol(int32_t from, int32_t frames, int32_t upKey = VkUp, int32_t leftKey = VkLeft,
                  int32_t downKey = VkDown, int32_t rightKey = VkRight, int32_t fireKey = VkSpace);

// The frame's counters against the units in UnitList; empty when consistent. before is
// CountEnemiesByKind just before the frame ran.
std::string CheckCounters(const std::vector<int32_t>& before, bool waveCountsHold);
// Living enemy tanks of kinds 1..3 in UnitList at [1..3]; [0] packs the EnemiesLeft counters.
std::vector<int32_t> CountEnemiesByKind();

}  // namespace gametest
