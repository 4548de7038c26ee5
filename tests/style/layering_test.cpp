// Keeps the library layering honest: only the platform layer sees SDL, and each subsystem
// includes only those below it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

struct Include {
  std::string file;
  std::string target;
};

// Reads the files line by line and collects quoted and angled includes alike, each with the file's
// path relative to root, so that TopFolder of that path names the subsystem. The preprocessor is
// not run, so an include inside an #if counts too.
std::vector<Include> IncludesUnder(const fs::path& root) {
  std::vector<Include> out;
  const std::regex inc(R"(^\s*#\s*include\s*[<"]([^>"]+)[>"])");
  for (const auto& entry : fs::recursive_directory_iterator(root)) {
    if (!entry.is_regular_file()) continue;
    const auto ext = entry.path().extension();
    if (ext != ".cpp" && ext != ".h") continue;
    std::ifstream in(entry.path());
    std::string line;
    while (std::getline(in, line)) {
      std::smatch m;
      if (std::regex_search(line, m, inc))
        out.push_back({fs::relative(entry.path(), root).string(), m[1].str()});
    }
  }
  return out;
}

// A path without a slash gives an empty string: a file directly in the root, or a target such as
// vector.
std::string TopFolder(const std::string& path) {
  const auto slash = path.find('/');
  return slash == std::string::npos ? "" : path.substr(0, slash);
}

}  // namespace

TEST(Layering, OnlyPlatformIncludesSdl) {
  const fs::path src = fs::path(KORVALEN_SOURCE_DIR) / "src";
  for (const auto& inc : IncludesUnder(src)) {
    // The first test catches SDL.h and SDL2/SDL.h, the second a folder in front, as in lib/SDL.h.
    if (inc.target.rfind("SDL", 0) == 0 || inc.target.find("/SDL") != std::string::npos) {
      EXPECT_EQ(TopFolder(inc.file), "platform") << inc.file << " includes " << inc.target;
    }
  }
  for (const char* other : {"tests", "bench"}) {
    const fs::path dir = fs::path(KORVALEN_SOURCE_DIR) / other;
    if (!fs::exists(dir)) continue;
    for (const auto& inc : IncludesUnder(dir)) {
      EXPECT_NE(inc.target.rfind("SDL", 0), 0u)
          << other << "/" << inc.file << " includes " << inc.target;
    }
  }
}

TEST(Layering, IncludeDirectionsFollowTheLibraries) {
  // platform <- core <- world (map, units, effects) <- frontend <- the program.
  const std::map<std::string, int> level = {{"platform", 0}, {"core", 1},    {"map", 2},
                                            {"units", 2},    {"effects", 2}, {"frontend", 3}};
  const fs::path src = fs::path(KORVALEN_SOURCE_DIR) / "src";
  for (const auto& inc : IncludesUnder(src)) {
    const std::string from = TopFolder(inc.file);
    const std::string to = TopFolder(inc.target);
    // Standard headers and the program's own files have no folder in the table and are skipped;
    // the standard map header gives an empty string, not the map subsystem.
    if (!level.count(from) || !level.count(to)) continue;
    // Equal levels pass, so units may include map and the reverse; core including units is 2
    // against 1 and fails.
    EXPECT_LE(level.at(to), level.at(from)) << inc.file << " includes " << inc.target;
  }
}

TEST(Layering, OnlyTheProgramMeetsEverySubsystem) {
  // The program's own files sit at the top of src/ beside main.cpp, and no library includes them.
  const fs::path src = fs::path(KORVALEN_SOURCE_DIR) / "src";
  std::set<std::string> programFiles;
  for (const auto& entry : fs::directory_iterator(src))
    if (entry.is_regular_file()) programFiles.insert(entry.path().filename().string());
  for (const auto& inc : IncludesUnder(src)) {
    if (TopFolder(inc.file).empty()) continue;
    // Targets are matched by bare name, as in startup.h; one that begins with ../ counts as the
    // program's wherever it leads.
    const bool program = programFiles.count(inc.target) != 0 || inc.target.rfind("../", 0) == 0;
    EXPECT_FALSE(program) << inc.file << " includes the program's " << inc.target;
  }
}
