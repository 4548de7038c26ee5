// What flies draws at a few moments, row by row: the aircraft, their bombs and crates, bullets
// and rockets; each picture's place off its owner, scale, turn, colour, alpha and blend, in
// drawing order.
#include <vector>

#include "effects/aircraft_fixture.h"
#include "harness/draw_scene.h"
#include "harness/draw_table.h"
#include "harness/screen_test.h"

namespace {

using unittest::AircraftTest;

class FlyingLookTest : public AircraftTest {
 protected:
  void SetUp() override {
    AircraftTest::SetUp();
    ASSERT_TRUE(OpenTestDisplay());
    Resources = std::make_unique<TResourceManager>();
    RegisterDistinctImages({"Heli", "Para", "BonusBomber", "Bomb", "Fighter", "Bomber", "Rocket",
                            "Rocket_Fire", "bullet", "Circ", "Shadow"},
                           20);
  }
  void TearDown() override {
    EffectList.Clear();
    BulletList.Clear();
    RocketList.Clear();
    Resources.reset();
    AircraftTest::TearDown();
  }
};

TEST_F(FlyingLookTest, HelicopterShadowUnderABodyInWhiteAndCopiesInATimeStop) {
  SpawnHelicopter(9 * 48, 8 * 48, 1);
  auto heli = AllOf<THelicopter>(AircraftList).back();
  const auto flying = PictureDrawsOf([] { Frame(); });
  const float turn = static_cast<float>(heli->heading - 90);
  const float cx = CosDegrees(static_cast<float>(heli->heading)) * 5,
              sy = SinDegrees(static_cast<float>(heli->heading)) * 5;
  // clang-format off
  const TDrawRow inFlight[] = {
      {"Heli", 30, 60, 0.6f, turn, Black, 0.35f},
      {"Heli", 5, 5, 1.2f, turn, White, 1},
  };
  const TDrawRow inATimeStop[] = {
      {"Heli", 30, 60, 0.6f, turn, Black, 0.35f},
      {"Heli", -1.5f * cx, -1.5f * sy, 1.2f, turn, White, 0.4f},
      {"Heli", -3 * cx, -3 * sy, 1.2f, turn, White, 0.3f},
      {"Heli", -4 * cx, -4 * sy, 1.2f, turn, White, 0.2f},
      {"Heli", 5, 5, 1.2f, turn, White, 1},
  };
  // clang-format on
  EXPECT_TRUE(DrawsAsRows(flying, inFlight, heli->x, heli->y));
  StartTimeStop();
  EXPECT_TRUE(DrawsAsRows(PictureDrawsOf([] { Frame(); }), inATimeStop, heli->x, heli->y));
}

TEST_F(FlyingLookTest, ACrateSinksWithItsShadowClosingIn) {
  SpawnParaCrate(96, 144, 3, 3000, FireRamp);
  // 25 ms after the drop: the shadow (2975 / 100 + 24 + 10) px off the corner, grown to 25/3000.
  const float scale = 1.2f - 0.005f;
  const float off = 29.75f + 24 + 10;
  // clang-format off
  const TDrawRow rows[] = {
      {"Para", off, off, scale * 25 / 3000, 0, Black, 0.4f},
      {"Para", 24, 24, scale, 0, Ambient, 1},
  };
  // clang-format on
  EXPECT_TRUE(DrawsAsRows(PictureDrawsOf([] { Frame(); }), rows, 96, 144));
}

TEST_F(FlyingLookTest, BonusBomberAndItsBomb) {
  SpawnBonusBomber(60000, 5, 0);
  auto bomber = AllOf<TBonusBomber>(AircraftList).back();
  auto draws = PictureDrawsOf([] { Frame(); });
  const float turn = static_cast<float>(bomber->heading - 90);
  const float cx = CosDegrees(static_cast<float>(bomber->heading)) * 7,
              sy = SinDegrees(static_cast<float>(bomber->heading)) * 7;
  const auto bx = static_cast<float>(bomber->x), by = static_cast<float>(bomber->y);
  // clang-format off
  const TDrawRow flying[] = {
      {"BonusBomber", 50, 40, 0.4f, turn, Black, 0.35f},
      {"BonusBomber", 0, 0, 0.8f, turn, White, 1},
  };
  const TDrawRow stopped[] = {
      {"BonusBomber", 50, 40, 0.4f, turn, Black, 0.35f},
      {"BonusBomber", -1.5f * cx, -1.5f * sy, 0.8f, turn, White, 0.4f},
      {"BonusBomber", -3 * cx, -3 * sy, 0.8f, turn, White, 0.3f},
      {"BonusBomber", -4 * cx, -4 * sy, 0.8f, turn, White, 0.2f},
      {"BonusBomber", 0, 0, 0.8f, turn, White, 1},
  };
  // clang-format on
  EXPECT_TRUE(DrawsAsRows(draws, flying, bx, by));
  StartTimeStop();
  draws = PictureDrawsOf([] { Frame(); });
  EXPECT_TRUE(
      DrawsAsRows(draws, stopped, static_cast<float>(bomber->x), static_cast<float>(bomber->y)));
  TimeStopActive = 0;
  AircraftList.Clear();

  // A bomb drifting at 30 degrees, 25 ms after its release: 3475 ms of its fall left, held so
  // in a time stop.
  SpawnBomb(300, 300, 3000, 300, 5, FireRamp, 30, 3, 0);
  auto bomb = AllOf<TBomb>(BombAndCrateList).back();
  draws = PictureDrawsOf([] { Frame(); });
  const float scale = 1.3f - 0.007f;
  // clang-format off
  const TDrawRow falling[] = {
      {"Bomb", 34.75f + 5, 34.75f + 5, scale * 25 / 3500, 30, Black, 0.4f},
      {"Bomb", 0, 0, scale, 30, Ambient, 1},
  };
  const TDrawRow frozen[] = {
      {"Bomb", 34.75f + 5, 34.75f + 5, scale * 25 / 3500, 30, Black, 0.4f},
      {"Bomb", 0, 0, scale, 30, Ambient, 1},
      {"Bomb", -1.5f * CosDegrees(30) * 3, -1.5f * SinDegrees(30) * 3, scale, 30, Ambient, 0.3f},
      {"Bomb", -2 * CosDegrees(30) * 3, -2 * SinDegrees(30) * 3, scale, 30, Ambient, 0.2f},
  };
  // clang-format on
  EXPECT_TRUE(DrawsAsRows(draws, falling, bomb->x, bomb->y));
  StartTimeStop();
  EXPECT_TRUE(DrawsAsRows(PictureDrawsOf([] { Frame(); }), frozen, bomb->x, bomb->y));
}

TEST_F(FlyingLookTest, FlyOversByKind) {
  struct TCase {
    int32_t kind;
    const char* image;
    TRgb body;
  };
  // clang-format off
  const TCase cases[] = {
      {FlyOverFighter, "Fighter", Ambient},
      {FlyOverBomber, "Bomber", Ambient},
      {FlyOverMissile, "Rocket", White},
  };
  // clang-format on
  for (const TCase& c : cases) {
    EffectList.Clear();
    StartFlyOver(c.kind);
    std::shared_ptr<TFlyOver> flyOver;
    for (const auto& effect : EffectList)
      if (auto f = std::dynamic_pointer_cast<TFlyOver>(effect)) flyOver = f;
    ASSERT_NE(flyOver, nullptr);
    const auto draws = PictureDrawsOf([&] { flyOver->Update(); });
    const auto turn = static_cast<float>(flyOver->heading + 90);
    std::vector<TDrawRow> rows = {{c.image, 50, 50, 1, turn, Black, 0.3f},
                                  {c.image, 0, 0, 1, turn, c.body, 1}};
    if (c.kind == FlyOverMissile)
      rows.push_back({"Rocket_Fire", 0, 0, 1, turn, White, 0.7f, TBlendMode::Light});
    EXPECT_TRUE(DrawsAsRows(draws, rows, flyOver->x, flyOver->y)) << c.image;
  }
}

// A sprite bullet over its glow; a trail bullet growing its trail of blobs, each with a wider
// faint twin, fading and shrinking toward the tail in the ramp's colours; a rocket over its
// shadow with its flame.
TEST_F(FlyingLookTest, BulletsAndRockets) {
  auto tank = AddTank(3, 3, TeamPlayers, 90);
  const TRgb flash{254, 225, 190};
  auto sprite = std::make_shared<TBullet>();
  sprite->Init(300, 200, 4, 0, 0.16f, FireRamp, tank, 1);
  BulletList.Append(sprite);
  auto draws = PictureDrawsOf([&] { sprite->Update(); });
  // clang-format off
  const TDrawRow shot[] = {
      {"Shadow", 0, 0, 0.5f, 0, flash, 0.2f, TBlendMode::Light},
      {"bullet", 0, 0, sprite->spriteScale, 90, Plain, 1, TBlendMode::Light},
  };
  // clang-format on
  EXPECT_TRUE(DrawsAsRows(draws, shot, sprite->x, sprite->y));

  auto trail = std::make_shared<TBullet>();
  trail->Init(300, 300, 4, 0, 0.5f, FireRamp, tank, 0);
  BulletList.Append(trail);
  trail->Update();
  draws = PictureDrawsOf([&] { trail->Update(); });
  // The second frame: the head and one blob 0.3 of a step behind it, at 19/20 of the size.
  const TRgb head{254, 192, 74};
  const TRgb behind{254, 192 - 98 / 20, 74 - 52 / 20};
  // clang-format off
  const TDrawRow blobs[] = {
      {"Shadow", 0, 0, 0.5f, 0, flash, 0.2f, TBlendMode::Light},
      {"Circ", -1.2f, 0, 0.5f * 19 / 20, 0, behind, 0.95f, TBlendMode::Light},
      {"Circ", -1.2f, 0, 0.5f * 19 / 10, 0, behind, 0.4f, TBlendMode::Light},
      {"Circ", 0, 0, 0.5f, 0, head, 1, TBlendMode::Light},
      {"Circ", 0, 0, 1.0f, 0, head, 0.4f, TBlendMode::Light},
  };
  // clang-format on
  EXPECT_TRUE(DrawsAsRows(draws, blobs, trail->x, trail->y));

  SpawnRocket(300, 400, 0, -1, 0.19f, FireRamp, tank, 0.6f, 1.4f, 0.02f);
  auto rocket = RocketList.Last();
  draws = PictureDrawsOf([&] { rocket->Update(); });
  const auto turn = static_cast<float>(rocket->angle);
  // clang-format off
  const TDrawRow flying[] = {
      {"Rocket", 10, 10, 0.3f, turn, Black, 0.4f},
      {"Rocket", 0, 0, 0.3f, turn, White, 1},
      {"Rocket_Fire", 0, 0, 0.3f, turn, White, 1, TBlendMode::Light},
  };
  // clang-format on
  EXPECT_TRUE(DrawsAsRows(draws, flying, rocket->x, rocket->y));
}

// The smoke each aircraft leaves in its first frame: where each puff starts off the aircraft
// (behind it, or across its wings), how it drifts, grows and lives, in which ramp.
TEST_F(FlyingLookTest, EngineSmokeLiesBehindAndBesideTheAircraft) {
  struct TPuff {
    float x, y, scale, growth, dx, dy;
    int32_t lifeMs;
    ColourRampPtr ramp;
  };
  auto puffs = [] {
    std::vector<std::shared_ptr<TSmoke>> found;
    for (const auto& effect : EffectList)
      if (auto smoke = std::dynamic_pointer_cast<TSmoke>(effect)) found.push_back(smoke);
    return found;
  };
  auto expectPuffs = [&](const char* what, float ox, float oy, const std::vector<TPuff>& want) {
    const auto got = puffs();
    ASSERT_EQ(got.size(), want.size()) << what;
    for (size_t i = 0; i < got.size(); ++i) {
      EXPECT_NEAR(got[i]->x - ox, want[i].x, 1e-3f) << what << " puff " << i;
      EXPECT_NEAR(got[i]->y - oy, want[i].y, 1e-3f) << what << " puff " << i;
      EXPECT_FLOAT_EQ(got[i]->scale, want[i].scale) << what;
      EXPECT_FLOAT_EQ(got[i]->growth, want[i].growth) << what;
      EXPECT_NEAR(got[i]->dx, want[i].dx, 1e-4f) << what;
      EXPECT_NEAR(got[i]->dy, want[i].dy, 1e-4f) << what;
      EXPECT_EQ(got[i]->lifeMs, want[i].lifeMs) << what;
      EXPECT_EQ(got[i]->ramp, want[i].ramp) << what;
    }
  };

  SpawnBonusBomber(60000, 5, 0);
  auto bomber = AllOf<TBonusBomber>(AircraftList).back();
  Frame();
  {
    const auto h = static_cast<float>(bomber->heading);
    const float c = CosDegrees(h), s = SinDegrees(h);
    // 10 px behind the centre, then 70, -20, 20 and -70 px across the wings.
    std::vector<TPuff> want;
    for (const float across : {70.0f, -20.0f, 20.0f, -70.0f})
      want.push_back({-10 * c + across * s, -10 * s - across * c, 1.3f, -0.005f, -2 * c, -2 * s,
                      2000, EngineSmokeRamp});
    expectPuffs("bonus bomber", static_cast<float>(bomber->x), static_cast<float>(bomber->y), want);
  }
  AircraftList.Clear();

  struct TCase {
    int32_t kind;
    const char* what;
  };
  // clang-format off
  const TCase kinds[] = {
      {FlyOverFighter, "fighter"},
      {FlyOverBomber, "bomber"},
      {FlyOverMissile, "missile"},
  };
  // clang-format on
  for (const TCase& k : kinds) {
    EffectList.Clear();
    StartFlyOver(k.kind);
    std::shared_ptr<TFlyOver> flyOver;
    for (const auto& effect : EffectList)
      if (auto f = std::dynamic_pointer_cast<TFlyOver>(effect)) flyOver = f;
    ASSERT_NE(flyOver, nullptr);
    Advance(100);
    flyOver->Update();
    const auto h = static_cast<float>(flyOver->heading);
    const float c = CosDegrees(h), s = SinDegrees(h);
    std::vector<TPuff> want;
    if (k.kind == FlyOverFighter)
      want = {{-25 * c, -25 * s, 2.5f, -0.01f, 2 * c, 2 * s, 1500, EngineSmokeRamp}};
    if (k.kind == FlyOverBomber)
      // 10 px ahead of the centre, then 30 px to either side.
      want = {
          {10 * c - 30 * s, 10 * s + 30 * c, 1.0f, -0.005f, 2 * c, 2 * s, 2000, EngineSmokeRamp},
          {10 * c + 30 * s, 10 * s - 30 * c, 1.0f, -0.005f, 2 * c, 2 * s, 2000, EngineSmokeRamp}};
    if (k.kind == FlyOverMissile)
      want = {{-20 * c, -20 * s, 0.3f, 0.02f, 2 * c, 2 * s, 800, RocketSmokeRamp}};
    expectPuffs(k.what, flyOver->x, flyOver->y, want);
  }
}

// A player's shots smoke behind them: a sprite bullet two still puffs 5 and 7 px back, a rocket
// one puff 10 px back drifting away from it, ignoring a time stop.
TEST_F(FlyingLookTest, ShotsTrailTheirSmokeBehindThem) {
  auto tank = AddPlayer1(3, 3);
  tank->angle = 90;
  auto bullet = std::make_shared<TBullet>();
  bullet->Init(300, 200, 4, 0, 0.16f, FireRamp, tank, 1);
  BulletList.Append(bullet);
  bullet->Update();
  std::vector<std::shared_ptr<TSmoke>> puffs;
  for (const auto& effect : EffectList)
    if (auto smoke = std::dynamic_pointer_cast<TSmoke>(effect)) puffs.push_back(smoke);
  ASSERT_EQ(puffs.size(), 2u);
  for (size_t i = 0; i < 2; ++i) {
    EXPECT_NEAR(puffs[i]->x, bullet->x - (i == 0 ? 5.0f : 7.0f), 1e-3f) << i;
    EXPECT_NEAR(puffs[i]->y, bullet->y, 1e-3f) << i;
    EXPECT_FLOAT_EQ(puffs[i]->scale, 0.15f);
    EXPECT_EQ(puffs[i]->dx, 0.0f);
    EXPECT_EQ(puffs[i]->lifeMs, 600);
    EXPECT_EQ(puffs[i]->ramp, BulletSmokeRamp);
  }

  EffectList.Clear();
  SpawnRocket(300, 400, 1, 0, 0.19f, FireRamp, tank, 0.6f, 1.4f, 0.02f);
  auto rocket = RocketList.Last();
  Advance(25);
  rocket->Update();
  puffs.clear();
  for (const auto& effect : EffectList)
    if (auto smoke = std::dynamic_pointer_cast<TSmoke>(effect)) puffs.push_back(smoke);
  ASSERT_EQ(puffs.size(), 1u);
  EXPECT_NEAR(puffs[0]->x, rocket->x - 10, 1e-3f);
  EXPECT_NEAR(puffs[0]->y, rocket->y, 1e-3f);
  EXPECT_NEAR(puffs[0]->dx, -2.0f, 1e-4f);
  EXPECT_NEAR(puffs[0]->dy, 0.0f, 1e-4f);
  EXPECT_FLOAT_EQ(puffs[0]->scale, 0.1f);
  EXPECT_EQ(puffs[0]->lifeMs, 600);
  EXPECT_EQ(puffs[0]->ramp, RocketSmokeRamp);
  EXPECT_EQ(puffs[0]->ignoresTimeStop, 1);
}

}  // namespace
