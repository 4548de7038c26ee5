#include <filesystem>
#include <memory>
#include <vector>

#include "harness/draw_table.h"
#include "menu_fixture.h"
#include "platform/draw_record.h"
#include "startup.h"

namespace {

using MainMenuTest = TMenuTest;

struct TPanelState {
  int32_t x;
  int32_t page;
  bool operator==(const TPanelState&) const = default;
};

std::ostream& operator<<(std::ostream& out, const TPanelState& s) {
  return out << "(" << s.x << ", " << s.page << ")";
}

std::vector<TPanelState> Trace(int32_t frames) {
  std::vector<TPanelState> trace;
  for (int32_t i = 0; i < frames; ++i) {
    MainMenu->RunFrame();
    trace.push_back({MainMenu->panelX, MainMenu->currentPage});
  }
  return trace;
}

void Append(std::vector<TPanelState>& v, int32_t from, int32_t to, int32_t step, int32_t page) {
  for (int32_t x = from; step > 0 ? x <= to : x >= to; x += step) v.push_back({x, page});
}

TEST_F(MainMenuTest, PanelOpensSwapsPagesAndClosesFrameByFrame) {
  Frames(2);
  ASSERT_EQ(Menu().panelX, PanelClosedX);
  ASSERT_EQ(Menu().panelCounter, 50) << "the closed menu waits with its counter at 50";

  // From the closed menu the page shows at once and the panel runs out, bounces and settles.
  ClickOn(Menu().optionsButton);
  std::vector<TPanelState> open = {{130, PageOptions}};
  Append(open, 145, 400, 15, PageOptions);
  open.push_back({400, PageOptions});
  Append(open, 398, 384, -2, PageOptions);
  Append(open, 385, 400, 1, PageOptions);
  open.push_back({400, PageOptions});
  open.push_back({400, PageOptions});
  EXPECT_EQ(Trace(static_cast<int32_t>(open.size())), open);
  EXPECT_EQ(Menu().panelPhase, 4);

  // Another page: in at 15 a frame, the old page for 11 frames at the left, out on the 21st.
  ClickOn(Menu().statisticsButton);
  std::vector<TPanelState> swap;
  Append(swap, 385, 145, -15, PageOptions);
  for (int32_t counter = 1; counter <= 21; ++counter)
    swap.push_back({130, counter > 10 ? PageStatistics : PageOptions});
  swap.push_back({145, PageStatistics});
  EXPECT_EQ(Trace(static_cast<int32_t>(swap.size())), swap);

  // The page that is open closes the panel: after 11 frames at the left the page is gone.
  for (int32_t i = 0; i < 100 && Menu().panelPhase != 4; ++i) Frames(1);
  ASSERT_EQ(Menu().panelPhase, 4) << "the panel never came to rest";
  ClickOn(Menu().statisticsButton);
  std::vector<TPanelState> close;
  Append(close, 385, 145, -15, PageStatistics);
  for (int32_t counter = 1; counter <= 10; ++counter) close.push_back({130, PageStatistics});
  close.push_back({130, PageNone});
  close.push_back({130, PageNone});
  EXPECT_EQ(Trace(static_cast<int32_t>(close.size())), close);
  EXPECT_EQ(Menu().panelCounter, 50);
}

class TCountingHelp : public THelpViewer {
 public:
  void Run() override { ++runs; }
  int32_t runs = 0;
};

// An Escape that reaches the game while the dialog draws its frame, after the frame's clearing.
void EscapeWhileDrawing(TRecordingMenu& menu, int32_t frame) {
  Script().At(frame, [&menu] {
    menu.onNextDraw = [] {
      InjectKeyDown(VkEscape);
      InjectKeyUp(VkEscape);
    };
  });
}

TEST_F(MainMenuTest, EachMainButtonLeadsWhereItsCaptionSays) {
  auto help = std::make_unique<TCountingHelp>();
  TCountingHelp* counted = help.get();
  HelpViewer = std::move(help);
  const Image dialog = Resources->GetImage("YesNo");
  ASSERT_TRUE(dialog);
  struct TCase {
    const char* caption;
    TButton TMainMenu::*button;
    int32_t page;  // the page the panel opens on, or PageNone
    bool help;
    bool asksToExit;
  } cases[] = {
      {"Play", &TMainMenu::playButton, PagePlaySetup, false, false},
      {"Options", &TMainMenu::optionsButton, PageOptions, false, false},
      {"Statistics", &TMainMenu::statisticsButton, PageStatistics, false, false},
      {"Credits", &TMainMenu::creditsButton, PageCredits, false, false},
      {"Help", &TMainMenu::helpButton, PageNone, true, false},
      {"Exit", &TMainMenu::exitButton, PageNone, false, true},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.caption);
    // From the closed menu each time.
    Menu().requestedPage = Menu().currentPage = PageNone;
    Frames(2);
    counted->runs = 0;
    Script().Clear();
    Script().FailAt(FrameBoundaryCount() + 100, "the menu did not come back");
    // The exit question is answered no.
    if (c.asksToExit) EscapeWhileDrawing(Menu(), FrameBoundaryCount() + 4);
    StartDrawRecording();
    ClearRecordedDraws();
    ClickOn(Menu().*c.button);
    Frames(2);
    StopDrawRecording();
    bool asked = false;
    for (const TDrawRecord& d : RecordedDraws()) asked = asked || d.image == dialog;
    ClearRecordedDraws();
    EXPECT_EQ(Menu().requestedPage, c.page);
    EXPECT_EQ(counted->runs, c.help ? 1 : 0);
    EXPECT_EQ(asked, c.asksToExit);
    EXPECT_EQ(Menu().exitRequested, 0);
    InjectMouseMove(900, 100);
    Frames(1);
  }
  Script().Clear();
  HelpViewer.reset();
}

TEST_F(MainMenuTest, ArrowKeysWrapTheFocusAndMoveThePointer) {
  // clang-format off
  const struct {
    std::vector<int32_t> keys;
    int32_t focus;
    const TButton* button;
  } steps[] = {
      {{VkUp},           6, &Menu().exitButton},  // from no focus, Up selects Exit
      {{VkDown},         1, &Menu().playButton},
      {{VkDown},         2, &Menu().optionsButton},
      {{VkUp},           1, &Menu().playButton},
      {{VkUp},           6, &Menu().exitButton},
      {{VkDown, VkDown}, 1, &Menu().playButton},  // one hit a frame, however many presses
      {{VkDown, VkUp},   1, &Menu().playButton},  // both act in one frame
  };
  // clang-format on
  for (const auto& step : steps) {
    for (const int32_t key : step.keys) TapKey(key);
    Frames(1);
    EXPECT_EQ(Menu().focusIndex, step.focus);
    EXPECT_EQ(MousePosX(), step.button->x + step.button->width / 2);
    EXPECT_EQ(MousePosY(), step.button->y + step.button->height / 2);
  }
  // Enter clicks what the keys put the pointer on.
  TapKey(VkDown);
  Frames(1);
  TapKey(VkEnter);
  Frames(1);
  EXPECT_EQ(Menu().requestedPage, PageOptions);
}

// Runs the dialog with a guard that ends it should it never answer.
int32_t AskGuarded() {
  Script().At(FrameBoundaryCount() + 200, [] { throw TEndProgram{99}; });
  try {
    return MainMenu->AskYesNo("Quit?");
  } catch (const TEndProgram&) {
    return -2;
  }
}

TEST_F(MainMenuTest, DialogAnswersByKeysAndPointerAndForgetsEarlierPresses) {
  const int32_t yesX = Menu().yesButton.x + Menu().yesButton.width / 2;
  const int32_t yesY = Menu().yesButton.y + Menu().yesButton.height / 2;
  struct TCase {
    const char* what;
    std::vector<int32_t> keys;  // one a frame, from the dialog's second frame
    int32_t answer;
  };
  const TCase cases[] = {
      {"Escape between frames is no", {VkEscape}, 0},
      {"Left then Enter is yes", {VkLeft, VkEnter}, 1},
      {"Right then Enter is no", {VkRight, VkEnter}, 0},
      {"Left, Right, Enter is no", {VkLeft, VkRight, VkEnter}, 0},
  };
  for (const TCase& c : cases) {
    Script().Clear();
    InjectMouseMove(900, 100);
    const int32_t first = FrameBoundaryCount() + 2;
    for (size_t i = 0; i < c.keys.size(); ++i)
      Script().PressKey(first + static_cast<int32_t>(i), c.keys[i]);
    EXPECT_EQ(AskGuarded(), c.answer) << c.what;
  }

  // Escape arriving in the middle of a frame is no.
  Script().Clear();
  EscapeWhileDrawing(Menu(), FrameBoundaryCount() + 2);
  EXPECT_EQ(AskGuarded(), 0);

  // An Enter pressed before the dialog opened, with the pointer on Yes, does not answer.
  Script().Clear();
  InjectMouseMove(yesX, yesY);
  PumpEvents();
  TapKey(VkEnter);
  PumpEvents();
  Script().PressKey(FrameBoundaryCount() + 4, VkEscape);
  EXPECT_EQ(AskGuarded(), 0);

  // A click on Yes answers yes.
  Script().Clear();
  Script().Click(FrameBoundaryCount() + 3);
  EXPECT_EQ(AskGuarded(), 1);
}

TEST_F(MainMenuTest, DialogWaitsForTheTimerEveryFrame) {
  Script().PressKey(FrameBoundaryCount() + 10, VkEscape);
  ExpectEveryFrameWaitsATick([] { EXPECT_EQ(AskGuarded(), 0); });
}

TEST_F(MainMenuTest, ExitConfirmedShutsDownInOrderAndEnds) {
  ResetProgramForTest();
  Script().FailAt(FrameBoundaryCount() + 100, "the exit question is still open: keys went astray");
  ClickOn(Menu().exitButton);
  Script().PressKey(FrameBoundaryCount() + 3, VkEscape);
  Frames(2);
  EXPECT_EQ(Menu().exitRequested, 0) << "no keeps the menu running";
  EXPECT_FALSE(std::filesystem::exists("scores.dat.tmp"));

  Settings.soundSlider = 0.25f;
  ClickOn(Menu().exitButton);
  Script().PressKey(FrameBoundaryCount() + 3, VkLeft);
  Script().PressKey(FrameBoundaryCount() + 4, VkEnter);
  int32_t code = -1;
  try {
    Frames(1);
  } catch (const TEndProgram& end) {
    code = end.code;
  }
  EXPECT_EQ(code, 0);
  EXPECT_EQ(StartupTrace, (std::vector<std::string>{"StopMusic", "SaveSettings", "SaveScores",
                                                    "StopMusicLibrary"}));
  TSettings written;
  ReadConfigValues(OpenFileRead("config.cfg"), written);
  EXPECT_FLOAT_EQ(written.soundSlider, 0.25f) << "the live setting is what shutdown writes";
  ResetProgramForTest();
}

std::vector<float> VeilAlphas() {
  std::vector<float> alphas;
  for (const TDrawRecord& r : RecordedDraws()) {
    if (r.kind == TDrawKind::Rect && r.width == SCREEN_WIDTH + 100 && r.r == 0)
      alphas.push_back(r.alpha);
  }
  return alphas;
}

TEST_F(MainMenuTest, FadesRunTwentyVeiledFrames) {
  StartDrawRecording();
  Menu().FadeOut();
  std::vector<float> out = VeilAlphas();
  ClearRecordedDraws();
  Menu().currentPage = PageOptions;
  Menu().FadeIn();
  std::vector<float> in = VeilAlphas();
  StopDrawRecording();
  ASSERT_EQ(out.size(), 21u) << "20 frames and one black one";
  EXPECT_FLOAT_EQ(out.front(), 0.0f);
  EXPECT_NEAR(out[19], 0.95f, 1e-5);
  EXPECT_FLOAT_EQ(out[20], 1.0f);
  ASSERT_EQ(in.size(), 20u);
  EXPECT_FLOAT_EQ(in.front(), 1.0f);
  EXPECT_NEAR(in.back(), 0.05f, 1e-5);
  EXPECT_EQ(Menu().currentPage, PageNone);
  EXPECT_EQ(DrawAlpha(), 1.0f);
}

// Menu pictures in the order the player sees them, with the pointer at (900, 100): a running
// frame (backdrop, panel, frame over them, the plate's and a medal's parallax shadows, the main
// buttons, footer, spotlight, plate, pointer); every fade frame the same under its veil; the
// dialog's box over its shadow with its question centred on 500, its answers, then the top.
TEST_F(MainMenuTest, MenuFadeAndDialogDrawTheirLayersInOrder) {
  TGameFonts fonts;
  ASSERT_TRUE(fonts.Loaded()) << "the game's font is not built";
  TitlePlateImage = RegisterImage("TitlePlate", MakeSolidImage(300, 120, Argb(255, 9, 9, 9)));
  RegisterImage("MedalChapter1", MakeSolidImage(40, 40, Argb(255, 200, 180, 20)));
  MedalChapter1Earned = 1;
  Settings.brightnessSlider = 0.2f;
  Cursor->Init("cursor", "Shad1", "Shad2");
  ASSERT_NO_FATAL_FAILURE(OpenPage(Menu().optionsButton));
  StringTable.Resize(30);
  StringTable.Set(19, "Leave the game?");
  SelectTextFont(SmallFont);
  const auto footerX = static_cast<float>(SCREEN_WIDTH / 2 - MeasureTextWidth(FooterText) / 2);
  const auto footerY = static_cast<float>(SCREEN_HEIGHT - FontLineHeight() - 10);
  SelectTextFont(NormalFont);
  // Halved as a real: the box's question may sit on a half pixel.
  const float questionX = 500 - static_cast<float>(MeasureTextWidth("Leave the game?")) / 2;
  const std::string footer = "text " + FooterText;
  auto parallax = [](float x, float y, float depth) {
    return ParallaxShadowAt(x, y, depth, 900, 100);
  };
  const auto [plateX, plateY] = parallax(585, 50, 0.005f);
  const auto [medalX, medalY] = parallax(55, 45, 0.005f);
  const auto [boxX, boxY] = parallax(345, 286, 0.01f);
  // clang-format off
  const std::vector<TDrawRow> under = {
      {"BackImage", 50, 0, 1, 0, Plain, 1},
      {"PanelBut", 400, 355, 1, 0, Plain, 1},
      {"MenuBack", 0, 0, 1, 0, Plain, 1},
      {"TitlePlate", plateX, plateY, 1, 0, Black, 0.3f},
      {"MedalChapter1", medalX, medalY, 1, 0, Black, 0.3f},
      {"MedalChapter1", 50, 40, 1, 0, Plain, 1},
      {"Button", 195, 390, 1, 0, AnyColour, 1},
      {"Button", 195, 435, 1, 0, AnyColour, 1},
      {"Button", 195, 480, 1, 0, AnyColour, 1},
      {"Button", 195, 525, 1, 0, AnyColour, 1},
      {"Button", 195, 570, 1, 0, AnyColour, 1},
      {"Button", 195, 615, 1, 0, AnyColour, 1},
  };
  const std::vector<TDrawRow> top = {
      {footer, footerX, footerY, 1, 0, AnyColour, AnyAlpha},
      {"Shad1", 900, 100, 1, 0, Plain, 0.7f},
      {"TitlePlate", 580, 50, 1, 0, Plain, 1},
      {"cursor", 900, 100, 1, 0, Plain, 1},
  };
  const std::vector<TDrawRow> dialog = {
      {"YesNo", boxX, boxY, 1, 0, Black, 0.3f},
      {footer, footerX, footerY, 1, 0, AnyColour, AnyAlpha},
      {"YesNo", 345, 286, 1, 0, White, 1},
      {"text Leave the game?", questionX, 350, 1, 0, AnyColour, 1},
      {"Yes", 373, 408, 1, 0, AnyColour, 1},
      {"No", 513, 408, 1, 0, AnyColour, 1},
      {"Shad1", 900, 100, 1, 0, Plain, 0.7f},
      {"TitlePlate", 580, 50, 1, 0, Plain, 1},
      {"cursor", 900, 100, 1, 0, Plain, 1},
  };
  // clang-format on
  auto then = [](std::vector<TDrawRow> rows, const std::vector<TDrawRow>& more) {
    rows.insert(rows.end(), more.begin(), more.end());
    return rows;
  };
  const std::vector<TDrawRow> frame = then(under, top);
  EXPECT_TRUE(DrawsIncludeInOrder(PictureDrawsOf([] { MainMenu->RunFrame(); }), frame));

  const auto veiled = [](const TDrawRecord& d) {
    return d.kind == TDrawKind::Rect && d.width == static_cast<float>(SCREEN_WIDTH + 100);
  };
  const auto fadeOut = SplitAfter(PictureDrawsOf([this] { Menu().FadeOut(); }), veiled);
  ASSERT_EQ(fadeOut.size(), 21u);
  for (size_t f = 0; f < 20; ++f) {
    const TDrawRow veil{"fill", -50, -50, 1, 0, Black, 0.05f * static_cast<float>(f)};
    EXPECT_TRUE(DrawsIncludeInOrder(fadeOut[f], then(frame, {veil}))) << "fade-out frame " << f;
  }
  const TDrawRow black{"fill", -50, -50, 1, 0, Black, 1};
  EXPECT_TRUE(DrawsAsRows(fadeOut[20], std::span(&black, 1))) << "then one black frame";

  // Escape struck while the dialog's first frame is drawn: that frame answers no.
  Menu().onNextDraw = [] { InjectKeyDown(VkEscape); };
  int32_t answer = -1;
  const auto asked = PictureDrawsOf([&] { answer = Menu().AskYesNo(StringTable[19]); });
  InjectKeyUp(VkEscape);
  EXPECT_EQ(answer, 0);
  EXPECT_TRUE(DrawsIncludeInOrder(asked, then(under, dialog)));
  TitlePlateImage = nullptr;
  MedalChapter1Earned = 0;
}

}  // namespace
