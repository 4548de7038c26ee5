/*
 * Runs single path searches over small maps and checks the cells they return. One TPathResult
 * carries both the request (start and goal, which may have fractions) and the answer (status and
 * steps). The tiles need their costs first; SearchAsIs then resets and links the nodes and
 * searches, while Search also recomputes the costs and so would overwrite values set by hand with
 * SetCost. The expected routes depend on the order in which neighbours are opened, on when the
 * search stops and on how it ranks nodes above 5000.
 */
#include <utility>

#include "map_fixture.h"

namespace {

using maptest::MapTest;
using Cells = std::vector<std::pair<int32_t, int32_t>>;

class PathFinderTest : public MapTest {
 protected:
  // Costs as the ground pass leaves them, then one search.
  TPathResult Search(float sx, float sy, float gx, float gy) {
    CurrentMap->ComputeCosts();
    return SearchAsIs(sx, sy, gx, gy);
  }
  TPathResult SearchAsIs(float sx, float sy, float gx, float gy) {
    PathFinder->Reset();
    PathFinder->LinkNodes();
    TPathResult unit;
    unit.pathStartCol = sx, unit.pathStartRow = sy, unit.pathGoalCol = gx, unit.pathGoalRow = gy;
    PathFinder->FindPath(unit);
    return unit;
  }
  static Cells Steps(const TPathResult& r) {
    Cells out;
    for (int32_t i = 0; i < r.pathLength; ++i) out.push_back({r.PathStepX(i), r.PathStepY(i)});
    return out;
  }
  void SetCost(int32_t x, int32_t y, int32_t cost) { CurrentMap->tiles[x][y]->cost = cost; }
};

TEST_F(PathFinderTest, StraightRunAndNeighbourGoal) {
  LoadGrid({});
  TPathResult r = Search(2, 5, 6, 5);
  EXPECT_EQ(r.pathStatus, PathStatusFound);
  // The start cell is left out and the goal is included, at four bytes a step, so 4 steps make 16
  // bytes.
  EXPECT_EQ(Steps(r), (Cells{{3, 5}, {4, 5}, {5, 5}, {6, 5}}));
  EXPECT_EQ(BankGetSize(r.pathSteps), 16);
  r = Search(2, 5, 2, 6);
  EXPECT_EQ(Steps(r), (Cells{{2, 6}}));
  EXPECT_EQ(r.waypointIndex, 0);
}

struct TFailCase {
  const char* name;
  float sx, sy, gx, gy;
};

TEST_F(PathFinderTest, FailuresReportStatusTwoAndNoCells) {
  LoadGrid({
      "...................",
      "...XXX.............",
      "...X.X.............",
      "...XXX.............",
      "..~................",
  });
  // Valid columns are 0 to 18 and rows 0 to 15. A goal of -0.5 would truncate to column 0, so it
  // fails only if the bounds are tested before the fraction is dropped. The last goal, (4, 2), is
  // open ground inside a ring of blocks.
  const TFailCase cases[] = {
      {"start is goal", 4, 4, 4, 4},
      {"start left of grid", -1, 5, 3, 5},
      {"start right of grid", 19, 5, 3, 5},
      {"goal below grid", 3, 5, 3, 16},
      {"goal fraction outside", 3, 5, -0.5f, 5},
      {"goal on a block", 0, 1, 3, 1},
      {"goal on water next to start", 1, 4, 2, 4},
      {"goal walled in", 0, 0, 4, 2},
  };
  for (const TFailCase& c : cases) {
    TPathResult r;
    r.pathLength = 7;
    r = Search(c.sx, c.sy, c.gx, c.gy);
    EXPECT_EQ(r.pathStatus, PathStatusFailed) << c.name;
    EXPECT_EQ(r.pathLength, 0) << c.name;
    EXPECT_EQ(BankGetSize(r.pathSteps), 0) << c.name;
  }
}

TEST_F(PathFinderTest, BeforeAnyGridEverySearchFails) {
  PathFinder = std::make_shared<TPathFinder>();
  TPathResult unit;
  unit.pathGoalCol = 1;
  PathFinder->Reset();
  PathFinder->FindPath(unit);
  EXPECT_EQ(unit.pathStatus, PathStatusFailed);
}

// Equal f: the node opened first wins, and "down" is opened before "up".
TEST_F(PathFinderTest, TiesGoToTheNodeOpenedFirst) {
  LoadGrid({
      "...................",
      ".#.................",
  });
  // The brick straight ahead costs 100 and a way round costs 4 * 15 = 60. The ways above and below
  // mirror each other, so their f is equal.
  TPathResult r = Search(0, 1, 2, 1);
  EXPECT_EQ(Steps(r), (Cells{{0, 2}, {1, 2}, {2, 2}, {2, 1}}));
}

// The search stops as soon as the goal is opened, even though a cheaper way (cost-free cells
// round the walls) would have lowered the goal's g later.
TEST_F(PathFinderTest, StopsWhenTheGoalIsFirstOpened) {
  LoadGrid({
      ".....s.............",
      ".XXXXX.............",
      ".XXXXX.............",
  });
  // An adjustment of 15 brings ground down to 0, so the long way costs only the goal's own 30,
  // against 4 * 15 + 30 = 90 for the straight one.
  for (auto [x, y] : Cells{{0, 1},
                           {0, 2},
                           {0, 3},
                           {1, 3},
                           {2, 3},
                           {3, 3},
                           {4, 3},
                           {5, 3},
                           {6, 3},
                           {6, 2},
                           {6, 1},
                           {6, 0}})
    CurrentMap->costAdjust[x][y] = 15;
  // The estimate is 10 for each cell still to go. (4, 0) has f = 60 + 10 = 70 and is taken before
  // (0, 3) at 0 + 80, so the straight run opens the goal first.
  TPathResult r = Search(0, 0, 5, 0);
  EXPECT_EQ(r.pathStatus, PathStatusFound);
  EXPECT_EQ(Steps(r), (Cells{{1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 0}}));
}

// With every open node above 5000 (the start boxed in by units at 4990) the nodes are taken in
// the order they were opened: the path runs straight through the brick, not round it.
TEST_F(PathFinderTest, AboveFiveThousandTheOpenListIsFirstInFirstOut) {
  LoadGrid({
      "...................",
      "...................",
      "...................",
      "...................",
      "...................",
      ".......#...........",
  });
  CurrentMap->ComputeCosts();
  // With the estimate added, these four start at 5020 or more. By cost alone the five cells round
  // the brick (75) would beat the three through it (130).
  for (auto [x, y] : Cells{{4, 5}, {6, 5}, {5, 6}, {5, 4}}) SetCost(x, y, 4990);
  TPathResult r = SearchAsIs(5, 5, 9, 5);
  EXPECT_EQ(r.pathStatus, PathStatusFound);
  EXPECT_EQ(Steps(r), (Cells{{6, 5}, {7, 5}, {8, 5}, {9, 5}}));
}

TEST_F(PathFinderTest, UnitCellsCanBeTheGoalButMarkedNearGoalCellsCannot) {
  LoadGrid({});
  CurrentMap->ComputeCosts();
  SetCost(6, 5, 4990);
  TPathResult r = SearchAsIs(2, 5, 6, 5);
  EXPECT_EQ(r.pathStatus, PathStatusFound);
  EXPECT_EQ(r.pathLength, 4);
  // A cost of 5000 bars a cell even as the goal, while 4990 only makes it expensive.
  SetCost(6, 5, 5000);
  r = SearchAsIs(2, 5, 6, 5);
  EXPECT_EQ(r.pathStatus, PathStatusFailed);
}

TEST_F(PathFinderTest, StartCostIsNotLookedAtAndFractionsTruncate) {
  LoadGrid({});
  CurrentMap->ComputeCosts();
  SetCost(2, 5, 5000);
  TPathResult r = SearchAsIs(2.9f, 5.5f, 4, 5);
  EXPECT_EQ(Steps(r), (Cells{{3, 5}, {4, 5}}));
}

TEST_F(PathFinderTest, NodesLinkToTheirNeighboursInOrder) {
  LoadGrid({});
  PathFinder->Reset();
  PathFinder->LinkNodes();
  TNode* corner = PathFinder->GetNode(0, 0);
  ASSERT_NE(corner, nullptr);
  // The order is left, right, down, up, with null past an edge; the tie test above relies on down
  // coming before up.
  EXPECT_EQ(corner->neighbours[0], nullptr);
  EXPECT_EQ(corner->neighbours[1], PathFinder->GetNode(1, 0));
  EXPECT_EQ(corner->neighbours[2], PathFinder->GetNode(0, 1));
  EXPECT_EQ(corner->neighbours[3], nullptr);
  EXPECT_EQ(PathFinder->GetNode(19, 0), nullptr);
  EXPECT_EQ(PathFinder->GetNode(0, 16), nullptr);
  // Columns plus rows, ten for each: (18 + 15) * 10.
  EXPECT_EQ(PathFinder->Heuristic(*corner, *PathFinder->GetNode(18, 15)), 330);
}

}  // namespace
