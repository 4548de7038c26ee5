// pakwriter <stage_dir> <out.pak>: every regular file below stage_dir goes into the pack under
// its path relative to stage_dir, which is the path the game asks for ("Media/GFX/x.png").
#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <limits>
#include <set>
#include <string>
#include <vector>

#include "common/replace_file.h"
#include "core/pak_format.h"

namespace fs = std::filesystem;

namespace {

// Replaces whatever bytes held. An empty file succeeds with zero bytes; false means the file could
// not be opened or the stream went bad.
bool ReadAll(const fs::path& path, std::vector<uint8_t>& bytes) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return !in.bad();
}

}  // namespace

// Returns 2 for wrong usage, 1 for a failure and 0 on success. The target is touched only in the
// last step, so a failed check leaves an existing pack as it was.
int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: pakwriter <stage_dir> <out.pak>\n";
    return 2;
  }
  const fs::path stage = argv[1];
  const fs::path target = argv[2];
  std::error_code ec;
  if (!fs::is_directory(stage, ec)) {
    std::cerr << "pakwriter: " << stage << " is not a folder\n";
    return 1;
  }
  // Resolved so that a pack written inside the stage folder is recognised below and not packed
  // into itself; the weak form also accepts a target that does not exist yet.
  const fs::path targetAbs = fs::weakly_canonical(target, ec);

  std::vector<std::string> paths;
  for (const auto& item : fs::recursive_directory_iterator(stage)) {
    if (!item.is_regular_file()) continue;
    if (fs::weakly_canonical(item.path(), ec) == targetAbs) continue;
    paths.push_back(fs::relative(item.path(), stage).generic_string());
  }
  // Directory iteration order is unspecified. Sorting fixes the record order and decides which of
  // two clashing names stays: "A.png" sorts before "a.png", so the second is skipped.
  std::sort(paths.begin(), paths.end());

  std::set<std::string> keys;
  std::vector<pak::TPackFile> files;
  int64_t total = pak::HeaderSize;
  for (const std::string& path : paths) {
    // size() counts bytes, so a non-ASCII letter may use up several; a path of exactly NameLength
    // still passes.
    if (path.size() > static_cast<size_t>(pak::NameLength)) {
      std::cerr << "pakwriter: path longer than " << pak::NameLength << " characters: " << path
                << "\n";
      return 1;
    }
    // A clash is only a warning: the first file stays and the exit code can still be 0.
    if (!keys.insert(pak::DirectoryKey(path)).second) {
      std::cerr << "pakwriter: " << path
                << " differs from another file only in letter case; skipped\n";
      continue;
    }
    pak::TPackFile file{path, {}};
    if (!ReadAll(stage / path, file.data)) {
      std::cerr << "pakwriter: cannot read " << (stage / path) << "\n";
      return 1;
    }
    // Summed in 64 bits so the total cannot wrap before the test; 2147483647 bytes pass, one more
    // fails.
    total += pak::RecordSize + static_cast<int64_t>(file.data.size());
    if (total > std::numeric_limits<int32_t>::max()) {
      std::cerr << "pakwriter: pack would exceed 2 GiB\n";
      return 1;
    }
    files.push_back(std::move(file));
  }
  if (static_cast<int64_t>(files.size()) > pak::MaxRecords) {
    std::cerr << "pakwriter: " << files.size() << " files, more than the " << pak::MaxRecords
              << " records the game reads from a pack\n";
    return 1;
  }
  const std::vector<uint8_t> out = pak::BuildPack(files);

  std::string error;
  if (!tools::ReplaceFileBytes(target, out, error)) {
    std::cerr << "pakwriter: " << error << "\n";
    return 1;
  }
  std::cout << "pakwriter: " << files.size() << " files, " << out.size() << " bytes\n";
  return 0;
}
