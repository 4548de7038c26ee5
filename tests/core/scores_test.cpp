// Score tables and "scores.dat": scrambling, defaults, round trips, damaged files.
#include <set>

#include "core_test_util.h"

namespace {

using Scores = TCoreTest;

// Checks the scrambling of single characters and texts, then whole score tables as they go through
// scores.dat. The tests fill the global one-player and two-player tables, save them, clear them
// and load them again, so that what is compared came from the file. The default names come from
// strings 40 and 41, so they must be set before anything that makes default rows. The damage test
// edits the bytes of a saved file and relies on the exact length of each stored text.
void GiveDefaultNames() {
  StringTable.Resize(42);
  StringTable.Set(40, "Rookie");
  StringTable.Set(41, "Crew");
}

TEST_F(Scores, ScramblingReversesEveryCodeUnderEveryByte) {
  // The steps take samples from the 16-bit codes and the random bytes, with both 0 and 255 among
  // the latter. For 255 the neighbouring byte wraps round to 0.
  for (int32_t code = 0; code < 0x10000; code += 7) {
    for (int32_t r = 0; r < 256; r += 15) {
      const int32_t v = ScrambleChar(code, r);
      EXPECT_EQ(UnscrambleChar(v, r), code);
      EXPECT_NE(v, ScrambleChar(code, (r + 1) % 256));
    }
  }
  // One stray high bit, or byte 4 where 3 was used, has to make the value be refused instead of
  // giving a different character.
  EXPECT_FALSE(UnscrambleChar(ScrambleChar('A', 3) | 0x01000000, 3));
  EXPECT_FALSE(UnscrambleChar(ScrambleChar('A', 3), 4));
}

TEST_F(Scores, StringsRoundTripAndTheSameTextStoresDifferently) {
  for (const std::string text :
       {std::string(), std::string("Ace"), std::string("\xC3\xA9t\xC3\xA9 \xE2\x82\xAC"),
        std::string("\x01\xFF", 2)}) {
    StreamPtr s = OpenMemoryStream();
    WriteScrambledString(s, text);
    WriteScrambledString(s, text);
    const std::vector<uint8_t> bytes = MemoryStreamBytes(s);
    // A text takes 4 bytes for its length and 5 for each of its bytes, so "Ace" takes 4 + 15 = 19
    // and the two copies 38. Accented letters count by their bytes, not as one character.
    ASSERT_EQ(bytes.size(), 2 * (4 + 5 * text.size()));
    EXPECT_EQ(I32At(bytes, 0), static_cast<int32_t>(text.size()));
    // An empty text is stored as its length alone, with nothing random in it, so its two copies
    // are equal.
    if (!text.empty())
      EXPECT_NE(std::vector<uint8_t>(bytes.begin(), bytes.begin() + bytes.size() / 2),
                std::vector<uint8_t>(bytes.begin() + bytes.size() / 2, bytes.end()));
    StreamSetPos(s, 0);
    EXPECT_EQ(ReadScrambledString(s), text);
    // The second read starts where the first stopped, which shows that reading takes exactly the
    // bytes of one text.
    EXPECT_EQ(ReadScrambledString(s), text);
  }
}

TEST_F(Scores, FirstStartWritesAndReadsTheDefaultTables) {
  GiveDefaultNames();
  LoadScores();
  ASSERT_EQ(PathKindOf("scores.dat"), 1);
  for (size_t row = 1; row <= 8; ++row) {
    EXPECT_EQ(OnePlayerScores[row][1], "Rookie");
    EXPECT_EQ(OnePlayerScores[row][2], "10");
    EXPECT_EQ(TwoPlayerScores[row][1], "Crew");
    EXPECT_EQ(TwoPlayerScores[row][2], "20");
  }
  EXPECT_EQ(OnePlayerScores[0][0], "");
  const std::vector<uint8_t> bytes = ReadTestFile("scores.dat");
  // A row holds "Rookie", "10", "Crew" and "20", which take 34 + 14 + 24 + 14 = 86 bytes, so eight
  // rows make 688.
  EXPECT_EQ(bytes.size(), 8 * (4 + 5 * 6 + 4 + 5 * 2 + 4 + 5 * 4 + 4 + 5 * 2));
}

TEST_F(Scores, TablesRoundTripThroughTheFile) {
  GiveDefaultNames();
  MakeDefaultScoreTables(OnePlayerScores, TwoPlayerScores);
  OnePlayerScores[1][1] = "Zed";
  OnePlayerScores[1][2] = "99999";
  // An empty name and a score of 0 are proper values and must not be taken for a damaged row.
  TwoPlayerScores[8][1] = "";
  TwoPlayerScores[8][2] = "0";
  SaveScores();
  const std::vector<uint8_t> first = ReadTestFile("scores.dat");
  SaveScores();
  EXPECT_NE(ReadTestFile("scores.dat"), first);
  const TScoreTable one = OnePlayerScores, two = TwoPlayerScores;
  // The tables are emptied after they are copied, so the comparison cannot pass on what was still
  // in memory.
  OnePlayerScores = {};
  TwoPlayerScores = {};
  LoadScores();
  EXPECT_EQ(OnePlayerScores, one);
  EXPECT_EQ(TwoPlayerScores, two);
}

// Every row that reads whole is kept; only the others take the defaults. The reader finds its
// way again behind a damaged text, so one damaged byte costs at most the row it sits in, and
// each damaged file is kept under a name of its own.
TEST_F(Scores, DamagedFilesKeepEveryWholeRow) {
  GiveDefaultNames();
  for (size_t row = 1; row <= 8; ++row) {
    OnePlayerScores[row] = {"", "One" + std::to_string(row), std::to_string(row * 100)};
    TwoPlayerScores[row] = {"", "Two" + std::to_string(row), std::to_string(row * 200)};
  }
  const TScoreTable one = OnePlayerScores, two = TwoPlayerScores;
  SaveScores();
  const std::vector<uint8_t> good = ReadTestFile("scores.dat");
  // The cases below edit bytes of the saved file: a save that wrote nothing fails here.
  ASSERT_GT(good.size(), 8u) << "scores.dat was not written";
  // Where texts start: row 1's one-player name at 0, its score after "One1", and so on.
  const size_t row1Score = 4 + 5 * 4;
  // Three whole rows of 86 bytes, then the one-player name and score of row 4, 24 + 19 bytes, put
  // this text at 301. The sum holds because the two-player scores of rows 1 to 3 have three
  // digits.
  const size_t row4TwoPlayerName =
      3 * (4 + 5 * 4 + 4 + 5 * 3 + 4 + 5 * 4 + 4 + 5 * 3) + 4 + 5 * 4 + 4 + 5 * 3;
  const size_t lastText = good.size() - (4 + 5 * 4);
  auto damaged = [&](std::initializer_list<std::pair<size_t, uint8_t>> bytes) {
    std::vector<uint8_t> out = good;
    for (const auto& [at, value] : bytes) out[at] = value;
    return out;
  };
  auto flipped = [&](size_t at, uint8_t bits) { return damaged({{at, good[at] ^ bits}}); };
  // Two-player scores reach four digits from row 5 on, so the file has 4 * 86 + 4 * 91 = 708
  // bytes. Half of that, 354, ends 10 bytes into row 5, and rows 1 to 4 stay whole.
  const std::vector<uint8_t> truncated(good.begin(), good.begin() + good.size() / 2);
  // The rows lost: one-player rows as 1..8, two-player rows as 11..18.
  // clang-format off
  const struct {
    const char* what;
    std::vector<uint8_t> bytes;
    std::vector<int> lost;
  } cases[] = {
      {"first row's length", flipped(0, 0x10), {1}},
      {"huge length", damaged({{0, 0xFF}, {1, 0xFF}, {2, 0xFF}, {3, 0x7F}}), {1}},
      {"negative length", damaged({{3, 0x80}}), {1}},
      {"a length one short", damaged({{0, 3}}), {1}},
      {"a length one long", damaged({{0, 5}}), {1}},
      {"a score's length", flipped(row1Score, 0x04), {1}},
      {"the check bits of a pair", flipped(4 + 1 + 2, 0x01), {1}},
      {"a random byte of a pair", flipped(row4TwoPlayerName + 4 + 5, 0x40), {14}},
      {"the last text's length", flipped(lastText, 0x02), {18}},
      {"the last text's last byte", flipped(good.size() - 1, 0x01), {18}},
      {"truncated", truncated, {5, 6, 7, 8, 15, 16, 17, 18}},
      {"empty", {}, {1, 2, 3, 4, 5, 6, 7, 8, 11, 12, 13, 14, 15, 16, 17, 18}},
  };
  // clang-format on
  std::set<std::string> copies;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    WriteTestFile("scores.dat", c.bytes);
    // Without this, rows left from the case before could pass for rows read from the file.
    OnePlayerScores = {};
    TwoPlayerScores = {};
    const std::string out = OutputOf([] { LoadScores(); });
    // Both tables count together: the truncated file loses 8 rows, so the message must say 8 of
    // 16.
    const std::string said = "Damaged scores.dat: " + std::to_string(16 - c.lost.size()) + " of 16";
    EXPECT_NE(out.find(said), std::string::npos) << out;
    for (size_t row = 1; row <= 8; ++row) {
      const bool lostOne = std::count(c.lost.begin(), c.lost.end(), row);
      const bool lostTwo = std::count(c.lost.begin(), c.lost.end(), row + 10);
      EXPECT_EQ(OnePlayerScores[row][1], lostOne ? "Rookie" : one[row][1]) << row;
      EXPECT_EQ(OnePlayerScores[row][2], lostOne ? "10" : one[row][2]) << row;
      EXPECT_EQ(TwoPlayerScores[row][1], lostTwo ? "Crew" : two[row][1]) << row;
      EXPECT_EQ(TwoPlayerScores[row][2], lostTwo ? "20" : two[row][2]) << row;
    }
    const size_t at = out.find("kept as ");
    ASSERT_NE(at, std::string::npos) << out;
    // The 8 skipped characters are "kept as ", and the name runs to the end of its line.
    const std::string copy = out.substr(at + 8, out.find('\n', at) - at - 8);
    EXPECT_TRUE(copies.insert(copy).second) << copy << ": a damaged copy is never written over";
    EXPECT_EQ(ReadTestFile(copy), c.bytes) << "the damaged file is kept";
  }
  // This is read after all the cases have run, so it also shows that no later copy replaced the
  // first.
  EXPECT_EQ(ReadTestFile("scores.dat.damaged"), cases[0].bytes) << "the first copy stays";
}

TEST_F(Scores, FolderInPlaceOfTheFileGivesDefaultsInMemory) {
  GiveDefaultNames();
  // A folder of that name can be neither read nor written as a file. Loading still has to fill the
  // tables, and saving has to report that it failed.
  std::filesystem::create_directory("scores.dat");
  OutputOf([] { LoadScores(); });
  EXPECT_EQ(OnePlayerScores[3][2], "10");
  EXPECT_NE(OutputOf([] { SaveScores(); }).find("Cannot write scores.dat"), std::string::npos);
}

}  // namespace
