/*
 * Feeds key presses to the cheat console and checks both the letter buffer and what a finished
 * word does. Type injects the keys and calls UpdateCheatConsole, which moves letters into the
 * global CheatBuffer, acts on a complete word and drops letters that begin none. The word table
 * runs once with all letters in one frame and once with a frame per letter, since both must give
 * the same result.
 */
#include <functional>
#include <ostream>
#include <string>

#include "units/bonus_fixture.h"

namespace {

using unittest::BonusTest;

// The text must be no longer than the word and match it from the first letter: "stars" runs past
// the end, and "sta" parts from "strike" at the third letter. Empty text counts as no beginning.
TEST(CheatPrefixTest, IsPrefixNeedsANonEmptyBeginningOfTheWord) {
  struct TCase {
    const char* text;
    const char* word;
    int32_t expected;
  };
  // clang-format off
  const TCase cases[] = {
      {"",      "star",   0},
      {"s",     "star",   1},
      {"star",  "star",   1},
      {"stars", "star",   0},
      {"sta",   "strike", 0},
      {"t",     "star",   0},
  };
  // clang-format on
  for (const TCase& c : cases)
    EXPECT_EQ(IsPrefix(c.text, c.word), c.expected) << c.text << " / " << c.word;
}

class CheatTest : public BonusTest {
 protected:
  void SetUp() override {
    BonusTest::SetUp();
    Unshield(*AddPlayer1(5, 5));
    Unshield(*AddPlayer2(15, 12));
    // The level starts out running so that words which end it have something to change.
    level_.running = 1;
  }
  // Presses the letters, all before one console frame (or one frame each).
  void Type(const std::string& letters, bool oneFrame) {
    for (const char ch : letters) {
      // Key codes for letters are the upper-case characters, so 's' becomes 'S'. Only lower-case a
      // to z may be passed in.
      const int32_t key = ch - 'a' + 'A';
      InjectKeyDown(key);
      // The key is up again before the console looks, so it has to work from recorded presses in
      // their order, not from keys still held.
      InjectKeyUp(key);
      if (!oneFrame) UpdateCheatConsole(level_);
    }
    if (oneFrame) UpdateCheatConsole(level_);
  }
  TLevel level_;
};

// A typed word and its expected result. The check gets the level passed to the console and the
// number of lives before typing.
struct TWordCase {
  const char* typed;
  std::function<void(const TLevel&, int32_t livesBefore)> check;
};
void PrintTo(const TWordCase& c, std::ostream* os) {
  *os << c.typed;
}

class CheatWordTest : public CheatTest,
                      public testing::WithParamInterface<std::tuple<TWordCase, bool>> {};

// An empty buffer afterwards matters as much as the effect: letters left over would join the next
// word.
TEST_P(CheatWordTest, TheWordActsAndEmptiesTheBuffer) {
  const auto& [c, oneFrame] = GetParam();
  const int32_t lives = Lives;
  Type(c.typed, oneFrame);
  EXPECT_EQ(CheatBuffer, "");
  c.check(level_, lives);
}

// Combine pairs each word with both typing modes. "delive" and "xstar" show that a word still
// counts after stray letters: "del" begins nothing and shrinks to "l", which then grows into
// "live".
INSTANTIATE_TEST_SUITE_P(
    Words, CheatWordTest,
    testing::Combine(
        testing::Values(
            TWordCase{"defend", [](const TLevel&, int32_t) { EXPECT_EQ(BaseFortified, 1); }},
            TWordCase{"star",
                      [](const TLevel&, int32_t) {
                        // A typed star goes to player 1 alone, whereas a typed nuke shields both
                        // players.
                        EXPECT_EQ(Player1Tank->pendingChange, 1);
                        EXPECT_EQ(Player2Tank->pendingChange, 0);
                      }},
            TWordCase{"nuke",
                      [](const TLevel&, int32_t) {
                        EXPECT_EQ(Player1Tank->shieldTimer.durationMs, 7000);
                        EXPECT_EQ(Player2Tank->shielded, 1);
                      }},
            TWordCase{"timestoptimestop",
                      [](const TLevel&, int32_t) {
                        EXPECT_EQ(TimeStopActive, 1);
                        // The second word arrives while the first stop is running, so the times
                        // add up to 7000 + 7000.
                        EXPECT_EQ(TimeStopTimer->durationMs, 14000);
                      }},
            TWordCase{"delive", [](const TLevel&, int32_t lives) { EXPECT_EQ(Lives, lives + 1); }},
            TWordCase{"xstar",
                      [](const TLevel&, int32_t) { EXPECT_EQ(Player1Tank->pendingChange, 1); }},
            TWordCase{"level",
                      [](const TLevel& level, int32_t) {
                        EXPECT_EQ(level.running, 0);
                        EXPECT_EQ(EnemiesToQueue, 0);
                        EXPECT_EQ(ActiveEnemies, 0);
                        EXPECT_EQ(LevelNumber, 3);
                      }},
            TWordCase{"tileset",
                      [](const TLevel& level, int32_t) {
                        EXPECT_EQ(level.running, 0);
                        EXPECT_EQ(LevelNumber, 10);
                      }},
            TWordCase{"showfps", [](const TLevel&, int32_t) { EXPECT_EQ(ShowFps, 1); }},
            TWordCase{"death", [](const TLevel&, int32_t) { EXPECT_EQ(Lives, 0); }},
            TWordCase{"reset",
                      [](const TLevel&, int32_t) {
                        EXPECT_EQ(ChapterProgress, 0);
                        EXPECT_EQ(Difficulty, 1);
                        EXPECT_EQ(MedalCompleteEarned, 0);
                        EXPECT_EQ(Lives, 0);
                      }}),
        testing::Bool()),
    [](const testing::TestParamInfo<std::tuple<TWordCase, bool>>& info) {
      // The suffix keeps the two runs of a word apart, as test names must be unique.
      return std::string(std::get<0>(info.param).typed) +
             (std::get<1>(info.param) ? "_OneFrame" : "_FrameByFrame");
    });

// "del" keeps "l" because "level" and "live" begin with it. In "wasd" the w and a vanish at once,
// s stays, and "sd" shrinks to "d". After "dx" the x is still there, as a failed pair keeps its
// last letter for that frame.
TEST_F(CheatTest, ABufferThatBeginsNoWordKeepsOnlyItsLastLetter) {
  struct TCase {
    const char* typed;
    const char* buffer;
  };
  // clang-format off
  const TCase cases[] = {
      {"del",  "l"},
      {"x",    ""},
      {"dx",   "x"},
      {"wasd", "d"},
      {"tim",  "tim"},
  };
  // clang-format on
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.typed);
    // Cases leave letters behind, such as the "l" of "del", which would run into the next one.
    CheatBuffer.clear();
    Type(c.typed, false);
    EXPECT_EQ(CheatBuffer, c.buffer);
  }
  // No key is pressed in these two frames, so any change comes from the console's own tidying.
  UpdateCheatConsole(level_);
  EXPECT_EQ(CheatBuffer, "tim") << "a beginning waits for more";
  CheatBuffer = "x";
  UpdateCheatConsole(level_);
  EXPECT_EQ(CheatBuffer, "") << "a lone letter that begins nothing goes in the next frame";
}

// The other keys are injected before the same frame as the letters. "sta" completes no word, so it
// stays in the buffer, where a stray character would show.
TEST_F(CheatTest, OtherKeysDoNotReachTheBuffer) {
  for (const int32_t key : {VkSpace, VkLeft, static_cast<int32_t>('1')}) {
    InjectKeyDown(key);
    InjectKeyUp(key);
  }
  Type("sta", true);
  EXPECT_EQ(CheatBuffer, "sta");
}

}  // namespace
