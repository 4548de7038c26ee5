/*
 * Renders catalogue images in memory and composes them into small battle scenes. Get looks a path
 * up in its cache and on a miss runs Render, which finds the catalogue row and the drawer, sizes a
 * surface and lets the drawer fill it. The Draw functions copy single cells of such an asset
 * through PaintCell, and DrawField uses them to lay ground, then swamp, ice and water, then walls.
 * An asset that could not be rendered keeps a null surface and is left out of the scene.
 */
#include "ui_scene.h"

#include "registry.h"
#include "rows.h"

#include <cmath>
#include <cstring>

namespace art::ui {
namespace {

int TileSetOfPath(const std::string& path) {
  const std::string prefix = "Media/TileSet";
  if (path.compare(0, prefix.size(), prefix) != 0 || path.size() <= prefix.size()) return 0;
  char c = path[prefix.size()];
  return (c >= '1' && c <= '4') ? c - '0' : 0;
}

// The loops run on after a match, so the last fitting row and the last fitting drawer win. Without
// either, or when only one of them is a strip, the asset keeps its null surface.
TAsset Render(const std::string& path) {
  TAsset out;
  const TArtRow* row = nullptr;
  static const std::vector<TArtRow> rows = CatalogueRows();
  for (const TArtRow& r : rows)
    if (r.path == path) row = &r;
  if (!row) return out;
  const TDrawerEntry* drawer = nullptr;
  for (const TDrawerEntry& d : Drawers())
    if (PatternMatches(d.pattern, path)) drawer = &d;
  if (!drawer || drawer->strip != row->strip) return out;
  TArtImage img;
  img.path = path;
  img.tileSet = TileSetOfPath(path);
  std::string ext = path.substr(path.rfind('.') + 1);
  img.opaque = ext != "png";
  if (row->strip) {
    img.cellWidth = row->cellWidth;
    img.cellHeight = row->cellHeight;
    img.frames = row->frames;
    // A column count of zero or less, or above the frame count, puts all frames in one row. The
    // height rounds up to whole rows: 15 frames in 4 columns give (15 + 3) / 4 = 4 rows.
    img.columns =
        (drawer->columns <= 0 || drawer->columns > row->frames) ? row->frames : drawer->columns;
    img.width = img.columns * row->cellWidth;
    img.height = ((row->frames + img.columns - 1) / img.columns) * row->cellHeight;
  } else {
    TSize size = drawer->size(img);
    img.width = img.cellWidth = size.width;
    img.height = img.cellHeight = size.height;
  }
  img.surface = NewSurface(img.width, img.height);
  img.cr = cairo_create(img.surface);
  drawer->draw(img);
  cairo_destroy(img.cr);
  out.surface = img.surface;
  out.cellWidth = img.cellWidth;
  out.cellHeight = img.cellHeight;
  out.columns = img.columns;
  out.frames = img.frames;
  return out;
}

// Shifts the sheet so that the wanted cell lands on the origin: frame 6 in 4 columns of 48 x 48
// cells sits at (96, 48). The clip that hides the other cells stays on the context, so callers
// restore it or throw the context away.
void PaintCell(cairo_t* cr, const TAsset& a, int frame, double alpha) {
  int f = a.frames > 0 ? frame % a.frames : 0;
  int fx = (f % a.columns) * a.cellWidth, fy = (f / a.columns) * a.cellHeight;
  cairo_rectangle(cr, 0, 0, a.cellWidth, a.cellHeight);
  cairo_clip(cr);
  cairo_set_source_surface(cr, a.surface, -fx, -fy);
  cairo_paint_with_alpha(cr, alpha);
}

}  // namespace

TAssets::~TAssets() {
  for (auto& [path, a] : cache)
    if (a.surface) cairo_surface_destroy(a.surface);
}

// A failed render is cached too and not tried again. References stay valid while more paths are
// added, because std::map does not move its elements; DrawField relies on this when it holds
// several assets at once.
const TAsset& TAssets::Get(const std::string& path) {
  auto it = cache.find(path);
  if (it != cache.end()) return it->second;
  return cache.emplace(path, Render(path)).first->second;
}

void DrawCellAt(cairo_t* cr, const TAsset& a, int frame, double cx, double cy, double degrees,
                double scale, double alpha, TBlend blend) {
  if (!a.surface) return;
  cairo_save(cr);
  if (blend == TBlend::Add) cairo_set_operator(cr, CAIRO_OPERATOR_ADD);
  // Cairo applies the last transform first: the cell is centred on the origin, then scaled, turned
  // and moved to (cx, cy), so it turns about its own middle.
  cairo_translate(cr, cx, cy);
  cairo_rotate(cr, degrees * M_PI / 180);
  cairo_scale(cr, scale, scale);
  cairo_translate(cr, -a.cellWidth / 2.0, -a.cellHeight / 2.0);
  PaintCell(cr, a, frame, alpha);
  cairo_restore(cr);
}

void DrawShadowAt(cairo_t* cr, const TAsset& a, int frame, double cx, double cy, double degrees,
                  double scale, double alpha) {
  if (!a.surface) return;
  // The cell is copied out first because the mask takes the whole surface it is given, and a sheet
  // would bring its other frames along. Only the alpha of the copy counts; the black source
  // replaces its colours.
  cairo_surface_t* cell = NewSurface(a.cellWidth, a.cellHeight);
  cairo_t* c = cairo_create(cell);
  PaintCell(c, a, frame, 1);
  cairo_destroy(c);
  cairo_save(cr);
  cairo_translate(cr, cx, cy);
  cairo_rotate(cr, degrees * M_PI / 180);
  cairo_scale(cr, scale, scale);
  cairo_translate(cr, -a.cellWidth / 2.0, -a.cellHeight / 2.0);
  cairo_set_source_rgba(cr, 0, 0, 0, alpha);
  cairo_mask_surface(cr, cell, 0, 0);
  cairo_restore(cr);
  cairo_surface_destroy(cell);
}

void DrawCellTopLeft(cairo_t* cr, const TAsset& a, int frame, double x, double y, double alpha) {
  if (!a.surface) return;
  cairo_save(cr);
  cairo_translate(cr, x, y);
  PaintCell(cr, a, frame, alpha);
  cairo_restore(cr);
}

void DrawField(cairo_t* cr, TAssets& assets, int tileSet, const char* const* rows, int rowCount,
               double ox, double oy) {
  const std::string set = "Media/TileSet" + std::to_string(tileSet) + "/";
  const bool png = tileSet == 1;
  auto at = [&](int x, int y) -> char {
    if (y < 0 || y >= rowCount || x < 0 || x >= static_cast<int>(std::strlen(rows[y]))) return '.';
    return rows[y][x];
  };
  // Builds the frame number from corner bits: 1 upper left, 2 upper right, 4 lower left, 8 lower
  // right. A bit is set when the three cells round that corner are of the same kind. In a 2 x 2
  // pool the upper left cell gets 8; a cell surrounded by its own kind gets 15. Cells beyond the
  // field read as ground, so its edge counts as a shore.
  auto mask = [&](int x, int y) {
    char k = at(x, y);
    auto same = [&](int a, int b, int c, int d, int e, int f) {
      return at(a, b) == k && at(c, d) == k && at(e, f) == k;
    };
    return (same(x - 1, y - 1, x, y - 1, x - 1, y) ? 1 : 0) |
           (same(x, y - 1, x + 1, y - 1, x + 1, y) ? 2 : 0) |
           (same(x - 1, y, x - 1, y + 1, x, y + 1) ? 4 : 0) |
           (same(x, y + 1, x + 1, y + 1, x + 1, y) ? 8 : 0);
  };
  int width = 0;
  for (int y = 0; y < rowCount; ++y)
    width = std::max(width, static_cast<int>(std::strlen(rows[y])));
  cairo_save(cr);
  cairo_translate(cr, ox, oy);
  const TAsset& back = assets.Get(set + "back.jpg");
  if (back.surface) {
    cairo_set_source_surface(cr, back.surface, 0, 0);
    cairo_pattern_set_extend(cairo_get_source(cr), CAIRO_EXTEND_REPEAT);
    cairo_paint(cr);
  }
  const TAsset& water = assets.Get(set + (png ? "water.png" : "water.jpg"));
  const TAsset& swamp = assets.Get(set + (png ? "boloto.png" : "boloto.jpg"));
  const TAsset& ice = assets.Get(set + "ice.png");
  // Swamp and ice go down in the first pass and water in the second, so water lies on top wherever
  // the pictures overlap.
  for (int pass = 0; pass < 2; ++pass)
    for (int y = 0; y < rowCount; ++y)
      for (int x = 0; x < width; ++x) {
        char c = at(x, y);
        if (pass == 0 && c == 'S') DrawCellTopLeft(cr, swamp, mask(x, y), 48 * x, 48 * y);
        if (pass == 0 && c == 'I') DrawCellTopLeft(cr, ice, mask(x, y), 48 * x, 48 * y);
        if (pass == 1 && c == 'W') DrawCellTopLeft(cr, water, mask(x, y), 48 * x, 48 * y);
      }
  const TAsset& rect = assets.Get("Media/GFX/rect.png");
  for (int y = 0; y < rowCount; ++y)
    for (int x = 0; x < width; ++x) {
      char c = at(x, y);
      const char* file = c == '#'   ? "brick.png"
                         : c == '%' ? "brick2.png"
                         : c == 'B' ? "block.png"
                         : c == 'N' ? "web.png"
                         : c == 'E' ? "egik.png"
                                    : nullptr;
      if (!file) continue;
      const TAsset& a = assets.Get(set + file);
      if (c == '#' || c == '%' || c == 'B') {
        // The shadow starts at the cell's corner and reaches only right and down, so cells drawn
        // later cover the part that falls on them.
        if (rect.surface) {
          cairo_save(cr);
          cairo_translate(cr, 48 * x, 48 * y);
          cairo_scale(cr, 1.2, 1.2);
          cairo_set_source_rgba(cr, 0, 0, 0, 0.6);
          cairo_mask_surface(cr, rect.surface, 0, 0);
          cairo_restore(cr);
        }
      } else {
        DrawShadowAt(cr, a, 0, 48 * x + 24 + 5, 48 * y + 24 + 5, 0, 1, 0.35);
      }
      DrawCellTopLeft(cr, a, 0, 48 * x, 48 * y);
    }
  cairo_restore(cr);
}

void PictureFrame(cairo_t* cr, int w, int h) {
  cairo_save(cr);
  // This line covers the outer 3 px; the black one drawn after it takes the outermost pixel and
  // leaves 2 px of gold. The half-pixel offsets keep the 1 px lines sharp.
  cairo_set_line_width(cr, 3);
  cairo_rectangle(cr, 1.5, 1.5, w - 3, h - 3);
  cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, w * 0.3, h);
  AddStop(p, 0, {0.85, 0.72, 0.4, 1});
  AddStop(p, 1, {0.3, 0.22, 0.1, 1});
  cairo_set_source(cr, p);
  cairo_stroke(cr);
  cairo_pattern_destroy(p);
  cairo_set_line_width(cr, 1);
  cairo_rectangle(cr, 0.5, 0.5, w - 1, h - 1);
  cairo_set_source_rgb(cr, 0, 0, 0);
  cairo_stroke(cr);
  cairo_rectangle(cr, 3.5, 3.5, w - 7, h - 7);
  cairo_set_source_rgba(cr, 0, 0, 0, 0.6);
  cairo_stroke(cr);
  cairo_restore(cr);
}

}  // namespace art::ui
