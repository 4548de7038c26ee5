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

// Shore geometry of one 48 x 48 edge-mask cell: > 0 inside the kind (distance in px
// from its shore), < 0 on the ground side. Each half-edge depends only on its
// quadrant bit, so neighbouring cells meet without seams.
double ShoreField(int mask, double x, double y, double margin);

// Relief: the shape (drawn by `shape` in any colour) is rasterised, blurred into a
// height field and lit from the top-left; returns the surface with the shape painted
// by colour(x, y, light) where light is about 0.4 (shadowed slope) .. 1.6 (lit slope).
using TLitColourFn = std::function<TColour(double x, double y, double light, double height)>;
void Relief(cairo_surface_t* target, int x0, int y0, int w, int h, double bevel,
            const std::function<void(cairo_t*)>& shape, const TLitColourFn& colour);

}  // namespace art
