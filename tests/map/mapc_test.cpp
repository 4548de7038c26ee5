// The map compiler's text reader and playability checks, built into this suite from the tool.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "../../tools/mapc/map_text.cpp"

namespace {

// The grid is 19 columns by 16 rows, so the character of cell (x, y) sits at offset y * 20 + x,
// newlines counted. Many cases below edit this picture and rely on the rest staying playable: the
// radar is at (9, 14), and column 9 is shut at rows 2 and 13, which shields the radar from the
// middle respawn point.
const char* const GoodGrid =
    "E........E........E\n"
    "...................\n"
    "..##....XXX....##..\n"
    "...................\n"
    ".....~~~...~~~.....\n"
    "...................\n"
    "...T...........K...\n"
    "...................\n"
    "...................\n"
    "...................\n"
    "...................\n"
    "...................\n"
    "...................\n"
    ".......#####.......\n"
    "......1#.R.#2......\n"
    ".......#...#.......\n";

// The extra text follows the grid directly, so the grid must end in a newline and extra must open
// its own section. The level text lands after "tileset 1", so a tileset line passed there is a
// second one, and the cases count on it taking effect.
std::string MapText(const std::string& grid, const std::string& extra = "",
                    const std::string& level = "") {
  return "[level]\ntileset 1\nenemies 3 2 1\nquotas 2 2 1 1\n" + level + "[grid]\n" + grid + extra;
}

// Returns the first complaint, or an empty string for an accepted map; the playability check sees
// only a map that parsed.
std::string Refusal(const std::string& text) {
  mapfile::TMapFileData map;
  std::string reason;
  if (!mapc::ParseMapText(text, map, reason)) return reason;
  if (!mapc::CheckPlayable(map, reason)) return reason;
  return "";
}

std::string Replace(std::string s, const std::string& from, const std::string& to) {
  // Only the first match changes. A pattern not found is reported by the EXPECT, and then replace
  // throws std::out_of_range on npos, so no case goes on with an unedited grid.
  size_t at = s.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  return s.replace(at, from.size(), to);
}

TEST(MapCompiler, AGoodMapBecomesItsRecords) {
  mapfile::TMapFileData map;
  std::string reason;
  std::string text = MapText(
      GoodGrid, "[cost]\n3 4 20\n[decorations]\nenv03 100 120\n[structures]\nstruct01 0 8\n");
  ASSERT_TRUE(mapc::ParseMapText(text, map, reason)) << reason;
  ASSERT_TRUE(mapc::CheckPlayable(map, reason)) << reason;
  EXPECT_EQ(map.Code(9, 14), mapfile::CodeRadar);
  EXPECT_EQ(map.Code(2, 2), mapfile::CodeBrick);
  EXPECT_EQ(map.Code(8, 2), mapfile::CodeBlock);
  EXPECT_EQ(map.Code(5, 4), mapfile::CodeWater);
  EXPECT_EQ(map.costAdjust[mapfile::CellIndex(3, 4)], 20);
  // The second E of row 0 is in column 9 and is stored as 10, while the turret below keeps the
  // picture's column 3.
  ASSERT_EQ(map.respawnPoints.size(), 3u);
  EXPECT_EQ(map.respawnPoints[1].x, 10);  // 1-based
  EXPECT_EQ(map.respawnPoints[1].y, 1);
  ASSERT_EQ(map.turrets.size(), 1u);
  EXPECT_EQ(map.turrets[0].x, 3);  // 0-based
  ASSERT_EQ(map.rocketTurrets.size(), 1u);
  EXPECT_EQ(map.player1Col, 7);
  EXPECT_EQ(map.player1Row, 15);
  EXPECT_EQ(map.player2Col, 13);
  // Lines from [decorations] and [structures] end up in one list, and a structure's column is
  // stored one higher: 0 becomes 1.
  ASSERT_EQ(map.decorations.size(), 2u);
  EXPECT_EQ(map.decorations[0].kind, mapfile::DecorationEnv03);
  EXPECT_EQ(map.decorations[1].kind, mapfile::DecorationStruct01);
  EXPECT_EQ(map.decorations[1].a, 1);
  std::vector<uint8_t> bytes = mapfile::WriteMapFile(map);
  mapfile::TMapFileData back;
  EXPECT_TRUE(mapfile::ParseMapFile(bytes.data(), bytes.size(), back, reason)) << reason;
  EXPECT_EQ(back.tileCodes, map.tileCodes);
}

TEST(MapCompiler, RefusesMapsThatCouldCrashOrStall) {
  std::string noRespawn = GoodGrid;
  for (char& c : noRespawn) c = c == 'E' ? '.' : c;
  std::string manyDecorations;
  for (int32_t i = 0; i <= mapfile::MaxDecorations; ++i) manyDecorations += "env03 100 120\n";
  std::string closed = Replace(GoodGrid, "E........E........E\n...................\n",
                               "E..X.....E........E\nXXXX...............\n");
  // clang-format off
  const std::pair<std::string, std::string> cases[] = {
      {MapText(GoodGrid, "[cost]\n19 0 10\n"),              "cost cell (19, 0) is outside the grid"},
      {MapText(GoodGrid, "[structures]\nstruct02 8 13\n"),  "lies over the radar"},
      {MapText(GoodGrid, "[structures]\nstruct01 17 14\n"), "reaches outside the grid"},
      {MapText(GoodGrid, "[structures]\nstruct01 1 1\n"),   "blocks cell (2, 2), which is not plain ground"},
      {MapText(noRespawn),                                  "no respawn point"},
      {MapText(closed),                                     "respawn point (0, 0) cannot reach the radar"},
      {MapText(Replace(GoodGrid, "R", ".")),                "no radar"},
      {MapText(Replace(GoodGrid, "1#", ".#")),              "start cells '1' and '2'"},
      {MapText(Replace(GoodGrid, "..##....", "..##..?.")),  "unknown cell character '?'"},
      {MapText(Replace(GoodGrid, "...T...", "...T..")),     "grid row has 18 cells, not 19"},
      {MapText(GoodGrid, "[decorations]\nenv07 10 10\n"),   "unknown decoration 'env07'"},
      {MapText(GoodGrid, "", "tileset 5\n"),                "tileset needs one number 1..4"},
      {MapText(GoodGrid, "[decorations]\n" + manyDecorations),    "513 decorations, more than the 512 a map may hold"},
  };
  // clang-format on
  for (const auto& [text, reason] : cases) {
    EXPECT_NE(Refusal(text).find(reason), std::string::npos)
        << "wanted: " << reason << "\ngot: " << Refusal(text);
  }
}

// A tank is born facing down, but it turns at once; any straight line from a respawn point that
// a shot crosses up to the radar is refused, whatever it flies over on the way.
TEST(MapCompiler, RefusesAnOpenLineOfFireFromARespawnPointToTheRadar) {
  // Opens (9, 2) and (9, 13), which leaves column 9 clear from row 1 to row 13.
  const std::string gate =
      Replace(Replace(GoodGrid, ".......#####.......", ".......##.##......."), "XXX", "X.X");
  const std::string column =
      "respawn point (9, 0) has an open line of fire to the radar at (9, 14)";
  const std::string row = "respawn point (18, 14) has an open line of fire to the radar at (9, 14)";
  // Water, a hedgehog, a net, ice and swamp in the column let the shot through.
  std::string overWater = gate;
  const char passable[] = {'~', 'h', 'n', 'i', 's', 'T'};
  for (int y = 3; y < 9; ++y) overWater[static_cast<size_t>(y * 20 + 9)] = passable[y - 3];
  // A respawn point goes to (18, 14) and player 2's start moves to column 13, between it and the
  // radar: a start cell does not stop a shot.
  const std::string east = Replace(GoodGrid, "......1#.R.#2......", "......1#.R...2....E");
  const std::pair<std::string, std::string> cases[] = {
      {MapText(gate), column},
      {MapText(overWater), column},
      {MapText(east), row},
      // A concrete block, a brick or a structure's hidden block stops the shot.
      {MapText(Replace(gate, "...T...........K...", "...T.....X.....K...")), ""},
      {MapText(Replace(east, "2....E", "2..X.E")), ""},
      {MapText(Replace(east, "2....E", "2..#.E")), ""},
      {MapText(gate, "[structures]\nstruct01 8 8\n"), ""},
      // A structure's hedgehogs do not (tile set 3's second structure is a lone hedgehog).
      {MapText(gate, "[structures]\nstruct02 8 8\n", "tileset 3\n"), column},
  };
  for (const auto& [text, reason] : cases) {
    const std::string got = Refusal(text);
    // Searching for an empty string succeeds in any text, so an expected acceptance needs the
    // exact comparison, or a refusal would pass unseen.
    if (reason.empty())
      EXPECT_EQ(got, "");
    else
      EXPECT_NE(got.find(reason), std::string::npos) << "wanted: " << reason << "\ngot: " << got;
  }
}

// Grid text with single cells set: {x, y, character}.
std::string WithCells(std::string grid, std::initializer_list<std::tuple<int, int, char>> cells) {
  for (const auto& [x, y, c] : cells) grid[static_cast<size_t>(y * 20 + x)] = c;
  return grid;
}

// An open field with the radar at (9, 8), the starts in the bottom corners and the given cells.
std::string FieldWith(const std::vector<std::pair<std::pair<int, int>, char>>& cells) {
  std::string grid;
  for (int y = 0; y < 16; ++y) grid += std::string(19, '.') + "\n";
  grid = WithCells(grid, {{9, 8, 'R'}, {0, 15, '1'}, {18, 15, '2'}});
  for (const auto& [cell, c] : cells) grid = WithCells(grid, {{cell.first, cell.second, c}});
  return grid;
}

// Every kind of cell: whether it stops a shot, and whether it shuts a respawn point in.
struct TCellKind {
  char cell;
  bool stopsShot, shutsIn;
};
// clang-format off
constexpr TCellKind CellKinds[] = {
    {'.', false, false},
    {'~', false, true},
    {'h', false, true},
    {'n', false, false},
    {'i', false, false},
    {'s', false, false},
    {'T', false, true},
    {'K', false, true},
    {'X', true,  true},
    {'#', true,  false},
};
// clang-format on

// Each heading from a respawn point, with every kind of cell between it and the radar: the
// kinds that stop a shot close the line, the others leave it open. A brick closes the line but
// not the way, so enemies must still reach the radar from each side.
TEST(MapCompiler, EveryHeadingAndEveryCellKindOfTheLineOfFire) {
  struct THeading {
    const char* name;
    std::pair<int, int> respawn, between;
  };
  // clang-format off
  const THeading headings[] = {
      {"down", {9, 4}, {9, 6}},
      {"up", {9, 12}, {9, 10}},
      {"east", {5, 8}, {7, 8}},
      {"west", {13, 8}, {11, 8}},
  };
  // clang-format on
  for (const THeading& h : headings) {
    for (const TCellKind& kind : CellKinds) {
      const std::string got =
          Refusal(MapText(FieldWith({{h.respawn, 'E'}, {h.between, kind.cell}})));
      const std::string open = "respawn point (" + std::to_string(h.respawn.first) + ", " +
                               std::to_string(h.respawn.second) +
                               ") has an open line of fire to the radar at (9, 8)";
      if (kind.stopsShot)
        EXPECT_EQ(got, "") << "looking " << h.name << " past '" << kind.cell << "'";
      else
        EXPECT_EQ(got, open) << "looking " << h.name << " past '" << kind.cell << "'";
    }
  }
}

// A respawn point in the corner with a cell of one kind on each of its two open sides: walls,
// water, hedgehogs and turrets shut it in; bricks (shot away), nets, ice and swamp do not.
TEST(MapCompiler, EveryCellKindThatShutsInARespawnPoint) {
  for (const TCellKind& kind : CellKinds) {
    const std::string got =
        Refusal(MapText(FieldWith({{{0, 0}, 'E'}, {{1, 0}, kind.cell}, {{0, 1}, kind.cell}})));
    EXPECT_EQ(got, kind.shutsIn ? "respawn point (0, 0) cannot reach the radar" : "")
        << "shut in by '" << kind.cell << "'";
  }
}

TEST(MapCompiler, RefusesAFieldWithoutRoomForSoldiers) {
  std::string grid;
  for (int y = 0; y < 16; ++y) {
    std::string row(19, 'X');
    // The brick at (1, 0) shields the radar at (2, 0) from the respawn point at (0, 0), while row
    // 1 still leads round to it. Lines of fire and reach are thus in order, and the lack of open
    // cells is left as the reason to refuse.
    if (y == 0) row.replace(0, 4, "E#R1");
    if (y == 1) row.replace(0, 3, "..2");
    grid += row + "\n";
  }
  EXPECT_NE(Refusal(MapText(grid)).find("free open cells"), std::string::npos)
      << Refusal(MapText(grid));
}

std::vector<std::string> ThinRuns(const std::string& grid, bool bordered = false) {
  mapfile::TMapFileData map;
  std::string reason;
  EXPECT_TRUE(mapc::ParseMapText(MapText(grid), map, reason)) << reason;
  return mapc::ThinEdgeRuns(map, bordered);
}

// A bank or moat one cell thick has no full quadrant, so it plays and looks like puddles.
TEST(MapCompiler, WarnsOfStraightRunsOneCellThick) {
  const std::string row4 = ".....~~~...~~~.....\n";
  const std::string clear = Replace(GoodGrid, row4, "...................\n");
  const std::string edgeColumn =
      WithCells(clear, {{0, 5, '~'}, {0, 6, '~'}, {0, 7, '~'}, {0, 8, '~'}});
  struct TCase {
    std::string grid;
    bool bordered;
    std::vector<std::string> want;
  };
  const std::string from = "cells one cell thick from ";
  // clang-format off
  const TCase cases[] = {
      {GoodGrid, false, {from + "(5, 4) to (7, 4)", from + "(11, 4) to (13, 4)"}},
      {Replace(GoodGrid, "...................\n" + row4, row4 + row4), false, {}},
      {Replace(GoodGrid, row4, ".....~.~...~.~.....\n"), false, {}},
      {Replace(GoodGrid, row4, ".....~~....~~......\n"), false, {}},
      {Replace(GoodGrid, row4, "....~is~...........\n"), false, {from + "(4, 4) to (7, 4)"}},
      {WithCells(clear, {{4, 5, 's'}, {4, 6, 's'}, {4, 7, 's'}}), false, {from + "(4, 5) to (4, 7)"}},
      {WithCells(clear, {{4, 5, 'i'}, {4, 6, 'i'}, {4, 7, 'i'}, {5, 6, 'i'}, {5, 7, 'i'}}), false, {}},
      {edgeColumn, false, {from + "(0, 5) to (0, 8)"}},
      {edgeColumn, true, {}},
      {WithCells(clear, {{0, 5, 's'}, {0, 6, 's'}, {0, 7, 's'}}), true, {from + "(0, 5) to (0, 7)"}},
  };
  // clang-format on
  for (const TCase& c : cases) {
    const std::vector<std::string> got = ThinRuns(c.grid, c.bordered);
    ASSERT_EQ(got.size(), c.want.size()) << c.grid;
    for (size_t i = 0; i < got.size(); ++i)
      EXPECT_NE(got[i].find(c.want[i]), std::string::npos) << got[i] << "\n" << c.grid;
  }
}

struct TCampaignMap {
  std::string name;
  int chapter = 0, level = 0;
  mapfile::TMapFileData map;
};

std::vector<TCampaignMap> CampaignMaps() {
  std::vector<TCampaignMap> maps;
  for (const auto& entry : std::filesystem::directory_iterator(KORVALEN_SOURCE_DIR "/data/maps")) {
    if (entry.path().extension() != ".txt") continue;
    std::ifstream in(entry.path());
    std::stringstream text;
    text << in.rdbuf();
    TCampaignMap m;
    m.name = entry.path().stem().string();
    std::tie(m.chapter, m.level) = mapc::CampaignLevelOf(entry.path().string());
    std::string reason;
    EXPECT_TRUE(mapc::ParseMapText(text.str(), m.map, reason)) << m.name << ": " << reason;
    EXPECT_TRUE(mapc::CheckPlayable(m.map, reason)) << m.name << ": " << reason;
    maps.push_back(std::move(m));
  }
  std::sort(maps.begin(), maps.end(), [](const TCampaignMap& a, const TCampaignMap& b) {
    return std::pair{a.chapter, a.level} < std::pair{b.chapter, b.level};
  });
  return maps;
}

// Every map of the campaign passes the compiler's checks, and none has a bank or moat drawn as a
// row of puddles.
TEST(MapCompiler, TheCampaignMapsAreSound) {
  const std::vector<TCampaignMap> maps = CampaignMaps();
  for (const TCampaignMap& m : maps) {
    for (const std::string& warning :
         mapc::ThinEdgeRuns(m.map, mapfile::IsBorderedLevel(m.chapter, m.level)))
      ADD_FAILURE() << m.name << ": " << warning;
  }
  EXPECT_GE(maps.size(), 8u);
}

// The first radar cell in reading order.
std::pair<int, int> RadarOf(const mapfile::TMapFileData& map) {
  for (int y = 0; y < mapfile::GridHeight; ++y)
    for (int x = 0; x < mapfile::GridWidth; ++x)
      if (map.Code(x, y) == mapfile::CodeRadar) return {x, y};
  return {-1, -1};
}

// The fort: the tile codes of the 5 x 4 cells from two left of the radar to two right, one row
// above it to two below; cells off the field read as 255.
std::vector<uint8_t> FortBlock(const mapfile::TMapFileData& map) {
  const auto [rx, ry] = RadarOf(map);
  std::vector<uint8_t> block;
  for (int y = ry - 1; y <= ry + 2; ++y)
    for (int x = rx - 2; x <= rx + 2; ++x)
      block.push_back(mapfile::InGrid0(x, y) ? map.Code(x, y) : uint8_t{255});
  return block;
}

// Where the base stands, in ninths of the field: columns 0-5, 6-12, 13-18 by rows 0-4, 5-10,
// 11-15.
int PlaceOf(const mapfile::TMapFileData& map) {
  const auto [x, y] = RadarOf(map);
  return (x <= 5 ? 0 : x <= 12 ? 1 : 2) + 3 * (y <= 4 ? 0 : y <= 10 ? 1 : 2);
}

// No two forts are alike, and every chapter moves its base about: four places at least, and no
// place holding more than three of its levels.
TEST(CampaignLayout, EveryMapHasAFortOfItsOwn) {
  const std::vector<TCampaignMap> maps = CampaignMaps();
  std::map<std::vector<uint8_t>, std::string> forts;
  std::map<int, std::map<int, std::string>> places;
  for (const TCampaignMap& m : maps) {
    const auto [it, fresh] = forts.emplace(FortBlock(m.map), m.name);
    EXPECT_TRUE(fresh) << m.name << " has the same fort as " << it->second;
    places[m.chapter][PlaceOf(m.map)] += " " + m.name;
  }
  for (const auto& [chapter, byPlace] : places) {
    EXPECT_GE(byPlace.size(), 4u) << "chapter " << chapter << " keeps its base in too few places";
    for (const auto& [place, names] : byPlace)
      EXPECT_LE(std::count(names.begin(), names.end(), ' '), 3) << "one place holds" << names;
  }
}

}  // namespace
