/*
 * Places structures that span several cells, each drawn as one picture, and stamps their footprint
 * into the current map as hidden block or hedgehog tiles. AddStructure needs CurrentMap set first,
 * since without it Init returns before the stamping.
 */
#include "map/map.h"
#include "map/map_core.h"

ObjectList<TStructure> StructureList;

void TStructure::Init(const std::string& name, int32_t atCol, int32_t atRow) {
  col = atCol;
  row = atRow;
  image = MapImage(name);
  int32_t decoration = name == "struct01"   ? mapfile::DecorationStruct01
                       : name == "struct02" ? mapfile::DecorationStruct02
                                            : 0;
  footprint = mapfile::FootprintOf(decoration, CurrentTileSet);
  width = footprint.width;
  height = footprint.height;
  perCellKinds = decoration == mapfile::DecorationStruct02 && CurrentTileSet == 4 ? 1 : 0;
  if (!CurrentMap) return;
  for (int32_t x = 0; x < width; ++x) {
    for (int32_t y = 0; y < height; ++y) {
      uint8_t kind = footprint.At(x, y);
      // col and row count from 1 and tiles from 0: with col 5, x = 0 lands on tiles[4].
      int32_t cx = col - 1 + x, cy = row - 1 + y;
      // Kind 0 leaves the map's own tile in place, and TileAt is asked before tiles is indexed.
      if (kind == 0 || !CurrentMap->TileAt(cx, cy)) continue;
      auto& cell = CurrentMap->tiles[cx][cy];
      if (kind == mapfile::FootHedgehog) {
        cell = std::make_unique<THedgehogTile>();
        cell->topLayer = 0;
      } else {
        cell = std::make_unique<TBlockTile>();
      }
      // The structure's picture already shows these cells, so the tiles must not draw themselves.
      cell->hidden = 1;
    }
  }
}

void TStructure::Draw() {
  SetBlendMode(TBlendMode::Alpha);
  SetDrawAlpha(1);
  SetDrawScale(1, 1);
  ApplyMapColour(TMapColour::Ambient);
  DrawImageAt(image, static_cast<float>((col - 1) * CellSize),
              static_cast<float>((row - 1) * CellSize), 0);
}

void AddStructure(const std::string& name, int32_t col, int32_t row) {
  auto structure = std::make_shared<TStructure>();
  structure->Init(name, col, row);
  StructureList.Append(structure);
}

void DrawStructures() {
  for (const auto& s : StructureList) s->Draw();
}
