#include "core/scores.h"

#include "core/texts.h"

TScoreTable OnePlayerScores;
TScoreTable TwoPlayerScores;

namespace {

const char* const ScoresPath = "scores.dat";
constexpr int32_t PairSize = 5;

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

std::optional<std::string> ReadScrambledString(const StreamPtr& stream) {
  if (!stream) return std::nullopt;
  const int32_t length = StreamReadI32(stream);
  const int64_t left = StreamSize(stream) - StreamPos(stream);
  if (StreamFailed(stream) || length < 0 || length > left / PairSize) return std::nullopt;
  std::string text;
  text.reserve(static_cast<size_t>(length));
  for (int32_t i = 0; i < length; ++i) {
    const int32_t r = StreamReadU8(stream);
    const std::optional<int32_t> code = UnscrambleChar(StreamReadI32(stream), r);
    if (!code || StreamFailed(stream)) return std::nullopt;
    AppendCode(text, *code);
  }
  return text;
}

bool ReadScoreTables(const StreamPtr& stream, TScoreTable& onePlayer, TScoreTable& twoPlayer) {
  TScoreTable one, two;
  for (size_t row = 1; row <= 8; ++row) {
    for (std::string* field : {&one[row][1], &one[row][2], &two[row][1], &two[row][2]}) {
      std::optional<std::string> text = ReadScrambledString(stream);
      if (!text) return false;
      *field = std::move(*text);
    }
  }
  onePlayer = std::move(one);
  twoPlayer = std::move(two);
  return true;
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
  onePlayer = {};
  twoPlayer = {};
  for (size_t row = 1; row <= 8; ++row) {
    onePlayer[row][1] = StringTable[40];
    onePlayer[row][2] = "10";
    twoPlayer[row][1] = StringTable[41];
    twoPlayer[row][2] = "20";
  }
}

void LoadScores() {
  if (PathKindOf(ScoresPath) == 0) {
    MakeDefaultScoreTables(OnePlayerScores, TwoPlayerScores);
    SaveScores();
  }
  StreamPtr stream = OpenFileRead(ScoresPath);
  const bool read = stream && ReadScoreTables(stream, OnePlayerScores, TwoPlayerScores);
  StreamClose(stream);
  if (!read) {
    PrintLine(StringConcat("Damaged ", ScoresPath, ": default score tables"));
    MakeDefaultScoreTables(OnePlayerScores, TwoPlayerScores);
  }
}

void SaveScores() {
  StreamPtr out = OpenFileWrite(ScoresPath);
  WriteScoreTables(out, OnePlayerScores, TwoPlayerScores);
  if (!StreamClose(out))
    PrintLine(StringConcat("Cannot write ", ScoresPath, ": the scores are not kept"));
}
