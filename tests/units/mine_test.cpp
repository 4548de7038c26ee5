/*
 * Checks where random mines may lie and which units set one off. Each test builds its field by
 * hand, calls PlaceRandomMines or UpdateMines, and reads the outcome from the shared MineList and
 * UnitList.
 */
#include <set>
#include <utility>

#include "units/bonus_fixture.h"

namespace {

using unittest::BonusTest;

TEST_F(BonusTest, MinesLieOnlyOnOpenCellsWithoutTurrets) {
  WallEverything();
  CurrentMap->tiles[3][3] = std::make_unique<TGroundTile>();
  CurrentMap->tiles[4][4] = std::make_unique<TIceTile>();
  CurrentMap->tiles[6][6] = std::make_unique<TSwampTile>();
  AddTurret(7, 7);  // stands in (6, 6)
  // Twenty mines are asked for but two cells qualify, so the call must end with fewer than
  // requested.
  PlaceRandomMines(20);
  std::set<std::pair<int32_t, int32_t>> cells;
  for (const auto& mine : MineList) cells.emplace(mine->x / 48, mine->y / 48);
  EXPECT_EQ(cells.size(), static_cast<size_t>(MineList.Length())) << "one mine a cell";
  EXPECT_EQ(cells, (std::set<std::pair<int32_t, int32_t>>{{3, 3}, {4, 4}}));
  EXPECT_EQ(MineList.First()->damage, 40);
}

TEST_F(BonusTest, NoOpenCellLaysNoMine) {
  WallEverything();
  PlaceRandomMines(5);
  EXPECT_EQ(MineList.Length(), 0);
}

TEST_F(BonusTest, OnlyEnemyTanksWithin24PixelsSetAMineOff) {
  struct TCase {
    const char* who;
    float dx;
    bool fires;
  };
  // clang-format off
  const TCase cases[] = {
      {"enemy",  23.0f, true},
      {"enemy",  24.0f, false},
      {"player", 0,     false},
      {"turret", 0,     false},
  };
  // clang-format on
  for (const TCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.who << " " << c.dx);
    // The 24 px case leaves its enemy and mine behind; uncleared, that mine would be counted in
    // the next case.
    UnitList.Clear();
    MineList.Clear();
    // (240, 240) is the mine's corner and (264, 264) its centre, which is also the centre of a
    // unit in cell (6, 6), so dx is the distance between centres.
    SpawnMine(240, 240, 40);
    std::shared_ptr<TUnit> unit;
    if (std::string(c.who) == "enemy") unit = AddEnemy(6, 6);
    if (std::string(c.who) == "player") unit = AddPlayer1(6, 6);
    if (std::string(c.who) == "turret") unit = AddTurret(6, 6);
    unit->x += c.dx;
    UpdateMines();
    EXPECT_EQ(MineList.Length(), c.fires ? 0 : 1);
    EXPECT_EQ(UnitList.Contains(unit.get()), !c.fires)
        << "40 damage destroys an enemy at full strength";
  }
}

// The enemies at 0 and 20 px must both be hit, so the mine may not stop at its first victim.
TEST_F(BonusTest, EveryEnemyInReachTakesTheMine) {
  SpawnMine(240, 240, 40);
  auto first = AddEnemy(6, 6);
  auto second = AddEnemy(6, 6);
  second->y -= 20;
  auto far = AddEnemy(8, 6);
  UpdateMines();
  EXPECT_FALSE(UnitList.Contains(first.get()));
  EXPECT_FALSE(UnitList.Contains(second.get()));
  EXPECT_TRUE(UnitList.Contains(far.get()));
  EXPECT_EQ(MineList.Length(), 0);
}

}  // namespace
