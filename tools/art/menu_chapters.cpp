// Chapter pictures of the play page, the campaign medals and the controls hints.
#include "registry.h"
#include "ui_common.h"

#include <cmath>

namespace art::ui {
namespace {

// Frames a chapter miniature with a thin bevelled border.
void TileFrame(cairo_t* cr, int w, int h) {
  // This 2-pixel stroke covers the outer two pixels of each side. The black 1-pixel line drawn
  // afterwards takes the outermost one, so the gradient survives as a single pixel inside a dark
  // edge.
  cairo_set_line_width(cr, 2);
  cairo_rectangle(cr, 1, 1, w - 2, h - 2);
  cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, w * 0.4, h);
  AddStop(p, 0, {0.9, 0.85, 0.7, 1});
  AddStop(p, 1, {0.25, 0.2, 0.12, 1});
  cairo_set_source(cr, p);
  cairo_stroke(cr);
  cairo_pattern_destroy(p);
  cairo_rectangle(cr, 0.5, 0.5, w - 1, h - 1);
  cairo_set_line_width(cr, 1);
  cairo_set_source_rgb(cr, 0, 0, 0);
  cairo_stroke(cr);
}

// A small tank from above, pointing up, for the chapter miniatures.
void TinyTank(cairo_t* cr, double x, double y, double angle, const TColour& body) {
  cairo_save(cr);
  // From here the tank's centre is the origin and its barrel points to negative y. A positive
  // angle turns clockwise because y grows downward, so M_PI / 2 points right.
  cairo_translate(cr, x, y);
  cairo_rotate(cr, angle);
  cairo_rectangle(cr, -5, -6, 10, 12);
  cairo_set_source_rgba(cr, 0, 0, 0, 0.4);
  cairo_fill(cr);
  cairo_rectangle(cr, -5.5, -6.5, 3, 12);
  cairo_rectangle(cr, 2.5, -6.5, 3, 12);
  cairo_set_source_rgb(cr, 0.12, 0.12, 0.1);
  cairo_fill(cr);
  cairo_rectangle(cr, -3, -5, 6, 10);
  SetSource(cr, body);
  cairo_fill(cr);
  cairo_arc(cr, 0, 0.5, 2.3, 0, 2 * M_PI);
  SetSource(cr, Scale(body, 0.7));
  cairo_fill(cr);
  // The barrel sets no colour: cairo_fill clears the path but keeps the source, so it takes the
  // darker shade of the turret above.
  cairo_rectangle(cr, -0.6, -9, 1.2, 8);
  cairo_fill(cr);
  cairo_restore(cr);
}

// Paints the whole picture through fn, which gets the pixel position and a fractal noise value n
// made from seed. It covers the full area, so a tile has to call it before drawing anything else.
void Noisy(TArtImage& img, uint32_t seed,
           const std::function<TColour(double x, double y, double n)>& fn) {
  TNoise n(seed);
  PaintPixels(img.surface, 0, 0, img.width, img.height,
              [&](double x, double y) { return fn(x, y, n.Fractal(x, y, 10, 4)); });
}

}  // namespace

ART_IMAGE(DrawJungleTile, "Media/GFX/jungle.jpg", 54, 46) {
  cairo_t* cr = img.cr;
  TNoise river(811);
  Noisy(img, 810, [&](double x, double y, double n) {
    // The centre of the river depends on y alone: the sine swings it between 10 and 30 and a
    // separate noise shifts it further. The distance d runs along the row, giving water within 4
    // pixels of the centre and a strip of bank from 4 to 6 on both sides.
    double rx = 20 + 10 * std::sin(y / 9.0) + 4 * river.Value(y / 8, 0);
    double d = std::fabs(x - rx);
    if (d < 4) return Mix(Rgb(40, 92, 96), Rgb(70, 130, 120), n);
    if (d < 6) return Rgb(92, 80, 44);
    double canopy = SmoothStep(0.35, 0.7, n);
    return Mix(Rgb(22, 70, 24), Rgb(92, 150, 48), canopy);
  });
  TRandom r(812);
  for (int i = 0; i < 22; ++i) {
    // Separate declarators are evaluated left to right, so x takes its random number before y. Two
    // draws inside one argument list would have no fixed order, and the picture could differ
    // between compilers.
    double x = r.Uniform(0, 54), y = r.Uniform(0, 46);
    SoftGlow(cr, x, y, r.Uniform(3, 6), {0.45, 0.75, 0.25, 0.6}, 1.5);
  }
  TinyTank(cr, 40, 30, 0.3, Rgb(120, 140, 70));
  TileFrame(cr, 54, 46);
}

ART_IMAGE(DrawCityTile, "Media/GFX/city.jpg", 54, 46) {
  cairo_t* cr = img.cr;
  Noisy(img, 820, [&](double, double, double n) { return Scale(Rgb(70, 72, 74), 0.85 + 0.3 * n); });
  // Blocks of houses between two streets.
  const double blocks[][4] = {
      {3, 3, 18, 14}, {26, 3, 25, 14}, {3, 24, 18, 19}, {26, 24, 12, 19}, {41, 24, 10, 9}};
  TRandom r(821);
  // A block is x, y, width, height. The upper row ends at 3 + 14 = 17 and the lower row starts at
  // 24, so the street between them has its middle at 20.5, where the dashed line and the tank go.
  // Change these together.
  for (const auto& b : blocks) {
    cairo_rectangle(cr, b[0] + 1.5, b[1] + 1.5, b[2], b[3]);
    cairo_set_source_rgba(cr, 0, 0, 0, 0.5);
    cairo_fill(cr);
    cairo_rectangle(cr, b[0], b[1], b[2], b[3]);
    bool brick = r.Uniform() < 0.5;
    SetSource(cr, brick ? Rgb(150, 70, 52) : Rgb(120, 122, 126));
    cairo_fill(cr);
    cairo_rectangle(cr, b[0] + 2, b[1] + 2, b[2] - 4, b[3] - 4);
    SetSource(cr, brick ? Rgb(120, 56, 42) : Rgb(98, 100, 104));
    cairo_fill(cr);
  }
  cairo_set_source_rgba(cr, 0.9, 0.85, 0.4, 0.8);
  cairo_set_line_width(cr, 0.8);
  cairo_set_dash(cr, (const double[]){3, 3}, 2, 0);
  cairo_move_to(cr, 0, 20.5);
  cairo_line_to(cr, 54, 20.5);
  cairo_stroke(cr);
  // The dash pattern stays in the context until it is cleared; without this the border strokes of
  // TileFrame would come out dashed.
  cairo_set_dash(cr, nullptr, 0, 0);
  TinyTank(cr, 12, 20.5, M_PI / 2, Rgb(110, 116, 90));
  TileFrame(cr, 54, 46);
}

ART_IMAGE(DrawWinterTile, "Media/GFX/winter.jpg", 54, 46) {
  cairo_t* cr = img.cr;
  Noisy(img, 830, [&](double x, double y, double n) {
    // Dividing the x distance by 1.3 stretches the circle into an ellipse: a limit of 11 reaches
    // 14.3 pixels sideways and 11 up and down from (36, 16).
    double ice = std::hypot((x - 36) / 1.3, y - 16);
    if (ice < 11) return Mix(Rgb(120, 170, 210), Rgb(190, 225, 245), n);
    return Mix(Rgb(196, 210, 226), Rgb(246, 250, 255), n);
  });
  TRandom r(831);
  for (int i = 0; i < 7; ++i) {
    // A tree reaches 4 pixels to each side, 6 up and 3 down, so these ranges keep it inside the 54
    // x 46 picture: x from 0 to 28, y from 0 to 45.
    double x = r.Uniform(4, 24), y = r.Uniform(6, 42);
    cairo_move_to(cr, x, y - 6);
    cairo_line_to(cr, x + 4, y + 3);
    cairo_line_to(cr, x - 4, y + 3);
    cairo_close_path(cr);
    cairo_set_source_rgb(cr, 0.12, 0.3, 0.24);
    cairo_fill(cr);
    cairo_arc(cr, x - 1, y - 1, 1.4, 0, 2 * M_PI);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.8);
    cairo_fill(cr);
  }
  TinyTank(cr, 40, 36, -0.4, Rgb(220, 224, 226));
  TileFrame(cr, 54, 46);
}

ART_IMAGE(DrawDesertTile, "Media/GFX/desert.jpg", 54, 46) {
  cairo_t* cr = img.cr;
  Noisy(img, 840, [&](double x, double y, double n) {
    // Half of x added to y tilts the wave across the picture, and the noise shifts its phase so
    // the dunes bend instead of running as straight bands. The result lies between 0 and 1.
    double dune = 0.5 + 0.5 * std::sin((x * 0.5 + y) / 5.0 + n * 3);
    return Mix(Rgb(176, 128, 64), Rgb(232, 196, 124), 0.4 * dune + 0.6 * n);
  });
  cairo_rectangle(cr, 30, 6, 14, 11);
  cairo_set_source_rgba(cr, 0, 0, 0, 0.4);
  cairo_fill(cr);
  cairo_rectangle(cr, 29, 5, 13, 10);
  SetSource(cr, Rgb(204, 170, 112));
  cairo_fill(cr);
  cairo_rectangle(cr, 31, 7, 9, 6);
  SetSource(cr, Rgb(170, 136, 84));
  cairo_fill(cr);
  TinyTank(cr, 16, 32, 0.9, Rgb(150, 120, 70));
  TileFrame(cr, 54, 46);
}

// Turns a medal's place on the page into a position inside its picture by subtracting drawX and
// drawY. The 2 taken off y cancels the 2 that MedalRibbonPath adds, so the ribbon's top edge lands
// on MedalRibbonTopY. Sizes are rounded up so that a fractional edge is not cut off. The place
// must be a valid index into MedalPlaces.
TMedalFrame MedalFrame(int place) {
  const TMedalPlace& p = MedalPlaces[place];
  const double centre = MedalFirstCentreX + MedalPlaceWidth * place;
  const double x = centre - p.medalW / 2 - p.drawX, y = MedalRibbonTopY - 2 - p.drawY;
  return {x, y, static_cast<int>(std::ceil(x + p.medalW)),
          static_cast<int>(std::ceil(y + p.medalH))};
}

// The body is set from the bottom up: its centre is h - r - 4, which leaves 4 pixels below it for
// the shadow. A round medal 100 high has its centre at 62 and its lower edge at 96.
TMedalShape MedalShape(double w, double h, bool grand) {
  const double r = grand ? 44 : 34;
  return {w / 2, grand ? 56.0 : 44.0, grand ? 46.0 : 44.0, r, h - r - 4, grand};
}

void MedalRibbonPath(cairo_t* cr, const TMedalShape& m, double x, double y) {
  cairo_move_to(cr, x + m.cx - m.ribbonW / 2, y + 2);
  cairo_line_to(cr, x + m.cx + m.ribbonW / 2, y + 2);
  cairo_line_to(cr, x + m.cx + m.ribbonW / 2, y + m.ribbonH);
  cairo_line_to(cr, x + m.cx, y + m.ribbonH + 10);
  cairo_line_to(cr, x + m.cx - m.ribbonW / 2, y + m.ribbonH);
  cairo_close_path(cr);
}

void MedalBodyPath(cairo_t* cr, const TMedalShape& m, double x, double y, double rr) {
  const double cx = x + m.cx, cy = y + m.cy;
  cairo_new_sub_path(cr);
  if (m.grand) {
    for (int i = 0; i < 32; ++i) {
      double a = -M_PI / 2 + i * M_PI / 16;
      double k = i % 2 ? 0.78 : 1.0;
      cairo_line_to(cr, cx + rr * k * std::cos(a), cy + rr * k * std::sin(a));
    }
    cairo_close_path(cr);
  } else {
    cairo_arc(cr, cx, cy, rr, 0, 2 * M_PI);
    cairo_close_path(cr);
  }
}

namespace {

// Colours of one medal. The first stripe colour fills the whole ribbon, the second paints the four
// outer bands and the third the middle one.
struct TMedalStyle {
  TColour metal;
  TColour stripes[3];
  // Number of pips drawn near the lower rim; the outline of the body follows the grand flag of the
  // place.
  int points;  // 0 = round medal with a star
};

// A medal on a ribbon; the ribbon takes the top, the medal hangs below it.
void Medal(TArtImage& img, const TMedalStyle& s, int place) {
  cairo_t* cr = img.cr;
  const TMedalPlace& where = MedalPlaces[place];
  const TMedalFrame frame = MedalFrame(place);
  const bool grand = where.grand;
  const TMedalShape shape = MedalShape(where.medalW, where.medalH, grand);
  // This shift stays in force for the rest of the drawing, so all later coordinates count from the
  // medal's own corner.
  cairo_translate(cr, frame.medalX, frame.medalY);
  const double cx = shape.cx, ribbonW = shape.ribbonW, ribbonH = shape.ribbonH;
  const double r = shape.r, cy = shape.cy;
  // Ribbon with a fold at the bottom.
  cairo_save(cr);
  MedalRibbonPath(cr, shape, 0, 0);
  // Keeping the path lets the next fill use it. With the clip set, the stripes may be plain
  // rectangles and the fold a full paint; the later restore lifts the clip, or ring and body would
  // be cut to the ribbon.
  cairo_clip_preserve(cr);
  SetSource(cr, s.stripes[0]);
  cairo_fill(cr);
  for (int i = 0; i < 5; ++i) {
    // Seven equal bands put the middle stripe in the centre: on a ribbon 56 wide a band is 8, and
    // stripe 2 covers 24 to 32.
    double band = ribbonW / 7;
    cairo_rectangle(cr, cx - ribbonW / 2 + band * (i + 1), 0, band * (i == 2 ? 1 : 0.6),
                    ribbonH + 12);
    SetSource(cr, s.stripes[i == 2 ? 2 : 1]);
    cairo_fill(cr);
  }
  cairo_pattern_t* fold = cairo_pattern_create_linear(cx - ribbonW / 2, 0, cx + ribbonW / 2, 0);
  AddStop(fold, 0, {0, 0, 0, 0.35});
  AddStop(fold, 0.3, {1, 1, 1, 0.12});
  AddStop(fold, 0.6, {0, 0, 0, 0});
  AddStop(fold, 1, {0, 0, 0, 0.4});
  cairo_set_source(cr, fold);
  cairo_paint(cr);
  cairo_pattern_destroy(fold);
  cairo_restore(cr);
  // Ring and link.
  cairo_arc(cr, cx, ribbonH + 8, 5, 0, 2 * M_PI);
  cairo_set_line_width(cr, 2.5);
  SetSource(cr, Scale(s.metal, 0.8));
  cairo_stroke(cr);
  // Drop shadow of the medal.
  cairo_surface_t* sh = NewSurface(img.width, img.height);
  cairo_t* sc = cairo_create(sh);
  cairo_arc(sc, cx + 2, cy + 3, r, 0, 2 * M_PI);
  cairo_set_source_rgb(sc, 0, 0, 0);
  cairo_fill(sc);
  cairo_destroy(sc);
  Blur(sh, 3);
  // The shadow was drawn in medal coordinates, so it goes to 0, 0 and the translation above moves
  // it into place. Adding the frame offset here would shift it twice.
  cairo_set_source_surface(cr, sh, 0, 0);
  cairo_paint_with_alpha(cr, 0.6);
  cairo_surface_destroy(sh);
  // Body: a star burst for the grand medal, a disc for the others.
  auto body = [&](double rr) {
    cairo_new_path(cr);
    MedalBodyPath(cr, shape, 0, 0, rr);
  };
  body(r);
  // The small bright circle sits up and to the left of the centre but wholly inside the outer one,
  // so the gradient covers the body. The outer radius of 1.1 r keeps the rim short of the darkest
  // stop.
  cairo_pattern_t* m =
      cairo_pattern_create_radial(cx - r * 0.4, cy - r * 0.5, r * 0.1, cx, cy, r * 1.1);
  AddStop(m, 0, Scale(s.metal, 1.7));
  AddStop(m, 0.5, s.metal);
  AddStop(m, 1, Scale(s.metal, 0.45));
  cairo_set_source(cr, m);
  cairo_fill_preserve(cr);
  cairo_pattern_destroy(m);
  cairo_set_line_width(cr, 1);
  cairo_set_source_rgba(cr, 0, 0, 0, 0.7);
  cairo_stroke(cr);
  // Inner raised ring.
  cairo_arc(cr, cx, cy, r * 0.72, 0, 2 * M_PI);
  cairo_set_line_width(cr, 2);
  SetSource(cr, Scale(s.metal, 0.6));
  cairo_stroke(cr);
  // Only the quarter from left to top is lit, matching the highlight of the body.
  cairo_arc(cr, cx - 0.8, cy - 0.8, r * 0.72, M_PI, 1.5 * M_PI);
  SetSource(cr, Scale(s.metal, 1.6));
  cairo_set_line_width(cr, 1);
  cairo_stroke(cr);
  // Star, enamel for the grand medal.
  StarPath(cr, cx + 1.2, cy + 1.6, r * 0.62, r * 0.25);
  cairo_set_source_rgba(cr, 0, 0, 0, 0.5);
  cairo_fill(cr);
  StarPath(cr, cx, cy, r * 0.62, r * 0.25);
  cairo_pattern_t* st =
      cairo_pattern_create_linear(cx - r * 0.5, cy - r * 0.6, cx + r * 0.5, cy + r * 0.6);
  TColour face = grand ? TColour{0.8, 0.1, 0.08, 1} : Scale(s.metal, 1.25);
  AddStop(st, 0, Scale(face, 1.5));
  AddStop(st, 1, Scale(face, 0.65));
  cairo_set_source(cr, st);
  cairo_fill_preserve(cr);
  cairo_pattern_destroy(st);
  cairo_set_source_rgba(cr, 0, 0, 0, 0.6);
  cairo_set_line_width(cr, 0.8);
  cairo_stroke(cr);
  if (grand) {
    cairo_arc(cr, cx, cy, r * 0.16, 0, 2 * M_PI);
    SetSource(cr, Scale(s.metal, 1.5));
    cairo_fill(cr);
  }
  // Chapter numeral below the star's centre as small pips.
  for (int i = 0; i < s.points; ++i) {
    // Dividing by 2.0 keeps the half step that centres an even count: two pips sit at -3.5 and
    // 3.5, three at -7, 0 and 7. With a count of 0 the loop draws nothing.
    double px = cx + (i - (s.points - 1) / 2.0) * 7;
    cairo_arc(cr, px, cy + r * 0.86, 2, 0, 2 * M_PI);
    SetSource(cr, Scale(s.metal, 1.6));
    cairo_fill(cr);
  }
}

// Uses the same MedalFrame as Medal does, so the registered picture size and the drawing offset
// cannot drift apart.
TSize MedalSize(int place) {
  const TMedalFrame frame = MedalFrame(place);
  return {frame.width, frame.height};
}

}  // namespace

// The index appears three times, for the file, the size and the drawing, and has to be the same in
// all of them.
ART_IMAGE_SIZE(DrawMedal1, MedalPlaces[0].file, [](const TArtImage&) { return MedalSize(0); }) {
  Medal(img, {{0.72, 0.45, 0.22, 1}, {Rgb(40, 110, 40), Rgb(220, 200, 120), Rgb(20, 60, 20)}, 1},
        0);
}
ART_IMAGE_SIZE(DrawMedal2, MedalPlaces[1].file, [](const TArtImage&) { return MedalSize(1); }) {
  Medal(img, {{0.70, 0.72, 0.74, 1}, {Rgb(110, 40, 36), Rgb(200, 200, 200), Rgb(60, 60, 64)}, 2},
        1);
}
ART_IMAGE_SIZE(DrawMedal3, MedalPlaces[2].file, [](const TArtImage&) { return MedalSize(2); }) {
  Medal(img, {{0.85, 0.68, 0.25, 1}, {Rgb(40, 80, 150), Rgb(235, 240, 250), Rgb(20, 40, 90)}, 3},
        2);
}
ART_IMAGE_SIZE(DrawMedalComplete, MedalPlaces[3].file,
               [](const TArtImage&) { return MedalSize(3); }) {
  Medal(img, {{0.92, 0.74, 0.28, 1}, {Rgb(150, 24, 20), Rgb(240, 210, 110), Rgb(24, 24, 24)}, 0},
        3);
}

namespace {

// One key cap with its label or arrow.
void Key(cairo_t* cr, double x, double y, double w, double h, const std::string& label,
         double arrow = NAN) {
  // The surface starts at the picture's origin, so the shadow uses the same coordinates as the
  // key. The extra 6 pixels hold its offset and the blur.
  cairo_surface_t* s = NewSurface(static_cast<int>(x + w + 6), static_cast<int>(y + h + 6));
  cairo_t* sc = cairo_create(s);
  RoundedRect(sc, x + 2, y + 3, w, h, 4);
  cairo_set_source_rgb(sc, 0, 0, 0);
  cairo_fill(sc);
  cairo_destroy(sc);
  Blur(s, 2);
  cairo_set_source_surface(cr, s, 0, 0);
  cairo_paint_with_alpha(cr, 0.6);
  cairo_surface_destroy(s);
  BevelPlate(cr, x, y, w, h, 4, {0.78, 0.78, 0.74, 1}, 2, 0.3);
  RoundedRect(cr, x + 3, y + 2, w - 6, h - 7, 3);
  cairo_pattern_t* top = cairo_pattern_create_linear(0, y, 0, y + h);
  AddStop(top, 0, {0.97, 0.97, 0.94, 1});
  AddStop(top, 1, {0.8, 0.8, 0.76, 1});
  cairo_set_source(cr, top);
  cairo_fill(cr);
  cairo_pattern_destroy(top);
  // This is the middle of the raised top face, not of the whole key: for y = 30 and h = 26 both
  // this and the face, which spans 32 to 51, give 41.5.
  double cx = x + w / 2, cy = y + (h - 5) / 2 + 1;
  // NaN stands for no arrow because 0 is a real angle, the one for up. When an arrow is given the
  // label is ignored.
  if (!std::isnan(arrow)) {
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_rotate(cr, arrow);
    cairo_move_to(cr, 0, -6);
    cairo_line_to(cr, 5.5, 2);
    cairo_line_to(cr, 2, 2);
    cairo_line_to(cr, 2, 6);
    cairo_line_to(cr, -2, 6);
    cairo_line_to(cr, -2, 2);
    cairo_line_to(cr, -5.5, 2);
    cairo_close_path(cr);
    cairo_set_source_rgb(cr, 0.15, 0.15, 0.14);
    cairo_fill(cr);
    cairo_restore(cr);
  } else {
    LabelInBox(cr, label, x, y, w, h - 4, label.size() > 1 ? 11 : 13, true, {0.15, 0.15, 0.14, 1});
  }
}

}  // namespace

// Player 1: the arrow keys and Space.
ART_IMAGE(DrawP1Buttons, "Media/GFX/p1buttons.png", 185, 60) {
  cairo_t* cr = img.cr;
  Key(cr, 29, 1, 26, 26, "", 0);
  Key(cr, 1, 30, 26, 26, "", -M_PI / 2);
  Key(cr, 29, 30, 26, 26, "", M_PI);
  Key(cr, 57, 30, 26, 26, "", M_PI / 2);
  Key(cr, 94, 30, 86, 26, "Space");
}

// Player 2: W, A, S, D and Tab.
ART_IMAGE(DrawP2Buttons, "Media/GFX/p2buttons.png", 185, 60) {
  cairo_t* cr = img.cr;
  Key(cr, 1, 30, 50, 26, "Tab");
  Key(cr, 90, 1, 26, 26, "W");
  Key(cr, 62, 30, 26, 26, "A");
  Key(cr, 90, 30, 26, 26, "S");
  Key(cr, 118, 30, 26, 26, "D");
}

}  // namespace art::ui
