/*
 * Rebuilds the cost of each tile in three passes: terrain, then units, then structures. The order
 * matters because a later pass adds to or replaces what an earlier one wrote. CostSources supplies
 * lines of fire and units through callbacks, and an unset callback skips its part.
 */
#include "map/map.h"
#include "platform/util.h"

namespace {

int32_t BaseCost(int32_t kind) {
  switch (kind) {
    case TileKindBlock:
    case TileKindWater:
    case TileKindHedgehog:
      return ImpassableCost;
    case TileKindBrick:
      return 100;
    case TileKindRadar:
      return 0;
    case TileKindIce:
      return 10;
    case TileKindSwamp:
      return 30;
    default:
      return 15;
  }
}

bool Impassable(int32_t kind) {
  return kind == TileKindBlock || kind == TileKindWater || kind == TileKindHedgehog;
}

}  // namespace

void TMap::ComputeCosts() {
  for (int32_t x = 0; x < width; ++x) {
    for (int32_t y = 0; y < height; ++y) {
      TTile& tile = *tiles[x][y];
      // Open ground with an adjustment of 20 gives -5, raised to 0 below; unadjusted and in both
      // lines of fire it costs 85.
      int32_t cost = BaseCost(tile.kind) - costAdjust[x][y];
      if (CostSources.lineOfFire) {
        if (CostSources.lineOfFire(1, x, y)) cost += 35;
        if (CostSources.lineOfFire(2, x, y)) cost += 35;
      }
      if (cost > ImpassableCost) cost = ImpassableCost;
      if (cost < 0) cost = 0;
      // Restores the full cost, since the adjustment may have lowered it and made a wall look
      // passable.
      if (Impassable(tile.kind)) cost = ImpassableCost;
      tile.cost = cost;
    }
  }

  // Static only to reuse its storage; cleared on each call.
  static std::vector<TCostUnit> units;
  units.clear();
  if (CostSources.listUnits) CostSources.listUnits(units);
  for (const TCostUnit& unit : units) {
    // Undoes the one-cell offset of unit positions: x = 144 gives column 2.
    int32_t ux = TruncToInt(unit.x / 48.0f - 1.0f), uy = TruncToInt(unit.y / 48.0f - 1.0f);
    if (unit.team == 2) {
      for (int32_t cx = ux - 2; cx <= ux + 2; ++cx) {
        for (int32_t cy = uy - 2; cy <= uy + 2; ++cy) {
          // Column 0 and row 0 are never raised; the far edges are.
          if (!(cx > 0 && cx <= width - 1 && cy > 0 && cy <= height - 1)) continue;
          TTile& tile = *tiles[cx][cy];
          // Increases add up where the 5 x 5 areas of several team 2 units overlap.
          tile.cost += 50;
          if (tile.cost > 4999) tile.cost = 4999;
          if (Impassable(tile.kind)) tile.cost = ImpassableCost;
        }
      }
    }
    // Every unit stands inside the grid; a stray one is left out rather than trusted.
    TTile* own = TileAt(ux, uy);
    if (!own) continue;
    // Replaces the sum so far, including the unit's own increase.
    own->cost = 4990;
    // For a path of length 5, steps 3 and 2 are compared; the length tests keep the indices from
    // going negative.
    if (unit.team == 1 && unit.path && unit.path->pathStatus == PathStatusFound) {
      int32_t n = unit.path->pathLength;
      bool nearGoal =
          (n >= 2 && unit.path->PathStepX(n - 2) == ux && unit.path->PathStepY(n - 2) == uy) ||
          (n >= 3 && unit.path->PathStepX(n - 3) == ux && unit.path->PathStepY(n - 3) == uy);
      if (nearGoal) own->cost = ImpassableCost;
    }
  }

  for (const auto& s : StructureList) {
    for (int32_t i = 0; i < s->width; ++i) {
      for (int32_t j = 0; j < s->height; ++j) {
        if (s->Mask(i, j) != 1) continue;
        // Structure cells are 1-based, so column 4 starts at tile column 3; cells off the grid are
        // skipped.
        if (TTile* tile = TileAt(s->col - 1 + i, s->row - 1 + j)) tile->cost = ImpassableCost;
      }
    }
  }
}
