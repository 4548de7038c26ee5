// Path search cost: one enemy's search from the top-left corner to the radar at the bottom of
// a walled field, the way the AI makes it (Reset, LinkNodes, FindPath). Prints the median.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

#include "map/map.h"
#include "map/map_format.h"

int main() {
  mapfile::TMapFileData m;
  m.tileSet = 1;
  m.respawnPoints = {{1, 1}};
  m.player1Col = 8, m.player1Row = 16, m.player2Col = 12, m.player2Row = 16;
  // Three walls with gaps at alternating ends, bricks round the radar.
  for (int32_t x = 0; x < 17; ++x) m.Code(x, 3) = mapfile::CodeBlock;
  for (int32_t x = 2; x < 19; ++x) m.Code(x, 7) = mapfile::CodeWater;
  for (int32_t x = 0; x < 17; ++x) m.Code(x, 11) = mapfile::CodeBrick;
  for (int32_t x = 7; x <= 11; ++x) m.Code(x, 13) = mapfile::CodeBrick;
  m.Code(7, 14) = m.Code(11, 14) = m.Code(7, 15) = m.Code(11, 15) = mapfile::CodeBrick;
  m.Code(9, 14) = mapfile::CodeRadar;
  CurrentTileSet = 1;
  CurrentMap = std::make_shared<TMap>();
  std::vector<uint8_t> bytes = mapfile::WriteMapFile(m);
  if (!CurrentMap->LoadBytes("bench", bytes, 1)) return 1;
  CurrentMap->ComputeCosts();

  using Clock = std::chrono::steady_clock;
  constexpr int runs = 5000;
  std::vector<double> whole, search;
  whole.reserve(runs);
  search.reserve(runs);
  TPathResult unit;
  int32_t length = 0;
  for (int i = 0; i < runs; ++i) {
    auto t0 = Clock::now();
    PathFinder->Reset();
    PathFinder->LinkNodes();
    unit.pathStartCol = 0, unit.pathStartRow = 0, unit.pathGoalCol = 9, unit.pathGoalRow = 14;
    auto t1 = Clock::now();
    PathFinder->FindPath(unit);
    auto t2 = Clock::now();
    whole.push_back(std::chrono::duration<double, std::micro>(t2 - t0).count());
    search.push_back(std::chrono::duration<double, std::micro>(t2 - t1).count());
    length = unit.pathLength;
  }
  auto median = [](std::vector<double>& v) {
    std::nth_element(v.begin(), v.begin() + static_cast<long>(v.size() / 2), v.end());
    return v[v.size() / 2];
  };
  std::printf("path search (0,0) -> radar, %d cells, status %d\n", length, unit.pathStatus);
  std::printf("median per call: %.2f us (Reset + LinkNodes + FindPath), %.2f us (FindPath)\n",
              median(whole), median(search));
  return unit.pathStatus == PathStatusFound ? 0 : 1;
}
