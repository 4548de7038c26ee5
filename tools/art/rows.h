// The images the generator must make: every image and strip row of the game's
// resource catalogue, the start-up pictures, and the tile-set extras the map draws.
#pragma once

#include <string>
#include <vector>

namespace art {

struct TArtRow {
  std::string path;
  bool strip = false;
  int cellWidth = 0, cellHeight = 0, frames = 1;
  bool required = true;  // extras (ice) are made when a drawer exists
};

std::vector<TArtRow> CatalogueRows();

}  // namespace art
