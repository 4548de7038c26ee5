/*
 * Gives the rest of the program its file access: streams over files and memory, little-endian
 * values on top of them, path lookups and byte banks. Paths pass through ResolvePath, which
 * accepts backslashes and wrong letter case, before the file system sees them. A file is written
 * under a temporary name beside its target and takes its final name only in a successful Close, so
 * a stream dropped without Close leaves the target as it was. Failures are reported by return
 * values, by the stream's failed flag, which nothing here resets, and, for writes and moves, by
 * the text in WriteProblem.
 */
#include "platform/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace {

// A window of length bytes starting at base in an open file, which it owns and closes. position
// counts from the start of the window, and base + position has to match the place of the C handle,
// since Read does not seek first.
class TFileReader final : public TStream {
 public:
  TFileReader(std::FILE* f, int64_t offset, int64_t size) : handle(f), base(offset), length(size) {
    std::fseek(handle, static_cast<long>(offset), SEEK_SET);
  }
  ~TFileReader() override { Close(); }

  // Asking for more than is left gives what there is and marks the stream failed: with length 10
  // and position 8, Read of 4 returns 2 and sets failed. A count of zero or less is no failure,
  // even after Close.
  int64_t Read(void* dst, int64_t count) override {
    if (!handle || count <= 0) {
      if (count > 0) failed = true;
      return 0;
    }
    const int64_t n = std::min(count, length - position);
    const int64_t got =
        n > 0 ? static_cast<int64_t>(std::fread(dst, 1, static_cast<size_t>(n), handle)) : 0;
    position += got;
    if (got < count) failed = true;
    return got;
  }
  int64_t Write(const void*, int64_t count) override {
    if (count > 0) failed = true;
    return 0;
  }
  // The position just past the last byte is allowed. position changes only after the file has
  // moved, so a refused seek leaves the stream where it was.
  bool Seek(int64_t pos) override {
    if (!handle || pos < 0 || pos > length) return false;
    if (std::fseek(handle, static_cast<long>(base + pos), SEEK_SET) != 0) return false;
    position = pos;
    return true;
  }
  int64_t Pos() const override { return position; }
  int64_t Size() const override { return length; }
  bool Close() override {
    if (handle) std::fclose(handle);
    handle = nullptr;
    return true;
  }

 private:
  std::FILE* handle;
  int64_t base;
  int64_t length;
  int64_t position = 0;
};

// Why the latest write or move went wrong, shared by all writers. OpenWriter and MoveFileAside
// empty it at their start, and Close relies on that: it puts in its general reason only where none
// stands yet.
std::string WriteProblem;
// How many names a file kept aside may try: base, base.1 ... base.999.
constexpr int AsideNames = 1000;

// What an error number means for a file being written, with the file named where it matters.
std::string Reason(int err, const std::string& name) {
  switch (err) {
    case EACCES:
    case EPERM:
    case EROFS: {
      // A bare file name has no parent path, hence the wording without a folder name.
      const std::string folder = fs::path(name).parent_path().string();
      return folder.empty() ? "the game folder is read-only"
                            : "the folder " + folder + " is read-only";
    }
    case ENOSPC:
      return "the disk is full";
    case EDQUOT:
      return "the disk quota is used up";
    case EISDIR:
      return name + " is a folder in the way";
    case ENOTDIR:
      return "a part of " + name + " is not a folder";
    default:
      return name + ": " + std::strerror(err);
  }
}

// O_EXCL makes the check and the creation one step: whatever has the name already, even a link
// that points nowhere, gives EEXIST and is left untouched.
int CreateExclusive(const std::string& name) {
  return open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
}

// A new file at exactly this name. What an earlier write cut short left there, a file or a link,
// is removed (a link itself, never what it points to); anything else stays and fails with
// EISDIR or EEXIST.
int CreateFresh(const std::string& name) {
  const int fd = CreateExclusive(name);
  if (fd >= 0 || errno != EEXIST) return fd;
  struct stat there {};
  // If the name has gone since the first attempt, nothing is left to remove and a plain second try
  // is enough.
  if (lstat(name.c_str(), &there) != 0) return CreateExclusive(name);
  if (!S_ISREG(there.st_mode) && !S_ISLNK(there.st_mode)) {
    // The lstat succeeded, so errno has to be set by hand; OpenTemporary reads it to choose
    // between trying further names and giving up.
    errno = S_ISDIR(there.st_mode) ? EISDIR : EEXIST;
    return -1;
  }
  if (unlink(name.c_str()) != 0) return -1;
  // Still exclusive: a file that appears between the unlink and this call makes it fail instead of
  // being written over.
  return CreateExclusive(name);
}

// The temporary for a write of target: target + ".tmp", or when something not ours to remove is
// there, a fresh target + ".tmp.<n>" so that it cannot block the write.
int OpenTemporary(const std::string& target, std::string& temp) {
  temp = target + ".tmp";
  int fd = CreateFresh(temp);
  if (fd >= 0) return fd;
  int err = errno;
  const std::string blocked = temp;
  // Only a name in use leads on to the next one; a full disk or a read-only folder would fail for
  // each of them. The numbered names are never swept, just skipped when taken.
  for (int n = 1; n <= 9 && (err == EISDIR || err == EEXIST); ++n) {
    temp = blocked + "." + std::to_string(n);
    fd = CreateExclusive(temp);
    if (fd >= 0) return fd;
    // Keeps the more telling error: if the first name is a folder and all nine others exist, err
    // stays EISDIR and the message names the folder in the way.
    if (errno != EEXIST) err = errno;
  }
  WriteProblem =
      err == EEXIST ? blocked + " and the names after it are taken" : Reason(err, blocked);
  return -1;
}

// A rename is an entry in the folder, so the folder itself needs an fsync for the new name to
// outlast a power cut. It is a best effort: the file is already in place, and a failure here is
// not reported.
void SyncFolderOf(const std::string& path) {
  const fs::path folder = fs::path(path).parent_path();
  const int fd = open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  fsync(fd);
  close(fd);
}

bool RenameNoReplace(const std::string& from, const std::string& to) {
  if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return true;
  // Any other error goes back with errno intact, which PlaceWithoutReplacing needs to tell a taken
  // name (EEXIST) from a real failure.
  if (errno != EINVAL && errno != ENOSYS) return false;
  // A file system without it: a hard link is made only where nothing is.
  if (link(from.c_str(), to.c_str()) != 0) return false;
  unlink(from.c_str());
  return true;
}

// Gives the file the first free name of base, base.1, base.2 ...; the name, or empty.
std::string PlaceWithoutReplacing(const std::string& from, const std::string& base) {
  for (int n = 0; n < AsideNames; ++n) {
    std::string name = n == 0 ? base : base + "." + std::to_string(n);
    // Testing a name and taking it are one operation, so two programs running this at once cannot
    // end up replacing each other's file.
    if (RenameNoReplace(from, name)) {
      SyncFolderOf(name);
      return name;
    }
    if (errno != EEXIST) {
      // ENOENT is put down to the file being moved, other errors to the name it was to get.
      WriteProblem = Reason(errno, errno == ENOENT ? from : name);
      return {};
    }
  }
  WriteProblem = base + " and the names after it are taken";
  return {};
}

// Collects the bytes in tempPath and gives them their final name in Close. Until then the target
// is untouched, and destroying the writer without Close throws the temporary away. handle is Null
// once either has happened.
class TAtomicWriter final : public TStream {
 public:
  // replace: the close renames over the target; otherwise it takes the first free name after it.
  TAtomicWriter(std::FILE* f, std::string temp, std::string target, bool replace)
      : handle(f), tempPath(std::move(temp)), targetPath(std::move(target)), replacing(replace) {}
  ~TAtomicWriter() override { Abandon(); }

  int64_t Read(void*, int64_t count) override {
    if (count > 0) failed = true;
    return 0;
  }
  int64_t Write(const void* src, int64_t count) override {
    if (!handle || count <= 0) {
      if (count > 0) failed = true;
      return 0;
    }
    const auto put = static_cast<int64_t>(std::fwrite(src, 1, static_cast<size_t>(count), handle));
    if (put < count) {
      failed = true;
      // The first error is the one kept: Close reports it, though later calls may have changed
      // errno by then.
      if (writeError == 0) writeError = errno;
    }
    position += put;
    // Writing after a seek back must not shrink the size: after 100 bytes, Seek(0) and a write of
    // 4, position is 4 and length still 100.
    length = std::max(length, position);
    return put;
  }
  bool Seek(int64_t pos) override {
    if (!handle || pos < 0 || pos > length) return false;
    if (std::fseek(handle, static_cast<long>(pos), SEEK_SET) != 0) return false;
    position = pos;
    return true;
  }
  int64_t Pos() const override { return position; }
  int64_t Size() const override { return length; }
  bool Close() override {
    // A repeated Close returns the outcome of the first and does nothing else.
    if (!handle) return committed;
    // The bytes must be on the disk before the rename; the other way round, a crash could leave
    // the target's name on an incomplete file. After a failed write the flush is skipped, as the
    // file will not be used.
    bool ok = !failed && std::fflush(handle) == 0 && fsync(fileno(handle)) == 0;
    if (!ok && writeError == 0) writeError = errno;
    // Needs the open descriptor, so it comes before fclose. It stands left of && to run even after
    // a failure, as fclose does below, which must release the handle in either case.
    ok = StillOurs() && ok;
    ok = std::fclose(handle) == 0 && ok;
    handle = nullptr;
    if (ok && replacing) {
      // Within one folder the rename swaps the files in one step: a reader opening the target
      // finds the old contents or the new, never a mixture.
      ok = std::rename(tempPath.c_str(), targetPath.c_str()) == 0;
      if (ok) SyncFolderOf(targetPath);
      if (!ok) WriteProblem = Reason(errno, targetPath);
    } else if (ok) {
      placedAs = PlaceWithoutReplacing(tempPath, targetPath);
      ok = !placedAs.empty();
    } else if (WriteProblem.empty()) {
      WriteProblem = writeError != 0 ? Reason(writeError, targetPath)
                                     : std::string("the writing of ") + targetPath + " failed";
    }
    if (!ok) unlink(tempPath.c_str());
    committed = ok;
    return ok;
  }
  const std::string& PlacedAs() const { return placedAs; }

 private:
  // Another copy of the game sweeping a stale temporary may have put its own file there: the
  // rename would then move that one.
  bool StillOurs() {
    struct stat mine {
    }, there{};
    if (fstat(fileno(handle), &mine) == 0 && lstat(tempPath.c_str(), &there) == 0 &&
        mine.st_dev == there.st_dev && mine.st_ino == there.st_ino) {
      return true;
    }
    WriteProblem = tempPath + " was replaced by another program during the write";
    return false;
  }
  // Does nothing after Close, whose file may by then carry its final name.
  void Abandon() {
    if (!handle) return;
    std::fclose(handle);
    handle = nullptr;
    unlink(tempPath.c_str());
  }

  std::FILE* handle;
  std::string tempPath;
  std::string targetPath;
  bool replacing;
  std::string placedAs;
  int64_t position = 0;
  int64_t length = 0;
  int writeError = 0;
  bool committed = false;
};

// Null means that WriteProblem holds the reason. replace is passed on to Close, where it decides
// between renaming over the target and looking for a free name.
std::shared_ptr<TAtomicWriter> OpenWriter(const std::string& target, bool replace) {
  WriteProblem.clear();
  if (target.empty()) {
    WriteProblem = "no file name was given";
    return nullptr;
  }
  struct stat there {};
  // Found out here, before any data is written, rather than by the rename at the end. It holds for
  // both modes: a folder at the target is refused, not stepped around with a numbered name.
  if (lstat(target.c_str(), &there) == 0 && S_ISDIR(there.st_mode)) {
    WriteProblem = target + " is a folder in the way";
    return nullptr;
  }
  std::string temp;
  const int fd = OpenTemporary(target, temp);
  if (fd < 0) return nullptr;
  std::FILE* f = fdopen(fd, "wb");
  if (!f) {
    // Taken before close and unlink, which may change errno. Without a FILE the descriptor is
    // still ours to close.
    WriteProblem = Reason(errno, temp);
    close(fd);
    unlink(temp.c_str());
    return nullptr;
  }
  return std::make_shared<TAtomicWriter>(f, temp, target, replace);
}

// A growing byte buffer with one position for reading and writing. Close has no effect, so the
// contents can still be fetched afterwards with MemoryStreamBytes.
class TMemoryStream final : public TStream {
 public:
  explicit TMemoryStream(std::vector<uint8_t> bytes) : buffer(std::move(bytes)) {}

  int64_t Read(void* dst, int64_t count) override {
    if (count <= 0) return 0;
    const int64_t n = std::clamp<int64_t>(static_cast<int64_t>(buffer.size()) - position, 0, count);
    if (n > 0) std::memcpy(dst, buffer.data() + position, static_cast<size_t>(n));
    position += n;
    if (n < count) failed = true;
    return n;
  }
  int64_t Write(const void* src, int64_t count) override {
    if (count <= 0) return 0;
    // Overwrites from the position on and grows only for the excess: 10 bytes, position 8 and a
    // write of 5 give 13 bytes. Seek keeps position within the buffer, so no gap can arise.
    if (position + count > static_cast<int64_t>(buffer.size()))
      buffer.resize(static_cast<size_t>(position + count));
    std::memcpy(buffer.data() + position, src, static_cast<size_t>(count));
    position += count;
    return count;
  }
  bool Seek(int64_t pos) override {
    if (pos < 0 || pos > static_cast<int64_t>(buffer.size())) return false;
    position = pos;
    return true;
  }
  int64_t Pos() const override { return position; }
  int64_t Size() const override { return static_cast<int64_t>(buffer.size()); }
  bool Close() override { return true; }
  const std::vector<uint8_t>& Bytes() const { return buffer; }

 private:
  std::vector<uint8_t> buffer;
  int64_t position = 0;
};

std::string Normalise(std::string_view path) {
  std::string p(path);
  std::replace(p.begin(), p.end(), '\\', '/');
  return p;
}

// Folds A to Z only, whatever the locale; other bytes, such as those of accented letters in UTF-8,
// have to match exactly.
bool SameIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    char x = a[i], y = b[i];
    if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
    if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
    if (x != y) return false;
  }
  return true;
}

// Leaves the file at its start. A result of -1 means that it cannot be measured, and the callers
// then refuse to open it.
int64_t FileSizeOf(std::FILE* f) {
  if (std::fseek(f, 0, SEEK_END) != 0) return -1;
  const long size = std::ftell(f);
  std::fseek(f, 0, SEEK_SET);
  return size;
}

// Assembles the value from its lowest byte up, so files read the same on any processor: the bytes
// 34 12 (hex) give 0x1234. A Null stream or a short read gives zero; StreamFailed tells that from
// a stored zero.
template <class T>
T ReadRaw(const StreamPtr& s) {
  uint8_t b[sizeof(T)] = {};
  if (!s || s->Read(b, sizeof(T)) != static_cast<int64_t>(sizeof(T))) return T{};
  uint32_t v = 0;
  for (size_t i = 0; i < sizeof(T); ++i) v |= static_cast<uint32_t>(b[i]) << (8 * i);
  T out;
  // Four-byte types take over the bit pattern, which a float needs; a cast would convert the
  // number instead. For smaller ones the cast restores the sign: FF FF becomes 65535, then -1 as
  // int16_t.
  if constexpr (sizeof(T) == 4)
    std::memcpy(&out, &v, 4);
  else
    out = static_cast<T>(v);
  return out;
}

// size is at most 4, the room in b. Higher bytes are dropped: -2 written with size 2 is stored as
// FE FF.
void WriteRaw(const StreamPtr& s, uint32_t v, size_t size) {
  uint8_t b[4];
  for (size_t i = 0; i < size; ++i) b[i] = static_cast<uint8_t>(v >> (8 * i));
  if (s) s->Write(b, static_cast<int64_t>(size));
}

// The sum is taken in 64 bits, since an offset near the int32_t limit plus size would overflow and
// could seem to fit.
bool InBank(const BankPtr& bank, int32_t offset, int32_t size) {
  return bank && offset >= 0 && size >= 0 &&
         static_cast<int64_t>(offset) + size <= static_cast<int64_t>(bank->bytes.size());
}

}  // namespace

// Finds the path as it is spelt on disk. One that exists as given is returned at once; otherwise
// it is walked part by part, and each part not found exactly is looked up in its folder without
// regard to case. With data/save on disk, Data\Save\New.dat becomes data/save/New.dat.
std::string ResolvePath(std::string_view path) {
  std::string p = Normalise(path);
  if (p.empty()) return p;
  std::error_code ec;
  if (fs::exists(p, ec)) return p;
  fs::path current = p[0] == '/' ? fs::path("/") : fs::path();
  size_t start = p[0] == '/' ? 1 : 0;
  // Set when a part has no match in any case. The remaining parts are then taken as given, which
  // is how a file still to be created keeps the spelling asked for.
  bool lost = false;
  // The <= lets a path ending in a slash reach its last, empty part, where the result is returned.
  while (start <= p.size()) {
    size_t slash = p.find('/', start);
    if (slash == std::string::npos) slash = p.size();
    const std::string part = p.substr(start, slash - start);
    const bool last = slash == p.size();
    std::string chosen = part;
    if (!lost && !part.empty() && part != "." && part != "..") {
      const fs::path dir = current.empty() ? fs::path(".") : current;
      if (!fs::exists(dir / part, ec)) {
        lost = true;
        // Should several names differ only in case, the first one the listing yields is taken, and
        // that order is up to the file system.
        for (const auto& entry : fs::directory_iterator(dir, ec)) {
          const std::string name = entry.path().filename().string();
          if (SameIgnoringCase(name, part)) {
            chosen = name;
            lost = false;
            break;
          }
        }
      }
    }
    if (!part.empty()) current = current.empty() ? fs::path(chosen) : current / chosen;
    if (last) {
      std::string out = current.string();
      // Joining the parts loses a final slash, so it is put back.
      if (!p.empty() && p.back() == '/' && (out.empty() || out.back() != '/')) out += '/';
      return out;
    }
    start = slash + 1;
  }
  return current.string();
}

StreamPtr OpenFileRead(std::string_view path) {
  const std::string real = ResolvePath(path);
  // Opening a folder for reading can succeed on Linux and fail only at the first read, so anything
  // but a regular file is refused here.
  if (PathKindOf(real) != 1) return nullptr;
  std::FILE* f = std::fopen(real.c_str(), "rb");
  if (!f) return nullptr;
  const int64_t size = FileSizeOf(f);
  if (size < 0) {
    std::fclose(f);
    return nullptr;
  }
  return std::make_shared<TFileReader>(f, 0, size);
}

StreamPtr OpenFileRange(std::string_view path, int64_t offset, int64_t size) {
  const std::string real = ResolvePath(path);
  if (PathKindOf(real) != 1 || offset < 0 || size < 0) return nullptr;
  std::FILE* f = std::fopen(real.c_str(), "rb");
  if (!f) return nullptr;
  const int64_t total = FileSizeOf(f);
  if (total < 0 || offset > total) {
    std::fclose(f);
    return nullptr;
  }
  // A range reaching past the end is cut: offset 90 and size 20 in a file of 100 bytes give a
  // stream of 10. An offset equal to the file size gives an empty one.
  return std::make_shared<TFileReader>(f, offset, std::min(size, total - offset));
}

StreamPtr OpenFileWrite(std::string_view path) {
  // One fixed temporary name per file: a write cut short by a crash is swept by the next one
  // instead of leaving a new stray file behind on every run.
  return OpenWriter(ResolvePath(path), true);
}

StreamPtr OpenMemoryStream(std::vector<uint8_t> bytes) {
  return std::make_shared<TMemoryStream>(std::move(bytes));
}

std::vector<uint8_t> MemoryStreamBytes(const StreamPtr& s) {
  // A Null stream or one of another kind yields Null here, and so an empty result.
  const auto* m = dynamic_cast<const TMemoryStream*>(s.get());
  return m ? m->Bytes() : std::vector<uint8_t>{};
}

bool StreamClose(const StreamPtr& s) {
  return s && s->Close();
}

int64_t StreamReadBytes(const StreamPtr& s, void* dst, int64_t count) {
  return s ? s->Read(dst, count) : 0;
}
int64_t StreamWriteBytes(const StreamPtr& s, const void* src, int64_t count) {
  return s ? s->Write(src, count) : 0;
}

int32_t StreamReadU8(const StreamPtr& s) {
  return ReadRaw<uint8_t>(s);
}
int32_t StreamReadU16(const StreamPtr& s) {
  return ReadRaw<uint16_t>(s);
}
int32_t StreamReadI16(const StreamPtr& s) {
  return ReadRaw<int16_t>(s);
}
int32_t StreamReadI32(const StreamPtr& s) {
  return ReadRaw<int32_t>(s);
}
float StreamReadF32(const StreamPtr& s) {
  return ReadRaw<float>(s);
}

// Reads up to a line feed, a zero byte or the end. An empty result can be a blank line as well as
// the end, so loops should test StreamAtEnd.
std::string StreamReadTextLine(const StreamPtr& s) {
  std::string line;
  if (!s) return line;
  uint8_t c = 0;
  // Comparing the position first keeps a last line without a line feed from marking the stream
  // failed.
  while (s->Pos() < s->Size() && s->Read(&c, 1) == 1) {
    // A carriage return is dropped only directly before the line feed; elsewhere it stays part of
    // the text.
    if (c == '\n' && !line.empty() && line.back() == '\r') line.pop_back();
    if (c == '\n' || c == 0) break;
    line.push_back(static_cast<char>(c));
  }
  return line;
}

void StreamWriteU8(const StreamPtr& s, int32_t v) {
  WriteRaw(s, static_cast<uint32_t>(v), 1);
}
void StreamWriteI16(const StreamPtr& s, int32_t v) {
  WriteRaw(s, static_cast<uint32_t>(v), 2);
}
void StreamWriteI32(const StreamPtr& s, int32_t v) {
  WriteRaw(s, static_cast<uint32_t>(v), 4);
}

void StreamWriteF32(const StreamPtr& s, float v) {
  uint32_t bits;
  // Copies the bits unchanged, so StreamReadF32 gets back exactly the same value.
  std::memcpy(&bits, &v, 4);
  WriteRaw(s, bits, 4);
}

void StreamWriteTextLine(const StreamPtr& s, std::string_view text) {
  StreamWriteBytes(s, text.data(), static_cast<int64_t>(text.size()));
  StreamWriteBytes(s, "\n", 1);
}

bool StreamSetPos(const StreamPtr& s, int64_t pos) {
  return s && s->Seek(pos);
}
int64_t StreamPos(const StreamPtr& s) {
  return s ? s->Pos() : 0;
}
int64_t StreamSize(const StreamPtr& s) {
  return s ? s->Size() : 0;
}
// A Null stream counts as ended, so a loop that reads until the end stops at once.
bool StreamAtEnd(const StreamPtr& s) {
  return !s || s->Pos() >= s->Size();
}
bool StreamFailed(const StreamPtr& s) {
  return !s || s->failed;
}

// 1 is a regular file, 2 a folder, 0 nothing there or something else. Links are followed, so a
// link to a file gives 1.
int32_t PathKindOf(std::string_view path) {
  std::error_code ec;
  const auto status = fs::status(ResolvePath(path), ec);
  if (ec) return 0;
  if (fs::is_regular_file(status)) return 1;
  if (fs::is_directory(status)) return 2;
  return 0;
}

std::vector<std::string> ListDirectory(std::string_view path, int32_t skipDots) {
  std::vector<std::string> names;
  std::error_code ec;
  std::string real = ResolvePath(path);
  if (real.empty()) real = ".";
  for (const auto& entry : fs::directory_iterator(real, ec))
    names.push_back(entry.path().filename().string());
  // Directory order is unspecified; sorting makes the result repeatable. The dot entries go in
  // afterwards to stay in front, and are left out when the folder could not be read.
  std::sort(names.begin(), names.end());
  if (!skipDots && !ec) names.insert(names.begin(), {".", ".."});
  return names;
}

// An existing folder counts as success. Only the last level is created, so the parent has to
// exist.
bool MakeDirectory(std::string_view path) {
  const std::string real = ResolvePath(path);
  if (PathKindOf(real) == 2) return true;
  std::error_code ec;
  return fs::create_directory(real, ec) && !ec;
}

std::string CurrentDirectoryPath() {
  std::error_code ec;
  std::string dir = fs::current_path(ec).string();
  if (dir.empty() || dir.back() != '/') dir += '/';
  return dir;
}

std::string PathExtension(std::string_view path) {
  const std::string p = Normalise(path);
  const size_t slash = p.rfind('/');
  const size_t dot = p.rfind('.');
  // A dot in a folder name does not count: a.b/c has no extension, while x.tar.gz has gz.
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return {};
  return p.substr(dot + 1);
}

std::string PathBareName(std::string_view path) {
  const std::string p = Normalise(path);
  const size_t slash = p.rfind('/');
  std::string name = slash == std::string::npos ? p : p.substr(slash + 1);
  const size_t dot = name.rfind('.');
  // Cuts at the last dot only: maps/a.b.txt gives a.b.
  return dot == std::string::npos ? name : name.substr(0, dot);
}

std::optional<std::vector<uint8_t>> ReadWholeFile(std::string_view path) {
  StreamPtr s = OpenFileRead(path);
  if (!s) return std::nullopt;
  std::vector<uint8_t> bytes(static_cast<size_t>(s->Size()));
  // A short read gives no value rather than part of the file. An empty file gives an empty vector,
  // which differs from nullopt.
  if (s->Read(bytes.data(), s->Size()) != s->Size()) return std::nullopt;
  return bytes;
}

bool WriteWholeFile(std::string_view path, const std::vector<uint8_t>& bytes) {
  StreamPtr s = OpenFileWrite(path);
  if (!s) return false;
  // The result need not be checked here: a short write sets failed, and Close then returns false
  // and leaves the target alone.
  StreamWriteBytes(s, bytes.data(), static_cast<int64_t>(bytes.size()));
  return StreamClose(s);
}

bool PathTaken(std::string_view path) {
  struct stat there {};
  // lstat does not follow links, so even a link that points nowhere counts as taken.
  return lstat(ResolvePath(path).c_str(), &there) == 0;
}

int64_t FileSizeAt(std::string_view path) {
  struct stat there {};
  if (stat(ResolvePath(path).c_str(), &there) != 0 || !S_ISREG(there.st_mode)) return -1;
  return static_cast<int64_t>(there.st_size);
}

std::string WriteNewFile(std::string_view base, const std::vector<uint8_t>& bytes) {
  const std::shared_ptr<TAtomicWriter> s = OpenWriter(ResolvePath(base), false);
  if (!s) return {};
  s->Write(bytes.data(), static_cast<int64_t>(bytes.size()));
  // The name returned may differ from base: if base exists, the file becomes base.1 or the next
  // free number.
  return s->Close() ? s->PlacedAs() : std::string();
}

std::string MoveFileAside(std::string_view path, std::string_view base) {
  WriteProblem.clear();
  return PlaceWithoutReplacing(ResolvePath(path), ResolvePath(base));
}

std::string FileWriteProblem() {
  return WriteProblem;
}

BankPtr BankCreate(int32_t size) {
  auto bank = std::make_shared<TBank>();
  bank->bytes.resize(static_cast<size_t>(std::max(size, 0)));
  return bank;
}

int32_t BankGetSize(const BankPtr& bank) {
  return bank ? static_cast<int32_t>(bank->bytes.size()) : 0;
}

void BankSetSize(const BankPtr& bank, int32_t size) {
  // Shrinking drops the tail, growing keeps the contents and adds zero bytes; a negative size
  // empties the bank.
  if (bank) bank->bytes.resize(static_cast<size_t>(std::max(size, 0)));
}

int32_t BankReadU8(const BankPtr& bank, int32_t offset) {
  return InBank(bank, offset, 1) ? bank->bytes[static_cast<size_t>(offset)] : 0;
}

int32_t BankReadU16(const BankPtr& bank, int32_t offset) {
  // Both bytes have to lie inside: in a bank of 4 bytes, offset 3 gives 0 and not half a value.
  if (!InBank(bank, offset, 2)) return 0;
  const auto* b = bank->bytes.data() + offset;
  return b[0] | (b[1] << 8);
}

int32_t BankReadI32(const BankPtr& bank, int32_t offset) {
  if (!InBank(bank, offset, 4)) return 0;
  // Built unsigned, as shifting a high byte into the sign bit of a signed int is best avoided.
  uint32_t v = 0;
  for (int i = 0; i < 4; ++i)
    v |= static_cast<uint32_t>(bank->bytes[static_cast<size_t>(offset + i)]) << (8 * i);
  return static_cast<int32_t>(v);
}

void BankWriteU8(const BankPtr& bank, int32_t offset, int32_t value) {
  if (InBank(bank, offset, 1))
    bank->bytes[static_cast<size_t>(offset)] = static_cast<uint8_t>(value);
}

void BankWriteU16(const BankPtr& bank, int32_t offset, int32_t value) {
  if (!InBank(bank, offset, 2)) return;
  bank->bytes[static_cast<size_t>(offset)] = static_cast<uint8_t>(value);
  bank->bytes[static_cast<size_t>(offset) + 1] = static_cast<uint8_t>(value >> 8);
}

void BankWriteI32(const BankPtr& bank, int32_t offset, int32_t value) {
  if (!InBank(bank, offset, 4)) return;
  for (int i = 0; i < 4; ++i)
    bank->bytes[static_cast<size_t>(offset + i)] =
        static_cast<uint8_t>(static_cast<uint32_t>(value) >> (8 * i));
}

void BankCopyBytes(const BankPtr& src, int32_t srcOffset, const BankPtr& dst, int32_t dstOffset,
                   int32_t count) {
  // All or nothing: if either range leaves its bank, no byte is copied.
  if (count <= 0 || !InBank(src, srcOffset, count) || !InBank(dst, dstOffset, count)) return;
  // src and dst may be the same bank with overlapping ranges, which memcpy does not allow.
  std::memmove(dst->bytes.data() + dstOffset, src->bytes.data() + srcOffset,
               static_cast<size_t>(count));
}
