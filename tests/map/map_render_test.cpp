// Draws the campaign's maps, both passes, into PNG files for a person to look at. Runs only when
// KORVALEN_MAP_RENDER_DIR names the folder to write into; needs the staged art and maps.
#include <cstdlib>
#include <filesystem>

#include "core/core.h"
#include "harness/draw_scene.h"
#include "map_fixture.h"
#include "platform/draw_record.h"

namespace {

TEST(MapRender, DrawsEveryCampaignMap) {
  const char* out = std::getenv("KORVALEN_MAP_RENDER_DIR");
  if (!out) GTEST_SKIP() << "set KORVALEN_MAP_RENDER_DIR to draw the maps";
  ASSERT_TRUE(OpenTestDisplay());
  const std::filesystem::path here = std::filesystem::current_path();
  std::filesystem::current_path(KORVALEN_STAGE_DIR);
  CreateColourPresets();
  Resources = std::make_unique<TResourceManager>();
  RegisterResourceCatalogue();
  // The ice strips the art draws; the map shows them once the catalogue names them.
  for (int32_t set = 1; set <= 4; ++set) {
    std::string group = "TileSet" + std::to_string(set);
    Resources->AddAnimImage("Media/" + group + "/ice.png", "Ice", 48, 48, 16, group);
  }
  Resources->LoadGroup("Menu", 0);
  Resources->LoadGroup("Game", 0);
  CurrentTileSet = 0;
  PathFinder = std::make_shared<TPathFinder>();
  for (int32_t chapter = 1; chapter <= 4; ++chapter) {
    for (int32_t level = 1; level <= 10; ++level) {
      maptest::ClearLevelLists();
      ChapterNumber = chapter;
      LevelNumber = level;
      CurrentMap = std::make_shared<TMap>();
      ASSERT_TRUE(CurrentMap->Load(level));
      AmbientColour->SetRGB(DayColourR, DayColourG, DayColourB);
      SetClearColor(0, 0, 0);
      ClearScreen();
      CurrentMap->DrawGround();
      // Turrets belong to the units code; their images stand in for them here.
      mapfile::TMapFileData data;
      std::string reason;
      auto bytes = ReadWholeFile(MapFilePath(chapter, level));
      ASSERT_TRUE(bytes && mapfile::ParseMapFile(bytes->data(), bytes->size(), data, reason));
      auto drawTurrets = [](const std::vector<mapfile::TCellRecord>& cells, const char* base,
                            const char* gun) {
        for (const char* name : {base, gun}) {
          Image image = Resources->GetImage(name);
          CenterImageHandle(image);
          for (const auto& c : cells) DrawImageAt(image, c.x * 48.0f + 24, c.y * 48.0f + 24, 0);
        }
      };
      WhiteColour->Apply();
      drawTurrets(data.turrets, "TurretBase", "Turret");
      drawTurrets(data.rocketTurrets, "rocketTurretBase", "rocketTurret");
      CurrentMap->DrawTop();
      std::string name = std::to_string(chapter) + "_" + std::to_string(level) + ".png";
      EXPECT_TRUE(SaveTargetAsPng((std::filesystem::path(out) / name).string()));
    }
  }
  CurrentMap.reset();
  maptest::ClearLevelLists();
  Resources.reset();
  std::filesystem::current_path(here);
}

}  // namespace
