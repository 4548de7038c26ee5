// libFuzzer entry for the map loader: any bytes either load into a sound map, which is then
// drawn, costed and searched, or are refused.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "map/map.h"
#include "map/map_pending.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<uint8_t> bytes(data, data + size);
  CurrentMap = std::make_shared<TMap>();
  if (CurrentMap->LoadBytes("fuzz.map", bytes, 1 + static_cast<int32_t>(size % 8))) {
    CurrentMap->DrawGround();
    CurrentMap->DrawTop();
    PathFinder->Reset();
    PathFinder->LinkNodes();
    TPathResult unit;
    unit.pathStartCol = static_cast<float>(Player1StartCol - 1);
    unit.pathStartRow = static_cast<float>(Player1StartRow - 1);
    if (CurrentMap->RadarCellCount() > 0) {
      unit.pathGoalCol = static_cast<float>(CurrentMap->RadarCellX(0));
      unit.pathGoalRow = static_cast<float>(CurrentMap->RadarCellY(0));
    }
    PathFinder->FindPath(unit);
  }
  CurrentMap.reset();
  StructureList.Clear();
  RespawnPointList.Clear();
  RespawnPointCount = 0;
  return 0;
}
