// Score tables and "scores.dat": scrambling, defaults, round trips, damaged files.
#include "core_test_util.h"

namespace {

using Scores = TCoreTest;

// Slots 40 and 41 hold the default names of the one-player and two-player tables. The size of 42
// makes 41 the last valid index.
void GiveDefaultNames() {
  StringTable.Resize(42);
  StringTable.Set(40, "Rookie");
  StringTable.Set(41, "Crew");
}

TEST_F(Scores, ScramblingReversesEveryCodeUnderEveryByte) {
  // A sample, not the full range: each seventh 16-bit code, with 18 byte values from 0 to 255. The
  // modulo wraps 255 to 0 for the neighbouring byte.
  for (int32_t code = 0; code < 0x10000; code += 7) {
    for (int32_t r = 0; r < 256; r += 15) {
      const int32_t v = ScrambleChar(code, r);
      EXPECT_EQ(UnscrambleChar(v, r), code);
      EXPECT_NE(v, ScrambleChar(code, (r + 1) % 256));
    }
  }
  // A changed bit in the stored value, or the wrong byte for it, must be detected and give a
  // result that tests false, not another character.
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
    // Each copy is a plain 4-byte length and 5 bytes for each byte of text, so "Ace" twice takes 2
    // * (4 + 15) = 38 bytes. The length counts bytes, not characters.
    ASSERT_EQ(bytes.size(), 2 * (4 + 5 * text.size()));
    EXPECT_EQ(I32At(bytes, 0), static_cast<int32_t>(text.size()));
    // A text without bytes stores only its length, so its two copies are bound to be equal.
    if (!text.empty())
      EXPECT_NE(std::vector<uint8_t>(bytes.begin(), bytes.begin() + bytes.size() / 2),
                std::vector<uint8_t>(bytes.begin() + bytes.size() / 2, bytes.end()));
    StreamSetPos(s, 0);
    EXPECT_EQ(ReadScrambledString(s), text);
    // The second read works only if the first stopped exactly at the end of its own string.
    EXPECT_EQ(ReadScrambledString(s), text);
  }
}

TEST_F(Scores, FirstStartWritesAndReadsTheDefaultTables) {
  GiveDefaultNames();
  LoadScores();
  ASSERT_EQ(PathKindOf("scores.dat"), 1);
  // Rows 1 to 8 are used and row 0 stays blank. Column 1 is the name and column 2 the score, kept
  // as text.
  for (size_t row = 1; row <= 8; ++row) {
    EXPECT_EQ(OnePlayerScores[row][1], "Rookie");
    EXPECT_EQ(OnePlayerScores[row][2], "10");
    EXPECT_EQ(TwoPlayerScores[row][1], "Crew");
    EXPECT_EQ(TwoPlayerScores[row][2], "20");
  }
  EXPECT_EQ(OnePlayerScores[0][0], "");
  const std::vector<uint8_t> bytes = ReadTestFile("scores.dat");
  // The lengths are those of "Rookie", "10", "Crew" and "20": 34 + 14 + 24 + 14 = 86 bytes a row
  // pair, 688 in all.
  EXPECT_EQ(bytes.size(), 8 * (4 + 5 * 6 + 4 + 5 * 2 + 4 + 5 * 4 + 4 + 5 * 2));
}

TEST_F(Scores, TablesRoundTripThroughTheFile) {
  GiveDefaultNames();
  MakeDefaultScoreTables(OnePlayerScores, TwoPlayerScores);
  OnePlayerScores[1][1] = "Zed";
  OnePlayerScores[1][2] = "99999";
  TwoPlayerScores[8][1] = "";
  TwoPlayerScores[8][2] = "0";
  SaveScores();
  const std::vector<uint8_t> first = ReadTestFile("scores.dat");
  SaveScores();
  // Unchanged tables still give different bytes on each save, so two files cannot be compared to
  // see whether the scores are equal.
  EXPECT_NE(ReadTestFile("scores.dat"), first);
  const TScoreTable one = OnePlayerScores, two = TwoPlayerScores;
  // Both tables are emptied so that a match can come only from the file.
  OnePlayerScores = {};
  TwoPlayerScores = {};
  LoadScores();
  EXPECT_EQ(OnePlayerScores, one);
  EXPECT_EQ(TwoPlayerScores, two);
}

// Every row that reads whole is kept; only the others take the defaults.
TEST_F(Scores, DamagedFilesKeepEveryWholeRow) {
  GiveDefaultNames();
  for (size_t row = 1; row <= 8; ++row) {
    OnePlayerScores[row] = {"", "One" + std::to_string(row), std::to_string(row * 100)};
    TwoPlayerScores[row] = {"", "Two" + std::to_string(row), std::to_string(row * 200)};
  }
  SaveScores();
  const std::vector<uint8_t> good = ReadTestFile("scores.dat");
  // The cases below edit bytes of the saved file: a save that wrote nothing fails here.
  ASSERT_GT(good.size(), 8u) << "scores.dat was not written";
  // One-player and two-player rows alternate in the file. Half of its 708 bytes is 354; the first
  // four row pairs take 4 * 86 = 344, so 8 rows are whole and the ninth is cut.
  std::vector<uint8_t> truncated(good.begin(), good.begin() + good.size() / 2);
  std::vector<uint8_t> hugeLength = good;
  // The first four bytes are the length of the first name, low byte first, so this makes it
  // 0x7FFFFFFF. A reader must not allocate or skip by it.
  hugeLength[0] = 0xFF;
  hugeLength[1] = 0xFF;
  hugeLength[2] = 0xFF;
  hugeLength[3] = 0x7F;
  std::vector<uint8_t> negativeLength = good;
  // Setting the top bit turns the length 4 into -2147483644.
  negativeLength[3] = 0x80;
  std::vector<uint8_t> badPair = good;
  // Offset 7: the 4 length bytes, the pair's leading byte, then the third byte of its value.
  badPair[4 + 1 + 2] ^= 0x01;  // the check bits of the first pair's value
  const struct {
    const char* what;
    std::vector<uint8_t> bytes;
    const char* said;
    const char* onePlayerRow1;
    const char* onePlayerRow2;
    const char* twoPlayerRow1;
    const char* twoPlayerRow8Score;
  } cases[] = {
      {"truncated", truncated, "8 of 16 rows kept", "One1", "One2", "Two1", "20"},
      {"huge length", hugeLength, "0 of 16 rows kept", "Rookie", "Rookie", "Crew", "20"},
      {"negative length", negativeLength, "0 of 16 rows kept", "Rookie", "Rookie", "Crew", "20"},
      {"corrupt pair", badPair, "15 of 16 rows kept", "Rookie", "One2", "Two1", "1600"},
      {"empty", {}, "0 of 16 rows kept", "Rookie", "Rookie", "Crew", "20"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    WriteTestFile("scores.dat", c.bytes);
    OnePlayerScores = {};
    const std::string out = OutputOf([] { LoadScores(); });
    EXPECT_NE(out.find(std::string("Damaged scores.dat: ") + c.said), std::string::npos) << out;
    EXPECT_EQ(OnePlayerScores[1][1], c.onePlayerRow1);
    EXPECT_EQ(TwoPlayerScores[1][1], c.twoPlayerRow1);
    EXPECT_EQ(TwoPlayerScores[8][2], c.twoPlayerRow8Score);
    EXPECT_EQ(OnePlayerScores[2][1], c.onePlayerRow2);
    EXPECT_EQ(ReadTestFile("scores.dat.damaged"), c.bytes) << "the damaged file is kept";
  }
}

TEST_F(Scores, FolderInPlaceOfTheFileGivesDefaultsInMemory) {
  GiveDefaultNames();
  // A folder can be neither read as a table nor replaced by one: loading falls back to the
  // defaults and saving reports the failure.
  std::filesystem::create_directory("scores.dat");
  OutputOf([] { LoadScores(); });
  EXPECT_EQ(OnePlayerScores[3][2], "10");
  EXPECT_NE(OutputOf([] { SaveScores(); }).find("Cannot write scores.dat"), std::string::npos);
}

}  // namespace
