// The media pack's on-disk layout, shared by the game's reader and the pack writer tool:
// an int32 record count, then 108-byte directory records (a 100-byte name stored through a
// per-byte transform, int32 size, int32 offset), then the resources' bytes.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace pak {

inline constexpr int32_t HeaderSize = 4;
inline constexpr int32_t NameLength = 100;
inline constexpr int32_t RecordSize = 108;

// One byte of a stored name to the character it stands for, and back. The mapping only keeps
// the directory from reading as plain text; it is a bijection on 0..255.
constexpr uint8_t DecodeNameByte(uint8_t stored) {
  return static_cast<uint8_t>(static_cast<uint8_t>(stored - 0x3B) ^ 0xA7);
}
constexpr uint8_t EncodeNameByte(uint8_t plain) {
  return static_cast<uint8_t>(static_cast<uint8_t>(plain ^ 0xA7) + 0x3B);
}

// The name a path is stored and searched under: "\" as "/", ASCII letters lower-cased,
// padded with spaces or cut to 100 characters.
inline std::string DirectoryKey(std::string_view path) {
  std::string key(path.substr(0, path.size() < NameLength ? path.size() : NameLength));
  for (char& c : key) {
    if (c == '\\') c = '/';
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  key.resize(NameLength, ' ');
  return key;
}

// The shipped pack holds 277 files; every lookup walks the directory, so a larger one is cut.
inline constexpr int64_t MaxRecords = 4096;

// The most records a pack of fileSize bytes can hold, and the game reads.
constexpr int64_t MaxRecordsFor(int64_t fileSize) {
  const int64_t room = fileSize < HeaderSize ? 0 : (fileSize - HeaderSize) / RecordSize;
  return room < MaxRecords ? room : MaxRecords;
}

struct TPackFile {
  std::string path;
  std::vector<uint8_t> data;
};

inline void PutI32(std::vector<uint8_t>& out, size_t at, int32_t v) {
  const auto u = static_cast<uint32_t>(v);
  for (size_t i = 0; i < 4; ++i) out[at + i] = static_cast<uint8_t>(u >> (8 * i));
}

// The whole pack: the directory in the order given, then each file's bytes. The caller keeps
// paths within 100 characters and the total below 2 GiB.
inline std::vector<uint8_t> BuildPack(const std::vector<TPackFile>& files) {
  const size_t directoryEnd = HeaderSize + static_cast<size_t>(RecordSize) * files.size();
  std::vector<uint8_t> out(directoryEnd, 0);
  PutI32(out, 0, static_cast<int32_t>(files.size()));
  for (size_t k = 0; k < files.size(); ++k) {
    const size_t record = HeaderSize + static_cast<size_t>(RecordSize) * k;
    const std::string key = DirectoryKey(files[k].path);
    for (size_t i = 0; i < static_cast<size_t>(NameLength); ++i) {
      out[record + i] = EncodeNameByte(static_cast<uint8_t>(key[i]));
    }
    PutI32(out, record + NameLength, static_cast<int32_t>(files[k].data.size()));
    PutI32(out, record + NameLength + 4, static_cast<int32_t>(out.size()));
    out.insert(out.end(), files[k].data.begin(), files[k].data.end());
  }
  return out;
}

}  // namespace pak

static_assert(pak::DecodeNameByte(pak::EncodeNameByte(' ')) == ' ');
