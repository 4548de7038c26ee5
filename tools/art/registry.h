// Drawers register themselves by catalogue path; the generator looks each catalogue
// row up here, makes a surface of the right size and hands it to the drawer.
//
//   ART_IMAGE(DrawCursor, "Media/GFX/Cursor.png", 32, 32) { ... img.cr ... }
//   ART_IMAGE_SIZE(DrawStruct, "Media/TileSet*/struct01.jpg", StructSize) { ... }
//   ART_STRIP(DrawWater, "Media/TileSet*/water.*", 16) { ... whole strip, 16 columns ... }
//   ART_FRAMES(DrawRadar, "Media/GFX/Radar.png", 0) { ... one cell: f.cr, f.index ... }
//
// A pattern may hold '*' (any run of characters), so one drawer serves the four tile
// sets (img.tileSet says which) or both extensions of a file. Strip sizes come from
// the catalogue's cell size and frame count; `columns` 0 puts every frame in one row.
// Drawers must be deterministic (fixed seeds) and keep no shared mutable state.
#pragma once

#include <cairo.h>

#include <functional>
#include <string>
#include <vector>

namespace art {

struct TArtImage {
  std::string path;  // catalogue path, e.g. "Media/TileSet2/water.jpg"
  int tileSet = 0;   // 1..4 for "Media/TileSetN/..." paths, else 0
  int width = 0, height = 0;
  int cellWidth = 0, cellHeight = 0, frames = 1, columns = 1;  // a plain image is one cell
  bool opaque = false;  // JPEG and BMP: every pixel must be painted opaque
  cairo_surface_t* surface = nullptr;
  cairo_t* cr = nullptr;
};

// One cell of a strip: cr is translated to the cell and clipped to it.
struct TArtFrame {
  TArtImage& image;
  cairo_t* cr;
  int index, count;
  int width, height;  // cell size
  int x, y;           // cell origin in the strip
  double Phase() const { return count > 0 ? static_cast<double>(index) / count : 0.0; }
};

struct TSize {
  int width, height;
};

using TImageDrawer = std::function<void(TArtImage&)>;
using TFrameDrawer = std::function<void(TArtFrame&)>;
using TSizeFn = std::function<TSize(const TArtImage&)>;

struct TDrawerEntry {
  std::string pattern;
  std::string source;  // file that registered it, for clash messages
  bool strip = false;  // size from the catalogue cells
  int columns = 0;     // strips: cells per row, 0 = all in one row
  TSizeFn size;        // images: the drawer's own size
  TImageDrawer draw;
};

std::vector<TDrawerEntry>& Drawers();
bool RegisterImage(const char* pattern, const char* source, TSizeFn size, TImageDrawer draw);
bool RegisterStrip(const char* pattern, const char* source, int columns, TImageDrawer draw);
bool RegisterFrames(const char* pattern, const char* source, int columns, TFrameDrawer draw);

// Calls draw for every cell of a strip, in frame order.
void ForEachCell(TArtImage& img, const TFrameDrawer& draw);

bool PatternMatches(const std::string& pattern, const std::string& path);

}  // namespace art

#define ART_IMAGE(fn, pattern, w, h)                                      \
  static void fn(art::TArtImage& img);                                    \
  [[maybe_unused]] static const bool fn##Registered = art::RegisterImage( \
      pattern, __FILE__,                                                  \
      [](const art::TArtImage&) {                                         \
        return art::TSize{w, h};                                          \
      },                                                                  \
      fn);                                                                \
  static void fn([[maybe_unused]] art::TArtImage& img)

#define ART_IMAGE_SIZE(fn, pattern, sizeFn)              \
  static void fn(art::TArtImage& img);                   \
  [[maybe_unused]] static const bool fn##Registered =    \
      art::RegisterImage(pattern, __FILE__, sizeFn, fn); \
  static void fn([[maybe_unused]] art::TArtImage& img)

#define ART_STRIP(fn, pattern, columns)                   \
  static void fn(art::TArtImage& img);                    \
  [[maybe_unused]] static const bool fn##Registered =     \
      art::RegisterStrip(pattern, __FILE__, columns, fn); \
  static void fn([[maybe_unused]] art::TArtImage& img)

#define ART_FRAMES(fn, pattern, columns)                   \
  static void fn(art::TArtFrame& f);                       \
  [[maybe_unused]] static const bool fn##Registered =      \
      art::RegisterFrames(pattern, __FILE__, columns, fn); \
  static void fn([[maybe_unused]] art::TArtFrame& f)
