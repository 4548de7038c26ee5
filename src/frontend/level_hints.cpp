/*
 * Draws two teaching overlays for a level and hands them to it as callbacks. The controls hint is
 * laid over a running frame and keeps its progress in ControlsHintAlpha and ControlsHintShown, so
 * it fades by one step per call. The first-level intro blocks instead: it runs its own frame loop,
 * presents its frames itself and returns after an input or a close of the window. When they have
 * drawn, both put the shared drawing state back to white, alpha 1 and scale 1.
 */
#include "frontend/level_hints.h"

#include <array>

#include "frontend/frontend.h"

namespace {

enum class THintItem : int32_t { Player1Keys, Player2Keys, DriveLine, KeysLine };

// The shadow has its own position because the offset differs between items: 5 pixels both ways for
// the key pictures, 0 to 2 for the text lines.
struct THintPlacement {
  THintItem item;
  int32_t shadowX, shadowY;
  int32_t x, y;
};

constexpr std::array<THintPlacement, 3> OnePlayerHint = {{
    {THintItem::Player1Keys, 225, 255, 220, 250},
    {THintItem::DriveLine, 412, 302, 410, 300},
    {THintItem::KeysLine, 362, 320, 360, 320},
}};

constexpr std::array<THintPlacement, 4> TwoPlayerHint = {{
    {THintItem::Player1Keys, 225, 105, 220, 100},
    {THintItem::Player2Keys, 355, 345, 350, 340},
    {THintItem::DriveLine, 410, 142, 410, 140},
    {THintItem::KeysLine, 362, 162, 360, 160},
}};

// String-table entries.
constexpr int32_t PressAnyKeyEntry = 1;
constexpr int32_t DriveAndGuardEntry = 2;
constexpr int32_t YouLabelEntry = 3;
constexpr int32_t EnemyLabelEntry = 4;
constexpr int32_t YourRingEntry = 5;

constexpr float HintFadePerFrame = 0.01f;
constexpr float PlayerMarkerScale = 1.6f;
constexpr float EnemyMarkerScale = 1.5f;
constexpr float IntroDarkness = 0.4f;
constexpr float IntroDarkeningStep = 0.01f;
constexpr int32_t IntroFirstCounter = 40;
constexpr int32_t IntroLastCounter = 500;
constexpr int32_t IntroDoneCounter = 501;
constexpr int32_t IntroPauseMs = 1000;

void DrawHintItem(THintItem item, float x, float y) {
  switch (item) {
    case THintItem::Player1Keys:
      DrawImageAt(MenuImage("p1buttons"), x, y);
      break;
    case THintItem::Player2Keys:
      DrawImageAt(MenuImage("p2buttons"), x, y);
      break;
    case THintItem::DriveLine:
      DrawTextAt(StringTable[DriveAndGuardEntry], x, y);
      break;
    case THintItem::KeysLine:
      DrawTextAt(StringTable[PressAnyKeyEntry], x, y);
      break;
  }
}

// Draws the whole table as shadows at a third of the alpha, then again in white at the full alpha.
// With two passes, the shadow of one item cannot fall on another item already drawn.
template <size_t N>
void DrawHintItems(const std::array<THintPlacement, N>& placements, float a) {
  ApplyShadowColour();
  SetDrawAlpha(a / 3);
  for (const auto& p : placements)
    DrawHintItem(p.item, static_cast<float>(p.shadowX), static_cast<float>(p.shadowY));
  SetDrawColor(255, 255, 255);
  SetDrawAlpha(a);
  for (const auto& p : placements)
    DrawHintItem(p.item, static_cast<float>(p.x), static_cast<float>(p.y));
}

float CentreX(const TUnit& unit) {
  return unit.x - static_cast<float>(unit.drawOffsetX);
}
float CentreY(const TUnit& unit) {
  return unit.y - static_cast<float>(unit.drawOffsetY);
}

void LabelPlayerTanks(float a) {
  for (const auto& unit : UnitList) {
    if (unit->team != TeamPlayers) continue;
    SetDrawAlpha(a);
    SetDrawColor(0, 200, 0);
    SetDrawScale(PlayerMarkerScale, PlayerMarkerScale);
    DrawImageAt(unit->markerImage, CentreX(*unit), CentreY(*unit));
    SetDrawColor(255, 255, 255);
    SetDrawScale(1, 1);
    DrawTextShadowed(StringTable[YouLabelEntry], TruncToInt(unit->x), TruncToInt(unit->y) - 70, 1);
  }
}

bool OnFirstLevel() {
  return ChapterNumber == 1 && LevelNumber == 1;
}

// One frame of the world under a black veil; no enemy spawns while the intro runs.
void DrawVeiledScene(TLevel& level, float alpha) {
  // Moving the last spawn time up to now on each frame keeps the spawn delay from running out
  // during the darkening loop.
  LastSpawnTime = GameMillisecs();
  level.DrawScene();
  SetBlendMode(TBlendMode::Alpha);
  SetDrawColor(0, 0, 0);
  SetDrawAlpha(alpha);
  FillRectAt(-50, -50, static_cast<float>(ScreenWidth() + 100),
             static_cast<float>(ScreenHeight() + 100));
}

void MarkIntroTanks() {
  for (const auto& unit : UnitList) {
    if (unit->team != TeamEnemies) continue;
    SetDrawAlpha(1);
    SetDrawScale(EnemyMarkerScale, EnemyMarkerScale);
    if (IntroMarkerColour) IntroMarkerColour->Apply();
    DrawImageAt(unit->markerImage, CentreX(*unit), CentreY(*unit));
    SetDrawColor(255, 255, 255);
    SetDrawScale(1, 1);
    const std::string& label = StringTable[EnemyLabelEntry];
    const int32_t halfWidth = MeasureTextWidth(label) / 2;
    DrawTextShadowed(label, TruncToInt(CentreX(*unit) - static_cast<float>(halfWidth)),
                     TruncToInt(unit->y + 15), 0);
  }
  SetDrawAlpha(1);
  SetDrawScale(EnemyMarkerScale, EnemyMarkerScale);
  SetDrawColor(0, 200, 0);
  // This marker stands at a fixed point of the screen, not at the tank's position. Without a
  // Player1Tank only the picture is left out; the label below is still drawn.
  if (Player1Tank) DrawImageAt(Player1Tank->markerImage, 455, 740);
  SetDrawColor(255, 255, 255);
  SetDrawScale(1, 1);
  const std::string& label = StringTable[YourRingEntry];
  DrawTextShadowed(label, 455 - MeasureTextWidth(label) / 2, 680, 0);
}

// Pumps events at the frame rate, so a close of the window ends the wait.
void WaitForAnyInput() {
  // Nothing is redrawn while waiting, so the picture presented last stays on screen.
  while (AnyInputHit() == 0 && !WindowCloseRequested()) {
    JoyRearm(0);
    HandleFocusLoss();
    WaitTimerTicks(FrameTimer);
  }
}

}  // namespace

void DrawControlsHint() {
  if (ControlsHintAlpha <= 0) return;
  const float a = ControlsHintAlpha;
  SetDrawScale(1, 1);
  SetBlendMode(TBlendMode::Alpha);
  ApplyShadowColour();
  SetDrawAlpha(a / 2);
  FillRectAt(0, 0, static_cast<float>(ScreenWidth()), static_cast<float>(ScreenHeight()));
  if (TwoPlayerMode == 1)
    DrawHintItems(TwoPlayerHint, a);
  else
    DrawHintItems(OnePlayerHint, a);
  LabelPlayerTanks(a);
  // Input only clears the flag, and the flag drives the fade, so a single hit is enough. From an
  // alpha of 1 the hint is gone after about a hundred frames.
  if (AnyInputHit() != 0) ControlsHintShown = 0;
  if (ControlsHintShown == 0) {
    ControlsHintAlpha -= HintFadePerFrame;
    if (ControlsHintAlpha < 0) ControlsHintAlpha = 0;
  }
  SetDrawColor(255, 255, 255);
  SetDrawAlpha(1);
  SetDrawScale(1, 1);
}

void ShowFirstLevelIntro(TLevel& level) {
  if (!OnFirstLevel() || LevelStartCounter < IntroFirstCounter ||
      LevelStartCounter >= IntroLastCounter)
    return;
  // Summed in 32-bit reals, forty hundredths stay just below 0.4: 41 frames, ending near 0.41.
  float alpha = 0;
  while (alpha < IntroDarkness) {
    alpha += IntroDarkeningStep;
    DrawVeiledScene(level, alpha);
    PresentFrame(-1);
    WaitTimerTicks(FrameTimer);
  }
  // The scene and veil are drawn afresh at the final alpha, and the markers go on top of the veil
  // so that it does not dim them.
  DrawVeiledScene(level, alpha);
  MarkIntroTanks();
  PresentFrame(-1);
  // 501 lies outside the 40 to 499 range tested at the top, so later calls return at once unless
  // the counter is set back.
  LevelStartCounter = IntroDoneCounter;
  SleepMs(IntroPauseMs);
  // Keys pressed during the darkening and the one-second pause are dropped here; otherwise they
  // would end the wait before the marked tanks could be looked at.
  ClearKeyStates();
  WaitForAnyInput();
  SetDrawAlpha(1);
  SetDrawScale(1, 1);
  SetDrawColor(255, 255, 255);
}

void RegisterLevelHintHooks() {
  FrontEndHooks.drawControlsHint = DrawControlsHint;
  FrontEndHooks.showFirstLevelIntro = ShowFirstLevelIntro;
}
