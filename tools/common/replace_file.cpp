#include "common/replace_file.h"

#include <fstream>

namespace tools {

bool ReplaceFile(
    const std::filesystem::path& target,
    const std::function<bool(const std::filesystem::path& temp, std::string& error)>& write,
    std::string& error) {
  std::error_code ec;
  if (target.has_parent_path()) std::filesystem::create_directories(target.parent_path(), ec);
  std::filesystem::path temp = target;
  temp += ".tmp";
  // What an interrupted build left there goes first, a link as a link: the writer then makes a
  // new file and never writes through a link into another one.
  std::filesystem::remove(temp, ec);
  if (!write(temp, error)) {
    if (error.empty()) error = "cannot write " + temp.string();
    std::filesystem::remove(temp, ec);
    return false;
  }
  std::filesystem::rename(temp, target, ec);
  if (ec) {
    error = "cannot replace " + target.string() + ": " + ec.message();
    std::filesystem::remove(temp, ec);
    return false;
  }
  return true;
}

bool ReplaceFileBytes(const std::filesystem::path& target, const std::vector<uint8_t>& bytes,
                      std::string& error) {
  return ReplaceFile(
      target,
      [&bytes](const std::filesystem::path& temp, std::string& why) {
        std::ofstream file(temp, std::ios::binary | std::ios::trunc);
        file.write(reinterpret_cast<const char*>(bytes.data()),
                   static_cast<std::streamsize>(bytes.size()));
        // Closing flushes the buffer, so the test below also catches a disk that fills up at the
        // last moment.
        file.close();
        if (!file) why = "cannot write " + temp.string();
        return static_cast<bool>(file);
      },
      error);
}

}  // namespace tools
