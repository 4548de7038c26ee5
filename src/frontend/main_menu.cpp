/*
 * Runs the main menu as an endless frame loop: draw the scene, turn input into one click value,
 * let the buttons test it, then move the sliding panel. A pressed button only records a request in
 * requestedPage, helpRequested or exitRequested. MovePanel carries out page requests over many
 * frames, while help and exit run as modal screens after the frame has been presented. Keyboard
 * and joystick have no path of their own to the buttons: they move the mouse pointer and produce a
 * click. The fades and the yes/no question redraw the same menu with its main buttons inactive.
 */
#include "frontend/frontend.h"
#include "frontend/help_viewer.h"

std::unique_ptr<TMainMenu> MainMenu;

namespace {

constexpr int32_t PanelY = 355;
constexpr int32_t PanelStep = 15;
constexpr int32_t FocusCount = 6;
constexpr float FadeStep = 0.05f;
constexpr int32_t ExitQuestion = 19;

void DrawTitlePlateAndCursor() {
  DrawFooter();
  if (Cursor) Cursor->DrawSpotlight();
  DrawImageAt(TitlePlateImage, 580, 50);
  if (Cursor) Cursor->Draw();
}

// Leaves the colour white but the alpha at the veil's value, so code that draws after it has to
// set its own alpha.
void DrawVeil(float alpha) {
  SetBlendMode(TBlendMode::Alpha);
  SetDrawScale(1, 1);
  SetDrawAlpha(alpha);
  SetDrawColor(0, 0, 0);
  FillRectAt(-50, -50, SCREEN_WIDTH + 100, SCREEN_HEIGHT + 100);
  SetDrawColor(255, 255, 255);
}

}  // namespace

void DrawEarnedMedals() {
  const struct {
    int32_t earned;
    const char* image;
    int32_t x, y;
  } medals[] = {{MedalChapter1Earned, "MedalChapter1", 50, 40},
                {MedalChapter2Earned, "MedalChapter2", 150, 40},
                {MedalChapter3Earned, "MedalChapter3", 250, 60},
                {MedalCompleteEarned, "MedalComplete", 360, 60}};
  for (const auto& medal : medals) {
    if (medal.earned != 0 && Resources)
      DrawShadowedIcon(Resources->GetImage(medal.image), medal.x, medal.y);
  }
}

void CreateMainMenu() {
  if (!MainMenu) MainMenu = std::make_unique<TMainMenu>();
}

// Does not return: the loop in Run has no way out, and a confirmed exit ends the program from
// inside it.
void RunMainMenu() {
  CreateMainMenu();
  MainMenu->Run();
}

// The boxes and sliders get the addresses of their settings, not the values, so the menu can be
// made before LoadSettings has run. CreateWidgets passes the loaded values later.
TMainMenu::TMainMenu()
    : soldiersBox(&Settings.soldiersBox),
      speechBox(&Settings.speechBox),
      windowedBox(&Settings.windowedBox),
      musicSlider(&Settings.musicSlider),
      soundSlider(&Settings.soundSlider),
      brightnessSlider(&Settings.brightnessSlider),
      effectsSlider(&Settings.effectsSlider) {}

int32_t TMainMenu::ReadWindowedSetting() {
  // Value 8, after one integer, four reals and two integers; a flag, so 0 or 1.
  const char* const path = "config.cfg";
  if (PathKindOf(path) != 1) return 0;
  StreamPtr stream = OpenFileRead(path);
  // The seven values before it take 4 bytes each, so the flag sits at bytes 28 to 31 and the file
  // needs at least 32. A shorter file counts as not windowed, like a missing one.
  if (!stream || StreamSize(stream) < 32) return 0;
  StreamSetPos(stream, 28);
  const int32_t windowed = StreamReadI32(stream) != 0 ? 1 : 0;
  StreamClose(stream);
  return windowed;
}

void TMainMenu::Run() {
  StartRun();
  for (;;) RunFrame();
}

// LoadSettings has to come before CreateWidgets, which takes the starting state of the boxes and
// sliders from Settings, Difficulty and the two volumes. SoldiersChoice is then copied from the
// box just set up.
void TMainMenu::StartRun() {
  LoadScores();
  LoadSettings();
  panelX = PanelClosedX;
  panelSpeed = 0;
  panelCounter = 0;
  panelPhase = 0;
  exitRequested = 0;
  CreateWidgets();
  SoldiersChoice = soldiersBox.ticked;
  if (Resources) {
    menuBackImage = Resources->GetImage("MenuBack");
    panelImage = Resources->GetImage("PanelBut");
    backImage = Resources->GetImage("BackImage");
  }
  // The callback holds a pointer to this menu and reads backImage at each call, so the menu must
  // live as long as the callback is in use.
  SetMenuBackdropSource([this] { return backImage; });
  PlayMusic(MenuTrack);
  if (Cursor) Cursor->Init("cursor", "Shad1", "Shad2");
  pressedButton = 0;
  InLevel = 0;
}

void TMainMenu::CreateWidgets() {
  const std::string background = "Button";
  // The fourth argument of these six main buttons equals the number DrawMainButtons stores in
  // pressedButton; keep the two in step.
  playButton.Init("Play", 195, 390, 1, 0, 0, 1, 0, background, 0);
  optionsButton.Init("Options", 195, 435, 2, 0, 0, 1, 0, background, 0);
  statisticsButton.Init("Statistics", 195, 480, 3, 0, 0, 1, 0, background, 0);
  creditsButton.Init("Credits", 195, 525, 5, 0, 0, 1, 0, background, 0);
  helpButton.Init("HelpB", 195, 570, 6, 0, 0, 1, 0, background, 0);
  exitButton.Init("Exit", 195, 615, 4, 0, 0, 1, 0, background, 0);
  defaultButton.Init("Default", 560, 615, 7, 0, 0, 1, 1, background, 0);
  startButton.Init("StartText", 610, 615, 8, 0, 0, 0, 1, "", 0);
  continueButton.Init("ContinueGame", 600, 615, 9, 0, 0, 0, 1, "", 0);
  yesButton.Init("Yes", 373, 408, 10, 0, 0, 0, 0, "", 0);
  noButton.Init("No", 513, 408, 11, 0, 0, 0, 0, "", 0);
  jungleTile.Init("jungle", 545, 465, 1);
  cityTile.Init("city", 605, 465, 1);
  winterTile.Init("winter", 665, 465, 1);
  desertTile.Init("desert", 725, 465, 1);
  onePlayerBox.Init(730, 390, 1, 1);
  twoPlayerBox.Init(730, 420, 0, 1);
  // Matches the boxes above, where one player starts out ticked.
  TwoPlayerMode = 0;
  onePlayerTableBox.Init(655, 383, 1, 1);
  twoPlayerTableBox.Init(655, 403, 0, 1);
  difficultyBox1.Init(620, 550, Difficulty == 1 ? 1 : 0, 1);
  difficultyBox2.Init(620, 580, Difficulty == 2 ? 1 : 0, 1);
  difficultyBox3.Init(670, 550, Difficulty == 3 ? 1 : 0, 1);
  difficultyBox4.Init(670, 580, Difficulty == 4 ? 1 : 0, 1);
  speechBox.Init(730, 530, Settings.speechBox, 1);
  soldiersBox.Init(730, 560, Settings.soldiersBox, 1);
  windowedBox.Init(730, 590, Settings.windowedBox, 1);
  soundSlider.Init(690, 410, SoundVolume, 1);
  musicSlider.Init(690, 440, MusicVolume, 1);
  effectsSlider.Init(690, 470, Settings.effectsSlider, 1);
  brightnessSlider.Init(690, 500, Settings.brightnessSlider, 1);
  if (Resources) yesNoImage = Resources->GetImage("YesNo");
}

// Draw comes before the click is read, so while a page is being drawn click still holds the value
// of the frame before.
void TMainMenu::RunFrame() {
  ClearScreen();
  SetDrawOrigin(0, 0);
  Draw();
  click = MouseHitCount(1);
  // Enter or the joystick button counts as a mouse click at the pointer's present place, which is
  // why moving the focus also moves the pointer.
  if (click == 0 && (KeyHitCount(VkEnter) > 0 || JoyButtonHit(1, 0) != 0)) click = 1;
  UpdateMainButtons();
  if (KeyHitCount(VkDown) > 0 || JoyDownHit(1, 0) != 0) {
    // The focus runs from 1 to 6 and wraps: 6 + 1 gives 1 here, and 1 - 1 gives 6 for the upward
    // step below.
    focusIndex = focusIndex + 1 > FocusCount ? 1 : focusIndex + 1;
    FocusButton();
  }
  if (KeyHitCount(VkUp) > 0 || JoyUpHit(1, 0) != 0) {
    focusIndex = focusIndex - 1 < 1 ? FocusCount : focusIndex - 1;
    FocusButton();
  }
  DrawTitlePlateAndCursor();
  if (Joystick1Present != 0) JoyRearm(0);
  if (Joystick2Enabled != 0) JoyRearm(1);
  WaitTimerTicks(FrameTimer);
  HandleScreenshotKeys();
  PresentFrame(-1);
  // The request is cleared before the modal screen opens, so help is not opened again on the next
  // frame.
  if (helpRequested != 0) {
    helpRequested = 0;
    RunHelpViewer();
  }
  if (exitRequested != 0) ActOnExitRequest();
}

void TMainMenu::ActOnExitRequest() {
  // Only the answer 0 returns to the menu, and it must clear the request, or the question would
  // come up again after the next frame.
  if (AskYesNo(StringTable[ExitQuestion]) == 0) {
    exitRequested = 0;
    return;
  }
  requestedPage = PageNone;
  panelPhase = 0;
  Shutdown();
  ClearScreen();
  PresentFrame(-1);
  EndProgram(0);
}

void TMainMenu::Draw() {
  HandleFocusLoss();
  UpdateMusic();
  SetBlendMode(TBlendMode::Alpha);
  SetDrawAlpha(1);
  SetDrawColor(255, 255, 255);
  // MenuBack's frame is opaque: beyond its window nothing drawn under it can show.
  SetDrawClip(UncoveredBox(menuBackImage, 0, 0));
  // The panel and its page are drawn before MenuBack, so they seem to slide out from behind its
  // frame.
  DrawImageAt(backImage, 50, 0);
  DrawImageAt(panelImage, static_cast<float>(panelX), PanelY);
  switch (currentPage) {
    case PageOptions:
      DrawOptionsPage();
      break;
    case PageStatistics:
      DrawStatisticsPage();
      break;
    case PagePlaySetup:
      DrawPlaySetupPage();
      break;
    case PageCredits:
      DrawCreditsPage();
      break;
    default:
      break;
  }
  // The clip must be lifted before MenuBack is drawn, since it covers just the window and would
  // cut the frame itself away.
  ClearDrawClip();
  SetBlendMode(TBlendMode::Alpha);
  SetDrawAlpha(1);
  SetDrawColor(255, 255, 255);
  DrawImageAt(menuBackImage, 0, 0);
  DrawParallaxShadowTwin(TitlePlateImage, 585, 50, 0, 0.005f);
  DrawEarnedMedals();
}

// With withClick 0 the buttons are drawn without a click to act on, as the fades and the question
// need. pressedButton starts from 0 on each call, so a press lasts for one frame.
void TMainMenu::DrawMainButtons(int32_t withClick) {
  pressedButton = 0;
  if (playButton.Draw(withClick, 0, nullptr) != 0) pressedButton = 1;
  if (optionsButton.Draw(withClick, 0, nullptr) != 0) pressedButton = 2;
  if (statisticsButton.Draw(withClick, 0, nullptr) != 0) pressedButton = 3;
  if (creditsButton.Draw(withClick, 0, nullptr) != 0) pressedButton = 5;
  if (helpButton.Draw(withClick, 0, nullptr) != 0) pressedButton = 6;
  if (exitButton.Draw(withClick, 0, nullptr) != 0) pressedButton = 4;
}

void TMainMenu::UpdateMainButtons() {
  DrawMainButtons(click);
  if (pressedButton > 0) {
    tileIndex = 0;
    PlaySound("button_snd", 0);
  }
  auto request = [this](int32_t page) {
    // Pressing the button of the page already shown asks for no page, which closes the panel.
    // Phase 0 breaks off any opening movement still going on.
    requestedPage = currentPage == page ? PageNone : page;
    panelPhase = 0;
  };
  switch (pressedButton) {
    case 1:
      request(PagePlaySetup);
      break;
    case 2:
      request(PageOptions);
      break;
    case 3:
      request(PageStatistics);
      break;
    case 5:
      request(PageCredits);
      break;
    case 4:
      exitRequested = 1;
      pressedButton = 0;
      break;
    case 6:
      helpRequested = 1;
      break;
    default:
      break;
  }
  MovePanel();
}

// Moves the panel one step a frame. While the requested page differs from the shown one, it slides
// shut at 15 pixels a frame. Phase 1 then slides it out, phase 2 draws it back by 2 a frame, phase
// 3 brings it forward by 1, and phase 4 is rest.
void TMainMenu::MovePanel() {
  if (requestedPage != currentPage) panelSpeed = -PanelStep;
  panelX += panelSpeed;
  if (panelX <= PanelClosedX) {
    panelX = PanelClosedX;
    panelSpeed = 0;
    ++panelCounter;
    // The counter goes up once for each frame at the closed position. After a page was open it
    // starts from 0, so the content changes on the 11th such frame, out of sight, and the panel
    // sets off on the 21st.
    if (panelCounter > 10) currentPage = requestedPage;
    if (requestedPage > 0 && panelCounter > 20) {
      panelSpeed = PanelStep;
      panelCounter = 0;
      panelPhase = 1;
    }
  }
  if (panelX > PanelOpenX && panelPhase == 0) {
    panelX = PanelOpenX;
    panelSpeed = 0;
  }
  if (panelX > PanelOpenX && panelPhase == 1) {
    panelX = PanelOpenX;
    panelPhase = 2;
    panelSpeed = -2;
  }
  // The small rebound at the end of the opening: the panel falls back until it is left of 385,
  // then creeps forward to PanelOpenX.
  if (panelX < 385 && panelPhase == 2) {
    panelPhase = 3;
    panelSpeed = 1;
  }
  if (panelX > PanelOpenX && panelPhase == 3) {
    panelSpeed = 0;
    panelX = PanelOpenX;
    panelPhase = 4;
  }
  if (currentPage == PageNone && requestedPage == PageNone) {
    panelX = PanelClosedX;
    // 50 is already past both limits, so with nothing open the first request changes the page and
    // starts the panel in the same frame, without the wait.
    panelCounter = 50;
  }
}

void TMainMenu::FocusButton() {
  const TButton* const order[FocusCount] = {&playButton,    &optionsButton, &statisticsButton,
                                            &creditsButton, &helpButton,    &exitButton};
  if (focusIndex >= 1 && focusIndex <= FocusCount) MoveMouseToWidget(*order[focusIndex - 1]);
}

// MovePanel is not called here, so the panel stands still during a fade.
void TMainMenu::DrawFadeFrame(float a) {
  ClearScreen();
  SetDrawAlpha(1);
  Draw();
  DrawMainButtons(0);
  DrawTitlePlateAndCursor();
  DrawVeil(a);
  PresentFrame(-1);
  WaitTimerTicks(FrameTimer);
}

void TMainMenu::FadeOut() {
  // Stepped in 32-bit reals, as the fade has always counted its 20 frames.
  for (float a = 0.0f; a <= 1.0f; a += FadeStep) DrawFadeFrame(a);
  // The last veil of the loop is near 0.95, so one more frame is needed to end on full black.
  ClearScreen();
  SetDrawOrigin(0, 0);
  DrawVeil(1.0f);
  PresentFrame(-1);
}

void TMainMenu::FadeIn() {
  currentPage = PageNone;
  requestedPage = PageNone;
  panelPhase = 0;
  for (float a = 1.0f; a >= 0.0f; a -= FadeStep) DrawFadeFrame(a);
  SetDrawAlpha(1);
  SetDrawColor(255, 255, 255);
}

// Returns 1 for yes and 0 for no, and stays in its own loop until one of them is given. The key
// states are cleared on entry so that the press that opened the question cannot answer it.
int32_t TMainMenu::AskYesNo(const std::string& text) {
  int32_t result = -1;
  ClearKeyStates();
  JoyRearm(0);
  click = 0;
  while (result == -1) {
    ClearScreen();
    SetBlendMode(TBlendMode::Alpha);
    SetDrawAlpha(1);
    // The member click stays 0 while the question is up, so it offers nothing to the page that
    // Draw paints behind it. The real click is kept in c and goes to the two answer buttons alone.
    click = 0;
    int32_t c = MouseHitCount(1);
    // Escape is read before the mid-frame clearing too: presses reach the game when events are
    // read, at every present and key query, so almost every one is read before the clearing and
    // a test after it alone would ignore Escape.
    int32_t escape = KeyHitCount(VkEscape);
    if (c == 0 && (KeyHitCount(VkEnter) > 0 || JoyButtonHit(1, 0) != 0)) c = 1;
    if (KeyHitCount(VkLeft) > 0 || JoyLeftHit(1, 0) != 0) MoveMouseToWidget(yesButton);
    if (KeyHitCount(VkRight) > 0 || JoyRightHit(1, 0) != 0) MoveMouseToWidget(noButton);
    ClearKeyStates();
    JoyRearm(0);
    Draw();
    DrawMainButtons(0);
    DrawParallaxShadow(yesNoImage, 345, 286, 0, 0.01f);
    DrawFooter();
    DrawImageAt(yesNoImage, 345, 286);
    DrawTextAt(text, 500.0f - static_cast<float>(MeasureTextWidth(text)) / 2.0f, 350);
    if (yesButton.Draw(c, 0, nullptr) != 0) result = 1;
    if (noButton.Draw(c, 0, nullptr) != 0) result = 0;
    if (Cursor) Cursor->DrawSpotlight();
    DrawImageAt(TitlePlateImage, 580, 50);
    if (Cursor) Cursor->Draw();
    escape += KeyHitCount(VkEscape);
    if (escape > 0) result = 0;
    if (KeyHitCount(VkEnter) > 0) result = 1;
    JoyRearm(0);
    PresentFrame(-1);
    // Paced like every other screen: without vsync the loop would keep a core busy.
    WaitTimerTicks(FrameTimer);
  }
  ClearKeyStates();
  JoyRearm(0);
  // Cleared again because the next frame's Draw runs before RunFrame reads a new click.
  click = 0;
  return result;
}
