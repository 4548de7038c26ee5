/*
 * Finds a resource by path, as a loose file or as a byte range of the pack. The first
 * OpenResourceStream call reads the directory into PakIndex, and PakIndexLoaded keeps later calls
 * from reading it again. After changing MediaPakPath, ResetPakIndex must be called or the old
 * directory stays in use.
 */
#include "core/pack.h"

#include "core/pak_format.h"

std::vector<TPakEntry> PakIndex;
int32_t PakIndexLoaded = 0;
std::string MediaPakPath = "media/media.pak";

namespace {

StreamPtr FailedStream() {
  StreamPtr s = OpenMemoryStream();
  s->failed = true;
  return s;
}

}  // namespace

std::string ReadPakName(const StreamPtr& stream, int32_t count) {
  std::string name;
  name.reserve(count > 0 ? static_cast<size_t>(count) : 0);
  for (int32_t i = 0; i < count; ++i) {
    name.push_back(
        static_cast<char>(pak::DecodeNameByte(static_cast<uint8_t>(StreamReadU8(stream)))));
  }
  return name;
}

std::vector<TPakEntry> ReadPakDirectory(const StreamPtr& stream) {
  std::vector<TPakEntry> entries;
  if (!stream) return entries;
  const int64_t fileSize = StreamSize(stream);
  const int32_t stated = StreamReadI32(stream);
  int64_t count = stated;
  const int64_t room = pak::MaxRecordsFor(fileSize);
  if (StreamFailed(stream)) {
    PrintLine(StringConcat("Damaged pack ", MediaPakPath, ": no directory"));
    return entries;
  }
  if (stated < 0) {
    PrintLine(StringConcat("Damaged pack ", MediaPakPath, ": directory of ", IntToString(stated),
                           " records"));
    return entries;
  }
  // Limits the loop by the real file size: a 220-byte file has room for (220 - 4) / 108 = 2
  // records, so a stated 5 becomes 2.
  if (count > room) {
    PrintLine(StringConcat("Damaged pack ", MediaPakPath, ": directory of ", IntToString(stated),
                           " records cut to ", IntToString(static_cast<int32_t>(room))));
    count = room;
  }
  int32_t rejected = 0;
  for (int64_t k = 0; k < count; ++k) {
    // Each record is sought from its own number, so its position does not depend on how the
    // previous one was read.
    StreamSetPos(stream, pak::HeaderSize + pak::RecordSize * k);
    TPakEntry entry;
    entry.name = ReadPakName(stream, pak::NameLength);
    entry.size = StreamReadI32(stream);
    entry.offset = StreamReadI32(stream);
    // Records accepted before a failed read are kept.
    if (StreamFailed(stream)) break;
    // The sum is made in 64 bits, since two large int32 values would overflow. An empty record
    // ending exactly at the file's end passes.
    const bool inside = entry.size >= 0 && entry.offset >= 0 &&
                        static_cast<int64_t>(entry.offset) + entry.size <= fileSize;
    if (!inside) {
      ++rejected;
      continue;
    }
    entries.push_back(std::move(entry));
  }
  if (rejected > 0) {
    PrintLine(StringConcat("Damaged pack ", MediaPakPath, ": ", IntToString(rejected),
                           " records outside the file ignored"));
  }
  return entries;
}

void ReadPakIndex() {
  PakIndex.clear();
  if (PathKindOf(MediaPakPath) == 1) {
    StreamPtr stream = OpenStreamRead(MediaPakPath);
    PakIndex = ReadPakDirectory(stream);
    StreamClose(stream);
  }
  // Set even when there is no pack, so that a missing one is not looked for on every request.
  PakIndexLoaded = 1;
}

void ResetPakIndex() {
  PakIndex.clear();
  PakIndexLoaded = 0;
}

StreamPtr OpenResourceStream(std::string_view path) {
  if (PakIndexLoaded == 0) ReadPakIndex();
  // Anything existing at the path shuts out the pack: if it cannot be opened the result is a
  // failed stream, not the packed copy.
  if (PathKindOf(path) != 0) {
    StreamPtr loose = OpenStreamRead(path);
    return loose ? loose : FailedStream();
  }
  const std::string key = pak::DirectoryKey(path);
  for (const TPakEntry& entry : PakIndex) {
    // With duplicate names the first record wins. Keys hold 100 characters, so longer paths that
    // differ only after that match the same record.
    if (entry.name == key) {
      StreamPtr packed = OpenFileRange(MediaPakPath, entry.offset, entry.size);
      return packed ? packed : FailedStream();
    }
  }
  return FailedStream();
}
