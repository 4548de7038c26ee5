// Keeps the library layering honest: only the platform layer sees SDL; platform <- core <- world
// <- frontend <- the program, where world is one library of three folders (map, units,
// effects) that call each other both ways but enter one another only through each folder's
// public header.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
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

// The libraries from the bottom up, and the source folders each is built from.
const std::vector<std::string>& LibraryOrder() {
  static const std::vector<std::string> order = {"platform", "core", "world", "frontend"};
  return order;
}

const std::map<std::string, std::string>& LibraryOfFolder() {
  // clang-format off
  static const std::map<std::string, std::string> library = {
      {"platform", "platform"},
      {"core", "core"},
      {"map", "world"}, {"units", "world"}, {"effects", "world"},
      {"frontend", "frontend"},
  };
  // clang-format on
  return library;
}

size_t LibraryRank(const std::string& library) {
  return static_cast<size_t>(std::find(LibraryOrder().begin(), LibraryOrder().end(), library) -
                             LibraryOrder().begin());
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
  const fs::path src = fs::path(KORVALEN_SOURCE_DIR) / "src";
  for (const auto& inc : IncludesUnder(src)) {
    const std::string from = TopFolder(inc.file);
    const std::string to = TopFolder(inc.target);
    if (!LibraryOfFolder().count(from) || !LibraryOfFolder().count(to)) continue;
    EXPECT_LE(LibraryRank(LibraryOfFolder().at(to)), LibraryRank(LibraryOfFolder().at(from)))
        << inc.file << " includes " << inc.target;
  }
}

TEST(Layering, WorldFoldersAreEnteredOnlyThroughTheirPublicHeader) {
  // Inside its own folder a file may include anything of it; from anywhere else in src/
  // (another world folder, the front end, the program) only the folder's public header.
  // clang-format off
  const std::map<std::string, std::string> publicHeader = {
      {"map",     "map/map.h"},
      {"units",   "units/units.h"},
      {"effects", "effects/effects.h"},
  };
  // clang-format on
  const fs::path src = fs::path(KORVALEN_SOURCE_DIR) / "src";
  for (const auto& inc : IncludesUnder(src)) {
    const std::string to = TopFolder(inc.target);
    if (!publicHeader.count(to) || TopFolder(inc.file) == to) continue;
    EXPECT_EQ(inc.target, publicHeader.at(to)) << inc.file << " reaches inside " << to << "/";
  }
}

TEST(Layering, BuildTargetsAreTheLibrariesAndTheirOrder) {
  // The folders each library of CMakeLists.txt builds, and what it links, are the table above.
  std::ifstream in(fs::path(KORVALEN_SOURCE_DIR) / "CMakeLists.txt");
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::map<std::string, std::string> built;
  const std::regex library(R"(korvalen_library\((\w+)((?:\s+src/\w+)+)\))");
  for (std::sregex_iterator it(text.begin(), text.end(), library), end; it != end; ++it) {
    std::istringstream folders((*it)[2].str());
    std::string folder;
    while (folders >> folder) built[folder.substr(4)] = (*it)[1].str();
  }
  EXPECT_EQ(built, LibraryOfFolder());

  const std::regex link(R"(target_link_libraries\((\w+) PUBLIC (\w+)\))");
  std::map<std::string, std::string> linked;
  for (std::sregex_iterator it(text.begin(), text.end(), link), end; it != end; ++it)
    linked[(*it)[1].str()] = (*it)[2].str();
  for (size_t i = 1; i < LibraryOrder().size(); ++i) {
    EXPECT_EQ(linked[LibraryOrder()[i]], LibraryOrder()[i - 1])
        << LibraryOrder()[i] << " should link the library just below it";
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
