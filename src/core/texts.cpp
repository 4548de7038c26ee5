/*
 * Loads the interface texts and the spoken lines from text files and picks lines to show. A file
 * is first copied into memory up to a byte limit, then split into lines under limits on their
 * number and length, and each excess is reported while the rest is still used. The string table
 * places lines by the number they begin with, whereas speech categories keep them in file order.
 * Lookups outside the valid range give empty text.
 */
#include "core/texts.h"

#include <utility>

TStringTable StringTable;
TSpeechLines Speech;
std::string LastSpeechLine;

namespace {

// The lookup returns a reference, so the empty result must be an object that outlives the call.
const std::string EmptyText;

// The position is the category number and the text is also the file's name under Speech.
// Categories count from 1, so element 0 is blank.
constexpr std::array<std::string_view, SpeechCategoryCount + 1> CategoryNames{
    "",        "stupid",  "think", "birth",    "player",   "radar",    "EMPturret", "RocketTurret",
    "camping", "loading", "intro", "chapter1", "chapter2", "chapter3", "outro"};

}  // namespace

const std::string& TStringTable::operator[](int32_t index) const {
  if (index < 0 || index >= Size()) return EmptyText;
  return entries[static_cast<size_t>(index)];
}

// At least one entry is kept, even for a size of 0 or less.
void TStringTable::Resize(int32_t size) {
  entries.resize(size < 1 ? 1 : static_cast<size_t>(size));
}

// An index outside the table is dropped without a message, so the table must be resized before it
// is filled.
void TStringTable::Set(int32_t index, std::string text) {
  if (index >= 0 && index < Size()) entries[static_cast<size_t>(index)] = std::move(text);
}

StreamPtr OpenTextFile(std::string_view path) {
  StreamPtr file = OpenFileRead(path);
  if (!file) return nullptr;
  const int64_t size = StreamSize(file);
  if (size > MaxTextFileBytes) {
    PrintLine(StringConcat("Text file ", path, " is too large (", std::to_string(size),
                           " bytes): only its first ", IntToString(MaxTextFileBytes),
                           " bytes are read"));
  }
  std::vector<uint8_t> bytes(
      static_cast<size_t>(size < MaxTextFileBytes ? size : MaxTextFileBytes));
  const int64_t got = StreamReadBytes(file, bytes.data(), static_cast<int64_t>(bytes.size()));
  StreamClose(file);
  // Cuts the buffer to what really arrived; a failed read reports no bytes and leaves it empty.
  bytes.resize(static_cast<size_t>(got > 0 ? got : 0));
  return OpenMemoryStream(std::move(bytes));
}

bool TextLinesLeft(const StreamPtr& stream, int32_t linesRead, std::string_view name) {
  // The end is tested before the limit, so a file with exactly MaxTextLines lines brings no
  // message.
  if (StreamAtEnd(stream) || StreamFailed(stream)) return false;
  if (linesRead < MaxTextLines) return true;
  PrintLine(StringConcat("Text file ", name, ": the lines after the first ",
                         IntToString(MaxTextLines), " are ignored"));
  return false;
}

std::vector<std::string> ReadTextLines(const StreamPtr& stream, std::string_view name) {
  std::vector<std::string> lines;
  if (!stream) return lines;
  // Cut lines are counted and reported once after the loop, not one message for each.
  int32_t cut = 0;
  while (TextLinesLeft(stream, static_cast<int32_t>(lines.size()), name)) {
    lines.push_back(StreamReadTextLine(stream));
    if (lines.back().size() > static_cast<size_t>(MaxTextLineChars)) {
      lines.back().resize(static_cast<size_t>(MaxTextLineChars));
      ++cut;
    }
  }
  if (cut > 0) {
    PrintLine(StringConcat("Text file ", name, ": ",
                           cut == 1 ? "a line" : StringConcat(IntToString(cut), " lines"),
                           " longer than ", IntToString(MaxTextLineChars), " characters ",
                           cut == 1 ? "is" : "are", " cut"));
  }
  return lines;
}

// Works in two passes, because Set ignores numbers beyond the table: the first finds the highest
// number, the second stores the texts. A highest number of 41 needs 42 entries. The table never
// shrinks here, entries the file does not name keep their text, and of two lines with the same
// number the later wins. The file's first line is skipped in both passes.
void LoadStringTableFrom(const StreamPtr& stream, TStringTable& table, std::string_view name) {
  std::vector<std::string> lines = ReadTextLines(stream, name);
  int32_t highest = 0;
  for (size_t i = 1; i < lines.size(); ++i) {
    const int32_t number = StringToInt(StringLeftPart(lines[i], 3));
    if (number > highest) highest = number;
  }
  if (highest + 1 > table.Size()) table.Resize(highest + 1);
  for (size_t i = 1; i < lines.size(); ++i) {
    const int32_t number = StringToInt(StringLeftPart(lines[i], 3));
    // A negative number names no entry.
    if (number < 0) continue;
    table.Set(number, StringTrimSpaces(StringMidPart(lines[i], 5)));
  }
}

void LoadStringTable() {
  const char* path = "media/StringE.dat";
  StreamPtr stream = OpenTextFile(path);
  if (!stream) {
    PrintLine(StringConcat("Missing string table ", path, ": interface texts will be empty"));
    return;
  }
  LoadStringTableFrom(stream, StringTable, path);
}

TSpeechLines::TSpeechLines() {
  for (size_t i = 0; i < categories.size(); ++i) categories[i].name = CategoryNames[i];
}

TSpeechCategory& TSpeechLines::Category(int32_t category) {
  if (category < 1 || category > SpeechCategoryCount) {
    // Element 0 serves as a spare for bad numbers. It is reset on each such call, so nothing
    // written through an earlier reference carries over.
    categories[0] = TSpeechCategory{};
    return categories[0];
  }
  return categories[static_cast<size_t>(category)];
}

// Replaces the given lines and updates the category found by name. Its highest is the last valid
// index: 12 lines give 11, and a missing or empty file gives -1.
void TSpeechLines::LoadCategory(std::vector<std::string>& lines, const std::string& name) {
  const std::string path = StringConcat("Speech/", name, ".txt");
  StreamPtr stream = OpenTextFile(path);
  if (!stream) PrintLine(StringConcat("Missing speech file ", path));
  lines = ReadTextLines(stream, path);
  for (size_t i = 1; i < categories.size(); ++i) {
    if (categories[i].name == name) categories[i].highest = static_cast<int32_t>(lines.size()) - 1;
  }
}

void TSpeechLines::LoadAll() {
  for (int32_t c = 1; c <= SpeechCategoryCount; ++c) {
    if (c == SPEECH_THINK) continue;
    TSpeechCategory& category = categories[static_cast<size_t>(c)];
    LoadCategory(category.lines, std::string(category.name));
  }
}

// Avoids repeating LastSpeechLine, which is read here but not changed, so the caller has to keep
// it current. Loading lines are drawn without that check, and categories after loading give empty
// text.
std::string RandomSpeechLine(int32_t category) {
  if (category < 1 || category > SPEECH_LOADING) return {};
  const std::vector<std::string>& lines = Speech.Lines(category);
  if (lines.empty()) return {};
  if (category == SPEECH_LOADING)
    return lines[static_cast<size_t>(RandomIntRange(0, static_cast<int32_t>(lines.size()) - 1))];
  // Drawing from the indexes that differ gives each the same chance without drawing again: of
  // three different lines, one of them the last spoken, two remain.
  std::vector<size_t> fresh;
  for (size_t i = 0; i < lines.size(); ++i) {
    if (lines[i] != LastSpeechLine) fresh.push_back(i);
  }
  // When no line differs, as in a category of one line just spoken, a repeat is better than
  // silence.
  if (fresh.empty())
    return lines[static_cast<size_t>(RandomIntRange(0, static_cast<int32_t>(lines.size()) - 1))];
  return lines[fresh[static_cast<size_t>(
      RandomIntRange(0, static_cast<int32_t>(fresh.size()) - 1))]];
}
