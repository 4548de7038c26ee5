// A soak of the whole program: start-up, the menus, levels, pause and help, and the orderly exit,
// on the virtual clock with random keys, mouse and joystick input at every frame. It fails on a
// crash or sanitizer report (the process dies), a frame that takes over 5 s of real time, or a
// heap that keeps growing. Its route heads for the levels, so most frames are spent in play.
//
// KORVALEN_SOAK_MINUTES=n runs it for n minutes of real time instead of the short default;
// KORVALEN_SOAK_SEED=n picks another random route.
#include <gtest/gtest.h>
#include <malloc.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "core/core.h"
#include "frontend/frontend.h"
#include "harness/harness.h"
#include "startup.h"
#include "units/units.h"

#if defined(__SANITIZE_ADDRESS__)
// From the sanitizer runtime: the heap the program holds, without the freed memory it quarantines.
extern "C" size_t __sanitizer_get_current_allocated_bytes();
constexpr bool Sanitized = true;
#else
constexpr bool Sanitized = false;
#endif

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

int64_t EnvNumber(const char* name, int64_t fallback) {
  const char* text = std::getenv(name);
  return text && *text ? std::strtoll(text, nullptr, 10) : fallback;
}

constexpr auto LongestFrame = std::chrono::seconds(5);
// Past its budget the soak closes the window; a program that ignores that, or hangs in a loop of
// frames, fails after this many more frames or this long (the default run takes seconds).
constexpr int32_t CloseFrames = 500;
constexpr double DefaultRunSeconds = Sanitized ? 240.0 : 60.0;
// Frames of the default run: a couple of minutes in either build.
const int64_t DefaultFrames = EnvNumber("KORVALEN_SOAK_FRAMES", Sanitized ? 2000 : 3000);
constexpr int32_t LeastLevels = Sanitized ? 1 : 2;
// Warm-up excluded from the growth check: every tile set and sound is loaded once by then.
constexpr double WarmUpShare = 0.25;
constexpr int64_t GrowthAllowance = 48ll << 20;
// A point of the screen with no widget under it, in the menus and the pause menu alike.
constexpr int32_t NowhereX = 960;
constexpr int32_t NowhereY = 40;

int64_t HeapInUse() {
#if defined(__SANITIZE_ADDRESS__)
  return static_cast<int64_t>(__sanitizer_get_current_allocated_bytes());
#else
  return static_cast<int64_t>(mallinfo2().uordblks);
#endif
}

int64_t ResidentBytes() {
  std::ifstream statm("/proc/self/statm");
  int64_t pages = 0, resident = 0;
  statm >> pages >> resident;
  return resident * 4096;
}

// Drives the program one frame boundary at a time and watches it.
class TSoakDriver {
 public:
  TSoakDriver(uint32_t seed, int64_t frameBudget, Clock::duration timeBudget)
      : random(seed), frames(frameBudget), until(Clock::now() + timeBudget) {}

  void Start() {
    joystick = AttachVirtualJoystick();
    last = Clock::now();
    Schedule();
  }

  int64_t framesRun = 0;
  int64_t framesInPlay = 0;
  int32_t levelsStarted = 0;
  int32_t helpVisits = 0;
  int32_t pauses = 0;
  Clock::duration longestGap{};
  std::vector<int64_t> heap;
  int64_t peakResident = 0;
  bool closed = false;

 private:
  void Schedule() {
    Script().At(FrameBoundaryCount() + 2, [this] { Frame(); });
  }

  bool Chance(double p) { return std::uniform_real_distribution<double>(0, 1)(random) < p; }
  int32_t Pick(int32_t lo, int32_t hi) {
    return std::uniform_int_distribution<int32_t>(lo, hi)(random);
  }

  void Frame() {
    const Clock::time_point now = Clock::now();
    longestGap = std::max(longestGap, now - last);
    last = now;
    ++framesRun;
    if (framesRun % 100 == 0) {
      heap.push_back(HeapInUse());
      peakResident = std::max(peakResident, ResidentBytes());
    }
    const bool done = frames > 0 ? framesRun >= frames : now >= until;
    if (done && !closed) {
      closed = true;
      ReleaseEverything();
      InjectWindowClose();
      return;
    }
    if (!frontEnd) frontEnd = !StartupTrace.empty() && StartupTrace.back() == "RunMainMenu";
    if (trace && framesRun % 50 == 0)
      std::fprintf(stderr, "frame %lld: in level %d paused %d page %d phase %d levels %d\n",
                   static_cast<long long>(framesRun), InLevel, GamePaused,
                   MainMenu ? MainMenu->currentPage : -1, MainMenu ? MainMenu->panelPhase : -1,
                   levelsStarted);
    // Out of play no stick button stays held: a held one is a click where the pointer is, on
    // whatever the pointer reached (Yes of the exit question among them).
    if (InLevel == 0 && playedLastFrame) ReleaseEverything();
    playedLastFrame = InLevel != 0;
    RandomNoise();
    if (InLevel != 0) {
      ++framesInPlay;
      Play();
    } else if (GamePaused != 0) {
      // The pause menu's questions and the screens after a level (results, a name for the
      // score table, story pages). Enter acts as a click where the pointer is: after Left put it
      // on Yes, a click would confirm Exit and end the run, so the pointer leaves first.
      const int32_t keys[] = {VkEnter, VkEnter, VkEscape, VkLeft, VkRight, 'A', 'K', 'Z'};
      if (Chance(0.2)) {
        const int32_t key = keys[Pick(0, 7)];
        if (key == VkEnter) InjectMouseMove(NowhereX, NowhereY);
        Tap(key);
      }
    } else if (frontEnd) {
      Menus();
    } else {
      if (Chance(0.05)) Tap(VkSpace);
    }
    Schedule();
  }

  void Tap(int32_t key) {
    InjectKeyDown(key);
    released.push_back(key);
  }
  void Hold(int32_t key) {
    InjectKeyDown(key);
    held.push_back(key);
  }
  void ReleaseEverything() {
    for (const int32_t key : held) InjectKeyUp(key);
    held.clear();
    if (joystick >= 0) {
      for (int32_t axis = 0; axis < 2; ++axis) SetVirtualJoystickAxis(joystick, axis, 0);
      for (int32_t button = 0; button < 4; ++button)
        SetVirtualJoystickButton(joystick, button, false);
    }
  }
  void ClickAt(int32_t x, int32_t y) {
    InjectMouseMove(x, y);
    InjectMouseButton(1, true);
    InjectMouseButton(1, false);
  }
  template <class Widget>
  void ClickOn(const Widget& w) {
    const int32_t d = w.slides != 0 ? PanelOffset() : 0;
    ClickAt(w.x + d + w.width / 2, w.y + w.height / 2);
  }

  // What every frame gets whatever the screen: keys of last frame let go, the pointer and the
  // stick moved.
  void RandomNoise() {
    for (const int32_t key : released) InjectKeyUp(key);
    released.clear();
    if (Chance(0.3)) InjectMouseMove(Pick(0, 1023), Pick(0, 767));
    // In the menus a stick button could confirm Exit: the stick only moves there.
    if (joystick >= 0 && Chance(0.1)) {
      SetVirtualJoystickAxis(joystick, Pick(0, 1), static_cast<int16_t>(Pick(-32768, 32767)));
      SetVirtualJoystickButton(joystick, Pick(0, 3), InLevel != 0 && Chance(0.2));
    }
  }

  void Play() {
    const auto level = std::make_pair(ChapterNumber, LevelNumber);
    if (!inLevel || level != currentLevel) {
      ++levelsStarted;
      framesThisLevel = 0;
      levelLength = Pick(500, 1100);
      currentLevel = level;
    }
    inLevel = true;
    ++framesThisLevel;
    // Drive about: one direction at a time for a while, the other player too, and fire. Player
    // 2's keys are letters, so they keep still while a cheat word is typed.
    if (typing.empty() && Chance(0.05)) {
      ReleaseEverything();
      const int32_t p1[] = {VkLeft, VkRight, VkUp, VkDown};
      const int32_t p2[] = {'A', 'D', 'W', 'S'};
      Hold(p1[Pick(0, 3)]);
      if (Chance(0.5)) Hold(p2[Pick(0, 3)]);
    }
    if (Chance(0.2)) Tap(VkSpace);
    if (Chance(0.1)) Tap(VkTab);
    if (Chance(0.02)) InjectMouseButton(Pick(1, 3), Chance(0.5));
    // Pause now and then; inside the pause menu any key may act, Esc goes back.
    if (Chance(0.002)) {
      ++pauses;
      ReleaseEverything();
      Tap(VkEscape);
    }
    if (GamePaused != 0 && Chance(0.1)) Tap(Chance(0.8) ? VkEscape : VkDown);
    // Win the level with the cheat word after a while, so that the route goes on to others;
    // again now and then, in case a letter of the noise broke the word.
    if (typing.empty() && framesThisLevel >= levelLength &&
        (framesThisLevel - levelLength) % 100 == 0)
      typing = "LEVEL";
    if (!typing.empty()) {
      Tap(typing.front());
      typing.erase(typing.begin());
    }
  }

  void Menus() {
    if (inLevel) inLevel = false;
    TMainMenu* menu = MainMenu.get();
    // The screens between levels: any key, or a name for the score table and Enter. Enter acts
    // as a click where the pointer is, so the pointer goes where nothing is first.
    if (Chance(0.15)) {
      const int32_t roll = Pick(0, 9);
      if (roll >= 7) InjectMouseMove(NowhereX, NowhereY);
      Tap(roll < 4 ? VkSpace : (roll < 7 ? Pick('A', 'Z') : VkEnter));
    }
    if (!menu || --menuWait > 0) return;
    menuWait = Pick(15, 45);
    if (menu->exitRequested != 0) {
      Tap(VkEscape);
      return;
    }
    if (helpVisits == 0 || Chance(0.04)) {
      ++helpVisits;
      ClickOn(menu->helpButton);
      // The viewer turns pages and leaves on Esc.
      for (int32_t i = 1; i <= 6; ++i)
        Script().At(FrameBoundaryCount() + 2 + 5 * i,
                    [this, i] { Tap(i == 6 ? VkEscape : (i % 2 ? VkRight : VkLeft)); });
      menuWait = 40;
      return;
    }
    if (menu->currentPage != PagePlaySetup || menu->panelPhase != 4) {
      if (menu->currentPage == PageNone || Chance(0.3)) ClickOn(menu->playButton);
      return;
    }
    TChapterTile* tiles[] = {&menu->jungleTile, &menu->cityTile, &menu->winterTile,
                             &menu->desertTile};
    if (Chance(0.3))
      ClickOn(menu->startButton);
    else
      ClickOn(*tiles[Pick(0, std::clamp(ChapterProgress, 1, 4) - 1)]);
  }

  std::mt19937 random;
  int64_t frames;
  Clock::time_point until;
  Clock::time_point last;
  int32_t joystick = -1;
  bool trace = std::getenv("KORVALEN_SOAK_TRACE") != nullptr;
  bool frontEnd = false;
  bool inLevel = false;
  bool playedLastFrame = false;
  std::pair<int32_t, int32_t> currentLevel{0, 0};
  int32_t framesThisLevel = 0;
  int32_t levelLength = 0;
  int32_t menuWait = 0;
  std::string typing;
  std::vector<int32_t> held;
  std::vector<int32_t> released;
};

class SoakTest : public THarnessTest {
 protected:
  void SetUp() override {
    THarnessTest::SetUp();
    ResetProgramForTest();
  }
  void TearDown() override {
    DetachVirtualJoysticks();
    THarnessTest::TearDown();
    ResetProgramForTest();
  }
  TScratchFolder scratch_;
};

TEST_F(SoakTest, TheWholeGameTakesRandomInputWithoutFaultOrGrowth) {
  const fs::path game(KORVALEN_GAME_DIR);
  if (!fs::exists(game / "Media" / "media.pak")) GTEST_SKIP() << "the game data is not built";
  for (const char* folder : {"Media", "Speech"})
    fs::create_directory_symlink(game / folder, folder);

  const auto seed = static_cast<uint32_t>(EnvNumber("KORVALEN_SOAK_SEED", 15));
  const int64_t minutes = EnvNumber("KORVALEN_SOAK_MINUTES", 0);
  TSoakDriver driver(seed, minutes > 0 ? 0 : DefaultFrames, std::chrono::minutes(minutes));
  StartHeadlessPlatform();
  driver.Start();
  const Clock::time_point started = Clock::now();
  testing::internal::CaptureStdout();
  const int code =
      RunProgramWithin(minutes > 0 ? std::numeric_limits<int32_t>::max()
                                   : static_cast<int32_t>(DefaultFrames) + CloseFrames,
                       minutes > 0 ? 60.0 * static_cast<double>(minutes) + 60.0 : DefaultRunSeconds,
                       "the soak's close request to end the program");
  const std::string out = testing::internal::GetCapturedStdout();
  const double seconds = std::chrono::duration<double>(Clock::now() - started).count();

  const size_t samples = driver.heap.size();
  const size_t warm = static_cast<size_t>(static_cast<double>(samples) * WarmUpShare);
  const size_t middle = warm + (samples - warm) / 2;
  auto lowest = [&](size_t from, size_t to) {
    return *std::min_element(driver.heap.begin() + static_cast<std::ptrdiff_t>(from),
                             driver.heap.begin() + static_cast<std::ptrdiff_t>(to));
  };
  std::printf(
      "soak: seed %u, %lld frames (%lld in play, %.0f%%), %d levels, %d pauses, %d help visits, "
      "%.1f s real, longest frame %.2f s, heap %.1f MB after warm-up -> %.1f MB at the end, "
      "peak resident %.1f MB\n",
      seed, static_cast<long long>(driver.framesRun), static_cast<long long>(driver.framesInPlay),
      100.0 * static_cast<double>(driver.framesInPlay) / static_cast<double>(driver.framesRun),
      driver.levelsStarted, driver.pauses, driver.helpVisits, seconds,
      std::chrono::duration<double>(driver.longestGap).count(),
      samples > warm ? static_cast<double>(driver.heap[warm]) / 1048576.0 : 0.0,
      samples > 0 ? static_cast<double>(driver.heap.back()) / 1048576.0 : 0.0,
      static_cast<double>(driver.peakResident) / 1048576.0);

  EXPECT_EQ(code, 0) << out.substr(out.size() > 2000 ? out.size() - 2000 : 0);
  EXPECT_TRUE(driver.closed) << "the program ended before the soak did, after frame "
                             << driver.framesRun << ":\n"
                             << out.substr(out.size() > 2000 ? out.size() - 2000 : 0);
  EXPECT_LT(driver.longestGap, LongestFrame);
  EXPECT_GE(driver.levelsStarted, LeastLevels);
  EXPECT_GT(driver.framesInPlay * 2, driver.framesRun) << "most frames are spent in play";
  ASSERT_GT(samples, 8u);
  // A leak raises the floor of the heap; levels and effects only move it about.
  EXPECT_LT(lowest(middle, samples), lowest(warm, middle) + GrowthAllowance)
      << "the heap keeps growing";
}

}  // namespace
