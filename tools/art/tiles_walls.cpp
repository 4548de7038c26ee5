// Walls and obstacles of the tile sets: brick walls (intact, cracked, rubble),
// concrete blocks, camouflage nets and anti-tank hedgehogs.
#include <cmath>
#include <vector>

#include "battlefield.h"
#include "registry.h"

namespace art {
namespace {

struct TBrickLayout {
  double rowHeight, width;
};

TBrickLayout LayoutFor(int set) {
  switch (set) {
    // An even number of courses per cell keeps the bond running across stacked walls.
    case 1:
      return {12, 16};  // city: small red bricks
    case 2:
      return {24, 24};  // jungle: big clay blocks
    case 3:             // winter: dressed stone
    default:            // desert: sandstone
      return {12, 24};
  }
}

// Colour of one brick face.
TColour BrickFace(int set, uint32_t seed, double x, double y, double light, double height) {
  const TTilePalette& p = Palette(set);
  TRandom r(seed);
  TColour c = Scale(p.brick, r.Uniform(0.82, 1.12));
  double n = TNoise(seed).Fractal(x, y, 4, 3, 48);
  c = Scale(c, 0.88 + 0.24 * n);
  if (set == 3)
    c = Mix(c, Rgb(240, 244, 250), SmoothStep(0.6, 0.95, height) * 0.45);  // snow on top
  return Scale(c, light);
}

// A wall cell: mortar bed then bricks in running bond. `variant` changes the brick
// tones and the bond offset only inside the cell, so variants sit side by side.
void DrawWall(TArtImage& img, int variant, bool cracked) {
  const TTilePalette& p = Palette(img.tileSet);
  TBrickLayout lay = LayoutFor(img.tileSet);
  cairo_t* cr = img.cr;
  SetSource(cr, Scale(p.mortar, 0.8));
  cairo_paint(cr);
  BlendPixels(img.surface, 0, 0, 48, 48, [&](double x, double y) {
    return WithAlpha(p.mortar, 0.5 + 0.5 * TNoise(40 + img.tileSet).Fractal(x, y, 3, 2, 48));
  });
  int rows = static_cast<int>(48 / lay.rowHeight);
  uint32_t seedBase = 500 + img.tileSet * 100 + variant * 37;
  TRandom chips(seedBase + 9);
  for (int row = 0; row < rows; ++row) {
    double off = (row % 2) ? lay.width / 2 : 0;
    for (double bx = -off; bx < 48; bx += lay.width) {
      // A brick cut by the cell edge is finished by the neighbour: both halves take
      // the same tone whatever the variant.
      bool straddles = bx < 0 || bx + lay.width > 48;
      uint32_t key = static_cast<uint32_t>((static_cast<int>(bx) + 48) % 48);
      uint32_t seed = (straddles ? 500 + img.tileSet * 100 : seedBase) + row * 13 + key;
      double x0 = bx + 1, y0 = row * lay.rowHeight + 1, w = lay.width - 2, h = lay.rowHeight - 2;
      bool chipped = cracked && chips.Uniform() < 0.3;
      Relief(
          img.surface, 0, 0, 48, 48, 2.2,
          [&](cairo_t* c) {
            RoundedRect(c, x0, y0, w, h, 1.6);
            cairo_fill(c);
            if (chipped) {
              // A broken corner: knock a triangle out of the brick.
              cairo_set_operator(c, CAIRO_OPERATOR_CLEAR);
              TRandom r(seed);
              double cx = r.Uniform() < 0.5 ? x0 : x0 + w, cy = r.Uniform() < 0.5 ? y0 : y0 + h;
              cairo_move_to(c, cx, cy);
              cairo_line_to(c, cx + (cx > x0 ? -1 : 1) * r.Uniform(4, 8), cy);
              cairo_line_to(c, cx, cy + (cy > y0 ? -1 : 1) * r.Uniform(3, 6));
              cairo_fill(c);
            }
          },
          [&](double x, double y, double light, double height) {
            TColour c = BrickFace(img.tileSet, seed, x, y, light, height);
            return chipped ? Scale(c, 0.8) : c;
          });
    }
  }
  if (!cracked) return;
  // Cracks: dark jagged lines with a lit lower lip, soot from the hits.
  TRandom r(seedBase + 1);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  for (int k = 0; k < 3; ++k) {
    double x = r.Uniform(10, 38), y = r.Uniform(10, 38);
    double a = r.Uniform(0, 2 * M_PI);
    std::vector<std::pair<double, double>> pts{{x, y}};
    for (int s = 0; s < 6; ++s) {
      a += r.Uniform(-0.9, 0.9);
      x += std::cos(a) * r.Uniform(4, 8);
      y += std::sin(a) * r.Uniform(4, 8);
      pts.push_back({x, y});
    }
    for (int pass = 0; pass < 2; ++pass) {
      cairo_new_path(cr);
      for (auto [px, py] : pts) cairo_line_to(cr, px + pass * 0.8, py + pass * 0.8);
      cairo_set_source_rgba(cr, pass ? 1 : 0.08, pass ? 1 : 0.06, pass ? 1 : 0.05,
                            pass ? 0.25 : 0.85);
      cairo_set_line_width(cr, pass ? 0.8 : 1.6 - k * 0.3);
      cairo_stroke(cr);
    }
  }
  SoftGlow(cr, r.Uniform(16, 32), r.Uniform(16, 32), 20, {0.05, 0.04, 0.03, 0.45}, 1.5);
}

ART_IMAGE(DrawBrick, "Media/TileSet*/brick.png", 48, 48) {
  DrawWall(img, 0, false);
}
ART_IMAGE(DrawBrickAlt, "Media/TileSet*/brick_.png", 48, 48) {
  DrawWall(img, 1, false);
}
ART_IMAGE(DrawBrickCracked, "Media/TileSet*/brick2.png", 48, 48) {
  DrawWall(img, 0, true);
}
ART_IMAGE(DrawBrickCrackedAlt, "Media/TileSet*/brick2_.png", 48, 48) {
  DrawWall(img, 2, true);
}

// Rubble left where a wall stood: flat, evenly lit (it is drawn at any rotation).
ART_IMAGE(DrawRubble, "Media/TileSet*/brick3.png", 48, 48) {
  const TTilePalette& p = Palette(img.tileSet);
  BlendPixels(img.surface, 0, 0, 48, 48, [&](double x, double y) {
    double r = std::hypot(x - 24, y - 24);
    double n = TNoise(60 + img.tileSet).Fractal(x, y, 8, 3);
    double a = (1 - SmoothStep(14, 23, r + (n - 0.5) * 10)) * 0.75;
    return WithAlpha(Scale(Mix(p.mortar, Rgb(70, 64, 58), 0.5), 0.7 + 0.4 * n), a);
  });
  TRandom rnd(70 + img.tileSet);
  for (int i = 0; i < 22; ++i) {
    double a = rnd.Uniform(0, 2 * M_PI), d = 17 * std::sqrt(rnd.Uniform());
    double cx = 24 + std::cos(a) * d, cy = 24 + std::sin(a) * d, s = rnd.Uniform(2.5, 5.5);
    double rot = rnd.Uniform(0, M_PI);
    TColour c = Scale(i % 3 ? p.brick : p.mortar, rnd.Uniform(0.7, 1.05));
    BlendPixels(img.surface, 0, 0, 48, 48, [&](double x, double y) {
      double dx = x - cx, dy = y - cy;
      double u = dx * std::cos(rot) + dy * std::sin(rot),
             v = -dx * std::sin(rot) + dy * std::cos(rot);
      double inside = std::max(std::fabs(u) / s, std::fabs(v) / (s * 0.7));
      double edge = 1 - SmoothStep(0.85, 1.0, inside);
      return WithAlpha(Scale(c, 0.8 + 0.25 * (1 - inside)), edge);
    });
  }
}

// Concrete block: a raised slab. Sets 3 and 4 cast their own shadow, so their blocks
// stand inside the cell with a true outline; sets 1 and 2 fill it.
ART_IMAGE(DrawBlock, "Media/TileSet*/block.png", 48, 48) {
  const TTilePalette& p = Palette(img.tileSet);
  int set = img.tileSet;
  double inset = set >= 3 ? 3 : 0, radius = set >= 3 ? 5 : 2;
  Relief(
      img.surface, 0, 0, 48, 48, 3.5,
      [&](cairo_t* c) {
        RoundedRect(c, inset, inset, 48 - 2 * inset, 48 - 2 * inset, radius);
        cairo_fill(c);
      },
      [&](double x, double y, double light, double height) {
        double n = TNoise(80 + set).Fractal(x, y, 6, 3, 48);
        TColour c = Mix(p.concreteDark, p.concrete, 0.55 + 0.45 * n);
        if (set == 2)
          c = Mix(c, Rgb(70, 100, 46),
                  SmoothStep(0.55, 0.75, TNoise(85).Fractal(x, y, 8, 3, 48)) * 0.7);
        if (set == 3) c = Mix(c, Rgb(244, 247, 252), SmoothStep(0.5, 0.85, height) * 0.8);
        return Scale(c, light);
      });
  cairo_t* cr = img.cr;
  // A sunk cross-shaped seam and four anchor bolts mark it as indestructible.
  double a = inset + 8, b = 48 - inset - 8;
  cairo_set_line_width(cr, 1.4);
  cairo_set_source_rgba(cr, 0, 0, 0, 0.35);
  cairo_rectangle(cr, a, a, b - a, b - a);
  cairo_stroke(cr);
  cairo_set_source_rgba(cr, 1, 1, 1, 0.25);
  cairo_rectangle(cr, a + 1, a + 1, b - a, b - a);
  cairo_stroke(cr);
  for (double bx : {a, b})
    for (double by : {a, b}) {
      cairo_pattern_t* g = cairo_pattern_create_radial(bx - 0.8, by - 0.8, 0.2, bx, by, 2.6);
      AddStop(g, 0, Scale(p.metal, 1.6));
      AddStop(g, 1, Scale(p.metal, 0.5));
      cairo_set_source(cr, g);
      cairo_arc(cr, bx, by, 2.4, 0, 2 * M_PI);
      cairo_fill(cr);
      cairo_pattern_destroy(g);
    }
}

// Camouflage net: knotted mesh with strips of cloth or leaves, mostly see-through.
ART_IMAGE(DrawNet, "Media/TileSet*/web.png", 48, 48) {
  cairo_t* cr = img.cr;
  TColour cord = img.tileSet == 3 ? Rgb(200, 204, 196) : Rgb(78, 74, 56);
  TColour cloth[3];
  switch (img.tileSet) {
    case 1:
      cloth[0] = Rgb(96, 104, 92), cloth[1] = Rgb(128, 130, 118), cloth[2] = Rgb(70, 76, 70);
      break;
    case 2:
      cloth[0] = Rgb(60, 100, 40), cloth[1] = Rgb(90, 130, 50), cloth[2] = Rgb(50, 74, 34);
      break;
    case 3:
      cloth[0] = Rgb(236, 240, 244), cloth[1] = Rgb(210, 218, 226), cloth[2] = Rgb(180, 190, 196);
      break;
    default:
      cloth[0] = Rgb(196, 164, 110), cloth[1] = Rgb(170, 136, 90), cloth[2] = Rgb(214, 190, 140);
      break;
  }
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  // Diagonal mesh, 8 px apart, continuous across neighbouring nets.
  for (int pass = 0; pass < 2; ++pass) {
    SetSource(cr, pass ? cord : WithAlpha(Rgb(0, 0, 0), 0.3));
    cairo_set_line_width(cr, pass ? 1.1 : 1.6);
    for (int k = -48; k <= 96; k += 8) {
      double sag = 0.8;
      cairo_move_to(cr, k, 0);
      cairo_curve_to(cr, k + 16 + sag, 16, k + 32 - sag, 32, k + 48, 48);
      cairo_move_to(cr, k, 48);
      cairo_curve_to(cr, k + 16 - sag, 32, k + 32 + sag, 16, k + 48, 0);
    }
    cairo_stroke(cr);
  }
  TRandom r(90 + img.tileSet);
  for (int i = 0; i < 26; ++i) {
    double x = r.Uniform(4, 44), y = r.Uniform(4, 44), l = r.Uniform(4, 8), a = r.Uniform(0, M_PI);
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_rotate(cr, a);
    cairo_move_to(cr, -l, 0);
    cairo_curve_to(cr, -l / 2, -2.5, l / 2, -2.5, l, 0);
    cairo_curve_to(cr, l / 2, 2.5, -l / 2, 2.5, -l, 0);
    cairo_pattern_t* g = cairo_pattern_create_linear(0, -2.5, 0, 2.5);
    TColour c = cloth[i % 3];
    AddStop(g, 0, Scale(c, 1.2));
    AddStop(g, 1, Scale(c, 0.75));
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
    cairo_restore(cr);
  }
}

// Anti-tank hedgehog: three crossed steel angle beams; shots pass between them.
ART_IMAGE(DrawHedgehog, "Media/TileSet*/egik.png", 48, 48) {
  const TTilePalette& p = Palette(img.tileSet);
  cairo_t* cr = img.cr;
  const double angles[3] = {-35, 35, 95};
  for (int i = 0; i < 3; ++i) {
    double a = angles[i] * M_PI / 180;
    double len = i == 2 ? 17 : 21;
    Relief(
        img.surface, 0, 0, 48, 48, 1.6,
        [&](cairo_t* c) {
          cairo_translate(c, 24, 24);
          cairo_rotate(c, a);
          RoundedRect(c, -len, -3.2, 2 * len, 6.4, 1.2);
          cairo_fill(c);
        },
        [&](double x, double y, double light, double) {
          double n = TNoise(95 + img.tileSet).Fractal(x, y, 3, 2);
          TColour c = Mix(p.metal, Rgb(120, 70, 40), SmoothStep(0.55, 0.8, n) * 0.6);  // rust
          double ridge = std::fabs(std::sin(a) * (x - 24) - std::cos(a) * (y - 24));
          c = Scale(c, ridge < 0.8 ? 1.35 : 1.0);  // the angle iron's spine
          if (img.tileSet == 3 && n > 0.6) c = Mix(c, Rgb(240, 244, 250), 0.7);
          return Scale(c, light * (i == 2 ? 1.1 : 1.0));
        });
  }
  // Weld plate at the crossing.
  cairo_pattern_t* g = cairo_pattern_create_radial(22.5, 22.5, 0.5, 24, 24, 5);
  AddStop(g, 0, Scale(p.metal, 1.5));
  AddStop(g, 1, Scale(p.metal, 0.6));
  cairo_set_source(cr, g);
  cairo_arc(cr, 24, 24, 4.5, 0, 2 * M_PI);
  cairo_fill(cr);
  cairo_pattern_destroy(g);
}

}  // namespace
}  // namespace art
