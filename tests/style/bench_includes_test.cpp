// The benchmarks build without the test folders: what both need lives in testkit/.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <string>

namespace fs = std::filesystem;

TEST(Layering, BenchmarksIncludeNothingFromTheTests) {
  const fs::path bench = fs::path(KORVALEN_SOURCE_DIR) / "bench";
  const fs::path tests = fs::path(KORVALEN_SOURCE_DIR) / "tests";
  // Only quoted includes are matched; the path between the quotes is captured.
  const std::regex inc(R"(^\s*#\s*include\s*"([^"]+)\")");
  for (const auto& entry : fs::recursive_directory_iterator(bench)) {
    if (!entry.is_regular_file()) continue;
    std::ifstream in(entry.path());
    std::string line;
    while (std::getline(in, line)) {
      std::smatch m;
      if (!std::regex_search(line, m, inc)) continue;
      const std::string target = m[1].str();
      // Resolving against the including file's folder turns a path that climbs with ../ into its
      // real place; weakly_canonical also accepts a path that does not exist, as with a header
      // found through an include path.
      const fs::path resolved = fs::weakly_canonical(entry.path().parent_path() / target);
      // The spelling is tested as well as the place: a target such as harness/harness.h resolves
      // beside the benchmark, not under tests/.
      const bool intoTests = target.find("tests/") != std::string::npos ||
                             target.rfind("harness/", 0) == 0 ||
                             resolved.string().rfind(tests.string() + "/", 0) == 0;
      EXPECT_FALSE(intoTests) << entry.path().filename() << " includes " << target;
    }
  }
}
