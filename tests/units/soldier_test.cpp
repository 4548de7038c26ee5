/*
 * Tests the foot soldiers: being crushed, fleeing, standing still in a time stop, dying to
 * explosion rings and being placed on a map. Soldiers live in SoldierList and act in their own
 * Update, which looks at the units in UnitList. An explosion ring just sets killed, and the
 * soldier leaves the list in his next Update.
 */
#include "units/bonus_fixture.h"

namespace {

using unittest::BonusTest;

class SoldierTest : public BonusTest {
 protected:
  // A soldier standing in 0-based cell (5, 5) with his point at (250, 250).
  std::shared_ptr<TSoldier> Soldier() {
    SpawnSoldier(240, 240);
    auto soldier = SoldierList.Last();
    // Fixed offsets make the distances below exact; they are measured from this point, not from
    // the cell corner.
    soldier->offsetX = soldier->offsetY = 10;
    return soldier;
  }
  // A unit whose centre lies at (cx, cy).
  static std::shared_ptr<TUnit> UnitCentredAt(float cx, float cy, int32_t team = TeamEnemies) {
    auto unit = AddTank(1, 1, team);
    // A unit's position is the lower right corner of its cell, 24 pixels past the centre.
    unit->x = cx + 24;
    unit->y = cy + 24;
    return unit;
  }
};

TEST_F(SoldierTest, AUnitWithin20PixelsCrushesHimAndIsCredited) {
  for (const float d : {20.0f, 20.1f}) {
    SCOPED_TRACE(d);
    UnitList.Clear();
    SoldierList.Clear();
    auto soldier = Soldier();
    // A turret's team is used, so being crushed does not depend on an enemy or a player.
    auto unit = UnitCentredAt(250 + d, 250, TeamTurrets);
    soldier->Update();
    const bool crushed = d <= 20.0f;
    EXPECT_EQ(SoldierList.Length(), crushed ? 0 : 1);
    EXPECT_EQ(unit->levelScore, crushed ? 1 : 0);
    EXPECT_EQ(unit->bloodTracks, crushed ? 3 : 0);
  }
}

TEST_F(SoldierTest, HeFleesToTheNeighbourFarthestFromTheNearestUnit) {
  auto soldier = Soldier();
  UnitCentredAt(150, 250);
  UnitCentredAt(700, 700);
  // The nearest unit is 100 pixels to his left, so he picks the cell to his right. This update
  // chooses the target and the next one takes the first step.
  soldier->Update();
  EXPECT_EQ(soldier->targetX, 288);
  EXPECT_EQ(soldier->targetY, 240);
  EXPECT_EQ(soldier->angle, 90);
  soldier->Update();
  EXPECT_EQ(soldier->x, 241) << "one pixel a frame";
}

TEST_F(SoldierTest, WalledInHeStaysCalmOrAlarmed) {
  // The four side cells are walls while the diagonal ones stay open, so staying put also shows
  // that he does not slip out diagonally.
  LoadRows({"", "", "", "", ".....#", "....#.#", ".....#"});
  auto soldier = Soldier();
  for (int32_t i = 0; i < 20; ++i) soldier->Update();
  EXPECT_EQ(soldier->x, 240);
  UnitCentredAt(150, 250);
  soldier->Update();
  EXPECT_EQ(soldier->targetX, 240);
  EXPECT_EQ(soldier->targetY, 240);
}

TEST_F(SoldierTest, InATimeStopHeStandsButStillDies) {
  auto soldier = Soldier();
  TimeStopActive = 1;
  // Close enough to frighten him at any other time, yet his target must not change.
  auto unit = UnitCentredAt(150, 250);
  for (int32_t i = 0; i < 5; ++i) soldier->Update();
  EXPECT_EQ(soldier->targetX, 240);
  soldier->killed = 1;  // as an explosion ring marks him
  soldier->Update();
  EXPECT_EQ(SoldierList.Length(), 0);
  EXPECT_EQ(unit->levelScore, 0) << "the ring's kill credits nobody";
}

TEST_F(SoldierTest, AnExplosionRingMarksOnlyTheNearestSoldierWithin40Pixels) {
  auto ringAt = [](float x, float y) {
    auto ring = std::make_shared<TExplosionRing>();
    ring->x = x;
    ring->y = y;
    EffectList.Append(ring);
  };
  auto first = Soldier();
  auto twin = Soldier();
  auto other = Soldier();
  other->x = 480;
  // This ring is 39.9 pixels from the first two soldiers, who share a point. The next one is
  // exactly 40 from the third.
  ringAt(250, 289.9f);
  ringAt(490, 290);
  // A plain effect in the list must be passed over.
  EffectList.Append(std::make_shared<TEffect>());
  ExplosionRingsKillSoldiers();
  EXPECT_EQ(first->killed, 1);
  EXPECT_EQ(twin->killed, 0) << "of equally near ones the first";
  EXPECT_EQ(other->killed, 0) << "exactly 40 px survives";
  EXPECT_EQ(SoldierList.Length(), 3) << "they die in their own update";
}

TEST_F(SoldierTest, PopulatePlacesFortyOnOpenCellsOnlyWhenTheSettingIsOn) {
  WallEverything();
  CurrentMap->tiles[2][2] = std::make_unique<TGroundTile>();
  CurrentMap->tiles[3][2] = std::make_unique<TGroundTile>();
  AddTurret(4, 3);  // stands in (3, 2)
  Settings.soldiersBox = 0;
  PopulateSoldiers();
  EXPECT_EQ(SoldierList.Length(), 0);
  Settings.soldiersBox = 1;
  PopulateSoldiers();
  // All forty share the single free cell, (2, 2) at 96, so a cell has no limit of one soldier.
  ASSERT_EQ(SoldierList.Length(), 40);
  for (const auto& s : SoldierList) {
    EXPECT_EQ(s->x, 96);
    EXPECT_EQ(s->y, 96);
  }
  SoldierList.Clear();
  WallEverything();
  PopulateSoldiers();
  EXPECT_EQ(SoldierList.Length(), 0) << "no open cell: none placed, no endless search";
}

}  // namespace
