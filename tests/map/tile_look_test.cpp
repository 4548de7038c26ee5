// What each tall tile draws, row by row: its drop shadow (the rectangle or its own picture, at
// its offset, scale and alpha) and then the tile in the day-and-night tint; the radar untinted,
// with its light.
#include <memory>
#include <string>
#include <vector>

#include "harness/draw_scene.h"
#include "harness/draw_table.h"
#include "harness/screen_test.h"
#include "map_fixture.h"

namespace {

class TileLookTest : public TScreenTest {
 protected:
  void SetUp() override {
    TScreenTest::SetUp();
    if (HasFatalFailure()) return;
    maptest::ClearLevelLists();
    ChapterNumber = 1;
    LevelNumber = 3;
    Resources = std::make_unique<TResourceManager>();
    RegisterDistinctImages({"rect", "Brick", "Block", "egik", "web", "Radar", "Shadow"}, 20, 48);
  }
  void TearDown() override {
    CurrentMap.reset();
    maptest::ClearLevelLists();
    TScreenTest::TearDown();
  }
  // The tile at 0-based (x, y) of a map of the rows on the tile set.
  static TTile* TileOf(const std::vector<std::string>& rows, int32_t tileSet, int32_t x,
                       int32_t y) {
    mapfile::TMapFileData m = maptest::PlainMap();
    m.tileSet = static_cast<uint8_t>(tileSet);
    maptest::PaintRows(m, rows);
    CurrentTileSet = 0;
    CurrentMap = std::make_shared<TMap>();
    EXPECT_TRUE(CurrentMap->LoadBytes("test.map", mapfile::WriteMapFile(m), 3));
    return CurrentMap->TileAt(x, y);
  }
};

TEST_F(TileLookTest, TallTilesDrawTheirShadowsThenThemselves) {
  struct TCase {
    const char* what;
    char cell;
    int32_t tileSet;
    std::vector<TDrawRow> rows;
  };
  const TRgb light{8, 108, 8};
  // clang-format off
  const TCase cases[] = {
      {"brick", '#', 1, {{"rect", 0, 0, 1.2f, 0, Black, 0.6f}, {"Brick", 0, 0, 1, 0, Ambient, 1}}},
      {"block", 'X', 1, {{"rect", 0, 0, 1.2f, 0, Black, 0.6f}, {"Block", 0, 0, 1, 0, Ambient, 1}}},
      {"block on snow", 'X', 3, {{"Block", 5, 5, 1, 0, Black, 0.35f}, {"Block", 0, 0, 1, 0, Ambient, 1}}},
      {"hedgehog", 'h', 1, {{"egik", 5, 5, 1, 0, Black, 0.35f}, {"egik", 0, 0, 1, 0, Ambient, 1}}},
      {"net", 'n', 1, {{"web", 10, 10, 1, 0, Black, 0.35f}, {"web", 0, 0, 1, 0, Ambient, 1}}},
      {"radar", 'R', 1, {{"Radar", 5, 5, 1, 0, Black, 0.35f}, {"Radar", 0, 0, 1, 0, White, 1}, {"Shadow", 24, 24, 1, 0, light, 0.4f, TBlendMode::Light}}},
  };
  // clang-format on
  for (const TCase& c : cases) {
    TTile* tile = TileOf({"", "", std::string("...") + c.cell}, c.tileSet, 3, 2);
    ASSERT_NE(tile, nullptr) << c.what;
    AmbientColour->Apply();
    SetBlendMode(TBlendMode::Alpha);
    EXPECT_TRUE(DrawsAsRows(PictureDrawsOf([&] { tile->Draw(144, 96); }), c.rows, 144, 96))
        << c.what;
  }
}

}  // namespace
