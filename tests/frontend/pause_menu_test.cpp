/*
 * Runs the pause menu and its yes/no dialog on the headless display and checks their results, the
 * level state they leave behind and the layers they draw. Run and AskYesNo return only when the
 * menu or dialog closes, so keys and samples are first laid down in the script by frame number and
 * then played back during the call. Run gives 1 for going back to the level and 2 for the main
 * menu. Help and exit are replaced by counters. Without an Esc or an answer in the script a call
 * would not end, which the frame limit set in SetUp reports.
 */
#include "frontend/pause_menu.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "frontend/help_viewer.h"
#include "harness/draw_table.h"
#include "harness/screen_test.h"
#include "menu_fixture.h"
#include "platform/draw_record.h"
#include "units/level_screens.h"

namespace {

// clang-format off
constexpr TSolidImage PauseImages[] = {
    {"Button",     200, 40},
    {"backtogame", 150, 28},
    {"MainMenu",   150, 28},
    {"HelpB",      150, 28},
    {"Exit",       150, 28},
    {"Yes",        80,  28},
    {"No",         80,  28},
    {"YesNo",      310, 170},
    {"cursor",     32,  32},
    {"Shad1",      64,  64},
    {"Shad2",      64,  64},
};
// clang-format on

class TCountingHelp : public THelpViewer {
 public:
  void Run() override { ++runs; }
  int32_t runs = 0;
};

class PauseMenuTest : public TScreenTest {
 protected:
  void SetUp() override {
    TScreenTest::SetUp();
    if (HasFatalFailure()) return;
    Resources = std::make_unique<TResourceManager>();
    AddSolidImages(PauseImages, Argb(255, 150, 160, 170));
    StringTable.Resize(60);
    StringTable.Set(19, "Exit?");
    StringTable.Set(27, "Leave the game?");
    StringTable.Set(28, "Progress is kept");
    SetJoystickFlags(0);
    CreateCursor();
    auto help = std::make_unique<TCountingHelp>();
    // The plain pointer is taken before ownership moves to HelpViewer, and stays valid until
    // TearDown resets that.
    help_ = help.get();
    HelpViewer = std::move(help);
    // Exit only counts here, so the menu goes on running after a yes and the test still has to
    // close it.
    CreatePauseMenu([this] { ++exits_; });
    InjectMouseMove(900, 100);
    // The tests start as if a level were running, so that they can see the flag drop during the
    // pause and come back after it.
    InLevel = 1;
    // Every test closes the menu within a second or so of frames.
    Script().FailAt(Next(200), "the pause menu is still open: its scripted keys went astray");
  }
  void TearDown() override {
    // The menu holds a callback into this fixture and the hooks lead to the menu, so all of them
    // are cleared before the next test builds its own.
    PauseMenu.reset();
    HelpViewer.reset();
    Cursor.reset();
    FrontEndHooks = {};
    LevelScreenHooks = {};
    TScreenTest::TearDown();
  }

  // Frame numbers relative to the next frame to start.
  static int32_t Next(int32_t offset) { return FrameBoundaryCount() + 1 + offset; }
  // The frame has to be worked out before the blocking call starts, since Next counts from the
  // moment it is called.
  static void TapAt(int32_t frame, int32_t key) { Script().PressKey(frame, key); }

  TScratchFolder scratch_;
  TCountingHelp* help_ = nullptr;
  int32_t exits_ = 0;
};

TEST_F(PauseMenuTest, EscPausesTheClockAndEndsATimeStop) {
  GameMillisecs();
  const int32_t before = GameMillisecs();
  TimeStopActive = 1;
  // Starting at -1, which neither check accepts, makes a sample that was never taken show up as a
  // failure.
  int32_t pausedDuring = -1, inLevelDuring = -1;
  // Frame 20 lies after the six frames of fading in and before the Esc at 30. The clock is read
  // here as well, so that a reading in mid-pause is shown to add no play time.
  Script().At(Next(20), [&] {
    pausedDuring = GamePaused;
    inLevelDuring = InLevel;
    GameMillisecs();
  });
  TapAt(Next(30), VkEscape);
  StartDrawRecording();
  EXPECT_EQ(PauseMenu->Run(), 1);
  StopDrawRecording();
  EXPECT_EQ(pausedDuring, 1);
  EXPECT_EQ(inLevelDuring, 0) << "focus handling must not resume the held effects";
  EXPECT_EQ(GamePaused, 0);
  EXPECT_EQ(InLevel, 1);
  EXPECT_EQ(TimeStopActive, 0);
  EXPECT_EQ(GameMillisecs(), before) << "the pause does not count as play time";

  // The veil is told from other rectangles by being black and 100 px wider than the screen. Its
  // alphas are collected over the whole run: 0 to 5 fade in, 6 to 11 fade out.
  std::vector<float> veils;
  for (const auto& d : RecordedDraws())
    if (d.kind == TDrawKind::Rect && d.r == 0 && d.g == 0 && d.b == 0 &&
        d.width == ScreenWidth() + 100)
      veils.push_back(d.alpha);
  ASSERT_EQ(veils.size(), 12u) << "six frames in, six frames out";
  EXPECT_FLOAT_EQ(veils[0], 1.0f);
  // Steps of 0.2 need not land on exactly zero in floating point, hence the tolerance.
  EXPECT_NEAR(veils[5], 0.0f, 1e-5);
  EXPECT_FLOAT_EQ(veils[6], 0.0f);
  EXPECT_FLOAT_EQ(veils[11], 1.0f) << "the last fade-out frame is black";
}

TEST_F(PauseMenuTest, EffectsAreHeldWhileTheMusicPlaysOn) {
  if (!StartMusicLibrary()) GTEST_SKIP() << "no audio device";
  std::filesystem::create_directories("Media/Sound");
  WriteSilentWav("Media/Sound/loop.ogg", 22050);
  Resources->AddSound("Media/Sound/loop.ogg", "engine", 1, "Game");
  Resources->LoadGroup("Game", 0);
  const ChannelPtr engine = PlaySound("engine", 0);
  ASSERT_TRUE(engine);
  bool pausedDuring = false;
  // Sampled while the menu is up, two frames before the Esc that ends it.
  Script().At(Next(10), [&] { pausedDuring = ChannelIsPaused(engine); });
  TapAt(Next(12), VkEscape);
  EXPECT_EQ(PauseMenu->Run(), 1);
  EXPECT_TRUE(pausedDuring);
  EXPECT_FALSE(ChannelIsPaused(engine));
  // Still playing after the menu means the effect was held and taken up again, not stopped.
  EXPECT_TRUE(ChannelIsPlaying(engine));
  StopAllSounds();
}

TEST_F(PauseMenuTest, StaleKeysAndEnterOverNoButtonDoNothing) {
  // These keys are queued before Run starts, so the menu has to drop them. The Enter at 12 is
  // fresh, but the pointer rests at 900, 100, away from the buttons.
  InjectKeyDown(VkEscape);
  InjectKeyUp(VkEscape);
  InjectKeyDown(VkEnter);
  InjectKeyUp(VkEnter);
  TapAt(Next(12), VkEnter);
  TapAt(Next(20), VkEscape);
  EXPECT_EQ(PauseMenu->Run(), 1);
  // Had the stale Esc been taken, Run would have returned well before frame 20.
  EXPECT_GE(FrameBoundaryCount(), 20) << "only the fresh Esc closed it";
  EXPECT_EQ(help_->runs, 0);
  EXPECT_EQ(exits_, 0);
}

TEST_F(PauseMenuTest, FocusWrapsAndMovesThePointer) {
  const TButton& back = PauseMenu->backButton;
  const TButton& exit = PauseMenu->exitButton;
  std::vector<std::pair<int32_t, int32_t>> pointer;
  auto sample = [&] { pointer.emplace_back(MousePosX(), MousePosY()); };
  const int32_t f = Next(10);
  // The order is back to game, main menu, help, exit, with the focus starting on the first: four
  // Downs at f, f + 2, f + 4 and f + 6 go once round. The sample at f + 9 comes after the last of
  // them and before the Up.
  for (int32_t i = 0; i < 4; ++i) TapAt(f + 2 * i, VkDown);
  Script().At(f + 9, sample);
  TapAt(f + 10, VkUp);
  Script().At(f + 12, sample);
  TapAt(f + 14, VkEscape);
  EXPECT_EQ(PauseMenu->Run(), 1);
  ASSERT_EQ(pointer.size(), 2u);
  EXPECT_EQ(pointer[0], std::make_pair(back.x + back.width / 2, back.y + back.height / 2))
      << "four times Down comes back to back-to-game";
  EXPECT_EQ(pointer[1], std::make_pair(exit.x + exit.width / 2, exit.y + exit.height / 2))
      << "Up from back-to-game selects exit";
  // The button takes the 200 px of its plate, not the 150 px of its caption, so the centres above
  // are 100 px from the left edge.
  EXPECT_EQ(back.width, 200);
}

TEST_F(PauseMenuTest, MainMenuNeedsTheConfirmation) {
  const int32_t f = Next(10);
  // One Down leads from back to game to main menu. The Esc at f + 6 only answers the question;
  // were it to close the pause menu, Run would return 1 instead of 2.
  TapAt(f, VkDown);
  TapAt(f + 2, VkEnter);   // main menu: the question opens
  TapAt(f + 6, VkEscape);  // no
  TapAt(f + 10, VkEnter);  // the focus stayed on main menu
  TapAt(f + 14, VkLeft);   // pointer to yes
  TapAt(f + 16, VkEnter);
  InLevel = 1;
  EXPECT_EQ(PauseMenu->Run(), 2);
  EXPECT_EQ(InLevel, 0) << "leaving for the main menu does not resume the level";
  EXPECT_EQ(GamePaused, 0);
}

TEST_F(PauseMenuTest, ExitAsksAndRunsTheShutdownOnYes) {
  const int32_t f = Next(10);
  // Up from the first button wraps round to exit, the last one.
  TapAt(f, VkUp);
  TapAt(f + 2, VkEnter);
  TapAt(f + 4, VkRight);  // no
  TapAt(f + 6, VkEnter);
  // Down wraps from exit to back to game and Up returns, which puts the pointer on exit again for
  // the second Enter.
  TapAt(f + 8, VkDown);  // the pointer was left on no: back to exit by the keys
  TapAt(f + 10, VkUp);
  TapAt(f + 12, VkEnter);  // ask again
  TapAt(f + 14, VkLeft);   // yes
  TapAt(f + 16, VkEnter);
  // The counting callback returns, so the menu is still open after the yes and needs this Esc; the
  // result is then 1.
  TapAt(f + 22, VkEscape);
  EXPECT_EQ(PauseMenu->Run(), 1);
  EXPECT_EQ(exits_, 1);
}

TEST_F(PauseMenuTest, ItsDialogWaitsForTheTimerEveryFrame) {
  // The dialog stays open for about ten frames, which gives the check several waits to look at,
  // and Esc then answers no, which is 0.
  TapAt(Next(10), VkEscape);
  ExpectEveryFrameWaitsATick([] { EXPECT_EQ(PauseMenu->AskYesNo("Exit?", ""), 0); });
}

TEST_F(PauseMenuTest, HelpOpensFromThePauseMenu) {
  const int32_t f = Next(10);
  TapAt(f, VkDown);
  // The second Down reaches help, the third button. The counting viewer returns at once, so the
  // later Esc goes to the pause menu.
  TapAt(f + 2, VkDown);
  TapAt(f + 4, VkEnter);
  TapAt(f + 8, VkEscape);
  EXPECT_EQ(PauseMenu->Run(), 1);
  EXPECT_EQ(help_->runs, 1);
}

TEST_F(PauseMenuTest, CreatingItLetsTheLevelReachIt) {
  // Both hooks are asserted first so that the test stops before calling one that is not set.
  ASSERT_TRUE(FrontEndHooks.runPauseMenu);
  ASSERT_TRUE(LevelScreenHooks.drawTextShadowed);
  TapAt(Next(10), VkEscape);
  EXPECT_EQ(FrontEndHooks.runPauseMenu(), 1);
}

// Every frame of both fades shows the whole menu under the veil: the footer, the spotlight, the
// title plate and the pointer are there from the first frame, in the menu's order, and only the
// veil's alpha steps.
TEST_F(PauseMenuTest, FadesShowTheTopLayerUnderTheVeilInEveryFrame) {
  TGameFonts fonts;
  ASSERT_TRUE(fonts.Loaded()) << "the game's font is not built";
  // The plate is reached through a global pointer, which the test clears at its end together with
  // the settings.
  TitlePlateImage = RegisterImage("TitlePlate", MakeSolidImage(300, 120, Argb(255, 9, 9, 9)));
  Cursor->Init("cursor", "Shad1", "Shad2");
  Settings.brightnessSlider = 0.2f;
  InjectMouseMove(400, 300);
  // Widths and line heights are those of the font selected at the moment, so the small font must
  // be chosen before the footer is measured.
  SelectTextFont(SmallFont);
  const int32_t footerX = SCREEN_WIDTH / 2 - MeasureTextWidth(FooterText) / 2;
  const int32_t footerY = SCREEN_HEIGHT - FontLineHeight() - 10;
  SelectTextFont(NormalFont);
  struct TCase {
    const char* fade;
    std::function<void()> run;
    std::vector<float> veils;
  };
  // Six frames include both ends of the fade: from 1 to 0 in steps of 0.2 going in, and the same
  // values backwards going out.
  const TCase cases[] = {
      {"in", [] { PauseMenu->FadeIn(); }, {1.0f, 0.8f, 0.6f, 0.4f, 0.2f, 0.0f}},
      {"out", [] { PauseMenu->FadeOut(); }, {0.0f, 0.2f, 0.4f, 0.6f, 0.8f, 1.0f}},
  };
  for (const TCase& c : cases) {
    // The veil is the last thing drawn in a frame, so cutting after each one gives one piece per
    // frame. Anything drawn over it would fall into the next piece and upset the count or the
    // order.
    const auto frames = SplitAfter(PictureDrawsOf(c.run), [](const TDrawRecord& d) {
      return d.kind == TDrawKind::Rect && d.width == static_cast<float>(SCREEN_WIDTH + 100);
    });
    ASSERT_EQ(frames.size(), c.veils.size()) << c.fade;
    for (size_t f = 0; f < frames.size(); ++f) {
      // clang-format off
      const TDrawRow top[] = {
          {"text " + FooterText, static_cast<float>(footerX), static_cast<float>(footerY), 1, 0, AnyColour, AnyAlpha},
          {"Shad1", 400, 300, 1, 0, Plain, 0.7f},
          {"TitlePlate", 580, 50, 1, 0, Plain, 1},
          {"cursor", 400, 300, 1, 0, Plain, 1},
          {"fill", -50, -50, 1, 0, Black, c.veils[f]},
      };
      // clang-format on
      EXPECT_TRUE(DrawsIncludeInOrder(frames[f], top)) << "fade " << c.fade << ", frame " << f;
    }
  }
  TitlePlateImage = nullptr;
  Settings = TSettings{};
}

// The still behind the menu (the backdrop, the frame over it, the plate's and an earned medal's
// shadows, the medal) under the four buttons, and the dialog over them: its box, both lines
// centred on 500, the answers, then footer, spotlight, plate and pointer.
TEST_F(PauseMenuTest, BackgroundAndDialogDrawTheirLayersInOrder) {
  TGameFonts fonts;
  ASSERT_TRUE(fonts.Loaded()) << "the game's font is not built";
  TitlePlateImage = RegisterImage("TitlePlate", MakeSolidImage(300, 120, Argb(255, 9, 9, 9)));
  RegisterImage("MedalChapter2", MakeSolidImage(40, 40, Argb(255, 200, 180, 20)));
  // The pause menu borrows its backdrop and frame pictures from the main menu, so one has to
  // exist, though it is not run.
  MainMenu = std::make_unique<TMainMenu>();
  MainMenu->backImage = RegisterImage("BackImage", MakeSolidImage(64, 64, Argb(255, 1, 1, 1)));
  MainMenu->menuBackImage = RegisterImage("MenuBack", MakeSolidImage(64, 64, Argb(255, 2, 2, 2)));
  MedalChapter2Earned = 1;
  Cursor->Init("cursor", "Shad1", "Shad2");
  Settings.brightnessSlider = 0.2f;
  InjectMouseMove(400, 300);
  const auto lineX = [](const char* line) {
    return static_cast<float>(500 - MeasureTextWidth(line) / 2);
  };
  // The mouse position must match the injected one, since the shadows depend on it.
  auto parallax = [](float x, float y, float depth) {
    return ParallaxShadowAt(x, y, depth, 400, 300);
  };
  // For the plate this gives 585 + 185 * 0.005 = 585.925 and 50 - 250 * 0.005 = 48.75.
  const auto [plateX, plateY] = parallax(585, 50, 0.005f);
  // The medal's shadow starts 5 px right of and below the medal and is drawn towards smaller
  // values, as the mouse is further right and down: 153.775 and 43.725.
  const auto [medalX, medalY] = parallax(155, 45, 0.005f);
  // clang-format off
  const TDrawRow rows[] = {
      {"BackImage", 50, 0, 1, 0, Plain, 1, TBlendMode::Solid},
      {"MenuBack", 0, 0, 1, 0, Plain, 1},
      {"TitlePlate", plateX, plateY, 1, 0, Black, 0.3f},
      {"MedalChapter2", medalX, medalY, 1, 0, Black, 0.3f},
      {"MedalChapter2", 150, 40, 1, 0, Plain, 1},
      {"Button", 195, 410, 1, 0, AnyColour, 1},
      {"Button", 195, 460, 1, 0, AnyColour, 1},
      {"Button", 195, 510, 1, 0, AnyColour, 1},
      {"Button", 195, 560, 1, 0, AnyColour, 1},
      {"YesNo", 345, 286, 1, 0, AnyColour, 1},
      {"text Leave the game?", lineX("Leave the game?"), 350, 1, 0, Plain, 1},
      {"text Progress is kept", lineX("Progress is kept"), 370, 1, 0, Plain, 1},
      {"Yes", 373, 408, 1, 0, AnyColour, 1},
      {"No", 513, 408, 1, 0, AnyColour, 1},
      {"Shad1", 400, 300, 1, 0, Plain, 0.7f},
      {"TitlePlate", 580, 50, 1, 0, Plain, 1},
      {"cursor", 400, 300, 1, 0, Plain, 1},
  };
  // clang-format on
  TapAt(Next(1), VkEscape);
  int32_t answer = -1;
  // The dialog is called directly, without Run, so no fades are recorded and the one Esc is enough
  // to end it.
  const auto draws =
      PictureDrawsOf([&] { answer = PauseMenu->AskYesNo(StringTable[27], StringTable[28]); });
  EXPECT_EQ(answer, 0);
  EXPECT_TRUE(DrawsIncludeInOrder(draws, rows));
  for (const TDrawRecord& d : draws) {
    if (d.kind == TDrawKind::Image && d.image == MainMenu->backImage) {
      EXPECT_EQ(d.originX, 0.0f) << "the backdrop is placed by its own position";
    }
  }
  // TearDown in this fixture does not reset the main menu or these globals, so the test does it
  // itself.
  MainMenu.reset();
  TitlePlateImage = nullptr;
  MedalChapter2Earned = 0;
  Settings = TSettings{};
}

}  // namespace
