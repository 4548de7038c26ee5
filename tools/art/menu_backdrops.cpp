// The menu frame, its scenery, the sliding page plate, the side panel of play,
// the results and name plates, the dialog box, the credits and the title plate.
#include "registry.h"
#include "ui_common.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace art::ui {
namespace {

const TColour FrameSteel = {0.19, 0.21, 0.20, 1};
const TColour PageSteel = {0.13, 0.15, 0.15, 1};

// The menu frame's window onto the scenery and the page plate.
constexpr double kWindowX = 484, kWindowW = 466;

// Brushed, slightly mottled steel over a region (opaque).
void SteelGround(TArtImage& img, int x, int y, int w, int h, const TColour& base, uint32_t seed) {
  TNoise mottle(seed);
  PaintPixels(img.surface, x, y, w, h, [&](double px, double py) {
    double m = mottle.Fractal(px + x, py + y, 90, 4);
    return Scale(base, 0.8 + 0.4 * m);
  });
  Grain(img.surface, x, y, w, h, seed + 1, 0.35);
}

// A page plate with a bevelled rim and corner bolts; the inside stays plain.
void PagePlate(TArtImage& img, double x, double y, double w, double h, uint32_t seed) {
  cairo_t* cr = img.cr;
  SteelGround(img, static_cast<int>(x), static_cast<int>(y), static_cast<int>(w),
              static_cast<int>(h), PageSteel, seed);
  MaskToShape(img.surface, [&](cairo_t* c) { RoundedRect(c, x, y, w, h, 10); });
  cairo_save(cr);
  cairo_set_line_width(cr, 3);
  RoundedRect(cr, x + 1.5, y + 1.5, w - 3, h - 3, 9);
  cairo_pattern_t* p = cairo_pattern_create_linear(x, y, x + w * 0.3, y + h);
  AddStop(p, 0, {0.55, 0.58, 0.55, 1});
  AddStop(p, 0.5, {0.28, 0.30, 0.28, 1});
  AddStop(p, 1, {0.08, 0.09, 0.09, 1});
  cairo_set_source(cr, p);
  cairo_stroke(cr);
  cairo_pattern_destroy(p);
  RoundedRect(cr, x + 0.5, y + 0.5, w - 1, h - 1, 10);
  cairo_set_line_width(cr, 1);
  cairo_set_source_rgba(cr, 0, 0, 0, 0.9);
  cairo_stroke(cr);
  RoundedRect(cr, x + 6.5, y + 6.5, w - 13, h - 13, 6);
  cairo_set_source_rgba(cr, 0.75, 0.62, 0.3, 0.35);
  cairo_stroke(cr);
  cairo_restore(cr);
  Rivet(cr, x + 14, y + 14, 3);
  Rivet(cr, x + w - 14, y + 14, 3);
  Rivet(cr, x + 14, y + h - 14, 3);
  Rivet(cr, x + w - 14, y + h - 14, 3);
}

// A sunk window frame: bevelled lip drawn just outside (x, y, w, h).
void WindowLip(cairo_t* cr, double x, double y, double w, double h, double r) {
  cairo_save(cr);
  for (int i = 8; i >= 1; --i) {
    RoundedRect(cr, x - i, y - i, w + 2 * i, h + 2 * i, r + i);
    double t = i / 8.0;
    cairo_set_source_rgba(cr, 0.04 + 0.3 * t, 0.045 + 0.3 * t, 0.04 + 0.28 * t, 1);
    cairo_fill(cr);
  }
  RoundedRect(cr, x - 1, y - 1, w + 2, h + 2, r + 1);
  cairo_set_source_rgba(cr, 0.78, 0.64, 0.3, 1);
  cairo_fill(cr);
  cairo_restore(cr);
}

// Punches a transparent rounded hole.
void CutOut(cairo_t* cr, double x, double y, double w, double h, double r) {
  cairo_save(cr);
  cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
  RoundedRect(cr, x, y, w, h, r);
  cairo_fill(cr);
  cairo_restore(cr);
}

// An embossed emblem: a star in two rings, raised out of the plate.
void Emblem(cairo_t* cr, double cx, double cy, double r) {
  cairo_save(cr);
  auto shape = [&](double dx, double dy) {
    cairo_new_path(cr);
    cairo_arc(cr, cx + dx, cy + dy, r, 0, 2 * M_PI);
    cairo_new_sub_path(cr);
    cairo_arc_negative(cr, cx + dx, cy + dy, r * 0.86, 2 * M_PI, 0);
    StarPath(cr, cx + dx, cy + dy, r * 0.72, r * 0.29);
  };
  shape(1.5, 1.5);
  cairo_set_source_rgba(cr, 0, 0, 0, 0.55);
  cairo_fill(cr);
  shape(-1, -1);
  cairo_set_source_rgba(cr, 1, 1, 1, 0.18);
  cairo_fill(cr);
  shape(0, 0);
  cairo_pattern_t* p = cairo_pattern_create_linear(cx - r, cy - r, cx + r, cy + r);
  AddStop(p, 0, {0.36, 0.39, 0.36, 1});
  AddStop(p, 1, {0.17, 0.19, 0.18, 1});
  cairo_set_source(cr, p);
  cairo_fill(cr);
  cairo_pattern_destroy(p);
  cairo_restore(cr);
}

// The medal case above the buttons: a glazed, velvet-lined box parted into four
// places, each with the outline of its medal pressed into the velvet and a hook
// above it, so a new player sees where the medals will hang. The medals are drawn
// over it at their places (MedalPlaces) when they are earned.
void MedalCase(TArtImage& img) {
  cairo_t* cr = img.cr;
  struct TPlace {
    double x, y, w, h;
    bool grand;
  };
  std::vector<TPlace> places;
  for (int i = 0; i < 4; ++i) {
    const TMedalPlace& m = MedalPlaces[i];
    const TMedalFrame f = MedalFrame(i);
    places.push_back({m.drawX + f.medalX, m.drawY + f.medalY, m.medalW, m.medalH, m.grand});
  }
  // Equal places: each divider sits halfway between two medals, and the end walls a full
  // place from the nearest divider, less the divider's width.
  constexpr double batten = 6;
  const double firstDivider = MedalFirstCentreX + MedalPlaceWidth / 2;
  const double lastDivider = firstDivider + 2 * MedalPlaceWidth;
  const double inL = firstDivider - MedalPlaceWidth + batten / 2;
  const double inR = lastDivider + MedalPlaceWidth - batten / 2;
  const double left = inL - 6, top = 26, width = inR - inL + 12, height = 178;
  Recess(cr, left, top, width, height, 8, {0.10, 0.09, 0.08, 1}, 3);
  const double inT = top + 6, inW = width - 12, inH = height - 12;
  cairo_save(cr);
  RoundedRect(cr, inL, inT, inW, inH, 5);
  cairo_clip(cr);
  // Velvet: a soft nap, lit from the glass above, darker towards the back corners.
  TNoise velvet(77);
  PaintPixels(img.surface, static_cast<int>(inL), static_cast<int>(inT), static_cast<int>(inW),
              static_cast<int>(inH), [&](double x, double y) {
                double v = velvet.Fractal(x, y * 0.5, 5, 3);
                double light = 0.7 + 0.3 * SmoothStep(0, 70, y) - 0.15 * SmoothStep(120, 160, y);
                return Scale(TColour{0.36, 0.10, 0.12, 1}, light * (0.85 + 0.3 * v));
              });
  // Dividers between the places: narrow brass-edged battens.
  for (int i = 0; i < 3; ++i) {
    const double dx = firstDivider + MedalPlaceWidth * i;
    cairo_rectangle(cr, dx - batten / 2, inT, batten, inH);
    cairo_pattern_t* g = cairo_pattern_create_linear(dx - 3, 0, dx + 3, 0);
    AddStop(g, 0, Scale(Brass, 0.45));
    AddStop(g, 0.35, Scale(Brass, 1.05));
    AddStop(g, 1, Scale(Brass, 0.35));
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
    cairo_rectangle(cr, dx + batten / 2, inT, 3, inH);
    cairo_set_source_rgba(cr, 0, 0, 0, 0.35);
    cairo_fill(cr);
  }
  for (const auto& p : places) {
    const TMedalShape m = MedalShape(p.w, p.h, p.grand);
    auto outline = [&](double ox, double oy) {
      cairo_new_path(cr);
      MedalRibbonPath(cr, m, p.x + ox, p.y + oy);
      MedalBodyPath(cr, m, p.x + ox, p.y + oy, m.r);
    };
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    // Pressed into the velvet: a light catch on the lower-right rim, a dark floor and
    // the shadow of the upper-left rim falling inside.
    outline(1.2, 1.2);
    cairo_set_source_rgba(cr, 1, 0.75, 0.75, 0.16);
    cairo_fill(cr);
    outline(0, 0);
    cairo_set_source_rgba(cr, 0.2, 0.05, 0.06, 1);
    cairo_fill(cr);
    cairo_save(cr);
    outline(0, 0);
    cairo_clip(cr);
    cairo_new_path(cr);
    cairo_rectangle(cr, p.x - 10, p.y - 10, p.w + 20, p.h + 20);
    MedalRibbonPath(cr, m, p.x + 2.5, p.y + 2.5);
    MedalBodyPath(cr, m, p.x + 2.5, p.y + 2.5, m.r);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    cairo_set_source_rgba(cr, 0, 0, 0, 0.45);
    cairo_fill(cr);
    cairo_restore(cr);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    // A faint stitched ring inside the medal's place.
    cairo_new_path(cr);
    MedalBodyPath(cr, m, p.x, p.y, m.r * 0.7);
    const double dash[] = {2.0, 2.5};
    cairo_set_dash(cr, dash, 2, 0);
    cairo_set_line_width(cr, 1);
    cairo_set_source_rgba(cr, 0.55, 0.2, 0.22, 0.6);
    cairo_stroke(cr);
    cairo_set_dash(cr, nullptr, 0, 0);
    // The hook the ribbon will hang from.
    const double hx = p.x + m.cx, hy = p.y + 4;
    cairo_arc(cr, hx, hy + 2, 3.2, M_PI * 0.1, M_PI * 0.9);
    cairo_set_line_width(cr, 1.6);
    SetSource(cr, Scale(Brass, 0.8));
    cairo_stroke(cr);
    Rivet(cr, hx, hy - 1, 2.4, Brass);
  }
  // The glass: a cool sheen across the case and a bright line along its upper edge.
  cairo_pattern_t* sheen = cairo_pattern_create_linear(inL, inT, inL + 160, inT + inH);
  AddStop(sheen, 0, {1, 1, 1, 0.10});
  AddStop(sheen, 0.35, {1, 1, 1, 0.02});
  AddStop(sheen, 0.5, {1, 1, 1, 0.07});
  AddStop(sheen, 0.6, {1, 1, 1, 0.0});
  cairo_rectangle(cr, inL, inT, inW, inH);
  cairo_set_source(cr, sheen);
  cairo_fill(cr);
  cairo_pattern_destroy(sheen);
  cairo_restore(cr);
  cairo_rectangle(cr, inL + 4, inT + 1, inW - 8, 1);
  cairo_set_source_rgba(cr, 1, 1, 1, 0.18);
  cairo_fill(cr);
  // Brass trim round the glass.
  RoundedRect(cr, inL - 0.5, inT - 0.5, inW + 1, inH + 1, 5.5);
  cairo_set_line_width(cr, 1.2);
  SetSource(cr, WithAlpha(Brass, 0.65));
  cairo_stroke(cr);
}

}  // namespace

// The frame over the whole screen: the button column and medal shelf on the left,
// a window on the right through which the scenery and the sliding page show, and a
// strip along the bottom for the footer.
ART_IMAGE(DrawMenuBack, "Media/GFX/menu.png", 1024, 768) {
  cairo_t* cr = img.cr;
  SteelGround(img, 0, 0, 1024, 768, FrameSteel, 1201);
  // Plate seams of the bulkhead.
  cairo_set_line_width(cr, 1);
  for (double y : {212.5, 352.5, 690.5}) {
    cairo_move_to(cr, 14, y);
    cairo_line_to(cr, 460, y);
    cairo_set_source_rgba(cr, 0, 0, 0, 0.6);
    cairo_stroke(cr);
    cairo_move_to(cr, 14, y + 1);
    cairo_line_to(cr, 460, y + 1);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.08);
    cairo_stroke(cr);
  }
  MedalCase(img);
  // Emblem between the shelf and the buttons.
  Emblem(cr, 240, 282, 52);
  HazardStripes(cr, 40, 238, 120, 10, 10, {0.75, 0.6, 0.12, 1}, {0.08, 0.08, 0.07, 1});
  HazardStripes(cr, 320, 316, 120, 10, 10, {0.75, 0.6, 0.12, 1}, {0.08, 0.08, 0.07, 1});
  // Button bay.
  Recess(cr, 178, 376, 234, 300, 10, {0.11, 0.12, 0.12, 1}, 3);
  for (int i = 0; i < 6; ++i) {
    double y = 390 + 45 * i + 20;
    Rivet(cr, 186, y, 2, {0.4, 0.42, 0.4, 1});
    Rivet(cr, 404, y, 2, {0.4, 0.42, 0.4, 1});
  }
  // Footer strip.
  cairo_rectangle(cr, 0, 735, 1024, 33);
  cairo_set_source_rgba(cr, 0.05, 0.06, 0.06, 0.85);
  cairo_fill(cr);
  cairo_rectangle(cr, 0, 735, 1024, 1.5);
  SetSource(cr, WithAlpha(Brass, 0.7));
  cairo_fill(cr);
  // Outer frame rim and bolts.
  RivetRow(cr, 0, 0, 1024, 735, 10, 64, 3);
  cairo_rectangle(cr, 1.5, 1.5, 1021, 765);
  cairo_set_line_width(cr, 3);
  cairo_set_source_rgba(cr, 0, 0, 0, 0.6);
  cairo_stroke(cr);
  // The window. Its left edge lies right of x 480, where the closed page plate ends.
  WindowLip(cr, kWindowX, 20, kWindowW, 710, 12);
  CutOut(cr, kWindowX, 20, kWindowW, 710, 12);
  // An inner shadow along the window's upper and left edges, over the scenery.
  cairo_save(cr);
  RoundedRect(cr, kWindowX, 20, kWindowW, 710, 12);
  cairo_clip(cr);
  for (int i = 0; i < 10; ++i) {
    cairo_set_line_width(cr, 1);
    RoundedRect(cr, kWindowX + 0.5 + i, 20.5 + i, kWindowW - 1 - 2 * i, 709 - 2 * i, 12);
    cairo_set_source_rgba(cr, 0, 0, 0, 0.35 * (1 - i / 10.0));
    cairo_stroke(cr);
  }
  cairo_restore(cr);
}

// Menu scenery: dusk over a far ridge, smoke of a distant battle, a tank on the rise. As wide
// as the screen, since a level grabs the whole screen into it for the results panel.
ART_IMAGE(DrawBackImage, "Media/GFX/backimage.jpg", 1024, 768) {
  cairo_t* cr = img.cr;
  const int w = 1024, h = 768;
  TNoise clouds(5151), ridge(5152), ground(5153);
  const double horizon = 470;
  PaintPixels(img.surface, 0, 0, w, h, [&](double x, double y) {
    if (y < horizon + 40) {
      double t = y / horizon;
      TColour sky = Mix(Rgb(14, 20, 38), Rgb(58, 62, 84), SmoothStep(0, 0.8, t));
      sky = Mix(sky, Rgb(196, 112, 52), SmoothStep(0.62, 1.0, t) * 0.9);
      // Glow of the low sun, right of centre.
      double d = std::hypot((x - 640) / 1.6, y - horizon) / 420;
      sky = Mix(sky, Rgb(255, 176, 84), Clamp01(1 - d) * Clamp01(1 - d) * 0.7);
      double c = clouds.Fractal(x * 0.6, y * 2.2, 160, 5);
      double band = SmoothStep(0.47, 0.68, c) * (0.35 + 0.65 * SmoothStep(60, 420, y));
      TColour cloud =
          Mix(Rgb(40, 36, 46), Rgb(230, 130, 70), SmoothStep(250, horizon, y) * Clamp01(1.2 - d));
      return Mix(sky, cloud, band * 0.95);
    }
    double t = (y - horizon) / (h - horizon);
    double n = ground.Fractal(x, y * 2.5, 40, 5);
    TColour g = Mix(Rgb(46, 42, 34), Rgb(22, 22, 18), t);
    return Scale(g, 0.8 + 0.4 * n);
  });
  // Ridges, far to near, each darker and sharper.
  struct TRidge {
    double base, amp, scale;
    TColour colour;
  };
  const TRidge ridges[] = {{430, 90, 220, Rgb(66, 54, 64)},
                           {458, 60, 140, Rgb(44, 38, 44)},
                           {490, 40, 90, Rgb(28, 27, 26)}};
  for (int k = 0; k < 3; ++k) {
    const TRidge& r = ridges[k];
    cairo_new_path(cr);
    cairo_move_to(cr, 0, h);
    for (int x = 0; x <= w; x += 2) {
      double v = ridge.Fractal(x + k * 1000, k * 77, r.scale, 5);
      cairo_line_to(cr, x, r.base - r.amp * v);
    }
    cairo_line_to(cr, w, h);
    cairo_close_path(cr);
    SetSource(cr, r.colour);
    cairo_fill(cr);
    // Haze at each ridge's foot.
    cairo_pattern_t* haze = cairo_pattern_create_linear(0, r.base - 30, 0, r.base + 40);
    AddStop(haze, 0, {0.6, 0.4, 0.3, 0});
    AddStop(haze, 0.6, {0.6, 0.42, 0.32, 0.22});
    AddStop(haze, 1, {0.6, 0.4, 0.3, 0});
    cairo_rectangle(cr, 0, r.base - 30, w, 70);
    cairo_set_source(cr, haze);
    cairo_fill(cr);
    cairo_pattern_destroy(haze);
  }
  // Foreground rise with grass.
  TNoise rise(5160);
  cairo_new_path(cr);
  cairo_move_to(cr, 0, h);
  for (int x = 0; x <= w; x += 2)
    cairo_line_to(cr, x, 640 - 90 * SmoothStep(200, 800, x) + 18 * rise.Fractal(x, 0, 60, 4));
  cairo_line_to(cr, w, h);
  cairo_close_path(cr);
  cairo_pattern_t* rp = cairo_pattern_create_linear(0, 540, 0, h);
  AddStop(rp, 0, Rgb(34, 30, 24));
  AddStop(rp, 1, Rgb(12, 12, 10));
  cairo_set_source(cr, rp);
  cairo_fill(cr);
  cairo_pattern_destroy(rp);
  cairo_new_path(cr);
  for (int x = 0; x <= w; x += 2)
    cairo_line_to(cr, x, 640 - 90 * SmoothStep(200, 800, x) + 18 * rise.Fractal(x, 0, 60, 4));
  cairo_set_line_width(cr, 1.5);
  cairo_set_source_rgba(cr, 0.9, 0.5, 0.25, 0.3);
  cairo_stroke(cr);
  // Smoke columns from the far battle, leaning with the wind, lit from below by the fires.
  TRandom rnd(5170);
  TNoise puff(5171);
  for (int s = 0; s < 4; ++s) {
    double sx = 470 + s * 115 + rnd.Uniform(-25, 25), sy = 462 + rnd.Uniform(-6, 12);
    double height = rnd.Uniform(260, 380);
    for (int i = 0; i < 70; ++i) {
      double t = i / 70.0;
      double wobble = (puff.Value(t * 6, s * 3.1) - 0.5) * 30 * t;
      double px = sx + t * t * 220 + wobble, py = sy - t * height;
      double rad = 8 + t * 46 * (0.8 + 0.4 * puff.Value(t * 9 + 5, s));
      TColour c = Mix(Rgb(120, 60, 30), Rgb(38, 34, 40), SmoothStep(0, 0.25, t));
      SoftGlow(cr, px, py, rad, WithAlpha(c, 0.26 * (1 - t * 0.75)), 1.3);
    }
    cairo_save(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_ADD);
    SoftGlow(cr, sx, sy + 4, 34, {1.0, 0.45, 0.1, 0.55}, 2);
    SoftGlow(cr, sx, sy + 4, 10, {1.0, 0.85, 0.5, 0.8}, 2);
    cairo_restore(cr);
  }
  // A few stars high up.
  for (int i = 0; i < 60; ++i) {
    double x = rnd.Uniform(0, w), y = rnd.Uniform(0, 200);
    cairo_arc(cr, x, y, rnd.Uniform(0.4, 1.0), 0, 2 * M_PI);
    cairo_set_source_rgba(cr, 1, 1, 0.95, rnd.Uniform(0.2, 0.7) * (1 - y / 240));
    cairo_fill(cr);
  }
  // Wire fence posts along the rise.
  cairo_set_source_rgb(cr, 0.04, 0.04, 0.035);
  for (int i = 0; i < 9; ++i) {
    double x = 430 + i * 56,
           y = 640 - 90 * SmoothStep(200, 800, x) + 18 * rise.Fractal(x, 0, 60, 4) + 3;
    cairo_move_to(cr, x - 1.5, y + 4);
    cairo_line_to(cr, x + 0.5, y - 26 + (i % 2) * 4);
    cairo_line_to(cr, x + 2.5, y + 4);
    cairo_close_path(cr);
    cairo_fill(cr);
  }
  cairo_set_line_width(cr, 0.8);
  for (int k = 0; k < 2; ++k) {
    cairo_new_path(cr);
    for (int i = 0; i < 9; ++i) {
      double x = 430 + i * 56;
      cairo_line_to(
          cr, x, 640 - 90 * SmoothStep(200, 800, x) + 18 * rise.Fractal(x, 0, 60, 4) - 10 - k * 8);
    }
    cairo_stroke(cr);
  }
  // Searchlight beams.
  for (int b = 0; b < 2; ++b) {
    double bx = 560 + b * 250, by = 500;
    double a = -M_PI / 2 + (b ? 0.35 : -0.28);
    cairo_new_path(cr);
    cairo_move_to(cr, bx, by);
    cairo_line_to(cr, bx + 700 * std::cos(a - 0.05), by + 700 * std::sin(a - 0.05));
    cairo_line_to(cr, bx + 700 * std::cos(a + 0.05), by + 700 * std::sin(a + 0.05));
    cairo_close_path(cr);
    cairo_pattern_t* bp = cairo_pattern_create_radial(bx, by, 0, bx, by, 700);
    AddStop(bp, 0, {1, 0.95, 0.8, 0.28});
    AddStop(bp, 1, {1, 0.95, 0.8, 0});
    cairo_set_source(cr, bp);
    cairo_fill(cr);
    cairo_pattern_destroy(bp);
  }
  // A tank in silhouette on the rise, gun toward the battle.
  cairo_save(cr);
  cairo_translate(cr, 775, 604);
  cairo_scale(cr, 0.72, 0.72);
  cairo_set_source_rgb(cr, 0.05, 0.05, 0.05);
  RoundedRect(cr, -92, 0, 184, 34, 16);
  cairo_fill(cr);
  cairo_move_to(cr, -100, 2);
  cairo_line_to(cr, 104, 2);
  cairo_line_to(cr, 86, -20);
  cairo_line_to(cr, -84, -20);
  cairo_close_path(cr);
  cairo_fill(cr);
  cairo_move_to(cr, -52, -20);
  cairo_curve_to(cr, -48, -52, 28, -56, 40, -20);
  cairo_close_path(cr);
  cairo_fill(cr);
  cairo_rectangle(cr, 20, -44, 140, 7);
  cairo_fill(cr);
  cairo_rectangle(cr, 150, -46, 16, 11);
  cairo_fill(cr);
  cairo_rectangle(cr, -20, -60, 4, 24);
  cairo_fill(cr);
  // Rim light from the sunset.
  cairo_set_line_width(cr, 1.5);
  cairo_move_to(cr, -84, -20);
  cairo_line_to(cr, 86, -20);
  cairo_move_to(cr, -46, -34);
  cairo_curve_to(cr, -30, -52, 20, -54, 34, -32);
  cairo_set_source_rgba(cr, 1, 0.6, 0.3, 0.55);
  cairo_stroke(cr);
  cairo_set_source_rgba(cr, 0.1, 0.1, 0.1, 1);
  for (int i = 0; i < 7; ++i) {
    cairo_arc(cr, -72 + i * 24, 18, 9, 0, 2 * M_PI);
    cairo_fill(cr);
  }
  cairo_restore(cr);
  // Vignette.
  cairo_pattern_t* v = cairo_pattern_create_radial(w / 2.0, h / 2.0, 200, w / 2.0, h / 2.0, 640);
  AddStop(v, 0, {0, 0, 0, 0});
  AddStop(v, 1, {0, 0, 0, 0.55});
  cairo_set_source(cr, v);
  cairo_paint(cr);
  cairo_pattern_destroy(v);
}

// The sliding page plate; only its right part (x 75..350) ever shows.
ART_IMAGE(DrawPanelBut, "Media/GFX/form.png", 350, 310) {
  PagePlate(img, 0, 0, 350, 310, 2201);
  cairo_t* cr = img.cr;
  // A faint plotting grid on the plate, kept very low so text reads on it.
  cairo_save(cr);
  RoundedRect(cr, 10, 10, 330, 290, 6);
  cairo_clip(cr);
  cairo_set_line_width(cr, 1);
  cairo_set_source_rgba(cr, 0.5, 0.7, 0.6, 0.045);
  for (double x = 20.5; x < 340; x += 20) {
    cairo_move_to(cr, x, 10);
    cairo_line_to(cr, x, 300);
  }
  for (double y = 20.5; y < 300; y += 20) {
    cairo_move_to(cr, 10, y);
    cairo_line_to(cr, 340, y);
  }
  cairo_stroke(cr);
  cairo_restore(cr);
}

// The side panel of play (x 896 to the right edge): read-outs, tank reserves, alarm socket.
ART_IMAGE(DrawSidePanel, "Media/GFX/panel.png", 128, 768) {
  cairo_t* cr = img.cr;
  SteelGround(img, 0, 0, 128, 768, FrameSteel, 3301);
  // Bevel along the field edge.
  cairo_pattern_t* e = cairo_pattern_create_linear(0, 0, 16, 0);
  AddStop(e, 0, {0, 0, 0, 0.8});
  AddStop(e, 0.3, {0.55, 0.58, 0.55, 0.6});
  AddStop(e, 1, {0.2, 0.2, 0.2, 0});
  cairo_rectangle(cr, 0, 0, 16, 768);
  cairo_set_source(cr, e);
  cairo_fill(cr);
  cairo_pattern_destroy(e);
  HazardStripes(cr, 22, 14, 98, 12, 8, {0.75, 0.6, 0.12, 1}, {0.08, 0.08, 0.07, 1});
  Emblem(cr, 71, 58, 24);
  // Score read-out (text right-aligned to x 118 at y 105 and 125).
  Recess(cr, 22, 96, 100, 52, 5, {0.05, 0.07, 0.06, 1}, 2);
  // Tank reserves: icons at x 84, counts at x 44, rows at y 200, 260, 320.
  Recess(cr, 22, 166, 100, 184, 6, {0.09, 0.10, 0.10, 1}, 2);
  for (int i = 1; i < 3; ++i) {
    cairo_rectangle(cr, 28, 170 + 60 * i, 88, 1);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.06);
    cairo_fill(cr);
  }
  HazardStripes(cr, 22, 372, 98, 8, 8, {0.75, 0.6, 0.12, 1}, {0.08, 0.08, 0.07, 1});
  // Vents.
  for (int i = 0; i < 8; ++i) Recess(cr, 34, 400 + i * 16, 76, 7, 3, {0.06, 0.06, 0.06, 1}, 1);
  // Alarm socket under the 100 x 100 sign at (26, 568).
  cairo_arc(cr, 76, 618, 54, 0, 2 * M_PI);
  cairo_set_source_rgba(cr, 0, 0, 0, 0.35);
  cairo_fill(cr);
  cairo_arc(cr, 76, 618, 50, 0, 2 * M_PI);
  cairo_pattern_t* s = cairo_pattern_create_linear(0, 568, 0, 668);
  AddStop(s, 0, {0.05, 0.05, 0.05, 1});
  AddStop(s, 1, {0.2, 0.2, 0.19, 1});
  cairo_set_source(cr, s);
  cairo_fill(cr);
  cairo_pattern_destroy(s);
  for (int i = 0; i < 6; ++i) {
    double a = i * M_PI / 3 + M_PI / 6;
    Rivet(cr, 76 + 56 * std::cos(a), 618 + 56 * std::sin(a), 2.2);
  }
  RivetRow(cr, 16, 0, 112, 768, 8, 96, 2.5);
  HazardStripes(cr, 22, 700, 98, 12, 8, {0.75, 0.6, 0.12, 1}, {0.08, 0.08, 0.07, 1});
}

// Results plate: a heading and an emblem on the left, the kill table on the right.
constexpr double ScoresPlateLeft = 16;

ART_IMAGE(DrawScores, "Media/GFX/scores.png", 700, 390) {
  cairo_t* cr = img.cr;
  // The panel rests at x -10, so the plate starts past that: its whole left edge shows.
  PagePlate(img, ScoresPlateLeft, 0, 700 - ScoresPlateLeft, 390, 4401);
  // Heading band.
  cairo_save(cr);
  RoundedRect(cr, 36, 22, 644, 54, 6);
  cairo_pattern_t* hb = cairo_pattern_create_linear(0, 22, 0, 76);
  AddStop(hb, 0, Scale(Olive, 1.2));
  AddStop(hb, 1, Scale(Olive, 0.6));
  cairo_set_source(cr, hb);
  cairo_fill(cr);
  cairo_pattern_destroy(hb);
  cairo_restore(cr);
  Label(cr, "AFTER-ACTION REPORT", 358, 59, 24, true, {0.95, 0.92, 0.8, 1}, TAlign::Centre, 3,
        {0, 0, 0, 0.6});
  // The emblem and laurels of the left wing.
  Emblem(cr, 165, 215, 78);
  cairo_save(cr);
  for (int side = -1; side <= 1; side += 2) {
    for (int i = 0; i < 7; ++i) {
      double a = M_PI / 2 + side * (0.5 + i * 0.3);
      double lx = 165 + 102 * std::cos(a), ly = 215 + 102 * std::sin(a);
      cairo_save(cr);
      cairo_translate(cr, lx, ly);
      cairo_rotate(cr, a + side * 1.2);
      cairo_scale(cr, 1, 0.42);
      cairo_arc(cr, 0, 0, 13, 0, 2 * M_PI);
      cairo_restore(cr);
      SetSource(cr, WithAlpha(Brass, 0.75));
      cairo_fill(cr);
    }
  }
  cairo_restore(cr);
  // Table well: titles at y 100, three rows at 150, 210, 270, totals at 320.
  Recess(cr, 316, 88, 362, 288, 8, {0.07, 0.08, 0.08, 1}, 3);
  for (int i = 0; i < 3; ++i) {
    double y = 140 + 60 * i;
    cairo_rectangle(cr, 326, y - 4, 342, 42);
    cairo_set_source_rgba(cr, 1, 1, 1, i % 2 ? 0.02 : 0.045);
    cairo_fill(cr);
  }
  cairo_rectangle(cr, 326, 313, 342, 1.5);
  SetSource(cr, WithAlpha(Brass, 0.5));
  cairo_fill(cr);
}

// The high-score name plate; the name is typed at (159, 37).
ART_IMAGE(DrawNamePlate, "Media/GFX/name.png", 360, 80) {
  cairo_t* cr = img.cr;
  PagePlate(img, 0, 0, 360, 80, 4501);
  Label(cr, "NEW HIGH SCORE", 180, 25, 13, true, Amber, TAlign::Centre, 2, {0, 0, 0, 0.7});
  Label(cr, "Your name:", 146, 54, 16, true, {0.92, 0.92, 0.88, 1}, TAlign::Right, 2.5,
        {0, 0, 0, 0.7});
  Recess(cr, 152, 33, 190, 28, 4, {0.04, 0.06, 0.05, 1}, 2);
}

// The yes/no dialog: a warning band on top, the question at y 64 and 84, answers at 122.
ART_IMAGE(DrawYesNo, "Media/GFX/yesno.png", 310, 170) {
  cairo_t* cr = img.cr;
  PagePlate(img, 0, 0, 310, 170, 4601);
  cairo_save(cr);
  RoundedRect(cr, 12, 12, 286, 26, 4);
  cairo_clip(cr);
  HazardStripes(cr, 12, 12, 286, 26, 12, {0.78, 0.62, 0.12, 1}, {0.09, 0.09, 0.08, 1});
  cairo_restore(cr);
  RoundedRect(cr, 130, 14, 50, 22, 4);
  cairo_set_source_rgb(cr, 0.09, 0.09, 0.08);
  cairo_fill(cr);
  Label(cr, "?", 155, 32, 19, true, Amber, TAlign::Centre);
  Recess(cr, 20, 116, 126, 42, 6, {0.07, 0.08, 0.08, 1}, 2);
  Recess(cr, 160, 116, 126, 42, 6, {0.07, 0.08, 0.08, 1}, 2);
}

// The credits page, shown inside the panel window.
ART_IMAGE(DrawCreditsImg, "Media/GFX/CreditsImg.png", 250, 270) {
  cairo_t* cr = img.cr;
  Label(cr, "KORVALEN", 125, 28, 24, true, Khaki, TAlign::Centre, 3, {0, 0, 0, 0.7});
  cairo_rectangle(cr, 30, 38, 190, 1.5);
  SetSource(cr, WithAlpha(Brass, 0.8));
  cairo_fill(cr);
  struct TLine {
    const char* role;
    const char* who;
  };
  const TLine lines[] = {{"A game by", "Quarrin Studio"},
                         {"Published by", "Ostrevane Interactive"},
                         {"Design and programming", "The Quarrin field crew"},
                         {"Art and interface", "Quarrin art bench"},
                         {"Sound and music", "Quarrin sound bench"},
                         {"Maps", "Quarrin map room"}};
  double y = 62;
  for (const TLine& l : lines) {
    Label(cr, l.role, 125, y, 11, false, {0.75, 0.78, 0.72, 1}, TAlign::Centre, 2, {0, 0, 0, 0.6});
    Label(cr, l.who, 125, y + 16, 14, true, {1, 1, 1, 1}, TAlign::Centre, 2.5, {0, 0, 0, 0.7});
    y += 33;
  }
  StarPath(cr, 125, 262, 6, 2.5);
  SetSource(cr, Brass);
  cairo_fill(cr);
}

// The title plate "Korvalen": an armoured nameplate with embossed letters.
ART_IMAGE(DrawTitlePlate, "Media/GFX/tabl.png", 420, 240) {
  cairo_t* cr = img.cr;
  // Plate silhouette with cut corners.
  auto plate = [&](cairo_t* c, double inset) {
    double x0 = 6 + inset, y0 = 40 + inset, x1 = 414 - inset, y1 = 200 - inset,
           k = 26 - inset * 0.6;
    PolygonPath(c, {{x0 + k, y0},
                    {x1 - k, y0},
                    {x1, y0 + k},
                    {x1, y1 - k},
                    {x1 - k, y1},
                    {x0 + k, y1},
                    {x0, y1 - k},
                    {x0, y0 + k}});
  };
  // Top tab carrying the emblem.
  auto tab = [&](cairo_t* c) { PolygonPath(c, {{150, 42}, {170, 6}, {250, 6}, {270, 42}}); };
  auto hang = [&](cairo_t* c) { PolygonPath(c, {{120, 198}, {300, 198}, {284, 232}, {136, 232}}); };
  tab(cr);
  FillLit(cr, 150, 6, 270, 42, Scale(Olive, 0.9), 0.4);
  cairo_new_path(cr);
  hang(cr);
  FillLit(cr, 120, 198, 300, 232, Scale(Olive, 0.8), 0.4);
  cairo_new_path(cr);
  plate(cr, 0);
  FillLit(cr, 0, 40, 120, 200, {0.30, 0.32, 0.30, 1}, 0.45);
  cairo_new_path(cr);
  Grain(img.surface, 0, 0, 420, 240, 6101, 0.6);
  // Rims.
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_MITER);
  plate(cr, 2);
  cairo_set_line_width(cr, 3);
  cairo_pattern_t* rim = cairo_pattern_create_linear(0, 40, 80, 200);
  AddStop(rim, 0, {0.75, 0.76, 0.72, 1});
  AddStop(rim, 0.5, {0.3, 0.31, 0.3, 1});
  AddStop(rim, 1, {0.06, 0.06, 0.06, 1});
  cairo_set_source(cr, rim);
  cairo_stroke(cr);
  cairo_pattern_destroy(rim);
  plate(cr, 10);
  cairo_set_line_width(cr, 1.5);
  SetSource(cr, WithAlpha(Brass, 0.8));
  cairo_stroke(cr);
  plate(cr, 0.5);
  cairo_set_line_width(cr, 1);
  cairo_set_source_rgba(cr, 0, 0, 0, 1);
  cairo_stroke(cr);
  tab(cr);
  cairo_stroke(cr);
  hang(cr);
  cairo_stroke(cr);
  // Red star on the tab.
  StarPath(cr, 210, 25, 15, 6);
  cairo_set_source_rgb(cr, 0.75, 0.12, 0.08);
  cairo_fill_preserve(cr);
  cairo_set_source_rgba(cr, 0, 0, 0, 0.8);
  cairo_set_line_width(cr, 1);
  cairo_stroke(cr);
  for (double bx : {28.0, 392.0})
    for (double by : {70.0, 170.0}) Rivet(cr, bx, by, 4.5);
  Rivet(cr, 150, 215, 3);
  Rivet(cr, 270, 215, 3);
  Rivet(cr, 185, 24, 3);
  Rivet(cr, 235, 24, 3);
  // The name: embossed, brass face, dark drop.
  const std::string name = "KORVALEN";
  double size = FitSize(cr, name, 330, 66, true);
  SelectFont(cr, size, true);
  cairo_text_extents_t e;
  cairo_text_extents(cr, name.c_str(), &e);
  double tx = 210 - e.width / 2 - e.x_bearing, ty = 120 - e.height / 2 - e.y_bearing;
  cairo_surface_t* drop = NewSurface(420, 240);
  cairo_t* dc = cairo_create(drop);
  SelectFont(dc, size, true);
  cairo_move_to(dc, tx + 3, ty + 4);
  cairo_text_path(dc, name.c_str());
  cairo_set_source_rgba(dc, 0, 0, 0, 1);
  cairo_fill(dc);
  cairo_destroy(dc);
  Blur(drop, 3);
  cairo_set_source_surface(cr, drop, 0, 0);
  cairo_paint_with_alpha(cr, 0.8);
  cairo_surface_destroy(drop);
  cairo_new_path(cr);
  cairo_move_to(cr, tx, ty);
  cairo_text_path(cr, name.c_str());
  cairo_pattern_t* face = cairo_pattern_create_linear(0, ty + e.y_bearing, 0, ty);
  AddStop(face, 0, {1.0, 0.93, 0.68, 1});
  AddStop(face, 0.45, {0.86, 0.66, 0.28, 1});
  AddStop(face, 0.55, {0.62, 0.42, 0.14, 1});
  AddStop(face, 1, {0.9, 0.72, 0.35, 1});
  cairo_set_source(cr, face);
  cairo_fill_preserve(cr);
  cairo_pattern_destroy(face);
  cairo_set_line_width(cr, 1.2);
  cairo_set_source_rgba(cr, 0.2, 0.12, 0.02, 0.9);
  cairo_stroke(cr);
  Label(cr, "ARMOURED ASSAULT", 210, 172, 14, true, {0.85, 0.86, 0.8, 1}, TAlign::Centre, 2.5,
        {0, 0, 0, 0.7});
}

}  // namespace art::ui
