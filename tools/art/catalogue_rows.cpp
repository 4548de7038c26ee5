/*
 * Flattens three catalogue tables into one list of art rows, in a fixed order: resources without
 * the sounds, then startup pictures, then ice strips.
 */
#include <string>

#include "core/resource_catalogue.h"
#include "rows.h"

namespace art {

std::vector<TArtRow> CatalogueRows() {
  std::vector<TArtRow> rows;
  for (const catalogue::TCatalogueRow& r : catalogue::ResourceCatalogue) {
    if (r.kind == catalogue::TResourceKind::Sound) continue;
    bool strip = r.kind == catalogue::TResourceKind::Strip;
    // Rows that are not strips get a frame count of 1, whatever the table holds.
    rows.push_back(
        {std::string(r.path), strip, r.cellWidth, r.cellHeight, strip ? r.frameCount : 1, true});
  }
  for (const catalogue::TStartupPicture& p : catalogue::StartupPictures)
    rows.push_back({std::string(p.path), false, 0, 0, 1, true});
  for (const catalogue::TCatalogueRow& r : catalogue::IceStrips)
    rows.push_back({std::string(r.path), true, r.cellWidth, r.cellHeight, r.frameCount, true});
  return rows;
}

}  // namespace art
