/*
 * Turns a map file into the live battlefield and counts the levels a chapter offers. Load reads
 * the bytes, LoadBytes parses them into a local record, and Apply writes that record into the map
 * and the game's globals only once parsing has succeeded. CountChapterMaps accepts only names that
 * MapFilePath could produce, so the count matches what Load can open.
 */
#include <cctype>

#include "map/map.h"
#include "map/map_core.h"
#include "map/map_links.h"
#include "platform/system.h"
#include "platform/util.h"

std::string MapFilePath(int32_t chapter, int32_t level) {
  return "Maps/" + std::to_string(chapter) + "_" + std::to_string(level) + ".map";
}

bool TMap::Load(int32_t level) {
  std::string path = MapFilePath(ChapterNumber, level);
  StreamPtr stream = MapOpenResourceStream(path);
  std::vector<uint8_t> bytes;
  // A stream that opened but is empty passes this test; the parser then rejects it as shorter than
  // the 609-byte tile grid.
  if (!stream || (StreamFailed(stream) && StreamSize(stream) <= 0)) {
    PrintLine("Bad map file " + path + ": not found");
    return false;
  }
  int64_t size = StreamSize(stream);
  // Far beyond any real map: a file this size is not one, and is not read into memory.
  constexpr int64_t largestMap = 1 << 20;
  if (size < 0 || size > largestMap) {
    StreamClose(stream);
    PrintLine("Bad map file " + path + ": file is too large");
    return false;
  }
  bytes.resize(static_cast<size_t>(size));
  int64_t got = size > 0 ? StreamReadBytes(stream, bytes.data(), size) : 0;
  StreamClose(stream);
  // After a short read the buffer shrinks to the bytes received, so the parser never takes the
  // zero fill for file data.
  bytes.resize(static_cast<size_t>(got < 0 ? 0 : got));
  return LoadBytes(path, bytes, level);
}

bool TMap::LoadBytes(const std::string& path, const std::vector<uint8_t>& bytes, int32_t level) {
  mapfile::TMapFileData data;
  std::string reason;
  if (!mapfile::ParseMapFile(bytes.data(), bytes.size(), data, reason)) {
    PrintLine("Bad map file " + path + ": " + reason);
    return false;
  }
  Apply(data, level);
  return true;
}

// Checks nothing itself: the table index and the cells below rely on ParseMapFile having accepted
// the data.
void TMap::Apply(const mapfile::TMapFileData& data, int32_t level) {
  radarCells = BankCreate(0);
  width = MapWidth;
  height = MapHeight;

  const int32_t s = data.tileSet;
  if (s != CurrentTileSet) {
    // Outside 1..4 there is no loaded group to release, as before the first map.
    if (CurrentTileSet >= 1 && CurrentTileSet <= 4) MapUnloadTileSetGroup(CurrentTileSet);
    MapLoadTileSetGroup(s);
    CurrentTileSet = s;
    MapSetTileSetRamps(s);
  }
  const TTileSetColours& c = TileSetColours[static_cast<size_t>(s - 1)];
  const float brightness = MapBrightness();
  // Runs even when the tile set is unchanged, so each load picks up the current brightness; 101 at
  // 0.5 gives 50.
  auto scaled = [brightness](int32_t v) { return TruncToInt(static_cast<float>(v) * brightness); };
  DayColourR = scaled(c.day[0]), DayColourG = scaled(c.day[1]), DayColourB = scaled(c.day[2]);
  NightColourR = scaled(c.night[0]), NightColourG = scaled(c.night[1]),
  NightColourB = scaled(c.night[2]);
  DuskColourR = scaled(c.dusk[0]), DuskColourG = scaled(c.dusk[1]), DuskColourB = scaled(c.dusk[2]);
  DawnColourR = scaled(c.dawn[0]), DawnColourG = scaled(c.dawn[1]), DawnColourB = scaled(c.dawn[2]);
  background = MapImage("Sand1");

  int32_t soldierCells = 0;
  for (int32_t x = 0; x < MapWidth; ++x) {
    for (int32_t y = 0; y < MapHeight; ++y) {
      uint8_t code = data.Code(x, y);
      tiles[x][y] = MakeTileForCode(code);
      if (code == mapfile::CodeRadar) {
        // Each radar cell adds four bytes, x then y as 16-bit values; the second cell is written
        // at offsets 4 and 6.
        int32_t n = BankGetSize(radarCells) + 4;
        BankSetSize(radarCells, n);
        BankWriteU16(radarCells, n - 4, x);
        BankWriteU16(radarCells, n - 2, y);
      }
      // Depends on the numeric order of the tile kinds: ice and every kind numbered above it
      // count.
      if (tiles[x][y]->kind >= TileKindIce) ++soldierCells;
      costAdjust[x][y] = data.costAdjust[mapfile::CellIndex(x, y)];
    }
  }
  // Under choice 1 the map decides the box: 19 such cells clear it, 20 tick it. Other choices
  // leave it alone.
  if (MapSoldiersChoice() == 1) MapSetSoldiersTicked(soldierCells < 20 ? 0 : 1);

  for (const mapfile::TDecorationRecord& d : data.decorations) {
    // Kinds that match no branch are skipped. The parser checks positions for structures only, so
    // a decal's a and b arrive here unchecked.
    if (const char* decal = mapfile::DecalImageOf(d.kind)) {
      SpawnDecal(decal, d.a, d.b);
    } else if (d.kind == mapfile::DecorationStruct01) {
      AddStructure("struct01", d.a, d.b);
    } else if (d.kind == mapfile::DecorationStruct02) {
      AddStructure("struct02", d.a, d.b);
    }
  }
  // Turret cells are 0-based, so cell 0 lands at one CellSize; respawn and start cells are 1-based
  // and passed on unchanged.
  for (const mapfile::TCellRecord& t : data.turrets)
    PlaceTurret("Turret", 0, (t.x + 1) * CellSize, (t.y + 1) * CellSize);
  for (const mapfile::TCellRecord& r : data.respawnPoints) AddRespawnPoint(r.x, r.y);
  Player1StartCol = data.player1Col;
  Player1StartRow = data.player1Row;
  Player2StartCol = data.player2Col;
  Player2StartRow = data.player2Row;
  EnemiesLeftKind1 = data.enemies[0];
  EnemiesLeftKind2 = data.enemies[1];
  EnemiesLeftKind3 = data.enemies[2];
  TargetQuotaPlayer1 = data.targetQuotas[0];
  TargetQuotaPlayer2 = data.targetQuotas[1];
  TargetQuotaTurrets = data.targetQuotas[2];
  TargetQuotaRadar = data.targetQuotas[3];
  for (const mapfile::TCellRecord& t : data.rocketTurrets)
    PlaceTurret("rocketTurret", 1, (t.x + 1) * CellSize, (t.y + 1) * CellSize);

  ComputeEdgeMasks();
  // The path finder is created once and kept across maps, but its grid is rebuilt on each load,
  // after tiles, structures and turrets are placed.
  if (!PathFinder) PathFinder = std::make_shared<TPathFinder>();
  PathFinder->BuildGrid();

  // Levels 1 to 6 use rows 0 to 5 and any other level uses row 6, so level 3 reads row 2 and level
  // 9 reads row 6.
  const auto& q = BonusQuotaRows[static_cast<size_t>(level >= 1 && level <= 6 ? level - 1 : 6)];
  BonusQuotaStar = q[0];
  BonusQuotaStrike = q[1];
  BonusQuotaDefend = q[2];
  BonusQuotaRepair = q[3];
  BonusQuotaTimeStop = q[4];
  BonusQuotaLive = q[5];
  BonusQuotaNuke = q[6];
  BonusQuotaImmortal = q[7];
  BonusQuotaMines = q[8];
  // Must follow the quota assignments above, which would otherwise overwrite the zero.
  if (RadarCellCount() == 0) BonusQuotaDefend = 0;
}

namespace {

// The level number of a name the campaign can load for the chapter ("<chapter>_<level>.map",
// decimal, no leading zeros), else 0.
int32_t LoadableLevel(const std::string& fileName, int32_t chapter) {
  std::string name = StringToLowerCase(fileName);
  const std::string prefix = std::to_string(chapter) + "_";
  // The 5 is one digit plus ".map". For chapter 2, "2_13.MAP" passes and leaves "13" as its
  // digits.
  if (name.size() < prefix.size() + 5 || name.compare(0, prefix.size(), prefix) != 0) return 0;
  if (name.compare(name.size() - 4, 4, ".map") != 0) return 0;
  std::string digits = name.substr(prefix.size(), name.size() - prefix.size() - 4);
  // Four digits cap the result at 9999, which keeps stoi from overflowing and the index inside
  // CountChapterMaps' table.
  if (digits.empty() || digits.size() > 4 || digits[0] == '0') return 0;
  for (char ch : digits) {
    if (!std::isdigit(static_cast<unsigned char>(ch))) return 0;
  }
  return std::stoi(digits);
}

}  // namespace

void CountChapterMaps() {
  ChapterLevelCount = 0;
  // The pack is consulted only if this listing is empty, not when it merely lacks maps for the
  // chapter.
  std::vector<std::string> names = ListDirectory("maps/", 1);
  if (names.empty()) {
    // Pack entries count only in the folder the loader reads from.
    for (std::string name : MapPackNames()) {
      std::erase(name, ' ');
      std::string lower = StringToLowerCase(name);
      if (lower.rfind("maps/", 0) == 0) names.push_back(name.substr(5));
    }
  }
  // Slot 0 collects rejected names and is not scanned. Slot 10000 is out of reach of four digits,
  // so it stays false and ends the scan. Levels 1, 2 and 4 give a count of 2.
  std::vector<bool> present(10001, false);
  for (const std::string& name : names)
    present[static_cast<size_t>(LoadableLevel(name, ChapterNumber))] = true;
  // The campaign plays levels 1, 2, ... in turn, so a gap ends the chapter.
  while (present[static_cast<size_t>(ChapterLevelCount + 1)]) ++ChapterLevelCount;
}
