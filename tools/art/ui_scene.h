// Small battlefield scenes for the help pictures, built from the game's own images:
// each image is drawn on demand by the drawer registered for its catalogue path.
#pragma once

#include "canvas.h"

#include <map>
#include <memory>
#include <string>

namespace art::ui {

// One catalogue image rendered in memory, with its cell layout.
struct TAsset {
  cairo_surface_t* surface = nullptr;
  int cellWidth = 0, cellHeight = 0, columns = 1, frames = 1;
};

// Renders catalogue images once each for one picture (not shared between drawers).
class TAssets {
 public:
  TAssets() = default;
  TAssets(const TAssets&) = delete;
  TAssets& operator=(const TAssets&) = delete;
  ~TAssets();
  // The image at a catalogue path, or an asset with a null surface when it has no drawer.
  const TAsset& Get(const std::string& path);

 private:
  std::map<std::string, TAsset> cache;
};

enum class TBlend { Over, Add };

// Draws one cell centred at (cx, cy), turned by `degrees` (clockwise) and scaled.
void DrawCellAt(cairo_t* cr, const TAsset& a, int frame, double cx, double cy, double degrees = 0,
                double scale = 1, double alpha = 1, TBlend blend = TBlend::Over);
// The same cell as a black silhouette (the game's shadow pass).
void DrawShadowAt(cairo_t* cr, const TAsset& a, int frame, double cx, double cy, double degrees,
                  double scale, double alpha);
// Draws a cell with its top-left corner at (x, y), unrotated.
void DrawCellTopLeft(cairo_t* cr, const TAsset& a, int frame, double x, double y, double alpha = 1);

// A field of 48 px cells from rows of characters: '.' ground, 'W' water, 'S' swamp,
// 'I' ice, '#' brick, '%' cracked brick, 'B' block, 'N' net, 'E' hedgehog. Walls get
// their soft shadows. Rows may differ in length; missing cells are ground.
void DrawField(cairo_t* cr, TAssets& assets, int tileSet, const char* const* rows, int rowCount,
               double ox = 0, double oy = 0);

// The thin frame every help picture gets.
void PictureFrame(cairo_t* cr, int w, int h);

}  // namespace art::ui
