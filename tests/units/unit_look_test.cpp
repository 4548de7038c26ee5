// What the units and what lies on the field draw at a few moments, row by row: each picture's
// place off its owner, scale, turn, colour, alpha and blend, in drawing order; and where a moving
// tank leaves its dust.
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "effects/effect_types.h"
#include "harness/draw_scene.h"
#include "harness/draw_table.h"
#include "harness/screen_test.h"
#include "units/bonus_fixture.h"
#include "units/turret.h"

namespace {

using unittest::BonusTest;

class UnitLookTest : public BonusTest {
 protected:
  void SetUp() override {
    BonusTest::SetUp();
    ASSERT_TRUE(OpenTestDisplay());
    Resources = std::make_unique<TResourceManager>();
    RegisterDistinctImages(
        {"Tank1", "Tank1_", "Tank2", "Tank2_", "Circle", "shadow", "Cupol", "Headlights", "man",
         "mine", "Smoke", "Turret", "TurretBase", "Turret_", "TurretBase_", "star"},
        12);
    HeadlightsImage = Resources->GetImage("Headlights");
    // The loader sets the dust colours only when the tile set changes: fresh presets need a
    // fresh tile set.
    CurrentTileSet = 0;
    LoadRows({});
  }
  void TearDown() override {
    HeadlightsImage = nullptr;
    DayPhase = 0;
    Resources.reset();
    BonusTest::TearDown();
  }
  static std::shared_ptr<TSmoke> OnlySmoke() {
    std::shared_ptr<TSmoke> found;
    int32_t count = 0;
    for (const auto& effect : EffectList)
      if (auto smoke = std::dynamic_pointer_cast<TSmoke>(effect)) found = smoke, ++count;
    EXPECT_EQ(count, 1);
    return found;
  }
};

// A tank moving at each heading leaves its puff d px behind its centre (jittered by up to 5 px,
// and 1 px more as the puff drifts in its first frame), in the ramp's first colour.
TEST_F(UnitLookTest, DustPuffsLieBehindAMovingTank) {
  struct TCase {
    bool player;
    int32_t tileSet;
    float behind, scale;
  };
  // clang-format off
  const TCase cases[] = {
      {true, 1, 20, 0.8f},
      {true, 3, 28, 0.9f},
      {true, 4, 20, 0.8f},
      {false, 1, 20, 0.8f},
      {false, 3, 28, 0.9f},
      {false, 4, 20, 0.8f},
  };
  const struct { int32_t key; float angle; } headings[] = {
      {VkUp, 0},
      {VkRight, 90},
      {VkDown, 180},
      {VkLeft, 270},
  };
  // clang-format on
  for (const TCase& c : cases) {
    for (const auto& heading : headings) {
      UnitList.Clear();
      EffectList.Clear();
      Player1Tank.reset();
      CurrentTileSet = c.tileSet;
      std::shared_ptr<TUnit> tank;
      tank = c.player ? std::shared_ptr<TUnit>(AddPlayer1(8, 8)) : AddEnemy(8, 8);
      tank->angle = heading.angle;
      tank->targetAngle = static_cast<int32_t>(heading.angle);
      Advance(1000);
      tank->HandleMoveKey(heading.key);
      // An enemy held still in its thoughts: the move it was given is the one it makes.
      if (!c.player) TimeStopActive = 1;
      tank->Update();
      TimeStopActive = 0;
      const auto puff = OnlySmoke();
      if (!puff) continue;
      const ColourRampPtr& ramp = c.tileSet == 3 ? SnowDustRamp : DustRamp;
      const TRgb first{std::min(ramp->startRed, 254), std::min(ramp->startGreen, 254),
                       std::min(ramp->startBlue, 254)};
      const float d = c.behind;
      const TDrawRow rows[] = {{"Smoke", -24 - d * SinDegrees(heading.angle),
                                -24 + d * CosDegrees(heading.angle), c.scale + 0.03f, 0, first,
                                ramp->startAlpha, TBlendMode::Alpha, 0, 6}};
      EXPECT_TRUE(DrawsAsRows(PictureDrawsOf([&] { puff->Update(); }), rows, tank->x, tank->y))
          << (c.player ? "player" : "enemy") << " on tile set " << c.tileSet << " heading "
          << heading.angle;
    }
  }
}

// A damaged tank at rest smokes from its hull's centre, the puff drifting backwards 2 px a frame
// (jittered by up to 1 px) in the dark smoke's first colour.
TEST_F(UnitLookTest, DamageSmokeDriftsBackFromTheHullCentre) {
  // clang-format off
  const struct { bool player; float angle; } cases[] = {
      {true, 90},
      {true, 180},
      {false, 90},
      {false, 0},
  };
  // clang-format on
  for (const auto& c : cases) {
    UnitList.Clear();
    EffectList.Clear();
    Player1Tank.reset();
    std::shared_ptr<TUnit> tank =
        c.player ? std::shared_ptr<TUnit>(AddPlayer1(8, 8)) : AddEnemy(8, 8);
    tank->angle = c.angle;
    tank->targetAngle = static_cast<int32_t>(c.angle);
    tank->hp = 5;
    // The enemy keeps still: its thoughts would move it.
    tank->paralysed = c.player ? 0 : 1;
    tank->paralysisStart = GameMillisecs();
    tank->paralysisMs = 100000;
    Advance(1000);
    tank->Update();
    const auto puff = OnlySmoke();
    if (!puff) continue;
    const TRgb first{DarkSmokeRamp->startRed, DarkSmokeRamp->startGreen, DarkSmokeRamp->startBlue};
    const TDrawRow rows[] = {{"Smoke", -24 - 2 * SinDegrees(c.angle), -24 + 2 * CosDegrees(c.angle),
                              0.23f, 0, first, DarkSmokeRamp->startAlpha, TBlendMode::Alpha, 0, 1}};
    EXPECT_TRUE(DrawsAsRows(PictureDrawsOf([&] { puff->Update(); }), rows, tank->x, tank->y))
        << (c.player ? "player" : "enemy") << " facing " << c.angle;
  }
}

// Player 1's tank: the spinning marker, the shadow and the hull; over them its muzzle glow, the
// headlights at night, its glow and a fresh shield's dome and glow.
TEST_F(UnitLookTest, APlayerTankAndItsOverlays) {
  auto tank = AddPlayer1(5, 5);
  tank->angle = 90;
  tank->targetAngle = 90;
  tank->markerSpin = 40;
  // clang-format off
  const TDrawRow hull[] = {
      {"Circle", -24, -24, 1.3f, 40, {30, 254, 30}, 1},
      {"Tank1", -19, -19, 1, 90, Black, 0.35f},
      {"Tank1", -24, -24, 1, 90, White, 0.05f},
  };
  // clang-format on
  EXPECT_TRUE(DrawsAsRows(PictureDrawsOf([&] { tank->Update(); }), hull, tank->x, tank->y));
  EXPECT_EQ(tank->markerSpin, 41);

  tank->flashAlpha = 0.4f;
  DayPhase = DayPhaseNight;
  const TRgb flash = AppliedColour(FlashColour);
  // clang-format off
  const TDrawRow overlays[] = {
      {"shadow", -24 + 30, -24, 0.6f, 0, flash, 0.37f, TBlendMode::Light},
      {"Headlights", -24, -24, 1, 90, White, 0.5f},
      {"shadow", -24, -24, 1, 0, {28, 128, 28}, 0.2f, TBlendMode::Light},
      {"Cupol", -24, -24, 1.3f, 70, White, 0.6f, TBlendMode::Light},
      {"Cupol", -24, -24, 1.3f, 0, White, 0.6f, TBlendMode::Light},
      {"shadow", -24, -24, 1.2f, 0, {112, 171, 201}, 0.4f, TBlendMode::Light},
  };
  // clang-format on
  EXPECT_TRUE(
      DrawsAsRows(PictureDrawsOf([&] { tank->DrawEffects(); }), overlays, tank->x, tank->y));

  // A quarter of a second into the 5 s shield: the dome breathes out to 1.3 + 0.25 / 2 and
  // fades with the timer, 1 - 250 / 10000, less 0.4; its glow less 0.6.
  Advance(250);
  tank->flashAlpha = 0;
  // clang-format off
  const TDrawRow later[] = {
      {"Cupol", -24, -24, 1.425f, 70, White, 0.575f, TBlendMode::Light},
      {"Cupol", -24, -24, 1.425f, 0, White, 0.575f, TBlendMode::Light},
      {"shadow", -24, -24, 1.2f, 0, {112, 171, 201}, 0.375f, TBlendMode::Light},
  };
  // clang-format on
  const auto draws = PictureDrawsOf([&] { tank->DrawEffects(); });
  ASSERT_GE(draws.size(), 3u);
  const std::vector<TDrawRecord> dome(draws.end() - 3, draws.end());
  EXPECT_TRUE(DrawsAsRows(dome, later, tank->x, tank->y));
}

// On the first level enemies and turrets wear a spinning marker under them; a turret draws its
// base and its turned gun, each over its shadow, and its muzzle flash ahead of the gun.
TEST_F(UnitLookTest, FirstLevelMarkersAndATurretsBaseAndGun) {
  ChapterNumber = 1;
  LevelNumber = 1;
  auto enemy = AddEnemy(3, 3);
  enemy->angle = 180;
  enemy->markerSpin = 10;
  // clang-format off
  const TDrawRow tank[] = {
      {"Circle", -24, -24, 1.3f, 10, {254, 111, 41}, 0.5f},
      {"Tank2", -19, -19, 1, 180, Black, 0.35f},
      {"Tank2", -24, -24, 1, 180, White, 0.05f},
  };
  // clang-format on
  EXPECT_TRUE(DrawsAsRows(PictureDrawsOf([&] { enemy->Draw(); }), tank, enemy->x, enemy->y));

  auto turret = PlaceTurret("Turret", 0, 48 * 6, 48 * 6);
  turret->angle = 30;
  turret->markerSpin = 20;
  turret->gunFlashAlpha = 0.4f;
  const TRgb flash = AppliedColour(FlashColour);
  // clang-format off
  const TDrawRow gun[] = {
      {"Circle", 0, 0, 1.3f, 20, {148, 229, 254}, 0.4f},
      {"TurretBase", 5, 5, 1, 0, Black, 0.35f},
      {"TurretBase", 0, 0, 1, 0, White, 1},
      {"Turret", 5, 5, 1, 30, Black, 0.35f},
      {"Turret", 0, 0, 1, 30, White, 1},
      {"shadow", 30 * SinDegrees(30), -30 * CosDegrees(30), 0.6f, 0, flash, 0.37f, TBlendMode::Light},
  };
  // clang-format on
  EXPECT_TRUE(
      DrawsAsRows(PictureDrawsOf([&] { turret->Draw(); }), gun, turret->x - 24, turret->y - 24));
}

// A soldier, a mine and a bonus, each over its shadow; the mine and the bonus over a glow.
TEST_F(UnitLookTest, SoldierMineAndBonus) {
  SpawnSoldier(240, 240);
  auto soldier = SoldierList.Last();
  soldier->offsetX = 10;
  soldier->offsetY = 12;
  soldier->angle = 45;
  // clang-format off
  const TDrawRow man[] = {
      {"man", 15, 17, 1, 45, Black, 0.35f},
      {"man", 10, 12, 1, 45, Ambient, 1},
  };
  // clang-format on
  EXPECT_TRUE(DrawsAsRows(PictureDrawsOf([&] { soldier->Draw(); }), man, 240, 240));

  SpawnMine(96, 144, 10);
  auto mine = MineList.Last();
  // clang-format off
  const TDrawRow laid[] = {
      {"shadow", 24, 24, 1, 0, {128, 28, 28}, 0.4f, TBlendMode::Light},
      {"mine", 27, 27, 1, 0, Black, 0.4f},
      {"mine", 24, 24, 1, 0, Ambient, 1},
  };
  // clang-format on
  EXPECT_TRUE(DrawsAsRows(PictureDrawsOf([&] { mine->Update(); }), laid, 96, 144));

  SpawnBonus("star", 192, 240);
  auto bonus = BonusList.Last();
  // clang-format off
  const TDrawRow fresh[] = {
      {"shadow", 24, 24, 0.6f, 0, {200, 238, 160}, 0.2f, TBlendMode::Light},
      {"star", 0, 0, 1, 0, Black, 0.35f},
      {"star", 0, 0, 1, 0, Plain, 1},
  };
  // 12.5 s old: a quarter into its fade.
  const TDrawRow fading[] = {
      {"shadow", 24, 24, 0.6f, 0, {200, 238, 160}, 0.2f, TBlendMode::Light},
      {"star", 0, 0, 1, 0, Black, 0.1f},
      {"star", 0, 0, 1, 0, Plain, 0.75f},
  };
  // clang-format on
  EXPECT_TRUE(DrawsAsRows(PictureDrawsOf([&] { bonus->Update(); }), fresh, 192, 240));
  Advance(12500);
  EXPECT_TRUE(DrawsAsRows(PictureDrawsOf([&] { bonus->Update(); }), fading, 192, 240));
}

// The respawn marks, faint in the day-and-night tint, on every respawn point and on both players'
// start cells, also in a one-player game.
TEST_F(UnitLookTest, RespawnMarksOnThePointsAndBothStartCells) {
  RespawnPointList.Clear();
  RespawnPointCount = 0;
  LoadRows({});
  ASSERT_GT(RespawnPointList.Length(), 0);
  TwoPlayerMode = 0;
  std::vector<TDrawRow> rows;
  auto mark = [&rows](int32_t col, int32_t row) {
    rows.push_back({"respawn", static_cast<float>(48 * col - 24), static_cast<float>(48 * row - 24),
                    1, 0, Ambient, 0.7f});
  };
  for (const auto& point : RespawnPointList) mark(point->col, point->row);
  mark(Player1StartCol, Player1StartRow);
  mark(Player2StartCol, Player2StartRow);
  AmbientColour->Apply();
  EXPECT_TRUE(DrawsAsRows(PictureDrawsOf(DrawRespawnPoints), rows));
  EXPECT_FLOAT_EQ(DrawAlpha(), 1.0f);
}

// A destroyed tank bursts at its cell's centre: a flash ring and a spark ring, a dark and a light
// fireball; during a time stop the same from the twins that play out while the world stands.
TEST_F(UnitLookTest, ADestroyedTankBurstsAtItsCellCentre) {
  for (const int32_t stopped : {0, 1}) {
    EffectList.Clear();
    TimeStopActive = stopped;
    auto tank = AddTank(6, 4);
    ASSERT_EQ(tank->TakeDamage(100), 1);
    std::vector<std::shared_ptr<TRing>> rings;
    std::vector<std::shared_ptr<TFireballBase>> fireballs;
    for (const auto& effect : EffectList) {
      if (auto ring = std::dynamic_pointer_cast<TRing>(effect)) rings.push_back(ring);
      if (auto fireball = std::dynamic_pointer_cast<TFireballBase>(effect))
        fireballs.push_back(fireball);
    }
    ASSERT_EQ(rings.size(), 2u) << stopped;
    ASSERT_EQ(fireballs.size(), 2u) << stopped;
    for (const auto& ring : rings) {
      EXPECT_EQ(ring->x, 48.0f * 6 - 24) << stopped;
      EXPECT_EQ(ring->y, 48.0f * 4 - 24) << stopped;
      EXPECT_EQ(ring->flashFlag, 1);
      EXPECT_EQ(std::dynamic_pointer_cast<THitRing>(ring) != nullptr, stopped == 1);
    }
    EXPECT_EQ(rings[0]->ringFlag, 1);
    EXPECT_EQ(rings[0]->durationMs, 700);
    EXPECT_EQ(rings[1]->sparksFlag, 1);
    EXPECT_EQ(rings[1]->durationMs, 1100);
    EXPECT_EQ(fireballs[0]->type, 2);
    EXPECT_EQ(fireballs[1]->type, 1);
    for (const auto& fireball : fireballs) {
      EXPECT_EQ(fireball->x, 48.0f * 6 - 24) << stopped;
      EXPECT_EQ(fireball->y, 48.0f * 4 - 24) << stopped;
      EXPECT_EQ(std::dynamic_pointer_cast<TLiveFireball>(fireball) != nullptr, stopped == 1);
    }
    UnitList.Remove(tank.get());
  }
  TimeStopActive = 0;
}

}  // namespace
