// The texts in the game folder: the string table, speech phrases, story pages, help pages
// and the font, read the way the game reads them and measured against where they are drawn.
#include <gtest/gtest.h>

#include <array>
#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "core/resource_catalogue.h"
#include "core/texts.h"

namespace fs = std::filesystem;

namespace {

const fs::path GameDir = KORVALEN_GAME_DIR;

// Advance widths in pixels of DejaVu Sans for ASCII 32..126, as SDL_ttf lays them out.
constexpr std::array<uint8_t, 95> Advance15{
    5,  6,  7,  13, 10, 14, 12, 4,  6,  6,  8,  13, 5,  5,  5,  5,  10, 10, 10, 10, 10, 10, 10, 10,
    10, 10, 5,  5,  13, 13, 13, 8,  15, 10, 10, 10, 12, 9,  9,  12, 11, 4,  4,  10, 8,  13, 11, 12,
    9,  12, 10, 10, 9,  11, 10, 15, 10, 9,  10, 6,  5,  6,  13, 8,  8,  9,  10, 8,  10, 9,  5,  10,
    10, 4,  4,  9,  4,  15, 10, 9,  10, 10, 6,  8,  6,  10, 9,  12, 9,  9,  8,  10, 5,  10, 13};
constexpr std::array<uint8_t, 95> Advance18{
    6,  7,  8,  15, 11, 17, 14, 5,  7,  7,  9,  15, 6,  7,  6,  6,  11, 11, 11, 11, 11, 11, 11, 11,
    11, 11, 6,  6,  15, 15, 15, 10, 18, 12, 12, 13, 14, 11, 10, 14, 14, 5,  5,  12, 10, 16, 13, 14,
    11, 14, 13, 11, 11, 13, 12, 18, 12, 11, 12, 7,  6,  7,  15, 9,  9,  11, 11, 10, 11, 11, 6,  11,
    11, 5,  5,  10, 5,  18, 11, 11, 11, 11, 7,  9,  7,  11, 11, 15, 11, 11, 9,  11, 6,  11, 15};

enum class TFont { Normal, Large };

int TextWidth(std::string_view text, TFont font) {
  const auto& advance = font == TFont::Large ? Advance18 : Advance15;
  int width = 0;
  for (unsigned char c : text) width += (c >= 32 && c <= 126) ? advance[c - 32] : 20;
  return width;
}

// Returns the bytes of a file; fails the test when it cannot be read.
std::string ReadBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  EXPECT_TRUE(in.good()) << path << " is missing";
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Lines as the game's readers split them: at LF, a CR before it dropped, no empty last line.
std::vector<std::string> ReadLines(const fs::path& path) {
  const std::string bytes = ReadBytes(path);
  std::vector<std::string> lines;
  std::string line;
  for (char c : bytes) {
    if (c == '\n') {
      lines.push_back(line);
      line.clear();
    } else {
      line += c;
    }
  }
  if (!line.empty()) lines.push_back(line);
  return lines;
}

// Our files are plain printable ASCII with LF endings, so every reader and the font agree.
void ExpectPlainAscii(const fs::path& path) {
  const std::string bytes = ReadBytes(path);
  ASSERT_FALSE(bytes.empty()) << path << " is empty";
  EXPECT_EQ(bytes.back(), '\n') << path << " does not end with a line feed";
  int line = 1;
  for (unsigned char c : bytes) {
    if (c == '\n') {
      ++line;
      continue;
    }
    EXPECT_TRUE(c >= 32 && c <= 126) << path << " line " << line << " has byte " << int(c);
  }
}

std::string Trimmed(const std::string& text) {
  size_t begin = 0, end = text.size();
  while (begin < end && static_cast<unsigned char>(text[begin]) < 33) ++begin;
  while (end > begin && static_cast<unsigned char>(text[end - 1]) < 33) --end;
  return text.substr(begin, end - begin);
}

// Every entry the game draws, with the room it gets there.
struct TUsedEntry {
  int entry;
  TFont font;
  int maxWidth;
  const char* use;
};

constexpr TUsedEntry UsedEntries[] = {
    {1, TFont::Large, 400, "prompt to go on: results, story pages (large), controls hint"},
    {2, TFont::Normal, 600, "controls hint line"},
    {3, TFont::Normal, 60, "label over a player's tank"},
    {4, TFont::Normal, 90, "label under an enemy tank in the intro"},
    {5, TFont::Normal, 400, "label of the player's circle in the intro"},
    {6, TFont::Normal, 130, "sound slider"},
    {7, TFont::Normal, 130, "music slider"},
    {8, TFont::Normal, 130, "effects slider"},
    {9, TFont::Normal, 130, "brightness slider"},
    {10, TFont::Normal, 170, "speech bubbles box"},
    {11, TFont::Normal, 170, "soldiers box"},
    {12, TFont::Normal, 100, "one player"},
    {13, TFont::Normal, 100, "two players"},
    {14, TFont::Normal, 250, "chapter choice label"},
    {15, TFont::Normal, 250, "chapter 1 caption"},
    {16, TFont::Normal, 250, "chapter 2 caption"},
    {17, TFont::Normal, 250, "chapter 3 caption"},
    {18, TFont::Normal, 250, "chapter 4 caption"},
    {19, TFont::Normal, 290, "exit question"},
    {20, TFont::Normal, 190, "difficulty heading"},
    {21, TFont::Normal, 65, "difficulty 1"},
    {22, TFont::Normal, 65, "difficulty 2"},
    {23, TFont::Normal, 100, "difficulty 3"},
    {24, TFont::Normal, 100, "difficulty 4"},
    {25, TFont::Normal, 150, "help caption, before the page number"},
    {26, TFont::Normal, 150, "help caption, before the page count"},
    {27, TFont::Normal, 290, "leave-to-menu question, line 1"},
    {28, TFont::Normal, 290, "leave-to-menu question, line 2"},
    {31, TFont::Normal, 90, "level label, number follows"},
    {32, TFont::Normal, 150, "player 1 results column"},
    {33, TFont::Normal, 150, "player 2 results column"},
    {34, TFont::Normal, 90, "total label"},
    {35, TFont::Large, 230, "medal label on story pages"},
    {36, TFont::Normal, 90, "lives label, number follows"},
    {38, TFont::Normal, 900, "level complete"},
    {39, TFont::Normal, 900, "game over"},
    {40, TFont::Normal, 125, "default one-player score name"},
    {41, TFont::Normal, 125, "default two-player score name"},
    {42, TFont::Normal, 170, "windowed box"},
};

struct TStringFile {
  std::vector<std::string> table;
  std::vector<int> numbers;  // in file order, duplicates kept
};

// Reads the string table as the game does: heading dropped, number from the first three
// characters, text from the fifth, trimmed.
TStringFile LoadStrings() {
  TStringFile file;
  const auto lines = ReadLines(GameDir / "Media/StringE.dat");
  for (size_t i = 1; i < lines.size(); ++i) {
    const int number = std::atoi(lines[i].substr(0, 3).c_str());
    EXPECT_GE(number, 0) << "line " << i + 1;
    if (number < 0) continue;
    file.numbers.push_back(number);
    if (static_cast<size_t>(number) >= file.table.size()) file.table.resize(number + 1);
    file.table[number] = lines[i].size() > 4 ? Trimmed(lines[i].substr(4)) : "";
  }
  return file;
}

std::string Entry(const TStringFile& file, int number) {
  return number < static_cast<int>(file.table.size()) ? file.table[number] : "";
}

TEST(StringTable, EveryUsedEntryHasATextThatFitsWhereItIsDrawn) {
  ExpectPlainAscii(GameDir / "Media/StringE.dat");
  const TStringFile file = LoadStrings();
  for (const auto& used : UsedEntries) {
    const std::string text = Entry(file, used.entry);
    EXPECT_FALSE(text.empty()) << "entry " << used.entry << " (" << used.use << ") is empty";
    EXPECT_LE(TextWidth(text, used.font), used.maxWidth)
        << "entry " << used.entry << " (" << used.use << "): \"" << text << "\"";
  }
}

TEST(StringTable, EachEntryIsGivenOnceAndEveryLineIsNumbered) {
  const TStringFile file = LoadStrings();
  std::set<int> seen;
  for (int number : file.numbers)
    EXPECT_TRUE(seen.insert(number).second) << "entry " << number << " twice";
  // A line with no number would quietly become entry 0.
  EXPECT_EQ(seen.count(0), 0u);
  const auto lines = ReadLines(GameDir / "Media/StringE.dat");
  for (size_t i = 1; i < lines.size(); ++i) {
    ASSERT_GE(lines[i].size(), 5u) << "line " << i + 1;
    EXPECT_TRUE(std::isdigit(static_cast<unsigned char>(lines[i][2]))) << "line " << i + 1;
  }
}

TEST(StringTable, CompositeTextsFit) {
  const TStringFile file = LoadStrings();
  // The help caption reads "<25> n <26> m"; it has 380 px before the buttons.
  const std::string caption = Entry(file, 25) + " 99 " + Entry(file, 26) + " 99";
  EXPECT_LE(TextWidth(caption, TFont::Normal), 380) << caption;
  // Level and lives are right-aligned with the number straight after the label.
  for (int entry : {31, 36}) EXPECT_LE(TextWidth(Entry(file, entry) + "99", TFont::Normal), 108);
  // The totals get " " + score appended in a 150 px column.
  EXPECT_LE(TextWidth(Entry(file, 34) + " 999999", TFont::Normal), 150);
  // Typed names stop at nine characters; the defaults should look like names.
  for (int entry : {40, 41}) EXPECT_LE(Entry(file, entry).size(), 9u) << "entry " << entry;
}

struct TPhraseFile {
  const char* name;
  TFont font;
  int maxWidth;
  size_t maxLines;
  bool blankLinesAllowed;
};

// Speech bubbles start at the tank and must end on screen even from x 873 (the game
// moves a bubble left only from x 874 on); story pages start at x 180.
// clang-format off
constexpr TPhraseFile PhraseFiles[] = {
    {"stupid",       TFont::Normal, 145, 100, false},
    {"birth",        TFont::Normal, 145, 100, false},
    {"player",       TFont::Normal, 145, 100, false},
    {"radar",        TFont::Normal, 145, 100, false},
    {"EMPturret",    TFont::Normal, 145, 100, false},
    {"RocketTurret", TFont::Normal, 145, 100, false},
    {"camping",      TFont::Normal, 145, 100, false},
    {"loading",      TFont::Large,  560, 100, false},
    {"intro",        TFont::Large,  664, 30,  true},
    {"chapter1",     TFont::Large,  664, 16,  true},
    {"chapter2",     TFont::Large,  664, 16,  true},
    {"chapter3",     TFont::Large,  664, 16,  true},
    {"outro",        TFont::Large,  664, 16,  true},
};
// clang-format on

TEST(Speech, EveryPhraseFileHasDistinctLinesThatFit) {
  for (const auto& phrases : PhraseFiles) {
    SCOPED_TRACE(phrases.name);
    const fs::path path = GameDir / "Speech" / (std::string(phrases.name) + ".txt");
    ExpectPlainAscii(path);
    const auto lines = ReadLines(path);
    std::set<std::string> distinct;
    for (const auto& line : lines) {
      if (!line.empty()) distinct.insert(line);
      EXPECT_TRUE(phrases.blankLinesAllowed || !line.empty()) << "an empty phrase";
      EXPECT_EQ(line, line.substr(0, line.find_last_not_of(' ') + 1))
          << "trailing blanks: " << line;
      EXPECT_LE(TextWidth(line, phrases.font), phrases.maxWidth) << line;
    }
    // Bubbles never repeat the last phrase, so a category needs two to choose from.
    EXPECT_GE(distinct.size(), 2u);
    EXPECT_LE(lines.size(), phrases.maxLines);
    ASSERT_FALSE(lines.empty());
    // The page is centred on its line count: blank edges would push the text off centre.
    EXPECT_FALSE(lines.front().empty());
    EXPECT_FALSE(lines.back().empty());
  }
}

TEST(Speech, LoadingFillsEveryCategoryTheGameUses) {
  const fs::path here = fs::current_path();
  fs::current_path(GameDir);
  TSpeechLines speech;
  speech.LoadAll();
  fs::current_path(here);
  // Bubbles (1..8), loading captions (9) and the story pages (10..14, the last one the page at
  // the end of the campaign). "think" has no file and stays empty.
  for (int32_t c = 1; c <= SpeechCategoryCount; ++c) {
    TSpeechCategory& category = speech.Category(c);
    SCOPED_TRACE(std::string(category.name));
    if (c == SPEECH_THINK) {
      EXPECT_TRUE(category.lines.empty());
      continue;
    }
    EXPECT_FALSE(category.lines.empty()) << "category " << c << " was not loaded";
    EXPECT_EQ(category.highest, static_cast<int32_t>(category.lines.size()) - 1);
  }
  EXPECT_EQ(SpeechCategoryCount, SPEECH_OUTRO);
}

// Pictures that help pages may name: loaded at start-up in the "Menu" group, and drawn
// elsewhere from their top-left corner, since the help viewer moves a named image's
// handle there for good.
bool HelpMayShow(std::string_view name) {
  static const std::set<std::string_view> handlesMovedElsewhere{
      "Cursor", "shad1", "shad2", "Turret", "TurretBase", "rocketTurret", "rocketTurretBase"};
  if (handlesMovedElsewhere.count(name)) return false;
  for (const auto& row : catalogue::ResourceCatalogue) {
    if (row.name == name && row.group == "Menu" && row.kind != catalogue::TResourceKind::Sound)
      return true;
  }
  return false;
}

int ToInt(const std::string& field, bool& ok) {
  ok = !field.empty() && field.find_first_not_of("0123456789") == std::string::npos;
  return ok ? std::atoi(field.c_str()) : 0;
}

TEST(HelpPages, PagesAreNumberedWithoutGaps) {
  int pages = 0;
  while (fs::is_regular_file(GameDir / ("Media/help" + std::to_string(pages + 1) + ".dat")))
    ++pages;
  EXPECT_GE(pages, 5);
  // A file after a gap would never be shown.
  for (int n = pages + 2; n < pages + 10; ++n)
    EXPECT_FALSE(fs::exists(GameDir / ("Media/help" + std::to_string(n) + ".dat")));
}

TEST(HelpPages, EveryLineIsAFourFieldElementOnThePage) {
  for (int page = 1;; ++page) {
    const fs::path path = GameDir / ("Media/help" + std::to_string(page) + ".dat");
    if (!fs::is_regular_file(path)) break;
    SCOPED_TRACE(path.filename().string());
    ExpectPlainAscii(path);
    int texts = 0;
    for (const auto& line : ReadLines(path)) {
      std::vector<std::string> fields(1);
      for (char c : line) {
        if (c == ';')
          fields.emplace_back();
        else
          fields.back() += c;
      }
      ASSERT_EQ(fields.size(), 4u) << line;
      bool xOk = false, yOk = false;
      const int x = ToInt(fields[2], xOk), y = ToInt(fields[3], yOk);
      EXPECT_TRUE(xOk && yOk) << line;
      EXPECT_LT(x, 1024) << line;
      EXPECT_LT(y, 724) << line;
      if (fields[0] == "t") {
        ++texts;
        EXPECT_FALSE(fields[1].empty()) << line;
        EXPECT_LE(x + TextWidth(fields[1], TFont::Normal), 1014) << line;
        EXPECT_LE(y + 20, 724) << line;
      } else if (fields[0] == "i") {
        EXPECT_TRUE(HelpMayShow(fields[1]))
            << "not a Menu picture the help may show: " << fields[1];
      } else {
        ADD_FAILURE() << "unknown element type: " << line;
      }
    }
    EXPECT_GT(texts, 0);
  }
}

TEST(HelpPages, NamesOutsideTheMenuGroupAreRefused) {
  EXPECT_TRUE(HelpMayShow("help01"));
  EXPECT_TRUE(HelpMayShow("helpBlast03"));
  EXPECT_TRUE(HelpMayShow("defend"));
  EXPECT_FALSE(HelpMayShow("Tank2"));   // tile-set group
  EXPECT_FALSE(HelpMayShow("Bomb"));    // "Game" group
  EXPECT_FALSE(HelpMayShow("jungle"));  // "Tanks" group, centred handle
  EXPECT_FALSE(HelpMayShow("Cursor"));  // its hotspot handle would be lost
  EXPECT_FALSE(HelpMayShow("button_snd"));
}

TEST(Font, TheFontIsInTheGameFolder) {
  const std::string font = ReadBytes(GameDir / "Media/font.ttf");
  ASSERT_GE(font.size(), 4u);
  EXPECT_EQ(font.substr(0, 4), std::string("\0\1\0\0", 4)) << "not a TrueType font";
  // The advance tables above are those of this font.
  EXPECT_EQ(font.size(), fs::file_size("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"));
}

}  // namespace
