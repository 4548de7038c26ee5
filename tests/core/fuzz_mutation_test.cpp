// A bounded, deterministic mutation run over small seed files for every core reader: each
// mutant must be read without a crash, hang or sanitizer report.
#include <functional>

#include "core/fuzz_entry.h"
#include "core/pak_format.h"
#include "core_test_util.h"

namespace {

// Makes damaged copies of a buffer from a small shift-and-xor generator. The same seed gives the
// same edits in the same order, so a mutant that breaks a reader comes back on the next run.
class TMutator {
 public:
  // A state of 0 would stay 0 through every shift and xor, so the lowest bit is forced on.
  explicit TMutator(uint64_t seed) : state_(seed | 1) {}

  uint32_t Next() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 7;
    state_ ^= state_ << 17;
    return static_cast<uint32_t>(state_ >> 11);
  }

  std::vector<uint8_t> Mutate(std::vector<uint8_t> data) {
    const int32_t edits = 1 + static_cast<int32_t>(Next() % 4);
    for (int32_t e = 0; e < edits; ++e) {
      // An empty buffer gets position 0, which avoids a remainder by zero and is still a valid
      // place to insert, so case 4 can make it grow again.
      const size_t at = data.empty() ? 0 : Next() % data.size();
      switch (Next() % 6) {
        case 0:
          if (!data.empty()) data[at] ^= static_cast<uint8_t>(1u << (Next() % 8));
          break;
        case 1:
          if (!data.empty()) data[at] = Interesting8[Next() % std::size(Interesting8)];
          break;
        case 2:
          if (data.size() >= 4) {
            const uint32_t v = Interesting32[Next() % std::size(Interesting32)];
            // Writes on a four-byte boundary, where whole fields tend to start, or over the last
            // four bytes when that would run past the end. With 10 bytes, position 5 writes at 4
            // and position 9 writes at 6.
            const size_t p = (at / 4) * 4 < data.size() - 3 ? (at / 4) * 4 : data.size() - 4;
            for (size_t i = 0; i < 4; ++i) data[p + i] = static_cast<uint8_t>(v >> (8 * i));
          }
          break;
        case 3:
          // The new length is less than the old, so this cuts off at least one byte and may empty
          // the buffer.
          data.resize(data.empty() ? 0 : Next() % data.size());
          break;
        case 4:
          data.insert(data.begin() + static_cast<ptrdiff_t>(at), 1 + Next() % 8,
                      static_cast<uint8_t>(Next()));
          break;
        default:
          if (!data.empty()) {
            // The chunk is at most 16 bytes and ends within the data: at position 15 of 20 it has
            // 1 to 5 bytes.
            const size_t n = 1 + Next() % std::min<size_t>(data.size() - at, 16);
            // The copy is needed because a vector cannot insert a range of its own elements.
            std::vector<uint8_t> chunk(data.begin() + static_cast<ptrdiff_t>(at),
                                       data.begin() + static_cast<ptrdiff_t>(at + n));
            data.insert(data.begin() + static_cast<ptrdiff_t>(Next() % data.size()), chunk.begin(),
                        chunk.end());
          }
          break;
      }
    }
    return data;
  }

 private:
  static constexpr uint8_t Interesting8[] = {0, 1, 0x7F, 0x80, 0xFF, '\n', '\r', ' ', '-', '9'};
  static constexpr uint32_t Interesting32[] = {0,          1,   0xFFFFFFFF, 0x7FFFFFFF,
                                               0x80000000, 108, 0x10000,    0xFFFF};
  uint64_t state_;
};

// Feeds the reader each seed unchanged, then 5000 mutants that take the seeds in turn. Nothing is
// asserted about the results; surviving the calls is the test.
void Mutate(const std::vector<std::vector<uint8_t>>& seeds, void (*reader)(const uint8_t*, size_t),
            uint64_t seed) {
  TMutator mutator(seed);
  // The readers' damage messages would fill the log.
  OutputOf([&] {
    for (const auto& s : seeds) reader(s.data(), s.size());
    for (int32_t i = 0; i < 5000; ++i) {
      std::vector<uint8_t> data = seeds[i % seeds.size()];
      // Mutants of mutants reach further from the seed.
      for (int32_t depth = 1 + static_cast<int32_t>(mutator.Next() % 3); depth > 0; --depth) {
        data = mutator.Mutate(data);
      }
      reader(data.data(), data.size());
    }
  });
}

std::vector<uint8_t> Text(const std::string& s) {
  return {s.begin(), s.end()};
}

using CoreFuzz = TCoreTest;

TEST_F(CoreFuzz, PackDirectory) {
  // The last seed announces one record and ends there.
  Mutate({pak::BuildPack({{"Media/GFX/a.png", Text("abc")}, {"Maps/1_1.map", Text("map data")}}),
          pak::BuildPack({}), TBytes().I32(1).bytes},
         FuzzPackDirectory, 1);
}

TEST_F(CoreFuzz, StringTable) {
  Mutate({Text("Strings\n001 Start\n019:Quit?\r\n042 Windowed\n"), Text("h\n\n  7 x"), Text("")},
         FuzzStringTable, 2);
}

TEST_F(CoreFuzz, SpeechPhrases) {
  Mutate({Text("one\ntwo\r\nthree"), Text("\n\n")}, FuzzSpeechPhrases, 3);
}

TEST_F(CoreFuzz, ConfigFile) {
  // Thirteen fields of four bytes each, 52 bytes in all.
  TBytes config;
  config.I32(2)
      .F32(1.0f)
      .F32(0.65f)
      .F32(1.0f)
      .F32(0.5f)
      .I32(1)
      .I32(1)
      .I32(0)
      .I32(3)
      .I32(1)
      .I32(0)
      .I32(0)
      .I32(0);
  Mutate({config.bytes}, FuzzConfigFile, 4);
}

TEST_F(CoreFuzz, SaveFile) {
  Mutate({TBytes().I32(3).I32(2).bytes}, FuzzSaveFile, 5);
}

TEST_F(CoreFuzz, ScoresFile) {
  TScoreTable one, two;
  // The default tables take their names from strings 40 and 41, and SetUp has emptied the string
  // table, so both are put in first.
  StringTable.Resize(42);
  StringTable.Set(40, "Rookie");
  StringTable.Set(41, "Crew");
  MakeDefaultScoreTables(one, two);
  StreamPtr s = OpenMemoryStream();
  WriteScoreTables(s, one, two);
  Mutate({MemoryStreamBytes(s)}, FuzzScoresFile, 6);
}

}  // namespace
