// Files, streams, paths and byte buffers. Streams are little-endian and never throw: a read past
// the end gives 0 and sets the stream's fail flag, and every call accepts a Null stream. Paths
// use "/" or "\" and are matched without regard to letter case, so "media/x" finds "Media/x".
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class TStream {
 public:
  virtual ~TStream() = default;
  // Bytes actually moved; fewer than asked sets the fail flag.
  virtual int64_t Read(void* dst, int64_t count) = 0;
  virtual int64_t Write(const void* src, int64_t count) = 0;
  virtual bool Seek(int64_t pos) = 0;
  virtual int64_t Pos() const = 0;
  virtual int64_t Size() const = 0;
  // Ends the stream; for a file being written this is where it replaces the old file.
  virtual bool Close() = 0;
  bool failed = false;
};
using StreamPtr = std::shared_ptr<TStream>;

// Null when the path is not a readable regular file.
StreamPtr OpenFileRead(std::string_view path);
// Writes go to a temporary file made fresh beside the target (path + ".tmp"; a stale file or
// link there is removed, never written through); closing renames it over the target, so the old
// file stays whole until then. A stream dropped without a successful close leaves it untouched.
// Null when the temporary cannot be made; FileWriteProblem then says why.
StreamPtr OpenFileWrite(std::string_view path);
inline StreamPtr OpenStreamRead(std::string_view path) {
  return OpenFileRead(path);
}
inline StreamPtr OpenStreamWrite(std::string_view path) {
  return OpenFileWrite(path);
}
// Reads only bytes [offset, offset + size) of a file, clamped to the file; positions count from
// offset. Null when the file cannot be opened or the range starts outside it.
StreamPtr OpenFileRange(std::string_view path, int64_t offset, int64_t size);
// A readable and writable stream over bytes held in memory.
StreamPtr OpenMemoryStream(std::vector<uint8_t> bytes = {});
// The bytes of a memory stream (empty for other streams).
std::vector<uint8_t> MemoryStreamBytes(const StreamPtr& s);

// Closes and reports whether everything written reached the file.
bool StreamClose(const StreamPtr& s);
inline bool FileStreamClose(const StreamPtr& s) {
  return StreamClose(s);
}
// Our streams are always little-endian; kept so that callers can say so.
inline void LittleEndianView(const StreamPtr&) {}

int64_t StreamReadBytes(const StreamPtr& s, void* dst, int64_t count);
int64_t StreamWriteBytes(const StreamPtr& s, const void* src, int64_t count);
int32_t StreamReadU8(const StreamPtr& s);
int32_t StreamReadU16(const StreamPtr& s);
int32_t StreamReadI16(const StreamPtr& s);
int32_t StreamReadI32(const StreamPtr& s);
float StreamReadF32(const StreamPtr& s);
// Bytes up to a line feed or a zero byte (not included); a carriage return right before the line
// feed is dropped, any other is kept.
std::string StreamReadTextLine(const StreamPtr& s);
void StreamWriteU8(const StreamPtr& s, int32_t v);
void StreamWriteI16(const StreamPtr& s, int32_t v);
void StreamWriteI32(const StreamPtr& s, int32_t v);
void StreamWriteF32(const StreamPtr& s, float v);
void StreamWriteTextLine(const StreamPtr& s, std::string_view text);
bool StreamSetPos(const StreamPtr& s, int64_t pos);
int64_t StreamPos(const StreamPtr& s);
int64_t StreamSize(const StreamPtr& s);
// True when the position has reached the size (and for a Null stream).
bool StreamAtEnd(const StreamPtr& s);
// A read ran short, a write failed, or the stream is Null.
bool StreamFailed(const StreamPtr& s);

// The path as it exists on disk, matched component by component without regard to case; parts
// that do not exist are kept as written.
std::string ResolvePath(std::string_view path);
// 0 missing, 1 regular file, 2 folder.
int32_t PathKindOf(std::string_view path);
// Names in the folder, sorted; "." and ".." only when skipDots is 0.
std::vector<std::string> ListDirectory(std::string_view path, int32_t skipDots = 1);
// One level; an existing folder counts as success.
bool MakeDirectory(std::string_view path);
// The current folder, ending in "/".
std::string CurrentDirectoryPath();
// The extension without its dot, "" when there is none.
std::string PathExtension(std::string_view path);
// The file name without folder and extension.
std::string PathBareName(std::string_view path);
std::optional<std::vector<uint8_t>> ReadWholeFile(std::string_view path);
// Replaces the file atomically with these bytes.
bool WriteWholeFile(std::string_view path, const std::vector<uint8_t>& bytes);
// Whether anything at all is at the path: a file, a folder, a link (even one to nothing).
bool PathTaken(std::string_view path);
// The file's size in bytes, -1 when it is not a readable regular file.
int64_t FileSizeAt(std::string_view path);
// Keeps the bytes as a new file under the first free name of base, base.1, base.2 ..., written
// whole before it gets that name and never put over anything. The name used, or empty.
std::string WriteNewFile(std::string_view base, const std::vector<uint8_t>& bytes);
// Renames the file to the first free name of base, base.1, base.2 ..., never over anything;
// the file is not read. The name used, or empty.
std::string MoveFileAside(std::string_view path, std::string_view base);
// Why the last write, new file or move that failed did, naming what was in the way (for example
// "config.cfg.tmp is a folder in the way" or "the disk is full").
std::string FileWriteProblem();

// A resizable byte buffer; reads and writes outside it do nothing and read 0.
struct TBank {
  std::vector<uint8_t> bytes;
};
using BankPtr = std::shared_ptr<TBank>;
BankPtr BankCreate(int32_t size);
int32_t BankGetSize(const BankPtr& bank);
// New bytes are zero; existing ones are kept.
void BankSetSize(const BankPtr& bank, int32_t size);
int32_t BankReadU8(const BankPtr& bank, int32_t offset);
int32_t BankReadU16(const BankPtr& bank, int32_t offset);
int32_t BankReadI32(const BankPtr& bank, int32_t offset);
void BankWriteU8(const BankPtr& bank, int32_t offset, int32_t value);
void BankWriteU16(const BankPtr& bank, int32_t offset, int32_t value);
void BankWriteI32(const BankPtr& bank, int32_t offset, int32_t value);
// Copies count bytes (overlap allowed); a range outside either bank copies nothing.
void BankCopyBytes(const BankPtr& src, int32_t srcOffset, const BankPtr& dst, int32_t dstOffset,
                   int32_t count);
