/*
 * Drawing helpers for interface images: text, plates, recesses, rivets, surface grain and simple
 * shapes. For captions, FitSize picks a size, LabelInBox turns the box into a baseline position,
 * and Label builds the glyph path and paints it. The painting helpers save and restore the cairo
 * state around their work, but cairo does not save the current path, so many of them clear it
 * first. SelectFont, TextPath, PolygonPath and StarPath deliberately leave their font or path
 * behind for the caller. Grain and MaskToShape work on a whole surface instead of a context.
 */
#include "ui_common.h"

#include <algorithm>
#include <cmath>

namespace art::ui {

// The font stays selected after the call. TextWidth and TextPath use whatever font is current, so
// this has to come before them.
void SelectFont(cairo_t* cr, double size, bool bold) {
  cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL,
                         bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
  cairo_set_font_size(cr, size);
}

double TextWidth(cairo_t* cr, const std::string& text) {
  cairo_text_extents_t e;
  cairo_text_extents(cr, text.c_str(), &e);
  // The advance, not the ink width: it includes the space around the glyphs, and trailing blanks
  // count.
  return e.x_advance;
}

// Here y is the baseline and x the left end, middle or right end of the text, by align. A text 40
// wide, centred at x 100, starts at 80.
void TextPath(cairo_t* cr, const std::string& text, double x, double y, TAlign align) {
  double w = TextWidth(cr, text);
  if (align == TAlign::Centre) x -= w / 2;
  if (align == TAlign::Right) x -= w;
  cairo_move_to(cr, x, y);
  cairo_text_path(cr, text.c_str());
}

void Label(cairo_t* cr, const std::string& text, double x, double y, double size, bool bold,
           const TColour& fill, TAlign align, double haloWidth, const TColour& halo) {
  cairo_save(cr);
  SelectFont(cr, size, bold);
  cairo_new_path(cr);
  TextPath(cr, text, x, y, align);
  if (haloWidth > 0) {
    SetSource(cr, halo);
    cairo_set_line_width(cr, haloWidth);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    // The halo goes first and keeps the path for the fill, which then covers the inner half of the
    // stroke: a width of 2.4 shows about 1.2 px around the letters.
    cairo_stroke_preserve(cr);
  }
  SetSource(cr, fill);
  cairo_fill(cr);
  cairo_restore(cr);
}

void LabelInBox(cairo_t* cr, const std::string& text, double x, double y, double w, double h,
                double size, bool bold, const TColour& fill, double haloWidth,
                const TColour& halo) {
  cairo_save(cr);
  SelectFont(cr, size, bold);
  cairo_text_extents_t e;
  cairo_text_extents(cr, text.c_str(), &e);
  // Cap height of the face rather than the ink, so "Yes" and "No" sit on one line.
  cairo_text_extents_t cap;
  cairo_text_extents(cr, "H", &cap);
  // Centres the ink, so the left bearing is taken off. With w 180, ink 100 wide and a bearing of
  // 2, the origin is x + 38 and the ink starts at x + 40.
  double tx = x + (w - e.width) / 2 - e.x_bearing;
  // The baseline lies half a cap height below the middle: h 28 and caps 14 tall give y + 21, with
  // the letters between 7 and 21.
  double ty = y + (h + cap.height) / 2;
  cairo_restore(cr);
  // The position is already resolved, hence Left; rounding puts the origin on whole pixels.
  Label(cr, text, std::round(tx), std::round(ty), size, bold, fill, TAlign::Left, haloWidth, halo);
}

double FitSize(cairo_t* cr, const std::string& text, double maxWidth, double maxSize, bool bold) {
  cairo_save(cr);
  double size = maxSize;
  // Tries sizes downwards in half steps and stops at the first that fits. At 6 or below it gives
  // up without measuring, so a very long text may still be wider than maxWidth.
  for (; size > 6; size -= 0.5) {
    SelectFont(cr, size, bold);
    if (TextWidth(cr, text) <= maxWidth) break;
  }
  cairo_restore(cr);
  return size;
}

void BevelPlate(cairo_t* cr, double x, double y, double w, double h, double radius,
                const TColour& base, double bevel, double contrast) {
  cairo_save(cr);
  cairo_new_path(cr);
  RoundedRect(cr, x, y, w, h, radius);
  FillLit(cr, x, y, x + w * 0.25, y + h, base, contrast);
  cairo_new_path(cr);
  // Rims: light along the top and left, dark along the bottom and right.
  double b = bevel;
  cairo_set_line_width(cr, b);
  // A stroke is centred on its path, so moving the path in by half the bevel keeps the rim inside
  // the plate. The radius shrinks equally: 7 with a bevel of 2.5 becomes 5.75.
  RoundedRect(cr, x + b / 2, y + b / 2, w - b, h - b, std::max(0.0, radius - b / 2));
  cairo_pattern_t* p = cairo_pattern_create_linear(x, y, x + w * 0.3, y + h);
  AddStop(p, 0.0, WithAlpha(Scale(base, 2.0), 0.85));
  // Fully transparent halfway, so the light rim fades out before the dark one begins.
  AddStop(p, 0.5, WithAlpha(base, 0.0));
  AddStop(p, 1.0, {0, 0, 0, 0.7});
  cairo_set_source(cr, p);
  cairo_stroke(cr);
  cairo_pattern_destroy(p);
  // The half pixel offset lets a 1 px line fill exactly one pixel row when the plate has whole
  // coordinates.
  RoundedRect(cr, x + 0.5, y + 0.5, w - 1, h - 1, radius);
  cairo_set_line_width(cr, 1);
  cairo_set_source_rgba(cr, 0, 0, 0, 0.85);
  cairo_stroke(cr);
  cairo_restore(cr);
}

void Recess(cairo_t* cr, double x, double y, double w, double h, double radius, const TColour& base,
            double depth) {
  cairo_save(cr);
  cairo_new_path(cr);
  RoundedRect(cr, x, y, w, h, radius);
  // Darker at the top than at the bottom, which makes the surface look sunk.
  cairo_pattern_t* body = cairo_pattern_create_linear(x, y, x, y + h);
  AddStop(body, 0, Scale(base, 0.75));
  AddStop(body, 1, Scale(base, 1.05));
  cairo_set_source(cr, body);
  cairo_fill(cr);
  cairo_pattern_destroy(body);
  // Inner shadow from the upper rim.
  for (int i = 0; i < static_cast<int>(depth * 2); ++i) {
    // Each ring lies half a pixel further in and is fainter. A depth of 2 gives four rings with
    // alpha 0.45, 0.34, 0.23 and 0.11.
    double t = i / (depth * 2);
    RoundedRect(cr, x + 0.5 + i * 0.5, y + 0.5 + i * 0.5, w - 1 - i, h - 1 - i,
                std::max(0.0, radius - i * 0.5));
    cairo_set_line_width(cr, 1);
    cairo_set_source_rgba(cr, 0, 0, 0, 0.45 * (1 - t));
    cairo_stroke(cr);
  }
  // Light catch on the lower edge.
  cairo_move_to(cr, x + radius, y + h - 0.5);
  cairo_line_to(cr, x + w - radius, y + h - 0.5);
  cairo_set_source_rgba(cr, 1, 1, 1, 0.22);
  cairo_stroke(cr);
  cairo_restore(cr);
}

void Rivet(cairo_t* cr, double x, double y, double r, const TColour& base) {
  cairo_save(cr);
  cairo_new_path(cr);
  // The shadow is shifted down and right, away from the highlight set up and left in the gradient
  // below.
  cairo_arc(cr, x + r * 0.35, y + r * 0.45, r * 1.1, 0, 2 * M_PI);
  cairo_set_source_rgba(cr, 0, 0, 0, 0.45);
  cairo_fill(cr);
  cairo_pattern_t* p = cairo_pattern_create_radial(x - r * 0.4, y - r * 0.4, r * 0.1, x, y, r);
  AddStop(p, 0, Scale(base, 1.8));
  AddStop(p, 0.6, base);
  AddStop(p, 1, Scale(base, 0.45));
  cairo_arc(cr, x, y, r, 0, 2 * M_PI);
  cairo_set_source(cr, p);
  cairo_fill(cr);
  cairo_pattern_destroy(p);
  cairo_restore(cr);
}

void RivetRow(cairo_t* cr, double x, double y, double w, double h, double inset, double step,
              double r) {
  // The step is a wish: the number of gaps is rounded and the rivets spread evenly. With w 200,
  // inset 10 and step 50, 3.6 becomes 4 gaps of 45. At least one gap keeps the corners and avoids
  // dividing by zero.
  int nx = std::max(1, static_cast<int>(std::round((w - 2 * inset) / step)));
  int ny = std::max(1, static_cast<int>(std::round((h - 2 * inset) / step)));
  for (int i = 0; i <= nx; ++i) {
    double px = x + inset + (w - 2 * inset) * i / nx;
    Rivet(cr, px, y + inset, r);
    Rivet(cr, px, y + h - inset, r);
  }
  // Skips both ends, since the rows above already placed the corner rivets.
  for (int j = 1; j < ny; ++j) {
    double py = y + inset + (h - 2 * inset) * j / ny;
    Rivet(cr, x + inset, py, r);
    Rivet(cr, x + w - inset, py, r);
  }
}

void Grain(cairo_surface_t* s, int x, int y, int w, int h, uint32_t seed, double strength) {
  TNoise n(seed);
  TNoise brush(seed + 17);
  // Cairo must finish pending drawing before the pixels are touched directly, and be told
  // afterwards that they changed. The code reads 32-bit pixels with alpha in the top byte.
  cairo_surface_flush(s);
  unsigned char* data = cairo_image_surface_get_data(s);
  int stride = cairo_image_surface_get_stride(s);
  int sw = cairo_image_surface_get_width(s), sh = cairo_image_surface_get_height(s);
  for (int py = std::max(0, y); py < std::min(sh, y + h); ++py) {
    auto* row = reinterpret_cast<uint32_t*>(data + py * stride);
    for (int px = std::max(0, x); px < std::min(sw, x + w); ++px) {
      uint32_t p = row[px];
      uint32_t a = p >> 24;
      if (a == 0) continue;
      double v = n.Fractal(px, py, 24, 4) - 0.5;
      // Stretched along x and changing quickly with y, so it gives horizontal streaks like brushed
      // metal.
      double b = brush.Value(px / 60.0, py * 1.3) - 0.5;
      double f = 1 + (v * 0.6 + b * 0.4) * strength * 0.9;
      uint32_t out = a << 24;
      for (int k = 0; k < 24; k += 8) {
        double c = ((p >> k) & 255) * f;
        // Colours are premultiplied and may not exceed alpha: with alpha 128, a channel of 120
        // brightened by 1.1 is held at 128, not 132.
        out |= static_cast<uint32_t>(std::clamp(c, 0.0, static_cast<double>(a))) << k;
      }
      row[px] = out;
    }
  }
  cairo_surface_mark_dirty(s);
}

// Erases everything outside the shape. The callback needs only to leave a path; the fill happens
// here.
void MaskToShape(cairo_surface_t* s, const std::function<void(cairo_t*)>& shape) {
  int w = cairo_image_surface_get_width(s), h = cairo_image_surface_get_height(s);
  cairo_surface_t* mask = cairo_image_surface_create(CAIRO_FORMAT_A8, w, h);
  cairo_t* mc = cairo_create(mask);
  cairo_new_path(mc);
  shape(mc);
  cairo_set_source_rgba(mc, 0, 0, 0, 1);
  cairo_fill(mc);
  cairo_destroy(mc);
  // The masked picture is built on a second surface, because drawing s over itself could not
  // remove anything.
  cairo_surface_t* copy = NewSurface(w, h);
  cairo_t* cc = cairo_create(copy);
  cairo_set_source_surface(cc, s, 0, 0);
  cairo_mask_surface(cc, mask, 0, 0);
  cairo_destroy(cc);
  cairo_t* sc = cairo_create(s);
  // SOURCE replaces pixels, transparent ones included; the default operator would leave the old
  // picture outside the shape.
  cairo_set_operator(sc, CAIRO_OPERATOR_SOURCE);
  cairo_set_source_surface(sc, copy, 0, 0);
  cairo_paint(sc);
  cairo_destroy(sc);
  cairo_surface_destroy(copy);
  cairo_surface_destroy(mask);
}

void HazardStripes(cairo_t* cr, double x, double y, double w, double h, double band,
                   const TColour& a, const TColour& b) {
  cairo_save(cr);
  cairo_rectangle(cr, x, y, w, h);
  cairo_clip(cr);
  SetSource(cr, a);
  cairo_paint(cr);
  SetSource(cr, b);
  // Stripes lean right by h on the way up, so the first starts h to the left to cover the top left
  // corner. A band of 10 repeats every 20, leaving 10 of the ground colour between. The band must
  // be above zero or the loop never ends.
  for (double s = x - h; s < x + w + h; s += band * 2) {
    cairo_move_to(cr, s, y + h);
    cairo_line_to(cr, s + band, y + h);
    cairo_line_to(cr, s + band + h, y);
    cairo_line_to(cr, s + h, y);
    cairo_close_path(cr);
  }
  cairo_fill(cr);
  cairo_restore(cr);
}

void PolygonPath(cairo_t* cr, std::initializer_list<std::pair<double, double>> points) {
  cairo_new_path(cr);
  // With no current point, the first cairo_line_to acts as a move.
  for (const auto& [x, y] : points) cairo_line_to(cr, x, y);
  cairo_close_path(cr);
}

void EllipseGlow(cairo_t* cr, double cx, double cy, double rx, double ry, const TColour& inner,
                 double power) {
  cairo_save(cr);
  cairo_translate(cr, cx, cy);
  // Widens a circle of radius ry into the ellipse: rx 30 and ry 10 stretch x threefold. ry must
  // not be zero.
  cairo_scale(cr, rx / ry, 1);
  SoftGlow(cr, 0, 0, ry, inner, power);
  cairo_restore(cr);
}

// Adds to the current path instead of clearing it, so several stars can be filled at once.
void StarPath(cairo_t* cr, double cx, double cy, double outer, double inner, double rotation) {
  cairo_new_sub_path(cr);
  for (int i = 0; i < 10; ++i) {
    // Ten corners, 36 degrees apart, alternate between outer and inner radius; the quarter turn
    // back makes the first point face up at rotation 0.
    double a = rotation - M_PI / 2 + i * M_PI / 5;
    double r = i % 2 ? inner : outer;
    cairo_line_to(cr, cx + r * std::cos(a), cy + r * std::sin(a));
  }
  cairo_close_path(cr);
}

}  // namespace art::ui
