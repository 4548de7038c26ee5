// Renders a still of the effects with the game's own art into effects_look.png, for a person to
// look at; skipped when the art has not been generated.
#include <filesystem>

#include "core/resource_catalogue.h"
#include "effect_fixture.h"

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

}  // namespace
