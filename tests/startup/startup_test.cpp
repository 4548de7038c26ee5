#include <gtest/gtest.h>

#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "core/core.h"
#include "harness/harness.h"
#include "startup.h"

namespace fs = std::filesystem;

namespace {

class StartupTest : public THarnessTest {
 protected:
  void SetUp() override {
    THarnessTest::SetUp();
    ResetProgramForTest();
  }
  void TearDown() override {
    THarnessTest::TearDown();
    ResetProgramForTest();
    SiteLogoImage = nullptr;
  }
  TScratchFolder scratch_;
  // The program ended by a close request; a run that ignores it fails within seconds.
  static int RunUntilClosed() {
    return RunProgramWithin(CloseFrames, 20.0, "the close request to end the program");
  }
  // Start-up, splashes included, and the close take some 110 frames.
  static constexpr int32_t CloseFrames = 400;
  static bool Traced(const std::string& step) {
    return std::find(StartupTrace.begin(), StartupTrace.end(), step) != StartupTrace.end();
  }
};

// The trace is compared with this list as a whole, so a step added, dropped or moved at start-up
// has to be changed here too. RunMainMenu has to stay last: OnceTheFrontEndRuns takes it as the
// sign that start-up is over.
const std::vector<std::string> StartupOrder = {
    "StartPlatform",
    "SetAppTitle",
    "LoadStringTable",
    "CreateBaseAlarm",
    "CreateColourPresets",
    "StartMusicLibrary",
    "LoadMusicTracks",
    "CreateCursor",
    "CreateTimeStopTimer",
    "CreateResources",
    "RegisterResourceCatalogue",
    "ResetPakIndex",
    "SeedRandom",
    "SelectGraphicsDriver",
    "OpenGraphicsMode",
    "HideMouseCursor",
    "CountJoysticks",
    "LoadSpeechLines",
    "LoadGameFonts",
    "CreateFrameTimer",
    "LoadStartupPictures",
    "ShowSplashScreens",
    "LoadMenuResources",
    "CreateFrontEndSingletons",
    "CreatePathFinder",
    "RunMainMenu",
};
const std::vector<std::string> ShutdownOrder = {"StopMusic", "SaveSettings", "SaveScores",
                                                "StopMusicLibrary"};

// Runs action at the first frame boundary after the front end has started.
void OnceTheFrontEndRuns(std::function<void()> action) {
  // The callback queues itself again two boundaries ahead until RunMainMenu is the latest step. It
  // holds action by copy, since the caller's function object is gone by the time it runs.
  Script().At(FrameBoundaryCount() + 2, [action] {
    if (!StartupTrace.empty() && StartupTrace.back() == "RunMainMenu")
      action();
    else
      OnceTheFrontEndRuns(action);
  });
}

std::vector<std::string> Concat(std::vector<std::string> a, const std::vector<std::string>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// Closing the window counts as a confirmed Exit, so it also ends the front end in order.
TEST_F(StartupTest, RunsEveryStepInOrderAndEndsThroughShutdown) {
  OnceTheFrontEndRuns([] { InjectWindowClose(); });
  EXPECT_EQ(RunUntilClosed(), 0);
  EXPECT_EQ(StartupTrace, Concat(StartupOrder, ShutdownOrder));
  EXPECT_NE(FrameTimer, nullptr);
  EXPECT_EQ(PathKindOf("config.cfg"), 1) << "written even though nothing changed";
  EXPECT_EQ(PathKindOf("scores.dat"), 1);

  const auto ran = StartupTrace;
  EXPECT_EQ(RunUntilClosed(), 0) << "a second entry returns at once";
  ProgramMain();
  EXPECT_EQ(StartupTrace, ran) << "and so does a second start-up";
}

// Without the menu's pictures the menu is a black screen: the console says why and what mends it.
TEST_F(StartupTest, MissingMenuPicturesAreNamedOnceAsDamagedData) {
  OnceTheFrontEndRuns([] { InjectWindowClose(); });
  testing::internal::CaptureStdout();
  EXPECT_EQ(RunUntilClosed(), 0);
  const std::string out = testing::internal::GetCapturedStdout();
  const size_t first = out.find("The game's data is damaged");
  ASSERT_NE(first, std::string::npos) << out;
  EXPECT_EQ(out.find("The game's data is damaged", first + 1), std::string::npos) << "once";
  EXPECT_NE(out.find("./run.sh", first), std::string::npos);
}

TEST_F(StartupTest, ClosingBeforeTheFrontEndWritesNothing) {
  // The loading screen presents frames; a close there ends before any file was read, so nothing
  // is written over the player's settings.
  Script().CloseWindow(1);
  EXPECT_EQ(RunUntilClosed(), 0);
  EXPECT_FALSE(Traced("RunMainMenu"));
  EXPECT_FALSE(Traced("SaveSettings"));
  EXPECT_FALSE(fs::exists("config.cfg"));
}

TEST_F(StartupTest, SoundThatWillNotStartEndsBeforeAnyWindow) {
  StartHeadlessPlatform();
  const int32_t windows = OpenWindowCount();
  const int32_t opens = GraphicsModeOpenCount();
  ForceMusicInitFailure(true);
  testing::internal::CaptureStdout();
  // Should the sound start after all, the program would run on: the close ends it.
  Script().CloseWindow(CloseFrames / 2);
  const int code = RunUntilClosed();
  const std::string out = testing::internal::GetCapturedStdout();
  EXPECT_NE(code, 0);
  EXPECT_GE(out.size(), 17u);
  EXPECT_EQ(out.substr(out.size() - 17), "Error Init Sound\n") << "the last word of the run";
  EXPECT_EQ(StartupTrace.back(), "StartMusicLibrary");
  EXPECT_FALSE(Traced("OpenGraphicsMode"));
  StartHeadlessPlatform();
  EXPECT_LE(OpenWindowCount(), windows);
  // A window opened and closed again before the failure leaves the count as it was.
  EXPECT_EQ(GraphicsModeOpenCount(), opens) << "no display was opened, not even for a moment";
}

TEST_F(StartupTest, PlayUrlOpensOnlyWithTheSiteLogo) {
  std::ofstream("play.url") << "[InternetShortcut]\n";
  Shutdown();
  EXPECT_TRUE(RecordedShellOpens().empty()) << "no site logo, no link";

  // Shutdown acts once per program run, so without this reset the next call would do nothing.
  ResetProgramForTest();
  SiteLogoImage = CreateBlankImage(4, 4);
  Shutdown();
  ASSERT_EQ(RecordedShellOpens().size(), 1u);
  EXPECT_EQ(RecordedShellOpens()[0], "file:" + (fs::current_path() / "play.url").string());
  EXPECT_EQ(StartupTrace, Concat(ShutdownOrder, {"OpenPlayUrl"}));

  Shutdown();
  EXPECT_EQ(RecordedShellOpens().size(), 1u) << "shutdown runs once";
}

TEST(StartupProcess, FailuresToStartEndWithAMessageAndANonZeroCode) {
  const fs::path game = fs::path(KORVALEN_GAME_DIR) / "korvalen";
  if (!fs::exists(game)) GTEST_SKIP() << "the game is not built";
  const struct {
    const char* env;
    const char* message;
  } cases[] = {{"SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=nosuch", "Error Init Sound"},
               {"SDL_VIDEODRIVER=nosuch SDL_AUDIODRIVER=dummy", "display"}};
  for (const auto& c : cases) {
    // A program that starts after all would wait for a player: it is stopped after 30 s.
    const std::string command =
        std::string("env ") + c.env + " timeout 30 '" + game.string() + "' 2>/dev/null";
    FILE* pipe = popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string out;
    char buffer[256];
    while (std::fgets(buffer, sizeof buffer, pipe)) out += buffer;
    const int status = pclose(pipe);
    EXPECT_TRUE(WIFEXITED(status)) << c.env;
    EXPECT_NE(WEXITSTATUS(status), 0) << c.env;
    EXPECT_NE(out.find(c.message), std::string::npos) << c.env << ": " << out;
  }
}

}  // namespace
