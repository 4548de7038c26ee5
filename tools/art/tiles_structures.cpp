// Structures: one JPEG over a block of cells. Concrete cells carry a building,
// hedgehog cells something low that shots pass over, the other cells plain ground
// matching the background. Shadows are baked in (the game draws none).
#include <cmath>
#include <vector>

#include "battlefield.h"
#include "registry.h"

namespace art {
namespace {

// 'C' concrete, 'H' hedgehog, '.' ground; rows top to bottom.
struct TFootprint {
  int width, height;
  const char* cells;
  char At(int x, int y) const { return cells[y * width + x]; }
};

TFootprint FootprintFor(int set, bool second) {
  if (!second) {
    switch (set) {
      case 1:
        return {3, 2, "CCCCCC"};
      case 2:
        return {3, 3, ".HH.HH..."};
      case 3:
        return {2, 4, "CCCCCCCC"};
      default:
        return {3, 3, "CCCCCCCCC"};
    }
  }
  switch (set) {
    case 1:
      return {3, 3, "CC.CCC.C."};
    case 2:
      return {4, 4, ".CC.CCCCCCCC.CC."};
    case 3:
      return {3, 3, "....H...."};
    default:
      return {3, 2, "HHHCCC"};
  }
}

TSize StructSize(const TArtImage& img, bool second) {
  TFootprint fp = FootprintFor(img.tileSet, second);
  return {fp.width * 48, fp.height * 48};
}
TSize Struct01Size(const TArtImage& img) {
  return StructSize(img, false);
}
TSize Struct02Size(const TArtImage& img) {
  return StructSize(img, true);
}

// The building outline: union of the concrete cells, pulled in a little from the
// footprint's outer edge so ground shows round it.
void ConcretePath(cairo_t* cr, const TFootprint& fp, double inset) {
  for (int y = 0; y < fp.height; ++y)
    for (int x = 0; x < fp.width; ++x) {
      if (fp.At(x, y) != 'C') continue;
      auto concrete = [&](int ax, int ay) {
        return ax >= 0 && ay >= 0 && ax < fp.width && ay < fp.height && fp.At(ax, ay) == 'C';
      };
      double x0 = x * 48 + (concrete(x - 1, y) ? 0 : inset),
             y0 = y * 48 + (concrete(x, y - 1) ? 0 : inset);
      double x1 = x * 48 + 48 - (concrete(x + 1, y) ? 0 : inset),
             y1 = y * 48 + 48 - (concrete(x, y + 1) ? 0 : inset);
      cairo_rectangle(cr, x0, y0, x1 - x0, y1 - y0);
    }
}

void ConcreteShape(cairo_t* cr, const TFootprint& fp, double inset) {
  ConcretePath(cr, fp, inset);
  cairo_fill(cr);
}

TColour RoofColour(int set, double x, double y, double light, double height) {
  const TTilePalette& p = Palette(set);
  double n = TNoise(400 + set).Fractal(x, y, 8, 4);
  TColour c = Mix(p.concreteDark, p.concrete, 0.5 + 0.5 * n);
  switch (set) {
    case 1:
      c = Mix(c, Rgb(70, 70, 72), SmoothStep(0.6, 0.75, TNoise(410).Fractal(x, y, 16, 3)) * 0.5);
      break;
    case 2:
      c = Mix(c, Rgb(66, 96, 44), SmoothStep(0.5, 0.75, TNoise(411).Fractal(x, y, 10, 3)) * 0.75);
      break;
    case 3:
      c = Mix(c, Rgb(246, 248, 252), 0.55 + 0.4 * SmoothStep(0.3, 0.7, height));
      break;
    default:
      c = Scale(c, 0.95 + 0.1 * std::sin(y * 0.9));
      break;  // sandstone courses
  }
  return Scale(c, light);
}

// A box on the roof (vent, air unit, chimney) with its own small shadow.
void RoofBox(TArtImage& img, double x, double y, double w, double h, const TColour& colour) {
  BakedShadow(img.cr, img.width, img.height, 3, 3, 2, 0.45, [&](cairo_t* c) {
    cairo_rectangle(c, x, y, w, h);
    cairo_fill(c);
  });
  Relief(
      img.surface, 0, 0, img.width, img.height, 1.5,
      [&](cairo_t* c) {
        RoundedRect(c, x, y, w, h, 1.5);
        cairo_fill(c);
      },
      [&](double, double, double light, double) { return Scale(colour, light); });
}

// The set's signature on a roof: tar seams and a skylight in the city, stepped
// levels on jungle ruins, a snowy ridge in winter, a dome in the desert.
void RoofFeature(TArtImage& img, const TFootprint& fp, double inset) {
  int set = img.tileSet;
  cairo_t* cr = img.cr;
  double roofW = fp.width * 48, roofH = fp.height * 48;
  // JPEG ground is opaque, so overlays clip to the roof cells rather than to alpha.
  auto clipToRoof = [&]() {
    ConcretePath(cr, fp, inset + 5);
    cairo_clip(cr);
  };
  if (set == 1) {
    cairo_save(cr);
    clipToRoof();
    cairo_set_source_rgba(cr, 0.15, 0.15, 0.16, 0.35);
    cairo_set_line_width(cr, 1.2);
    for (double x = inset + 17; x < roofW - inset - 10; x += 22) {
      cairo_move_to(cr, x, 0);
      cairo_line_to(cr, x, roofH);
    }
    cairo_stroke(cr);
    cairo_restore(cr);
    double sx = roofW / 2 - 10, sy = roofH / 2 - 7;
    if (fp.At(static_cast<int>(roofW / 2 / 48), static_cast<int>(roofH / 2 / 48)) == 'C') {
      cairo_pattern_t* g = cairo_pattern_create_linear(sx, sy, sx + 20, sy + 14);
      AddStop(g, 0, Rgb(150, 180, 196));
      AddStop(g, 0.45, Rgb(60, 80, 96));
      AddStop(g, 1, Rgb(30, 40, 52));
      cairo_rectangle(cr, sx, sy, 20, 14);
      cairo_set_source(cr, g);
      cairo_fill(cr);
      cairo_pattern_destroy(g);
      cairo_set_source_rgba(cr, 0.9, 0.9, 0.9, 0.8);
      cairo_set_line_width(cr, 1.5);
      cairo_rectangle(cr, sx, sy, 20, 14);
      cairo_move_to(cr, sx + 10, sy);
      cairo_line_to(cr, sx + 10, sy + 14);
      cairo_stroke(cr);
    }
  } else if (set == 2 && fp.width >= 4) {
    for (double in : {18.0, 30.0})
      Relief(
          img.surface, 0, 0, img.width, img.height, 2.0,
          [&](cairo_t* c) {
            cairo_rectangle(c, in, in, roofW - 2 * in, roofH - 2 * in);
            cairo_fill(c);
          },
          [&](double x, double y, double light, double h) {
            return RoofColour(set, x, y, light * 1.05, h);
          });
  } else if (set == 3) {
    // Pitched roof: the ridge runs along the longer side; the far slope is in shade.
    bool tall = roofH > roofW;
    cairo_save(cr);
    clipToRoof();
    cairo_set_source_rgba(cr, 0.35, 0.42, 0.55, 0.22);
    if (tall)
      cairo_rectangle(cr, roofW / 2, 0, roofW / 2, roofH);
    else
      cairo_rectangle(cr, 0, roofH / 2, roofW, roofH / 2);
    cairo_fill(cr);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.8);
    cairo_set_line_width(cr, 2);
    if (tall)
      cairo_move_to(cr, roofW / 2, inset), cairo_line_to(cr, roofW / 2, roofH - inset);
    else
      cairo_move_to(cr, inset, roofH / 2), cairo_line_to(cr, roofW - inset, roofH / 2);
    cairo_stroke(cr);
    cairo_restore(cr);
  } else if (set == 4 && fp.height >= 3) {
    BakedShadow(cr, img.width, img.height, 4, 4, 3, 0.4, [&](cairo_t* c) {
      cairo_arc(c, roofW / 2, roofH / 2, 30, 0, 2 * M_PI);
      cairo_fill(c);
    });
    Relief(
        img.surface, 0, 0, img.width, img.height, 9,
        [&](cairo_t* c) {
          cairo_arc(c, roofW / 2, roofH / 2, 30, 0, 2 * M_PI);
          cairo_fill(c);
        },
        [&](double x, double y, double light, double h) {
          return RoofColour(set, x, y, light, h);
        });
  }
}

void Building(TArtImage& img, const TFootprint& fp, uint32_t seed) {
  int set = img.tileSet;
  const double inset = 6;
  BakedShadow(img.cr, img.width, img.height, 4, 4, 2.5, 0.55,
              [&](cairo_t* c) { ConcreteShape(c, fp, inset); });
  // Parapet round the roof, then the roof slab sunk inside it.
  Relief(
      img.surface, 0, 0, img.width, img.height, 2.0,
      [&](cairo_t* c) { ConcreteShape(c, fp, inset); },
      [&](double x, double y, double light, double h) { return RoofColour(set, x, y, light, h); });
  Relief(
      img.surface, 0, 0, img.width, img.height, 1.5,
      [&](cairo_t* c) { ConcreteShape(c, fp, inset + 5); },
      [&](double x, double y, double light, double h) {
        // Sunk: light from the opposite slope.
        return Scale(RoofColour(set, x, y, 2.0 - light, h), 0.88);
      });
  RoofFeature(img, fp, inset);
  TRandom r(seed);
  std::vector<std::pair<int, int>> cells;
  for (int y = 0; y < fp.height; ++y)
    for (int x = 0; x < fp.width; ++x)
      if (fp.At(x, y) == 'C') cells.push_back({x, y});
  const TTilePalette& p = Palette(set);
  for (size_t i = 0; i < cells.size(); i += 2) {
    auto [cx, cy] = cells[(i * 7 + seed) % cells.size()];
    double x = cx * 48 + r.Uniform(12, 22), y = cy * 48 + r.Uniform(12, 22);
    if (set == 2) {
      // Jungle ruin: a stump of a column, round.
      Relief(
          img.surface, 0, 0, img.width, img.height, 2.5,
          [&](cairo_t* c) {
            cairo_arc(c, x + 6, y + 6, 7, 0, 2 * M_PI);
            cairo_fill(c);
          },
          [&](double px, double py, double light, double h) {
            return RoofColour(set, px, py, light * 1.05, h);
          });
    } else {
      RoofBox(img, x, y, r.Uniform(9, 15), r.Uniform(8, 13),
              Scale(set == 3 ? Rgb(236, 240, 246) : p.metal, 1.05));
    }
  }
}

// Low hedgehog cells: a sandbag ring, a heap of beams or a wreck, shots fly over.
void LowObstacle(TArtImage& img, int cx, int cy, uint32_t seed) {
  int set = img.tileSet;
  double x0 = cx * 48, y0 = cy * 48;
  TRandom r(seed);
  if (set == 3) {
    // A burnt-out tank, half buried in snow, its gun slewed to one side.
    auto hull = [&](cairo_t* c) {
      RoundedRect(c, x0 + 8, y0 + 5, 32, 38, 4);
      cairo_fill(c);
      cairo_arc(c, x0 + 25, y0 + 26, 9, 0, 2 * M_PI);
      cairo_fill(c);
      cairo_save(c);
      cairo_translate(c, x0 + 25, y0 + 26);
      cairo_rotate(c, -0.9);
      cairo_rectangle(c, -2, -24, 4, 20);
      cairo_fill(c);
      cairo_restore(c);
    };
    BakedShadow(img.cr, img.width, img.height, 5, 5, 3, 0.5, hull);
    Relief(img.surface, 0, 0, img.width, img.height, 2.5, hull,
           [&](double x, double y, double light, double h) {
             double rust = TNoise(430).Fractal(x, y, 5, 3);
             double drift = TNoise(431).Fractal(x, y, 12, 2);
             TColour c = Mix(Rgb(44, 40, 36), Rgb(112, 70, 42), rust * 0.7);
             c = Mix(c, Rgb(240, 244, 250), SmoothStep(0.55, 0.65, drift + (1 - h) * 0.1) * 0.9);
             return Scale(c, light);
           });
    return;
  }
  // Sandbags in a low curved row across the cell.
  TColour bag = set == 2 ? Rgb(140, 120, 80) : Rgb(200, 176, 128);
  for (int row = 0; row < 2; ++row)
    for (int i = 0; i < 4; ++i) {
      double bx = x0 + 4 + i * 11 + (row ? 5.5 : 0), by = y0 + 14 + row * 10 + r.Uniform(-1, 1);
      if (bx + 11 > x0 + 46) continue;
      BakedShadow(img.cr, img.width, img.height, 3, 3, 1.5, 0.4, [&](cairo_t* c) {
        RoundedRect(c, bx, by, 11, 9, 3.5);
        cairo_fill(c);
      });
      Relief(
          img.surface, 0, 0, img.width, img.height, 2.2,
          [&](cairo_t* c) {
            RoundedRect(c, bx, by, 11, 9, 3.5);
            cairo_fill(c);
          },
          [&](double x, double y, double light, double) {
            return Scale(Scale(bag, 0.9 + 0.2 * TNoise(440).Fractal(x, y, 2, 2)), light);
          });
    }
}

void DrawStructure(TArtImage& img, bool second) {
  TFootprint fp = FootprintFor(img.tileSet, second);
  PaintPixels(img.surface, 0, 0, img.width, img.height,
              [&](double x, double y) { return GroundAt(img.tileSet, x, y, false); });
  for (int y = 0; y < fp.height; ++y)
    for (int x = 0; x < fp.width; ++x)
      if (fp.At(x, y) == 'H') LowObstacle(img, x, y, 450 + x * 7 + y * 3);
  bool any = false;
  for (int i = 0; i < fp.width * fp.height; ++i) any |= fp.cells[i] == 'C';
  if (any) Building(img, fp, 460 + img.tileSet * 10 + second);
}

ART_IMAGE_SIZE(DrawStruct01, "Media/TileSet*/struct01.jpg", Struct01Size) {
  DrawStructure(img, false);
}
ART_IMAGE_SIZE(DrawStruct02, "Media/TileSet*/struct02.jpg", Struct02Size) {
  DrawStructure(img, true);
}

}  // namespace
}  // namespace art
