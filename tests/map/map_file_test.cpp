/*
 * Builds map files as byte vectors, feeds them to the loader or the parser, and checks the level
 * globals, the map and the path finder that result. A typical test starts from PlainMap, alters
 * the record or the written bytes, loads it into CurrentMap and reads the globals the loader
 * filled. The refusal tests take a Snapshot before the load and compare it after, since a refused
 * file must leave the level as it was. The last test does both at scale, with seeded random damage
 * to good files. The level state is global, so each test relies on the fixture to clear it.
 */
#include <climits>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "harness/harness.h"
#include "map_fixture.h"
#include "platform/files.h"

namespace {

using maptest::MapTest;
using maptest::PlainMap;

// Everything a load may change, to show that a refused file changed none of it.
struct TLoadState {
  // A new field here joins the comparison by itself, but proves nothing until Snapshot fills it.
  int32_t tileSet, width, respawns, respawnCount, structures, radarBytes, gridWidth;
  std::vector<int32_t> values;
  std::vector<int32_t> kinds;
  bool operator==(const TLoadState&) const = default;
};

// Copies the values out of the globals, so the result stays as it was when a later load alters
// them. Works with no map or path finder too: -1 then stands in for their sizes.
TLoadState Snapshot() {
  // The values are matched to the fields of TLoadState by position, so the two orders must be kept
  // the same.
  TLoadState s{CurrentTileSet,
               CurrentMap ? CurrentMap->width : -1,
               RespawnPointList.Length(),
               RespawnPointCount,
               StructureList.Length(),
               CurrentMap ? BankGetSize(CurrentMap->radarCells) : -1,
               PathFinder ? PathFinder->width : -1,
               {Player1StartCol, Player1StartRow, Player2StartCol, Player2StartRow,
                EnemiesLeftKind1, EnemiesLeftKind2, EnemiesLeftKind3, TargetQuotaPlayer1,
                TargetQuotaPlayer2, TargetQuotaTurrets, TargetQuotaRadar, BonusQuotaStar,
                BonusQuotaDefend, BonusQuotaMines, DayColourR, NightColourB, DawnColourG},
               {}};
  // Flattens the grid column by column, with 0 for an empty cell, so a tile replaced by another
  // kind shows up as a difference.
  if (CurrentMap) {
    for (const auto& column : CurrentMap->tiles) {
      for (const auto& tile : column) s.kinds.push_back(tile ? tile->kind : 0);
    }
  }
  return s;
}

TEST_F(MapTest, TileCodesAreReadColumnByColumn) {
  // The file is written once and then patched byte by byte, which pins the layout itself rather
  // than only the agreement of writer and reader.
  mapfile::TMapFileData m = PlainMap();
  std::vector<uint8_t> bytes = mapfile::WriteMapFile(m);
  // Byte 1 + 16x + y is cell (x, y).
  // clang-format off
  const std::pair<uint8_t, int32_t> codes[] = {
      {1,   TileKindBrick},
      {2,   TileKindBlock},
      {3,   TileKindRadar},
      {4,   TileKindWater},
      {5,   TileKindIce},
      {6,   TileKindSwamp},
      {7,   TileKindNet},
      {8,   TileKindHedgehog},
      {0,   TileKindGround},
      {9,   TileKindGround},
      {200, TileKindGround},
      {255, TileKindGround},
  };
  // clang-format on
  for (size_t i = 0; i < std::size(codes); ++i) bytes[1 + 16 * 2 + i] = codes[i].first;
  // Byte 1 + 48 + 14 = 63 is cell (3, 14), and the next line sets the same row one column on.
  // Together with code 3 at (2, 2) that makes three radar cells.
  bytes[1 + 16 * 3 + 14] = 3;
  bytes[1 + 16 * 4 + 14] = 3;
  bytes[1 + 16 * 9 + 15] = 0;  // drop the plain map's radar
  // The cost bytes follow the 19 * 16 = 304 tile codes, so they begin at 305 and run column by
  // column as well. Byte 305 + 32 + 1 = 338 is cell (2, 1).
  bytes[305 + 16 * 2 + 1] = 77;
  CurrentMap = std::make_shared<TMap>();
  ASSERT_TRUE(CurrentMap->LoadBytes("t", bytes, 1));
  for (size_t i = 0; i < std::size(codes); ++i)
    EXPECT_EQ(CurrentMap->tiles[2][i]->kind, codes[i].second) << "code " << int(codes[i].first);
  EXPECT_EQ(CurrentMap->costAdjust[2][1], 77);
  // Radar cells in file order: (2, 2), (3, 14), (4, 14).
  const std::vector<uint8_t> radar = {2, 0, 2, 0, 3, 0, 14, 0, 4, 0, 14, 0};
  // A radar cell takes four bytes, column then row, each a 16-bit number with its low byte first.
  // Three cells make the 12 bytes compared here.
  EXPECT_EQ(CurrentMap->radarCells->bytes, radar);
  EXPECT_EQ(CurrentMap->RadarCellCount(), 3);
  EXPECT_EQ(CurrentMap->width, 19);
  EXPECT_EQ(CurrentMap->height, 16);
  EXPECT_EQ(PathFinder->width, 19);
}

TEST_F(MapTest, RecordsFillTheLevelGlobals) {
  mapfile::TMapFileData m = PlainMap();
  // Respawn points are 1-based, so column 19 is the last valid one.
  m.respawnPoints = {{1, 1}, {10, 1}, {19, 1}};
  m.player1Col = 7, m.player1Row = 16, m.player2Col = 13, m.player2Row = 15;
  m.enemies = {4, 5, 6};
  m.targetQuotas = {1, 2, 3, 4};
  // The last record lies far off the field and the load must still succeed: its position is no
  // ground for refusal, unlike that of a structure.
  m.decorations = {{100, 100, 14}, {3, 3, mapfile::DecorationStruct01}, {5, 5, 15}, {-9, 99999, 9}};
  Load(m);
  auto points = maptest::Items(RespawnPointList);
  ASSERT_EQ(points.size(), 3u);
  EXPECT_EQ(points[1]->col, 10);
  // The point at index 2 carries id 3, so ids run one ahead of the list index.
  EXPECT_EQ(points[2]->id, 3);
  EXPECT_EQ(RespawnPointCount, 3);
  EXPECT_EQ(StructureList.Length(), 1);  // kinds 14 and 15 are read and skipped
  EXPECT_EQ(
      std::vector<int32_t>({Player1StartCol, Player1StartRow, Player2StartCol, Player2StartRow}),
      std::vector<int32_t>({7, 16, 13, 15}));
  EXPECT_EQ(std::vector<int32_t>({EnemiesLeftKind1, EnemiesLeftKind2, EnemiesLeftKind3}),
            std::vector<int32_t>({4, 5, 6}));
  EXPECT_EQ(std::vector<int32_t>(
                {TargetQuotaPlayer1, TargetQuotaPlayer2, TargetQuotaTurrets, TargetQuotaRadar}),
            std::vector<int32_t>({1, 2, 3, 4}));
}

TEST_F(MapTest, CountsOfZeroOrBelowHoldNoRecords) {
  mapfile::TMapFileData m = PlainMap();
  // With no respawn records written, the tail starts right after the count at 617. A record left
  // in place would be read as the start cells once the count is negative.
  m.respawnPoints.clear();
  std::vector<uint8_t> bytes = mapfile::WriteMapFile(m);
  // Decorations -5, turrets 0, respawns INT_MIN, then the tail as written.
  auto put = [&bytes](size_t at, int32_t v) {
    // Stores the number low byte first: -5 becomes FB FF FF FF. The cast to unsigned makes the
    // shift work on the plain bit pattern.
    for (int i = 0; i < 4; ++i)
      bytes[at + i] = static_cast<uint8_t>(static_cast<uint32_t>(v) >> (8 * i));
  };
  put(609, -5);
  put(617, INT_MIN);
  CurrentMap = std::make_shared<TMap>();
  ASSERT_TRUE(CurrentMap->LoadBytes("t", bytes, 2));
  EXPECT_EQ(RespawnPointList.Length(), 0);
  // Reading the right start column shows that the negative counts did not move the read position:
  // the tail was still found where it was written.
  EXPECT_EQ(Player1StartCol, 8);
}

TEST_F(MapTest, BonusQuotasByLevelAndNoRadarNoDefend) {
  // clang-format off
  const std::pair<int32_t, std::array<int32_t, 9>> rows[] = {
      {1,  {0, 0, 2, 2, 0, 1, 0, 0, 0}},
      {4,  {1, 0, 2, 2, 0, 2, 0, 1, 2}},
      {6,  {1, 2, 2, 2, 1, 2, 0, 1, 2}},
      {7,  {2, 2, 2, 2, 1, 2, 2, 1, 2}},
      {10, {2, 2, 2, 2, 1, 2, 2, 1, 2}},
  };
  // clang-format on
  for (const auto& [level, q] : rows) {
    // The plain map has one radar, which is why the third number, the defend quota, is 2 in every
    // row.
    Load(PlainMap(), level);
    // This order gives the columns of the table above their meaning, so change both together.
    std::array<int32_t, 9> got = {BonusQuotaStar,   BonusQuotaStrike,   BonusQuotaDefend,
                                  BonusQuotaRepair, BonusQuotaTimeStop, BonusQuotaLive,
                                  BonusQuotaNuke,   BonusQuotaImmortal, BonusQuotaMines};
    EXPECT_EQ(got, q) << "level " << level;
  }
  mapfile::TMapFileData m = PlainMap();
  // Takes away the only radar. Level 7 gives a defend quota of 2 in the table above, so the 0
  // expected below can come only from the missing radar.
  m.Code(9, 15) = mapfile::CodeGround;
  Load(m, 7);
  EXPECT_EQ(BonusQuotaDefend, 0);
}

TEST_F(MapTest, TileSetSwitchSetsAmbientColours) {
  mapfile::TMapFileData m = PlainMap();
  m.tileSet = 3;
  Load(m);
  EXPECT_EQ(CurrentTileSet, 3);
  EXPECT_EQ(std::vector<int32_t>(
                {DayColourR, DayColourG, DayColourB, NightColourR, NightColourG, NightColourB}),
            std::vector<int32_t>({210, 210, 210, 120, 120, 160}));
  // The second load goes from set 3 to set 4, while the first started from the fixture's 0, so
  // colours left over from the previous set would show here.
  m.tileSet = 4;
  Load(m);
  EXPECT_EQ(CurrentTileSet, 4);
  EXPECT_EQ(std::vector<int32_t>({NightColourR, NightColourB, DuskColourR, DawnColourB}),
            std::vector<int32_t>({150, 255, 220, 165}));
}

TEST_F(MapTest, RefusedFilesChangeNothing) {
  // Puts a full level in place first, so there is something for a refused file to damage.
  Load(PlainMap());
  const std::vector<uint8_t> good = mapfile::WriteMapFile(PlainMap());
  // Returns a copy of the good file with one 32-bit number overwritten, low byte first. The offset
  // must leave room for four bytes.
  auto withInt = [&good](size_t at, int32_t v) {
    std::vector<uint8_t> b = good;
    for (int i = 0; i < 4; ++i)
      b[at + i] = static_cast<uint8_t>(static_cast<uint32_t>(v) >> (8 * i));
    return b;
  };
  // Keeps the first n bytes; n must not exceed the size of the good file.
  auto cut = [&good](size_t n) { return std::vector<uint8_t>(good.begin(), good.begin() + n); };
  std::vector<uint8_t> badSet = good;
  // Byte 0 holds the tile set, and 5 is the first number past the last set, 4.
  badSet[0] = 5;
  mapfile::TMapFileData outside = PlainMap();
  // Turret cells are 0-based, so column 19 is one past the last, 18.
  outside.turrets = {{19, 0}};
  mapfile::TMapFileData respawn = PlainMap();
  // Respawn points count from 1, so column 0 is already outside although it would be valid for a
  // turret.
  respawn.respawnPoints = {{0, 3}};
  mapfile::TMapFileData start = PlainMap();
  // Start cells count from 1 too: row 16 is the last, 17 the first outside.
  start.player2Row = 17;
  mapfile::TMapFileData rocket = PlainMap();
  rocket.rocketTurrets = {{-1, 4}};
  mapfile::TMapFileData structure = PlainMap();
  // The record's own position is inside the grid, but the structure covers further cells that are
  // not, so its whole extent has to be checked.
  structure.decorations = {{18, 15, mapfile::DecorationStruct01}};
  const std::pair<const char*, std::vector<uint8_t>> cases[] = {
      {"empty", {}},
      {"tile grid cut", cut(400)},
      {"no decoration count", cut(610)},
      {"huge decoration count", withInt(609, INT_MAX)},
      {"decoration count past the end", withInt(609, 3)},
      {"respawn count past the end", withInt(617, 1000)},
      {"cut in the start cells", cut(good.size() - 15)},
      {"cut in the quotas", cut(good.size() - 6)},
      {"no rocket turret count", cut(good.size() - 2)},
      {"rocket count past the end", withInt(good.size() - 4, 1)},
      {"tile set 5", badSet},
      {"turret outside", mapfile::WriteMapFile(outside)},
      {"respawn outside", mapfile::WriteMapFile(respawn)},
      {"start outside", mapfile::WriteMapFile(start)},
      {"rocket turret outside", mapfile::WriteMapFile(rocket)},
      {"structure past the edge", mapfile::WriteMapFile(structure)},
  };
  CurrentMap->HitTile(0, 0, 1);
  for (const auto& [name, bytes] : cases) {
    TLoadState before = Snapshot();
    // The loader prints its reason to standard output, so the capture has to begin before the load
    // and end before the text is checked.
    testing::internal::CaptureStdout();
    EXPECT_FALSE(CurrentMap->LoadBytes("Maps/9_9.map", bytes, 2)) << name;
    std::string out = testing::internal::GetCapturedStdout();
    // Searching backwards from position 0 can match only at the very start, so this tests for the
    // prefix and leaves the reason after it open.
    EXPECT_EQ(out.rfind("Bad map file Maps/9_9.map: ", 0), 0u) << name << ": " << out;
    EXPECT_TRUE(Snapshot() == before) << name;
  }
}

// Every record is placed, drawn or run each frame, so their counts are bounded before anything is
// allocated: turrets to a fixed cap and one to a cell of either kind, decorations and respawn
// points by fixed caps.
TEST_F(MapTest, RecordCountsAreBounded) {
  // n cells from the top-left, column by column.
  auto cells = [](int32_t n, int32_t from = 0) {
    // Cell i is column i / 16, row i % 16, so 30 gives (1, 14). Starting the second list at 30
    // keeps it clear of the first 30 cells; otherwise the check for two turrets on one cell would
    // refuse the map.
    std::vector<mapfile::TCellRecord> out;
    for (int32_t i = from; i < from + n; ++i)
      out.push_back({i / mapfile::GridHeight, i % mapfile::GridHeight});
    return out;
  };
  // All the records share one position, which is allowed: only their number matters here.
  auto decals = [](int32_t n) {
    return std::vector<mapfile::TDecorationRecord>(static_cast<size_t>(n),
                                                   {3, 4, mapfile::DecorationEnv01});
  };
  auto respawns = [](int32_t n) {
    return std::vector<mapfile::TCellRecord>(static_cast<size_t>(n), {2, 2});
  };
  struct TCase {
    const char* what;
    std::vector<mapfile::TCellRecord> turrets, rockets, respawnPoints;
    std::vector<mapfile::TDecorationRecord> decorations;
    const char* reason;  // "" when the map reads
  };
  // clang-format off
  const TCase cases[] = {
      {"turrets up to the bound", cells(mapfile::MaxTurrets), {}, respawns(1), {}, ""},
      {"both kinds sharing the bound", cells(30), cells(34, 30), respawns(1), {}, ""},
      {"one turret past the bound", cells(mapfile::MaxTurrets + 1), {}, respawns(1), {}, "65 turrets, more than the 64 a map may hold"},
      {"rocket turrets past the bound", {}, cells(mapfile::MaxTurrets + 1), respawns(1), {}, "65 rocket turrets, more than the 64 a map may hold"},
      {"both kinds past the bound together", cells(40), cells(25, 40), respawns(1), {}, "65 turrets and rocket turrets, more than the 64 a map may hold"},
      {"two turrets on one cell", {{4, 5}, {4, 5}}, {}, respawns(1), {}, "two turrets on cell (4, 5)"},
      {"a rocket turret on a turret", {{4, 5}}, {{4, 5}}, respawns(1), {}, "two turrets on cell (4, 5)"},
      {"decorations at the bound", {}, {}, respawns(1), decals(mapfile::MaxDecorations), ""},
      {"decorations past the bound", {}, {}, respawns(1), decals(mapfile::MaxDecorations + 1), "513 decorations, more than the 512 a map may hold"},
      {"respawn points past the cells", {}, {}, respawns(mapfile::CellCount + 1), {}, "305 respawn points, more than the 304 a map may hold"},
  };
  // clang-format on
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.what);
    // Starting from the plain map each time keeps the rest of the file valid, so only the four
    // lists of the case can cause a refusal.
    mapfile::TMapFileData m = PlainMap();
    m.turrets = c.turrets;
    m.rocketTurrets = c.rockets;
    m.respawnPoints = c.respawnPoints;
    m.decorations = c.decorations;
    const std::vector<uint8_t> bytes = mapfile::WriteMapFile(m);
    mapfile::TMapFileData read;
    std::string reason;
    EXPECT_EQ(mapfile::ParseMapFile(bytes.data(), bytes.size(), read, reason), !*c.reason);
    // The whole text is compared, so a map refused on some other ground fails the case as well.
    EXPECT_EQ(reason, c.reason);
  }
  // A stated count is refused on its own, before the records it claims are looked for.
  std::vector<uint8_t> bytes = mapfile::WriteMapFile(PlainMap());
  // The plain map has no decorations, so the two upper bytes of the count are 0 and these two make
  // it 255 + 255 * 256 = 65535.
  bytes[mapfile::DecorationCountOffset] = 0xFF;
  bytes[mapfile::DecorationCountOffset + 1] = 0xFF;
  mapfile::TMapFileData read;
  std::string reason;
  EXPECT_FALSE(mapfile::ParseMapFile(bytes.data(), bytes.size(), read, reason));
  EXPECT_EQ(reason, "65535 decorations, more than the 512 a map may hold");
}

// In folders of their own: tests of one suite run in parallel in the same working folder.
TEST_F(MapTest, LoadReadsTheChapterAndLevelFileFromDisk) {
  TScratchFolder scratch;
  std::filesystem::remove_all("Maps");
  std::filesystem::create_directories("Maps");
  mapfile::TMapFileData m = PlainMap();
  // Differs from the plain map's 5, 3, 1, so the 9 checked below must come from this file.
  m.enemies = {9, 8, 7};
  std::vector<uint8_t> bytes = mapfile::WriteMapFile(m);
  std::ofstream("Maps/2_10.map", std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  // The file name joins this global and the level passed to Load: chapter 2 and level 10 give
  // Maps/2_10.map.
  ChapterNumber = 2;
  CurrentMap = std::make_shared<TMap>();
  EXPECT_TRUE(CurrentMap->Load(10));
  EXPECT_EQ(EnemiesLeftKind1, 9);
  testing::internal::CaptureStdout();
  EXPECT_FALSE(CurrentMap->Load(11));
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "Bad map file Maps/2_11.map: not found\n");
  std::filesystem::remove_all("Maps");
}

TEST_F(MapTest, ChapterMapsCountTheLevelsACampaignCanLoad) {
  TScratchFolder scratch;
  std::filesystem::remove_all("Maps");
  std::filesystem::create_directories("maps");
  // Chapter 1 counts 2: 1_1.map and 1_2.MAP are found whatever their case, then level 3 has only a
  // .txt file, so 1_4.map is out of reach. Neither 1_01.map nor 1_x.map fills the gap, and
  // 10_1.map belongs to chapter 10. The files hold a single letter, as counting goes by name
  // alone.
  for (const char* name :
       {"1_1.map", "1_2.MAP", "1_4.map", "1_01.map", "10_1.map", "1_3.txt", "2_1.map", "1_x.map"})
    std::ofstream(std::string("maps/") + name) << "x";
  // clang-format off
  const std::pair<int32_t, int32_t> counts[] = {
      {1,  2},
      {2,  1},
      {3,  0},
      {10, 1},
  };
  // clang-format on
  for (auto [chapter, count] : counts) {
    // CountChapterMaps takes the chapter from this global and leaves its answer in
    // ChapterLevelCount, so it must be set before the call.
    ChapterNumber = chapter;
    CountChapterMaps();
    EXPECT_EQ(ChapterLevelCount, count) << "chapter " << chapter;
  }
  std::filesystem::remove_all("maps");
}

// Thousands of deterministic mutations of good maps: every file is either loaded into a sound
// map or refused with nothing changed.
TEST_F(MapTest, MutatedMapFilesNeverHurtTheLoader) {
  std::vector<std::vector<uint8_t>> seeds;
  mapfile::TMapFileData rich = PlainMap();
  rich.decorations = {{3, 3, mapfile::DecorationStruct02}, {100, 200, 11}, {5, 5, 99}};
  rich.turrets = {{4, 4}, {18, 15}};
  rich.respawnPoints = {{1, 1}, {19, 1}};
  rich.rocketTurrets = {{10, 10}};
  // Lays the codes 0 to 8 along row 8, so the mutations start from a file with every known tile
  // code in it.
  for (int32_t x = 0; x < 19; ++x) rich.Code(x, 8) = static_cast<uint8_t>(x % 9);
  seeds.push_back(mapfile::WriteMapFile(rich));
  seeds.push_back(mapfile::WriteMapFile(PlainMap()));
  std::error_code ec;
  // With the error code passed in, a missing folder gives an empty loop instead of an exception,
  // and the two maps built above remain as seeds.
  for (const auto& entry : std::filesystem::directory_iterator(KORVALEN_STAGE_DIR "/Maps", ec)) {
    if (auto bytes = ReadWholeFile(entry.path().string())) seeds.push_back(*bytes);
  }
  // A fixed start value makes every run draw the same numbers, so a failing iteration can be
  // repeated with the same seed files.
  uint32_t state = 12345;
  auto next = [&state] {
    state = state * 1664525u + 1013904223u;
    // The low bits of such a generator repeat after very few steps, and the remainders taken below
    // depend on them, so the lowest eight are dropped.
    return state >> 8;
  };
  int32_t loaded = 0, refused = 0;
  testing::internal::CaptureStdout();
  for (int32_t i = 0; i < 3000; ++i) {
    std::vector<uint8_t> bytes = seeds[i % seeds.size()];
    for (uint32_t k = 0, n = 1 + next() % 4; k < n; ++k) {
      switch (next() % 4) {
        case 0:
          // An earlier mutation may have cut the file to nothing, and a remainder by 0 is
          // undefined, hence the check.
          if (!bytes.empty()) bytes[next() % bytes.size()] = static_cast<uint8_t>(next());
          break;
        case 1:
          // With at least four bytes, the offset runs from 0 to size - 4, so the whole number
          // fits.
          if (bytes.size() >= 4) {
            static constexpr int32_t hostile[] = {INT_MAX, INT_MIN, -1, 0, 1, 20, 1 << 24, 0x10000};
            size_t at = next() % (bytes.size() - 3);
            int32_t v = hostile[next() % 8];
            for (int b = 0; b < 4; ++b)
              bytes[at + b] = static_cast<uint8_t>(static_cast<uint32_t>(v) >> (8 * b));
          }
          break;
        case 2:
          // The extra 1 allows any length from 0 to the present size and keeps the divisor above 0
          // for an empty file.
          bytes.resize(next() % (bytes.size() + 1));
          break;
        default:
          for (uint32_t j = next() % 64; j > 0; --j) bytes.push_back(static_cast<uint8_t>(next()));
          break;
      }
    }
    // A refused file leaves its map in use for the next one, so damage could build up and be seen.
    // A fresh map comes after each successful load and at every 50th iteration.
    if (!CurrentMap || i % 50 == 0) {
      maptest::ClearLevelLists();
      CurrentMap = std::make_shared<TMap>();
    }
    TLoadState before = Snapshot();
    if (CurrentMap->LoadBytes("m", bytes, 1 + i % 8)) {
      ++loaded;
      // The stored points are 1-based and TileAt takes 0-based cells, so 1 is subtracted; each
      // point must land on a tile.
      for (const auto& p : RespawnPointList)
        ASSERT_TRUE(CurrentMap->TileAt(p->col - 1, p->row - 1));
      ASSERT_TRUE(CurrentMap->TileAt(Player1StartCol - 1, Player1StartRow - 1));
      ASSERT_TRUE(CurrentMap->TileAt(Player2StartCol - 1, Player2StartRow - 1));
      // Drawing and path finding follow because a map can load and still hold values that break
      // its users.
      CurrentMap->DrawGround();
      CurrentMap->DrawTop();
      PathFinder->Reset();
      PathFinder->LinkNodes();
      TPathResult unit;
      unit.pathGoalCol = static_cast<float>(next() % 19);
      unit.pathGoalRow = static_cast<float>(next() % 16);
      PathFinder->FindPath(unit);
      // A path can at most visit each of the 304 cells once.
      ASSERT_LE(unit.pathLength, 19 * 16);
      // The lists are global and outlive the map, so they are emptied along with it before the
      // next file.
      maptest::ClearLevelLists();
      CurrentMap = nullptr;
    } else {
      ++refused;
      ASSERT_TRUE(Snapshot() == before) << "iteration " << i;
    }
  }
  testing::internal::GetCapturedStdout();
  // Both outcomes must be common: if nearly all files were refused, the checks on loaded maps
  // would hardly run, and the other way round.
  EXPECT_GT(loaded, 100);
  EXPECT_GT(refused, 100);
}

}  // namespace
