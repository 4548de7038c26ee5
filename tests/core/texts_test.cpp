// The string table and the speech phrases.
#include <chrono>
#include <set>
#include <string>
#include <vector>

#include "core_test_util.h"

namespace {

// Feeds small and hostile texts to the string table and the speech phrases, then checks what they
// keep. Parse reads a table from memory, while the file tests go through LoadStringTable and
// Speech.LoadAll, which fill the globals StringTable and Speech. The phrase tests set a category's
// lines directly and give RandomSpeechLine the last bubble through LastSpeechLine.
TStringTable Parse(const std::string& text) {
  TStringTable table;
  LoadStringTableFrom(OpenMemoryStream({text.begin(), text.end()}), table);
  return table;
}

using Texts = TCoreTest;

TEST_F(Texts, StringTableLines) {
  struct TCase {
    const char* what;
    // Whole file contents, heading line included. The case with a zero byte passes its length, 2 +
    // 9 + 1 + 9 = 21, because a plain literal would end at that byte. Its literal is split since
    // the digits after \0 would otherwise join the escape.
    std::string file;
    // Highest entry number plus one, so a file whose highest entry is 42 gives 43. Entry 0 is
    // there even when only the heading is.
    int32_t size;
    // Entries to look up, gaps among them. A blank line counts as entry 0 with no text, which is
    // how it wipes out an earlier "zero".
    std::vector<std::pair<int32_t, std::string>> entries;
  };
  // clang-format off
  const std::vector<TCase> cases = {
      {"heading only",                          "Texts\n", 1,  {{0, ""}}},
      {"highest entry sizes the table",         "h\n001 One\n042 Forty-two\n", 43, {{1, "One"}, {2, ""}, {42, "Forty-two"}}},
      {"later duplicate replaces",              "h\n019 first\n019 second\n", 20, {{19, "second"}}},
      {"CR LF, spaces and tabs trimmed",        "h\r\n019:  Quit? \t \r\n", 20, {{19, "Quit?"}}},
      {"a carriage return inside a line stays", "h\n019 Quit\rNow\r\n", 20, {{19, "Quit\rNow"}}},
      {"no final line feed",                    "h\n005 last", 6,  {{5, "last"}}},
      {"blank line is entry 0",                 "h\n000 zero\n\n", 1,  {{0, ""}}},
      {"space-padded numbers",                  "h\n  7 seven\n 12 twelve\n", 13, {{7, "seven"}, {12, "twelve"}}},
      {"short lines",                           "h\n3\n04\n", 5,  {{3, ""}, {4, ""}}},
      {"zero byte ends a line",                 std::string("h\n008 eight\0" "009 nine\n", 21), 10, {{8, "eight"}, {9, "nine"}}},
      {"negative numbers name nothing",         "h\n-12 minus\n002 two\n", 3,  {{2, "two"}}},
      {"letters read as 0",                     "h\nabc text\n", 1,  {{0, "text"}}},
  };
  // clang-format on
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.what);
    const TStringTable table = Parse(c.file);
    EXPECT_EQ(table.Size(), c.size);
    for (const auto& [index, text] : c.entries) EXPECT_EQ(table[index], text) << index;
  }
}

TEST_F(Texts, EntriesBeyondTheTableAreEmpty) {
  const TStringTable table = Parse("h\n002 two\n");
  // Index 3 is the first one past a table of size 3. Lookups outside the table must give an empty
  // text instead of reading beyond it.
  EXPECT_EQ(table[3], "");
  EXPECT_EQ(table[-1], "");
  EXPECT_EQ(table[1000000], "");
}

TEST_F(Texts, LoadsTheGameFileAndSurvivesItsAbsence) {
  std::string out = OutputOf([] { LoadStringTable(); });
  // The message spells the folder "media" while the file below is written under "Media", so both
  // spellings have to lead to the same file.
  EXPECT_NE(out.find("media/StringE.dat"), std::string::npos);
  EXPECT_EQ(StringTable.Size(), 1);
  WriteTestFile("Media/StringE.dat", "Strings\n040 Ace\n041 Pair\n");
  LoadStringTable();
  EXPECT_EQ(StringTable[40], "Ace");
  EXPECT_EQ(StringTable[41], "Pair");
}

TEST_F(Texts, SpeechCategoriesLoadTheirFilesUntrimmed) {
  // Phrase files have no heading and no numbers: each line is a phrase. Only one carriage return
  // before the line feed is dropped, so the third line keeps the first of its two, and the
  // trailing space of "one " stays.
  WriteTestFile("Speech/stupid.txt", "one \nthree\r\ntwo\rhalves\r\r\n");
  WriteTestFile("Speech/loading.txt", "Loading");
  WriteTestFile("Speech/think.txt", "never read\n");
  OutputOf([] { Speech.LoadAll(); });
  EXPECT_EQ(Speech.Lines(SPEECH_STUPID),
            (std::vector<std::string>{"one ", "three", "two\rhalves\r"}));
  // The index of the last line, not the count: three lines give 2.
  EXPECT_EQ(Speech.Category(SPEECH_STUPID).highest, 2);
  EXPECT_EQ(Speech.Lines(SPEECH_LOADING), (std::vector<std::string>{"Loading"}));
  // Its file exists but is not loaded, whereas the next category is empty because it has no file.
  EXPECT_TRUE(Speech.Lines(SPEECH_THINK).empty());
  EXPECT_TRUE(Speech.Lines(SPEECH_BIRTH).empty());
}

// Damaged or hostile text files cost bounded time and memory and say what was left out.
TEST_F(Texts, OversizedAndDegenerateFilesLoadBounded) {
  // 16 << 20 is 16777216 characters; the six of "h\n001 " before them make the 16777222 bytes
  // named in the message.
  const std::string hugeLine(16 << 20, 'a');
  const std::string emptyLines(16 << 20, '\n');
  std::string manyLines = "h\n";
  // Many short lines stay far below the size that gets a file refused, so the line limit is what
  // has to stop them.
  for (int32_t i = 0; i < MaxTextLines + 100; ++i) manyLines += "007 seven\n";
  const struct {
    const char* what;
    std::string text;
    const char* said;
  } cases[] = {
      {"one huge line", "h\n001 " + hugeLine, "is too large (16777222 bytes)"},
      {"millions of empty lines", "h\n" + emptyLines, "is too large"},
      {"no line feed", "h\n001 " + std::string(1000, 'b'), ""},
      {"one line past the line bound", "h\n001 " + std::string(200000, 'c') + "\n002 two",
       "a line longer than 1024 characters is cut"},
      {"more lines than any text has", manyLines, "lines after the first 4096 are ignored"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Both globals start empty, so the limits below measure this case and not what an earlier one
    // left.
    StringTable = TStringTable{};
    Speech = TSpeechLines{};
    WriteTestFile("Media/StringE.dat", c.text);
    WriteTestFile("Speech/stupid.txt", c.text);
    const auto started = std::chrono::steady_clock::now();
    const std::string out = OutputOf([] {
      LoadStringTable();
      Speech.LoadAll();
    });
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(3));
    if (*c.said) {
      // Both loaders read the same text, so each has to report the problem once.
      EXPECT_EQ(CountOccurrences(out, c.said), 2u)
          << "the string table and the phrase file: " << out;
    }
    EXPECT_LE(StringTable[1].size(), static_cast<size_t>(MaxTextLineChars));
    EXPECT_LE(Speech.Lines(SPEECH_STUPID).size(), static_cast<size_t>(MaxTextLines));
    // Adds up the text kept, since limits on single lines and on their number do not by themselves
    // hold the total to the file limit.
    size_t bytes = 0;
    for (const std::string& line : Speech.Lines(SPEECH_STUPID)) {
      bytes += line.size();
      EXPECT_LE(line.size(), static_cast<size_t>(MaxTextLineChars));
    }
    EXPECT_LE(bytes, static_cast<size_t>(MaxTextFileBytes));
  }
}

TEST_F(Texts, PhrasePicksNeverRepeatTheLastBubbleWhileAnotherLineExists) {
  Speech.Category(SPEECH_RADAR).lines = {"a", "b", "c"};
  std::set<std::string> seen;
  for (int i = 0; i < 300; ++i) {
    // Alternates the barred line: "c" allows a or b, "a" allows b or c. All three can therefore
    // turn up over the 300 rounds.
    LastSpeechLine = i % 2 ? "a" : "c";
    const std::string line = RandomSpeechLine(SPEECH_RADAR);
    // Holds only while RandomSpeechLine leaves LastSpeechLine alone; if it stored its own pick
    // there, the two would be equal.
    EXPECT_NE(line, LastSpeechLine);
    seen.insert(line);
  }
  EXPECT_EQ(seen, (std::set<std::string>{"a", "b", "c"}));
}

TEST_F(Texts, PhrasePicksEndForOneLineEmptyAndUnknownCategories) {
  Speech.Category(SPEECH_CAMPING).lines = {"only"};
  // Two entries with equal text offer no different line, so redrawing until the text changes would
  // not end.
  Speech.Category(SPEECH_PLAYER).lines = {"same", "same"};
  LastSpeechLine = "only";
  EXPECT_EQ(RandomSpeechLine(SPEECH_CAMPING), "only");
  LastSpeechLine = "same";
  EXPECT_EQ(RandomSpeechLine(SPEECH_PLAYER), "same");
  EXPECT_EQ(RandomSpeechLine(SPEECH_BIRTH), "");
  EXPECT_EQ(RandomSpeechLine(SPEECH_LOADING), "");
  // Ids with no phrases to pick from, outside the range or not, give an empty text.
  for (const int32_t other : {0, -1, SPEECH_INTRO, SPEECH_OUTRO, 99})
    EXPECT_EQ(RandomSpeechLine(other), "");
}

TEST_F(Texts, LoadingCaptionsMayRepeat) {
  Speech.Category(SPEECH_LOADING).lines = {"x"};
  // The only caption equals the last bubble, and it must still be returned on both calls.
  LastSpeechLine = "x";
  EXPECT_EQ(RandomSpeechLine(SPEECH_LOADING), "x");
  EXPECT_EQ(RandomSpeechLine(SPEECH_LOADING), "x");
}

}  // namespace
