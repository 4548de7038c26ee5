/*
 * Drives bombers and their bombs through 25 ms frames and checks where they fly, when they act,
 * what they hit and what they draw. Advance alone jumps the clock without updating anything, so a
 * test can skip most of a fall and let the next Frame, which adds 25 ms of its own, see the new
 * age. The timers fire strictly after their limit, which is why many tests check one frame that
 * does nothing and then the next. Aircraft and bombs live in global lists, so tests that loop over
 * cases clear them between rounds.
 */
#include "effects/aircraft_fixture.h"

namespace {

using unittest::AircraftTest;

class BomberTest : public AircraftTest {
 protected:
  // A bomb at (x, y) that does not drift.
  static std::shared_ptr<TBomb> StillBomb(int32_t x, int32_t y, int32_t nukeFlag) {
    // The two zeros before the nuke flag are the drift's angle and speed.
    SpawnBomb(x, y, BombFallMs, BombRadius, BombDamage, FireRamp, 0, 0, nukeFlag);
    // Taking the last entry relies on the list keeping spawn order, newest at the end.
    return AllOf<TBomb>(BombAndCrateList).back();
  }
  // Gives -1 for a tile that is not brick, so a destroyed brick can be told from a damaged one.
  static int32_t BrickHp(int32_t col, int32_t row) {
    const auto* brick = dynamic_cast<const TBrickTile*>(CurrentMap->TileAt(col, row));
    return brick ? brick->hitPoints : -1;
  }
};

// Both coordinates must lie in the outer bands: (-100, 400) is off the left side but level with
// the screen, so it fails.
bool BeyondACorner(int32_t x, int32_t y) {
  const bool sideX = (x >= -256 && x <= 0) || (x >= 1024 && x <= 1280);
  const bool sideY = (y >= -192 && y <= 0) || (y >= 768 && y <= 960);
  return sideX && sideY;
}

TEST_F(BomberTest, BomberEntersBeyondACornerAndHeadsForTheCentre) {
  // The corner and heading vary from spawn to spawn, so the ranges are checked over many of them.
  for (int32_t i = 0; i < 40; ++i) {
    SpawnBonusBomber(500, 5, 0);
    auto bomber = AllOf<TBonusBomber>(AircraftList).back();
    EXPECT_TRUE(BeyondACorner(bomber->x, bomber->y)) << bomber->x << ", " << bomber->y;
    EXPECT_EQ(bomber->startX, bomber->x);
    EXPECT_EQ(bomber->startY, bomber->y);
    // The bearing from the bomber to the screen centre (512, 384); the heading may stray 10
    // degrees either way.
    const float a =
        Atan2Degrees(static_cast<float>(384 - bomber->y), static_cast<float>(512 - bomber->x));
    EXPECT_GE(bomber->heading, TruncToInt(a - 10));
    EXPECT_LE(bomber->heading, TruncToInt(a + 10));
    EXPECT_EQ(bomber->speed, 7);
    EXPECT_EQ(bomber->bombIntervalMs, 450);
  }
}

TEST_F(BomberTest, AirStrikeReleasesFiveBombsOnItsPathThenLeaves) {
  SpawnBonusBomber(500, 5, 0);
  // This reference keeps the bomber readable after the list has dropped it, which the checks after
  // the loop need.
  auto bomber = AllOf<TBonusBomber>(AircraftList).front();
  const int32_t called = GameMillisecs();
  std::vector<int32_t> releasedAt;
  for (int32_t frame = 0; frame < 400 && AircraftList.Length() > 0; ++frame) {
    const int32_t x = bomber->x, y = bomber->y;
    const size_t before = AllOf<TBomb>(BombAndCrateList).size();
    Frame();
    // The position is a whole number cut down every frame, so the expected step starts from the
    // last truncated place; summing exact 7-pixel steps would drift away from it.
    EXPECT_EQ(bomber->x, TruncToInt(static_cast<float>(x) +
                                    CosDegrees(static_cast<float>(bomber->heading)) * 7));
    EXPECT_EQ(bomber->y, TruncToInt(static_cast<float>(y) +
                                    SinDegrees(static_cast<float>(bomber->heading)) * 7));
    const auto bombs = AllOf<TBomb>(BombAndCrateList);
    // A growing list marks a release. No bomb leaves the list to hide one, since the first lasts
    // 3500 ms beyond its release at 525 ms and the fifth is out by 2425 ms.
    if (bombs.size() <= before || releasedAt.size() == 5) continue;
    const auto& bomb = bombs.back();
    releasedAt.push_back(GameMillisecs() - called);
    // Released where the bomber was before this frame's move.
    EXPECT_EQ(bomb->x, static_cast<float>(x));
    EXPECT_EQ(bomb->y, static_cast<float>(y));
    EXPECT_EQ(bomb->angle, bomber->heading);
    EXPECT_EQ(bomb->speed, 3);
    EXPECT_EQ(bomb->radius, 300);
    EXPECT_EQ(bomb->damage, 5);
    EXPECT_EQ(bomb->fall, 3500.0f);
    EXPECT_EQ(bomb->nukeFlag, 0);
    EXPECT_EQ(bomb->serial, static_cast<int32_t>(releasedAt.size()));
  }
  // The first after the 500 ms delay, then one every 450 ms, both strictly, at 25 ms a frame.
  EXPECT_EQ(releasedAt, (std::vector<int32_t>{525, 1000, 1475, 1950, 2425}));
  EXPECT_EQ(bomber->bombsDropped, 5);
  EXPECT_EQ(bomber->gone, 1);
  EXPECT_EQ(AircraftList.Length(), 0);
  // The bomber leaves by its distance from the entry point; the bound allows one 7-pixel step of
  // slack.
  EXPECT_GT(Distance(static_cast<float>(bomber->x), static_cast<float>(bomber->y),
                     static_cast<float>(bomber->startX), static_cast<float>(bomber->startY)),
            1992 - 7.0f);
}

TEST_F(BomberTest, NukeBomberDropsOneNukeAfter1600Ms) {
  SpawnBonusBomber(1600, 1, 1);
  const int32_t called = GameMillisecs();
  int32_t releasedAt = -1;
  // The 100 frames cover 2500 ms: long enough for a second bomb to show, too short for the first
  // to finish and leave the list.
  for (int32_t frame = 0; frame < 100; ++frame) {
    Frame();
    if (releasedAt < 0 && !AllOf<TBomb>(BombAndCrateList).empty())
      releasedAt = GameMillisecs() - called;
  }
  EXPECT_EQ(releasedAt, 1625);
  const auto bombs = AllOf<TBomb>(BombAndCrateList);
  ASSERT_EQ(bombs.size(), 1u);
  EXPECT_EQ(bombs.front()->nukeFlag, 1);
}

TEST_F(BomberTest, ImpactHitsBricksOfThePlusOrTheBlock) {
  // The bricks fill columns and rows 4 to 6, with the bomb over the middle of tile (5, 5) at 5 *
  // 48 + 24 = 264.
  const std::vector<std::string> rows = {"", "", "", "", "....###", "....###", "....###"};
  struct TCase {
    int32_t nukeFlag;
    int32_t centre, plus, corner;  // brick hit points after the impact; -1 no longer brick
  };
  // A plain bomb takes 10 of a brick's 20 points from the centre and its four side neighbours and
  // spares the corners; a nuke clears all nine tiles.
  const TCase cases[] = {{0, 10, 10, 20}, {1, -1, -1, -1}};
  for (const TCase& c : cases) {
    LoadRows(rows);
    StillBomb(5 * 48 + 24, 5 * 48 + 24, c.nukeFlag);
    Advance(3000);
    Frame();
    EXPECT_EQ(BrickHp(5, 5), c.centre) << c.nukeFlag;
    for (const auto& [dc, dr] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}})
      EXPECT_EQ(BrickHp(5 + dc, 5 + dr), c.plus) << c.nukeFlag << " " << dc << "," << dr;
    for (const auto& [dc, dr] : {std::pair{1, 1}, {-1, -1}, {1, -1}, {-1, 1}})
      EXPECT_EQ(BrickHp(5 + dc, 5 + dr), c.corner) << c.nukeFlag << " " << dc << "," << dr;
    ClearAircraftLists();
  }
}

TEST_F(BomberTest, ImpactComesOnceAfterTheFallAndTheDamagePass500MsLater) {
  LoadRows({"", "", "", "", "", "....#"});
  auto bomb = StillBomb(4 * 48 + 24, 5 * 48 + 24, 0);
  // 2975 + 25 makes an age of exactly 3000 ms, which is not yet past the fall; the second frame,
  // at 3025, strikes.
  Advance(2975);
  Frame();
  EXPECT_EQ(bomb->exploded, 0);
  EXPECT_EQ(BrickHp(4, 5), 20);
  Frame();
  EXPECT_EQ(bomb->exploded, 1);
  EXPECT_EQ(BrickHp(4, 5), 10);
  // Nineteen frames bring the age from 3025 to 3500 ms, still not past the damage pass's limit;
  // the next one is.
  Frames(19);
  EXPECT_EQ(BrickHp(4, 5), 10);
  EXPECT_EQ(bomb->done, 0);
  Frame();
  EXPECT_EQ(bomb->done, 1);
  EXPECT_EQ(BombAndCrateList.Length(), 0);
}

TEST_F(BomberTest, BombsOutsideTheGridHitNothing) {
  // The negative points lie more than one tile out because the division truncates toward zero: -60
  // / 48 gives -1, while -5 / 48 would give tile 0, inside the grid.
  for (const auto& [x, y] :
       {std::pair{-60, 100}, {100, -60}, {19 * 48 + 5, 100}, {100, 16 * 48 + 5}}) {
    auto bomb = StillBomb(x, y, 1);
    Advance(3000);
    Frame();
    EXPECT_EQ(bomb->exploded, 1);
    EXPECT_EQ(bomb->IsBrickAt(TruncToInt(static_cast<float>(x) / 48),
                              TruncToInt(static_cast<float>(y) / 48)),
              0);
    EXPECT_EQ(bomb->CanCraterAt(TruncToInt(static_cast<float>(x) / 48),
                                TruncToInt(static_cast<float>(y) / 48)),
              0);
    ClearAircraftLists();
  }
}

TEST_F(BomberTest, CraterGroundExcludesBrickWaterAndBlock) {
  LoadRows({"#~Xis."});
  // The bomb only gives access to the check, which takes its column and row as arguments.
  auto bomb = StillBomb(0, 0, 0);
  const int32_t expected[] = {0, 0, 0, 1, 1, 1};
  for (int32_t col = 0; col < 6; ++col) EXPECT_EQ(bomb->CanCraterAt(col, 0), expected[col]) << col;
}

TEST_F(BomberTest, DamagePassHitsUnshieldedUnitsInTheRadius) {
  struct TCase {
    const char* name;
    int32_t nukeFlag;
    bool player;
    int32_t team;
    float distance;
    bool shielded;
    int32_t loss;
  };
  // The radius is inclusive, and a nuke doubles it to 600 and raises the damage from 5 to 20. A
  // player takes half of a plain bomb, 5 / 2 = 2, but the full damage of a nuke.
  const TCase cases[] = {
      {"enemy at the radius", 0, false, TeamEnemies, 300, false, 5},
      {"enemy beyond it", 0, false, TeamEnemies, 300.5f, false, 0},
      {"turret", 0, false, TeamTurrets, 10, false, 5},
      {"shielded enemy", 0, false, TeamEnemies, 0, true, 0},
      {"player: half, truncated", 0, true, TeamPlayers, 300, false, 2},
      {"nuke enemy at twice the radius", 1, false, TeamEnemies, 600, false, 20},
      {"nuke player", 1, true, TeamPlayers, 600, false, 20},
      {"nuke beyond", 1, false, TeamEnemies, 600.5f, false, 0},
      {"nuke shielded", 1, true, TeamPlayers, 0, true, 0},
  };
  const float bx = 500, by = 400;
  for (const TCase& c : cases) {
    // Player1Tank holds a reference of its own, so clearing the list alone would leave the last
    // case's player behind.
    UnitList.Clear();
    Player1Tank.reset();
    std::shared_ptr<TUnit> unit =
        c.player ? std::shared_ptr<TUnit>(AddPlayer1(3, 3)) : AddTank(3, 3, c.team);
    // With 50 points even the largest loss of 20 leaves the unit alive and the loss readable.
    unit->hp = unit->maxHp = 50;
    unit->shielded = c.shielded ? 1 : 0;
    unit->x = bx;
    // Offsetting along one axis makes the distance exact, so 300 and 300.5 fall on either side of
    // the limit without rounding.
    unit->y = by + c.distance;
    auto bomb = StillBomb(static_cast<int32_t>(bx), static_cast<int32_t>(by), c.nukeFlag);
    // The frame ends at an age of 3500 ms: past the impact, but not yet past the limit for the
    // damage pass.
    Advance(3475);
    Frame();
    EXPECT_EQ(bomb->exploded, 1) << c.name;
    EXPECT_EQ(unit->hp, 50) << c.name << ": no damage before the pass";
    Frame();
    EXPECT_EQ(bomb->done, 1) << c.name;
    EXPECT_EQ(unit->hp, 50 - c.loss) << c.name;
    Frames(4);
    EXPECT_EQ(unit->hp, 50 - c.loss) << c.name << ": one pass only";
    ClearAircraftLists();
  }
}

TEST_F(BomberTest, BombDriftsOnAfterItsImpact) {
  SpawnBomb(200, 300, BombFallMs, BombRadius, BombDamage, FireRamp, 90, 3, 0);
  auto bomb = AllOf<TBomb>(BombAndCrateList).front();
  float lastY = bomb->y;
  float lastScale = bomb->scale;
  int32_t framesAfterImpact = 0;
  // The frame limit ends the loop if the bomb never finishes; the assertion after it then reports
  // that.
  for (int32_t i = 0; i < 400 && bomb->done == 0; ++i) {
    Frame();
    EXPECT_NEAR(bomb->y - lastY, 3.0f, 1e-3f);
    EXPECT_NEAR(lastScale - bomb->scale, 0.007f, 1e-5f);
    lastY = bomb->y;
    lastScale = bomb->scale;
    if (bomb->exploded != 0) ++framesAfterImpact;
  }
  ASSERT_EQ(bomb->done, 1) << "the bomb never made its damage pass";
  // Frames at ages 3025 to 3525 ms, both included: 500 / 25 + 1 = 21.
  EXPECT_EQ(framesAfterImpact, 21);
  EXPECT_NEAR(bomb->x, 200.0f, 1e-3f);
}

TEST_F(BomberTest, TimeStopFreezesABombWhichThenStrikesAtTheSameAge) {
  auto bomb = StillBomb(300, 300, 0);
  const float released = bomb->createdAt;
  Frames(40);
  StartTimeStop();
  const float scale = bomb->scale;
  const int32_t frame = bomb->frame;
  // 280 frames are 7000 ms, more than twice the fall, so a bomb that still aged would have struck
  // by now.
  Frames(280);
  EXPECT_EQ(bomb->exploded, 0);
  EXPECT_EQ(bomb->scale, scale);
  EXPECT_EQ(bomb->frame, frame);
  // The age is counted from start, which moves forward by the length of the stop.
  EXPECT_EQ(bomb->start, released + 7000);
  TimeStopActive = 0;
  // 1000 ms of age before the stop; the impact comes after 2000 ms more, strictly.
  Frames(80);
  EXPECT_EQ(bomb->exploded, 0);
  Frame();
  EXPECT_EQ(bomb->exploded, 1);
}

TEST_F(BomberTest, ASecondTimeStopKeepsOnlyItsOwnShift) {
  auto bomb = StillBomb(300, 300, 0);
  Frames(20);
  StartTimeStop();
  Frames(80);
  TimeStopActive = 0;
  Frames(20);
  StartTimeStop();
  Frames(40);
  TimeStopActive = 0;
  // Age measured from the release less the second stop only: 4000 - 1000 > 3000 ms.
  EXPECT_EQ(bomb->exploded, 0);
  // Were both stops taken off, the age here would be only 4025 - 3000 = 1025 ms and the bomb would
  // still be falling.
  Frame();
  EXPECT_EQ(bomb->exploded, 1);
}

TEST_F(BomberTest, TimeStopHoldsTheBomberAndRestartsItsDelay) {
  SpawnBonusBomber(500, 5, 0);
  auto bomber = AllOf<TBonusBomber>(AircraftList).front();
  Frames(10);
  const int32_t x = bomber->x, y = bomber->y;
  StartTimeStop();
  Frames(80);
  EXPECT_EQ(bomber->x, x);
  EXPECT_EQ(bomber->y, y);
  EXPECT_EQ(BombAndCrateList.Length(), 0);
  TimeStopActive = 0;
  // The 250 ms flown before the stop do not count: the full 500 ms run again from its end, so 20
  // frames only reach the limit and the 21st releases.
  Frames(20);
  EXPECT_EQ(BombAndCrateList.Length(), 0);
  Frame();
  EXPECT_EQ(BombAndCrateList.Length(), 1);
}

TEST_F(BomberTest, SerialsCountLiveBombsAndDiscardedBombsLeaveTheCount) {
  for (int32_t i = 0; i < 3; ++i) StillBomb(100, 100, 0);
  const auto bombs = AllOf<TBomb>(BombAndCrateList);
  EXPECT_EQ(LiveBombCount, 3);
  EXPECT_EQ(bombs[2]->serial, 3);
  // One update at 3525 ms is past both limits, so the bomb strikes, makes its damage pass and
  // leaves the list in the same frame.
  Advance(3500);
  Frame();
  EXPECT_EQ(BombAndCrateList.Length(), 0);
  EXPECT_EQ(LiveBombCount, 3) << "the test still holds them";
  StillBomb(100, 100, 0);
  // The count follows bomb objects, not list entries: the three held above still count, so the new
  // one is the fourth.
  EXPECT_EQ(AllOf<TBomb>(BombAndCrateList).front()->serial, 4);
}

TEST_F(BomberTest, LevelClearEmptiesBothListsAndTheBombCount) {
  const int32_t before = LiveBombCount;
  SpawnBonusBomber(500, 5, 0);
  SpawnHelicopter(96, 96, 3);
  StillBomb(100, 100, 0);
  SpawnParaCrate(96, 96, 3, 3000, FireRamp);
  StillBomb(200, 100, 1);
  // The crate shares the bombs' list but does not add to their count.
  EXPECT_EQ(LiveBombCount, before + 2);
  ClearAircraftLists();
  EXPECT_EQ(BombAndCrateList.Length(), 0);
  EXPECT_EQ(AircraftList.Length(), 0);
  EXPECT_EQ(LiveBombCount, before);
}

TEST_F(BomberTest, BombDrawsItsClosingShadowAndBodyUntilTheImpact) {
  auto bomb = StillBomb(300, 300, 0);
  auto draws = DrawsOf([] { Frame(); });
  ASSERT_EQ(draws.size(), 2u);
  // 3475 ms left: the shadow 34.75 + 5 px off, at a scale grown from nothing.
  EXPECT_NEAR(draws[0].x, 339.75f, 1e-3f);
  EXPECT_NEAR(draws[0].y, 339.75f, 1e-3f);
  EXPECT_FLOAT_EQ(draws[0].alpha, 0.4f);
  EXPECT_NEAR(draws[0].scaleX, bomb->scale * 25 / 3500, 1e-5f);
  EXPECT_EQ(draws[1].x, 300.0f);
  // The body starts at scale 1.3 and has shrunk by one frame's 0.007.
  EXPECT_NEAR(draws[1].scaleX, 1.3f - 0.007f, 1e-5f);
  EXPECT_FLOAT_EQ(draws[1].alpha, 1.0f);
  StartTimeStop();
  // In a time stop two fainter copies follow the shadow and body.
  EXPECT_EQ(AlphasOf(DrawsOf([] { Frame(); })), (std::vector<float>{0.4f, 1.0f, 0.3f, 0.2f}));
  TimeStopActive = 0;
  Advance(3000);
  // The stopped frame does not age the bomb, so it is now 25 + 3000 + 25 = 3050 ms old; the frame
  // of the impact itself already draws no picture.
  EXPECT_TRUE(DrawsOf([] { Frame(); }).empty());
  EXPECT_EQ(bomb->exploded, 1);
}

TEST_F(BomberTest, BomberDrawsShadowAndBodyWithFadingCopiesInATimeStop) {
  SpawnBonusBomber(500, 5, 0);
  auto bomber = AllOf<TBonusBomber>(AircraftList).front();
  auto draws = DrawsOf([] { Frame(); });
  ASSERT_EQ(draws.size(), 2u);
  // The position is read after the frame, so the bomber is drawn where it has moved to, although
  // it releases bombs from where it was before the move.
  EXPECT_EQ(draws[0].x, static_cast<float>(bomber->x + 50));
  EXPECT_EQ(draws[0].y, static_cast<float>(bomber->y + 40));
  EXPECT_FLOAT_EQ(draws[0].scaleX, 0.4f);
  EXPECT_FLOAT_EQ(draws[0].rotation, static_cast<float>(bomber->heading - 90));
  EXPECT_FLOAT_EQ(draws[1].scaleX, 0.8f);
  StartTimeStop();
  // Here the copies come between shadow and body, so the solid body lands on top; a bomb draws its
  // copies last.
  EXPECT_EQ(AlphasOf(DrawsOf([] { Frame(); })),
            (std::vector<float>{0.35f, 0.4f, 0.3f, 0.2f, 1.0f}));
  // Turn and scale are shared drawing state; left set, they would carry over into whatever is
  // drawn next.
  EXPECT_FLOAT_EQ(DrawRotation(), 0.0f);
  EXPECT_FLOAT_EQ(DrawScaleX(), 1.0f);
}

}  // namespace
