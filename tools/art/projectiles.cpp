// Shots: the glowing shell, the paralysing dot (BMP, on black), the rocket and its
// flame. All point up at rotation 0.
#include <cmath>

#include "battlefield.h"
#include "registry.h"

namespace art {
namespace {

// Glowing shell with a core of about 6 x 12 px and faint smoke behind; it flickers.
ART_FRAMES(DrawBullet, "Media/GFX/bullet.png", 0) {
  TRandom r(900 + f.index);
  double flicker = r.Uniform(0.85, 1.0), stretch = r.Uniform(0.9, 1.1);
  PaintPixels(f.image.surface, f.x, f.y, 24, 24, [&](double x, double y) {
    double dx = (x - 12) / 3.0, dy = (y - 11) / (6.0 * stretch);
    double core = std::exp(-(dx * dx + dy * dy) * 1.2);
    double halo = std::exp(-((x - 12) * (x - 12) + (y - 12) * (y - 12)) / 40.0) * 0.45;
    double tail =
        y > 14 ? std::exp(-std::pow((x - 12) / 2.5, 2)) * std::exp(-(y - 14) / 5.0) * 0.35 : 0;
    double a =
        Clamp01((core + halo + tail) * flicker) * (1 - SmoothStep(10.5, 12, std::fabs(x - 12)));
    a *= 1 - SmoothStep(10.5, 12, std::fabs(y - 12));
    return TColour{1, 1, 0.9, a};
  });
}

// A soft white dot on black: BMP has no alpha, so black must add nothing.
ART_IMAGE(DrawCirc, "Media/GFX/circ.bmp", 64, 64) {
  PaintPixels(img.surface, 0, 0, 64, 64, [](double x, double y) {
    double r = std::hypot(x - 32, y - 32) / 31.0;
    double v = r >= 1 ? 0 : std::pow(1 - r, 1.8);
    return TColour{v, v, v, 1};
  });
}

// Missile: white body, red nose, dark bands and four fins; reads at 7 x 19 px too.
ART_IMAGE(DrawRocket, "Media/GFX/Rocket.png", 24, 64) {
  cairo_t* cr = img.cr;
  const double cx = 12, top = 3, bottom = 52, hw = 4.2;
  // Fins.
  cairo_move_to(cr, cx - hw, bottom - 12);
  cairo_line_to(cr, cx - hw - 6, bottom + 1);
  cairo_line_to(cr, cx - hw, bottom);
  cairo_close_path(cr);
  cairo_move_to(cr, cx + hw, bottom - 12);
  cairo_line_to(cr, cx + hw + 6, bottom + 1);
  cairo_line_to(cr, cx + hw, bottom);
  cairo_close_path(cr);
  cairo_set_source_rgb(cr, 0.35, 0.38, 0.34);
  cairo_fill(cr);
  // Body, lit from the left.
  cairo_pattern_t* g = cairo_pattern_create_linear(cx - hw, 0, cx + hw, 0);
  AddStop(g, 0, Rgb(255, 255, 250));
  AddStop(g, 0.4, Rgb(220, 222, 214));
  AddStop(g, 1, Rgb(120, 122, 116));
  cairo_move_to(cr, cx - hw, bottom);
  cairo_line_to(cr, cx - hw, top + 10);
  cairo_curve_to(cr, cx - hw, top + 4, cx - 1.5, top, cx, top);
  cairo_curve_to(cr, cx + 1.5, top, cx + hw, top + 4, cx + hw, top + 10);
  cairo_line_to(cr, cx + hw, bottom);
  cairo_close_path(cr);
  cairo_set_source(cr, g);
  cairo_fill_preserve(cr);
  cairo_pattern_destroy(g);
  cairo_save(cr);
  cairo_clip(cr);
  cairo_set_source_rgb(cr, 0.78, 0.16, 0.1);
  cairo_rectangle(cr, 0, 0, 24, top + 9);
  cairo_fill(cr);
  cairo_set_source_rgba(cr, 0.15, 0.15, 0.15, 0.8);
  cairo_rectangle(cr, 0, top + 20, 24, 2);
  cairo_rectangle(cr, 0, bottom - 4, 24, 2);
  cairo_fill(cr);
  cairo_restore(cr);
  // Nozzle.
  cairo_set_source_rgb(cr, 0.2, 0.2, 0.2);
  cairo_rectangle(cr, cx - 3, bottom, 6, 3);
  cairo_fill(cr);
  // Centre fin seen edge-on.
  cairo_set_source_rgb(cr, 0.3, 0.32, 0.3);
  cairo_rectangle(cr, cx - 0.7, bottom - 11, 1.4, 12);
  cairo_fill(cr);
}

// Flame below the rocket's nozzle (the nozzle ends at y 55).
ART_IMAGE(DrawRocketFire, "Media/GFX/Rocket_Fire.png", 24, 64) {
  PaintPixels(img.surface, 0, 0, 24, 64, [](double x, double y) {
    double along = y - 54;
    if (along < 0) return TColour{0, 0, 0, 0};
    double width = 3.5 - along * 0.2;
    double across = std::fabs(x - 12) / std::max(0.6, width);
    double a = std::exp(-across * across * 2) * (1 - SmoothStep(2, 10, along));
    double heat = Clamp01(1 - along / 7);
    TColour c = Mix(Rgb(255, 120, 30), Rgb(255, 250, 210), heat * std::exp(-across * across));
    return WithAlpha(c, Clamp01(a * 1.3));
  });
}

}  // namespace
}  // namespace art
