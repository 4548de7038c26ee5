#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "frontend/frontend.h"
#include "harness/screen_test.h"
#include "platform/draw_record.h"
#include "units/level_screens.h"
#include "units/units.h"

namespace {

// A table whose rows hold the given scores from row 1 down, named "r1".."r8".
TScoreTable TableOf(const std::vector<std::string>& scores) {
  TScoreTable table;
  for (int32_t row = 1; row <= 8; ++row) {
    table[row][1] = "r" + std::to_string(row);
    table[row][2] = row <= static_cast<int32_t>(scores.size()) ? scores[row - 1] : "";
  }
  return table;
}

class LevelScreensTest : public TScreenTest {
 protected:
  void SetUp() override {
    TScreenTest::SetUp();
    if (HasFatalFailure()) return;
    StringTable.Resize(60);
    StringTable.Set(1, "Press any key");
    StringTable.Set(31, "Level ");
    StringTable.Set(35, "Medal:");
    StringTable.Set(36, "Lives ");
    TLevel().ClearLevel();
    LevelScreenHooks = {};
    LevelScreenHooks.waitForPlayer = true;
    // The shadowed text the game registers, so that its alpha rules are the ones under test.
    LevelScreenHooks.drawTextShadowed = DrawTextShadowed;
    FrontEndHooks = {};
    GameOver = 0;
    TwoPlayerMode = 0;
    LevelNumber = 3;
    ChapterNumber = 2;
    ChapterLevelCount = 10;
    CurrentTileSet = 1;
    Player1TotalScore = Player2TotalScore = 0;
    NewHighScore = 0;
    HighScoreName.clear();
    MedalChapter1Earned = MedalChapter2Earned = MedalChapter3Earned = MedalCompleteEarned = 0;
    OnePlayerScores = TableOf({"900", "800", "500", "400", "300", "200", "100", "50"});
    TwoPlayerScores = TableOf({"900", "800", "500", "400", "300", "200", "100", "50"});
  }
  void TearDown() override {
    TLevel().ClearLevel();
    LevelScreenHooks = {};
    TScreenTest::TearDown();
  }

  static void Tap(int32_t key) {
    InjectKeyDown(key);
    InjectKeyUp(key);
  }
  // Texts drawn since recording started, in order; a shadowed text counts once, as its text
  // (the shadow is the draw of the same text 2 px lower right just before it).
  static std::vector<TDrawRecord> TextsDrawn() {
    std::vector<TDrawRecord> texts;
    for (const auto& draw : RecordedDraws()) {
      if (draw.kind != TDrawKind::Text) continue;
      if (!texts.empty() && texts.back().text == draw.text && texts.back().x == draw.x + 2 &&
          texts.back().y == draw.y + 2)
        texts.pop_back();
      texts.push_back(draw);
    }
    return texts;
  }
  static bool TextWasDrawn(const std::string& text) {
    const auto texts = TextsDrawn();
    return std::any_of(texts.begin(), texts.end(),
                       [&](const TDrawRecord& d) { return d.text == text; });
  }

  TScratchFolder scratch_;
  TLevel level_;
};

struct TNameCase {
  const char* what;
  std::vector<int32_t> keys;
  bool shifted;
  const char* name;
};

TEST_F(LevelScreensTest, NameEntryTakesTheKeyTableInTypedOrder) {
  const std::vector<TNameCase> cases = {
      {"letters", {'S', 'M', 'I', 'T', 'H'}, false, "Smith"},
      {"letters with Shift", {'S', 'M', 'I', 'T', 'H'}, true, "SMITH"},
      {"digits, main row", {49, 50, 51, 52, 53, 54, 55, 56, 48}, false, "123456780"},
      {"digits, keypad", {97, 98, 99, 100, 101, 102, 103, 104, 96}, false, "123456780"},
      {"nine with Shift", {57}, true, "("},
      {"digits with Shift", {49, 50, 51, 52, 53, 54, 55, 56, 57}, true, "!@#$%^&*("},
      {"punctuation", {219, 221, 191, 226, 188, 190, 186, 222}, false, "[]/\\,.;'"},
      {"punctuation with Shift", {219, 221, 191, 226, 188, 190, 186, 222}, true, "{}?|<>:'"},
      {"space and keys the name ignores", {'A', VkSpace, 'B', VkF1, 187, VkLeft}, false, "A b"},
      {"first character upper-cased only when a letter", {50, 'X', 'Y'}, false, "2xy"},
  };
  for (const TNameCase& c : cases) {
    HighScoreName.clear();
    ClearKeyStates();
    if (c.shifted) InjectKeyDown(VkShift);
    for (const int32_t key : c.keys) Tap(key);
    EXPECT_EQ(level_.EnterName(), 0) << c.what;
    if (c.shifted) InjectKeyUp(VkShift);
    EXPECT_EQ(HighScoreName, c.name) << c.what;
  }
}

TEST_F(LevelScreensTest, NameEntryAcrossFramesBackspaceEnterAndLength) {
  Tap('S');
  Tap('M');
  level_.EnterName();
  Tap('I');
  level_.EnterName();
  EXPECT_EQ(HighScoreName, "Smi");

  InjectKeyDown('T');
  Tap(VkBackspace);
  level_.EnterName();
  EXPECT_EQ(HighScoreName, "Smi") << "T went in, then the Backspace struck after it took it out";
  EXPECT_FALSE(IsKeyDown('T')) << "Backspace flushes the key states";
  Tap(VkBackspace);
  Tap('O');
  level_.EnterName();
  EXPECT_EQ(HighScoreName, "Smo");

  // Twelve keys struck in one frame stop at nine characters.
  HighScoreName.clear();
  for (int32_t key = 'A'; key < 'A' + 12; ++key) Tap(key);
  level_.EnterName();
  EXPECT_EQ(HighScoreName, "Abcdefghi");

  Tap('Z');
  Tap(VkEnter);
  EXPECT_EQ(level_.EnterName(), 1);
  EXPECT_EQ(HighScoreName, "Abcdefghi") << "no tenth character";
  EXPECT_EQ(level_.EnterName(), 0) << "each Enter counts once";

  HighScoreName.clear();
  Tap(VkBackspace);
  level_.EnterName();
  EXPECT_EQ(HighScoreName, "") << "Backspace on an empty name does nothing";
}

TEST_F(LevelScreensTest, TargetRowIsTheBestRowBeatenAndTiesDoNotBeat) {
  const TScoreTable table = TableOf({"900", "800", "500", "400", "300", "200", "100", "50"});
  struct TCase {
    int32_t total;
    int32_t row;
  } cases[] = {{450, 4}, {500, 4}, {501, 3}, {901, 1}, {900, 2}, {51, 8}, {50, 0}, {0, 0}, {-5, 0}};
  for (const TCase& c : cases) EXPECT_EQ(HighScoreTargetRow(table, c.total), c.row) << c.total;

  // Cells without digits read as 0, so any positive total beats them.
  const TScoreTable blanks = TableOf({"900", "", "x", "400"});
  EXPECT_EQ(HighScoreTargetRow(blanks, 1), 2);
  EXPECT_EQ(HighScoreTargetRow(blanks, 0), 0);
}

TEST_F(LevelScreensTest, InsertingMovesRowsDownAndDropsRowEight) {
  TScoreTable table = TableOf({"900", "800", "500", "400", "300", "200", "100", "50"});
  InsertScoreRow(table, 4, "Smith", 450);
  EXPECT_EQ(table[3][2], "500");
  EXPECT_EQ(table[4][1], "Smith");
  EXPECT_EQ(table[4][2], "450");
  for (int32_t row = 5; row <= 8; ++row) {
    EXPECT_EQ(table[row][1], "r" + std::to_string(row - 1));
    EXPECT_EQ(table[row][2],
              TableOf({"900", "800", "500", "400", "300", "200", "100", "50"})[row - 1][2]);
  }

  TScoreTable last = TableOf({"900", "800", "500", "400", "300", "200", "100", "50"});
  InsertScoreRow(last, 8, "Low", 60);
  EXPECT_EQ(last[7][1], "r7");
  EXPECT_EQ(last[8][1], "Low");
  InsertScoreRow(last, 9, "Nobody", 1);
  InsertScoreRow(last, 0, "Nobody", 1);
  EXPECT_EQ(last[8][1], "Low") << "rows outside 1..8 change nothing";
}

TEST_F(LevelScreensTest, InsertHighScoreWritesTheFileAtOnce) {
  HighScoreName = "Smith";
  Player1TotalScore = 450;
  level_.InsertHighScore();
  EXPECT_EQ(LastScoreRowOnePlayer, 4);
  EXPECT_EQ(OnePlayerScores[4][1], "Smith");

  TwoPlayerMode = 1;
  HighScoreName = "Pair";
  Player1TotalScore = 600;
  Player2TotalScore = 350;
  level_.InsertHighScore();
  EXPECT_EQ(LastScoreRowTwoPlayer, 1);
  EXPECT_EQ(TwoPlayerScores[1][2], "950");

  const TScoreTable wanted1 = OnePlayerScores;
  const TScoreTable wanted2 = TwoPlayerScores;
  OnePlayerScores = TwoPlayerScores = TScoreTable{};
  LoadScores();
  EXPECT_EQ(OnePlayerScores, wanted1);
  EXPECT_EQ(TwoPlayerScores, wanted2);
}

TEST_F(LevelScreensTest, NameEntryIsOfferedAfterALossOrAChaptersLastMapOnTileSetFour) {
  struct TCase {
    int32_t gameOver, level, chapterLevels, tileSet;
    bool offered;
  } cases[] = {
      {1, 3, 10, 1, true},   {0, 10, 10, 4, true}, {0, 6, 6, 4, true},
      {0, 10, 10, 3, false}, {0, 9, 10, 4, false}, {0, 3, 10, 1, false},
  };
  for (const TCase& c : cases) {
    GameOver = c.gameOver;
    LevelNumber = c.level;
    ChapterLevelCount = c.chapterLevels;
    CurrentTileSet = c.tileSet;
    EXPECT_EQ(NameEntryOffered(), c.offered) << c.gameOver << " " << c.level << " " << c.tileSet;
  }
}

TEST_F(LevelScreensTest, ResultsPanelSlidesInOverTwentyFiveFramesAndStops) {
  Player1TotalScore = 0;
  TResultsPanel panel(level_);
  panel.Start();
  EXPECT_EQ(panel.entryDue, 0);
  std::vector<float> xs;
  for (int32_t i = 0; i < 30; ++i) {
    EXPECT_FALSE(panel.Frame());
    xs.push_back(panel.x);
  }
  EXPECT_LT(xs[23], -10.0f);
  EXPECT_FLOAT_EQ(xs[24], -10.0f) << "arrives on the 25th frame";
  EXPECT_FLOAT_EQ(xs[29], -10.0f);
  EXPECT_TRUE(std::is_sorted(xs.begin(), xs.end()));
}

TEST_F(LevelScreensTest, ResultsWithoutAnEntryLeaveOnAKeyOnceArrived) {
  GameOver = 1;
  Player1TotalScore = 10;  // beats no row
  StringTable.Set(32, "Player 1");
  Script().HoldKey(3, VkSpace);
  StartDrawRecording();
  level_.ShowLevelResults();
  int32_t frames = 0, prompts = 0;
  for (const auto& d : TextsDrawn()) {
    frames += d.text == "Player 1" ? 1 : 0;
    prompts += d.text == "Press any key" ? 1 : 0;
  }
  EXPECT_EQ(frames, 25) << "the held key counts only once the panel has arrived";
  EXPECT_EQ(prompts, 1);
  EXPECT_EQ(NewHighScore, 0);
  EXPECT_EQ(OnePlayerScores, TableOf({"900", "800", "500", "400", "300", "200", "100", "50"}));
}

TEST_F(LevelScreensTest, WithoutAPlayerToAnswerTheScreensPassOnceShown) {
  LevelScreenHooks.waitForPlayer = false;
  GameOver = 1;
  Player1TotalScore = 450;  // an entry would be due
  level_.ShowLevelResults();
  EXPECT_EQ(OnePlayerScores[4][2], "400") << "no name, no row";
  GameOver = 0;
  LevelNumber = 10;
  ChapterNumber = 1;
  Player1TotalScore = 0;
  ResetFrameBoundaryCount();
  level_.ShowLevelResults();
  EXPECT_EQ(MedalChapter1Earned, 1);
  EXPECT_LE(FrameBoundaryCount(), 25 + 102 + 2) << "the panel's arrival and both fades of the page";
}

TEST_F(LevelScreensTest, ResultsRunTheNameEntryOnceThePanelIsNear) {
  GameOver = 1;
  Player1TotalScore = 450;
  TResultsPanel panel(level_);
  panel.Start();
  ASSERT_EQ(panel.entryDue, 1);
  ASSERT_EQ(panel.targetRow, 4);
  Tap('B');
  int32_t frames = 0;
  do {
    EXPECT_FALSE(panel.Frame());
    ++frames;
    if (panel.x <= -200.0f) {
      EXPECT_EQ(HighScoreName, "") << "no typing while the panel is far";
    }
  } while (panel.x <= -200.0f && frames < 100);
  EXPECT_EQ(frames, 19);
  EXPECT_EQ(HighScoreName, "B") << "the frame that passes -200 reads the keys";
  EXPECT_EQ(NewHighScore, 1);
  Tap('O');
  Tap('B');
  Tap(VkEnter);
  EXPECT_TRUE(panel.Frame());
  EXPECT_EQ(OnePlayerScores[4][1], "Bob");
  EXPECT_EQ(OnePlayerScores[4][2], "450");
  EXPECT_EQ(OnePlayerScores[8][2], "100");
}

TEST_F(LevelScreensTest, WholeResultsScreenWithEntryInTwoPlayerMode) {
  TwoPlayerMode = 1;
  GameOver = 0;
  LevelNumber = 10;
  ChapterLevelCount = 10;
  CurrentTileSet = 4;
  ChapterNumber = 4;
  Player1TotalScore = 300;
  Player2TotalScore = 250;  // 550 beats row 3
  Script().TypeKeys(30, {'A', 'N', VkEnter});
  Script().HoldKey(40, VkSpace);  // leaves the story page of the last chapter
  StartDrawRecording();
  level_.ShowLevelResults();
  EXPECT_EQ(TwoPlayerScores[3][1], "An");
  EXPECT_EQ(TwoPlayerScores[3][2], "550");
  EXPECT_EQ(LastScoreRowTwoPlayer, 3);
  EXPECT_EQ(OnePlayerScores[3][2], "500") << "the other table is untouched";
  EXPECT_EQ(MedalCompleteEarned, 1) << "winning the last level shows the outro page";
  EXPECT_EQ(MedalChapter3Earned, 0);
}

TEST_F(LevelScreensTest, StoryPagesSetTheirMedalAndOnlyTheirs) {
  struct TCase {
    int32_t page;
    int32_t* flag;
  } cases[] = {{11, &MedalChapter1Earned},
               {12, &MedalChapter2Earned},
               {13, &MedalChapter3Earned},
               {14, &MedalCompleteEarned}};
  for (const TCase& c : cases) {
    MedalChapter1Earned = MedalChapter2Earned = MedalChapter3Earned = MedalCompleteEarned = 0;
    StartDrawRecording();
    level_.DrawStoryPage(c.page);
    StopDrawRecording();
    EXPECT_EQ(*c.flag, 1) << c.page;
    EXPECT_EQ(MedalChapter1Earned + MedalChapter2Earned + MedalChapter3Earned + MedalCompleteEarned,
              1)
        << c.page;
    EXPECT_TRUE(TextWasDrawn("Medal:")) << c.page;
    ClearRecordedDraws();
  }

  MedalChapter1Earned = MedalChapter2Earned = MedalChapter3Earned = MedalCompleteEarned = 0;
  StartDrawRecording();
  level_.DrawStoryPage(10);
  level_.DrawStoryPage(9);
  level_.DrawStoryPage(15);
  StopDrawRecording();
  EXPECT_FALSE(TextWasDrawn("Medal:")) << "the intro page shows neither label nor medal";
  EXPECT_EQ(MedalChapter1Earned + MedalChapter2Earned + MedalChapter3Earned + MedalCompleteEarned,
            0);
}

TEST_F(LevelScreensTest, StoryPageLinesAreCentredAndTwentyPixelsApart) {
  auto& lines = Speech.Category(SPEECH_CHAPTER2).lines;
  const auto saved = lines;
  lines = {"one", "two", "three"};
  StartDrawRecording();
  level_.DrawStoryPage(12);
  StopDrawRecording();
  lines = saved;
  std::vector<float> ys;
  for (const auto& d : TextsDrawn())
    if (d.x == 180 && (d.text == "one" || d.text == "two" || d.text == "three")) ys.push_back(d.y);
  ASSERT_EQ(ys.size(), 3u);
  EXPECT_EQ(ys[0], static_cast<float>(ScreenHeight() / 2 - (3 * FontLineHeight()) / 2));
  EXPECT_EQ(ys[1] - ys[0], 20.0f);
  EXPECT_EQ(ys[2] - ys[1], 20.0f);
}

// A page of more lines than the screen holds renders only those that show.
TEST_F(LevelScreensTest, StoryPageLinesPastTheScreenAreNotDrawn) {
  auto& lines = Speech.Category(SPEECH_CHAPTER2).lines;
  const auto saved = lines;
  lines.clear();
  for (int32_t i = 0; i < 400; ++i) lines.push_back("line " + std::to_string(i));
  StartDrawRecording();
  level_.DrawStoryPage(12);
  StopDrawRecording();
  lines = saved;
  std::set<std::string> drawn;
  for (const auto& d : TextsDrawn()) {
    if (d.text.rfind("line ", 0) != 0) continue;
    drawn.insert(d.text);
    EXPECT_LT(d.y, static_cast<float>(ScreenHeight()));
    EXPECT_GT(d.y + 2.0f * static_cast<float>(FontLineHeight()), 0.0f);
  }
  EXPECT_GE(drawn.size(), 10u) << "the lines on the screen still show";
  EXPECT_LE(drawn.size(), static_cast<size_t>(ScreenHeight() / 20 + 3));
}

TEST_F(LevelScreensTest, StoryPageFadesInWaitsAndFadesOut) {
  const std::vector<std::string> kept = Speech.Lines(SPEECH_CHAPTER1);
  Speech.Category(SPEECH_CHAPTER1).lines = {"The pass is ours."};
  struct TCase {
    int32_t page;
    float promptFirst, promptMiddle, promptLast;
  } cases[] = {
      // The intro has no medal: the prompt fades with the page, 0.5 above the background.
      {10, 0.5f, 1.0f, 0.5f},
      // The medal label is drawn in its own alpha and leaves alpha 1 for the prompt after it.
      {11, 1.0f, 1.0f, 1.0f},
  };
  for (const TCase& c : cases) {
    ResetFrameBoundaryCount();
    MedalChapter1Earned = 0;
    // A joystick press fires once, so unlike a held key it does not also cut the fade-out short.
    FrontEndHooks.joyButton = [fired = false](int32_t port, int32_t edge) mutable {
      if (port != 0 || edge != 1 || fired || FrameBoundaryCount() < 60) return false;
      fired = true;
      return true;
    };
    StartDrawRecording();
    level_.ShowStoryPage(c.page);
    StopDrawRecording();
    EXPECT_EQ(FrameBoundaryCount(), 60 + 51) << c.page << ": 51 frames in, the wait, 51 out";
    std::vector<float> prompt;
    std::vector<float> lines;
    for (const auto& d : TextsDrawn()) {
      if (d.text == "Press any key") prompt.push_back(d.alpha);
      if (d.text == "The pass is ours.") lines.push_back(d.alpha);
    }
    ClearRecordedDraws();
    ASSERT_EQ(prompt.size(), 102u) << c.page;
    EXPECT_NEAR(prompt.front(), c.promptFirst, 1e-5) << c.page;
    EXPECT_NEAR(prompt[50], c.promptMiddle, 1e-5) << c.page;
    EXPECT_NEAR(prompt.back(), c.promptLast, 1e-4) << c.page;
    if (c.page == 11) {
      ASSERT_EQ(lines.size(), 102u);
      EXPECT_NEAR(lines.front(), 0.5f, 1e-5) << "the page's own lines fade";
      EXPECT_NEAR(lines[50], 1.0f, 1e-5);
      EXPECT_NEAR(lines.back(), 0.5f, 1e-4);
      EXPECT_EQ(MedalChapter1Earned, 1);
    }
    EXPECT_EQ(SelectedTextFont(), NormalFont);
  }
  Speech.Category(SPEECH_CHAPTER1).lines = kept;
}

TEST_F(LevelScreensTest, StoryPageFadeInIsCutShortByInput) {
  Script().HoldKey(10, VkSpace);
  level_.ShowStoryPage(10);
  EXPECT_EQ(FrameBoundaryCount(), 9) << "the frame that sees the key returns before its present";
  EXPECT_FLOAT_EQ(DrawAlpha(), 1.0f);
}

TEST_F(LevelScreensTest, MessageFadesInItsStepAndGrabsTheBackdrop) {
  const Image backdrop = CreateBlankImage(ScreenWidth(), ScreenHeight());
  LevelScreenHooks.menuBackdrop = [backdrop] { return backdrop; };
  struct TCase {
    float step;
    int32_t holdMs;
    int32_t frames;
  } cases[] = {{0.01f, 300, 101}, {0.2f, 0, 5}};
  for (const TCase& c : cases) {
    ResetFrameBoundaryCount();
    const uint32_t start = MillisecondClock();
    StartDrawRecording();
    level_.ShowMessage("Over", c.step, c.holdMs);
    StopDrawRecording();
    int32_t veils = 0;
    for (const auto& d : RecordedDraws())
      if (d.kind == TDrawKind::Rect && d.r == 0 && d.g == 0 && d.b == 0 &&
          d.width == ScreenWidth() + 100)
        ++veils;
    ClearRecordedDraws();
    EXPECT_EQ(veils, c.frames + 1) << c.step << ": the fade frames and the last black one";
    EXPECT_GE(MillisecondClock() - start, static_cast<uint32_t>(c.holdMs)) << c.step;
  }
  const TPixelView pixels = LockImageFrame(backdrop);
  ASSERT_TRUE(pixels.Valid());
  EXPECT_EQ(pixels.Row(10)[3], 255) << "the grab replaced the blank backdrop";
  UnlockImageFrame(backdrop);
}

TEST_F(LevelScreensTest, SidePanelShowsCountsLevelAndLives) {
  EnemiesLeftKind1 = 3;
  EnemiesAliveKind1 = 2;
  EnemiesLeftKind2 = 0;
  EnemiesAliveKind2 = 1;
  EnemiesLeftKind3 = 4;
  EnemiesAliveKind3 = 0;
  LevelNumber = 7;
  Lives = 2;
  StartDrawRecording();
  level_.DrawSidePanel();
  StopDrawRecording();
  const auto texts = TextsDrawn();
  auto at = [&](const std::string& text) -> const TDrawRecord* {
    for (const auto& d : texts)
      if (d.text == text) return &d;
    return nullptr;
  };
  ASSERT_TRUE(at("5") && at("1") && at("4"));
  EXPECT_EQ(at("5")->x, 940);
  EXPECT_EQ(at("5")->y, 190);
  EXPECT_EQ(at("1")->y, 250);
  EXPECT_EQ(at("4")->y, 310);
  ASSERT_TRUE(at("Level 7") && at("Lives 2"));
  EXPECT_EQ(at("Level 7")->x, 1024 - MeasureTextWidth("Level 7") - 10);
  EXPECT_EQ(at("Level 7")->y, 105);
  EXPECT_EQ(at("Lives 2")->y, 125);
}

}  // namespace
