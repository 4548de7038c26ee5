/*
 * Wraps the given bytes in a memory stream, runs one file reader on it and aborts when the result
 * breaks a rule checked here, so that a fuzzer sees a crash. Input that a reader rejects is an
 * ordinary return.
 */
#include "core/fuzz_entry.h"

#include <cstdlib>
#include <vector>

#include "core/pack.h"
#include "core/scores.h"
#include "core/settings.h"
#include "core/texts.h"

namespace {

StreamPtr Bytes(const uint8_t* data, size_t size) {
  return OpenMemoryStream(std::vector<uint8_t>(data, data + size));
}

}  // namespace

void FuzzPackDirectory(const uint8_t* data, size_t size) {
  const std::vector<TPakEntry> entries = ReadPakDirectory(Bytes(data, size));
  for (const TPakEntry& e : entries) {
    // The sign tests run first because a negative value cast to size_t turns huge. With 300 input
    // bytes, a record at offset 250 of size 60 ends at 310 and aborts.
    if (e.offset < 0 || e.size < 0 ||
        static_cast<size_t>(e.offset) + static_cast<size_t>(e.size) > size) {
      std::abort();
    }
  }
}

void FuzzStringTable(const uint8_t* data, size_t size) {
  TStringTable table;
  LoadStringTableFrom(Bytes(data, size), table);
  if (table.Size() > 1000) std::abort();
  (void)table[table.Size()];
}

void FuzzSpeechPhrases(const uint8_t* data, size_t size) {
  std::vector<std::string> lines = ReadTextLines(Bytes(data, size));
  if (lines.size() > size) std::abort();
}

void FuzzConfigFile(const uint8_t* data, size_t size) {
  TSettings settings;
  ReadConfigValues(Bytes(data, size), settings);
  // A musicSlider of NaN fails both comparisons, so it aborts too.
  const bool inRange = settings.musicSlider >= 0.0f && settings.musicSlider <= 1.0f &&
                       settings.difficulty >= 1 && settings.difficulty <= 4 &&
                       settings.chapterProgress >= 1 && settings.chapterProgress <= 4 &&
                       (settings.windowedBox == 0 || settings.windowedBox == 1);
  if (!inRange) std::abort();
}

void FuzzSaveFile(const uint8_t* data, size_t size) {
  const std::optional<TSaveData> save = ParseSaveData(Bytes(data, size));
  // A lost level and a level number below 1 must come together: either one alone aborts.
  if (save && (save->chapterNumber < 1 || save->chapterNumber > 4 ||
               (save->levelNumber < 1) != save->levelLost)) {
    std::abort();
  }
}

// The tables are not checked; returning at all is the test.
void FuzzScoresFile(const uint8_t* data, size_t size) {
  TScoreTable one, two;
  ReadScoreTables(Bytes(data, size), one, two);
}
