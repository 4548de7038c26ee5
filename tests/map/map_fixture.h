// Shared set-up for the map tests: small maps built in memory and loaded through the loader.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "map/map.h"
#include "map/map_format.h"
#include "map/map_links.h"

namespace maptest {

// Open ground everywhere, a radar at (9, 15), one respawn at 1-based (1, 1), starts (8, 16) and
// (12, 16), tile set 1.
inline mapfile::TMapFileData PlainMap() {
  mapfile::TMapFileData m;
  m.tileSet = 1;
  m.Code(9, 15) = mapfile::CodeRadar;
  m.respawnPoints = {{1, 1}};
  m.player1Col = 8, m.player1Row = 16, m.player2Col = 12, m.player2Row = 16;
  m.enemies = {5, 3, 1};
  m.targetQuotas = {2, 2, 1, 1};
  return m;
}

// Writes rows of the grid from the top onto m: '.' ground, '#' brick, 'X' block, 'R' radar,
// '~' water, 'i' ice, 's' swamp, 'n' net, 'h' hedgehog; cells past the rows stay as they are.
inline void PaintRows(mapfile::TMapFileData& m, const std::vector<std::string>& rows) {
  for (size_t y = 0; y < rows.size(); ++y) {
    for (size_t x = 0; x < rows[y].size(); ++x) {
      uint8_t code = mapfile::CodeGround;
      switch (rows[y][x]) {
        case '#':
          code = mapfile::CodeBrick;
          break;
        case 'X':
          code = mapfile::CodeBlock;
          break;
        case 'R':
          code = mapfile::CodeRadar;
          break;
        case '~':
          code = mapfile::CodeWater;
          break;
        case 'i':
          code = mapfile::CodeIce;
          break;
        case 's':
          code = mapfile::CodeSwamp;
          break;
        case 'n':
          code = mapfile::CodeNet;
          break;
        case 'h':
          code = mapfile::CodeHedgehog;
          break;
        default:
          break;
      }
      m.Code(static_cast<int32_t>(x), static_cast<int32_t>(y)) = code;
    }
  }
}

inline void ClearLevelLists() {
  StructureList.Clear();
  RespawnPointList.Clear();
  RespawnPointCount = 0;
  CostSources = {};
  TimeStopActive = 0;
  EffectList.Clear();
  ClearEffectLists();
  UnitList.Clear();
}

class MapTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ClearLevelLists();
    ChapterNumber = 1;
    LevelNumber = 3;
    CurrentTileSet = 0;
    PathFinder = std::make_shared<TPathFinder>();
  }
  void TearDown() override {
    CurrentMap.reset();
    ClearLevelLists();
  }
  // Makes CurrentMap from the data; fails the test when the loader refuses it.
  TMap& Load(const mapfile::TMapFileData& data, int32_t level = 3) {
    CurrentMap = std::make_shared<TMap>();
    std::vector<uint8_t> bytes = mapfile::WriteMapFile(data);
    EXPECT_TRUE(CurrentMap->LoadBytes("test.map", bytes, level));
    return *CurrentMap;
  }
  TMap& LoadGrid(const std::vector<std::string>& rows, int32_t tileSet = 1) {
    mapfile::TMapFileData m = PlainMap();
    m.tileSet = static_cast<uint8_t>(tileSet);
    m.Code(9, 15) = mapfile::CodeGround;
    PaintRows(m, rows);
    return Load(m);
  }
};

template <class T>
std::vector<std::shared_ptr<T>> Items(ObjectList<T>& list) {
  std::vector<std::shared_ptr<T>> out;
  for (const auto& item : list) out.push_back(item);
  return out;
}

}  // namespace maptest
