// Readable text maps and their checks. A map is a few sections:
//
//   [level]        tileset N / enemies K1 K2 K3 / quotas P1 P2 TURRETS RADAR
//   [grid]         16 lines of 19 characters, see CellChars below
//   [cost]         lines "x y amount": path-cost adjustment of a 0-based cell
//   [decorations]  lines "envNN px py": a ground decal centred at a pixel
//   [structures]   lines "struct01 x y" or "struct02 x y": top-left 0-based cell
//
// Respawn points, start cells and turrets are marked in the grid itself; respawn ids follow the
// reading order of the grid. Lines starting with '#' are comments.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "map/map_format.h"

namespace mapc {

// '.' ground, '#' brick, 'X' concrete block, 'R' radar, '~' water, 'i' ice, 's' swamp,
// 'n' camouflage net, 'h' hedgehog; on open ground: 'E' respawn point, '1' and '2' player
// starts, 'T' paralysing turret, 'K' rocket turret.
constexpr const char* CellChars = ".#XR~isnhE12TK";

// Turns map text into the file's records; false with a reason (and line number) on a fault.
bool ParseMapText(const std::string& text, mapfile::TMapFileData& out, std::string& reason);

// Refuses maps that could crash or soft-lock the game, and maps where a tank born at a respawn
// point has a straight shot at the radar over open cells; false with a reason.
bool CheckPlayable(const mapfile::TMapFileData& map, std::string& reason);

// Chapter and level of a campaign map named "<chapter>_<level>" in any folder, with any
// extension; 0 for what the name does not give.
std::pair<int, int> CampaignLevelOf(const std::string& path);

// Straight runs of three or more water, ice or swamp cells one cell thick (no full quadrant of
// their own kind): what reads as a bank or a moat plays and looks like a row of puddles. One
// warning per run; bordered levels count their border water as surrounded.
std::vector<std::string> ThinEdgeRuns(const mapfile::TMapFileData& map, bool bordered);

}  // namespace mapc
