/*
 * Loads small maps, computes the cost of every cell and reads the results back from the tiles. A
 * cost starts from a base for the tile kind, less the map's own adjustment, plus 35 for each
 * player whose line of fire covers the cell and 50 for each turret near it; 5000 marks a blocked
 * cell. Units and lines of fire come in through the CostSources callbacks, so a test installs
 * those before it calls ComputeCosts.
 */
#include "map_fixture.h"

namespace {

using maptest::MapTest;

class PathCostTest : public MapTest {
 protected:
  int32_t Cost(int32_t x, int32_t y) { return CurrentMap->tiles[x][y]->cost; }
  std::vector<TCostUnit> units;
  std::vector<std::shared_ptr<TPathResult>> paths;
  // Cells count from 0 but positions are one cell further on, so cell 1 becomes 96. The unit gets
  // a bare pointer to its path, so the paths list keeps the shared one alive.
  void AddUnit(int32_t x0, int32_t y0, int32_t team,
               const std::shared_ptr<TPathResult>& path = nullptr) {
    units.push_back(
        {static_cast<float>((x0 + 1) * 48), static_cast<float>((y0 + 1) * 48), team, path.get()});
    if (path) paths.push_back(path);
  }
  void UseUnits() {
    CostSources.listUnits = [this](std::vector<TCostUnit>& out) { out = units; };
  }
};

TEST_F(PathCostTest, BaseCostsAdjustmentsAndClamping) {
  LoadGrid({"X#~Rhisn."});
  CurrentMap->costAdjust[8][1] = 20;
  CurrentMap->costAdjust[8][2] = 255;
  CurrentMap->costAdjust[0][0] = 200;
  CurrentMap->costAdjust[1][0] = 40;
  CurrentMap->ComputeCosts();
  // Adjustments are subtracted: brick is 100 - 40 = 60, the block stays at 5000 despite its 200,
  // and ground at 15 - 20 stops at 0.
  const int32_t expected[] = {5000, 60, 5000, 0, 5000, 10, 30, 15, 15};
  for (int32_t x = 0; x < 9; ++x) EXPECT_EQ(Cost(x, 0), expected[x]) << "cell " << x;
  EXPECT_EQ(Cost(8, 1), 0);
  EXPECT_EQ(Cost(8, 2), 0);
}

TEST_F(PathCostTest, LinesOfFireOfBothPlayers) {
  LoadGrid({"#X"});
  // Player 1 covers column 0, player 2 row 0; a paralysed player would answer false.
  CostSources.lineOfFire = [](int32_t player, int32_t x, int32_t y) {
    return player == 1 ? x == 0 : y == 0;
  };
  CurrentMap->ComputeCosts();
  // Brick at 100 plus 35 for each of the two players; one player over ground gives 15 + 35 = 50.
  EXPECT_EQ(Cost(0, 0), 170);
  EXPECT_EQ(Cost(0, 5), 50);
  EXPECT_EQ(Cost(5, 0), 50);
  EXPECT_EQ(Cost(1, 0), 5000);
  EXPECT_EQ(Cost(5, 5), 15);
}

TEST_F(PathCostTest, TurretSquaresAreClippedAtColumnAndRowZeroOnly) {
  LoadGrid({"", "", "", ".~"});
  AddUnit(1, 1, 2);
  AddUnit(18, 15, 2);
  UseUnits();
  CurrentMap->ComputeCosts();
  EXPECT_EQ(Cost(1, 1), 4990);
  EXPECT_EQ(Cost(2, 2), 65);
  EXPECT_EQ(Cost(3, 3), 65);
  EXPECT_EQ(Cost(1, 3), 5000);  // water inside the square
  // The square reaches two cells each way, here -1 to 3, yet column 0 and row 0 keep the plain 15.
  for (int32_t i = 0; i <= 3; ++i) {
    EXPECT_EQ(Cost(0, i), 15);
    EXPECT_EQ(Cost(i, 0), 15);
  }
  EXPECT_EQ(Cost(16, 15), 65);
  EXPECT_EQ(Cost(18, 13), 65);
  EXPECT_EQ(Cost(18, 15), 4990);
}

TEST_F(PathCostTest, OverlappingTurretsRaiseAnEarlierTurretTo4999) {
  LoadGrid({});
  AddUnit(5, 5, 2);
  AddUnit(7, 5, 2);
  UseUnits();
  CurrentMap->ComputeCosts();
  EXPECT_EQ(Cost(6, 5), 115);
  // The second turret adds 50 to the first one's 4990, and 5040 is cut to 4999, still below a
  // blocked cell. The second turret's own cell is set last and stays at 4990.
  EXPECT_EQ(Cost(5, 5), 4999);
  EXPECT_EQ(Cost(7, 5), 4990);
}

TEST_F(PathCostTest, EnemiesNearTheEndOfTheirPathBlockTheirCell) {
  LoadGrid({});
  auto pathTo = [](std::vector<std::pair<int32_t, int32_t>> cells) {
    auto p = std::make_shared<TPathResult>();
    p->pathStatus = PathStatusFound;
    p->pathLength = static_cast<int32_t>(cells.size());
    BankSetSize(p->pathSteps, 4 * p->pathLength);
    for (size_t i = 0; i < cells.size(); ++i) {
      BankWriteU16(p->pathSteps, static_cast<int32_t>(4 * i), cells[i].first);
      BankWriteU16(p->pathSteps, static_cast<int32_t>(4 * i + 2), cells[i].second);
    }
    return p;
  };
  auto path = pathTo({{1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 0}});
  AddUnit(4, 0, 1, path);      // second to last
  AddUnit(3, 0, 1, path);      // third to last
  AddUnit(2, 0, 1, path);      // earlier
  AddUnit(4, 0 + 4, 0, path);  // a player's path fields are never read
  // Cell (7, 7) is second to last on this path, so only the failed status keeps it from 5000.
  auto failed = pathTo({{7, 7}, {8, 7}});
  failed->pathStatus = PathStatusFailed;
  AddUnit(7, 7, 1, failed);
  AddUnit(9, 9, 1, pathTo({{9, 9}}));  // one-cell path: n - 2 does not exist
  UseUnits();
  CurrentMap->ComputeCosts();
  EXPECT_EQ(Cost(4, 0), 5000);
  EXPECT_EQ(Cost(3, 0), 5000);
  EXPECT_EQ(Cost(2, 0), 4990);
  EXPECT_EQ(Cost(4, 4), 4990);
  EXPECT_EQ(Cost(7, 7), 4990);
  EXPECT_EQ(Cost(9, 9), 4990);
}

TEST_F(PathCostTest, StructureCellsCost5000AndBrokenWallsCost15) {
  mapfile::TMapFileData m = maptest::PlainMap();
  m.tileSet = 3;
  // Stored positions count from 1, so this one covers cells 4 to 6 and its centre is (5, 5).
  m.decorations = {{5, 5, mapfile::DecorationStruct02}};  // 3 x 3, only the centre blocked
  m.Code(10, 10) = mapfile::CodeBrick;
  Load(m);
  CurrentMap->ComputeCosts();
  EXPECT_EQ(Cost(5, 5), 5000);
  EXPECT_EQ(Cost(4, 4), 15);
  EXPECT_EQ(CurrentMap->HitTile(10, 10, 20), 0);
  EXPECT_EQ(Cost(10, 10), 15);
  EXPECT_EQ(CurrentMap->tiles[10][10]->kind, TileKindGround);
}

}  // namespace
