// Aircraft seen from above: the friendly bonus bomber, the helicopter and its
// parachute crates, the falling bomb, and the enemy fighter and bomber fly-overs.
// Orientation follows the drawing code: the bonus bomber and the helicopter point
// down, the bomb right, the fly-overs up. Light comes from the upper left.
#include "registry.h"
#include "ui_common.h"

#include <cmath>
#include <utility>
#include <vector>

namespace art::ui {
namespace {

// Cylindrical shading across a body lying along the y axis (width w around x).
cairo_pattern_t* AcrossBody(double x, double w, const TColour& base) {
  cairo_pattern_t* p = cairo_pattern_create_linear(x - w / 2, 0, x + w / 2, 0);
  AddStop(p, 0, Scale(base, 1.35));
  AddStop(p, 0.35, Scale(base, 1.1));
  AddStop(p, 0.7, base);
  AddStop(p, 1, Scale(base, 0.5));
  return p;
}

void FillWith(cairo_t* cr, cairo_pattern_t* p) {
  cairo_set_source(cr, p);
  cairo_fill_preserve(cr);
  cairo_pattern_destroy(p);
  cairo_set_source_rgba(cr, 0, 0, 0, 0.75);
  cairo_set_line_width(cr, 1);
  cairo_stroke(cr);
}

// Wing or tailplane polygon, mirrored about x = cx; pts are (dx, y) for the right half.
void MirroredWing(cairo_t* cr, double cx, const std::vector<std::pair<double, double>>& pts) {
  cairo_new_path(cr);
  for (const auto& p : pts) cairo_line_to(cr, cx + p.first, p.second);
  for (auto it = pts.rbegin(); it != pts.rend(); ++it)
    cairo_line_to(cr, cx - it->first, it->second);
  cairo_close_path(cr);
}

void WingFill(cairo_t* cr, double y0, double y1, const TColour& base) {
  cairo_pattern_t* p = cairo_pattern_create_linear(0, y0, 0, y1);
  AddStop(p, 0, Scale(base, 1.25));
  AddStop(p, 1, Scale(base, 0.75));
  FillWith(cr, p);
}

// A roundel: the friendly white star on a blue disc, or the enemy's red ring.
void Roundel(cairo_t* cr, double x, double y, double r, bool friendly) {
  cairo_new_path(cr);
  cairo_arc(cr, x, y, r, 0, 2 * M_PI);
  if (friendly) {
    cairo_set_source_rgb(cr, 0.12, 0.2, 0.42);
    cairo_fill(cr);
    StarPath(cr, x, y, r * 0.9, r * 0.36);
    cairo_set_source_rgb(cr, 0.95, 0.95, 0.92);
    cairo_fill(cr);
  } else {
    cairo_set_source_rgb(cr, 0.7, 0.1, 0.08);
    cairo_fill(cr);
    cairo_arc(cr, x, y, r * 0.55, 0, 2 * M_PI);
    cairo_set_source_rgb(cr, 0.1, 0.1, 0.1);
    cairo_fill(cr);
  }
}

// Engine nacelle along y with a spinning propeller disc at its front.
void Nacelle(cairo_t* cr, double x, double yFront, double length, double w, double dir,
             const TColour& base, bool propeller) {
  double yBack = yFront - dir * length;
  cairo_new_path(cr);
  cairo_move_to(cr, x - w / 2, yBack);
  cairo_curve_to(cr, x - w / 2, yFront, x - w / 4, yFront + dir * 2, x, yFront + dir * 2);
  cairo_curve_to(cr, x + w / 4, yFront + dir * 2, x + w / 2, yFront, x + w / 2, yBack);
  cairo_close_path(cr);
  FillWith(cr, AcrossBody(x, w, base));
  cairo_new_path(cr);
  if (propeller) {
    cairo_save(cr);
    cairo_translate(cr, x, yFront + dir * 3);
    cairo_scale(cr, 1, 0.16);
    cairo_arc(cr, 0, 0, w * 1.5, 0, 2 * M_PI);
    cairo_restore(cr);
    cairo_set_source_rgba(cr, 0.15, 0.15, 0.15, 0.35);
    cairo_fill(cr);
    cairo_arc(cr, x, yFront + dir * 3, 2, 0, 2 * M_PI);
    cairo_set_source_rgb(cr, 0.2, 0.2, 0.2);
    cairo_fill(cr);
  }
}

// Panel lines along a fuselage.
void PanelLines(cairo_t* cr, double x, double y0, double y1, double w, int count) {
  cairo_set_line_width(cr, 0.7);
  cairo_set_source_rgba(cr, 0, 0, 0, 0.3);
  for (int i = 1; i < count; ++i) {
    double y = y0 + (y1 - y0) * i / count;
    cairo_move_to(cr, x - w / 2 + 1, y);
    cairo_line_to(cr, x + w / 2 - 1, y);
  }
  cairo_stroke(cr);
}

const TColour FriendlyOlive = {0.40, 0.44, 0.28, 1};
const TColour EnemyGrey = {0.48, 0.50, 0.52, 1};

}  // namespace

// Friendly four-engine bomber, nose down; engines at x = 100 +-25 and +-88.
ART_IMAGE(DrawBonusBomber, "Media/GFX/BonusBomber.png", 200, 160) {
  cairo_t* cr = img.cr;
  const double cx = 100;
  // Tailplane at the top (the tail), wings across the middle.
  MirroredWing(cr, cx, {{0, 6}, {34, 10}, {36, 22}, {0, 26}});
  WingFill(cr, 6, 26, FriendlyOlive);
  MirroredWing(cr, cx, {{0, 58}, {70, 62}, {98, 68}, {98, 80}, {70, 88}, {0, 96}});
  WingFill(cr, 58, 96, FriendlyOlive);
  cairo_new_path(cr);
  // Engines: nacelles reaching forward (down) of the wing.
  for (double dx : {-88.0, -25.0, 25.0, 88.0})
    Nacelle(cr, cx + dx, std::fabs(dx) > 50 ? 104 : 112, 40, 13, 1, FriendlyOlive, true);
  // Fuselage.
  cairo_new_path(cr);
  cairo_move_to(cr, cx - 3, 2);
  cairo_curve_to(cr, cx - 10, 40, cx - 12, 90, cx - 11, 130);
  cairo_curve_to(cr, cx - 10, 150, cx - 5, 157, cx, 158);
  cairo_curve_to(cr, cx + 5, 157, cx + 10, 150, cx + 11, 130);
  cairo_curve_to(cr, cx + 12, 90, cx + 10, 40, cx + 3, 2);
  cairo_close_path(cr);
  FillWith(cr, AcrossBody(cx, 24, FriendlyOlive));
  cairo_new_path(cr);
  PanelLines(cr, cx, 20, 130, 22, 8);
  // Glazed nose and cockpit.
  cairo_arc(cr, cx, 148, 7, 0, 2 * M_PI);
  cairo_set_source_rgba(cr, 0.55, 0.75, 0.85, 0.95);
  cairo_fill(cr);
  cairo_rectangle(cr, cx - 5, 124, 10, 9);
  cairo_set_source_rgba(cr, 0.3, 0.45, 0.55, 1);
  cairo_fill(cr);
  cairo_arc(cr, cx - 2, 146, 2.5, 0, 2 * M_PI);
  cairo_set_source_rgba(cr, 1, 1, 1, 0.7);
  cairo_fill(cr);
  // Fin seen edge-on at the tail, a dorsal turret.
  cairo_rectangle(cr, cx - 1.5, 2, 3, 22);
  cairo_set_source_rgb(cr, 0.25, 0.28, 0.18);
  cairo_fill(cr);
  cairo_arc(cr, cx, 84, 5, 0, 2 * M_PI);
  cairo_set_source_rgba(cr, 0.5, 0.65, 0.72, 1);
  cairo_fill(cr);
  Roundel(cr, cx - 62, 76, 8, true);
  Roundel(cr, cx + 62, 76, 8, true);
  Grain(img.surface, 0, 0, 200, 160, 8101, 0.3);
}

// Enemy jet, nose up; the exhaust sits 25 px behind the centre.
ART_IMAGE(DrawFighter, "Media/GFX/Fighter.png", 96, 96) {
  cairo_t* cr = img.cr;
  const double cx = 48;
  MirroredWing(cr, cx, {{0, 34}, {12, 40}, {44, 62}, {44, 68}, {10, 64}, {0, 64}});
  WingFill(cr, 34, 68, EnemyGrey);
  MirroredWing(cr, cx, {{0, 62}, {6, 64}, {20, 76}, {20, 80}, {0, 78}});
  WingFill(cr, 62, 80, EnemyGrey);
  cairo_new_path(cr);
  cairo_move_to(cr, cx, 4);
  cairo_curve_to(cr, cx + 4, 12, cx + 7, 30, cx + 7, 50);
  cairo_line_to(cr, cx + 6, 72);
  cairo_line_to(cr, cx - 6, 72);
  cairo_line_to(cr, cx - 7, 50);
  cairo_curve_to(cr, cx - 7, 30, cx - 4, 12, cx, 4);
  cairo_close_path(cr);
  FillWith(cr, AcrossBody(cx, 14, EnemyGrey));
  cairo_new_path(cr);
  // Canopy.
  cairo_save(cr);
  cairo_translate(cr, cx, 26);
  cairo_scale(cr, 1, 2.4);
  cairo_arc(cr, 0, 0, 3.6, 0, 2 * M_PI);
  cairo_restore(cr);
  cairo_pattern_t* g = cairo_pattern_create_linear(cx - 4, 18, cx + 4, 34);
  AddStop(g, 0, {0.7, 0.85, 0.95, 1});
  AddStop(g, 1, {0.15, 0.25, 0.35, 1});
  cairo_set_source(cr, g);
  cairo_fill(cr);
  cairo_pattern_destroy(g);
  // Nozzle at 25 px behind the centre (y 73).
  cairo_arc(cr, cx, 73, 4.5, 0, 2 * M_PI);
  cairo_set_source_rgb(cr, 0.15, 0.14, 0.13);
  cairo_fill(cr);
  cairo_arc(cr, cx, 73, 2.5, 0, 2 * M_PI);
  cairo_set_source_rgb(cr, 0.8, 0.35, 0.1);
  cairo_fill(cr);
  Roundel(cr, cx - 28, 60, 4, false);
  Roundel(cr, cx + 28, 60, 4, false);
  // Camouflage blotches on the wings.
  cairo_set_source_rgba(cr, 0.25, 0.27, 0.28, 0.35);
  cairo_arc(cr, cx - 18, 52, 5, 0, 2 * M_PI);
  cairo_fill(cr);
  cairo_arc(cr, cx + 20, 56, 4, 0, 2 * M_PI);
  cairo_fill(cr);
  Grain(img.surface, 0, 0, 96, 96, 8201, 0.25);
}

// Enemy twin-engine bomber, nose up, engines at +-30 px.
ART_IMAGE(DrawEnemyBomber, "Media/GFX/Bomber.png", 128, 112) {
  cairo_t* cr = img.cr;
  const double cx = 64;
  MirroredWing(cr, cx, {{0, 38}, {40, 40}, {62, 46}, {62, 56}, {40, 60}, {0, 64}});
  WingFill(cr, 38, 64, EnemyGrey);
  MirroredWing(cr, cx, {{0, 90}, {24, 94}, {26, 104}, {0, 106}});
  WingFill(cr, 90, 106, EnemyGrey);
  cairo_new_path(cr);
  for (double dx : {-30.0, 30.0}) Nacelle(cr, cx + dx, 28, 40, 12, -1, EnemyGrey, true);
  cairo_new_path(cr);
  cairo_move_to(cr, cx, 6);
  cairo_curve_to(cr, cx + 8, 8, cx + 10, 30, cx + 9, 60);
  cairo_curve_to(cr, cx + 8, 90, cx + 4, 106, cx, 110);
  cairo_curve_to(cr, cx - 4, 106, cx - 8, 90, cx - 9, 60);
  cairo_curve_to(cr, cx - 10, 30, cx - 8, 8, cx, 6);
  cairo_close_path(cr);
  FillWith(cr, AcrossBody(cx, 20, EnemyGrey));
  cairo_new_path(cr);
  PanelLines(cr, cx, 20, 100, 18, 7);
  cairo_arc(cr, cx, 13, 5, 0, 2 * M_PI);
  cairo_set_source_rgba(cr, 0.55, 0.72, 0.82, 1);
  cairo_fill(cr);
  cairo_rectangle(cr, cx - 1.2, 90, 2.4, 18);
  cairo_set_source_rgb(cr, 0.28, 0.29, 0.3);
  cairo_fill(cr);
  Roundel(cr, cx - 46, 50, 5, false);
  Roundel(cr, cx + 46, 50, 5, false);
  Grain(img.surface, 0, 0, 128, 112, 8301, 0.3);
}

// Helicopter, nose down; the four-blade rotor turns one blade period (90 deg) over the strip.
ART_FRAMES(DrawHeli, "Media/GFX/Heli.png", 0) {
  cairo_t* cr = f.cr;
  const double cx = 53, hubY = 42;
  const TColour body = {0.36, 0.42, 0.30, 1};
  // Tail boom up to the tail rotor at the top.
  cairo_new_path(cr);
  cairo_rectangle(cr, cx - 2.5, 6, 5, 34);
  FillWith(cr, AcrossBody(cx, 5, body));
  cairo_new_path(cr);
  MirroredWing(cr, cx, {{0, 10}, {12, 12}, {12, 16}, {0, 17}});
  WingFill(cr, 10, 17, body);
  cairo_new_path(cr);
  cairo_rectangle(cr, cx + 3, 2, 2, 14);
  cairo_set_source_rgba(cr, 0.1, 0.1, 0.1, 0.6);
  cairo_fill(cr);
  // Skids on two cross tubes, under the cabin.
  cairo_set_source_rgb(cr, 0.14, 0.14, 0.13);
  for (int s = -1; s <= 1; s += 2) {
    cairo_rectangle(cr, cx + s * 18 - 1, 46, 2, 30);
    cairo_fill(cr);
  }
  for (double y : {52.0, 68.0}) {
    cairo_rectangle(cr, cx - 18, y, 36, 1.5);
    cairo_fill(cr);
  }
  // Cabin.
  cairo_new_path(cr);
  cairo_move_to(cr, cx - 4, 34);
  cairo_curve_to(cr, cx - 14, 40, cx - 15, 62, cx - 12, 74);
  cairo_curve_to(cr, cx - 9, 84, cx + 9, 84, cx + 12, 74);
  cairo_curve_to(cr, cx + 15, 62, cx + 14, 40, cx + 4, 34);
  cairo_close_path(cr);
  FillWith(cr, AcrossBody(cx, 28, body));
  cairo_new_path(cr);
  // Canopy at the nose (bottom).
  cairo_move_to(cr, cx - 10, 70);
  cairo_curve_to(cr, cx - 8, 82, cx + 8, 82, cx + 10, 70);
  cairo_close_path(cr);
  cairo_set_source_rgba(cr, 0.5, 0.7, 0.82, 1);
  cairo_fill(cr);
  // Stub wings carrying rocket pods.
  MirroredWing(cr, cx, {{0, 54}, {24, 55}, {24, 61}, {0, 62}});
  WingFill(cr, 54, 62, body);
  cairo_new_path(cr);
  for (int s = -1; s <= 1; s += 2) {
    RoundedRect(cr, cx + s * 22 - 3, 50, 6, 16, 3);
    cairo_set_source_rgb(cr, 0.2, 0.22, 0.18);
    cairo_fill(cr);
  }
  Roundel(cr, cx, 24, 4, true);
  // Rotor: a faint disc, then four tapered blades at this frame's angle with a blur wake.
  cairo_arc(cr, cx, hubY, 44, 0, 2 * M_PI);
  cairo_set_source_rgba(cr, 0.1, 0.1, 0.1, 0.14);
  cairo_fill(cr);
  double base = f.Phase() * M_PI / 2;
  for (int b = 0; b < 4; ++b) {
    double a = base + b * M_PI / 2;
    for (int trail = 5; trail >= 0; --trail) {
      cairo_save(cr);
      cairo_translate(cr, cx, hubY);
      cairo_rotate(cr, a - trail * 0.06);
      PolygonPath(cr, {{3, -2.4}, {43, -1.6}, {44, 0}, {43, 1.6}, {3, 2.4}});
      cairo_restore(cr);
      cairo_set_source_rgba(cr, 0.12, 0.12, 0.11, trail == 0 ? 0.95 : 0.1);
      cairo_fill(cr);
    }
    cairo_save(cr);
    cairo_translate(cr, cx, hubY);
    cairo_rotate(cr, a);
    cairo_rectangle(cr, 39, -1.5, 4, 3);
    cairo_restore(cr);
    cairo_set_source_rgba(cr, 0.85, 0.75, 0.2, 0.9);
    cairo_fill(cr);
  }
  cairo_arc(cr, cx, hubY, 4, 0, 2 * M_PI);
  cairo_set_source_rgb(cr, 0.3, 0.3, 0.28);
  cairo_fill(cr);
}

// Supply crate under its canopy, swaying through the strip.
ART_FRAMES(DrawPara, "Media/GFX/Para.png", 0) {
  cairo_t* cr = f.cr;
  const double sway = std::sin(f.Phase() * 2 * M_PI);
  const double crateX = 43, crateY = 70;
  const double canX = 43 + sway * 5, canY = 31 + std::cos(f.Phase() * 2 * M_PI) * 1.5;
  const double r = 28;
  // Crate.
  cairo_save(cr);
  cairo_translate(cr, crateX, crateY);
  cairo_rotate(cr, sway * 0.12);
  BevelPlate(cr, -10, -10, 20, 20, 2, Rgb(140, 104, 56), 1.5, 0.35);
  cairo_move_to(cr, -9, -9);
  cairo_line_to(cr, 9, 9);
  cairo_move_to(cr, 9, -9);
  cairo_line_to(cr, -9, 9);
  cairo_set_source_rgba(cr, 0.25, 0.16, 0.06, 0.8);
  cairo_set_line_width(cr, 1.5);
  cairo_stroke(cr);
  cairo_restore(cr);
  // Shroud lines from the canopy's rim to the crate.
  cairo_set_line_width(cr, 0.8);
  cairo_set_source_rgba(cr, 0.2, 0.2, 0.18, 0.9);
  for (int i = 0; i < 6; ++i) {
    double a = M_PI * (0.15 + 0.7 * i / 5.0);
    cairo_move_to(cr, canX + r * 0.9 * std::cos(a), canY + r * 0.6 * std::sin(a));
    cairo_line_to(cr, crateX, crateY - 8);
  }
  cairo_stroke(cr);
  // Canopy: gores in two colours under a dome light from the upper left.
  for (int g = 0; g < 12; ++g) {
    double a0 = g * M_PI / 6, a1 = a0 + M_PI / 6;
    cairo_new_path(cr);
    cairo_move_to(cr, canX, canY);
    cairo_arc(cr, canX, canY, r, a0, a1);
    cairo_close_path(cr);
    SetSource(cr, g % 2 ? Rgb(228, 222, 200) : Rgb(206, 112, 46));
    cairo_fill(cr);
  }
  cairo_new_path(cr);
  cairo_arc(cr, canX, canY, r, 0, 2 * M_PI);
  cairo_pattern_t* dome =
      cairo_pattern_create_radial(canX - r * 0.35, canY - r * 0.35, r * 0.1, canX, canY, r * 1.05);
  AddStop(dome, 0, {1, 1, 1, 0.35});
  AddStop(dome, 0.55, {1, 1, 1, 0});
  AddStop(dome, 0.85, {0, 0, 0, 0.15});
  AddStop(dome, 1, {0, 0, 0, 0.45});
  cairo_set_source(cr, dome);
  cairo_fill_preserve(cr);
  cairo_pattern_destroy(dome);
  cairo_set_line_width(cr, 1);
  cairo_set_source_rgba(cr, 0, 0, 0, 0.6);
  cairo_stroke(cr);
  cairo_arc(cr, canX, canY, 4, 0, 2 * M_PI);
  cairo_set_source_rgba(cr, 0.2, 0.15, 0.1, 0.9);
  cairo_fill(cr);
}

// Bomb from above, nose right; the fins wobble through the strip.
ART_FRAMES(DrawBomb, "Media/GFX/Bomb.png", 0) {
  cairo_t* cr = f.cr;
  const double wobble = std::sin(f.Phase() * 2 * M_PI) * 0.35;
  const TColour metal = {0.32, 0.35, 0.30, 1};
  // Tail fins (left), tilted by the wobble.
  cairo_save(cr);
  cairo_translate(cr, 10, 20);
  cairo_scale(cr, 1, std::cos(wobble));
  cairo_new_path(cr);
  cairo_move_to(cr, 4, -3);
  cairo_line_to(cr, -6, -10);
  cairo_line_to(cr, -7, -10);
  cairo_line_to(cr, -6, 10);
  cairo_line_to(cr, -6, 10);
  cairo_line_to(cr, 4, 3);
  cairo_close_path(cr);
  cairo_restore(cr);
  cairo_pattern_t* fin = cairo_pattern_create_linear(0, 10, 0, 30);
  AddStop(fin, 0, Scale(metal, 1.3));
  AddStop(fin, 1, Scale(metal, 0.6));
  FillWith(cr, fin);
  cairo_new_path(cr);
  cairo_rectangle(cr, 3, 20 - 8 * std::cos(wobble), 2, 16 * std::cos(wobble));
  cairo_set_source_rgb(cr, 0.18, 0.19, 0.17);
  cairo_fill(cr);
  // Body.
  cairo_new_path(cr);
  cairo_move_to(cr, 9, 17);
  cairo_curve_to(cr, 20, 13.5, 30, 13.5, 35, 17);
  cairo_curve_to(cr, 38.5, 19, 38.5, 21, 35, 23);
  cairo_curve_to(cr, 30, 26.5, 20, 26.5, 9, 23);
  cairo_close_path(cr);
  cairo_pattern_t* body = cairo_pattern_create_linear(0, 13, 0, 27);
  AddStop(body, 0, Scale(metal, 1.5));
  AddStop(body, 0.4, metal);
  AddStop(body, 1, Scale(metal, 0.45));
  FillWith(cr, body);
  cairo_new_path(cr);
  cairo_rectangle(cr, 28, 15, 2, 10);
  cairo_set_source_rgb(cr, 0.8, 0.65, 0.15);
  cairo_fill(cr);
}

}  // namespace art::ui
