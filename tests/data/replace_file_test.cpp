// The tools' one writer: a file appears whole or not at all, and a failure keeps the old one.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "common/replace_file.h"

namespace {

namespace fs = std::filesystem;

std::string Contents(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(ReplaceFile, WritesWholeOrKeepsTheOldFileAndNoTemporary) {
  const fs::path folder = fs::current_path() / "replace_file_scratch";
  fs::remove_all(folder);
  const fs::path target = folder / "deep" / "out.bin";
  std::string error;
  ASSERT_TRUE(tools::ReplaceFileBytes(target, {'o', 'l', 'd'}, error)) << error;
  EXPECT_EQ(Contents(target), "old");

  // A writer that fails half way.
  EXPECT_FALSE(tools::ReplaceFile(
      target,
      [](const fs::path& temp, std::string& why) {
        std::ofstream(temp) << "half";
        why = "encoder gave up";
        return false;
      },
      error));
  EXPECT_EQ(error, "encoder gave up");
  EXPECT_EQ(Contents(target), "old");
  EXPECT_FALSE(fs::exists(target.string() + ".tmp"));

  // A link left at the temporary name is removed, not written through.
  const fs::path victim = folder / "victim.txt";
  ASSERT_TRUE(tools::ReplaceFileBytes(victim, {'v'}, error)) << error;
  fs::create_symlink(victim, target.string() + ".tmp");
  ASSERT_TRUE(tools::ReplaceFileBytes(target, {'n', 'e', 'w'}, error)) << error;
  EXPECT_EQ(Contents(victim), "v");
  EXPECT_EQ(Contents(target), "new");
  EXPECT_FALSE(fs::is_symlink(target));

  // A folder where the file should go cannot be replaced.
  const fs::path blocked = folder / "blocked";
  fs::create_directories(blocked / "inside");
  EXPECT_FALSE(tools::ReplaceFileBytes(blocked, {'x'}, error));
  EXPECT_NE(error.find("cannot replace"), std::string::npos) << error;
  EXPECT_TRUE(fs::is_directory(blocked / "inside"));
  EXPECT_FALSE(fs::exists(blocked.string() + ".tmp"));
  fs::remove_all(folder);
}

}  // namespace
