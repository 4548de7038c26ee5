// Draws every campaign map, both passes, as the level draws them, and checks what each picture
// shows rather than its pixels, so the maps may change: every cell of the grid is painted and the
// picture is in its own tile set's colours. The pictures go to a scratch folder, or to the folder
// KORVALEN_MAP_RENDER_DIR names, where they are kept for a person to look at. Needs the staged art
// and maps.
#include <algorithm>
#include <array>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <string>
#include <vector>

#include "core/core.h"
#include "harness/draw_scene.h"
#include "map_fixture.h"
#include "platform/draw_record.h"

namespace {

namespace fs = std::filesystem;

// Nothing in the art is this colour, so a pixel left in it was never drawn.
constexpr int32_t ClearR = 255, ClearG = 0, ClearB = 255;

struct TColour {
  int32_t r = 0, g = 0, b = 0;
};

int32_t DistanceSquared(const TColour& a, const TColour& b) {
  return (a.r - b.r) * (a.r - b.r) + (a.g - b.g) * (a.g - b.g) + (a.b - b.b) * (a.b - b.b);
}

// The median of each channel over the map's part of the target: the ground, whatever stands on
// it.
TColour MedianColour(const std::vector<uint32_t>& target, int32_t width, int32_t height) {
  std::array<std::vector<int32_t>, 3> channels;
  for (int32_t y = 0; y < height; ++y) {
    for (int32_t x = 0; x < width; ++x) {
      const uint32_t p = target[static_cast<size_t>(y * ScreenWidth() + x)];
      channels[0].push_back(RedOf(p));
      channels[1].push_back(GreenOf(p));
      channels[2].push_back(BlueOf(p));
    }
  }
  std::array<int32_t, 3> median{};
  for (size_t c = 0; c < 3; ++c) {
    auto middle = channels[c].begin() + static_cast<std::ptrdiff_t>(channels[c].size() / 2);
    std::nth_element(channels[c].begin(), middle, channels[c].end());
    median[c] = *middle;
  }
  return {median[0], median[1], median[2]};
}

// Cells of the grid in which some pixel still shows the clear colour.
std::vector<std::string> UnpaintedCells(const std::vector<uint32_t>& target) {
  std::vector<std::string> cells;
  for (int32_t col = 0; col < MapWidth; ++col) {
    for (int32_t row = 0; row < MapHeight; ++row) {
      bool bare = false;
      for (int32_t y = row * 48; y < (row + 1) * 48 && y < ScreenHeight() && !bare; ++y)
        for (int32_t x = col * 48; x < (col + 1) * 48 && !bare; ++x) {
          const uint32_t p = target[static_cast<size_t>(y * ScreenWidth() + x)];
          bare = RedOf(p) == ClearR && GreenOf(p) == ClearG && BlueOf(p) == ClearB;
        }
      if (bare) cells.push_back(std::to_string(col + 1) + "," + std::to_string(row + 1));
    }
  }
  return cells;
}

void ClearTarget() {
  SetClearColor(ClearR, ClearG, ClearB);
  ClearScreen();
}

// The tile set's own ground, tiled over the map's part of the screen as the ground pass does.
TColour GroundColourOfTileSet(int32_t set) {
  for (int32_t other = 1; other <= 4; ++other)
    if (other != set) Resources->UnloadGroup("TileSet" + std::to_string(other));
  Resources->LoadGroup("TileSet" + std::to_string(set), 0);
  ClearTarget();
  ResetDrawState();
  TileImageOverViewport(Resources->GetImage("Sand1"), 0, 0, 0);
  return MedianColour(ReadTarget(), MapWidth * 48, std::min(MapHeight * 48, ScreenHeight()));
}

TEST(MapRender, DrawsEveryCampaignMap) {
  ASSERT_TRUE(OpenTestDisplay());
  const fs::path here = fs::current_path();
  const char* keep = std::getenv("KORVALEN_MAP_RENDER_DIR");
  const fs::path out = keep ? fs::absolute(keep) : here / "scratch" / "MapRender";
  if (!keep) fs::remove_all(out);
  fs::create_directories(out);
  fs::current_path(KORVALEN_STAGE_DIR);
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
  AmbientColour->SetRGB(DayColourR, DayColourG, DayColourB);
  std::array<TColour, 5> ground{};
  for (int32_t set = 1; set <= 4; ++set)
    ground[static_cast<size_t>(set)] = GroundColourOfTileSet(set);
  for (int32_t set = 1; set <= 4; ++set)
    for (int32_t other = set + 1; other <= 4; ++other)
      ASSERT_GT(
          DistanceSquared(ground[static_cast<size_t>(set)], ground[static_cast<size_t>(other)]),
          100)
          << "the grounds of tile sets " << set << " and " << other << " look alike";
  Resources->UnloadGroup("TileSet4");
  CurrentTileSet = 0;
  PathFinder = std::make_shared<TPathFinder>();
  for (int32_t chapter = 1; chapter <= 4; ++chapter) {
    EXPECT_TRUE(fs::exists(MapFilePath(chapter, 1))) << "chapter " << chapter << " has maps";
    // The campaign's own count: levels 1 up to the first missing map.
    for (int32_t level = 1; fs::exists(MapFilePath(chapter, level)); ++level) {
      SCOPED_TRACE(MapFilePath(chapter, level));
      maptest::ClearLevelLists();
      ChapterNumber = chapter;
      LevelNumber = level;
      CurrentMap = std::make_shared<TMap>();
      ASSERT_TRUE(CurrentMap->Load(level));
      AmbientColour->SetRGB(DayColourR, DayColourG, DayColourB);
      ClearTarget();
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
      const std::string name = std::to_string(chapter) + "_" + std::to_string(level) + ".png";
      EXPECT_TRUE(SaveTargetAsPng((out / name).string()));

      const std::vector<uint32_t> target = ReadTarget();
      const std::vector<std::string> bare = UnpaintedCells(target);
      EXPECT_TRUE(bare.empty()) << bare.size() << " cells left unpainted, the first at "
                                << (bare.empty() ? "" : bare.front());
      const int32_t set = CurrentTileSet;
      ASSERT_TRUE(set >= 1 && set <= 4);
      const TColour seen =
          MedianColour(target, MapWidth * 48, std::min(MapHeight * 48, ScreenHeight()));
      int32_t nearest = 0;
      int32_t best = std::numeric_limits<int32_t>::max();
      for (int32_t s = 1; s <= 4; ++s) {
        const int32_t d = DistanceSquared(seen, ground[static_cast<size_t>(s)]);
        if (d < best) {
          best = d;
          nearest = s;
        }
      }
      EXPECT_EQ(nearest, set) << "the picture (median " << seen.r << "," << seen.g << "," << seen.b
                              << ") looks like tile set " << nearest;
    }
  }
  CurrentMap.reset();
  maptest::ClearLevelLists();
  Resources.reset();
  fs::current_path(here);
  if (!keep) fs::remove_all(out);
}

}  // namespace
