#include "core/scores.h"

#include "core/player_files.h"
#include "core/texts.h"

TScoreTable OnePlayerScores;
TScoreTable TwoPlayerScores;

namespace {

const char* const ScoresPath = "scores.dat";
constexpr int32_t PairSize = 5;
constexpr int32_t ScoreRows = 16;
constexpr int32_t ScoreTexts = 2 * ScoreRows;
// Names are at most 9 characters and scores decimal numbers: a longer text is damage.
constexpr int32_t MaxScoreTextChars = 1024;
// Reads stop here, at twice the largest file the game writes.
constexpr int64_t ScoreFileLimit = 2 * ScoreTexts * (4 + PairSize * MaxScoreTextChars);

// The score file could not be read (or was damaged and could not be copied aside): it is not
// written over, so the player's results stay in it.
bool ScoresLeftAlone = false;

uint32_t Key(uint32_t randomByte) {
  return (randomByte * 40503u + 0x5A17u) & 0xFFFFu;
}

// ScrambleChar keeps 16 bits of a code, so three UTF-8 bytes are enough: 0x20AC becomes E2 82 AC.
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

// The low half carries the character, the high half a check on the random byte. For 'A' (0x41) and
// random byte 1 the key is 0xF84E, so the low half is 0xF80F, the high half 0x5D and the result
// 0x5DF80F.
int32_t ScrambleChar(int32_t code, int32_t randomByte) {
  const auto r = static_cast<uint32_t>(randomByte) & 0xFFu;
  const uint32_t low = (static_cast<uint32_t>(code) ^ Key(r)) & 0xFFFFu;
  return static_cast<int32_t>(((r ^ 0x5Cu) << 16) | low);
}

std::optional<int32_t> UnscrambleChar(int32_t value, int32_t randomByte) {
  const auto r = static_cast<uint32_t>(randomByte) & 0xFFu;
  const auto v = static_cast<uint32_t>(value);
  // If the random byte 1 comes back as 2, 0x5E is expected but 0x5D is found, and the character is
  // reported as damaged.
  if ((v >> 16) != (r ^ 0x5Cu)) return std::nullopt;
  return static_cast<int32_t>((v ^ Key(r)) & 0xFFFFu);
}

void WriteScrambledString(const StreamPtr& stream, const std::string& text) {
  StreamWriteI32(stream, static_cast<int32_t>(text.size()));
  for (const char c : text) {
    const int32_t r = RandomIntRange(0, 255);
    StreamWriteU8(stream, r);
    // Without the cast, a byte such as 0xE9 would be negative where char is signed, and would read
    // back as 0xFFE9 instead of 0xE9.
    StreamWriteI32(stream, ScrambleChar(static_cast<unsigned char>(c), r));
  }
}

namespace {

// One stored text: its length, then a pair of a random byte and a scrambled code for each
// character. Every pair carries its own check (the random byte's mark in the code's high bits),
// so the start of a text can be found again behind a damaged one.
class TScoreTextScan {
 public:
  explicit TScoreTextScan(std::vector<uint8_t> fileBytes) : bytes(std::move(fileBytes)) {
    const auto size = static_cast<int64_t>(bytes.size());
    pairsFrom.assign(static_cast<size_t>(size) + PairSize + 1, 0);
    for (int64_t p = size - PairSize; p >= 0; --p) {
      if (PairAt(p)) pairsFrom[At(p)] = 1 + pairsFrom[At(p + PairSize)];
    }
    textsToEnd.assign(static_cast<size_t>(size) + 1, -1);
    textsToEnd[At(size)] = 0;
    for (int64_t p = size - 1; p >= 0; --p) {
      const int64_t end = TextEnd(p);
      if (end >= 0 && textsToEnd[At(end)] >= 0) textsToEnd[At(p)] = textsToEnd[At(end)] + 1;
    }
  }

  int64_t Size() const { return static_cast<int64_t>(bytes.size()); }

  // Where the whole text starting at p ends, or -1 when none starts there.
  int64_t TextEnd(int64_t p) const {
    if (p < 0 || p + 4 > Size()) return -1;
    const int32_t length = LengthAt(p);
    if (length < 0 || length > MaxScoreTextChars || pairsFrom[At(p + 4)] < length) return -1;
    return p + 4 + static_cast<int64_t>(PairSize) * length;
  }

  // How many whole texts follow each other from p to the very end of the file, or -1.
  int32_t TextsToEnd(int64_t p) const { return textsToEnd[At(p)]; }

  std::string TextAt(int64_t p) const {
    std::string text;
    const int32_t length = LengthAt(p);
    for (int32_t i = 0; i < length; ++i) {
      const int64_t pair = p + 4 + static_cast<int64_t>(PairSize) * i;
      AppendCode(text, *UnscrambleChar(I32At(pair + 1), bytes[At(pair)]));
    }
    return text;
  }

 private:
  static size_t At(int64_t p) { return static_cast<size_t>(p); }
  int32_t I32At(int64_t p) const {
    uint32_t v = 0;
    for (int64_t i = 0; i < 4; ++i) v |= static_cast<uint32_t>(bytes[At(p + i)]) << (8 * i);
    return static_cast<int32_t>(v);
  }
  int32_t LengthAt(int64_t p) const { return I32At(p); }
  bool PairAt(int64_t p) const { return UnscrambleChar(I32At(p + 1), bytes[At(p)]).has_value(); }

  std::vector<uint8_t> bytes;
  // Whole pairs in a row from each position.
  std::vector<int32_t> pairsFrom;
  std::vector<int32_t> textsToEnd;
};

std::vector<uint8_t> RestOfStream(const StreamPtr& stream) {
  const int64_t left = std::max<int64_t>(StreamSize(stream) - StreamPos(stream), 0);
  std::vector<uint8_t> bytes(static_cast<size_t>(left));
  bytes.resize(
      static_cast<size_t>(std::max<int64_t>(StreamReadBytes(stream, bytes.data(), left), 0)));
  return bytes;
}

// Where each of the stored texts starts, -1 for one that is lost. Texts are read in order while
// they read whole; behind a damaged one the reader finds its way again at the first place from
// which whole texts run to the end of the file (their count says which they are), or failing
// that, where two whole texts follow each other.
std::array<int64_t, ScoreTexts> LocateTexts(const TScoreTextScan& scan) {
  std::array<int64_t, ScoreTexts> starts{};
  starts.fill(-1);
  int32_t index = 0;
  int64_t pos = 0;
  while (index < ScoreTexts) {
    const int64_t end = scan.TextEnd(pos);
    if (end >= 0) {
      starts[static_cast<size_t>(index++)] = pos;
      pos = end;
      continue;
    }
    int64_t tail = -1;
    for (int64_t q = pos + 1; q < scan.Size() && tail < 0; ++q) {
      const int32_t count = scan.TextsToEnd(q);
      if (count >= 1 && count < ScoreTexts) tail = q;
    }
    if (tail >= 0) {
      const int32_t first = ScoreTexts - scan.TextsToEnd(tail);
      // The texts behind start at or before the damaged one: the text read last ended too early,
      // so its length was the damaged byte.
      for (int32_t i = std::max(first - 1, 0); i < index; ++i) starts[static_cast<size_t>(i)] = -1;
      for (int32_t i = first; i < ScoreTexts; ++i) {
        starts[static_cast<size_t>(i)] = tail;
        tail = scan.TextEnd(tail);
      }
      break;
    }
    int64_t next = -1;
    for (int64_t q = pos + 1; q < scan.Size() && next < 0; ++q) {
      if (scan.TextEnd(scan.TextEnd(q)) >= 0) next = q;
    }
    if (next < 0) break;
    ++index;
    pos = next;
  }
  return starts;
}

}  // namespace

std::optional<std::string> ReadScrambledString(const StreamPtr& stream) {
  if (!stream) return std::nullopt;
  const int64_t start = StreamPos(stream);
  const TScoreTextScan scan(RestOfStream(stream));
  const int64_t end = scan.TextEnd(0);
  if (end < 0) return std::nullopt;
  StreamSetPos(stream, start + end);
  return scan.TextAt(0);
}

int32_t ReadScoreTables(const StreamPtr& stream, TScoreTable& onePlayer, TScoreTable& twoPlayer) {
  const TScoreTextScan scan(RestOfStream(stream));
  const std::array<int64_t, ScoreTexts> starts = LocateTexts(scan);
  int32_t whole = 0;
  size_t text = 0;
  for (size_t row = 1; row <= 8; ++row) {
    for (TScoreTable* table : {&onePlayer, &twoPlayer}) {
      const int64_t name = starts[text++];
      const int64_t score = starts[text++];
      if (name < 0 || score < 0) continue;
      (*table)[row][1] = scan.TextAt(name);
      (*table)[row][2] = scan.TextAt(score);
      ++whole;
    }
  }
  return whole;
}

// The order, one player's name and score and then two players' for each row, must match
// ReadScoreTables.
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
  StreamPtr stream = OpenPlayerFile(ScoresPath, ScoreFileLimit);
  if (!stream) return;
  const int32_t whole = ReadScoreTables(stream, OnePlayerScores, TwoPlayerScores);
  StreamClose(stream);
  const bool tooLarge = PlayerFileTooLarge(ScoresPath, ScoreFileLimit);
  if (whole < ScoreRows || tooLarge) {
    ScoresLeftAlone = !ReportDamagedPlayerFile(
        ScoresPath,
        StringConcat(tooLarge ? "larger than a score file can be; " : "", IntToString(whole),
                     " of ", IntToString(ScoreRows), " rows kept, defaults for the rest"),
        ScoreFileLimit);
  }
}

void SaveScores() {
  if (ScoresLeftAlone) return;
  if (!WriteScoresFile())
    PrintLine(StringConcat("Cannot write ", ScoresPath, ": ", FileWriteProblem(),
                           "; the scores are not kept"));
}
