// Interface texts and speech phrases. No text is built into the program: the numbered string
// table comes from "media/StringE.dat", the phrases from one file per category in "Speech/".
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/platform.h"

// The numbered texts. Reading an entry the file does not give, or one beyond the table, gives
// the empty text, so callers may index freely.
class TStringTable {
 public:
  const std::string& operator[](int32_t index) const;
  int32_t Size() const { return static_cast<int32_t>(entries.size()); }
  void Resize(int32_t size);
  void Set(int32_t index, std::string text);

 private:
  std::vector<std::string> entries = std::vector<std::string>(1);
};

extern TStringTable StringTable;

// Fills StringTable from "media/StringE.dat" (never from the pack); a missing file leaves every
// text empty, with a message.
void LoadStringTable();
// The parser itself, for any stream: a heading line, then "nnn text" lines; name is for messages.
void LoadStringTableFrom(const StreamPtr& stream, TStringTable& table, std::string_view name = {});

// Far beyond any text the game ships (about a kilobyte each): a text file never costs more than
// this much memory or time, however it was damaged.
inline constexpr int32_t MaxTextFileBytes = 256 * 1024;
inline constexpr int32_t MaxTextLines = 4096;
// The longest line shipped has 83 characters. A line is drawn as one rendered string, which costs
// memory by its width, so a longer one is cut here.
inline constexpr int32_t MaxTextLineChars = 1024;

// A text file read into memory, at most MaxTextFileBytes of it; a longer file is reported and
// its head is used. Null when the file cannot be opened (a pack is never read).
StreamPtr OpenTextFile(std::string_view path);
// False at the end of the stream, and once linesRead has reached MaxTextLines, when the rest of
// the file named name is reported as ignored.
bool TextLinesLeft(const StreamPtr& stream, int32_t linesRead, std::string_view name);
// Every line of a text stream in order, untrimmed, up to MaxTextLines and each cut to
// MaxTextLineChars (reported once for the file named name); an empty stream has none.
std::vector<std::string> ReadTextLines(const StreamPtr& stream, std::string_view name = {});

inline constexpr int32_t SPEECH_STUPID = 1;
inline constexpr int32_t SPEECH_THINK = 2;
inline constexpr int32_t SPEECH_BIRTH = 3;
inline constexpr int32_t SPEECH_PLAYER = 4;
inline constexpr int32_t SPEECH_RADAR = 5;
inline constexpr int32_t SPEECH_EMP_TURRET = 6;
inline constexpr int32_t SPEECH_ROCKET_TURRET = 7;
inline constexpr int32_t SPEECH_CAMPING = 8;
inline constexpr int32_t SPEECH_LOADING = 9;
// Categories the story pages read directly; RandomSpeechLine gives "" for them.
inline constexpr int32_t SPEECH_INTRO = 10;
inline constexpr int32_t SPEECH_CHAPTER1 = 11;
inline constexpr int32_t SPEECH_CHAPTER2 = 12;
inline constexpr int32_t SPEECH_CHAPTER3 = 13;
inline constexpr int32_t SPEECH_OUTRO = 14;
inline constexpr int32_t SpeechCategoryCount = 14;

struct TSpeechCategory {
  std::string_view name;
  std::vector<std::string> lines;
  int32_t highest = 0;  // lines - 1 once loaded; 0 before
};

class TSpeechLines {
 public:
  TSpeechLines();
  virtual ~TSpeechLines() = default;
  // Reads "Speech/" + name + ".txt" into lines and sets the highest index of the category of
  // that exact name. A missing file leaves the category without phrases.
  virtual void LoadCategory(std::vector<std::string>& lines, const std::string& name);
  // Every category but "think".
  virtual void LoadAll();

  // Category 1..14 (SPEECH_...); an empty category for any other number.
  TSpeechCategory& Category(int32_t category);
  const std::vector<std::string>& Lines(int32_t category) { return Category(category).lines; }

 private:
  std::array<TSpeechCategory, SpeechCategoryCount + 1> categories;
};

extern TSpeechLines Speech;
// The text of the last speech bubble shown; the speech bubbles write it.
extern std::string LastSpeechLine;

// A random phrase of categories 1..8 other than LastSpeechLine (any phrase when no other exists),
// any phrase of 9, "" for an empty category or any other number.
std::string RandomSpeechLine(int32_t category);
