// Small battlefield images: the soft block shadow, two craters, the selection
// ring and the enemy spawn pad.
#include "registry.h"
#include "ui_common.h"

#include <cmath>

namespace art::ui {

// Soft square shadow of a wall block, drawn from its top-left corner.
ART_IMAGE(DrawRectShadow, "Media/GFX/rect.png", 48, 48) {
  PaintPixels(img.surface, 0, 0, 48, 48, [](double x, double y) {
    double ex = std::min(x, 48 - x), ey = std::min(y, 48 - y);
    return TColour{0, 0, 0, SmoothStep(0, 9, ex) * SmoothStep(0, 9, ey)};
  });
}

namespace {

// A scorched crater: dark pit, raised rim of thrown earth, radial scorch streaks.
void Crater(TArtImage& img, uint32_t seed, double radius, double ragged) {
  TNoise n(seed), streak(seed + 1);
  const double c = img.width / 2.0;
  PaintPixels(img.surface, 0, 0, img.width, img.height, [&](double x, double y) {
    double dx = x - c, dy = y - c;
    double d = std::hypot(dx, dy);
    double a = std::atan2(dy, dx);
    double edge =
        radius * (1 + ragged * (n.Value(std::cos(a) * 3 + 10, std::sin(a) * 3 + 10) - 0.5));
    double t = d / edge;
    if (t > 1.45) return TColour{0, 0, 0, 0};
    double grit = n.Fractal(x, y, 4, 3);
    double rays = streak.Value(a * 8 + 20, 0.5);
    TColour pit = Mix(Rgb(18, 14, 10), Rgb(48, 38, 28), SmoothStep(0.1, 0.75, t));
    TColour rim = Mix(Rgb(92, 74, 52), Rgb(60, 48, 34), grit);
    TColour col = t < 0.75 ? pit : Mix(pit, rim, SmoothStep(0.75, 0.95, t));
    if (t > 0.95) col = Mix(rim, Rgb(30, 24, 18), SmoothStep(0.95, 1.4, t) * (0.5 + 0.5 * rays));
    // Light on the far (lower-right) inner wall, shade on the near one.
    double facing = (dx + dy) / (d + 1e-6);
    if (t < 0.95) col = Scale(col, 1 + 0.35 * facing * SmoothStep(0.3, 0.9, t));
    col = Scale(col, 0.85 + 0.3 * grit);
    double alpha = t < 1 ? 1.0 : 1 - SmoothStep(1.0, 1.45, t + 0.15 * (rays - 0.5));
    return WithAlpha(col, alpha * 0.95);
  });
  // Clods of earth thrown around.
  TRandom r(seed + 2);
  cairo_t* cr = img.cr;
  for (int i = 0; i < 14; ++i) {
    double a = r.Uniform(0, 2 * M_PI), d = radius * r.Uniform(1.0, 1.35);
    double x = c + d * std::cos(a), y = c + d * std::sin(a);
    cairo_arc(cr, x, y, r.Uniform(0.8, 2.0), 0, 2 * M_PI);
    cairo_set_source_rgba(cr, 0.22, 0.17, 0.12, 0.9);
    cairo_fill(cr);
  }
}

}  // namespace

ART_IMAGE(DrawCrater1, "Media/GFX/Voronka.png", 64, 64) {
  Crater(img, 9101, 19, 0.35);
}
ART_IMAGE(DrawCrater2, "Media/GFX/Voronka2.png", 64, 64) {
  Crater(img, 9201, 15, 0.55);
}

// Selection ring: white dashes (tinted per side), spun by the game.
ART_IMAGE(DrawSelectionRing, "Media/GFX/selection.png", 48, 48) {
  cairo_t* cr = img.cr;
  for (int i = 0; i < 12; ++i) {
    double a0 = i * M_PI / 6, a1 = a0 + M_PI / 10;
    cairo_new_path(cr);
    cairo_arc(cr, 24, 24, 21, a0, a1);
    cairo_set_line_width(cr, 4.5);
    cairo_set_source_rgba(cr, 0, 0, 0, 0.35);
    cairo_stroke(cr);
    cairo_arc(cr, 24, 24, 21, a0, a1);
    cairo_set_line_width(cr, 2.6);
    cairo_set_source_rgba(cr, 1, 1, 1, 1);
    cairo_stroke(cr);
  }
  // Four corner ticks pointing inward.
  for (int i = 0; i < 4; ++i) {
    double a = M_PI / 4 + i * M_PI / 2 + M_PI / 12;
    cairo_move_to(cr, 24 + 16 * std::cos(a), 24 + 16 * std::sin(a));
    cairo_line_to(cr, 24 + 22 * std::cos(a), 24 + 22 * std::sin(a));
  }
  cairo_set_line_width(cr, 1.5);
  cairo_set_source_rgba(cr, 1, 1, 1, 0.8);
  cairo_stroke(cr);
}

// Enemy spawn pad: a stencilled landing circle on a steel plate.
ART_IMAGE(DrawRespawnPad, "Media/GFX/respawn.png", 48, 48) {
  cairo_t* cr = img.cr;
  cairo_new_path(cr);
  cairo_arc(cr, 24, 24, 22.5, 0, 2 * M_PI);
  cairo_pattern_t* p = cairo_pattern_create_radial(18, 16, 2, 24, 24, 23);
  AddStop(p, 0, Rgb(120, 122, 118));
  AddStop(p, 1, Rgb(54, 56, 54));
  cairo_set_source(cr, p);
  cairo_fill(cr);
  cairo_pattern_destroy(p);
  cairo_save(cr);
  cairo_arc(cr, 24, 24, 22.5, 0, 2 * M_PI);
  cairo_clip(cr);
  cairo_arc(cr, 24, 24, 18.5, 0, 2 * M_PI);
  cairo_set_line_width(cr, 2.5);
  cairo_set_source_rgb(cr, 0.78, 0.18, 0.12);
  cairo_stroke(cr);
  for (int i = 0; i < 8; ++i) {
    double a = i * M_PI / 4;
    cairo_move_to(cr, 24 + 20 * std::cos(a), 24 + 20 * std::sin(a));
    cairo_line_to(cr, 24 + 23 * std::cos(a), 24 + 23 * std::sin(a));
  }
  cairo_set_line_width(cr, 3);
  cairo_set_source_rgb(cr, 0.85, 0.7, 0.15);
  cairo_stroke(cr);
  // Chevrons pointing to the centre.
  for (int i = 0; i < 4; ++i) {
    cairo_save(cr);
    cairo_translate(cr, 24, 24);
    cairo_rotate(cr, i * M_PI / 2);
    cairo_move_to(cr, -4, -14);
    cairo_line_to(cr, 0, -9);
    cairo_line_to(cr, 4, -14);
    cairo_restore(cr);
  }
  cairo_set_line_width(cr, 2.2);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_MITER);
  cairo_set_source_rgb(cr, 0.9, 0.88, 0.82);
  cairo_stroke(cr);
  cairo_arc(cr, 24, 24, 4, 0, 2 * M_PI);
  cairo_set_source_rgb(cr, 0.78, 0.18, 0.12);
  cairo_fill(cr);
  cairo_restore(cr);
  cairo_arc(cr, 24, 24, 22.5, 0, 2 * M_PI);
  cairo_set_line_width(cr, 1);
  cairo_set_source_rgba(cr, 0, 0, 0, 0.8);
  cairo_stroke(cr);
}

}  // namespace art::ui
