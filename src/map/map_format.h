// The binary map file, shared by the game's loader and the map compiler (tools/mapc), so it uses
// standard headers only. Little-endian, no header or version: a tile-set byte, the 19 x 16 tile
// codes and cost adjustments column by column, then counted record blocks. ParseMapFile checks
// the whole file against its size and the grid before anyone acts on it.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace mapfile {

constexpr int32_t GridWidth = 19;
constexpr int32_t GridHeight = 16;
constexpr int32_t CellCount = GridWidth * GridHeight;

constexpr size_t TileSetOffset = 0;
constexpr size_t TileCodesOffset = 1;
constexpr size_t CostAdjustOffset = TileCodesOffset + CellCount;
constexpr size_t DecorationCountOffset = CostAdjustOffset + CellCount;
constexpr size_t DecorationRecordSize = 12;
constexpr size_t CellRecordSize = 8;

// Byte index of cell (x, y) inside the tile-code and cost-adjustment areas: column by column.
constexpr size_t CellIndex(int32_t x, int32_t y) {
  return static_cast<size_t>(x * GridHeight + y);
}

// Tile codes as the file stores them; every other code is open ground.
constexpr uint8_t CodeGround = 0;
constexpr uint8_t CodeBrick = 1;
constexpr uint8_t CodeBlock = 2;
constexpr uint8_t CodeRadar = 3;
constexpr uint8_t CodeWater = 4;
constexpr uint8_t CodeIce = 5;
constexpr uint8_t CodeSwamp = 6;
constexpr uint8_t CodeNet = 7;
constexpr uint8_t CodeHedgehog = 8;

// Decoration kinds: five ground decals and the two structures.
constexpr int32_t DecorationEnv04 = 9;
constexpr int32_t DecorationEnv05 = 10;
constexpr int32_t DecorationEnv01 = 11;
constexpr int32_t DecorationEnv02 = 12;
constexpr int32_t DecorationEnv03 = 13;
constexpr int32_t DecorationStruct01 = 16;
constexpr int32_t DecorationStruct02 = 17;

// The decal image of a decoration kind, or nullptr when the kind makes no decal.
constexpr const char* DecalImageOf(int32_t kind) {
  switch (kind) {
    case DecorationEnv04:
      return "env04";
    case DecorationEnv05:
      return "env05";
    case DecorationEnv01:
      return "env01";
    case DecorationEnv02:
      return "env02";
    case DecorationEnv03:
      return "env03";
    default:
      return nullptr;
  }
}

struct TFootprint {
  int32_t width = 0;
  int32_t height = 0;
  // Per cell (x + y * width): 0 free, else the tile kind stamped there (1 block, 5 hedgehog).
  std::array<uint8_t, 16> cells{};
  constexpr uint8_t At(int32_t x, int32_t y) const {
    return cells[static_cast<size_t>(x + y * width)];
  }
};

constexpr uint8_t FootBlock = 1;
constexpr uint8_t FootHedgehog = 5;

// The footprint of a structure on a tile set; empty for any other name or set.
constexpr TFootprint FootprintOf(int32_t decorationKind, int32_t tileSet) {
  constexpr uint8_t b = FootBlock, h = FootHedgehog;
  if (decorationKind == DecorationStruct01) {
    switch (tileSet) {
      case 1:
        return {3, 2, {b, b, b, b, b, b}};
      case 2:
        return {3, 3, {0, h, h, 0, h, h, 0, 0, 0}};
      case 3:
        return {2, 4, {b, b, b, b, b, b, b, b}};
      case 4:
        return {3, 3, {b, b, b, b, b, b, b, b, b}};
      default:
        return {};
    }
  }
  if (decorationKind == DecorationStruct02) {
    switch (tileSet) {
      case 1:
        return {3, 3, {b, b, 0, b, b, b, 0, b, 0}};
      case 2:
        return {4, 4, {0, b, b, 0, b, b, b, b, b, b, b, b, 0, b, b, 0}};
      case 3:
        return {3, 3, {0, 0, 0, 0, h, 0, 0, 0, 0}};
      case 4:
        return {3, 2, {h, h, h, b, b, b}};
      default:
        return {};
    }
  }
  return {};
}

struct TDecorationRecord {
  int32_t a = 0;
  int32_t b = 0;
  int32_t kind = 0;
};

struct TCellRecord {
  int32_t x = 0;
  int32_t y = 0;
};

struct TMapFileData {
  uint8_t tileSet = 1;
  std::array<uint8_t, CellCount> tileCodes{};
  std::array<uint8_t, CellCount> costAdjust{};
  std::vector<TDecorationRecord> decorations;
  std::vector<TCellRecord> turrets;                                        // 0-based cells
  std::vector<TCellRecord> respawnPoints;                                  // 1-based cells
  int32_t player1Col = 0, player1Row = 0, player2Col = 0, player2Row = 0;  // 1-based cells
  std::array<uint8_t, 3> enemies{};                                        // kinds 1, 2, 3
  std::array<uint8_t, 4> targetQuotas{};   // player 1, player 2, turrets, radar
  std::vector<TCellRecord> rocketTurrets;  // 0-based cells

  uint8_t& Code(int32_t x, int32_t y) { return tileCodes[CellIndex(x, y)]; }
  uint8_t Code(int32_t x, int32_t y) const { return tileCodes[CellIndex(x, y)]; }
};

class TByteReader {
 public:
  TByteReader(const uint8_t* data, size_t size) : bytes(data), count(size) {}
  size_t Remaining() const { return count - pos; }
  bool U8(uint8_t& v) {
    if (Remaining() < 1) return false;
    v = bytes[pos++];
    return true;
  }
  bool I32(int32_t& v) {
    if (Remaining() < 4) return false;
    uint32_t u = uint32_t(bytes[pos]) | uint32_t(bytes[pos + 1]) << 8 |
                 uint32_t(bytes[pos + 2]) << 16 | uint32_t(bytes[pos + 3]) << 24;
    pos += 4;
    v = static_cast<int32_t>(u);
    return true;
  }

 private:
  const uint8_t* bytes;
  size_t count;
  size_t pos = 0;
};

inline bool InGrid0(int32_t x, int32_t y) {
  return x >= 0 && y >= 0 && x < GridWidth && y < GridHeight;
}
inline bool InGrid1(int32_t col, int32_t row) {
  return col >= 1 && row >= 1 && col <= GridWidth && row <= GridHeight;
}

// The five levels whose water runs off the field: their border water counts as surrounded.
constexpr bool IsBorderedLevel(int32_t chapter, int32_t level) {
  constexpr int32_t levels[][2] = {{4, 2}, {4, 9}, {4, 10}, {2, 4}, {3, 10}};
  for (const auto& l : levels) {
    if (l[0] == chapter && l[1] == level) return true;
  }
  return false;
}

// Quadrant mask of a water, ice or swamp cell: bit q is set when the three cells touching
// quadrant q all hold the cell's own kind. kindAt(x, y) gives the edge kind of a cell, 0 outside
// the grid and for kinds without edge variants. A cell with mask 0 is a puddle: drawn alone, and
// water that can be driven over.
template <typename KindAt>
constexpr int32_t QuadrantMask(const KindAt& kindAt, int32_t x, int32_t y) {
  // Quadrant bit, then the three cells touching that quadrant.
  constexpr int32_t quadrants[4][3][2] = {
      {{-1, -1}, {0, -1}, {-1, 0}},
      {{0, -1}, {1, -1}, {1, 0}},
      {{-1, 0}, {-1, 1}, {0, 1}},
      {{0, 1}, {1, 1}, {1, 0}},
  };
  const int32_t k = kindAt(x, y);
  int32_t mask = 0;
  if (k == 0) return mask;
  for (int32_t q = 0; q < 4; ++q) {
    bool all = true;
    for (const auto& d : quadrants[q]) all = all && kindAt(x + d[0], y + d[1]) == k;
    if (all) mask += 1 << q;
  }
  return mask;
}

namespace detail {

// Reads a count and its records; a count of zero or less holds no records, and a count larger
// than the bytes left is a truncated file (checked before anything is allocated).
inline bool ReadCellBlock(TByteReader& in, std::vector<TCellRecord>& out, const char* what,
                          std::string& reason) {
  int32_t n = 0;
  if (!in.I32(n)) {
    reason = std::string("file ends before the number of ") + what;
    return false;
  }
  if (n <= 0) return true;
  if (static_cast<uint64_t>(n) * CellRecordSize > in.Remaining()) {
    reason = std::string("file ends inside the ") + what + " records";
    return false;
  }
  out.resize(static_cast<size_t>(n));
  for (TCellRecord& r : out) {
    in.I32(r.x);
    in.I32(r.y);
  }
  return true;
}

inline std::string CellText(int32_t x, int32_t y) {
  return "(" + std::to_string(x) + ", " + std::to_string(y) + ")";
}

}  // namespace detail

// Parses and checks a whole map file. On failure returns false with a short reason and leaves
// out in an unspecified state; the caller acts only on success.
inline bool ParseMapFile(const uint8_t* data, size_t size, TMapFileData& out, std::string& reason) {
  out = TMapFileData{};
  if (size < DecorationCountOffset) {
    reason = "file is " + std::to_string(size) + " bytes, shorter than the " +
             std::to_string(DecorationCountOffset) + " bytes of the tile grid";
    return false;
  }
  out.tileSet = data[TileSetOffset];
  if (out.tileSet < 1 || out.tileSet > 4) {
    reason = "tile set " + std::to_string(out.tileSet) + " is not 1..4";
    return false;
  }
  for (int32_t i = 0; i < CellCount; ++i) {
    out.tileCodes[static_cast<size_t>(i)] = data[TileCodesOffset + static_cast<size_t>(i)];
    out.costAdjust[static_cast<size_t>(i)] = data[CostAdjustOffset + static_cast<size_t>(i)];
  }
  TByteReader in(data + DecorationCountOffset, size - DecorationCountOffset);

  int32_t n = 0;
  if (!in.I32(n)) {
    reason = "file ends before the number of decorations";
    return false;
  }
  if (n > 0) {
    if (static_cast<uint64_t>(n) * DecorationRecordSize > in.Remaining()) {
      reason = "file ends inside the decoration records";
      return false;
    }
    out.decorations.resize(static_cast<size_t>(n));
    for (TDecorationRecord& d : out.decorations) {
      in.I32(d.a);
      in.I32(d.b);
      in.I32(d.kind);
    }
  }
  if (!detail::ReadCellBlock(in, out.turrets, "turrets", reason)) return false;
  if (!detail::ReadCellBlock(in, out.respawnPoints, "respawn points", reason)) return false;
  if (!in.I32(out.player1Col) || !in.I32(out.player1Row) || !in.I32(out.player2Col) ||
      !in.I32(out.player2Row)) {
    reason = "file ends inside the start cells";
    return false;
  }
  for (uint8_t& e : out.enemies) {
    if (!in.U8(e)) {
      reason = "file ends inside the enemy counts";
      return false;
    }
  }
  for (uint8_t& q : out.targetQuotas) {
    if (!in.U8(q)) {
      reason = "file ends inside the target quotas";
      return false;
    }
  }
  if (!detail::ReadCellBlock(in, out.rocketTurrets, "rocket turrets", reason)) return false;

  // Cells the game would index with: every unit and marker must stand inside the grid.
  for (const TCellRecord& t : out.turrets) {
    if (!InGrid0(t.x, t.y)) {
      reason = "turret cell " + detail::CellText(t.x, t.y) + " is outside the grid";
      return false;
    }
  }
  for (const TCellRecord& t : out.rocketTurrets) {
    if (!InGrid0(t.x, t.y)) {
      reason = "rocket turret cell " + detail::CellText(t.x, t.y) + " is outside the grid";
      return false;
    }
  }
  for (const TCellRecord& r : out.respawnPoints) {
    if (!InGrid1(r.x, r.y)) {
      reason = "respawn cell " + detail::CellText(r.x, r.y) + " is outside the grid";
      return false;
    }
  }
  if (!InGrid1(out.player1Col, out.player1Row)) {
    reason = "player 1 start cell " + detail::CellText(out.player1Col, out.player1Row) +
             " is outside the grid";
    return false;
  }
  if (!InGrid1(out.player2Col, out.player2Row)) {
    reason = "player 2 start cell " + detail::CellText(out.player2Col, out.player2Row) +
             " is outside the grid";
    return false;
  }
  for (const TDecorationRecord& d : out.decorations) {
    TFootprint fp = FootprintOf(d.kind, out.tileSet);
    if (fp.width == 0) continue;
    if (d.a < 1 || d.b < 1 || int64_t(d.a) - 1 + fp.width > GridWidth ||
        int64_t(d.b) - 1 + fp.height > GridHeight) {
      reason = "structure at " + detail::CellText(d.a, d.b) + " reaches outside the grid";
      return false;
    }
  }
  return true;
}

inline void PutU8(std::vector<uint8_t>& out, uint8_t v) {
  out.push_back(v);
}
inline void PutI32(std::vector<uint8_t>& out, int32_t v) {
  uint32_t u = static_cast<uint32_t>(v);
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(u >> (8 * i)));
}

inline std::vector<uint8_t> WriteMapFile(const TMapFileData& m) {
  std::vector<uint8_t> out;
  PutU8(out, m.tileSet);
  out.insert(out.end(), m.tileCodes.begin(), m.tileCodes.end());
  out.insert(out.end(), m.costAdjust.begin(), m.costAdjust.end());
  PutI32(out, static_cast<int32_t>(m.decorations.size()));
  for (const TDecorationRecord& d : m.decorations) {
    PutI32(out, d.a);
    PutI32(out, d.b);
    PutI32(out, d.kind);
  }
  auto cells = [&out](const std::vector<TCellRecord>& v) {
    PutI32(out, static_cast<int32_t>(v.size()));
    for (const TCellRecord& c : v) {
      PutI32(out, c.x);
      PutI32(out, c.y);
    }
  };
  cells(m.turrets);
  cells(m.respawnPoints);
  PutI32(out, m.player1Col);
  PutI32(out, m.player1Row);
  PutI32(out, m.player2Col);
  PutI32(out, m.player2Row);
  for (uint8_t e : m.enemies) PutU8(out, e);
  for (uint8_t q : m.targetQuotas) PutU8(out, q);
  cells(m.rocketTurrets);
  return out;
}

}  // namespace mapfile
