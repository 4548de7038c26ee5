/*
 * Checks the walls that fortifying the base puts around its radars. FortifyBase turns the ring
 * cells into blocks, and UnfortifyBase, called directly or through UpdateBonuses once the time is
 * over, leaves brick there. The tests read the outcome from tile kinds, unit hit points and the
 * dust in EffectList.
 */
#include <array>
#include <utility>

#include "units/bonus_fixture.h"

namespace {

using unittest::BonusTest;

// Gives the eight neighbours of a cell without the centre. There is no range check: Ring(9, 15)
// yields row 16, so its caller must skip cells below the grid.
constexpr std::array<std::pair<int32_t, int32_t>, 8> Ring(int32_t c, int32_t r) {
  return {{{c - 1, r - 1},
           {c, r - 1},
           {c + 1, r - 1},
           {c - 1, r},
           {c + 1, r},
           {c - 1, r + 1},
           {c, r + 1},
           {c + 1, r + 1}}};
}

TEST_F(BonusTest, FortificationWallsTheRadarRingAndBrickReplacesIt) {
  // Radars at (5, 5) and, on the bottom edge, (9, 15).
  LoadRows({"", "", "", "", "", ".....R", "....~"});
  Advance(500);
  FortifyBase();
  EXPECT_EQ(BaseFortified, 1);
  EXPECT_EQ(BaseFortifiedUntil, GameMillisecs() + 20000);
  for (const auto& [x, y] : Ring(5, 5)) EXPECT_EQ(KindAt(x, y), TileKindBlock) << x << "," << y;
  for (const auto& [x, y] : Ring(9, 15))
    if (y < MapHeight) EXPECT_EQ(KindAt(x, y), TileKindBlock) << x << "," << y;
  EXPECT_EQ(KindAt(5, 5), TileKindRadar);
  // Eight cells around (5, 5) plus the five in-grid neighbours of (9, 15) make 13.
  EXPECT_GE(EffectList.Length(), 13) << "dust over every replaced cell";

  UnfortifyBase();
  EXPECT_EQ(BaseFortified, 0);
  for (const auto& [x, y] : Ring(5, 5)) {
    ASSERT_EQ(KindAt(x, y), TileKindBrick);
    EXPECT_EQ(static_cast<TBrickTile*>(CurrentMap->TileAt(x, y))->hitPoints, 20);
  }
  EXPECT_EQ(KindAt(4, 6), TileKindBrick) << "whatever it was before";
}

TEST_F(BonusTest, TheFortificationEndsAtTheFirstBonusPassAfter20Seconds) {
  FortifyBase();
  Advance(10000);
  FortifyBase();  // a second "defend" moves the end
  // The second call moved the end to 10000 + 20000 = 30000 ms after the start. This step lands
  // exactly on it, and the wall falls only once the clock is past it.
  Advance(20000);
  UpdateBonuses();
  EXPECT_EQ(BaseFortified, 1) << "20000 ms after the second: not yet";
  EXPECT_EQ(KindAt(9, 14), TileKindBlock);
  Advance(1);
  UpdateBonuses();
  EXPECT_EQ(BaseFortified, 0);
  EXPECT_EQ(KindAt(9, 14), TileKindBrick);
}

TEST_F(BonusTest, TouchingRadarTilesAreKept) {
  LoadRows({"", "", "", "", "", ".....RR"});
  FortifyBase();
  EXPECT_EQ(KindAt(5, 5), TileKindRadar);
  EXPECT_EQ(KindAt(6, 5), TileKindRadar);
  EXPECT_EQ(KindAt(7, 5), TileKindBlock);
}

TEST_F(BonusTest, FortificationDamagesEachUnitInTheRingOnce) {
  LoadRows({"", "", "", "", "", ".....R.R"});
  auto enemy = AddEnemy(2, 2);
  auto big = AddTank(12, 12, TeamEnemies);
  big->maxHp = big->hp = 500;
  // The enemy in a ring cell; the big tank in three ring cells of both radars at once.
  CurrentMap->TileAt(4, 4)->occupant = enemy;
  // With radars at (5, 5) and (7, 5), column 6 belongs to both rings, so big is met six times.
  // Losing 100 and not 600 shows that a unit is hit once per fortification.
  for (const auto& cell : {std::pair{6, 4}, std::pair{6, 5}, std::pair{6, 6}})
    CurrentMap->TileAt(cell.first, cell.second)->occupant = big;
  FortifyBase();
  EXPECT_FALSE(UnitList.Contains(enemy.get()));
  EXPECT_EQ(big->hp, 400);
  UnfortifyBase();
  EXPECT_EQ(big->hp, 400) << "occupants are those of the frame; none marked since";
}

TEST_F(BonusTest, ReplaceTileOutsideTheGridDoesNothing) {
  for (const auto& [x, y] :
       {std::pair{-1, 0}, std::pair{0, -1}, std::pair{MapWidth, 0}, std::pair{0, MapHeight}})
    ReplaceTile(x, y, 2);
  EXPECT_EQ(EffectList.Length(), 0);
  ReplaceTile(0, 0, 2);
  EXPECT_EQ(KindAt(0, 0), TileKindBlock);
}

}  // namespace
