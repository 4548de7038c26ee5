/*
 * Runs the pause menu as a modal loop inside the level and returns the player's choice. Run
 * freezes the game state, fades in, repeats RunFrame until the result is above 0, and Leave puts
 * the state back. The backdrop and frame pictures are borrowed from MainMenu, and each use checks
 * that it exists. The level reaches this menu and its drawing helpers through hooks that
 * CreatePauseMenu fills in.
 */
#include "frontend/pause_menu.h"

#include "frontend/help_viewer.h"
#include "units/units.h"

std::unique_ptr<TPauseMenu> PauseMenu;

namespace {

constexpr int32_t MainMenuQuestion1 = 27;
constexpr int32_t MainMenuQuestion2 = 28;
constexpr int32_t ExitQuestion = 19;
constexpr int32_t ButtonCount = 4;
constexpr float FadeStep = 0.2f;
constexpr int32_t FadeOutRestMs = 100;

// One row for each button; the member pointer lets Init set up all six in one loop. RunFrame and
// AskYesNo tell the buttons apart by the member they draw, so ids may repeat.
struct TPauseButtonRow {
  TButton TPauseMenu::*button;
  const char* caption;
  int32_t x, y, id, hasBackground;
};
constexpr TPauseButtonRow PauseButtonRows[] = {
    {&TPauseMenu::backButton, "backtogame", 195, 410, 1, 1},
    {&TPauseMenu::mainMenuButton, "MainMenu", 195, 460, 2, 1},
    {&TPauseMenu::helpButton, "HelpB", 195, 510, 4, 1},
    {&TPauseMenu::exitButton, "Exit", 195, 560, 2, 1},
    {&TPauseMenu::yesButton, "Yes", 373, 408, 0, 0},
    {&TPauseMenu::noButton, "No", 513, 408, 0, 0},
};

void SetWhite() {
  SetDrawColor(255, 255, 255);
}

void RegisterLevelHooks() {
  // Without a pause menu the hook answers 1, the result for going back to the game. The hooks look
  // up PauseMenu, MainMenu and Cursor at each call, so they follow objects that are made or
  // replaced later.
  FrontEndHooks.runPauseMenu = [] { return PauseMenu ? PauseMenu->Run() : 1; };
  LevelScreenHooks.menuBackdrop = []() -> Image {
    return MainMenu ? MainMenu->backImage : nullptr;
  };
  LevelScreenHooks.drawTextShadowed = DrawTextShadowed;
  LevelScreenHooks.anyInputHit = AnyInputHit;
  LevelScreenHooks.drawCursorSpotlight = [] {
    if (Cursor) Cursor->DrawSpotlight();
  };
  LevelScreenHooks.drawCursor = [] {
    if (Cursor) Cursor->Draw();
  };
  LevelScreenHooks.waitForPlayer = true;
}

}  // namespace

void TPauseMenu::Init() {
  for (const TPauseButtonRow& row : PauseButtonRows)
    (this->*row.button)
        .Init(row.caption, row.x, row.y, row.id, 0, 0, row.hasBackground, 0, "Button", 1);
  yesNoImage = MenuImage("YesNo");
}

void TPauseMenu::DrawBackground() {
  HandleFocusLoss();
  UpdateMusic();
  SetWhite();
  // Only MenuBack's window shows what lies under it, and there the solid backdrop covers the
  // battlefield: the battlefield is drawn (its draws move its animations on) but cannot show.
  const TPixelBox window = UncoveredBox(MainMenu ? MainMenu->menuBackImage : nullptr, 0, 0);
  const bool backdropCovers = MainMenu && ImageCovers(MainMenu->backImage, 50, 0, window);
  // If the backdrop leaves part of the window open, or there is no MainMenu, the battlefield is
  // clipped to the window instead and stays visible there.
  SetDrawClip(backdropCovers ? TPixelBox{} : window);
  SetDrawOrigin(50, 0);
  if (CurrentMap) CurrentMap->DrawGround();
  for (const auto& soldier : SoldierList) soldier->Draw();
  for (const auto& unit : UnitList) {
    unit->Draw();
    unit->DrawEffects();
  }
  // Drawing the battlefield may leave other colours, alpha or scale set, so they are put back
  // before the menu pictures, along with the origin moved above.
  SetWhite();
  SetDrawAlpha(1);
  SetDrawScale(1, 1);
  SetDrawOrigin(0, 0);
  SetDrawClip(window);
  SetBlendMode(TBlendMode::Solid);
  if (MainMenu) DrawImageAt(MainMenu->backImage, 50, 0);
  ClearDrawClip();
  SetBlendMode(TBlendMode::Alpha);
  if (MainMenu) DrawImageAt(MainMenu->menuBackImage, 0, 0);
  DrawParallaxShadowTwin(TitlePlateImage, 585, 50, 0, 0.005f);
  DrawEarnedMedals();
}

TButton* TPauseMenu::FocusedButton() {
  TButton* order[ButtonCount] = {&backButton, &mainMenuButton, &helpButton, &exitButton};
  // The double remainder keeps the index within 0 to 3 even for a negative focus: -1 gives (-1 +
  // 4) % 4 = 3, the exit button.
  return order[((focus % ButtonCount) + ButtonCount) % ButtonCount];
}

void TPauseMenu::DrawButtonsWithoutClick() {
  for (TButton* button : {&backButton, &mainMenuButton, &helpButton, &exitButton})
    button->Draw(0, 0, nullptr);
}

void TPauseMenu::DrawTopLayer() {
  DrawFooter();
  if (Cursor) Cursor->DrawSpotlight();
  DrawImageAt(TitlePlateImage, 580, 50);
  if (Cursor) Cursor->Draw();
}

void TPauseMenu::MoveMouseToWidget(const TButton& button, int32_t dx) {
  SetMousePosition(button.x + button.width / 2 + dx, button.y + button.height / 2);
}

// Builds the complete menu first and lays the veil over it, pointer included. White and alpha 1
// are restored afterwards so that the veil's settings do not reach the next drawing.
void TPauseMenu::DrawFadeFrame(float alpha) {
  ClearScreen();
  SetDrawAlpha(1);
  DrawBackground();
  DrawButtonsWithoutClick();
  DrawTopLayer();
  SetBlendMode(TBlendMode::Alpha);
  SetDrawScale(1, 1);
  SetDrawColor(0, 0, 0);
  SetDrawAlpha(alpha);
  FillRectAt(-50, -50, static_cast<float>(ScreenWidth() + 100),
             static_cast<float>(ScreenHeight() + 100));
  SetWhite();
  SetDrawAlpha(1);
  PresentFrame(-1);
  WaitTimerTicks(FrameTimer);
}

void TPauseMenu::FadeIn() {
  for (float alpha = 1.0f; alpha >= 0.0f; alpha -= FadeStep) DrawFadeFrame(alpha);
}

void TPauseMenu::FadeOut() {
  for (float alpha = 0.0f; alpha <= 1.0f; alpha += FadeStep) DrawFadeFrame(alpha);
  ClearScreen();
  SleepMs(FadeOutRestMs);
}

// Returns 0 to stay in the menu, 1 for back to the game and 2 for the main menu. The button tests
// come after Escape, so a button pressed in the same frame overrides it.
int32_t TPauseMenu::RunFrame(int32_t result) {
  ClearScreen();
  SetDrawOrigin(0, 0);
  DrawBackground();
  if (KeyHitCount(VkEscape) > 0) result = 1;
  click = MouseHitCount(1);
  bool moved = false;
  if (KeyHitCount(VkDown) > 0 || JoyDownHit(1, 0) != 0) {
    focus = (focus + 1) % ButtonCount;
    moved = true;
  }
  if (KeyHitCount(VkUp) > 0 || JoyUpHit(1, 0) != 0) {
    // Adding ButtonCount first avoids a negative remainder: going up from 0 gives (0 + 4 - 1) % 4
    // = 3.
    focus = (focus + ButtonCount - 1) % ButtonCount;
    moved = true;
  }
  if (KeyHitCount(VkEnter) > 0 || JoyButtonHit(1, 0) != 0) click = 1;
  // The pointer has to be moved before the buttons are drawn, because Enter acts as a click at the
  // pointer.
  if (moved) MoveMouseToWidget(*FocusedButton(), 0);

  if (backButton.Draw(click, 0, nullptr) != 0) result = 1;
  if (mainMenuButton.Draw(click, 0, nullptr) != 0) result = 2;
  if (helpButton.Draw(click, 0, nullptr) != 0) helpRequested = 1;
  if (exitButton.Draw(click, 0, nullptr) != 0) result = 4;

  DrawTopLayer();
  WaitTimerTicks(FrameTimer);
  HandleScreenshotKeys();
  PresentFrame(-1);
  if (helpRequested != 0) {
    helpRequested = 0;
    RunHelpViewer();
  }
  JoyRearm(0);
  // The question is asked after the frame has been presented, and a no turns the result back to 0,
  // so the loop in Run goes on.
  if (result == 2 && AskYesNo(StringTable[MainMenuQuestion1], StringTable[MainMenuQuestion2]) == 0)
    result = 0;
  if (result == 4) {
    // Exit never reaches the caller as a result. If the answer is no, or exitProgram is empty or
    // returns, the menu simply stays open.
    result = 0;
    if (AskYesNo(StringTable[ExitQuestion], "") == 1 && exitProgram) exitProgram();
  }
  return result;
}

void TPauseMenu::Leave(int32_t result) {
  FadeOut();
  // The clock is rebased only after the fade-out, so the time of the fade counts as part of the
  // pause.
  RebaseGameClock();
  GamePaused = 0;
  TimeStopActive = 0;
  ResumeAllSounds(0);
  // Run has set InLevel to 0; it becomes 1 again only when play goes on, and stays 0 on the way to
  // the main menu.
  if (result == 1) InLevel = 1;
}

int32_t TPauseMenu::Run() {
  PauseAllSounds(0);
  GamePaused = 1;
  FadeIn();
  InLevel = 0;
  int32_t result = 0;
  focus = 0;
  // Forgets the Esc that opened the menu and keys pressed during the fade; otherwise the first
  // RunFrame could read an Escape and close the menu at once.
  ClearKeyStates();
  while (result <= 0) result = RunFrame(result);
  Leave(result);
  return result;
}

int32_t TPauseMenu::AskYesNo(const std::string& line1, const std::string& line2) {
  int32_t result = -1;
  ClearKeyStates();
  while (result != 0 && result != 1) {
    ClearScreen();
    SetBlendMode(TBlendMode::Alpha);
    SetDrawAlpha(1);
    DrawBackground();
    DrawButtonsWithoutClick();

    SetWhite();
    DrawImageAt(yesNoImage, 345, 286);
    // Centres the line on x = 500; a text 120 pixels wide starts at 500 - 60 = 440.
    const int32_t line1X = 500 - MeasureTextWidth(line1) / 2;
    const int32_t line2X = 500 - MeasureTextWidth(line2) / 2;
    DrawTextAt(line1, static_cast<float>(line1X), 350);
    DrawTextAt(line2, static_cast<float>(line2X), 370);

    int32_t dialogClick = MouseHitCount(1);
    if (KeyHitCount(VkLeft) > 0 || JoyLeftHit(1, 0) != 0) MoveMouseToWidget(yesButton, 0);
    if (KeyHitCount(VkRight) > 0 || JoyRightHit(1, 0) != 0) MoveMouseToWidget(noButton, 0);
    if (KeyHitCount(VkEnter) > 0 || JoyButtonHit(1, 0) != 0) dialogClick = 1;
    if (yesButton.Draw(dialogClick, 0, nullptr) != 0) result = 1;
    if (noButton.Draw(dialogClick, 0, nullptr) != 0) result = 0;

    DrawTopLayer();
    // Tested after the buttons, so Escape means no even when Yes was clicked in the same frame.
    if (KeyHitCount(VkEscape) > 0) result = 0;
    JoyRearm(0);
    PresentFrame(-1);
    // Paced like every other screen: without vsync the loop would keep a core busy.
    WaitTimerTicks(FrameTimer);
  }
  return result;
}

// The exit action and the buttons are set before the hooks are registered, so the level cannot
// reach a menu that is only half set up.
void CreatePauseMenu(std::function<void()> exitProgram) {
  PauseMenu = std::make_unique<TPauseMenu>();
  PauseMenu->exitProgram = std::move(exitProgram);
  PauseMenu->Init();
  RegisterLevelHooks();
}
