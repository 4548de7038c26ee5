// The players' radar base, shared by every tile set (the wall shadow, craters,
// selection ring and spawn pad live with the other "Game" images).
#include <cmath>

#include "battlefield.h"
#include "registry.h"

namespace art {
namespace {

// The players' base: a plated pad with a dish that turns once over the 20 frames.
ART_FRAMES(DrawRadar, "Media/GFX/Radar.png", 0) {
  cairo_t* cr = f.cr;
  const TColour steel = Rgb(132, 140, 136), olive = Rgb(96, 110, 78);
  // Octagonal pad.
  Relief(
      f.image.surface, f.x, f.y, 48, 48, 2.5,
      [&](cairo_t* c) {
        Octagon(c, 24, 24, 22.5);
        cairo_fill(c);
      },
      [&](double x, double y, double light, double) {
        double n = TNoise(300).Fractal(x, y, 4, 2, 48);
        double ring = std::fabs(std::hypot(x - 24, y - 24) - 15) < 0.8 ? 0.7 : 1.0;
        return Scale(Mix(olive, steel, 0.3 + 0.3 * n), light * ring);
      });
  // Warning stripes on two opposite edges of the pad.
  for (int i = 0; i < 4; ++i) {
    double a = (i + 0.5) * M_PI / 2;
    double x = 24 + std::cos(a) * 17.5, y = 24 + std::sin(a) * 17.5;
    cairo_set_source_rgba(cr, 0.9, 0.75, 0.15, 0.9);
    cairo_arc(cr, x, y, 1.8, 0, 2 * M_PI);
    cairo_fill(cr);
  }
  // Dish on its turntable.
  double a = f.index * 2 * M_PI / f.count;
  cairo_save(cr);
  cairo_translate(cr, 24, 24);
  cairo_rotate(cr, a);
  cairo_pattern_t* g = cairo_pattern_create_radial(-1, -1, 0.5, 0, 0, 6);
  AddStop(g, 0, Scale(steel, 1.5));
  AddStop(g, 1, Scale(steel, 0.5));
  cairo_set_source(cr, g);
  cairo_arc(cr, 0, 0, 5.5, 0, 2 * M_PI);
  cairo_fill(cr);
  cairo_pattern_destroy(g);
  // Feed arm and the dish: a wide shallow bowl facing away from the axis.
  cairo_set_line_width(cr, 2.2);
  cairo_set_source_rgb(cr, 0.25, 0.27, 0.26);
  cairo_move_to(cr, 0, 0);
  cairo_line_to(cr, 0, -14);
  cairo_stroke(cr);
  cairo_move_to(cr, -15, -3);
  cairo_curve_to(cr, -9, -12, 9, -12, 15, -3);
  cairo_curve_to(cr, 9, -1, -9, -1, -15, -3);
  cairo_close_path(cr);
  cairo_pattern_t* d = cairo_pattern_create_linear(-15, -10, 15, -4);
  double lit = 0.75 + 0.35 * std::cos(a + M_PI / 4);  // the bowl catches the light as it turns
  AddStop(d, 0, Scale(Rgb(220, 226, 222), lit * 1.1));
  AddStop(d, 0.6, Scale(Rgb(170, 178, 174), lit));
  AddStop(d, 1, Scale(Rgb(110, 116, 114), lit));
  cairo_set_source(cr, d);
  cairo_fill_preserve(cr);
  cairo_pattern_destroy(d);
  cairo_set_source_rgba(cr, 0.1, 0.1, 0.1, 0.7);
  cairo_set_line_width(cr, 0.8);
  cairo_stroke(cr);
  cairo_set_source_rgb(cr, 0.85, 0.2, 0.1);
  cairo_arc(cr, 0, -14.5, 1.6, 0, 2 * M_PI);
  cairo_fill(cr);
  cairo_restore(cr);
}

}  // namespace
}  // namespace art
