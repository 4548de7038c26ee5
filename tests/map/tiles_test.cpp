/*
 * Paints small character grids into the current map and checks what its tiles answer about shots,
 * driving, speed and damage, and what they draw. Passability, speed and occupant calls take
 * 1-based cells, while the tiles array, HitTile and EdgeKindAt count from 0. The drawing tests
 * record draws around the ground pass and the top pass, clearing the record before each capture so
 * that leftovers are not counted. Occupants last only until the next ground pass, so a test must
 * query them before drawing.
 */
#include "core/core.h"
#include "map_fixture.h"
#include "platform/draw_record.h"
#include "platform/test_hooks.h"

namespace {

using maptest::MapTest;

// The map only holds and compares occupants, so any live object stands in for a unit here.
std::shared_ptr<TUnit> SomeUnit() {
  static auto owner = std::make_shared<int>(0);
  // The aliasing constructor shares ownership of the int but points at it as a unit. Every call
  // returns the same address, and it must never be dereferenced, since no unit lives there.
  return std::shared_ptr<TUnit>(owner, reinterpret_cast<TUnit*>(owner.get()));
}

// Expected answers for one kind of tile: the Empty pair is asked before an occupant is set, the
// Occupied pair after.
struct TKindCase {
  char cell;
  int32_t kind;
  int32_t shotEmpty, driveEmpty, shotOccupied, driveOccupied;
  float speed;
  int32_t topLayer;
};

TEST_F(MapTest, EveryKindAnswersShotsVehiclesAndSpeed) {
  // Lone cells: mask 0 everywhere, so water is a ford and swamp does not slow.
  LoadGrid({"X.#.~.R.h.i.s...n"});
  // clang-format off
  const TKindCase cases[] = {
      {'X', TileKindBlock,    0, 0, 0, 0, 0.0f, 1},
      {'#', TileKindBrick,    0, 0, 0, 0, 0.0f, 1},
      {'~', TileKindWater,    1, 1, 1, 1, 0.0f, 0},
      {'R', TileKindRadar,    0, 0, 0, 0, 0.0f, 1},
      {'h', TileKindHedgehog, 1, 0, 1, 0, 0.0f, 1},
      {'i', TileKindIce,      1, 1, 0, 0, 2.0f, 0},
      {'s', TileKindSwamp,    1, 1, 0, 0, 0.0f, 0},
      {'.', TileKindGround,   1, 1, 0, 0, 0.0f, 0},
      {'n', TileKindNet,      1, 1, 0, 0, 0.0f, 1},
  };
  // clang-format on
  const std::string row = "X.#.~.R.h.i.s...n";
  for (const TKindCase& c : cases) {
    // The first match is the 0-based column: '~' is at 4, so it is tiles[4][0] but cell (5, 1) in
    // the queries.
    int32_t x = static_cast<int32_t>(row.find(c.cell));
    TMap& map = *CurrentMap;
    EXPECT_EQ(map.tiles[x][0]->kind, c.kind) << c.cell;
    EXPECT_EQ(map.tiles[x][0]->topLayer, c.topLayer) << c.cell;
    EXPECT_EQ(map.ShotPassableAt(x + 1, 1), c.shotEmpty) << c.cell;
    EXPECT_EQ(map.DrivePassableAt(x + 1, 1), c.driveEmpty) << c.cell;
    EXPECT_FLOAT_EQ(map.SpeedModifierAt(x + 1, 1), c.speed) << c.cell;
    // Must come after the empty-cell checks. The occupant stays, which is harmless to later cases
    // because each has its own column.
    map.SetOccupant(x + 1, 1, SomeUnit());
    EXPECT_EQ(map.ShotPassableAt(x + 1, 1), c.shotOccupied) << c.cell;
    EXPECT_EQ(map.DrivePassableAt(x + 1, 1), c.driveOccupied) << c.cell;
  }
  // Column 10 is the 'i' cell.
  EXPECT_EQ(CurrentMap->tiles[10][0]->lightShadow, 1);
}

TEST_F(MapTest, WaterAndSwampWithAQuadrantSet) {
  LoadGrid({"~~ss", "~~ss"});
  EXPECT_EQ(CurrentMap->DrivePassableAt(1, 1), 0);
  EXPECT_EQ(CurrentMap->ShotPassableAt(1, 1), 1);
  // Cell (3, 1) is the first swamp cell; with swamp around it the modifier turns negative, yet it
  // can still be driven on.
  EXPECT_FLOAT_EQ(CurrentMap->SpeedModifierAt(3, 1), -1.0f);
  EXPECT_EQ(CurrentMap->DrivePassableAt(3, 1), 1);
}

TEST_F(MapTest, QueriesOutsideTheGridAnswerNothing) {
  LoadGrid({});
  TMap& map = *CurrentMap;
  // clang-format off
  const int32_t cells[][2] = {
      {0,  5},
      {20, 5},
      {5,  0},
      {5,  17},
      {-3, -3},
  };
  // clang-format on
  for (const auto& c : cells) {
    EXPECT_EQ(map.ShotPassableAt(c[0], c[1]), 0);
    EXPECT_EQ(map.DrivePassableAt(c[0], c[1]), 0);
    EXPECT_FLOAT_EQ(map.SpeedModifierAt(c[0], c[1]), 0.0f);
    // A write past the edge has to be dropped: with 16 rows to a column, row 17 of column 5 would
    // be row 1 of column 6.
    map.SetOccupant(c[0], c[1], SomeUnit());
  }
  // The grid is stored column after column: a missed bound lands on a neighbouring cell.
  for (int32_t x = 0; x < map.width; ++x)
    for (int32_t y = 0; y < map.height; ++y)
      EXPECT_EQ(map.tiles[x][y]->occupant, nullptr) << "cell " << x + 1 << "," << y + 1;
  EXPECT_EQ(map.HitTile(-1, 3, 10), 0);
  EXPECT_EQ(map.HitTile(19, 3, 10), 0);
  EXPECT_EQ(map.HitTile(3, 16, 10), 0);
  EXPECT_EQ(map.EdgeKindAt(-1, 0), 0);
  EXPECT_EQ(map.HitTile(3, 3, 10), 1);  // open ground stands; the hit goes to its occupant
}

TEST_F(MapTest, BrickCracksThenBreaksIntoGround) {
  LoadGrid({"#"});
  auto* brick = dynamic_cast<TBrickTile*>(CurrentMap->tiles[0][0].get());
  ASSERT_NE(brick, nullptr);
  // 9 damage leaves 11, so a brick starts at 20; 1 more leaves 10, and the last 10 brings it down,
  // which HitTile reports as 0.
  EXPECT_EQ(CurrentMap->HitTile(0, 0, 9), 1);
  EXPECT_EQ(brick->hitPoints, 11);
  EXPECT_EQ(CurrentMap->HitTile(0, 0, 1), 1);
  EXPECT_EQ(CurrentMap->HitTile(0, 0, 10), 0);
  // Read through the map again, because the brick pointer may no longer be valid once the cell has
  // turned to ground.
  EXPECT_EQ(CurrentMap->tiles[0][0]->kind, TileKindGround);
  EXPECT_EQ(CurrentMap->tiles[0][0]->cost, 15);
}

TEST_F(MapTest, RadarFallsToExactly35Damage) {
  LoadGrid({"RR"});
  EXPECT_EQ(CurrentMap->HitTile(0, 0, 34), 1);
  EXPECT_EQ(CurrentMap->radarDestroyed, 0);
  // Damage adds up over hits: 34 + 1 reaches 35.
  EXPECT_EQ(CurrentMap->HitTile(0, 0, 1), 0);
  EXPECT_EQ(CurrentMap->radarDestroyed, 1);
  EXPECT_EQ(CurrentMap->tiles[0][0]->kind, TileKindGround);
  EXPECT_EQ(CurrentMap->HitTile(1, 0, 35), 0);
}

TEST_F(MapTest, TheGroundPassClearsEveryOccupant) {
  LoadGrid({"Xi~"});
  for (int32_t col = 1; col <= 3; ++col) CurrentMap->SetOccupant(col, 1, SomeUnit());
  CurrentMap->DrawGround();
  // The block belongs to the top layer, yet the ground pass must clear its occupant too.
  for (int32_t x = 0; x < 3; ++x) EXPECT_EQ(CurrentMap->tiles[x][0]->occupant, nullptr);
}

// Frames drawn for one tile in one pass.
std::vector<int32_t> FramesAt(float x, float y) {
  std::vector<int32_t> frames;
  for (const TDrawRecord& r : RecordedDraws()) {
    // Positions must match exactly, so a radar's shadow, drawn 5 pixels off, is left out and its
    // own image gives a single frame.
    if (r.kind == TDrawKind::Image && r.x == x && r.y == y) frames.push_back(r.frame);
  }
  return frames;
}

TEST_F(MapTest, WaterStandsStillInATimeStopButTheRadarTurns) {
  UseVirtualClock(true);
  SetVirtualClock(1000);
  GamePaused = 0;
  RebaseGameClock();
  GameClockMs = 1000;
  LoadGrid({"~~.R", "~~"});
  StartDrawRecording();
  auto step = [](uint32_t ms) {
    SetVirtualClock(ms);
    ClearRecordedDraws();
    CurrentMap->DrawGround();
    CurrentMap->DrawTop();
  };
  step(1200);
  // Water (0, 0): mask 8, step 1 after 200 ms; radar frame 1 (shadow and image).
  EXPECT_EQ(FramesAt(0, 0), std::vector<int32_t>({16 + 8}));
  EXPECT_EQ(FramesAt(144, 0), std::vector<int32_t>({1}));
  TimeStopActive = 1;
  step(1400);
  EXPECT_EQ(FramesAt(0, 0), std::vector<int32_t>({16 + 8}));
  EXPECT_EQ(FramesAt(144, 0), std::vector<int32_t>({2}));
  TimeStopActive = 0;
  step(1600);
  step(1800);
  step(2000);
  // Five intervals of 200 ms have passed since 1000, but the one under the time stop is not made
  // up: steps 2, 3, then 0. Catching up would give step 1, frame 24.
  EXPECT_EQ(FramesAt(0, 0), std::vector<int32_t>({0 + 8}));  // four steps wrap to 0
  StopDrawRecording();
  UseVirtualClock(false);
}

TEST_F(MapTest, PassesDrawTheirLayersInOrder) {
  LoadGrid({"i#", "~R"});
  StartDrawRecording();
  ClearRecordedDraws();
  CurrentMap->DrawGround();
  // A copy, since the record is cleared before the top pass.
  std::vector<TDrawRecord> ground = RecordedDraws();
  ClearRecordedDraws();
  CurrentMap->DrawTop();
  std::vector<TDrawRecord> top = RecordedDraws();
  StopDrawRecording();
  ASSERT_GE(ground.size(), 3u);
  EXPECT_EQ(ground[0].kind, TDrawKind::Tile);
  EXPECT_EQ(ground[1].x, 0);  // ice
  EXPECT_EQ(ground[1].y, 0);
  EXPECT_EQ(ground[2].x, 0);  // then water
  EXPECT_EQ(ground[2].y, 48);
  // Respawn markers follow, at the point and both start cells.
  ASSERT_EQ(ground.size(), 6u);
  EXPECT_EQ(ground[3].x, 24);
  EXPECT_EQ(ground[3].y, 24);
  EXPECT_FLOAT_EQ(ground[3].alpha, 0.7f);
  // The centre of 1-based column 8: 384 - 24 = 360.
  EXPECT_EQ(ground[4].x, 8 * 48 - 24);
  EXPECT_EQ(ground[5].x, 12 * 48 - 24);
  // Top pass: brick shadow and brick at (48, 0), radar shadow, radar at (48, 48) and its
  // light at the cell centre.
  ASSERT_EQ(top.size(), 5u);
  EXPECT_EQ(top[0].x, 48);
  EXPECT_FLOAT_EQ(top[0].alpha, 0.6f);
  EXPECT_FLOAT_EQ(top[0].scaleX, 1.2f);
  EXPECT_EQ(top[1].x, 48);
  EXPECT_EQ(top[2].x, 48 + 5);
  EXPECT_EQ(top[2].y, 48 + 5);
  EXPECT_EQ(top[3].y, 48);
  EXPECT_EQ(top[4].x, 48 + 24);
  EXPECT_EQ(top[4].y, 48 + 24);
  EXPECT_EQ(top[4].blend, TBlendMode::Light);
}

}  // namespace
