#include "core/scores.h"

#include "core/player_files.h"
#include "core/texts.h"

TScoreTable OnePlayerScores;
TScoreTable TwoPlayerScores;

namespace {

const char* const ScoresPath = "scores.dat";
constexpr int32_t PairSize = 5;
constexpr int32_t ScoreRows = 16;

// The score file could not be read (or was damaged and could not be copied aside): it is not
// written over, so the player's results stay in it.
bool ScoresLeftAlone = false;

uint32_t Key(uint32_t randomByte) {
  return (randomByte * 40503u + 0x5A17u) & 0xFFFFu;
}

void AppendCode(std::string& out, int32_t code) {
  // Game text is one byte per character; a wider code is kept as UTF-8.
  if (code < 0x100) {
    out.push_back(static_cast<char>(code));
  } else if (code < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (code >> 6)));
    out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xE0 | (code >> 12)));
    out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
  }
}

}  // namespace

int32_t ScrambleChar(int32_t code, int32_t randomByte) {
  const auto r = static_cast<uint32_t>(randomByte) & 0xFFu;
  const uint32_t low = (static_cast<uint32_t>(code) ^ Key(r)) & 0xFFFFu;
  return static_cast<int32_t>(((r ^ 0x5Cu) << 16) | low);
}

std::optional<int32_t> UnscrambleChar(int32_t value, int32_t randomByte) {
  const auto r = static_cast<uint32_t>(randomByte) & 0xFFu;
  const auto v = static_cast<uint32_t>(value);
  if ((v >> 16) != (r ^ 0x5Cu)) return std::nullopt;
  return static_cast<int32_t>((v ^ Key(r)) & 0xFFFFu);
}

void WriteScrambledString(const StreamPtr& stream, const std::string& text) {
  StreamWriteI32(stream, static_cast<int32_t>(text.size()));
  for (const char c : text) {
    const int32_t r = RandomIntRange(0, 255);
    StreamWriteU8(stream, r);
    StreamWriteI32(stream, ScrambleChar(static_cast<unsigned char>(c), r));
  }
}

namespace {

// One stored text. lost is false when the record's length was sound, so the stream stands after
// it even if its characters were damaged, and the texts behind it can still be read.
std::optional<std::string> ReadScrambledRecord(const StreamPtr& stream, bool& lost) {
  lost = true;
  if (!stream) return std::nullopt;
  const int32_t length = StreamReadI32(stream);
  const int64_t left = StreamSize(stream) - StreamPos(stream);
  if (StreamFailed(stream) || length < 0 || length > left / PairSize) return std::nullopt;
  lost = false;
  std::string text;
  text.reserve(static_cast<size_t>(length));
  bool whole = true;
  for (int32_t i = 0; i < length; ++i) {
    const int32_t r = StreamReadU8(stream);
    const std::optional<int32_t> code = UnscrambleChar(StreamReadI32(stream), r);
    if (!code) whole = false;
    if (whole) AppendCode(text, *code);
  }
  if (StreamFailed(stream)) lost = true;
  if (!whole || lost) return std::nullopt;
  return text;
}

}  // namespace

std::optional<std::string> ReadScrambledString(const StreamPtr& stream) {
  bool lost = false;
  return ReadScrambledRecord(stream, lost);
}

int32_t ReadScoreTables(const StreamPtr& stream, TScoreTable& onePlayer, TScoreTable& twoPlayer) {
  int32_t whole = 0;
  bool lost = false;
  for (size_t row = 1; row <= 8; ++row) {
    for (TScoreTable* table : {&onePlayer, &twoPlayer}) {
      std::optional<std::string> name;
      std::optional<std::string> score;
      if (!lost) name = ReadScrambledRecord(stream, lost);
      if (!lost) score = ReadScrambledRecord(stream, lost);
      if (!name || !score) continue;
      (*table)[row][1] = std::move(*name);
      (*table)[row][2] = std::move(*score);
      ++whole;
    }
  }
  return whole;
}

void WriteScoreTables(const StreamPtr& stream, const TScoreTable& onePlayer,
                      const TScoreTable& twoPlayer) {
  for (size_t row = 1; row <= 8; ++row) {
    WriteScrambledString(stream, onePlayer[row][1]);
    WriteScrambledString(stream, onePlayer[row][2]);
    WriteScrambledString(stream, twoPlayer[row][1]);
    WriteScrambledString(stream, twoPlayer[row][2]);
  }
}

void MakeDefaultScoreTables(TScoreTable& onePlayer, TScoreTable& twoPlayer) {
  constexpr int32_t onePlayerNameEntry = 40;  // string-table entries
  constexpr int32_t twoPlayerNameEntry = 41;
  onePlayer = {};
  twoPlayer = {};
  for (size_t row = 1; row <= 8; ++row) {
    onePlayer[row][1] = StringTable[onePlayerNameEntry];
    onePlayer[row][2] = "10";
    twoPlayer[row][1] = StringTable[twoPlayerNameEntry];
    twoPlayer[row][2] = "20";
  }
}

namespace {

bool WriteScoresFile() {
  StreamPtr out = OpenFileWrite(ScoresPath);
  WriteScoreTables(out, OnePlayerScores, TwoPlayerScores);
  return StreamClose(out);
}

}  // namespace

void LoadScores() {
  ScoresLeftAlone = false;
  MakeDefaultScoreTables(OnePlayerScores, TwoPlayerScores);
  const TPlayerFile state = ProbePlayerFile(ScoresPath);
  if (state == TPlayerFile::Unreadable) {
    ScoresLeftAlone = true;
    return;
  }
  // A folder that cannot be written keeps the defaults in memory; the exit says so.
  if (PathKindOf(ScoresPath) == 0) WriteScoresFile();
  StreamPtr stream = OpenFileRead(ScoresPath);
  if (!stream) return;
  const int32_t whole = ReadScoreTables(stream, OnePlayerScores, TwoPlayerScores);
  StreamClose(stream);
  if (whole < ScoreRows) {
    ScoresLeftAlone = !ReportDamagedPlayerFile(
        ScoresPath, StringConcat(IntToString(whole), " of ", IntToString(ScoreRows),
                                 " rows kept, defaults for the rest"));
  }
}

void SaveScores() {
  if (ScoresLeftAlone) return;
  if (!WriteScoresFile())
    PrintLine(StringConcat("Cannot write ", ScoresPath, ": the scores are not kept"));
}
