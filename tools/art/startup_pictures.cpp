// Pictures start-up loads itself: the studio logo, the publisher splash, the site
// badge, the help background and the loading trough with its hopping marker.
#include "registry.h"
#include "ui_common.h"

#include <cmath>

namespace art::ui {
namespace {

// The studio mark: a cut stone (hexagon of facets) holding a Q.
void QuarrinMark(cairo_t* cr, double cx, double cy, double r) {
  // Facets run clockwise from the top vertex, as y grows downwards: facet 0 spans -90 to -30
  // degrees, and facet 5, at the upper left, is the brightest.
  const TColour facets[6] = {Rgb(232, 178, 72), Rgb(196, 132, 44), Rgb(150, 92, 30),
                             Rgb(120, 70, 24),  Rgb(170, 110, 38), Rgb(246, 206, 110)};
  for (int i = 0; i < 6; ++i) {
    double a0 = -M_PI / 2 + i * M_PI / 3, a1 = a0 + M_PI / 3;
    cairo_move_to(cr, cx, cy);
    cairo_line_to(cr, cx + r * std::cos(a0), cy + r * std::sin(a0));
    cairo_line_to(cr, cx + r * std::cos(a1), cy + r * std::sin(a1));
    cairo_close_path(cr);
    SetSource(cr, facets[i]);
    cairo_fill(cr);
  }
  // Inner table of the stone.
  cairo_new_path(cr);
  for (int i = 0; i < 6; ++i) {
    double a = -M_PI / 2 + i * M_PI / 3;
    cairo_line_to(cr, cx + r * 0.55 * std::cos(a), cy + r * 0.55 * std::sin(a));
  }
  cairo_close_path(cr);
  cairo_set_source_rgb(cr, 0.07, 0.06, 0.05);
  cairo_fill(cr);
  // The Q.
  cairo_arc(cr, cx, cy, r * 0.3, 0, 2 * M_PI);
  cairo_set_line_width(cr, r * 0.1);
  cairo_set_source_rgb(cr, 0.98, 0.86, 0.55);
  cairo_stroke(cr);
  cairo_move_to(cr, cx + r * 0.1, cy + r * 0.12);
  cairo_line_to(cr, cx + r * 0.42, cy + r * 0.44);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_stroke(cr);
  // The cap style belongs to the context and is not saved here, so put it back or the caller's
  // later strokes would get round ends.
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
}

// Spaced capitals.
void Tracked(cairo_t* cr, const std::string& text, double cx, double y, double size, bool bold,
             double spacing, const TColour& c) {
  // The font must be set before the letters are measured. Text is split byte by byte, so it must
  // be plain ASCII: a multi-byte UTF-8 letter would be cut into invalid strings.
  SelectFont(cr, size, bold);
  double total = 0;
  for (char ch : text) total += TextWidth(cr, std::string(1, ch)) + spacing;
  // The loop adds a gap after the last letter too; without this the word would sit half a gap left
  // of cx. STUDIO at spacing 10 keeps five gaps, 50 px.
  total -= spacing;
  double x = cx - total / 2;
  SetSource(cr, c);
  for (char ch : text) {
    std::string s(1, ch);
    cairo_move_to(cr, x, y);
    cairo_show_text(cr, s.c_str());
    x += TextWidth(cr, s) + spacing;
  }
}

}  // namespace

// Developer logo, shown on black: keep a wide pure-black border.
ART_IMAGE(DrawQuarrinLogo, "Media/GFX/Quarrin.jpg", 512, 256) {
  cairo_t* cr = img.cr;
  cairo_set_source_rgb(cr, 0, 0, 0);
  cairo_paint(cr);
  cairo_save(cr);
  // The clip covers x 24..488 and y 24..232, so neither the glow nor the text can touch the outer
  // 24 px of black.
  cairo_rectangle(cr, 24, 24, 464, 208);
  cairo_clip(cr);
  EllipseGlow(cr, 256, 112, 155, 86, {0.35, 0.22, 0.08, 0.55}, 2.5);
  QuarrinMark(cr, 256, 92, 50);
  Tracked(cr, "QUARRIN", 256, 184, 38, true, 9, {0.96, 0.93, 0.86, 1});
  cairo_rectangle(cr, 150, 198, 212, 1.5);
  cairo_set_source_rgba(cr, 0.85, 0.62, 0.25, 0.9);
  cairo_fill(cr);
  Tracked(cr, "STUDIO", 256, 218, 14, false, 10, {0.85, 0.62, 0.25, 1});
  cairo_restore(cr);
}

// Publisher splash on its blue, which must stay exactly (52, 123, 177) at the border.
ART_IMAGE(DrawOstrevaneSplash, "Media/GFX/ostrevane-splash.jpg", 640, 400) {
  cairo_t* cr = img.cr;
  const TColour blue = Rgb(52, 123, 177);
  SetSource(cr, blue);
  cairo_paint(cr);
  cairo_save(cr);
  // Everything after the flat blue is clipped to x 32..608, y 32..368, which keeps the glow from
  // tinting the 32 px border.
  cairo_rectangle(cr, 32, 32, 576, 336);
  cairo_clip(cr);
  EllipseGlow(cr, 320, 200, 297, 165, {0.55, 0.78, 0.95, 0.45}, 2);
  // The mark: three swept waves under a rising sun.
  cairo_arc(cr, 320, 150, 56, M_PI, 2 * M_PI);
  cairo_close_path(cr);
  // The arc from pi to 2 pi is the upper half of the circle, so the sun spans y 94 (150 - 56) to
  // 150 and the gradient covers just that height.
  cairo_pattern_t* sun = cairo_pattern_create_linear(0, 94, 0, 150);
  AddStop(sun, 0, {1, 0.86, 0.45, 1});
  AddStop(sun, 1, {0.98, 0.55, 0.2, 1});
  cairo_set_source(cr, sun);
  cairo_fill(cr);
  cairo_pattern_destroy(sun);
  // Each wave is lower, shorter and thinner than the last: from y 160, x 250..390, width 7 down to
  // y 196, x 266..374, width 4.
  for (int i = 0; i < 3; ++i) {
    double y = 160 + i * 18;
    cairo_new_path(cr);
    cairo_move_to(cr, 250 + i * 8, y);
    cairo_curve_to(cr, 280, y - 14, 300, y + 12, 330, y - 2);
    cairo_curve_to(cr, 350, y - 12, 370, y + 8, 390 - i * 8, y - 4);
    cairo_set_line_width(cr, 7 - i * 1.5);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_stroke(cr);
  }
  Tracked(cr, "OSTREVANE", 322, 264, 44, true, 6, {0, 0, 0, 0.25});
  Tracked(cr, "OSTREVANE", 320, 261, 44, true, 6, {1, 1, 1, 1});
  Tracked(cr, "INTERACTIVE", 320, 294, 16, false, 9, {0.85, 0.93, 1, 1});
  cairo_rectangle(cr, 200, 316, 240, 1.5);
  cairo_set_source_rgba(cr, 1, 1, 1, 0.6);
  cairo_fill(cr);
  Tracked(cr, "PRESENTS", 320, 340, 12, true, 8, {1, 0.86, 0.45, 1});
  cairo_restore(cr);
}

// Site badge for the footer and the loading screen.
ART_IMAGE(DrawSiteLogo, "Media/GFX/site_logo.png", 160, 60) {
  cairo_t* cr = img.cr;
  BevelPlate(cr, 1, 6, 158, 48, 8, {0.12, 0.13, 0.13, 1}, 2, 0.3);
  QuarrinMark(cr, 30, 30, 19);
  Label(cr, "QUARRIN", 56, 30, 17, true, {0.96, 0.93, 0.86, 1});
  Label(cr, "ARCADE", 57, 44, 10, false, {0.85, 0.62, 0.25, 1});
}

// Help and story background: a dim survey map, calm enough to read text anywhere.
ART_IMAGE(DrawHelpBackground, "Media/GFX/*elp_background.jpg", 1024, 768) {
  cairo_t* cr = img.cr;
  TNoise height(7001), paper(7002);
  PaintPixels(img.surface, 0, 0, 1024, 768, [&](double x, double y) {
    double hgt = height.Fractal(x, y, 260, 5);
    // A contour line lies where height * 18 has a fraction of 0.5, so lines are 1/18 of height
    // apart. Height 0.25 gives 4.5 and a full line; 0.26 gives 4.68, which is 0.18 off, beyond the
    // 0.06 fade, and no line.
    double contour = std::fabs(std::fmod(hgt * 18, 1.0) - 0.5);
    double line = 1 - SmoothStep(0.0, 0.06, contour);
    double p = paper.Fractal(x, y, 30, 3);
    TColour base = Mix(Rgb(30, 44, 52), Rgb(44, 58, 60), hgt);
    base = Scale(base, 0.9 + 0.2 * p);
    // Vignette: a corner is 640 px from the centre, so d is 1 there and the factor falls to 0.6,
    // against 1.1 in the middle.
    double d = std::hypot(x - 512, y - 384) / 640;
    base = Scale(base, 1.1 - 0.5 * d * d);
    return Mix(base, Rgb(96, 130, 128), line * 0.35);
  });
  cairo_set_line_width(cr, 1);
  cairo_set_source_rgba(cr, 0.6, 0.8, 0.8, 0.08);
  for (double x = 0.5; x < 1024; x += 64) {
    cairo_move_to(cr, x, 0);
    cairo_line_to(cr, x, 768);
  }
  for (double y = 0.5; y < 768; y += 64) {
    cairo_move_to(cr, 0, y);
    cairo_line_to(cr, 1024, y);
  }
  // One stroke for the whole grid, so crossings are not blended twice and stay as faint as the
  // lines.
  cairo_stroke(cr);
}

// Loading trough: the marker hops across x 36..266, y 40..60.
ART_IMAGE(DrawLoadingFrame, "Media/GFX/loading.png", 300, 80) {
  cairo_t* cr = img.cr;
  BevelPlate(cr, 2, 14, 296, 64, 12, {0.24, 0.26, 0.24, 1}, 2.5, 0.4);
  Grain(img.surface, 6, 18, 288, 56, 7101, 0.3);
  HazardStripes(cr, 14, 22, 12, 48, 6, {0.75, 0.6, 0.12, 1}, {0.08, 0.08, 0.07, 1});
  HazardStripes(cr, 274, 22, 12, 48, 6, {0.75, 0.6, 0.12, 1}, {0.08, 0.08, 0.07, 1});
  Recess(cr, 30, 34, 242, 32, 6, {0.04, 0.05, 0.05, 1}, 2.5);
  // Nineteen ticks 12.2 px apart, offset by 5, half the marker's 10 px width. A marker whose left
  // edge is at 36 + 12.2 * 18 = 255.6 ends at 265.6, just inside the lane.
  for (int k = 0; k <= 18; ++k) {
    double x = 36 + 12.2 * k + 5;
    cairo_rectangle(cr, std::round(x) - 0.5, 62, 1, 2);
    cairo_set_source_rgba(cr, 0.75, 0.62, 0.3, 0.5);
    cairo_fill(cr);
  }
  // A tab on top so the plate reads as hung under the title.
  BevelPlate(cr, 110, 2, 80, 16, 4, Scale(Olive, 0.9), 1.5, 0.4);
  Rivet(cr, 122, 10, 2.5);
  Rivet(cr, 178, 10, 2.5);
}

ART_IMAGE(DrawLoadingMarker, "Media/GFX/loading2.png", 10, 20) {
  cairo_t* cr = img.cr;
  // The 1 px outline is centred on this path, so the inset of 1 keeps it inside the 10 x 20 image.
  RoundedRect(cr, 1, 1, 8, 18, 3);
  cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, 10, 0);
  AddStop(p, 0, {0.9, 0.5, 0.08, 1});
  AddStop(p, 0.45, {1, 0.95, 0.6, 1});
  AddStop(p, 1, {0.85, 0.45, 0.05, 1});
  cairo_set_source(cr, p);
  cairo_fill_preserve(cr);
  cairo_pattern_destroy(p);
  cairo_set_line_width(cr, 1);
  cairo_set_source_rgba(cr, 0.3, 0.12, 0, 0.9);
  cairo_stroke(cr);
}

}  // namespace art::ui
