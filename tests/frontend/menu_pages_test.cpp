/*
 * Drives the pages of the main menu's sliding panel with injected clicks and keys, and checks what
 * they do to the settings, the chapter and difficulty globals, the recorded campaigns and the
 * pictures drawn. Each test opens a page, injects input and steps frames; a click on a page widget
 * needs two frames, one to be read and one to act. Scores, chapter progress and the highlighted
 * row are globals shared with the menu, so each test sets the ones it relies on before it looks at
 * the page.
 */
#include <fstream>
#include <string>
#include <vector>

#include "harness/draw_table.h"
#include "menu_fixture.h"

namespace {

using MenuPagesTest = TMenuTest;

TEST_F(MenuPagesTest, OptionsWidgetsEditTheLiveSettings) {
  TMainMenu& m = Menu();
  OpenPage(m.optionsButton);
  ASSERT_EQ(m.currentPage, PageOptions);
  // Comparing addresses shows that slider and box refer to the settings themselves; equal values
  // would also be found in a copy.
  EXPECT_EQ(&m.musicSlider.value, &Settings.musicSlider) << "one value, not a copy";
  EXPECT_EQ(&m.windowedBox.ticked, &Settings.windowedBox);

  ClickOn(m.speechBox);
  Frames(1);
  EXPECT_EQ(Settings.speechBox, 1) << "a page widget acts one frame after the click";
  Frames(1);
  EXPECT_EQ(Settings.speechBox, 0);

  ClickOn(m.soldiersBox);
  Frames(2);
  EXPECT_EQ(Settings.soldiersBox, 0);
  EXPECT_EQ(SoldiersChoice, 0) << "the player's choice follows the box";

  // Counted relative to here, so mode openings during the set-up do not matter: ticking the box
  // adds one, and the defaults add a second.
  const int32_t opens = GraphicsModeOpenCount();
  ClickOn(m.windowedBox);
  Frames(2);
  EXPECT_EQ(Settings.windowedBox, 1);
  EXPECT_EQ(GraphicsModeOpenCount(), opens + 1) << "the display re-opened in the new mode";
  EXPECT_TRUE(GraphicsModeOpen());
  EXPECT_FALSE(DisplayFullScreen());

  // Dragging a slider on the page moves the setting in the same frame.
  InjectMouseMove(m.brightnessSlider.x - 50 + 34, m.brightnessSlider.y + 10);
  // The button stays down through the frame, as in a drag. The pointer is 34 px into a slider 85
  // px long, with 50 px taken off for the open panel, so the value becomes 34 / 85 = 0.4.
  InjectMouseButton(1, true);
  Frames(1);
  InjectMouseButton(1, false);
  EXPECT_FLOAT_EQ(Settings.brightnessSlider, 34 / 85.0f);

  // Together with the changes made above (brightness 0.4, both boxes clear, windowed ticked) this
  // moves the settings off their defaults, so the button has something to restore.
  Settings.musicSlider = 0.1f;
  Settings.effectsSlider = 0.3f;
  ClickOn(m.defaultButton);
  Frames(2);
  EXPECT_FLOAT_EQ(Settings.musicSlider, 1.0f);
  EXPECT_FLOAT_EQ(Settings.soundSlider, 0.65f);
  EXPECT_FLOAT_EQ(Settings.brightnessSlider, 1.0f);
  EXPECT_FLOAT_EQ(Settings.effectsSlider, 1.0f);
  EXPECT_EQ(Settings.speechBox, 1);
  EXPECT_EQ(Settings.soldiersBox, 1);
  EXPECT_EQ(SoldiersChoice, 1);
  EXPECT_EQ(Settings.windowedBox, 0);
  EXPECT_EQ(GraphicsModeOpenCount(), opens + 2) << "leaving the window re-opens the display";
  EXPECT_TRUE(GraphicsModeOpen());
  EXPECT_TRUE(DisplayFullScreen());
  // The defaults again with the box clear already: no mode switch.
  ClickOn(m.defaultButton);
  Frames(2);
  EXPECT_EQ(GraphicsModeOpenCount(), opens + 2);
}

TEST_F(MenuPagesTest, PlayersAndDifficultyAreRadioButtons) {
  TRecordingMenu& m = Menu();
  OpenPage(m.playButton);
  ClickOn(m.twoPlayerBox);
  Frames(2);
  EXPECT_EQ(TwoPlayerMode, 1);
  EXPECT_EQ(m.onePlayerBox.ticked, 0);
  EXPECT_EQ(m.twoPlayerBox.ticked, 1);
  ClickOn(m.difficultyBox3);
  Frames(2);
  EXPECT_EQ(Difficulty, 3);
  // The ticks are summed because a box left ticked from the earlier choice would make 2, which
  // checking the third box alone would miss.
  EXPECT_EQ(m.difficultyBox1.ticked + m.difficultyBox2.ticked + m.difficultyBox3.ticked +
                m.difficultyBox4.ticked,
            1);
  EXPECT_EQ(m.difficultyBox3.ticked, 1);
  EXPECT_TRUE(m.campaigns.empty());
}

TEST_F(MenuPagesTest, ChapterTilesOpenWithTheProgressMade) {
  TRecordingMenu& m = Menu();
  // Tiles open up to the progress number: with 3, winter (chapter 3) can be played and desert
  // (chapter 4) cannot.
  ChapterProgress = 3;
  OpenPage(m.playButton);
  ChapterNumber = 1;
  ClickOn(m.desertTile);
  Frames(2);
  EXPECT_EQ(ChapterNumber, 1) << "desert stays locked below progress 4";
  EXPECT_TRUE(m.campaigns.empty());
  ClickOn(m.winterTile);
  Frames(2);
  EXPECT_EQ(ChapterNumber, 3);
  // The recorder keeps the argument of each start in order. The tile passes 0, while the start and
  // continue buttons below pass 1, so the list grows from {0} to {0, 1} and {0, 1, 1}.
  EXPECT_EQ(m.campaigns, std::vector<int32_t>{0}) << "a new game from that chapter";

  // Without "save.dat" the start button starts from chapter 1; with it, continue does.
  ClickOn(m.startButton);
  Frames(2);
  EXPECT_EQ(ChapterNumber, 1);
  EXPECT_EQ(m.campaigns, (std::vector<int32_t>{0, 1}));
  // The relative name puts the save into the current folder. From here on the continue button
  // takes the place of the start button.
  std::ofstream("save.dat") << "12345678";
  // The start picture is 150 px wide, and continue, just as wide, begins 10 px further left and so
  // ends at 140. A click at 145 would hit start but misses continue, which shows that start no
  // longer reacts.
  InjectMouseMove(m.startButton.x - 50 + 145, m.startButton.y + 10);  // start's right end only
  InjectMouseButton(1, true);
  InjectMouseButton(1, false);
  Frames(2);
  EXPECT_EQ(m.campaigns.size(), 2u) << "the continue button sits 10 px further left";
  ClickOn(m.continueButton);
  Frames(2);
  EXPECT_EQ(m.campaigns, (std::vector<int32_t>{0, 1, 1}));
}

TEST_F(MenuPagesTest, ATileClickedWhileThePanelSlidesInStartsOnlyWhileMoreThanHalfOut) {
  struct TCase {
    int32_t clickBelow;  // the click comes once the panel offset is at or below this
    bool starts;
  } cases[] = {
      // Read a frame later, 15 px further in: at -185, still more than half out.
      {-170, true},
      // Read at -215: the tile sets the chapter only.
      {-200, false},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.clickBelow);
    // Both cases run on the same menu, so the recorder is emptied and the chapter set to one that
    // the city tile changes.
    TRecordingMenu& m = Menu();
    m.campaigns.clear();
    ChapterNumber = 1;
    ChapterProgress = 4;
    OpenPage(m.playButton);
    ClickOn(m.playButton);  // closes the panel
    // The closing click has to be read by a frame before the offset can be watched.
    Frames(1);
    // The offset is panelX - 450: -50 with the panel open, falling as it slides in. At 15 px a
    // frame it meets both limits exactly, -170 after 8 steps and -200 after 10.
    for (int32_t i = 0; i < 100 && m.panelX - 450 > c.clickBelow; ++i) Frames(1);
    ASSERT_LE(m.panelX - 450, c.clickBelow) << "the panel never slid in that far";
    // ClickOn adds the offset of this moment, so the click lands on the moving tile.
    ClickOn(m.cityTile);
    Frames(2);
    // The chapter changes in both cases; only the recorded campaign tells whether the tile also
    // started the game.
    EXPECT_EQ(ChapterNumber, 2);
    EXPECT_EQ(m.campaigns, c.starts ? std::vector<int32_t>{0} : std::vector<int32_t>{});
    // Closed again before the next case.
    for (int32_t i = 0; i < 100 && m.currentPage != PageNone; ++i) Frames(1);
  }
}

TEST_F(MenuPagesTest, ArrowKeysWalkThePlaySelectionWithinItsEnds) {
  TMainMenu& m = Menu();
  OpenPage(m.playButton);
  // Each step gives the key, the selection expected after it and the pointer's place. Tiles are 60
  // px apart and the pointer goes to their centres: for jungle 545 + 27 - 50 = 522 and 465 + 23 =
  // 488, half of 54 by 46 added and the panel offset taken off. The first and last steps push
  // against the ends.
  const struct {
    int32_t key;
    int32_t index;
    int32_t x, y;
  } steps[] = {
      {VkLeft, 0, 295, 410},                  // stays on the Play button
      {VkRight, 1, 545 + 27 - 50, 465 + 23},  // jungle, as drawn with the panel open
      {VkRight, 2, 605 + 27 - 50, 465 + 23},
      {VkRight, 3, 665 + 27 - 50, 465 + 23},
      {VkRight, 4, 725 + 27 - 50, 465 + 23},
      {VkRight, 4, 725 + 27 - 50, 465 + 23},  // re-centred on desert
  };
  for (const auto& step : steps) {
    TapKey(step.key);
    Frames(1);
    EXPECT_EQ(m.tileIndex, step.index);
    EXPECT_EQ(MousePosX(), step.x);
    EXPECT_EQ(MousePosY(), step.y);
  }
}

// Keeps the order of drawing, so a list built from the result also checks the order of the rows.
std::vector<TDrawRecord> TextDraws() {
  std::vector<TDrawRecord> texts;
  for (const TDrawRecord& r : RecordedDraws()) {
    if (r.kind == TDrawKind::Text) texts.push_back(r);
  }
  return texts;
}

TEST_F(MenuPagesTest, StatisticsListFilledRowsAndHighlightTheLastInserted) {
  TMainMenu& m = Menu();
  // Rows count from 1. One-player rows 1 to 3 score 99, 98 and 97 and the others "0"; in the
  // two-player table only row 1 has a score, and the others are empty strings. Both kinds of
  // unused row are covered that way.
  for (size_t i = 1; i <= 8; ++i) {
    OnePlayerScores[i] = {"", "one" + std::to_string(i), i <= 3 ? std::to_string(100 - i) : "0"};
    TwoPlayerScores[i] = {"", "two" + std::to_string(i), i == 1 ? "10" : ""};
  }
  LastScoreRowOnePlayer = 2;
  OpenPage(m.statisticsButton);
  StartDrawRecording();
  // The recording is emptied just before a single frame, so each row turns up once.
  ClearRecordedDraws();
  Frames(1);
  std::vector<std::string> names;
  for (const TDrawRecord& t : TextDraws()) {
    if (t.text.rfind("one", 0) != 0) continue;
    names.push_back(t.text);
    EXPECT_EQ(t.g, t.text == "one2" ? 200 : 255) << t.text;
    // The digit at the end of the name gives the row: "one3" belongs at 410 + 20 * 3 = 470.
    EXPECT_EQ(t.y, 410 + 20 * (t.text[3] - '0'));
  }
  EXPECT_EQ(names, (std::vector<std::string>{"one1", "one2", "one3"}))
      << "rows of \"0\" are skipped";

  ClickOn(m.twoPlayerTableBox);
  Frames(2);
  // Cleared only after the click has acted, since the frames before it may still draw the
  // one-player table.
  ClearRecordedDraws();
  Frames(1);
  StopDrawRecording();
  names.clear();
  for (const TDrawRecord& t : TextDraws()) {
    if (t.text.rfind("two", 0) == 0) names.push_back(t.text);
  }
  EXPECT_EQ(names, std::vector<std::string>{"two1"}) << "\"10\" is listed, an empty row is not";
  EXPECT_EQ(m.onePlayerTableBox.ticked, 0);
  LastScoreRowOnePlayer = 0;
}

// Each page with the panel open (every x 50 px left of its stored place), in drawing order: its
// labels beside its widgets, the sliders' knobs at their values, the play page's tiles over their
// shadows with the locks of the chapters not reached, the score rows and the credits picture.
TEST_F(MenuPagesTest, EveryPageDrawsItsLabelsAndWidgetsAtTheirPlaces) {
  TMainMenu& m = Menu();
  StringTable.Resize(50);
  // Each label spells its own entry number, so an expected row such as "e42" also proves which
  // string the page looked up.
  for (const int32_t entry : {6, 7, 8, 9, 10, 11, 12, 13, 14, 20, 21, 22, 23, 24, 42})
    StringTable.Set(entry, "e" + std::to_string(entry));
  for (size_t i = 1; i <= 8; ++i)
    OnePlayerScores[i] = {"", i <= 2 ? "n" + std::to_string(i) : "",
                          i == 1   ? "100"
                          : i == 2 ? "90"
                                   : "0"};
  LastScoreRowOnePlayer = 2;
  // With progress 1 only jungle is open, so the other three tiles carry a lock in the rows below.
  ChapterProgress = 1;
  const TSettings& set = Settings;
  // A knob travels 85 px from the left end of its line at 640: a value of 0.65 puts it at 695.25.
  auto knob = [](float value) { return 640 + 85.0f * value; };
  const TRgb last{255, 200, 0};
  // clang-format off
  const std::vector<TDrawRow> options = {
      {"Button", 510, 615, 1, 0, Plain, 1},
      {"text e6", 505, 410},
      {"Line", 640, 415},
      {"Mark", knob(set.soundSlider), 410},
      {"text e7", 505, 440},
      {"Line", 640, 445},
      {"Mark", knob(set.musicSlider), 440},
      {"text e8", 505, 470},
      {"Line", 640, 475},
      {"Mark", knob(set.effectsSlider), 470},
      {"text e9", 505, 500},
      {"Line", 640, 505},
      {"Mark", knob(set.brightnessSlider), 500},
      {"text e10", 505, 530},
      {"marker01", 680, 530},
      {"text e11", 505, 560},
      {"marker01", 680, 560},
      {"text e42", 505, 590},
      {"marker02", 680, 590},
  };
  // Tiles are given by their centres, the same points the arrow keys move to. Each shadow lies 3
  // px right and down and comes before its tile, and the lock follows 5 px left and 10 px up: city
  // at 582, 488 has its lock at 577, 478.
  const std::vector<TDrawRow> play = {
      {"text e12", 520, 390},
      {"text e13", 520, 420},
      {"marker01", 680, 390},
      {"marker02", 680, 420},
      {"marker01", 570, 550},
      {"marker02", 570, 580},
      {"marker02", 620, 550},
      {"marker02", 620, 580},
      {"text e14", 495, 445},
      {"text e20", 550, 530},
      {"text e21", 500, 553},
      {"text e22", 500, 583},
      {"text e23", 640, 553},
      {"text e24", 640, 583},
      {"StartText", 560, 615, 1, 0, AnyColour, 1, TBlendMode::Solid},
      {"jungle", 525, 491, 1, 0, Black, 0.35f},
      {"jungle", 522, 488},
      {"city", 585, 491, 1, 0, Black, 0.35f},
      {"city", 582, 488},
      {"Zamok", 577, 478},
      {"winter", 645, 491, 1, 0, Black, 0.35f},
      {"winter", 642, 488},
      {"Zamok", 637, 478},
      {"desert", 705, 491, 1, 0, Black, 0.35f},
      {"desert", 702, 488},
      {"Zamok", 697, 478},
  };
  // Row n stands at 410 + 20 * n, and the whole of row 2 takes the highlight colour, number, name
  // and score alike.
  const std::vector<TDrawRow> statistics = {
      {"text 1. ", 495, 430},
      {"text n1", 520, 430},
      {"text 100", 650, 430},
      {"text 2. ", 495, 450, 1, 0, last},
      {"text n2", 520, 450, 1, 0, last},
      {"text 90", 650, 450, 1, 0, last},
      {"text e12", 500, 385},
      {"text e13", 500, 405},
      {"marker01", 605, 383},
      {"marker02", 605, 403},
  };
  const std::vector<TDrawRow> credits = {
      {"CreditsImg", 490, 375},
  };
  // clang-format on
  const struct {
    TButton& button;
    int32_t page;
    const std::vector<TDrawRow>& rows;
  } pages[] = {
      {m.optionsButton, PageOptions, options},
      {m.playButton, PagePlaySetup, play},
      {m.statisticsButton, PageStatistics, statistics},
      {m.creditsButton, PageCredits, credits},
  };
  for (const auto& page : pages) {
    ClickOn(page.button);
    // Both conditions are needed: right after the click the panel may still rest in phase 4 with
    // the page of the previous round.
    for (int32_t i = 0; i < 200 && !(m.currentPage == page.page && m.panelPhase == 4); ++i)
      Frames(1);
    InjectMouseMove(900, 100);
    ASSERT_EQ(m.currentPage, page.page);
    ASSERT_EQ(m.panelX, PanelOpenX);
    EXPECT_TRUE(DrawsIncludeInOrder(PictureDrawsOf([] { MainMenu->RunFrame(); }), page.rows))
        << "page " << m.currentPage;
  }
  LastScoreRowOnePlayer = 0;
}

}  // namespace
