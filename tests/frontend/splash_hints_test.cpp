/*
 * Runs the controls hint and the first level's intro frame by frame and compares what they draw
 * with expected records. SetUp puts the shared globals (strings, units, level numbers, the hint's
 * state) into a known start; a test changes some of them, calls the drawing function while draws
 * are recorded, and filters the records by picture or text. Keys are scripted before the frames
 * run, so timing is counted in frames. The last two tests compare ordered rows, which pins the
 * drawing order too.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "frontend/frontend.h"
#include "frontend/level_hints.h"
#include "harness/draw_table.h"
#include "harness/screen_test.h"
#include "platform/draw_record.h"

namespace {

// Counts the scenes asked for and draws nothing itself, so whatever is recorded during the intro
// comes from the intro's own code.
class TSceneCountingLevel : public TLevel {
 public:
  int32_t DrawScene() override {
    ++scenes;
    return 0;
  }
  int32_t scenes = 0;
};

class LevelHintsTest : public TScreenTest {
 protected:
  void SetUp() override {
    TScreenTest::SetUp();
    // A fatal assertion in the base SetUp returns from that function alone, so the failure has to
    // be checked here before resources are created.
    if (HasFatalFailure()) return;
    CreateResources();
    p1Keys_ = RegisterImage("p1buttons", MakeSolidImage(60, 40, Argb(255, 200, 200, 200)));
    p2Keys_ = RegisterImage("p2buttons", MakeSolidImage(60, 40, Argb(255, 100, 200, 200)));
    marker_ = MakeSolidImage(48, 48, Argb(255, 255, 255, 255));
    StringTable.Resize(10);
    for (int32_t i = 1; i <= 5; ++i) StringTable.Set(i, "entry" + std::to_string(i));
    UnitList.Clear();
    ChapterNumber = 1;
    LevelNumber = 1;
    TwoPlayerMode = 0;
    ControlsHintShown = 1;
    ControlsHintAlpha = 1.0f;
    LevelStartCounter = 0;
  }
  void TearDown() override {
    // UnitList and Player1Tank are globals that outlive the fixture and hold images through
    // markerImage, so both are emptied before the base class tears down.
    UnitList.Clear();
    Player1Tank.reset();
    TScreenTest::TearDown();
  }
  std::shared_ptr<TUnit> AddUnit(int32_t team, float x, float y) {
    auto unit = std::make_shared<TUnit>();
    unit->team = team;
    unit->x = x;
    unit->y = y;
    unit->markerImage = marker_;
    UnitList.Append(unit);
    return unit;
  }
  // The copies keep the drawing order, so for a picture with a shadow index 0 is the shadow and
  // index 1 the picture.
  std::vector<TDrawRecord> DrawsOf(const Image& image) const {
    std::vector<TDrawRecord> found;
    for (const auto& d : RecordedDraws())
      if (d.kind == TDrawKind::Image && d.image == image) found.push_back(d);
    return found;
  }
  std::vector<TDrawRecord> TextDraws(const std::string& text) const {
    std::vector<TDrawRecord> found;
    for (const auto& d : RecordedDraws())
      if (d.kind == TDrawKind::Text && d.text == text) found.push_back(d);
    return found;
  }
  Image p1Keys_, p2Keys_, marker_;
};

TEST_F(LevelHintsTest, WithoutInputTheHintStaysAtFullStrength) {
  AddUnit(TeamPlayers, 240.5f, 480.0f);
  AddUnit(TeamEnemies, 96, 96);
  StartDrawRecording();
  RunFrames(200, [](int32_t) { DrawControlsHint(); });
  EXPECT_FLOAT_EQ(ControlsHintAlpha, 1.0f);
  EXPECT_EQ(ControlsHintShown, 1);
  // The 200 frames were recorded as well; without this the counts below would cover 201 frames
  // instead of one.
  ClearRecordedDraws();
  DrawControlsHint();
  const auto keys = DrawsOf(p1Keys_);
  ASSERT_EQ(keys.size(), 2u) << "shadow, then picture";
  EXPECT_EQ(keys[0].x, 225);
  EXPECT_EQ(keys[0].y, 255);
  EXPECT_NEAR(keys[0].alpha, 1.0f / 3, 1e-5);
  EXPECT_EQ(keys[1].x, 220);
  EXPECT_EQ(keys[1].y, 250);
  EXPECT_FLOAT_EQ(keys[1].alpha, 1.0f);
  EXPECT_TRUE(DrawsOf(p2Keys_).empty());
  const auto markers = DrawsOf(marker_);
  ASSERT_EQ(markers.size(), 1u) << "only the players' tank is marked";
  EXPECT_FLOAT_EQ(markers[0].x, 240.5f - 24);
  EXPECT_FLOAT_EQ(markers[0].scaleX, 1.6f);
  EXPECT_EQ(markers[0].g, 200);
  const auto labels = TextDraws("entry3");
  ASSERT_EQ(labels.size(), 2u);
  // Index 1 is the text over its shadow. The tank's x of 240.5 becomes a whole 240 for the label,
  // while the marker keeps its fraction at 216.5; 410 is 70 above the tank's y.
  EXPECT_EQ(labels[1].x, 240);
  EXPECT_EQ(labels[1].y, 410);
}

TEST_F(LevelHintsTest, TwoPlayersSeeBothKeyPicturesAndBothTanksLabelled) {
  TwoPlayerMode = 1;
  AddUnit(TeamPlayers, 240, 480);
  AddUnit(TeamPlayers, 480, 480);
  StartDrawRecording();
  DrawControlsHint();
  ASSERT_EQ(DrawsOf(p2Keys_).size(), 2u);
  EXPECT_EQ(DrawsOf(p2Keys_)[1].x, 350);
  EXPECT_EQ(DrawsOf(p1Keys_)[1].y, 100);
  EXPECT_EQ(DrawsOf(marker_).size(), 2u);
  EXPECT_EQ(TextDraws("entry3").size(), 4u);
}

TEST_F(LevelHintsTest, TheFirstInputFadesItOutOverAHundredFrames) {
  Script().PressKey(5, VkSpace);
  int32_t lastDrawnFrame = 0;
  RunFrames(150, [&](int32_t frame) {
    // Alpha is read before the draw that may lower it, so this keeps the last frame that began
    // with the hint still visible. With the key at frame 5 and about a hundredth lost per frame,
    // that falls near frame 105.
    if (ControlsHintAlpha > 0) lastDrawnFrame = frame;
    DrawControlsHint();
  });
  EXPECT_EQ(ControlsHintShown, 0);
  EXPECT_FLOAT_EQ(ControlsHintAlpha, 0.0f);
  EXPECT_GE(lastDrawnFrame, 100);
  EXPECT_LE(lastDrawnFrame, 106);
  StartDrawRecording();
  DrawControlsHint();
  EXPECT_TRUE(RecordedDraws().empty()) << "a faded hint draws nothing";
}

TEST_F(LevelHintsTest, TheIntroRunsOnceOnTheFirstLevelAndWaitsForInput) {
  // This tank stays out of UnitList; its marker serves the legend circle, the third mark counted
  // below after the two enemies.
  Player1Tank = std::make_shared<TPlayerTank>();
  Player1Tank->markerImage = marker_;
  AddUnit(TeamEnemies, 144, 96);
  AddUnit(TeamEnemies, 480, 96);
  TSceneCountingLevel level;
  LevelStartCounter = 39;
  ShowFirstLevelIntro(level);
  EXPECT_EQ(level.scenes, 0) << "not before the counter reaches 40";
  LevelStartCounter = 40;
  LevelNumber = 2;
  ShowFirstLevelIntro(level);
  EXPECT_EQ(level.scenes, 0) << "only on chapter 1, level 1";
  LevelNumber = 1;
  // Scripted before the call because the intro waits for input inside it and would otherwise keep
  // waiting.
  Script().HoldKey(60, VkSpace);
  StartDrawRecording();
  ShowFirstLevelIntro(level);
  EXPECT_EQ(level.scenes, 42) << "41 frames of growing darkness and the marked frame";
  std::vector<float> veils;
  for (const auto& d : RecordedDraws())
    if (d.kind == TDrawKind::Rect && d.x == -50) veils.push_back(d.alpha);
  ASSERT_EQ(veils.size(), 42u);
  EXPECT_NEAR(veils.front(), 0.01f, 1e-6f);
  EXPECT_NEAR(veils.back(), 0.41f, 1e-5f);
  EXPECT_EQ(LevelStartCounter, 501);
  EXPECT_GE(FrameBoundaryCount(), 59) << "it waited for the key";
  const auto enemyMarks = DrawsOf(marker_);
  ASSERT_EQ(enemyMarks.size(), 3u);
  EXPECT_FLOAT_EQ(enemyMarks[0].x, 120);
  EXPECT_FLOAT_EQ(enemyMarks[0].scaleX, 1.5f);
  EXPECT_EQ(enemyMarks[0].r, 254) << "the intro colour, red";
  EXPECT_EQ(enemyMarks[0].g, 0);
  EXPECT_EQ(enemyMarks[2].x, 455);
  EXPECT_EQ(enemyMarks[2].y, 740);
  EXPECT_EQ(TextDraws("entry4").size(), 4u);
  EXPECT_EQ(TextDraws("entry5").size(), 2u);
  // Chapter and level still match and the counter was left at 501, so this call shows that a value
  // past 40 does not start the intro again.
  ShowFirstLevelIntro(level);
  EXPECT_EQ(level.scenes, 42) << "never twice in a level";
}

// The hint's whole frame for one and for two players: the darkened screen, every item's shadow
// and then every item, the players' tanks circled in green and labelled above.
TEST_F(LevelHintsTest, ControlsHintFramesDrawAsTheirRowsSay) {
  const Image circle = RegisterImage("Circle", MakeSolidImage(48, 48, Argb(255, 255, 255, 255)));
  const float third = 1.0f / 3;
  // clang-format off
  const TDrawRow onePlayer[] = {
      {"fill", 0, 0, 1, 0, Black, 0.5f},
      {"p1buttons", 225, 255, 1, 0, Black, third},
      {"text entry2", 412, 302, 1, 0, Black, third},
      {"text entry1", 362, 320, 1, 0, Black, third},
      {"p1buttons", 220, 250, 1, 0, Plain, 1},
      {"text entry2", 410, 300, 1, 0, Plain, 1},
      {"text entry1", 360, 320, 1, 0, Plain, 1},
      {"Circle", 216.5f, 456, 1.6f, 0, {0, 200, 0}, 1},
      {"text entry3", 242, 412, 1, 0, Black, 1},
      {"text entry3", 240, 410, 1, 0, Plain, 1},
  };
  // The first picture moves up from y 250 to 100 to make room for the second. Text shadows are not
  // offset alike: entry2's goes straight down here (410, 142 against 410, 140), entry1's down and
  // right. One tank is in UnitList, so one circle is expected although the mode is for two
  // players.
  const TDrawRow twoPlayers[] = {
      {"fill", 0, 0, 1, 0, Black, 0.5f},
      {"p1buttons", 225, 105, 1, 0, Black, third},
      {"p2buttons", 355, 345, 1, 0, Black, third},
      {"text entry2", 410, 142, 1, 0, Black, third},
      {"text entry1", 362, 162, 1, 0, Black, third},
      {"p1buttons", 220, 100, 1, 0, Plain, 1},
      {"p2buttons", 350, 340, 1, 0, Plain, 1},
      {"text entry2", 410, 140, 1, 0, Plain, 1},
      {"text entry1", 360, 160, 1, 0, Plain, 1},
      {"Circle", 216.5f, 456, 1.6f, 0, {0, 200, 0}, 1},
      {"text entry3", 242, 412, 1, 0, Black, 1},
      {"text entry3", 240, 410, 1, 0, Plain, 1},
  };
  // clang-format on
  AddUnit(TeamPlayers, 240.5f, 480.0f)->markerImage = circle;
  AddUnit(TeamEnemies, 96, 96)->markerImage = circle;
  EXPECT_TRUE(DrawsAsRows(PictureDrawsOf(DrawControlsHint), onePlayer));
  TwoPlayerMode = 1;
  EXPECT_TRUE(DrawsAsRows(PictureDrawsOf(DrawControlsHint), twoPlayers));
}

// The intro's marked frame, in the game's font: each enemy circled in red with its label centred
// under it, and the legend circle in green with its label centred above it.
TEST_F(LevelHintsTest, IntroMarksDrawAsTheirRowsSay) {
  TGameFonts fonts;
  ASSERT_TRUE(fonts.Loaded()) << "the game's font is not built";
  const Image circle = RegisterImage("Circle", MakeSolidImage(48, 48, Argb(255, 255, 255, 255)));
  Player1Tank = std::make_shared<TPlayerTank>();
  Player1Tank->markerImage = circle;
  AddUnit(TeamEnemies, 144, 96)->markerImage = circle;
  TSceneCountingLevel level;
  LevelStartCounter = 40;
  Script().HoldKey(60, VkSpace);
  const auto draws = PictureDrawsOf([&] { ShowFirstLevelIntro(level); });
  const float label4 = std::trunc(120 - static_cast<float>(MeasureTextWidth("entry4") / 2));
  const auto label5 = static_cast<float>(455 - MeasureTextWidth("entry5") / 2);
  // With a width of zero label4 would stay at 120 and the rows could match without proving any
  // centring; below 110 the measured text has to be wider than 20.
  ASSERT_LT(label4, 110.0f) << "the label is measured";
  // clang-format off
  const TDrawRow marked[] = {
      {"fill", -50, -50, 1, 0, Black, AnyAlpha},
      {"Circle", 120, 72, 1.5f, 0, {254, 0, 0}, 1},
      {"text entry4", label4 + 2, 113, 1, 0, Black, 0.4f},
      {"text entry4", label4, 111, 1, 0, Plain, 1},
      {"Circle", 455, 740, 1.5f, 0, {0, 200, 0}, 1},
      {"text entry5", label5 + 2, 682, 1, 0, Black, 0.4f},
      {"text entry5", label5, 680, 1, 0, Plain, 1},
  };
  // clang-format on
  ASSERT_GE(draws.size(), 7u);
  // The frames of growing darkness come first, so the marked frame is the tail: one fill, two
  // circles, and two labels drawn twice each, seven in all. The size check above keeps the
  // iterator inside the vector.
  const std::vector<TDrawRecord> last(draws.end() - 7, draws.end());
  EXPECT_TRUE(DrawsAsRows(last, marked));
}

}  // namespace
