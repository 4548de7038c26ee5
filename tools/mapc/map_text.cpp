/*
 * Turns readable map text into a TMapFileData record, judges whether that record can be played,
 * and lists stretches of thin terrain. ParseMapText fills the record and checks syntax and number
 * ranges; CheckPlayable then takes the filled record and tests how its parts work together, such
 * as structures over cells, lines of fire and routes to the radar. The functions share no state
 * but that record and give the first failure as text in reason. Coordinates in it are mixed:
 * turrets and grid cells count from 0, while respawn points, player starts and structures count
 * from 1, so one is added when they are stored and taken off when they are read.
 */
#include "map_text.h"

#include <cstdio>
#include <cstring>
#include <deque>
#include <filesystem>
#include <sstream>
#include <vector>

namespace mapc {
namespace {

using mapfile::GridHeight;
using mapfile::GridWidth;

// The unit marks E, T, K, 1 and 2 fall to the default too: their cell becomes plain ground, and
// ParseMapText records the unit separately.
uint8_t CodeOfChar(char c) {
  switch (c) {
    case '#':
      return mapfile::CodeBrick;
    case 'X':
      return mapfile::CodeBlock;
    case 'R':
      return mapfile::CodeRadar;
    case '~':
      return mapfile::CodeWater;
    case 'i':
      return mapfile::CodeIce;
    case 's':
      return mapfile::CodeSwamp;
    case 'n':
      return mapfile::CodeNet;
    case 'h':
      return mapfile::CodeHedgehog;
    default:
      return mapfile::CodeGround;
  }
}

// Carriage returns are stripped as well, so a map with CRLF line ends gives grid rows of the right
// length. A line of nothing but blanks comes back empty.
std::string Trim(const std::string& s) {
  size_t a = s.find_first_not_of(" \t\r");
  if (a == std::string::npos) return "";
  size_t b = s.find_last_not_of(" \t\r");
  return s.substr(a, b - a + 1);
}

// Succeeds only when exactly count integers fill the rest of the line. For a count of 3, "5 6"
// fails in the loop, and "5 6 7 8" fails because "8" is still there to be read into rest.
bool ReadInts(std::istringstream& in, int* values, int count) {
  for (int i = 0; i < count; ++i) {
    if (!(in >> values[i])) return false;
  }
  std::string rest;
  return !(in >> rest);
}

std::string CellText(int x, int y) {
  return "(" + std::to_string(x) + ", " + std::to_string(y) + ")";
}

}  // namespace

// Resets out first and fills it line by line, so after a failure it holds a partial map and must
// not be used. Sections may come in any order, since the checks for missing parts wait until all
// lines are read.
bool ParseMapText(const std::string& text, mapfile::TMapFileData& out, std::string& reason) {
  out = mapfile::TMapFileData{};
  out.tileSet = 0;
  std::istringstream lines(text);
  std::string raw, section;
  int lineNo = 0, gridRows = 0;
  bool haveEnemies = false, haveQuotas = false;
  std::vector<mapfile::TCellRecord> respawns0;
  // Zero-based x and y for each player; -1 means the start cell has not been met yet, which is
  // also how a second one is noticed.
  int starts[2][2] = {{-1, -1}, {-1, -1}};
  // Returns false in every case, so a caller can set the reason and leave in one statement.
  auto fail = [&](const std::string& why) {
    reason = "line " + std::to_string(lineNo) + ": " + why;
    return false;
  };
  while (std::getline(lines, raw)) {
    ++lineNo;
    std::string line = Trim(raw);
    // Inside the grid '#' is brick, so a row may begin with it; comment lines work only in the
    // other sections. Blank lines are skipped everywhere and do not count as rows.
    if (line.empty() || (line[0] == '#' && section != "grid")) continue;
    if (line.front() == '[' && line.back() == ']') {
      section = line.substr(1, line.size() - 2);
      if (section != "level" && section != "grid" && section != "cost" &&
          section != "decorations" && section != "structures")
        return fail("unknown section [" + section + "]");
      continue;
    }
    std::istringstream in(line);
    if (section == "grid") {
      if (gridRows == GridHeight) return fail("the grid has more than 16 rows");
      if (static_cast<int>(line.size()) != GridWidth)
        return fail("grid row has " + std::to_string(line.size()) + " cells, not 19");
      int y = gridRows++;
      for (int x = 0; x < GridWidth; ++x) {
        char c = line[static_cast<size_t>(x)];
        if (std::strchr(CellChars, c) == nullptr)
          return fail(std::string("unknown cell character '") + c + "'");
        out.Code(x, y) = CodeOfChar(c);
        // Kept zero-based in a local list for now; the one-based copies are made once the whole
        // text has passed.
        if (c == 'E') respawns0.push_back({x, y});
        if (c == 'T') out.turrets.push_back({x, y});
        if (c == 'K') out.rocketTurrets.push_back({x, y});
        if (c == '1' || c == '2') {
          int p = c - '1';
          if (starts[p][0] >= 0) return fail(std::string("a second start cell for player ") + c);
          starts[p][0] = x;
          starts[p][1] = y;
        }
      }
    } else if (section == "level") {
      std::string key;
      in >> key;
      int v[4];
      if (key == "tileset") {
        if (!ReadInts(in, v, 1) || v[0] < 1 || v[0] > 4)
          return fail("tileset needs one number 1..4");
        out.tileSet = static_cast<uint8_t>(v[0]);
      } else if (key == "enemies") {
        if (!ReadInts(in, v, 3)) return fail("enemies needs three counts");
        for (int i = 0; i < 3; ++i) {
          // The range must be tested before the cast: 256 would otherwise wrap to 0 in a uint8_t
          // and silently remove that group.
          if (v[i] < 0 || v[i] > 255) return fail("enemy counts are 0..255");
          out.enemies[static_cast<size_t>(i)] = static_cast<uint8_t>(v[i]);
        }
        haveEnemies = true;
      } else if (key == "quotas") {
        if (!ReadInts(in, v, 4)) return fail("quotas needs four numbers");
        for (int i = 0; i < 4; ++i) {
          if (v[i] < 0 || v[i] > 255) return fail("target quotas are 0..255");
          out.targetQuotas[static_cast<size_t>(i)] = static_cast<uint8_t>(v[i]);
        }
        haveQuotas = true;
      } else {
        return fail("unknown level setting '" + key + "'");
      }
    } else if (section == "cost") {
      int v[3];
      if (!ReadInts(in, v, 3)) return fail("cost lines are 'x y amount'");
      if (!mapfile::InGrid0(v[0], v[1]))
        return fail("cost cell " + CellText(v[0], v[1]) + " is outside the grid");
      if (v[2] < 0 || v[2] > 255) return fail("cost amounts are 0..255");
      // Cells without a cost line keep the value the reset record gave them. When a cell is listed
      // twice, the later line wins.
      out.costAdjust[mapfile::CellIndex(v[0], v[1])] = static_cast<uint8_t>(v[2]);
    } else if (section == "decorations") {
      std::string name;
      in >> name;
      int v[2];
      static constexpr int32_t kinds[] = {mapfile::DecorationEnv01, mapfile::DecorationEnv02,
                                          mapfile::DecorationEnv03, mapfile::DecorationEnv04,
                                          mapfile::DecorationEnv05};
      // Zero stands for "no name matched", which relies on no real decoration kind being 0.
      int32_t kind = 0;
      for (int32_t k : kinds) {
        if (name == mapfile::DecalImageOf(k)) kind = k;
      }
      if (kind == 0) return fail("unknown decoration '" + name + "' (env01..env05)");
      if (!ReadInts(in, v, 2)) return fail("decoration lines are 'envNN px py'");
      // These are pixels, not cells: with 19 by 16 cells of 48 px the field is 912 by 768, so
      // (911, 767) is the last position accepted.
      if (v[0] < 0 || v[1] < 0 || v[0] >= GridWidth * 48 || v[1] >= GridHeight * 48)
        return fail("decoration pixel " + CellText(v[0], v[1]) + " is outside the field");
      out.decorations.push_back({v[0], v[1], kind});
    } else if (section == "structures") {
      std::string name;
      in >> name;
      int v[2];
      int32_t kind = name == "struct01"   ? mapfile::DecorationStruct01
                     : name == "struct02" ? mapfile::DecorationStruct02
                                          : 0;
      if (kind == 0) return fail("unknown structure '" + name + "' (struct01, struct02)");
      if (!ReadInts(in, v, 2)) return fail("structure lines are 'structNN x y'");
      // Only the name and the number count are checked here. Whether the structure fits the grid
      // and stands on free ground needs the finished map, so CheckPlayable decides that.
      out.decorations.push_back({v[0] + 1, v[1] + 1, kind});
    } else {
      return fail("text outside a section");
    }
  }
  lineNo = 0;
  if (out.tileSet == 0) return fail("no tileset in [level]");
  if (!haveEnemies) return fail("no enemies in [level]");
  if (!haveQuotas) return fail("no quotas in [level]");
  // Too many rows were refused while reading, so only a short or absent grid gets here.
  if (gridRows != GridHeight)
    return fail("the grid has " + std::to_string(gridRows) + " rows, not 16");
  if (starts[0][0] < 0 || starts[1][0] < 0) return fail("the grid needs start cells '1' and '2'");
  // An 'E' in the top-left cell, (0, 0) here, is stored as (1, 1).
  for (const mapfile::TCellRecord& r : respawns0) out.respawnPoints.push_back({r.x + 1, r.y + 1});
  out.player1Col = starts[0][0] + 1;
  out.player1Row = starts[0][1] + 1;
  out.player2Col = starts[1][0] + 1;
  out.player2Row = starts[1][1] + 1;
  return true;
}

// Runs from cheap checks to searches, and the order matters: units are marked before structures
// are tested against them, and structures are stamped into cells and stopsShot before the
// line-of-fire, route and open-cell checks read those arrays. Unit positions index the arrays
// directly, so they must lie inside the grid, as those from ParseMapText do.
bool CheckPlayable(const mapfile::TMapFileData& map, std::string& reason) {
  // Whatever the game's loader refuses first, the record counts among it.
  const std::vector<uint8_t> bytes = mapfile::WriteMapFile(map);
  // Serves only to prove that the bytes can be loaded; the checks below go on using map.
  mapfile::TMapFileData read;
  if (!mapfile::ParseMapFile(bytes.data(), bytes.size(), read, reason)) return false;
  // What the game will see: tile kinds after the structures are stamped.
  enum Cell : uint8_t { Open, Radar, Wall, Brick };
  Cell cells[GridWidth][GridHeight];
  // What stops a shot: brick, concrete and the radar itself; water, hedgehogs, nets, ice and
  // swamp let it fly on, and so do turrets, which can be shot away.
  bool stopsShot[GridWidth][GridHeight] = {};
  bool radarCell[GridWidth][GridHeight] = {};
  bool unitCell[GridWidth][GridHeight] = {};
  int radars = 0;
  for (int x = 0; x < GridWidth; ++x) {
    for (int y = 0; y < GridHeight; ++y) {
      switch (map.Code(x, y)) {
        case mapfile::CodeBlock:
          cells[x][y] = Wall;
          stopsShot[x][y] = true;
          break;
        case mapfile::CodeWater:
        case mapfile::CodeHedgehog:
          cells[x][y] = Wall;
          break;
        case mapfile::CodeBrick:
          cells[x][y] = Brick;
          stopsShot[x][y] = true;
          break;
        case mapfile::CodeRadar:
          cells[x][y] = Radar;
          radarCell[x][y] = true;
          stopsShot[x][y] = true;
          ++radars;
          break;
        // Ground, net, ice and swamp all count as open, both for driving and for the free cells
        // counted at the end.
        default:
          cells[x][y] = Open;
          break;
      }
    }
  }
  if (radars == 0) {
    reason = "the map has no radar";
    return false;
  }
  if (map.respawnPoints.empty()) {
    reason = "the map has no respawn point";
    return false;
  }
  if (int(map.enemies[0]) + map.enemies[1] + map.enemies[2] == 0) {
    reason = "the map sends no enemies";
    return false;
  }
  bool turretCell[GridWidth][GridHeight] = {};
  auto markUnit = [&](int x, int y) { unitCell[x][y] = true; };
  for (const auto& t : map.turrets) markUnit(t.x, t.y), turretCell[t.x][t.y] = true;
  for (const auto& t : map.rocketTurrets) markUnit(t.x, t.y), turretCell[t.x][t.y] = true;
  for (const auto& r : map.respawnPoints) markUnit(r.x - 1, r.y - 1);
  markUnit(map.player1Col - 1, map.player1Row - 1);
  markUnit(map.player2Col - 1, map.player2Row - 1);

  for (const auto& d : map.decorations) {
    mapfile::TFootprint fp = mapfile::FootprintOf(d.kind, map.tileSet);
    // Kinds without a footprint are mere pictures, and their a and b are pixels, so they must be
    // skipped before a and b are taken as one-based cells.
    if (fp.width == 0) continue;
    int x0 = d.a - 1, y0 = d.b - 1;
    // A footprint 3 cells wide fits at x0 = 16, since 16 + 3 = 19, but not at 17. This test must
    // come before the loops, which index the grid with these cells.
    if (x0 < 0 || y0 < 0 || x0 + fp.width > GridWidth || y0 + fp.height > GridHeight) {
      reason = "structure at " + CellText(x0, y0) + " reaches outside the grid";
      return false;
    }
    for (int i = 0; i < fp.width; ++i) {
      for (int j = 0; j < fp.height; ++j) {
        // Tests the whole rectangle, even cells where the footprint is empty; the loops below skip
        // those empty cells.
        if (radarCell[x0 + i][y0 + j]) {
          reason = "structure at " + CellText(x0, y0) + " lies over the radar at " +
                   CellText(x0 + i, y0 + j);
          return false;
        }
      }
    }
    for (int i = 0; i < fp.width; ++i) {
      for (int j = 0; j < fp.height; ++j) {
        int x = x0 + i, y = y0 + j;
        if (fp.At(i, j) == 0) continue;
        // Unit cells carry the ground code, so the code alone would not show that a tank or turret
        // stands there.
        if (unitCell[x][y] || map.Code(x, y) != mapfile::CodeGround) {
          reason = "structure at " + CellText(x0, y0) + " blocks cell " + CellText(x, y) +
                   ", which is not plain ground";
          return false;
        }
        cells[x][y] = Wall;
        // Every filled footprint cell stops tanks, but only FootBlock ones also shield the radar
        // from shots.
        if (fp.At(i, j) == mapfile::FootBlock) stopsShot[x][y] = true;
      }
    }
  }

  // A tank born at a respawn point must not have a clear shot at the radar before anyone can act:
  // along each of the four headings the first cell that stops a shot must not be a radar cell.
  for (const auto& r : map.respawnPoints) {
    static constexpr int dx[] = {0, 0, -1, 1}, dy[] = {1, -1, 0, 0};
    for (int k = 0; k < 4; ++k) {
      // Starts at the neighbouring cell and walks until something stops the shot or the grid ends.
      // With a respawn at (3, 0) and a radar at (9, 0), a brick at (6, 0) ends the walk there and
      // the map passes; without it the walk ends on the radar and the map is refused.
      int x = r.x - 1 + dx[k], y = r.y - 1 + dy[k];
      while (mapfile::InGrid0(x, y) && !stopsShot[x][y]) x += dx[k], y += dy[k];
      if (mapfile::InGrid0(x, y) && radarCell[x][y]) {
        reason = "respawn point " + CellText(r.x - 1, r.y - 1) +
                 " has an open line of fire to the radar at " + CellText(x, y);
        return false;
      }
    }
  }

  // Enemies must be able to reach a radar cell; bricks can be shot away, turrets never move.
  for (const auto& r : map.respawnPoints) {
    // Breadth-first search over the four neighbours, done afresh for each respawn point, because
    // every one of them needs a route.
    bool seen[GridWidth][GridHeight] = {};
    std::deque<std::pair<int, int>> queue{{r.x - 1, r.y - 1}};
    seen[r.x - 1][r.y - 1] = true;
    bool reached = false;
    while (!queue.empty() && !reached) {
      auto [x, y] = queue.front();
      queue.pop_front();
      static constexpr int dx[] = {-1, 1, 0, 0}, dy[] = {0, 0, 1, -1};
      for (int k = 0; k < 4; ++k) {
        int nx = x + dx[k], ny = y + dy[k];
        if (!mapfile::InGrid0(nx, ny) || seen[nx][ny]) continue;
        // Radar cells are tested before anything is queued: touching one from a neighbouring cell
        // is enough, and the search never passes through them.
        if (cells[nx][ny] == Radar) {
          reached = true;
          break;
        }
        if (cells[nx][ny] == Wall || turretCell[nx][ny]) continue;
        // Marked when queued, not when taken out, so a cell enters the queue at most once.
        seen[nx][ny] = true;
        queue.push_back({nx, ny});
      }
    }
    if (!reached) {
      reason = "respawn point " + CellText(r.x - 1, r.y - 1) + " cannot reach the radar";
      return false;
    }
  }

  // Soldiers, mines and crate drops pick open cells without a turret; the drop search also needs
  // two cells in different columns and rows.
  int open = 0;
  bool columns[GridWidth] = {}, rows[GridHeight] = {};
  for (int x = 0; x < GridWidth; ++x) {
    for (int y = 0; y < GridHeight; ++y) {
      if (cells[x][y] != Open || turretCell[x][y]) continue;
      ++open;
      columns[x] = rows[y] = true;
    }
  }
  int usedColumns = 0, usedRows = 0;
  for (bool c : columns) usedColumns += c;
  for (bool r : rows) usedRows += r;
  // Twenty cells always span two columns and two rows, as a row holds 19 and a column 16. The two
  // spread tests would decide something only with a limit below 20.
  if (open < 20 || usedColumns < 2 || usedRows < 2) {
    reason = "only " + std::to_string(open) +
             " free open cells for soldiers, mines and drops (20 needed)";
    return false;
  }
  return true;
}

// Reads the numbers from the file name without folder and extension: "maps/2_07.txt" gives {2, 7}.
// A number that cannot be read stays 0, so "test.txt" gives {0, 0}.
std::pair<int, int> CampaignLevelOf(const std::string& path) {
  int chapter = 0, level = 0;
  std::sscanf(std::filesystem::path(path).stem().string().c_str(), "%d_%d", &chapter, &level);
  return {chapter, level};
}

// Only reports; an empty list means nothing was found. A cell can belong to both a row run and a
// column run and so appear in two warnings.
std::vector<std::string> ThinEdgeRuns(const mapfile::TMapFileData& map, bool bordered) {
  // Gives 0 for other terrain and for positions outside the grid, so it can be asked about any
  // neighbour of an edge cell.
  const auto kindAt = [&](int32_t x, int32_t y) -> int32_t {
    if (!mapfile::InGrid0(x, y)) return 0;
    const uint8_t code = map.Code(x, y);
    return code == mapfile::CodeWater || code == mapfile::CodeIce || code == mapfile::CodeSwamp
               ? code
               : 0;
  };
  const auto thin = [&](std::pair<int, int> cell) {
    const auto [x, y] = cell;
    if (kindAt(x, y) == 0) return false;
    const bool border = x == 0 || y == 0 || x == GridWidth - 1 || y == GridHeight - 1;
    // On a bordered level, water in the outermost ring is exempt; ice and swamp there are still
    // judged.
    if (bordered && border && map.Code(x, y) == mapfile::CodeWater) return false;
    return mapfile::QuadrantMask(kindAt, x, y) == 0;
  };
  std::vector<std::string> warnings;
  // Rows, then columns: walk each line and report every stretch of three or more thin cells.
  for (int pass = 0; pass < 2; ++pass) {
    const int lines = pass == 0 ? GridHeight : GridWidth;
    const int length = pass == 0 ? GridWidth : GridHeight;
    for (int line = 0; line < lines; ++line) {
      const auto cellAt = [&](int i) {
        // Lets one loop serve both passes: i runs along the line, as x in the first pass and as y
        // in the second.
        return pass == 0 ? std::pair{i, line} : std::pair{line, i};
      };
      for (int i = 0; i < length;) {
        if (!thin(cellAt(i))) {
          ++i;
          continue;
        }
        int end = i;
        while (end + 1 < length && thin(cellAt(end + 1))) ++end;
        // end is the last thin cell, so i = 4 and end = 6 make a run of 3, which is reported,
        // while a pair is not. Kinds are not compared, so one run may mix water, ice and swamp.
        if (end - i >= 2) {
          const auto [x0, y0] = cellAt(i);
          const auto [x1, y1] = cellAt(end);
          warnings.push_back("a run of " + std::to_string(end - i + 1) +
                             " water, ice or swamp cells one cell thick from " + CellText(x0, y0) +
                             " to " + CellText(x1, y1) +
                             ": make a bank two cells thick, or let puddles stand apart");
        }
        i = end + 1;
      }
    }
  }
  return warnings;
}

}  // namespace mapc
