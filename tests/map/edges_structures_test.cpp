/*
 * Loads small maps and checks what loading makes of them: the edge masks of water and ice, and the
 * hidden tiles that structures stamp on the grid. Some tests also record draws, to check where the
 * ground pass and the structures draw. Maps come either from a text grid or from PlainMap with
 * single codes and decorations changed before Load.
 */
#include "map_fixture.h"
#include "platform/draw_record.h"

namespace {

using maptest::MapTest;

// The expected values show one bit for each quadrant of a cell: 1 up-left, 2 up-right, 4
// down-left, 8 down-right. The top edge of a pond has water below on both sides, so 4 + 8 = 12;
// its left edge has 2 + 8 = 10.
int32_t Mask(int32_t x, int32_t y) {
  return CurrentMap->tiles[x][y]->edgeMask;
}

// A quadrant counts only if both side neighbours and the diagonal one are of the cell's kind. The
// L of ice shows it: (18, 4) has ice at (17, 4) and (18, 3) but ground at (17, 3), so its mask is
// 0.
TEST_F(MapTest, EdgeMasksOfPondsLinesAndNeighbours) {
  LoadGrid({
      "~~....~~~..........",
      "~~....~~~...~~~~...",
      "......~~~..........",
      "..................i",
      ".~i..............ii",
  });
  // A 2 x 2 pond against the grid's corner: the border never matches.
  EXPECT_EQ(Mask(0, 0), 8);
  EXPECT_EQ(Mask(1, 0), 4);
  EXPECT_EQ(Mask(0, 1), 2);
  EXPECT_EQ(Mask(1, 1), 1);
  // 3 x 3 pond: the centre is surrounded, edges have two quadrants.
  EXPECT_EQ(Mask(7, 1), 15);
  EXPECT_EQ(Mask(7, 0), 12);
  EXPECT_EQ(Mask(6, 1), 10);
  EXPECT_EQ(Mask(8, 2), 1);
  // A one-cell line has no full quadrant.
  for (int32_t x = 12; x < 16; ++x) EXPECT_EQ(Mask(x, 1), 0);
  // Ice is not water: the water cell and the ice cell stay lone cells.
  EXPECT_EQ(Mask(1, 4), 0);
  EXPECT_EQ(Mask(2, 4), 0);
  // An L of ice in the corner of the grid.
  EXPECT_EQ(Mask(18, 4), 0);
  EXPECT_EQ(Mask(17, 4), 0);
  EXPECT_EQ(CurrentMap->EdgeKindAt(7, 1), TileKindWater);
  EXPECT_EQ(CurrentMap->EdgeKindAt(18, 4), TileKindIce);
  EXPECT_EQ(CurrentMap->EdgeKindAt(3, 3), 0);
}

TEST_F(MapTest, BorderedLevelsForceBorderWaterAndHandSetCells) {
  ChapterNumber = 2;
  LevelNumber = 4;
  mapfile::TMapFileData m = maptest::PlainMap();
  for (int32_t y = 0; y < 16; ++y) m.Code(0, y) = mapfile::CodeWater;
  m.Code(18, 8) = mapfile::CodeWater;
  m.Code(5, 0) = mapfile::CodeWater;
  Load(m, 4);
  // By its neighbours this cell would get 0, as a column one cell wide has no full quadrant; the
  // load as level 3 below shows that value.
  EXPECT_EQ(Mask(0, 3), 15);
  EXPECT_EQ(Mask(0, 5), 12);  // hand-set, whatever the neighbours give
  EXPECT_EQ(Mask(0, 8), 3);
  EXPECT_EQ(Mask(18, 8), 3);
  EXPECT_EQ(Mask(18, 5), 12);  // set on ground too
  EXPECT_EQ(Mask(5, 0), 15);

  // The ground pass repeats border water outside the field.
  StartDrawRecording();
  ClearRecordedDraws();
  CurrentMap->DrawGround();
  // The field is 19 x 16 cells of 48 pixels, 912 x 768, so a draw starting beyond these bounds
  // belongs to the repeated border.
  int32_t outside = 0;
  for (const TDrawRecord& r : RecordedDraws())
    outside += r.x < 0 || r.y < 0 || r.x >= 912 || r.y >= 768;
  StopDrawRecording();
  // Left column 16, top (0, 0) and (5, 0), bottom (0, 15), right (18, 8) three times, two corners.
  EXPECT_EQ(outside, 16 + 2 + 1 + 3 + 2);

  // The same map under another level number: the masks come from the neighbours alone again.
  LevelNumber = 3;
  Load(m, 3);
  EXPECT_EQ(Mask(0, 5), 0);
  EXPECT_EQ(Mask(0, 3), 0);
}

// How many hidden block and hedgehog tiles a structure must stamp on a given tile set.
struct TFootprintCase {
  const char* name;
  int32_t tileSet;
  int32_t blocks;
  int32_t hedgehogs;
};

TEST_F(MapTest, EveryStructureFootprintStampsHiddenTiles) {
  // clang-format off
  const TFootprintCase cases[] = {
      {"struct01", 1, 6,  0},
      {"struct01", 2, 0,  4},
      {"struct01", 3, 8,  0},
      {"struct01", 4, 9,  0},
      {"struct02", 1, 6,  0},
      {"struct02", 2, 12, 0},
      {"struct02", 3, 0,  1},
      {"struct02", 4, 3,  3},
  };
  // clang-format on
  for (const TFootprintCase& c : cases) {
    mapfile::TMapFileData m = maptest::PlainMap();
    m.tileSet = static_cast<uint8_t>(c.tileSet);
    int32_t kind = std::string(c.name) == "struct01" ? mapfile::DecorationStruct01
                                                     : mapfile::DecorationStruct02;
    m.decorations = {{3, 3, kind}};
    // Emptied so that the length of 1 checked below belongs to this case alone.
    StructureList.Clear();
    Load(m);
    int32_t blocks = 0, hedgehogs = 0;
    for (int32_t x = 0; x < 19; ++x) {
      for (int32_t y = 0; y < 16; ++y) {
        TTile& t = *CurrentMap->tiles[x][y];
        // Only stamped tiles are counted. Blocks among them must be on the top layer, hedgehogs
        // must not.
        if (t.hidden) {
          blocks += t.kind == TileKindBlock;
          hedgehogs += t.kind == TileKindHedgehog;
          EXPECT_EQ(t.topLayer, t.kind == TileKindBlock ? 1 : 0);
        }
      }
    }
    EXPECT_EQ(blocks, c.blocks) << c.name << " on set " << c.tileSet;
    EXPECT_EQ(hedgehogs, c.hedgehogs) << c.name << " on set " << c.tileSet;
    ASSERT_EQ(StructureList.Length(), 1);
  }
}

// The picture starts at (192, 96), which is cell (4, 2) at 48 pixels a cell, one column and one
// row before the decoration's own cell (5, 3). Of the 3 x 3 cells from there, four become
// hedgehogs and the other five, the left column and the bottom row, stay ground.
TEST_F(MapTest, JungleStruct01CoversItsRightTwoColumnsAndDrawsAtItsCorner) {
  mapfile::TMapFileData m = maptest::PlainMap();
  m.tileSet = 2;
  m.decorations = {{5, 3, mapfile::DecorationStruct01}};
  Load(m);
  for (auto [x, y] : std::vector<std::pair<int, int>>{{5, 2}, {6, 2}, {5, 3}, {6, 3}}) {
    EXPECT_EQ(CurrentMap->tiles[x][y]->kind, TileKindHedgehog);
    EXPECT_EQ(CurrentMap->tiles[x][y]->hidden, 1);
  }
  for (auto [x, y] : std::vector<std::pair<int, int>>{{4, 2}, {4, 3}, {4, 4}, {5, 4}, {6, 4}})
    EXPECT_EQ(CurrentMap->tiles[x][y]->kind, TileKindGround);
  StartDrawRecording();
  ClearRecordedDraws();
  DrawStructures();
  // Asserted, not just expected, because the lines below index the first draw.
  ASSERT_EQ(RecordedDraws().size(), 1u);
  EXPECT_EQ(RecordedDraws()[0].x, 192);
  EXPECT_EQ(RecordedDraws()[0].y, 96);
  StopDrawRecording();
}

// Neither row can be driven through, but shots cross the upper one. The footprint table gives this
// structure three blocks and three hedgehogs on set 4, six cells as here, so its tiles are not all
// of one kind.
TEST_F(MapTest, DesertStruct02PassesShotsOnTopAndStopsThemBelow) {
  mapfile::TMapFileData m = maptest::PlainMap();
  m.tileSet = 4;
  m.decorations = {{2, 2, mapfile::DecorationStruct02}};
  Load(m);
  for (int32_t col = 2; col <= 4; ++col) {
    EXPECT_EQ(CurrentMap->ShotPassableAt(col, 2), 1);
    EXPECT_EQ(CurrentMap->ShotPassableAt(col, 3), 0);
    EXPECT_EQ(CurrentMap->DrivePassableAt(col, 2), 0);
    EXPECT_EQ(CurrentMap->DrivePassableAt(col, 3), 0);
  }
  EXPECT_EQ(StructureList.First()->perCellKinds, 1);
}

}  // namespace
