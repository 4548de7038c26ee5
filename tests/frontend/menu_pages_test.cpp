/*
 * Works the options, play and statistics pages through injected clicks and keys, and checks the
 * settings, game globals, recorded campaigns and drawn text that result. Each test first slides
 * its page out with OpenPage, since a widget on the panel has to be clicked where the panel's
 * offset puts it. A page widget acts a frame after its click is read, so its effect is checked
 * after a second frame, while the slider and the arrow keys need one.
 */
#include <fstream>
#include <string>
#include <vector>

#include "menu_fixture.h"

namespace {

using MenuPagesTest = TMenuTest;

TEST_F(MenuPagesTest, OptionsWidgetsEditTheLiveSettings) {
  TMainMenu& m = Menu();
  OpenPage(m.optionsButton);
  ASSERT_EQ(m.currentPage, PageOptions);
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

  // The count already includes earlier openings of the display, so only the difference from here
  // on tells anything.
  const int32_t opens = GraphicsModeOpenCount();
  ClickOn(m.windowedBox);
  Frames(2);
  EXPECT_EQ(Settings.windowedBox, 1);
  EXPECT_EQ(GraphicsModeOpenCount(), opens + 1) << "the display re-opened in the new mode";
  EXPECT_TRUE(GraphicsModeOpen());
  EXPECT_FALSE(DisplayFullScreen());

  // Dragging a slider on the page moves the setting in the same frame.
  InjectMouseMove(m.brightnessSlider.x - 50 + 34, m.brightnessSlider.y + 10);
  // The open panel shifts its widgets by 400 - 450 = -50 px, so the pointer is 34 px right of the
  // slider's drawn left edge, and 34 / 85 makes the value 0.4.
  InjectMouseButton(1, true);
  Frames(1);
  InjectMouseButton(1, false);
  EXPECT_FLOAT_EQ(Settings.brightnessSlider, 34 / 85.0f);

  // Both are moved off their defaults to give the button something to undo. Brightness is still
  // 0.4 and the windowed box still ticked from the steps above, which is why the defaults re-open
  // the display too.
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
  EXPECT_EQ(m.difficultyBox1.ticked + m.difficultyBox2.ticked + m.difficultyBox3.ticked +
                m.difficultyBox4.ticked,
            1);
  EXPECT_EQ(m.difficultyBox3.ticked, 1);
  EXPECT_TRUE(m.campaigns.empty());
}

TEST_F(MenuPagesTest, ChapterTilesOpenWithTheProgressMade) {
  TRecordingMenu& m = Menu();
  ChapterProgress = 3;
  OpenPage(m.playButton);
  // A known value, so that the refused click on desert shows as an unchanged 1.
  ChapterNumber = 1;
  ClickOn(m.desertTile);
  Frames(2);
  EXPECT_EQ(ChapterNumber, 1) << "desert stays locked below progress 4";
  EXPECT_TRUE(m.campaigns.empty());
  ClickOn(m.winterTile);
  Frames(2);
  EXPECT_EQ(ChapterNumber, 3);
  EXPECT_EQ(m.campaigns, std::vector<int32_t>{0}) << "a new game from that chapter";

  // Without "save.dat" the start button starts from chapter 1; with it, continue does.
  ClickOn(m.startButton);
  Frames(2);
  EXPECT_EQ(ChapterNumber, 1);
  EXPECT_EQ(m.campaigns, (std::vector<int32_t>{0, 1}));
  std::ofstream("save.dat") << "12345678";
  InjectMouseMove(m.startButton.x - 50 + 145, m.startButton.y + 10);  // start's right end only
  // This is 145 px into the 150 px wide start button. The continue button is as wide but sits 10
  // px further left, so it ends at 140 and the click must miss it.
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
    TRecordingMenu& m = Menu();
    // The cases share one menu and its globals, so the list and the chapter are set back for each.
    m.campaigns.clear();
    ChapterNumber = 1;
    ChapterProgress = 4;
    OpenPage(m.playButton);
    ClickOn(m.playButton);  // closes the panel
    Frames(1);
    while (m.panelX - 450 > c.clickBelow) Frames(1);
    // The panel closes by 15 px a frame from offset -50, through -65 and -80, so the loop above
    // stops at exactly -170 or -200. ClickOn aims at the tile where it is at that moment, and the
    // panel has moved on by the time the tile acts.
    ClickOn(m.cityTile);
    Frames(2);
    EXPECT_EQ(ChapterNumber, 2);
    EXPECT_EQ(m.campaigns, c.starts ? std::vector<int32_t>{0} : std::vector<int32_t>{});
    // Closed again before the next case.
    for (int32_t i = 0; i < 100 && m.currentPage != PageNone; ++i) Frames(1);
  }
}

TEST_F(MenuPagesTest, ArrowKeysWalkThePlaySelectionWithinItsEnds) {
  TMainMenu& m = Menu();
  OpenPage(m.playButton);
  // A tile is 54 by 46, so its centre is 27 right of and 23 below its corner, less the 50 px of
  // the open panel: jungle is at (522, 488). The tiles stand 60 px apart.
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

std::vector<TDrawRecord> TextDraws() {
  std::vector<TDrawRecord> texts;
  for (const TDrawRecord& r : RecordedDraws()) {
    if (r.kind == TDrawKind::Text) texts.push_back(r);
  }
  return texts;
}

TEST_F(MenuPagesTest, StatisticsListFilledRowsAndHighlightTheLastInserted) {
  TMainMenu& m = Menu();
  for (size_t i = 1; i <= 8; ++i) {
    // One-player rows 1 to 3 hold 99, 98 and 97 and the others "0"; in the two-player table only
    // row 1 is filled and the others are empty. Both forms of an unused row are thus covered.
    OnePlayerScores[i] = {"", "one" + std::to_string(i), i <= 3 ? std::to_string(100 - i) : "0"};
    TwoPlayerScores[i] = {"", "two" + std::to_string(i), i == 1 ? "10" : ""};
  }
  LastScoreRowOnePlayer = 2;
  OpenPage(m.statisticsButton);
  StartDrawRecording();
  ClearRecordedDraws();
  Frames(1);
  std::vector<std::string> names;
  for (const TDrawRecord& t : TextDraws()) {
    // rfind with position 0 matches only at the start, which leaves out the captions and the other
    // text of the page.
    if (t.text.rfind("one", 0) != 0) continue;
    names.push_back(t.text);
    EXPECT_EQ(t.g, t.text == "one2" ? 200 : 255) << t.text;
    // The digit after "one" is the row number, so "one2" belongs at 410 + 20 * 2 = 450.
    EXPECT_EQ(t.y, 410 + 20 * (t.text[3] - '0'));
  }
  EXPECT_EQ(names, (std::vector<std::string>{"one1", "one2", "one3"}))
      << "rows of \"0\" are skipped";

  ClickOn(m.twoPlayerTableBox);
  Frames(2);
  // Drops the frames in which the table was still changing over, so that the names come from one
  // settled frame.
  ClearRecordedDraws();
  Frames(1);
  StopDrawRecording();
  names.clear();
  for (const TDrawRecord& t : TextDraws()) {
    if (t.text.rfind("two", 0) == 0) names.push_back(t.text);
  }
  EXPECT_EQ(names, std::vector<std::string>{"two1"}) << "\"10\" is listed, an empty row is not";
  EXPECT_EQ(m.onePlayerTableBox.ticked, 0);
  // A global outlives the fixture, so the highlight is cleared for the tests that follow.
  LastScoreRowOnePlayer = 0;
}

}  // namespace
