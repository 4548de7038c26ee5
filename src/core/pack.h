// The media pack: images and maps missing as loose files are read from "media/media.pak".
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/platform.h"

struct TPakEntry {
  std::string name;  // 100 characters as decoded, trailing spaces included
  int32_t size = 0;
  int32_t offset = 0;
};

extern std::vector<TPakEntry> PakIndex;
extern int32_t PakIndexLoaded;
extern std::string MediaPakPath;

// Reads the pack directory once. A missing pack gives an empty index; a damaged one keeps only
// the records that lie wholly inside the file.
void ReadPakIndex();
// The same for any stream (the fuzz entry point); returns the accepted records.
std::vector<TPakEntry> ReadPakDirectory(const StreamPtr& stream);
std::string ReadPakName(const StreamPtr& stream, int32_t count);
// Forgets the index so that the next request reads the pack again (tests, a new pack).
void ResetPakIndex();

// A loose file at the path wins; else the pack record of that path, as a stream over exactly
// that record. Never Null: a path found nowhere gives an empty stream marked failed.
StreamPtr OpenResourceStream(std::string_view path);
