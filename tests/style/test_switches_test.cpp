// The shipped program carries no test switch: every function the test library's headers declare
// is the test library's, and the program, which does not link that library, defines none of them.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <string>

namespace fs = std::filesystem;

namespace {

// A symbol's demangled name without its arguments and ABI tag: "RecordedInput".
std::string BareName(const std::string& symbol) {
  std::string name = symbol.substr(0, symbol.find('('));
  const auto tag = name.find("[abi:");
  return tag == std::string::npos ? name : name.substr(0, tag);
}

// What nm reports a program or archive defines: the demangled symbols, its global functions
// (symbol type T) among them, and the bare names of those.
struct TDefined {
  std::set<std::string> symbols;
  std::set<std::string> functions;
  std::set<std::string> functionNames;
};

TDefined DefinedIn(const std::string& file) {
  TDefined out;
  FILE* nm = popen(("nm -C --defined-only '" + file + "' 2>/dev/null").c_str(), "r");
  if (!nm) return out;
  const std::regex line(R"(^[0-9a-fA-F]+ ([A-Za-z]) (.+)$)");
  char buffer[4096];
  while (std::fgets(buffer, sizeof buffer, nm)) {
    std::string text(buffer);
    if (!text.empty() && text.back() == '\n') text.pop_back();
    std::smatch m;
    if (!std::regex_match(text, m, line)) continue;
    out.symbols.insert(m[2].str());
    if (m[1].str() != "T") continue;
    out.functions.insert(m[2].str());
    out.functionNames.insert(BareName(m[2].str()));
  }
  pclose(nm);
  return out;
}

// Functions a header declares at file scope, by name.
std::set<std::string> DeclaredIn(const fs::path& header) {
  std::set<std::string> names;
  const std::regex declaration(R"(^[A-Za-z][\w:<>, &*]*?[\s&*]([A-Z]\w*)\()");
  std::ifstream in(header);
  std::string line;
  while (std::getline(in, line)) {
    std::smatch m;
    if (std::regex_search(line, m, declaration)) names.insert(m[1].str());
  }
  return names;
}

}  // namespace

TEST(TestSwitches, NoneIsInTheShippedGame) {
  const TDefined game = DefinedIn(KORVALEN_GAME_PROGRAM);
  const TDefined testing = DefinedIn(KORVALEN_TESTING_LIBRARY);
  ASSERT_FALSE(game.symbols.empty()) << "nm read nothing from " << KORVALEN_GAME_PROGRAM;
  ASSERT_FALSE(testing.functions.empty()) << "nm read nothing from " << KORVALEN_TESTING_LIBRARY;
  std::set<std::string> gameFunctions;
  for (const std::string& symbol : game.symbols) gameFunctions.insert(BareName(symbol));

  const fs::path platform = fs::path(KORVALEN_SOURCE_DIR) / "src" / "platform";
  for (const char* header : {"test_hooks.h", "draw_record.h"}) {
    const std::set<std::string> declared = DeclaredIn(platform / header);
    EXPECT_FALSE(declared.empty()) << header;
    for (const std::string& name : declared) {
      EXPECT_TRUE(testing.functionNames.count(name))
          << header << " declares " << name << ", which the test library does not define";
      EXPECT_FALSE(gameFunctions.count(name)) << "the game defines " << name << " of " << header;
    }
  }
  for (const std::string& function : testing.functions)
    EXPECT_FALSE(game.symbols.count(function))
        << "the game defines the test library's " << function;
}
