/*
 * Checks how tanks shoot and take damage: when Fire is allowed, where shots appear for each weapon
 * mode, which damage image is shown, and what destruction leaves behind. Fire adds to the global
 * BulletList and RocketList; Bullets and Rockets copy these into plain TShot values that can be
 * compared with tables. The game clock moves only through Advance, so reload limits can be tested
 * to the millisecond.
 */
#include <vector>

#include "effects/effect_types.h"
#include "units/units_fixture.h"

namespace {

using unittest::UnitsTest;

// Position and movement of a shot, in one shape for bullets and rockets although their direction
// fields have different names.
struct TShot {
  float x, y, dx, dy;
};

// List order is kept, so tables must name the shots of a pair in the order in which they are
// fired.
std::vector<TShot> Bullets() {
  std::vector<TShot> shots;
  for (const auto& b : BulletList) shots.push_back({b->x, b->y, b->dx, b->dy});
  return shots;
}
std::vector<TShot> Rockets() {
  std::vector<TShot> shots;
  for (const auto& r : RocketList) shots.push_back({r->x, r->y, r->dirX, r->dirY});
  return shots;
}

TEST_F(UnitsTest, AShotNeedsStrictlyMoreThanTheReloadTime) {
  auto tank = AddTank(5, 5);
  // The first shot waits for the reload time too, so the clock is moved past 500 ms before firing.
  Advance(600);
  tank->Fire();
  ASSERT_EQ(BulletList.Length(), 1);
  Advance(500);
  tank->Fire();
  EXPECT_EQ(BulletList.Length(), 1) << "exactly reloadMs later";
  Advance(1);
  tank->Fire();
  EXPECT_EQ(BulletList.Length(), 2);
}

// Each bar is tested alone: first the hull is at 45 on its way to 90, then it has arrived but is
// paralysed. The third Fire works at the same clock time, so refused shots do not restart the
// reload.
TEST_F(UnitsTest, NoShotInMidTurnOrWhileParalysed) {
  auto tank = AddTank(5, 5, TeamEnemies, 0);
  Advance(600);
  tank->targetAngle = 90;
  tank->angle = 45;
  tank->Fire();
  tank->angle = 90;
  tank->paralysed = 1;
  tank->Fire();
  EXPECT_EQ(BulletList.Length(), 0);
  tank->paralysed = 0;
  tank->Fire();
  EXPECT_EQ(BulletList.Length(), 1);
  tank->angle = 0;
  tank->targetAngle = 360;
  Advance(600);
  tank->Fire();
  EXPECT_EQ(BulletList.Length(), 2) << "a target of 360 is reached as 0";
}

// Angle 0 is up and 90 is right. A single shot facing up starts at (240 - 24, 240 - 48) = (216,
// 192). A double shot replaces it with two at 4 and -6 from that line; rocket mode keeps the
// bullet and adds rockets at 9 and -11. Bullets move 10 a step, rockets 6.
TEST_F(UnitsTest, ShotsLeaveFromTheTablePointsForEveryModeAndFacing) {
  struct TCase {
    int32_t mode;
    float angle;
    std::vector<TShot> bullets;
    std::vector<TShot> rockets;
  };
  // Unit at (240, 240).
  const TCase cases[] = {
      {WeaponSingle, 0, {{216, 192, 0, -10}}, {}},
      {WeaponSingle, 90, {{240, 216, 10, 0}}, {}},
      {WeaponHeavy, 180, {{216, 240, 0, 10}}, {}},
      {WeaponSingle, 270, {{192, 216, -10, 0}}, {}},
      {WeaponDouble, 0, {{220, 192, 0, -10}, {210, 192, 0, -10}}, {}},
      {WeaponDouble, 90, {{240, 220, 10, 0}, {240, 210, 10, 0}}, {}},
      {WeaponDouble, 270, {{192, 220, -10, 0}, {192, 210, -10, 0}}, {}},
      {WeaponRockets, 0, {{216, 192, 0, -10}}, {{225, 192, 0, -6}, {205, 192, 0, -6}}},
      {WeaponRockets, 90, {{240, 216, 10, 0}}, {{240, 225, 6, 0}, {240, 205, 6, 0}}},
      {WeaponRockets, 180, {{216, 240, 0, 10}}, {{225, 240, 0, 6}, {205, 240, 0, 6}}},
      {WeaponRockets, 270, {{192, 216, -10, 0}}, {{192, 225, -6, 0}, {192, 205, -6, 0}}},
  };
  // This passes both the 500 ms reload and the 1500 ms rocket wait, so a fresh tank can fire
  // everything at once.
  Advance(5000);
  for (const TCase& c : cases) {
    BulletList.Clear();
    RocketList.Clear();
    // A new tank per case has no earlier shot to wait for.
    auto tank = AddTank(5, 5, TeamEnemies, c.angle);
    tank->weaponMode = c.mode;
    tank->Fire();
    const auto bullets = Bullets();
    const auto rockets = Rockets();
    // The sizes must match before the loops below, which use one index for both lists.
    ASSERT_EQ(bullets.size(), c.bullets.size()) << "mode " << c.mode << " facing " << c.angle;
    ASSERT_EQ(rockets.size(), c.rockets.size()) << "mode " << c.mode << " facing " << c.angle;
    for (size_t i = 0; i < bullets.size(); ++i) {
      EXPECT_FLOAT_EQ(bullets[i].x, c.bullets[i].x)
          << "mode " << c.mode << " facing " << c.angle << " #" << i;
      EXPECT_FLOAT_EQ(bullets[i].y, c.bullets[i].y)
          << "mode " << c.mode << " facing " << c.angle << " #" << i;
      EXPECT_FLOAT_EQ(bullets[i].dx, c.bullets[i].dx);
      EXPECT_FLOAT_EQ(bullets[i].dy, c.bullets[i].dy);
    }
    for (size_t i = 0; i < rockets.size(); ++i) {
      EXPECT_FLOAT_EQ(rockets[i].x, c.rockets[i].x) << "rocket facing " << c.angle << " #" << i;
      EXPECT_FLOAT_EQ(rockets[i].y, c.rockets[i].y) << "rocket facing " << c.angle << " #" << i;
      EXPECT_FLOAT_EQ(rockets[i].dx, c.rockets[i].dx);
      EXPECT_FLOAT_EQ(rockets[i].dy, c.rockets[i].dy);
    }
  }
}

// Shots come at 501, 1002, 1503 and 2004 ms. Only 1503 is past 3 x 500, so the one pair leaves
// then; at 2004 just 501 ms have gone since that pair. Bullets keep the normal reload and leave
// all four times.
TEST_F(UnitsTest, RocketPairsComeOnlyAfterThreeReloadTimes) {
  auto tank = AddTank(5, 5, TeamEnemies, 0);
  tank->weaponMode = WeaponRockets;
  Advance(501);
  tank->Fire();
  EXPECT_EQ(RocketList.Length(), 0) << "the first pair waits until the clock passes 3 x reloadMs";
  int32_t bullets = 1;
  for (int32_t i = 0; i < 3; ++i) {
    Advance(501);
    tank->Fire();
    ++bullets;
  }
  EXPECT_EQ(BulletList.Length(), bullets);
  EXPECT_EQ(RocketList.Length(), 2);
}

// Damage and angle are set to values that tell them apart from a default of 0, and firing also
// lights the muzzle flash.
TEST_F(UnitsTest, AShotCarriesTheShootersDamageAndFacing) {
  auto tank = AddTank(5, 5, TeamEnemies, 90);
  tank->bulletDamage = 7;
  Advance(600);
  tank->Fire();
  const auto bullet = BulletList.First();
  ASSERT_TRUE(bullet);
  EXPECT_EQ(bullet->damage, 7);
  EXPECT_EQ(bullet->angle, 90);
  EXPECT_EQ(bullet->owner, tank);
  EXPECT_FLOAT_EQ(tank->flashAlpha, 0.4f);
}

// With a maximum of 20, 30, 40 or 50, the stage is the number of full tens lost: 50 - 41 = 9 gives
// 0, 50 - 25 = 25 gives 2, 50 - 5 = 45 gives 4. Other maximums have no stages, so 1 of 25 still
// shows the hull.
TEST_F(UnitsTest, DamageImagesFollowMaxAndRemainingHitPoints) {
  auto tank = AddTank(5, 5);
  const Image hull = CreateBlankImage(2, 2);
  const Image stages[4] = {CreateBlankImage(2, 2), CreateBlankImage(2, 2), CreateBlankImage(2, 2),
                           CreateBlankImage(2, 2)};
  struct TCase {
    int32_t maxHp, hp, stage;  // stage 0: the hull stays
  };
  // clang-format off
  const TCase cases[] = {
      {50, 41, 0},
      {50, 40, 1},
      {50, 25, 2},
      {50, 20, 3},
      {50, 5,  4},
      {40, 31, 0},
      {40, 30, 1},
      {40, 20, 2},
      {40, 10, 3},
      {30, 21, 0},
      {30, 20, 1},
      {30, 10, 2},
      {20, 15, 0},
      {20, 10, 1},
      {25, 1,  0},
  };
  // clang-format on
  for (const TCase& c : cases) {
    tank->hullImage = hull;
    tank->damageImage1 = stages[0];
    tank->damageImage2 = stages[1];
    tank->damageImage3 = stages[2];
    tank->damageImage4 = stages[3];
    tank->maxHp = c.maxHp;
    tank->hp = c.hp;
    // Stages count from 1 while the array counts from 0.
    const Image expected = c.stage == 0 ? hull : stages[c.stage - 1];
    EXPECT_EQ(DamageStageImage(*tank), expected) << c.maxHp << "/" << c.hp;
  }
}

// The result turns 1 only on the hit that brings 20 - 5 - 5 - 10 to 0. Taking the unit off the
// list is left to others.
TEST_F(UnitsTest, TakeDamageReportsDestructionAtZero) {
  auto tank = AddTank(5, 5);
  tank->maxHp = tank->hp = 20;
  EXPECT_EQ(tank->TakeDamage(5), 0);
  EXPECT_EQ(tank->TakeDamage(5), 0);
  EXPECT_EQ(tank->TakeDamage(10), 1);
  EXPECT_EQ(tank->hp, 0);
  EXPECT_TRUE(UnitList.Contains(tank.get())) << "the base operation leaves the unit in the list";
}

// The crater's life is 180000 ms divided by the density, so half the density doubles it to 360000.
// At density 0 no crater is made.
TEST_F(UnitsTest, CraterOnlyAboveTheLowestDetail) {
  // clang-format off
  struct TCase {
    float density;
    int32_t craters;
    int32_t lifeMs;
  } cases[] = {
      {1.0f, 1, 180000},
      {0.5f, 1, 360000},
      {0.0f, 0, 0},
  };
  // clang-format on
  for (const TCase& c : cases) {
    FadeSpriteList.Clear();
    auto tank = AddTank(5, 5);
    // The density must be set before the hit, because the crater is created inside TakeDamage.
    ParticleDensity = c.density;
    EXPECT_EQ(tank->TakeDamage(100), 1) << c.density;
    int32_t craters = 0;
    for (const auto& sprite : FadeSpriteList) {
      // The crater lies under the wreck's top-left corner.
      if (sprite->x != 48 * 5 - 24 || sprite->y != 48 * 5 - 24) continue;
      ++craters;
      EXPECT_EQ(sprite->durationMs, c.lifeMs) << c.density;
    }
    EXPECT_EQ(craters, c.craters) << c.density;
    // TakeDamage leaves the wrecked tank listed, so it is removed by hand before the next case
    // uses the same cell.
    UnitList.Remove(tank.get());
  }
}

}  // namespace
