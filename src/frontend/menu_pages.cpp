/*
 * Draws the four pages of the menu panel and applies what is clicked on them. TMainMenu::Draw
 * calls one of them each frame while it is the current page, and they act on the click stored by
 * the frame before. Each page shifts its own drawing by d, the panel's distance from 450, so that
 * its contents travel with the panel. The boxes only report a click; the pages decide what becomes
 * ticked and keep globals such as TwoPlayerMode and Difficulty in step.
 */
#include "frontend/frontend.h"

namespace {

constexpr float DefaultMusic = 1.0f;
constexpr float DefaultSound = 0.65f;
constexpr float DefaultBrightness = 1.0f;
constexpr float DefaultEffects = 1.0f;
// A game starts only once the panel is more than half out.
constexpr int32_t PanelHalfOut = -200;

void Label(int32_t entry, int32_t x, int32_t y) {
  DrawTextAt(StringTable[entry], static_cast<float>(x), static_cast<float>(y));
}

void Toggle(TCheckBox& box) {
  box.ticked = box.ticked != 0 ? 0 : 1;
}

}  // namespace

void TMainMenu::DrawOptionsPage() {
  // Positions are written for a panel at 450: with panelX at 400, d is -50 and a label at 555 is
  // drawn at 505.
  const int32_t d = panelX - 450;
  if (defaultButton.Draw(click, 0, nullptr) != 0) {
    musicSlider.value = DefaultMusic;
    soundSlider.value = DefaultSound;
    brightnessSlider.value = DefaultBrightness;
    effectsSlider.value = DefaultEffects;
    speechBox.ticked = 1;
    SetSoldiersSetting(1);
    // The graphics mode is reset only when the box was ticked, so restoring defaults in full
    // screen does not disturb the display.
    if (windowedBox.ticked != 0) {
      windowedBox.ticked = 0;
      ResetGraphicsMode();
    }
    windowedBox.ticked = 0;
  }
  Label(6, 555 + d, 410);
  soundSlider.Draw();
  Label(7, 555 + d, 440);
  musicSlider.Draw();
  Label(8, 555 + d, 470);
  effectsSlider.Draw();
  Label(9, 555 + d, 500);
  brightnessSlider.Draw();
  Label(10, 555 + d, 530);
  if (speechBox.Draw(click) != 0) Toggle(speechBox);
  Label(11, 555 + d, 560);
  // The player's own choice, kept apart from a map's override of the live box.
  if (soldiersBox.Draw(click) != 0) SetSoldiersSetting(soldiersBox.ticked != 0 ? 0 : 1);
  Label(42, 555 + d, 590);
  if (windowedBox.Draw(click) != 0) {
    Toggle(windowedBox);
    ResetGraphicsMode();
  }
}

void TMainMenu::MovePlaySelection() {
  bool moved = false;
  if (KeyHitCount(VkRight) > 0 || JoyRightHit(1, 0) != 0) {
    ++tileIndex;
    moved = true;
  }
  if (KeyHitCount(VkLeft) > 0 || JoyLeftHit(1, 0) != 0) {
    --tileIndex;
    moved = true;
  }
  // Index 0 is the Play button and 1 to 4 are the tiles. The ends hold instead of wrapping: Right
  // on 4 stays on 4, though the mouse is still put back on that tile.
  tileIndex = tileIndex < 0 ? 0 : (tileIndex > 4 ? 4 : tileIndex);
  if (!moved) return;
  if (tileIndex == 0) {
    MoveMouseToWidget(playButton);
    return;
  }
  // The tile's centre as drawn with the panel open.
  const TChapterTile* const tiles[4] = {&jungleTile, &cityTile, &winterTile, &desertTile};
  // The -50 is the d of the open panel. A tile at x 545 that is 50 wide puts the mouse at 545 + 25
  // - 50 = 520.
  const TChapterTile& tile = *tiles[tileIndex - 1];
  SetMousePosition(tile.x + tile.width / 2 - 50, tile.y + tile.height / 2);
}

void TMainMenu::DrawPlaySetupPage() {
  const int32_t d = panelX - 450;
  SelectTextFont(NormalFont);
  Label(12, 570 + d, 390);
  Label(13, 570 + d, 420);
  // The two boxes work as a pair of which one is ticked: clicking the ticked one leaves it ticked.
  if (onePlayerBox.Draw(click) != 0) {
    onePlayerBox.ticked = 1;
    TwoPlayerMode = 0;
    twoPlayerBox.ticked = 0;
  }
  if (twoPlayerBox.Draw(click) != 0) {
    onePlayerBox.ticked = 0;
    TwoPlayerMode = 1;
    twoPlayerBox.ticked = 1;
  }
  TCheckBox* const difficultyBoxes[4] = {&difficultyBox1, &difficultyBox2, &difficultyBox3,
                                         &difficultyBox4};
  for (int32_t n = 1; n <= 4; ++n) {
    if (difficultyBoxes[n - 1]->Draw(click) == 0) continue;
    Difficulty = n;
    // Exactly one difficulty stays ticked: a click on box 3 sets Difficulty to 3 and clears 1, 2
    // and 4.
    for (int32_t other = 1; other <= 4; ++other)
      difficultyBoxes[other - 1]->ticked = other == n ? 1 : 0;
  }
  Label(14, 545 + d, 445);
  Label(20, 600 + d, 530);
  Label(21, 550 + d, 553);
  Label(22, 550 + d, 583);
  Label(23, 690 + d, 553);
  Label(24, 690 + d, 583);
  MovePlaySelection();

  SetBlendMode(TBlendMode::Solid);
  int32_t go = 0;
  int32_t continueGame = 0;
  // One button is drawn, chosen by whether a save exists, but both lead to chapter 1 with
  // continueGame at 1. A tile click alone leaves it at 0.
  TButton& startOrContinue = SaveFileExists() != 0 ? continueButton : startButton;
  if (startOrContinue.Draw(click, 0, nullptr) != 0) {
    ChapterNumber = 1;
    go = 1;
    continueGame = 1;
  }
  struct TTileChoice {
    TChapterTile& tile;
    int32_t chapter;
    int32_t caption;
  };
  const TTileChoice choices[4] = {
      {jungleTile, 1, 15}, {cityTile, 2, 16}, {winterTile, 3, 17}, {desertTile, 4, 18}};
  for (const TTileChoice& choice : choices) {
    // Chapter 1 is open from the start. With ChapterProgress at 2, chapter 2 is open and chapters
    // 3 and 4 are drawn as locked.
    const int32_t locked = choice.chapter > 1 && ChapterProgress < choice.chapter ? 1 : 0;
    if (choice.tile.Draw(click, locked) != 0) {
      ChapterNumber = choice.chapter;
      go = 1;
    }
  }
  SetBlendMode(TBlendMode::Alpha);
  for (const TTileChoice& choice : choices) {
    if (choice.tile.hovered != 0) Label(choice.caption, 545 + d, 515);
  }
  // d above -200 means panelX above 250. A click made earlier in the slide starts nothing, though
  // ChapterNumber has already been set.
  if (go == 1 && d > PanelHalfOut) RunCampaign(continueGame);
}

void TMainMenu::DrawStatisticsPage() {
  const int32_t d = panelX - 450;
  // The table is picked before the boxes at the end are drawn, so a switch shows from the next
  // frame. It does not touch TwoPlayerMode.
  const bool onePlayer = onePlayerTableBox.ticked != 0;
  const TScoreTable& table = onePlayer ? OnePlayerScores : TwoPlayerScores;
  const int32_t lastRow = onePlayer ? LastScoreRowOnePlayer : LastScoreRowTwoPlayer;
  for (int32_t i = 1; i <= 8; ++i) {
    // Set for each row, since the row before may have been the highlighted one.
    SetDrawColor(255, 255, 255);
    const auto& row = table[static_cast<size_t>(i)];
    // Rows never filled hold "0" or nothing.
    if (StringCompare(row[2], "0") <= 0) continue;
    if (i == lastRow) SetDrawColor(255, 200, 0);
    // Row 1 lands at 430 and row 8 at 570, below the line drawn at 425.
    const float y = static_cast<float>(410 + 20 * i);
    DrawTextAt(IntToString(i) + ". ", static_cast<float>(545 + d), y);
    DrawTextAt(row[1], static_cast<float>(570 + d), y);
    DrawTextAt(row[2], static_cast<float>(700 + d), y);
  }
  SetDrawColor(255, 255, 255);
  Label(12, 550 + d, 385);
  Label(13, 550 + d, 405);
  DrawLineSegment(static_cast<float>(530 + d), 425, static_cast<float>(790 + d), 425);
  if (onePlayerTableBox.Draw(click) != 0) {
    onePlayerTableBox.ticked = 1;
    twoPlayerTableBox.ticked = 0;
  }
  if (twoPlayerTableBox.Draw(click) != 0) {
    twoPlayerTableBox.ticked = 1;
    onePlayerTableBox.ticked = 0;
  }
}

void TMainMenu::DrawCreditsPage() {
  const int32_t d = panelX - 450;
  // The page is a single picture without widgets, so it ignores the click.
  DrawImageAt(MenuImage("CreditsImg"), static_cast<float>(540 + d), 375);
}
