// mapc: compiles a readable text map into the game's binary map file, refusing maps that could
// crash or soft-lock a level.
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

#include "common/replace_file.h"
#include "map_text.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: mapc <map.txt> <out.map>\n");
    return 2;
  }
  std::ifstream in(argv[1], std::ios::binary);
  if (!in) {
    std::fprintf(stderr, "mapc: cannot read %s\n", argv[1]);
    return 1;
  }
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  mapfile::TMapFileData map;
  std::string reason;
  if (!mapc::ParseMapText(text, map, reason) || !mapc::CheckPlayable(map, reason)) {
    std::fprintf(stderr, "%s: %s\n", argv[1], reason.c_str());
    return 1;
  }
  // The name tells a bordered level.
  const auto [chapter, level] = mapc::CampaignLevelOf(argv[1]);
  for (const std::string& warning :
       mapc::ThinEdgeRuns(map, mapfile::IsBorderedLevel(chapter, level)))
    std::fprintf(stderr, "%s: warning: %s\n", argv[1], warning.c_str());
  // CheckPlayable has already read these bytes back with the game's loader.
  const std::vector<uint8_t> bytes = mapfile::WriteMapFile(map);
  if (!tools::ReplaceFileBytes(argv[2], bytes, reason)) {
    std::fprintf(stderr, "mapc: %s\n", reason.c_str());
    return 1;
  }
  return 0;
}
