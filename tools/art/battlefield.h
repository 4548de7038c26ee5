// Shared pieces of the battlefield art: tile-set palettes, the ground texture that the
// background and every opaque tile paint, the shore field of edge-mask strips, and
// relief lighting for solid shapes.
#pragma once

#include <functional>

#include "canvas.h"

namespace art {

struct TTilePalette {
  TColour groundDark, groundLight, groundSpeck;  // open ground
  TColour bank;                                  // shore band around water and swamp
  TColour waterDeep, waterShallow, waterGlint;
  TColour swampDeep, swampShallow, swampPlant;
  TColour brick, mortar;
  TColour concrete, concreteDark;
  TColour metal;     // hedgehogs, fittings
  TColour tankBody;  // enemy hulls of the set
  TColour tankAccent;
  TColour debris;  // rubble colour of the set
};

const TTilePalette& Palette(int tileSet);

// The open-ground colour at pixel (x, y) of the battlefield. The fine detail repeats
// every 48 px, so opaque tiles painting it match the background wherever they lie;
// `full` adds the broad variation that only the 192 px background carries.
TColour GroundAt(int tileSet, double x, double y, bool full);

// Shore geometry of the 48 x 48 edge-mask cells of one strip. Field() is > 0 inside
// the kind (distance in px from its shore) and < 0 on the ground side. A side's bank
// depends only on its two corner bits, which the cell across shares, and a side that
// is shore on both corners is whole ground at the cell edge, so neighbouring cells meet
// without seams. `margin` is the bank width; `roughness` scales how far the shore
// wanders (0 gives straight banks).
class TShoreShape {
 public:
  TShoreShape(uint32_t seed, double margin, double roughness);
  double Field(int mask, double x, double y) const;

 private:
  static constexpr int kHarmonics = 4;
  struct TProfile {
    double amplitude[kHarmonics], phase[kHarmonics];
  };
  double Profile(const TProfile& p, double t) const;

  double roughness, cornerDepth = 0;
  uint32_t seed;
  TProfile profiles[4];  // top, bottom, left and right side
};

// Relief: the shape (drawn by `shape` in any colour) is rasterised, blurred into a
// height field and lit from the top-left; returns the surface with the shape painted
// by colour(x, y, light) where light is about 0.4 (shadowed slope) .. 1.6 (lit slope).
using TLitColourFn = std::function<TColour(double x, double y, double light, double height)>;
void Relief(cairo_surface_t* target, int x0, int y0, int w, int h, double bevel,
            const std::function<void(cairo_t*)>& shape, const TLitColourFn& colour);

}  // namespace art
