// What each effect draws at a few moments, row by row: picture, place, scale, turn, colour,
// alpha and blend, in drawing order. And a still of the effects with the game's own art in
// effects_look.png, for a person to look at (skipped when the art has not been generated).
#include <cmath>
#include <filesystem>

#include "core/resource_catalogue.h"
#include "effect_fixture.h"
#include "harness/draw_table.h"

namespace {

class LookTest : public EffectTest {
 protected:
  // The catalogue's art for the names the effects use; false when any file is missing.
  static bool LoadArt() {
    Resources = std::make_unique<TResourceManager>();
    const std::string root = KORVALEN_STAGE_DIR;
    for (const auto& row : catalogue::ResourceCatalogue) {
      if (row.kind == catalogue::TResourceKind::Sound) continue;
      if (row.group != "Game" && row.name != "Ahtung" && row.name != "shoot") continue;
      const std::string path = root + "/" + std::string(row.path);
      if (!std::filesystem::exists(path)) return false;
      Image image =
          row.kind == catalogue::TResourceKind::Strip
              ? LoadImageStrip(OpenFileRead(path), row.cellWidth, row.cellHeight, 0, row.frameCount)
              : LoadImageFile(OpenFileRead(path), row.imageFlags);
      auto entry = std::make_shared<TResourceEntry>();
      entry->resource = image;
      Resources->Add(row.path, row.name, entry, row.group);
    }
    return true;
  }
};

TEST_F(LookTest, ABattlefieldOfEffects) {
  if (!LoadArt()) GTEST_SKIP() << "no generated art below " << KORVALEN_STAGE_DIR;
  SetClearColor(60, 70, 50);
  ClearScreen();
  AmbientColour->SetRGB(210, 210, 210);
  (SpawnFadeSprite)(120, 120, "voronka", 100000, 0, 1.0f);
  auto tank = MakeUnit(360, 168, 90);
  for (int32_t i = 0; i < 6; ++i) {
    tank->x = static_cast<float>(216 + 24 * i);
    (SpawnTrackMark)(tank, 10000);
  }
  (SpawnExplosionRing)(520, 160, 1, 1500, 50, 8, FireRamp, 1, 1, 1, 0, nullptr, 3);
  (SpawnFireball)(760, 160, 4, 4.0f, 0, FireballColour, 2);
  (SpawnFireball)(760, 160, 4, 3.0f, 0, FireballColour, 1);
  (SpawnHitRing)(160, 420, 0.12f, 300, 10, 10, FireRamp, 0, 1, 0, 0, nullptr, 0);
  SpawnWreckDebris(420, 420);
  SpawnBrickDebris(620, 420);
  auto frozenTank = MakeUnit(888, 444);
  frozenTank->paralysed = 1;
  frozenTank->paralysisMs = 5000;
  (SpawnParalyzeEffect)(frozenTank);
  auto shooter = MakeUnit(300, 640, 0);
  (SpawnMuzzleFlash)(shooter, 500, MuzzleColour, 24, 34, 1.0f);
  for (int32_t frame = 0; frame < 12; ++frame) {
    Advance();
    ClearScreen();
    UpdateFadeSprites();
    UpdateTrackMarks();
    UpdateEffects();
  }
  TGlow glow;
  glow.InitFixed(160, 640, RadarLightColour, 1.5f);
  glow.Draw(0.8f);
  BaseAlarm->Init(700, 560);
  BaseAlarm->active = 1;
  BaseAlarm->Draw();
  ResetDrawState();
  EXPECT_TRUE(SaveTargetAsPng("effects_look.png"));
  // The blasts lit the ground around them.
  const uint32_t blast = ReadTargetPixel(520, 160);
  EXPECT_GT(RedOf(blast), 60);
}

// A hit ring 100 ms into its 400: the flash glow, the white sparks flown age / msPerPixel px
// along their angles, the ring grown to age / (speed x 20) in the ramp's colour of its age; an
// arrival ring collapsing onto the unit it follows; the puffs of both kinds of fireball.
TEST_F(EffectTest, RingsSparksAndFireballsDrawAsTheirRowsSay) {
  (SpawnHitRing)(200, 150, 0.1f, 400, 2, 10, FireRamp, 1, 1, 1, 0, nullptr, 0);
  auto ring = FirstOf<THitRing>();
  ASSERT_NE(ring, nullptr);
  Advance(100);
  auto draws = PictureDrawsOf([&] { ring->Update(); });
  // Fire ramp at 100 of 400: green 192 - 98 / 4, blue 74 - 52 / 4, each truncated.
  const TRgb fire{254, 168, 61};
  std::vector<TDrawRow> rows = {
      {"Shadow", 200, 150, 1.2f, 0, AppliedColour(FlashColour), 0.39f, TBlendMode::Light}};
  float lastTurn = 0;
  for (const TSpark& spark : ring->sparks) {
    const auto a = static_cast<float>(spark.angle);
    lastTurn = -a - 90;
    rows.push_back({"Iskra", std::trunc(200 + SinDegrees(a) * 100 / spark.msPerPixel),
                    std::trunc(150 + CosDegrees(a) * 100 / spark.msPerPixel), spark.scale, lastTurn,
                    Plain, 1, TBlendMode::Light});
  }
  // Each spark puts alpha blending back, so the ring after them is drawn in it.
  rows.push_back({"Circ2", 200, 150, 0.5f, lastTurn, fire, 1, TBlendMode::Alpha});
  EXPECT_TRUE(DrawsAsRows(draws, rows));

  EffectList.Clear();
  auto tank = MakeUnit(300, 300);
  (SpawnHitRing)(0, 0, 9.0f, 400, 0, 10, Player1RingRamp, 1, 0, 0, 1, tank, 0);
  ring = FirstOf<THitRing>();
  Advance(100);
  tank->x = 348;
  // Player 1's ring ramp at 100 of 400: green 50 + 50 / 4.
  // clang-format off
  const TDrawRow collapsing[] = {
      {"Circ2", 348 - 24, 300 - 24, 1.5f, 0, {0, 62, 0}, 1, TBlendMode::Light},
  };
  // clang-format on
  EXPECT_TRUE(DrawsAsRows(PictureDrawsOf([&] { ring->Update(); }), collapsing));

  struct TCase {
    int32_t type;
    const char* image;
    TBlendMode blend;
  };
  // clang-format off
  const TCase kinds[] = {
      {2, "Explosion", TBlendMode::Alpha},
      {1, "Explosion3", TBlendMode::Light},
      {0, "Explosion3", TBlendMode::Light},
  };
  // clang-format on
  for (const TCase& c : kinds) {
    EffectList.Clear();
    (SpawnFireball)(400, 300, 4, 3.0f, 0, FireballColour, c.type);
    auto fireball = FirstOf<TFireball>();
    draws = PictureDrawsOf([&] { fireball->Update(); });
    ASSERT_EQ(fireball->puffs.Length(), 1) << c.type;
    const TFireballPuff& puff = *fireball->puffs.First();
    EXPECT_GE(puff.scale, 1.0f) << "between a third and two thirds of the fireball's";
    EXPECT_LE(puff.scale, 2.0f);
    const TDrawRow first[] = {
        {c.image, puff.x, puff.y, puff.scale, static_cast<float>(puff.angle), White, 1, c.blend}};
    EXPECT_TRUE(DrawsAsRows(draws, first)) << "type " << c.type;
  }
}

// A particle a quarter into its life, moved along its heading, grown and in the ramp's colour
// of its age; frozen in a time stop with two ghosts 1.3 steps apart behind it; an additive puff
// of smoke half-way through its life.
TEST_F(EffectTest, ParticlesAndSmokeDrawAsTheirRowsSay) {
  BrickDebrisRamp->SetStart(200, 100, 100, 1.0f);
  BrickDebrisRamp->SetEnd(60, 60, 60, 0.0f);
  BrickDebrisRamp->useAlpha = 1;
  auto particle = std::make_shared<TParticle>();
  particle->Init("Particle32", 50, 200, 200, 0.5f, 90, 2, 0.1f, 0.01f, 1000, BrickDebrisRamp, 10);
  Advance(250);
  auto draws = PictureDrawsOf([&] { particle->Update(); });
  // 250 of 1000 ms: red 200 - 140 / 4, green and blue 100 - 40 / 4, alpha 0.75.
  const TRgb aged{165, 90, 90};
  const int32_t frame = particle->frame;
  // clang-format off
  const TDrawRow flying[] = {
      {"Particle32", 202, 200, 0.6f, 0, aged, 0.75f, TBlendMode::Alpha, frame},
  };
  const TDrawRow frozen[] = {
      {"Particle32", 202, 200, 0.6f, 0, aged, 0.75f, TBlendMode::Alpha, frame},
      {"Particle32", 199, 200, 0.6f, 0, aged, 0.3f, TBlendMode::Alpha, frame},
      {"Particle32", 196, 200, 0.6f, 0, aged, 0.3f, TBlendMode::Alpha, frame},
  };
  // clang-format on
  EXPECT_TRUE(DrawsAsRows(draws, flying));
  TimeStopActive = 1;
  TimeStopStart = GameMillisecs();
  Advance(100);
  EXPECT_TRUE(DrawsAsRows(PictureDrawsOf([&] { particle->Update(); }), frozen));
  TimeStopActive = 0;

  auto smoke = std::make_shared<TSmoke>();
  smoke->Init(100, 100, 1.0f, 0.1f, 0, 0, 1000, EngineSmokeRamp, 1, 0, 1);
  Advance(500);
  // clang-format off
  const TDrawRow puff[] = {
      {"Smoke", 100, 100, 1.1f, 0, White, 0.05f, TBlendMode::Light, 0},
  };
  // clang-format on
  EXPECT_TRUE(DrawsAsRows(PictureDrawsOf([&] { smoke->Update(); }), puff));
}

// A muzzle flash turning with its tank, the screen flash, a paralysis mark's two frames; and on
// the ground a crater, a decal and clean and bloody track marks.
TEST_F(EffectTest, FlashesAndGroundMarksDrawAsTheirRowsSay) {
  auto tank = MakeUnit(300, 240, 90);
  (SpawnMuzzleFlash)(tank, 500, MuzzleColour, 24, 34, 1.0f);
  auto flash = FirstOf<TMuzzleFlash>();
  Advance(100);
  // clang-format off
  const TDrawRow muzzle[] = {
      {"shoot", 276, 216, 1, 90, {230, 200, 150}, 0.8f, TBlendMode::Light},
  };
  // clang-format on
  EXPECT_TRUE(DrawsAsRows(PictureDrawsOf([&] { flash->Update(); }), muzzle));

  auto screen = std::make_shared<TScreenFlash>();
  screen->Init(1000);
  Advance(250);
  auto draws = PictureDrawsOf([&] { screen->Update(); });
  // clang-format off
  const TDrawRow veil[] = {
      {"fill", 0, 0, 1, 0, Plain, 0.75f, TBlendMode::Light},
  };
  // clang-format on
  EXPECT_TRUE(DrawsAsRows(draws, veil));
  ASSERT_EQ(draws.size(), 1u);
  EXPECT_EQ(draws[0].width, 1024.0f);
  EXPECT_EQ(draws[0].height, 768.0f);

  tank->paralysed = 1;
  tank->paralysisMs = 5000;
  (SpawnParalyzeEffect)(tank);
  auto mark = FirstOf<TParalyzeEffect>();
  Advance(25);
  // clang-format off
  const TDrawRow paralysed[] = {
      {"Paralize", 276, 216, 1, 0, {50, 250, 150}, 1, TBlendMode::Light, 1},
      {"Paralize", 276, 216, 1, 0, {50, 250, 150}, 1, TBlendMode::Light, 2},
  };
  // clang-format on
  EXPECT_TRUE(DrawsAsRows(PictureDrawsOf([&] { mark->Update(); }), paralysed));

  (SpawnFadeSprite)(120, 130, "voronka", 1000, 30, 1.5f);
  SpawnDecal("Brick3", 50, 60);
  tank->bloodTracks = 1;
  (SpawnTrackMark)(tank, 10000);
  (SpawnTrackMark)(tank, 10000);
  Advance(250);
  SetBlendMode(TBlendMode::Alpha);
  draws = PictureDrawsOf([] {
    UpdateFadeSprites();
    AmbientColour->Apply();
    DrawDecals();
    UpdateTrackMarks();
  });
  ASSERT_FALSE(DecalList.Length() == 0);
  const auto decalTurn = static_cast<float>(DecalList.First()->rotation);
  // clang-format off
  const TDrawRow ground[] = {
      {"voronka", 120, 130, 1.5f, 30, Ambient, 0.75f},
      {"Brick3", 50, 60, 1, decalTurn, Ambient, 1},
      {"Track", 276, 216, 1, 90, {200, 0, 0}, 0.975f, TBlendMode::Light},
      {"Track", 276, 216, 1, 90, {150, 150, 150}, 0.975f, TBlendMode::Light},
  };
  // clang-format on
  EXPECT_TRUE(DrawsAsRows(draws, ground));
}

// Glows at their point or under their unit; the alarm sign and its pulsing glow while the alarm
// is on, and both fading once it is off.
TEST_F(EffectTest, GlowsAndTheAlarmDrawAsTheirRowsSay) {
  auto tank = MakeUnit(300, 240);
  TGlow fixed, follow;
  fixed.InitFixed(160, 640, RadarLightColour, 1.5f);
  follow.InitFollow(tank, Player1GlowColour, 1.0f);
  tank->x = 348;
  // clang-format off
  const TDrawRow glows[] = {
      {"Shadow", 160, 640, 1.5f, 0, {8, 108, 8}, 0.8f, TBlendMode::Light},
      {"Shadow", 324, 216, 1, 0, {28, 128, 28}, 0.2f, TBlendMode::Light},
  };
  // clang-format on
  EXPECT_TRUE(DrawsAsRows(PictureDrawsOf([&] {
                            fixed.Draw(0.8f);
                            follow.Draw(0.2f);
                          }),
                          glows));

  BaseAlarm->Init(700, 560);
  BaseAlarm->active = 1;
  // clang-format off
  const TDrawRow on[] = {
      {"Ahtung", 700, 560, 1, 0, Plain, 1, TBlendMode::Alpha, 0},
      {"Shadow", 750, 610, 0.7f, 0, {200, 30, 0}, 0.07f, TBlendMode::Light},
  };
  // clang-format on
  EXPECT_TRUE(DrawsAsRows(PictureDrawsOf([] { BaseAlarm->Draw(); }), on));
  BaseAlarm->active = 0;
  Advance(49);
  // The frame steps to 1 (pulse 0.14): the sign at 1 - 0.6, the glow at 1 - (1 - 0.14).
  // clang-format off
  const TDrawRow off[] = {
      {"Ahtung", 700, 560, 1, 0, Plain, 0.4f, TBlendMode::Alpha, 1},
      {"Shadow", 750, 610, 0.7f, 0, {200, 30, 0}, 0.14f, TBlendMode::Light},
  };
  // clang-format on
  EXPECT_TRUE(DrawsAsRows(PictureDrawsOf([] { BaseAlarm->Draw(); }), off));
}

}  // namespace
