/*
 * Places bullets and rockets by hand in the shared shot lists, runs the world update and checks
 * what they hit, whom they credit and what effects they leave. Tests of hits on units and tiles go
 * through WorldFrame, which marks the occupied cells before the update. Tests of shots meeting
 * each other, moving or expiring call UpdateWorldObjects directly. The tests also share UnitList,
 * EffectList and TimeStopActive, so loops clear what an earlier row could leave behind, and a time
 * stop is switched off again at the end.
 */
#include "effects/effect_types.h"
#include "units/units_fixture.h"

namespace {

using unittest::UnitsTest;

class ProjectileTest : public UnitsTest {
 protected:
  // A bullet of the shooter at (x, y), not moving, in BulletList.
  static std::shared_ptr<TBullet> BulletAt(const std::shared_ptr<TUnit>& owner, float x, float y,
                                           float dx = 0, float dy = 0) {
    auto bullet = std::make_shared<TBullet>();
    bullet->Init(x, y, dx, dy, 0.16f, FireRamp, owner, 1);
    BulletList.Append(bullet);
    return bullet;
  }
  // A frame as the world sees it: occupants marked, then the world update.
  static void WorldFrame() {
    for (int32_t x = 0; x < MapWidth; ++x)
      for (int32_t y = 0; y < MapHeight; ++y) CurrentMap->TileAt(x, y)->occupant.reset();
    OccupyAndCountUnits();
    UpdateWorldObjects();
  }
};

TEST_F(ProjectileTest, BulletHitDecisionTable) {
  struct TCase {
    const char* name;
    int32_t shooterTeam;
    int32_t victimTeam;  // -1: no unit in the cell
    float offsetX;       // from the victim's cell centre
    bool shielded;
    int32_t victimHp;
    bool paralysing;
    bool victimIsOwner;
    bool bulletLives;
    int32_t hpAfter;
    bool paralysed;
  };
  // clang-format off
  const TCase cases[] = {
      {"enemy in reach",         TeamPlayers, TeamEnemies, -23, false, 30, false, false, false, 20, false},
      {"enemy 24 px away",       TeamPlayers, TeamEnemies, -24, false, 30, false, false, true,  30, false},
      {"team-mate",              TeamEnemies, TeamEnemies, 0,   false, 30, false, false, true,  30, false},
      {"shielded",               TeamEnemies, TeamPlayers, 0,   true,  30, false, false, true,  30, false},
      {"own shooter",            TeamEnemies, TeamEnemies, 0,   false, 30, false, true,  true,  30, false},
      {"wreck",                  TeamPlayers, TeamEnemies, 0,   false, 0,  false, false, false, 0,  false},
      {"paralysing",             TeamTurrets, TeamEnemies, 0,   false, 30, true,  false, false, 30, true},
      {"paralysing on shielded", TeamTurrets, TeamPlayers, 0,   true,  30, true,  false, true,  30, false},
  };
  // clang-format on
  for (const TCase& c : cases) {
    // Otherwise the last row's tanks would stand in the same cells and a surviving bullet would
    // hit the new victim.
    UnitList.Clear();
    BulletList.Clear();
    auto victim = AddTank(6, 6, c.victimTeam);
    victim->hp = c.victimHp;
    victim->shielded = c.shielded ? 1 : 0;
    auto shooter = c.victimIsOwner ? victim : AddTank(2, 2, c.shooterTeam);
    shooter->paralysingShots = c.paralysing ? 1 : 0;
    shooter->paralysisMs = 3000;
    shooter->bulletDamage = 10;
    // The victim's centre is 6 * 48 - 24 = 264. An offset of -24 gives 240, still on the edge of
    // its 48 px cell, so that row tests the reach and not a neighbouring cell.
    auto bullet = BulletAt(shooter, 6 * 48 - 24 + c.offsetX, 6 * 48 - 24);
    WorldFrame();
    EXPECT_EQ(BulletList.Contains(bullet.get()), c.bulletLives) << c.name;
    EXPECT_EQ(victim->hp, c.hpAfter) << c.name;
    EXPECT_EQ(victim->paralysed, c.paralysed ? 1 : 0) << c.name;
  }
}

TEST_F(ProjectileTest, PlayersShotsSpareTheRadarAndEnemyShotsDamageIt) {
  // The R is the fifth character of the sixteenth row, hence tile (4, 15); the cast below depends
  // on it standing there.
  LoadRows({"", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "....R"});
  auto* radar = static_cast<TRadarTile*>(CurrentMap->TileAt(4, 15));
  const int32_t full = radar->hitPoints;
  auto player = AddTank(2, 2, TeamPlayers);
  auto enemy = AddTank(3, 2, TeamEnemies);
  auto own = BulletAt(player, 4 * 48 + 24, 15 * 48 + 24);
  WorldFrame();
  // The player's bullet is used up on the radar although it does no damage.
  EXPECT_FALSE(BulletList.Contains(own.get()));
  EXPECT_EQ(radar->hitPoints, full);
  BulletAt(enemy, 4 * 48 + 24, 15 * 48 + 24);
  WorldFrame();
  EXPECT_EQ(radar->hitPoints, full - 5);
}

TEST_F(ProjectileTest, ABulletWearsABrickDownAndStops) {
  LoadRows({"", "", "", "", "", ".#"});
  auto* brick = static_cast<TBrickTile*>(CurrentMap->TileAt(1, 5));
  auto shooter = AddTank(10, 10, TeamPlayers);
  shooter->bulletDamage = 10;
  // The centre of tile (1, 5): 1 * 48 + 24 and 5 * 48 + 24.
  auto first = BulletAt(shooter, 72, 264);
  WorldFrame();
  EXPECT_FALSE(BulletList.Contains(first.get()));
  EXPECT_EQ(brick->hitPoints, 10);
}

TEST_F(ProjectileTest, AKillShotCreditsTheShooterByTheVictimsKind) {
  struct TCase {
    int32_t kind, kills1, kills2, kills3, score;
  };
  // clang-format off
  const TCase cases[] = {
      {1, 1, 0, 0, 15},
      {2, 0, 1, 0, 10},
      {3, 0, 0, 1, 20},
      {0, 0, 0, 0, 0},
  };
  // clang-format on
  for (const TCase& c : cases) {
    UnitList.Clear();
    auto victim = AddTank(6, 6, TeamEnemies);
    victim->kind = c.kind;
    // Equal to the shooter's damage, so the hit brings it to exactly 0, which must already count
    // as a kill.
    victim->hp = 10;
    auto shooter = AddTank(2, 2, TeamPlayers);
    shooter->bulletDamage = 10;
    BulletAt(shooter, 6 * 48 - 24, 6 * 48 - 24);
    WorldFrame();
    EXPECT_EQ(victim->destroyed, 1) << "kind " << c.kind;
    EXPECT_EQ(shooter->killsKind1, c.kills1) << "kind " << c.kind;
    EXPECT_EQ(shooter->killsKind2, c.kills2) << "kind " << c.kind;
    EXPECT_EQ(shooter->killsKind3, c.kills3) << "kind " << c.kind;
    EXPECT_EQ(shooter->levelScore, c.score) << "kind " << c.kind;
  }
}

TEST_F(ProjectileTest, BulletMeetingsFollowListOrder) {
  auto player = AddTank(2, 2, TeamPlayers);
  auto enemy = AddTank(4, 2, TeamEnemies);
  {
    // The player's bullet is within 5 px of both enemy bullets on each axis. Being first in the
    // list, it meets both in its own turn.
    auto p = BulletAt(player, 500, 300);
    auto e1 = BulletAt(enemy, 505, 300);
    auto e2 = BulletAt(enemy, 495, 305);
    UpdateWorldObjects();
    EXPECT_EQ(BulletList.Length(), 0) << "P, E1, E2: all three vanish";
  }
  {
    // Here the first enemy bullet takes the player's with it, so nothing is left for the second
    // one to meet.
    auto e1 = BulletAt(enemy, 505, 300);
    auto p = BulletAt(player, 500, 300);
    auto e2 = BulletAt(enemy, 495, 305);
    UpdateWorldObjects();
    EXPECT_EQ(BulletList.Length(), 1) << "E1, P, E2: E2 flies on";
    EXPECT_TRUE(BulletList.Contains(e2.get()));
  }
  // Removes the surviving enemy bullet, which would spoil the count of three.
  BulletList.Clear();
  auto a = BulletAt(enemy, 500, 300);
  auto b = BulletAt(enemy, 501, 300);
  // 10 px from b and 11 px from a, so the pair with b tests the limit itself.
  auto far = BulletAt(player, 511, 300);
  UpdateWorldObjects();
  EXPECT_EQ(BulletList.Length(), 3) << "team-mates never meet; 10 px apart is not a meeting";
}

TEST_F(ProjectileTest, RocketsMeetRocketsAndBullets) {
  struct TRing {
    float x, y;
  };
  struct TCase {
    const char* what;
    bool bullet;  // the enemy fires a bullet, else a rocket
    int32_t timeStop;
    // Compared in the order of EffectList. The 24 px run against the flight: a rocket flying down
    // from 295 has its ring at 271, one flying up from 300 at 324.
    std::vector<TRing> rings;  // hit rings: spark bursts, a rocket's set back 24 px
    float fireballX, fireballY;
  } cases[] = {
      // B, the rocket of the inner walk, is the enemy's at (505, 295) flying down.
      {"rocket meets rocket in a time stop", false, 1, {{505, 295 - 24}}, 505, 295},
      {"rocket meets rocket", false, 0, {{505, 295 - 24}}, 505, 295},
      {"rocket meets bullet in a time stop", true, 1, {}, 0, 0},
      // The bullet's burst where it is, then the rocket's behind it (it flies up).
      {"rocket meets bullet", true, 0, {{505, 295}, {500, 300 + 24}}, 500, 300},
  };
  auto player = AddTank(2, 2, TeamPlayers);
  auto enemy = AddTank(4, 2, TeamEnemies);
  for (const TCase& c : cases) {
    // Effects outlive their shots and would be counted again in the next row. The shot lists need
    // no clearing while each row ends with both empty, as checked below.
    EffectList.Clear();
    SpawnRocket(500, 300, 0, -6, 0.19f, FireRamp, player, 0.6f, 1.4f, 0.02f);
    if (c.bullet)
      BulletAt(enemy, 505, 295);
    else
      SpawnRocket(505, 295, 0, 6, 0.19f, FireRamp, enemy, 0.6f, 1.4f, 0.02f);
    TimeStopActive = c.timeStop;
    UpdateWorldObjects();
    EXPECT_EQ(RocketList.Length(), 0) << c.what;
    EXPECT_EQ(BulletList.Length(), 0) << c.what;
    std::vector<std::pair<float, float>> rings;
    std::vector<std::pair<float, float>> fireballs;
    int32_t debris = 0;
    for (const auto& effect : EffectList) {
      if (auto ring = std::dynamic_pointer_cast<THitRing>(effect))
        rings.emplace_back(ring->x, ring->y);
      if (auto ball = std::dynamic_pointer_cast<TLiveFireball>(effect))
        fireballs.emplace_back(ball->x, ball->y);
      // Adds 1 for each particle; effects of other types pass through all three casts uncounted.
      debris += std::dynamic_pointer_cast<TLiveParticle>(effect) != nullptr;
    }
    ASSERT_EQ(rings.size(), c.rings.size()) << c.what;
    for (size_t i = 0; i < rings.size(); ++i) {
      EXPECT_FLOAT_EQ(rings[i].first, c.rings[i].x) << c.what << " ring " << i;
      EXPECT_FLOAT_EQ(rings[i].second, c.rings[i].y) << c.what << " ring " << i;
    }
    // A row without rings stands for a silent meeting and has to leave before the check for
    // exactly one fireball.
    if (c.rings.empty()) {
      EXPECT_TRUE(fireballs.empty()) << c.what;
      EXPECT_EQ(debris, 0) << c.what;
      continue;
    }
    ASSERT_EQ(fireballs.size(), 1u) << c.what;
    EXPECT_FLOAT_EQ(fireballs[0].first, c.fireballX) << c.what;
    EXPECT_FLOAT_EQ(fireballs[0].second, c.fireballY) << c.what;
    EXPECT_GT(debris, 0) << c.what << ": red bits";
  }
  TimeStopActive = 0;
}

TEST_F(ProjectileTest, TimeStopFreezesEnemyShotsButNotThePlayers) {
  auto player = AddPlayer1(2, 2);
  auto enemy = AddTank(4, 2, TeamEnemies);
  auto mine = BulletAt(player, 500, 300, 0, -10);
  auto theirs = BulletAt(enemy, 700, 300, 0, 10);
  SpawnRocket(300, 300, 0, -6, 0.19f, FireRamp, enemy, 0.6f, 1.4f, 0.02f);
  TimeStopActive = 1;
  UpdateWorldObjects();
  EXPECT_FLOAT_EQ(mine->y, 290.0f);
  EXPECT_FLOAT_EQ(theirs->y, 300.0f);
  // With the same values and no time stop, a rocket would have moved 3.6 px in this update.
  EXPECT_FLOAT_EQ(RocketList.First()->y, 300.0f);
  TimeStopActive = 0;
}

TEST_F(ProjectileTest, RocketsMoveFirstAndAccelerateUpToTheirTopSpeed) {
  auto player = AddTank(2, 2, TeamPlayers);
  SpawnRocket(500, 500, 0, -6, 0.19f, FireRamp, player, 0.6f, 1.4f, 0.5f);
  auto rocket = RocketList.First();
  UpdateWorldObjects();
  // The step uses the speed from before the acceleration: 6 * 0.6 = 3.6. With the raised speed of
  // 1.1 it would be 6.6.
  EXPECT_FLOAT_EQ(rocket->y, 500 - 3.6f);
  EXPECT_FLOAT_EQ(rocket->speed, 1.1f);
  UpdateWorldObjects();
  // 1.1 + 0.5 would be 1.6, so the top speed of 1.4 cuts it off.
  EXPECT_FLOAT_EQ(rocket->speed, 1.4f);
}

TEST_F(ProjectileTest, ShotsLeavingThePlayAreaDie) {
  // Without a map no tile can stop a bullet, which leaves the edge of the play area as the thing
  // tested. It also rules out WorldFrame here, since that reads the map.
  CurrentMap.reset();
  auto player = AddTank(2, 2, TeamPlayers);
  // The edge itself still counts as inside; half a pixel beyond it does not.
  auto inside = BulletAt(player, 1224, 300);
  auto outside = BulletAt(player, 1224.5f, 300);
  UpdateWorldObjects();
  EXPECT_TRUE(BulletList.Contains(inside.get()));
  EXPECT_FALSE(BulletList.Contains(outside.get()));
}

TEST_F(ProjectileTest, SmokeLivesOutItsTimeInTheSmokePass) {
  SpawnSmoke(10, 10, 1, 0, 0, 0, 100, DustRamp, 1, 1, 0);
  UpdateWorldObjects();
  EXPECT_EQ(EffectList.Length(), 1);
  // Moves the clock 1 ms past the smoke's 100 ms life; the update that follows has to remove it.
  Advance(101);
  UpdateWorldObjects();
  EXPECT_EQ(EffectList.Length(), 0);
}

}  // namespace
