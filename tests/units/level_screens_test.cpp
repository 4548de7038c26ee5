/*
 * Checks the screens around a level: the score tables and name entry, the results panel, the story
 * pages with their medals, the fading message and the side panel. The fixture sets the globals,
 * strings and hooks these screens read, and each case changes the few it is about. Input is
 * injected directly or scripted for a given frame, which also lets the screens that loop until a
 * key is pressed come to an end. Drawing is recorded, then either filtered down to its texts or
 * compared row by row with expected positions, tints and alphas. Time is mostly measured in
 * frames, through FrameBoundaryCount or by counting a text that is drawn once a frame.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "frontend/frontend.h"
#include "harness/draw_table.h"
#include "harness/screen_test.h"
#include "platform/draw_record.h"
#include "units/level_screens.h"
#include "units/units.h"

namespace {

// A table whose rows hold the given scores from row 1 down, named "r1".."r8".
TScoreTable TableOf(const std::vector<std::string>& scores) {
  // Rows count from 1, and column 1 holds the name and column 2 the score. A list shorter than
  // eight leaves the remaining scores empty, though those rows keep their names.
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
    // A fatal failure in the base SetUp leaves that function alone, so this one has to stop by
    // itself.
    if (HasFatalFailure()) return;
    // These are the strings most cases need; the results cases add the player and total labels at
    // 32 to 34 themselves.
    StringTable.Resize(60);
    StringTable.Set(1, "Press any key");
    StringTable.Set(31, "Level ");
    StringTable.Set(35, "Medal:");
    StringTable.Set(36, "Lives ");
    // Comes before the assignments below, so that whatever it resets cannot undo the values the
    // cases start from.
    TLevel().ClearLevel();
    LevelScreenHooks = {};
    LevelScreenHooks.waitForPlayer = true;
    // The shadowed text the game registers, so that its alpha rules are the ones under test.
    LevelScreenHooks.drawTextShadowed = DrawTextShadowed;
    FrontEndHooks = {};
    GameOver = 0;
    TwoPlayerMode = 0;
    // Level 3 of 10 on tile set 1 is neither a loss nor the end of a chapter, so a case must
    // change these to be offered the name entry or a story page.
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
    // Some hooks hold lambdas that captured an image or refer to one; dropping them here keeps
    // them from reaching the next case.
    LevelScreenHooks = {};
    TScreenTest::TearDown();
  }

  // Counts the side panel shows as 5, 1 and 4, at level 7 with 2 lives.
  static void SetSidePanelCounts() {
    // Each count on the panel is the enemies left plus those alive: 3 + 2 = 5, 0 + 1 = 1 and 4 + 0
    // = 4. The three sums differ, so a mixed-up row shows.
    EnemiesLeftKind1 = 3;
    EnemiesAliveKind1 = 2;
    EnemiesLeftKind2 = 0;
    EnemiesAliveKind2 = 1;
    EnemiesLeftKind3 = 4;
    EnemiesAliveKind3 = 0;
    LevelNumber = 7;
    Lives = 2;
  }
  // The key is already up again when the screen next reads its input, so a stroke has to be
  // remembered rather than found held down.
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
      // The shadow comes first, so it is taken off the list when its text follows 2 px up and
      // left. The same text in the next frame lands on the same spot, not 2 px away, and stays a
      // separate entry; that is what lets the cases count frames by counting texts.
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

  // Members are built before SetUp and destroyed after TearDown, so the folder exists for the
  // whole of a case.
  TScratchFolder scratch_;
  TLevel level_;
};

// The keys are virtual key codes struck in order, with Shift held for the whole row when shifted
// is set.
struct TNameCase {
  const char* what;
  std::vector<int32_t> keys;
  bool shifted;
  const char* name;
};

TEST_F(LevelScreensTest, NameEntryTakesTheKeyTableInTypedOrder) {
  // A letter is upper-cased without Shift in first place alone: S, M gives "Sm", but a leading 2
  // leaves the x after it small. No row expects more than nine characters, the most a name takes.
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
    // Clears what the previous row left, so that its strokes cannot run into this name.
    ClearKeyStates();
    if (c.shifted) InjectKeyDown(VkShift);
    for (const int32_t key : c.keys) Tap(key);
    EXPECT_EQ(level_.EnterName(), 0) << c.what;
    // Shift is let go after EnterName has run, so the strokes and the reading of them both happen
    // with it down.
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

  // T is pressed without being released, so the check below can tell whether Backspace cleared the
  // held state too.
  InjectKeyDown('T');
  Tap(VkBackspace);
  level_.EnterName();
  EXPECT_EQ(HighScoreName, "Smi") << "T went in, then the Backspace struck after it took it out";
  EXPECT_FALSE(IsKeyDown('T')) << "Backspace flushes the key states";
  // Backspace takes "Smi" to "Sm" and the O then makes it "Smo"; the strokes of one frame are
  // worked through in the order they were made.
  Tap(VkBackspace);
  Tap('O');
  level_.EnterName();
  EXPECT_EQ(HighScoreName, "Smo");

  // Twelve keys struck in one frame stop at nine characters.
  HighScoreName.clear();
  for (int32_t key = 'A'; key < 'A' + 12; ++key) Tap(key);
  level_.EnterName();
  EXPECT_EQ(HighScoreName, "Abcdefghi");

  // The name is full, so Z is dropped, but the Enter after it must still be seen and end the
  // entry.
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
  // A total has to be higher than a row's score to take its place: 501 beats the 500 in row 3,
  // while 500 ties with it and falls to row 4. At the bottom 51 takes row 8 and 50 gets 0, which
  // means no row.
  const TScoreTable table = TableOf({"900", "800", "500", "400", "300", "200", "100", "50"});
  // clang-format off
  struct TCase {
    int32_t total;
    int32_t row;
  } cases[] = {
      {450, 4},
      {500, 4},
      {501, 3},
      {901, 1},
      {900, 2},
      {51,  8},
      {50,  0},
      {0,   0},
      {-5,  0},
  };
  // clang-format on
  for (const TCase& c : cases) EXPECT_EQ(HighScoreTargetRow(table, c.total), c.row) << c.total;

  // Cells without digits read as 0, so any positive total beats them.
  const TScoreTable blanks = TableOf({"900", "", "x", "400"});
  // A total of 1 loses to the 900 in row 1 and beats the empty cell in row 2, which counts as 0.
  EXPECT_EQ(HighScoreTargetRow(blanks, 1), 2);
  EXPECT_EQ(HighScoreTargetRow(blanks, 0), 0);
}

TEST_F(LevelScreensTest, InsertingMovesRowsDownAndDropsRowEight) {
  TScoreTable table = TableOf({"900", "800", "500", "400", "300", "200", "100", "50"});
  InsertScoreRow(table, 4, "Smith", 450);
  EXPECT_EQ(table[3][2], "500");
  EXPECT_EQ(table[4][1], "Smith");
  EXPECT_EQ(table[4][2], "450");
  // Rows 5 to 8 now hold what rows 4 to 7 held, and the old last row with its 50 is gone.
  for (int32_t row = 5; row <= 8; ++row) {
    EXPECT_EQ(table[row][1], "r" + std::to_string(row - 1));
    EXPECT_EQ(table[row][2],
              TableOf({"900", "800", "500", "400", "300", "200", "100", "50"})[row - 1][2]);
  }

  TScoreTable last = TableOf({"900", "800", "500", "400", "300", "200", "100", "50"});
  // Row 8 has nothing below it to move, so the new entry simply replaces it.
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
  // In two-player mode both totals are added: 600 + 350 = 950, which beats the 900 in row 1.
  Player1TotalScore = 600;
  Player2TotalScore = 350;
  level_.InsertHighScore();
  EXPECT_EQ(LastScoreRowTwoPlayer, 1);
  EXPECT_EQ(TwoPlayerScores[1][2], "950");

  const TScoreTable wanted1 = OnePlayerScores;
  const TScoreTable wanted2 = TwoPlayerScores;
  // Both tables are emptied in memory, so the rows that come back can have come from the file
  // alone.
  OnePlayerScores = TwoPlayerScores = TScoreTable{};
  LoadScores();
  EXPECT_EQ(OnePlayerScores, wanted1);
  EXPECT_EQ(TwoPlayerScores, wanted2);
}

TEST_F(LevelScreensTest, NameEntryIsOfferedAfterALossOrAChaptersLastMapOnTileSetFour) {
  // clang-format off
  struct TCase {
    // A loss is enough by itself. Without one, the level must equal the chapter's level count and
    // the tile set must be 4; the row with 6 of 6 shows that the chapter's own length counts, not
    // a fixed ten.
    int32_t gameOver, level, chapterLevels, tileSet;
    bool offered;
  } cases[] = {
      {1, 3,  10, 1, true},
      {0, 10, 10, 4, true},
      {0, 6,  6,  4, true},
      {0, 10, 10, 3, false},
      {0, 9,  10, 4, false},
      {0, 3,  10, 1, false},
  };
  // clang-format on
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
  // A total of 0 beats no row, so the panel has no name to ask for.
  EXPECT_EQ(panel.entryDue, 0);
  std::vector<float> xs;
  for (int32_t i = 0; i < 30; ++i) {
    EXPECT_FALSE(panel.Frame());
    xs.push_back(panel.x);
  }
  // Index 23 is the 24th frame, still short of the resting place at -10.
  EXPECT_LT(xs[23], -10.0f);
  EXPECT_FLOAT_EQ(xs[24], -10.0f) << "arrives on the 25th frame";
  EXPECT_FLOAT_EQ(xs[29], -10.0f);
  // Equal neighbours count as sorted, so the frames at rest pass while a step backwards would
  // fail.
  EXPECT_TRUE(std::is_sorted(xs.begin(), xs.end()));
}

// The battlefield behind the results is the whole screen grabbed, drawn darkened: opaque pixels
// of the grab must come out at 100/255 of their colour, the side panel's place included.
TEST_F(LevelScreensTest, ResultsDarkenTheWholeGrabbedScreen) {
  // White makes the check direct: 255 * 100 / 255 leaves 100 in each colour channel.
  const Image backdrop = MakeSolidImage(ScreenWidth(), ScreenHeight(), 0xFFFFFFFF);
  LevelScreenHooks.menuBackdrop = [backdrop] { return backdrop; };
  TResultsPanel panel(level_);
  panel.Start();
  // The 25 frames bring the plate to rest, and the spots below are chosen to lie outside it.
  for (int32_t i = 0; i < 25; ++i) panel.Frame();
  const Image shot = CreateBlankImage(ScreenWidth(), ScreenHeight());
  GrabScreenToImage(shot, 0, 0, 0);
  const TPixelView pixels = LockImageFrame(shot);
  ASSERT_TRUE(pixels.Valid());
  // clang-format off
  const struct { int32_t x, y; const char* where; } spots[] = {
      {800, 600, "the field right of the plate"},
      {1000, 300, "the side panel's place"},
      {200, 700, "the field below the plate"},
  };
  // clang-format on
  for (const auto& spot : spots) {
    // A pixel takes four bytes, so the column is multiplied by 4; the first three are the colour
    // channels.
    const uint8_t* px = pixels.Row(spot.y) + spot.x * 4;
    EXPECT_NEAR(px[0], 100, 2) << spot.where;
    EXPECT_NEAR(px[1], 100, 2) << spot.where;
    EXPECT_NEAR(px[2], 100, 2) << spot.where;
  }
  UnlockImageFrame(shot);
}

TEST_F(LevelScreensTest, ResultsWithoutAnEntryLeaveOnAKeyOnceArrived) {
  GameOver = 1;
  Player1TotalScore = 10;  // beats no row
  // This label is drawn once in each frame of the panel, so counting it below counts the frames.
  StringTable.Set(32, "Player 1");
  // The key goes down early in the slide and stays down, to show that it neither stops the panel
  // nor gets lost.
  Script().HoldKey(3, VkSpace);
  StartDrawRecording();
  level_.ShowLevelResults();
  int32_t frames = 0, prompts = 0;
  for (const auto& d : TextsDrawn()) {
    frames += d.text == "Player 1" ? 1 : 0;
    prompts += d.text == "Press any key" ? 1 : 0;
  }
  EXPECT_EQ(frames, 25) << "the held key counts only once the panel has arrived";
  // The prompt appears in the arrival frame, and the held key ends the screen in that same frame.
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
  // The last level of chapter 1, won with a total that beats no row, leads from the panel straight
  // to the chapter's story page and its medal.
  LevelNumber = 10;
  ChapterNumber = 1;
  Player1TotalScore = 0;
  ResetFrameBoundaryCount();
  level_.ShowLevelResults();
  EXPECT_EQ(MedalChapter1Earned, 1);
  // The panel takes 25 frames and the page 51 to fade in and 51 to fade out; the 2 is slack. A
  // wait for a key would go past this limit.
  EXPECT_LE(FrameBoundaryCount(), 25 + 102 + 2) << "the panel's arrival and both fades of the page";
}

TEST_F(LevelScreensTest, ResultsRunTheNameEntryOnceThePanelIsNear) {
  GameOver = 1;
  Player1TotalScore = 450;
  TResultsPanel panel(level_);
  panel.Start();
  ASSERT_EQ(panel.entryDue, 1);
  ASSERT_EQ(panel.targetRow, 4);
  // Struck before the first frame, this key must be kept until the panel is near enough to read
  // it.
  Tap('B');
  int32_t frames = 0;
  do {
    EXPECT_FALSE(panel.Frame());
    ++frames;
    if (panel.x <= -200.0f) {
      EXPECT_EQ(HighScoreName, "") << "no typing while the panel is far";
    }
  } while (panel.x <= -200.0f && frames < 100);
  // The loop ends after the first frame that leaves the panel right of -200, here the 19th. The
  // limit of 100 frames stops it should the panel not move.
  EXPECT_EQ(frames, 19);
  EXPECT_EQ(HighScoreName, "B") << "the frame that passes -200 reads the keys";
  EXPECT_EQ(NewHighScore, 1);
  Tap('O');
  Tap('B');
  Tap(VkEnter);
  // Enter ends the entry, and Frame reports this by returning true.
  EXPECT_TRUE(panel.Frame());
  EXPECT_EQ(OnePlayerScores[4][1], "Bob");
  EXPECT_EQ(OnePlayerScores[4][2], "450");
  // The new row 4 pushed the later ones down, so the 100 from row 7 is now last.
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
  // By frame 30 the panel has arrived and the name entry is reading keys.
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
    // All flags are cleared for each page, so a sum of 1 together with the page's own flag proves
    // that no other medal was given.
    MedalChapter1Earned = MedalChapter2Earned = MedalChapter3Earned = MedalCompleteEarned = 0;
    StartDrawRecording();
    level_.DrawStoryPage(c.page);
    StopDrawRecording();
    EXPECT_EQ(*c.flag, 1) << c.page;
    EXPECT_EQ(MedalChapter1Earned + MedalChapter2Earned + MedalChapter3Earned + MedalCompleteEarned,
              1)
        << c.page;
    EXPECT_TRUE(TextWasDrawn("Medal:")) << c.page;
    // Drops this page's texts, so its label cannot satisfy the check for the next page.
    ClearRecordedDraws();
  }

  MedalChapter1Earned = MedalChapter2Earned = MedalChapter3Earned = MedalCompleteEarned = 0;
  StartDrawRecording();
  // Page 10 is the intro; 9 and 15 lie just outside the pages drawn with a medal and must not set
  // a flag either.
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
  // The lines are shared by the whole program, so they go back before the first ASSERT, which
  // would leave the test early and skip a later restore.
  lines = saved;
  std::vector<float> ys;
  for (const auto& d : TextsDrawn())
    if (d.x == 180 && (d.text == "one" || d.text == "two" || d.text == "three")) ys.push_back(d.y);
  ASSERT_EQ(ys.size(), 3u);
  // The block starts half its height above the middle of the screen: a line height of 20 would put
  // it 30 px up. The step between lines is a fixed 20 px, whatever the font.
  EXPECT_EQ(ys[0], static_cast<float>(ScreenHeight() / 2 - (3 * FontLineHeight()) / 2));
  EXPECT_EQ(ys[1] - ys[0], 20.0f);
  EXPECT_EQ(ys[2] - ys[1], 20.0f);
}

// With the game's own fonts, so that the block's height is real: three lines centred on the
// screen's middle by their heights, 20 px apart at x 180, each over its shadow in the page's alpha;
// below them the medal label, centred 30 px left, in its own alpha, and the medal.
TEST_F(LevelScreensTest, StoryPageBlockIsCentredWithItsLabelAndMedalBelow) {
  TGameFonts fonts;
  ASSERT_TRUE(fonts.Loaded()) << "the game's font is not built";
  Resources = std::make_unique<TResourceManager>();
  RegisterImage("MedalChapter2", MakeSolidImage(60, 60, Argb(255, 200, 180, 20)));
  auto& lines = Speech.Category(SPEECH_CHAPTER2).lines;
  const auto saved = lines;
  lines = {"one", "two", "three"};
  SelectTextFont(LargeFont);
  const int32_t height = FontLineHeight();
  // The positions below come from this height, so a font that measured as nothing would make them
  // meaningless.
  ASSERT_GT(height, 10);
  const float top = static_cast<float>(ScreenHeight() / 2 - 3 * height / 2);
  // The three lines take 20 px each, and the label and medal are placed from the point below them.
  const float after = top + 60;
  const auto labelX = static_cast<float>(ScreenWidth() / 2 - MeasureTextWidth("Medal:") / 2 - 30);
  // The medal's place is measured from a fixed phrase and not from the label drawn, so a different
  // label text does not move it.
  const auto medalX =
      static_cast<float>(ScreenWidth() / 2 - MeasureTextWidth("Rewarded with medal:") / 2 + 190);
  // Stands for a page in mid-fade: the lines and their shadows must take this 0.7, while the label
  // and medal below are drawn at 1.
  SetDrawAlpha(0.7f);
  const auto draws = PictureDrawsOf([this] { level_.DrawStoryPage(12); });
  lines = saved;
  // clang-format off
  const TDrawRow rows[] = {
      {"text one", 182, top + 2, 1, 0, Black, 0.7f},
      {"text one", 180, top, 1, 0, Plain, 0.7f},
      {"text two", 182, top + 22, 1, 0, Black, 0.7f},
      {"text two", 180, top + 20, 1, 0, Plain, 0.7f},
      {"text three", 182, top + 42, 1, 0, Black, 0.7f},
      {"text three", 180, top + 40, 1, 0, Plain, 0.7f},
      {"text Medal:", labelX + 2, after + 102, 1, 0, Black, 0.4f},
      {"text Medal:", labelX, after + 100, 1, 0, Plain, 1},
      {"MedalChapter2", medalX, after + 60, 1, 0, Plain, 1},
  };
  // clang-format on
  EXPECT_TRUE(DrawsAsRows(draws, rows));
}

// One frame of the page: the background in the page's alpha, the page 0.5 above it and the
// prompt centred 40 px above the bottom.
TEST_F(LevelScreensTest, StoryPageFrameLaysBackgroundPageAndPrompt) {
  TGameFonts fonts;
  ASSERT_TRUE(fonts.Loaded()) << "the game's font is not built";
  Resources = std::make_unique<TResourceManager>();
  HelpBackgroundImage = RegisterImage("HelpBackground", MakeSolidImage(64, 48, Argb(255, 1, 2, 3)));
  auto& lines = Speech.Category(SPEECH_INTRO).lines;
  const auto saved = lines;
  lines = {"Once"};
  SelectTextFont(LargeFont);
  // A single line is centred by half of its own height.
  const float top = static_cast<float>(ScreenHeight() / 2 - FontLineHeight() / 2);
  const auto promptX =
      static_cast<float>(ScreenWidth() / 2 - MeasureTextWidth("Press any key") / 2);
  // A key from the start: the first frame is drawn and the page left before it is shown.
  InjectKeyDown(VkSpace);
  // In this one frame the background is still at alpha 0 and the texts, 0.5 above it, are already
  // at 0.5.
  const auto draws = PictureDrawsOf([this] { level_.ShowStoryPage(10); });
  InjectKeyUp(VkSpace);
  lines = saved;
  // The global still refers to the test's image and is cleared so that later cases do not draw it.
  HelpBackgroundImage = nullptr;
  const float promptY = static_cast<float>(ScreenHeight() - 40);
  // clang-format off
  const TDrawRow rows[] = {
      {"HelpBackground", 0, 0, 1, 0, Plain, 0},
      {"text Once", 182, top + 2, 1, 0, Black, 0.5f},
      {"text Once", 180, top, 1, 0, Plain, 0.5f},
      {"text Press any key", promptX + 2, promptY + 2, 1, 0, Black, 0.5f},
      {"text Press any key", promptX, promptY, 1, 0, Plain, 0.5f},
  };
  // clang-format on
  EXPECT_TRUE(DrawsAsRows(draws, rows));
}

// A page of more lines than the screen holds renders only those that show.
TEST_F(LevelScreensTest, StoryPageLinesPastTheScreenAreNotDrawn) {
  auto& lines = Speech.Category(SPEECH_CHAPTER2).lines;
  const auto saved = lines;
  lines.clear();
  // 400 lines at 20 px make a block of 8000 px centred on the screen, so lines run out past the
  // top as well as the bottom.
  for (int32_t i = 0; i < 400; ++i) lines.push_back("line " + std::to_string(i));
  StartDrawRecording();
  level_.DrawStoryPage(12);
  StopDrawRecording();
  lines = saved;
  std::set<std::string> drawn;
  for (const auto& d : TextsDrawn()) {
    // Finding the prefix at position 0 is a starts-with test; it leaves the label out of the
    // count.
    if (d.text.rfind("line ", 0) != 0) continue;
    drawn.insert(d.text);
    EXPECT_LT(d.y, static_cast<float>(ScreenHeight()));
    // A line may begin a little above the top and still show its lower part, so up to two line
    // heights are allowed there.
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
    // The expected prompt alphas are for the first frame of the fade-in, its last frame and the
    // last frame of the fade-out.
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
      // The press is held back until frame 60, which is 9 frames into the wait after the 51 of the
      // fade-in.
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
    // The fades draw the prompt 51 times each. The frames of the wait add none, which is why this
    // is 102 while 111 frames went by.
    ASSERT_EQ(prompt.size(), 102u) << c.page;
    EXPECT_NEAR(prompt.front(), c.promptFirst, 1e-5) << c.page;
    // Index 50 is the 51st draw, the last of the fade-in, where the page is at its brightest.
    EXPECT_NEAR(prompt[50], c.promptMiddle, 1e-5) << c.page;
    EXPECT_NEAR(prompt.back(), c.promptLast, 1e-4) << c.page;
    if (c.page == 11) {
      ASSERT_EQ(lines.size(), 102u);
      EXPECT_NEAR(lines.front(), 0.5f, 1e-5) << "the page's own lines fade";
      EXPECT_NEAR(lines[50], 1.0f, 1e-5);
      EXPECT_NEAR(lines.back(), 0.5f, 1e-4);
      EXPECT_EQ(MedalChapter1Earned, 1);
    }
    // The page must hand the normal font back, or whatever draws text next would come out in the
    // wrong one.
    EXPECT_EQ(SelectedTextFont(), NormalFont);
  }
  Speech.Category(SPEECH_CHAPTER1).lines = kept;
}

TEST_F(LevelScreensTest, StoryPageFadeInIsCutShortByInput) {
  // The key is seen in the tenth frame, which leaves before it is presented, so nine frames are
  // counted.
  Script().HoldKey(10, VkSpace);
  ExpectEveryFrameWaitsATick([this] { level_.ShowStoryPage(10); });
  EXPECT_EQ(FrameBoundaryCount(), 9) << "the frame that sees the key returns before its present";
  // Leaving in mid-fade must still restore full alpha, or later drawing would stay faint.
  EXPECT_FLOAT_EQ(DrawAlpha(), 1.0f);
}

TEST_F(LevelScreensTest, MessageFadesInItsStepAndGrabsTheBackdrop) {
  const Image backdrop = CreateBlankImage(ScreenWidth(), ScreenHeight());
  LevelScreenHooks.menuBackdrop = [backdrop] { return backdrop; };
  struct TCase {
    float step;
    int32_t holdMs;
    // The veil starts one step in, so five steps of 0.2 reach full black. At 0.01 it takes 101
    // frames and not 100, because adding 0.01f a hundred times in float ends just under 1.
    int32_t frames;
  } cases[] = {{0.01f, 300, 101}, {0.2f, 0, 5}};
  for (const TCase& c : cases) {
    ResetFrameBoundaryCount();
    const uint32_t start = MillisecondClock();
    StartDrawRecording();
    level_.ShowMessage("Over", c.step, c.holdMs);
    StopDrawRecording();
    int32_t veils = 0;
    bool panelAfterLastVeil = false;
    for (const auto& d : RecordedDraws()) {
      // The veil is told from other black rectangles by its width, which reaches 50 px past the
      // screen on both sides.
      if (d.kind == TDrawKind::Rect && d.r == 0 && d.g == 0 && d.b == 0 &&
          d.width == ScreenWidth() + 100) {
        ++veils;
        // Cleared at each veil, so after the loop the flag speaks of what followed the last one.
        panelAfterLastVeil = false;
      }
      if (d.kind == TDrawKind::Text && d.text == "Level 3") panelAfterLastVeil = true;
    }
    ClearRecordedDraws();
    EXPECT_EQ(veils, c.frames + 1) << c.step << ": the fade frames and the last black one";
    EXPECT_TRUE(panelAfterLastVeil) << c.step << ": the grabbed picture holds the side panel";
    // The hold time is a lower limit; the fade frames come on top of it.
    EXPECT_GE(MillisecondClock() - start, static_cast<uint32_t>(c.holdMs)) << c.step;
  }
  const TPixelView pixels = LockImageFrame(backdrop);
  ASSERT_TRUE(pixels.Valid());
  // The fourth byte of a pixel is its alpha, here that of the first pixel in row 10.
  EXPECT_EQ(pixels.Row(10)[3], 255) << "the grab replaced the blank backdrop";
  UnlockImageFrame(backdrop);
}

TEST_F(LevelScreensTest, SidePanelShowsCountsLevelAndLives) {
  SetSidePanelCounts();
  StartDrawRecording();
  level_.DrawSidePanel();
  StopDrawRecording();
  const auto texts = TextsDrawn();
  // Gives null for a text that was not drawn, so the ASSERT lines come before any pointer is
  // followed. The pointers reach into texts, which must not change while they are in use.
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
  // Right-aligned: the text ends at 1014, 10 px from the edge, however wide it is.
  EXPECT_EQ(at("Level 7")->x, 1024 - MeasureTextWidth("Level 7") - 10);
  EXPECT_EQ(at("Level 7")->y, 105);
  EXPECT_EQ(at("Lives 2")->y, 125);
}

// The panel over its shadow, each enemy kind's tank over its shadow with its count, and the
// level and lives right-aligned 10 px from the edge, measured in the game's font.
TEST_F(LevelScreensTest, SidePanelDrawsAsItsRowsSay) {
  TGameFonts fonts;
  ASSERT_TRUE(fonts.Loaded()) << "the game's font is not built";
  Resources = std::make_unique<TResourceManager>();
  for (const char* name : {"Panel", "Tank2", "Tank3", "Tank4"})
    RegisterImage(name, MakeSolidImage(40, 40, Argb(255, 50, 60, 70)));
  level_.panelImage = Resources->GetImage("Panel");
  // An alarm that was still active or fading could change what the panel draws, so it is switched
  // off if there is one.
  if (BaseAlarm) BaseAlarm->active = 0, BaseAlarm->fade = 0;
  SetSidePanelCounts();
  const auto levelX = static_cast<float>(1024 - MeasureTextWidth("Level 7") - 10);
  const auto livesX = static_cast<float>(1024 - MeasureTextWidth("Lives 2") - 10);
  // Confirms that the font really measures the text: with a width of 0 it would start at 1014.
  ASSERT_LT(levelX, 1000.0f);
  // Shadows of pictures lie 5 px down and right of them, shadows of texts 2 px, and each is drawn
  // before the thing that casts it.
  const auto draws = PictureDrawsOf([this] { level_.DrawSidePanel(); });
  // clang-format off
  const TDrawRow rows[] = {
      {"Panel", 901, 5, 1, 0, Black, 0.4f},
      {"Panel", 896, 0, 1, 0, Plain, 1},
      {"Tank2", 985, 205, 1, 0, Black, 0.4f},
      {"Tank2", 980, 200, 1, 0, White, 1},
      {"text 5", 942, 192, 1, 0, Black, 0.4f},
      {"text 5", 940, 190, 1, 0, Plain, 1},
      {"Tank3", 985, 265, 1, 0, Black, 0.35f},
      {"Tank3", 980, 260, 1, 0, White, 1},
      {"text 1", 942, 252, 1, 0, Black, 0.4f},
      {"text 1", 940, 250, 1, 0, Plain, 1},
      {"Tank4", 985, 325, 1, 0, Black, 0.35f},
      {"Tank4", 980, 320, 1, 0, White, 1},
      {"text 4", 942, 312, 1, 0, Black, 0.4f},
      {"text 4", 940, 310, 1, 0, Plain, 1},
      {"text Level 7", levelX + 2, 107, 1, 0, Black, 0.4f},
      {"text Level 7", levelX, 105, 1, 0, Plain, 1},
      {"text Lives 2", livesX + 2, 127, 1, 0, Black, 0.4f},
      {"text Lives 2", livesX, 125, 1, 0, Plain, 1},
  };
  // clang-format on
  EXPECT_TRUE(DrawsAsRows(draws, rows));
}

// The results panel at rest in a two-player game with a name due: the darkened backdrop, the
// scores plate, both players' kills and totals beside the enemy kinds, the name box and cursor.
TEST_F(LevelScreensTest, ResultsPanelAtRestDrawsAsItsRowsSay) {
  Resources = std::make_unique<TResourceManager>();
  for (const char* name : {"BackImage", "Scores", "Name", "Tank2", "Tank3", "Tank4"})
    RegisterImage(name, MakeSolidImage(40, 40, Argb(255, 50, 60, 70)));
  LevelScreenHooks.menuBackdrop = [] { return Resources->GetImage("BackImage"); };
  StringTable.Set(32, "P1");
  StringTable.Set(33, "P2");
  StringTable.Set(34, "Total");
  TwoPlayerMode = 1;
  GameOver = 1;
  Player1TotalScore = 300;
  Player2TotalScore = 250;
  Player1Tank = std::make_shared<TPlayerTank>();
  Player2Tank = std::make_shared<TPlayerTank>();
  // The six kill counts all differ, so a swapped player or enemy kind would show in the rows
  // below.
  Player1Tank->killsKind1 = 1, Player1Tank->killsKind2 = 2, Player1Tank->killsKind3 = 3;
  Player2Tank->killsKind1 = 4, Player2Tank->killsKind2 = 5, Player2Tank->killsKind3 = 6;
  TResultsPanel panel(level_);
  panel.Start();
  ASSERT_EQ(panel.entryDue, 1);
  // Thirty frames are more than the 25 the slide needs. No key is struck, so the name stays empty
  // and the entry stays open.
  for (int32_t i = 0; i < 30; ++i) panel.Frame();
  ASSERT_FLOAT_EQ(panel.x, -10.0f);
  // A single frame is recorded after the panel has come to rest, so its positions are fixed.
  const auto draws = PictureDrawsOf([&] { panel.Frame(); });
  // The players are globals and are released before the comparison, so they do not stay behind for
  // the next case.
  Player1Tank.reset();
  Player2Tank.reset();
  // clang-format off
  const TDrawRow rows[] = {
      {"BackImage", 0, 0, 1, 0, {100, 100, 100}, 1},
      {"Scores", -10, 50},
      {"text P1", 340, 150},
      {"text 1", 370, 200},
      {"text 2", 370, 260},
      {"text 3", 370, 320},
      {"text P2", 500, 150},
      {"text 4", 530, 200},
      {"text 5", 530, 260},
      {"text 6", 530, 320},
      {"text Total 300", 320, 370},
      {"text Total 250", 470, 370},
      {"Tank2", 450, 200},
      {"Tank3", 450, 260},
      {"Tank4", 450, 320},
      {"Name", 251, 443},
      {"text |", 410, 480},
  };
  // clang-format on
  EXPECT_TRUE(DrawsIncludeInOrder(draws, rows));
}

// Each frame of a message: the veil at its step's alpha, then the text over its shadow, centred on
// the screen by its measured size; the last frame black with the text again.
TEST_F(LevelScreensTest, MessageFramesCentreTheirTextOverTheVeil) {
  TGameFonts fonts;
  ASSERT_TRUE(fonts.Loaded()) << "the game's font is not built";
  // An empty image means that there is no backdrop, so the expected rows hold just the veil and
  // the text.
  LevelScreenHooks.menuBackdrop = [] { return Image{}; };
  const auto x = static_cast<float>(ScreenWidth() / 2 - MeasureTextWidth("Level 3") / 2);
  const auto y = static_cast<float>(ScreenHeight() / 2 - FontLineHeight() / 2);
  // A text with a real width starts well left of the middle; one measured as 0 would start right
  // at it and fail here.
  ASSERT_LT(x, 500.0f);
  // A step of 0.5 gives two fade frames, at 0.5 and 1, and then the closing black one, hence three
  // groups of rows.
  const auto draws = PictureDrawsOf([this] { level_.ShowMessage("Level 3", 0.5f, 0); });
  // clang-format off
  const TDrawRow rows[] = {
      {"fill", -50, -50, 1, 0, Black, 0.5f},
      {"text Level 3", x + 2, y + 2, 1, 0, Black, 0.4f},
      {"text Level 3", x, y, 1, 0, Plain, 1},
      {"fill", -50, -50, 1, 0, Black, 1},
      {"text Level 3", x + 2, y + 2, 1, 0, Black, 0.4f},
      {"text Level 3", x, y, 1, 0, Plain, 1},
      {"fill", -50, -50, 1, 0, Black, 1},
      {"text Level 3", x + 2, y + 2, 1, 0, Black, 0.4f},
      {"text Level 3", x, y, 1, 0, Plain, 1},
  };
  // clang-format on
  EXPECT_TRUE(DrawsIncludeInOrder(draws, rows));
}

}  // namespace
