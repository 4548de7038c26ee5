/*
 * Searches the current map's grid for a cheap route between two cells, A* style, and stores it as
 * a list of cell coordinates. BuildGrid sizes the grid to CurrentMap, LinkNodes then fills in
 * coordinates, costs and neighbours, and FindPath searches over those nodes. The marks and scores
 * of a search stay on the nodes until Reset clears them, so Reset belongs between two searches.
 */
#include <cstdlib>

#include "map/map.h"

// Manhattan distance times 10, the cost of an ice cell: from (2, 3) to (5, 1) it is (3 + 2) * 10 =
// 50.
int32_t TPathFinder::Heuristic(const TNode& a, const TNode& b) {
  return (std::abs(int32_t(a.x) - int32_t(b.x)) + std::abs(int32_t(a.y) - int32_t(b.y))) * 10;
}

TNode* TPathFinder::GetNode(int32_t x, int32_t y) {
  if (x < 0 || y < 0 || x >= width || y >= height) return nullptr;
  // Cells lie column by column: with height 15, cell (2, 3) is at 2 * 15 + 3 = 33.
  return &grid[static_cast<size_t>(x * height + y)];
}

void TPathFinder::BuildGrid() {
  width = CurrentMap ? CurrentMap->width : 0;
  height = CurrentMap ? CurrentMap->height : 0;
  grid.assign(static_cast<size_t>(width * height), TNode{});
  openList.clear();
  openList.reserve(grid.size());
  start = goal = current = neighbour = walk = nullptr;
}

void TPathFinder::Reset() {
  for (TNode& node : grid) {
    node.closed = 0;
    node.open = 0;
    node.g = 0;
    node.h = 0;
    node.f = 0;
  }
  openList.clear();
  BankSetSize(workBuffer, 0);
}

void TPathFinder::LinkNodes() {
  for (int32_t x = 0; x < width; ++x) {
    for (int32_t y = 0; y < height; ++y) {
      TNode& node = *GetNode(x, y);
      node.x = static_cast<uint16_t>(x);
      node.y = static_cast<uint16_t>(y);
      TTile* tile = CurrentMap ? CurrentMap->TileAt(x, y) : nullptr;
      // The cost is a copy, so a tile changed later affects the search once it is copied again.
      node.cost = tile ? tile->cost : ImpassableCost;
    }
  }
  for (int32_t x = 0; x < width; ++x) {
    for (int32_t y = 0; y < height; ++y) {
      TNode& node = *GetNode(x, y);
      node.neighbours = {GetNode(x - 1, y), GetNode(x + 1, y), GetNode(x, y + 1),
                         GetNode(x, y - 1)};
    }
  }
}

void TPathFinder::FindPath(TPathResult& unit) {
  unit.pathLength = 0;
  unit.pathStatus = 0;
  unit.waypointIndex = 0;
  auto fail = [&unit] { unit.pathStatus = PathStatusFailed; };
  if (unit.pathStartCol == unit.pathGoalCol && unit.pathStartRow == unit.pathGoalRow) return fail();
  const float w = static_cast<float>(width), h = static_cast<float>(height);
  auto outside = [w, h](float col, float row) {
    // Written as a negated range test so that NaN also counts as outside. It has to come before
    // the cast, because -0.5 would truncate to column 0.
    return !(col >= 0 && col < w && row >= 0 && row < h);
  };
  if (outside(unit.pathGoalCol, unit.pathGoalRow) || outside(unit.pathStartCol, unit.pathStartRow))
    return fail();
  start = GetNode(static_cast<int32_t>(unit.pathStartCol), static_cast<int32_t>(unit.pathStartRow));
  goal = GetNode(static_cast<int32_t>(unit.pathGoalCol), static_cast<int32_t>(unit.pathGoalRow));
  if (!start || !goal || goal->cost >= ImpassableCost) return fail();

  openList.push_back(start);
  start->open = 1;
  for (;;) {
    current = nullptr;
    bestF = ImpassableCost;
    for (TNode* node : openList) {
      if (node->f < bestF) bestF = static_cast<uint16_t>(node->f);
    }
    size_t at = 0;
    for (size_t i = 0; i < openList.size(); ++i) {
      // Of equal scores the node opened first wins.
      if (openList[i]->f <= bestF) {
        at = i;
        current = openList[i];
        break;
      }
    }
    // Every open node above 5000: they are taken in the order they were opened.
    if (!current) current = openList.front();
    openList.erase(openList.begin() + static_cast<ptrdiff_t>(at));
    current->closed = 1;
    current->open = 0;

    for (TNode* next : current->neighbours) {
      neighbour = next;
      if (!next || next->cost >= ImpassableCost || next->closed) continue;
      if (!next->open) {
        next->parentX = current->x;
        next->parentY = current->y;
        next->SetG(static_cast<float>(current->g));
        next->h = Heuristic(*next, *goal);
        next->UpdateF();
        openList.push_back(next);
        next->open = 1;
      } else if (current->g + next->cost < next->g) {
        // The new route is cheaper: with current->g 30 and cost 15, a stored g of 60 loses to 45.
        // h stays, since the goal has not moved.
        next->parentX = current->x;
        next->parentY = current->y;
        next->SetG(static_cast<float>(current->g));
        next->UpdateF();
      }
    }
    // The search ends when the goal is first opened, so its parent is the first expanded cell to
    // reach it.
    if (goal->open) break;
    if (openList.empty()) return fail();
  }

  unit.pathStatus = PathStatusFound;
  workBuffer = BankCreate(0);
  workBytes = 0;
  walk = goal;
  // Runs from the goal back along the parents and stops before writing start, so a goal next to
  // start yields one cell.
  do {
    workBytes = static_cast<uint16_t>(workBytes + 4);
    BankSetSize(workBuffer, workBytes);
    BankWriteU16(workBuffer, workBytes - 4, walk->x);
    BankWriteU16(workBuffer, workBytes - 2, walk->y);
    walk = GetNode(walk->parentX, walk->parentY);
  } while (walk != start && walk != nullptr);
  int32_t cells = workBytes / 4;
  if (!unit.pathSteps) unit.pathSteps = BankCreate(0);
  BankSetSize(unit.pathSteps, workBytes);
  for (int32_t i = 0; i < cells; ++i) {
    // Reverses the order: with 3 cells, i = 0 reads from byte 8 and i = 2 from byte 0.
    int32_t from = 4 * (cells - 1 - i);
    BankWriteU16(unit.pathSteps, 4 * i, BankReadU16(workBuffer, from));
    BankWriteU16(unit.pathSteps, 4 * i + 2, BankReadU16(workBuffer, from + 2));
  }
  unit.pathLength = cells;
}
