// Check boxes, the slider parts, the padlock, the pointer and the spotlight masks.
#include "registry.h"
#include "ui_common.h"

#include <cmath>

namespace art::ui {
namespace {

// Both states share this frame, so the box does not shift when the tick comes and goes.
void BoxFrame(cairo_t* cr) {
  BevelPlate(cr, 0, 0, 16, 16, 3, {0.45, 0.47, 0.42, 1}, 1.5, 0.4);
  Recess(cr, 3, 3, 10, 10, 1.5, {0.05, 0.06, 0.05, 1}, 1);
}

}  // namespace

ART_IMAGE(DrawMarkerOn, "Media/GFX/marker01.png", 16, 16) {
  cairo_t* cr = img.cr;
  BoxFrame(cr);
  // A bold amber tick overshooting the box, as if stencilled on.
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_move_to(cr, 4.0, 8.0);
  cairo_line_to(cr, 7.0, 11.5);
  cairo_line_to(cr, 13.0, 3.5);
  cairo_set_source_rgba(cr, 0, 0, 0, 0.8);
  cairo_set_line_width(cr, 3.6);
  // The path is kept and stroked again in amber: 3.6 px under 2.2 px leaves a dark rim of 0.7 px
  // on each side.
  cairo_stroke_preserve(cr);
  SetSource(cr, Amber);
  cairo_set_line_width(cr, 2.2);
  cairo_stroke(cr);
}

ART_IMAGE(DrawMarkerOff, "Media/GFX/marker02.png", 16, 16) {
  BoxFrame(img.cr);
}

// Slider track: 85 px of travel plus the knob's width, drawn 5 px below the knob's top.
ART_IMAGE(DrawSliderLine, "Media/GFX/line.png", 95, 10) {
  cairo_t* cr = img.cr;
  Recess(cr, 0, 1, 95, 8, 4, {0.05, 0.06, 0.06, 1}, 1.5);
  for (int i = 0; i <= 8; ++i) {
    // Nine marks over the 85 px of travel, starting at 5, half the knob's width, so they stand
    // where the knob's middle can be. i = 4 gives 47.5, the middle of the track; the two ends and
    // the middle are drawn stronger.
    double x = 5 + 85.0 * i / 8;
    cairo_rectangle(cr, std::round(x) - 0.5, 3, 1, 4);
    cairo_set_source_rgba(cr, 0.75, 0.62, 0.3, i % 4 == 0 ? 0.7 : 0.35);
    cairo_fill(cr);
  }
}

ART_IMAGE(DrawSliderKnob, "Media/GFX/Mark.png", 10, 20) {
  cairo_t* cr = img.cr;
  BevelPlate(cr, 0.5, 0.5, 9, 19, 2.5, {0.75, 0.6, 0.28, 1}, 1.5, 0.45);
  // Grip lines at 6.5, 9.5 and 12.5, each 1 px high, so the group is centred on the middle of the
  // 20 px knob.
  for (int i = 0; i < 3; ++i) {
    cairo_rectangle(cr, 2.5, 6.5 + i * 3, 5, 1);
    cairo_set_source_rgba(cr, 0.2, 0.12, 0.02, 0.7);
    cairo_fill(cr);
  }
}

// Padlock over a locked chapter picture.
ART_IMAGE(DrawPadlock, "Media/GFX/zamok.png", 22, 26) {
  cairo_t* cr = img.cr;
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
  cairo_new_path(cr);
  // With y pointing down, the arc from pi to 2 pi runs over the top, from (5, 10) to (17, 10). The
  // left leg is a subpath of its own. Both legs end at y = 13, and the body painted later from y =
  // 11 hides their flat ends.
  cairo_arc(cr, 11, 10, 6, M_PI, 2 * M_PI);
  cairo_line_to(cr, 17, 13);
  cairo_move_to(cr, 5, 13);
  cairo_line_to(cr, 5, 10);
  cairo_set_line_width(cr, 4.6);
  cairo_set_source_rgba(cr, 0, 0, 0, 0.85);
  cairo_stroke_preserve(cr);
  cairo_set_line_width(cr, 2.8);
  cairo_set_source_rgb(cr, 0.78, 0.80, 0.80);
  cairo_stroke(cr);
  BevelPlate(cr, 1, 11, 20, 14, 3, Brass, 1.5, 0.45);
  cairo_arc(cr, 11, 16.5, 2.2, 0, 2 * M_PI);
  cairo_set_source_rgb(cr, 0.12, 0.08, 0.02);
  cairo_fill(cr);
  cairo_rectangle(cr, 10.2, 17, 1.6, 5);
  cairo_fill(cr);
}

// Arrow pointer with its tip at (7, 7).
ART_IMAGE(DrawCursor, "Media/GFX/Cursor.png", 32, 32) {
  cairo_t* cr = img.cr;
  auto arrow = [](cairo_t* c, double dx, double dy) {
    cairo_new_path(c);
    cairo_move_to(c, 7 + dx, 7 + dy);
    cairo_line_to(c, 7 + dx, 27 + dy);
    cairo_line_to(c, 12 + dx, 22.5 + dy);
    cairo_line_to(c, 15.5 + dx, 30 + dy);
    cairo_line_to(c, 19 + dx, 28.4 + dy);
    cairo_line_to(c, 15.6 + dx, 21 + dy);
    cairo_line_to(c, 22 + dx, 21 + dy);
    cairo_close_path(c);
  };
  // The shadow gets a surface of its own because the blur works on a whole surface and would
  // soften the arrow as well.
  cairo_surface_t* shadow = NewSurface(32, 32);
  cairo_t* sc = cairo_create(shadow);
  arrow(sc, 1.5, 1.5);
  cairo_set_source_rgb(sc, 0, 0, 0);
  cairo_fill(sc);
  cairo_destroy(sc);
  Blur(shadow, 1.5);
  cairo_set_source_surface(cr, shadow, 0, 0);
  cairo_paint_with_alpha(cr, 0.55);
  cairo_surface_destroy(shadow);
  arrow(cr, 0, 0);
  cairo_pattern_t* p = cairo_pattern_create_linear(7, 7, 18, 28);
  AddStop(p, 0, {1, 0.93, 0.7, 1});
  AddStop(p, 1, {0.85, 0.6, 0.2, 1});
  cairo_set_source(cr, p);
  cairo_fill_preserve(cr);
  cairo_pattern_destroy(p);
  cairo_set_line_width(cr, 1.3);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_MITER);
  cairo_set_source_rgb(cr, 0.1, 0.07, 0.02);
  cairo_stroke(cr);
}

// Spotlight: a dark square with a soft clear disc, whose border matches the tile.
ART_IMAGE(DrawCursorShade1, "Media/GFX/CursorShade1.png", 512, 512) {
  // Clear up to 70 px from the centre and the full 0.8 from 230 px on. The nearest border is about
  // 256 px away, so the whole edge is an even 0.8, the same as the flat tile below, and no seam
  // shows where the two meet.
  PaintPixels(img.surface, 0, 0, 512, 512, [](double x, double y) {
    double d = std::hypot(x - 256, y - 256);
    return TColour{0, 0, 0, 0.8 * SmoothStep(70, 230, d)};
  });
}

ART_IMAGE(DrawCursorShade2, "Media/GFX/CursorShade2.png", 512, 512) {
  PaintPixels(img.surface, 0, 0, 512, 512, [](double, double) { return TColour{0, 0, 0, 0.8}; });
}

}  // namespace art::ui
