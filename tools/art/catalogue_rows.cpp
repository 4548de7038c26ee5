#include <string>

#include "core/resource_catalogue.h"
#include "rows.h"

namespace art {

std::vector<TArtRow> CatalogueRows() {
  std::vector<TArtRow> rows;
  for (const catalogue::TCatalogueRow& r : catalogue::ResourceCatalogue) {
    if (r.kind == catalogue::TResourceKind::Sound) continue;
    bool strip = r.kind == catalogue::TResourceKind::Strip;
    rows.push_back({std::string(r.path), strip, r.cellWidth, r.cellHeight, strip ? r.frameCount : 1, true});
  }
  for (const catalogue::TStartupPicture& p : catalogue::StartupPictures)
    rows.push_back({std::string(p.path), false, 0, 0, 1, true});
  // The map draws an "Ice" strip per tile set when one is registered (one frame per edge mask).
  for (int s = 1; s <= 4; ++s)
    rows.push_back({"Media/TileSet" + std::to_string(s) + "/ice.png", true, 48, 48, 16, false});
  return rows;
}

}  // namespace art
