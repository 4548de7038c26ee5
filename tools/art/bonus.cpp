// Bonus icons (48 x 48, 30 frames: a shimmer sweeping over a still badge) and the
// alarm sign of the side panel. The icons stay fully opaque inside the badge, since
// the game darkens translucent pixels with a shadow pass at the same point.
#include "registry.h"
#include "ui_common.h"

#include <cmath>

namespace art::ui {
namespace {

using TSymbol = std::function<void(cairo_t*)>;

// A round badge: bevelled brass rim, coloured field, the symbol, then the shimmer.
void Badge(TArtFrame& f, const TColour& field, const TSymbol& symbol) {
  // On the 48-pixel canvas the centre is 24 and the radius 22.5. The closing one-pixel outline
  // reaches 23, so one clear pixel remains at each edge.
  cairo_t* cr = f.cr;
  const double c = 24, r = 22.5;
  cairo_arc(cr, c, c, r, 0, 2 * M_PI);
  // The gradient axis runs from upper left to lower right, light to dark, so the rim reads as lit
  // from the upper left. The field gradient below shifts its bright spot the same way.
  cairo_pattern_t* rim = cairo_pattern_create_linear(4, 4, 44, 44);
  AddStop(rim, 0, {1, 0.92, 0.6, 1});
  AddStop(rim, 0.5, {0.78, 0.58, 0.22, 1});
  AddStop(rim, 1, {0.36, 0.24, 0.08, 1});
  cairo_set_source(cr, rim);
  cairo_fill(cr);
  cairo_pattern_destroy(rim);
  // The field disc has radius 19, so 3.5 pixels of the brass disc stay visible around it as the
  // rim.
  cairo_arc(cr, c, c, r - 3.5, 0, 2 * M_PI);
  cairo_pattern_t* fp = cairo_pattern_create_radial(c - 6, c - 7, 2, c, c, r);
  AddStop(fp, 0, Scale(field, 1.5));
  AddStop(fp, 1, Scale(field, 0.65));
  cairo_set_source(cr, fp);
  cairo_fill(cr);
  cairo_pattern_destroy(fp);
  // The clip keeps the symbol inside the field, and the restore also undoes any line cap, join or
  // fill rule the symbol sets. The path is not part of the saved state, so a symbol must end with
  // a fill or stroke that empties it. A leftover point would be joined to the next arc by a line.
  cairo_save(cr);
  cairo_arc(cr, c, c, r - 3.5, 0, 2 * M_PI);
  cairo_clip(cr);
  symbol(cr);
  cairo_restore(cr);
  // Shimmer: a bright band crossing the badge in the first two thirds of the loop,
  // then a soft rim pulse; colour only, alpha stays 1.
  double t = f.Phase();
  cairo_save(cr);
  cairo_arc(cr, c, c, r, 0, 2 * M_PI);
  cairo_clip(cr);
  // ATOP keeps the alpha already on the canvas, so the band and the pulse change colour only, even
  // on the soft edge pixels.
  cairo_set_operator(cr, CAIRO_OPERATOR_ATOP);
  if (t < 0.66) {
    // The band centre (s, s) moves from -20 to 68 along the diagonal and is at the badge centre,
    // 24, when t is 0.33. At both ends the band lies wholly outside the disc, so it neither pops
    // in nor cuts off. Its end stops are transparent, so the paint adds nothing beyond the band.
    double s = -20 + (t / 0.66) * 88;
    cairo_pattern_t* band = cairo_pattern_create_linear(s - 10, s - 10, s + 10, s + 10);
    AddStop(band, 0, {1, 1, 1, 0});
    AddStop(band, 0.5, {1, 1, 0.9, 0.55});
    AddStop(band, 1, {1, 1, 1, 0});
    cairo_set_source(cr, band);
    cairo_paint(cr);
    cairo_pattern_destroy(band);
  }
  // The cosine gives 0 at t = 0, 1 at t = 0.5 and 0 again at t = 1, so the loop closes without a
  // jump. The stroke's alpha therefore runs from 0.15 to 0.45, and it is drawn in each frame, also
  // while the band is crossing.
  double pulse = 0.5 - 0.5 * std::cos(t * 2 * M_PI);
  cairo_arc(cr, c, c, r - 1.5, 0, 2 * M_PI);
  cairo_set_line_width(cr, 2);
  cairo_set_source_rgba(cr, 1, 1, 0.85, 0.15 + 0.3 * pulse);
  cairo_stroke(cr);
  cairo_restore(cr);
  // The dark outline comes after the restore, so it is drawn with the normal operator and without
  // the clip, over the shimmer.
  cairo_arc(cr, c, c, r, 0, 2 * M_PI);
  cairo_set_line_width(cr, 1);
  cairo_set_source_rgba(cr, 0.15, 0.08, 0, 1);
  cairo_stroke(cr);
}

// Fills the current path white with a dark outline (the common symbol look).
void InkFill(cairo_t* cr, const TColour& fill = {0.97, 0.96, 0.9, 1}, double outline = 2.2) {
  // The stroke goes first and keeps the path; the fill then covers its inner half, so an outline
  // of 2.2 shows as about 1.1 pixels outside the shape. The fill also empties the path, ready for
  // the next shape.
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_set_source_rgba(cr, 0.05, 0.04, 0.03, 0.9);
  cairo_set_line_width(cr, outline);
  cairo_stroke_preserve(cr);
  SetSource(cr, fill);
  cairo_fill(cr);
}

}  // namespace

// The symbol function receives the context but not the frame, so the wall is the same in each
// frame and all movement comes from Badge. The other badges work the same way.
ART_FRAMES(DrawBonusDefend, "Media/GFX/defend.png", 0) {
  Badge(f, Rgb(150, 72, 36), [](cairo_t* cr) {
    // A crenellated wall of bricks.
    cairo_new_path(cr);
    cairo_move_to(cr, 10, 36);
    cairo_line_to(cr, 10, 16);
    // Each pass adds a tooth 4.5 wide and a gap 3 wide and 4 deep. For i = 0 the tooth spans x 10
    // to 14.5 and the gap 14.5 to 17.5.
    for (int i = 0; i < 4; ++i) {
      double x = 10 + i * 7.5;
      cairo_line_to(cr, x + 4.5, 16);
      cairo_line_to(cr, x + 4.5, 20);
      cairo_line_to(cr, x + 7.5, 20);
      cairo_line_to(cr, x + 7.5, 16);
    }
    cairo_line_to(cr, 38, 16);
    cairo_line_to(cr, 38, 36);
    cairo_close_path(cr);
    InkFill(cr, Rgb(236, 214, 180));
    cairo_set_source_rgba(cr, 0.35, 0.15, 0.05, 0.9);
    cairo_set_line_width(cr, 1.1);
    for (int row = 0; row < 4; ++row) {
      double y = 21 + row * 4;
      cairo_move_to(cr, 10.5, y + 0.5);
      cairo_line_to(cr, 37.5, y + 0.5);
      // Odd rows start 4 pixels further right, half of the 8-pixel brick, so joints do not line
      // up: 13.5, 21.5, 29.5 in even rows and 17.5, 25.5, 33.5 in odd ones. The added 0.5 centres
      // the thin lines on pixels.
      for (double x = 13 + (row % 2) * 4; x < 37; x += 8) {
        cairo_move_to(cr, x + 0.5, y);
        cairo_line_to(cr, x + 0.5, y + 4);
      }
    }
    cairo_stroke(cr);
  });
}

ART_FRAMES(DrawBonusStrike, "Media/GFX/strike.png", 0) {
  Badge(f, Rgb(44, 96, 160), [](cairo_t* cr) {
    // A bomber with three bombs falling.
    cairo_new_path(cr);
    cairo_move_to(cr, 24, 8);
    cairo_line_to(cr, 26, 14);
    cairo_line_to(cr, 40, 19);
    cairo_line_to(cr, 40, 22);
    cairo_line_to(cr, 26, 20);
    cairo_line_to(cr, 25.5, 25);
    cairo_line_to(cr, 30, 28);
    cairo_line_to(cr, 30, 29.5);
    cairo_line_to(cr, 24, 28.5);
    cairo_line_to(cr, 18, 29.5);
    cairo_line_to(cr, 18, 28);
    cairo_line_to(cr, 22.5, 25);
    cairo_line_to(cr, 22, 20);
    cairo_line_to(cr, 8, 22);
    cairo_line_to(cr, 8, 19);
    cairo_line_to(cr, 22, 14);
    cairo_close_path(cr);
    InkFill(cr);
    for (int i = 0; i < 3; ++i) {
      // The bombs stand at x = 16, 24 and 32, with the middle one 3 pixels lower.
      double x = 16 + i * 8, y = 33 + (i == 1 ? 3 : 0);
      cairo_new_path(cr);
      cairo_save(cr);
      cairo_translate(cr, x, y);
      // The scale stretches the circle into an ellipse. It is restored before InkFill, since
      // stroking under it would make the outline 1.7 times thicker at top and bottom than at the
      // sides.
      cairo_scale(cr, 1, 1.7);
      cairo_arc(cr, 0, 0, 2.2, 0, 2 * M_PI);
      cairo_restore(cr);
      InkFill(cr, Rgb(255, 200, 80), 1.6);
    }
  });
}

ART_FRAMES(DrawBonusNuke, "Media/GFX/nuke.png", 0) {
  Badge(f, Rgb(230, 190, 30), [](cairo_t* cr) {
    // The three-bladed radiation sign.
    const double c = 24;
    cairo_set_source_rgb(cr, 0.08, 0.07, 0.04);
    for (int i = 0; i < 3; ++i) {
      // The first blade points straight up and the others follow at 120-degree steps. Each is 60
      // degrees wide, which leaves equal gaps.
      double a = -M_PI / 2 + i * 2 * M_PI / 3;
      cairo_new_path(cr);
      cairo_arc(cr, c, c, 15, a - M_PI / 6, a + M_PI / 6);
      // The inner arc runs backwards so that the path closes as a ring segment. A forward arc
      // would go the long way round, through 300 degrees.
      cairo_arc_negative(cr, c, c, 5, a + M_PI / 6, a - M_PI / 6);
      cairo_close_path(cr);
      cairo_fill(cr);
    }
    cairo_arc(cr, c, c, 3.2, 0, 2 * M_PI);
    cairo_fill(cr);
  });
}

ART_FRAMES(DrawBonusStar, "Media/GFX/star.png", 0) {
  Badge(f, Rgb(170, 30, 26), [](cairo_t* cr) {
    StarPath(cr, 24, 25, 16, 6.6);
    cairo_pattern_t* g = cairo_pattern_create_linear(12, 10, 36, 40);
    AddStop(g, 0, {1, 0.96, 0.6, 1});
    AddStop(g, 1, {0.9, 0.6, 0.1, 1});
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    // The same outline-then-fill order as InkFill, written out because InkFill takes a flat colour
    // and this star needs a gradient.
    cairo_set_source_rgba(cr, 0.2, 0.05, 0, 0.9);
    cairo_set_line_width(cr, 2.2);
    cairo_stroke_preserve(cr);
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
    // Facet lines.
    for (int i = 0; i < 5; ++i) {
      double a = -M_PI / 2 + i * 2 * M_PI / 5;
      cairo_move_to(cr, 24, 25);
      cairo_line_to(cr, 24 + 14 * std::cos(a), 25 + 14 * std::sin(a));
    }
    cairo_set_source_rgba(cr, 0.6, 0.3, 0, 0.5);
    cairo_set_line_width(cr, 0.8);
    cairo_stroke(cr);
  });
}

ART_FRAMES(DrawBonusRepair, "Media/GFX/repair.png", 0) {
  Badge(f, Rgb(46, 130, 60), [](cairo_t* cr) {
    // A wrench laid diagonally.
    cairo_save(cr);
    cairo_translate(cr, 24, 24);
    cairo_rotate(cr, -M_PI / 4);
    cairo_new_path(cr);
    // The handle and the round head overlap and are filled as one path, so the fill hides the
    // outlines that cross inside the wrench.
    cairo_rectangle(cr, -3, -6, 6, 21);
    cairo_new_sub_path(cr);
    cairo_arc(cr, 0, -9, 7.5, 0, 2 * M_PI);
    cairo_restore(cr);
    InkFill(cr, Rgb(225, 228, 232));
    // The jaw opening.
    cairo_save(cr);
    cairo_translate(cr, 24, 24);
    cairo_rotate(cr, -M_PI / 4);
    // The head ends at -16.5 and its outline at -17.6, so starting the slot at -18 cuts through
    // both and leaves the jaw open.
    cairo_rectangle(cr, -2.6, -18, 5.2, 9);
    cairo_restore(cr);
    // The opening is painted, not cut out, in a slightly darker field colour. Change it together
    // with the colour passed to Badge above.
    SetSource(cr, Scale(Rgb(46, 130, 60), 0.9));
    cairo_fill(cr);
  });
}

ART_FRAMES(DrawBonusTimestop, "Media/GFX/timestop.png", 0) {
  Badge(f, Rgb(80, 56, 150), [](cairo_t* cr) {
    cairo_new_path(cr);
    cairo_arc(cr, 24, 25, 14, 0, 2 * M_PI);
    InkFill(cr, Rgb(240, 238, 230));
    cairo_set_source_rgb(cr, 0.1, 0.08, 0.15);
    for (int i = 0; i < 12; ++i) {
      double a = i * M_PI / 6;
      // Every third tick starts at radius 10 instead of 11.5, which marks the quarter hours with
      // longer lines.
      double r0 = i % 3 ? 11.5 : 10;
      cairo_move_to(cr, 24 + r0 * std::cos(a), 25 + r0 * std::sin(a));
      cairo_line_to(cr, 24 + 13 * std::cos(a), 25 + 13 * std::sin(a));
    }
    cairo_set_line_width(cr, 1.2);
    cairo_stroke(cr);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_move_to(cr, 24, 25);
    cairo_line_to(cr, 24, 15);
    cairo_move_to(cr, 24, 25);
    cairo_line_to(cr, 31, 29);
    cairo_set_line_width(cr, 2.2);
    cairo_stroke(cr);
    cairo_arc(cr, 24, 25, 1.8, 0, 2 * M_PI);
    cairo_set_source_rgb(cr, 0.75, 0.1, 0.1);
    cairo_fill(cr);
    // The crown button.
    cairo_rectangle(cr, 21.5, 7.5, 5, 3.5);
    InkFill(cr, Rgb(240, 238, 230), 1.4);
  });
}

ART_FRAMES(DrawBonusLife, "Media/GFX/life.png", 0) {
  Badge(f, Rgb(40, 120, 120), [](cairo_t* cr) {
    // A tank in side view with a plus above it.
    cairo_new_path(cr);
    RoundedRect(cr, 9, 27, 30, 9, 4.5);
    InkFill(cr);
    // Each part is drawn over the one before, so the hull hides the outline of the tracks where
    // they meet, and the turret hides that of the hull.
    cairo_new_path(cr);
    cairo_move_to(cr, 11, 27);
    cairo_line_to(cr, 14, 22);
    cairo_line_to(cr, 33, 22);
    cairo_line_to(cr, 37, 27);
    cairo_close_path(cr);
    InkFill(cr);
    cairo_new_path(cr);
    cairo_rectangle(cr, 17, 18, 11, 5);
    InkFill(cr);
    cairo_new_path(cr);
    cairo_rectangle(cr, 27, 19, 12, 2.2);
    InkFill(cr, {0.97, 0.96, 0.9, 1}, 1.6);
    for (int i = 0; i < 4; ++i) {
      cairo_arc(cr, 14 + i * 6.5, 31.5, 2, 0, 2 * M_PI);
      cairo_set_source_rgb(cr, 0.2, 0.3, 0.3);
      cairo_fill(cr);
    }
    cairo_new_path(cr);
    cairo_rectangle(cr, 22, 6, 4, 11);
    cairo_rectangle(cr, 18.5, 9.5, 11, 4);
    // The two bars of the plus overlap. The winding rule fills the crossing, where the even-odd
    // rule would leave a hole.
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    InkFill(cr, Rgb(255, 220, 90), 1.8);
  });
}

ART_FRAMES(DrawBonusImmort, "Media/GFX/immort.png", 0) {
  Badge(f, Rgb(36, 64, 140), [](cairo_t* cr) {
    cairo_new_path(cr);
    // The outline is mirrored about x = 24, so a change to a point on one side needs its twin
    // changed: 37 pairs with 11, and 33 with 15.
    cairo_move_to(cr, 24, 9);
    cairo_curve_to(cr, 30, 12, 34, 12, 37, 12);
    cairo_curve_to(cr, 37, 26, 33, 34, 24, 40);
    cairo_curve_to(cr, 15, 34, 11, 26, 11, 12);
    cairo_curve_to(cr, 14, 12, 18, 12, 24, 9);
    cairo_close_path(cr);
    cairo_pattern_t* g = cairo_pattern_create_linear(11, 9, 37, 40);
    AddStop(g, 0, {0.98, 0.98, 1, 1});
    AddStop(g, 1, {0.55, 0.6, 0.7, 1});
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_source_rgba(cr, 0.05, 0.05, 0.1, 0.9);
    cairo_set_line_width(cr, 2.2);
    cairo_stroke_preserve(cr);
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
    StarPath(cr, 24, 23, 8, 3.3);
    cairo_set_source_rgb(cr, 0.2, 0.35, 0.75);
    cairo_fill(cr);
  });
}

ART_FRAMES(DrawBonusMines, "Media/GFX/mine.png", 0) {
  Badge(f, Rgb(120, 110, 70), [](cairo_t* cr) {
    // Anti-tank mine from above: a domed disc with studs and a red fuse.
    for (int i = 0; i < 8; ++i) {
      double a = i * M_PI / 4;
      cairo_new_path(cr);
      cairo_arc(cr, 24 + 14 * std::cos(a), 24 + 14 * std::sin(a), 2.6, 0, 2 * M_PI);
      InkFill(cr, Rgb(90, 92, 84), 1.4);
    }
    cairo_new_path(cr);
    cairo_arc(cr, 24, 24, 12.5, 0, 2 * M_PI);
    cairo_pattern_t* g = cairo_pattern_create_radial(20, 19, 1, 24, 24, 13);
    AddStop(g, 0, Rgb(170, 175, 160));
    AddStop(g, 1, Rgb(60, 64, 56));
    cairo_set_source_rgba(cr, 0.04, 0.04, 0.03, 0.9);
    cairo_set_line_width(cr, 2.2);
    cairo_stroke_preserve(cr);
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
    cairo_arc(cr, 24, 24, 4.5, 0, 2 * M_PI);
    cairo_set_source_rgb(cr, 0.85, 0.12, 0.08);
    cairo_fill(cr);
    cairo_arc(cr, 22.8, 22.8, 1.5, 0, 2 * M_PI);
    cairo_set_source_rgba(cr, 1, 0.8, 0.7, 0.9);
    cairo_fill(cr);
  });
}

// Alarm sign for the side panel's socket: frames 0..9 brighten, 10..19 dim.
ART_FRAMES(DrawAlarmSign, "Media/GFX/Ahtung.png", 0) {
  cairo_t* cr = f.cr;
  // Frames 9 and 10 both give level 1, and frames 19 and 0 both give 0, so the light rests for two
  // frames at each turn. k then runs from 0.45 to 1.
  const double level = f.index < 10 ? f.index / 9.0 : (19 - f.index) / 9.0;
  const double k = 0.45 + 0.55 * level;
  // Lamp glass behind the sign.
  cairo_arc(cr, 50, 50, 46, 0, 2 * M_PI);
  cairo_pattern_t* glass = cairo_pattern_create_radial(50, 50, 4, 50, 50, 46);
  AddStop(glass, 0, Scale(Rgb(255, 120, 60), k));
  AddStop(glass, 0.7, Scale(Rgb(170, 30, 10), k));
  AddStop(glass, 1, Scale(Rgb(70, 10, 4), k));
  cairo_set_source(cr, glass);
  cairo_fill(cr);
  cairo_pattern_destroy(glass);
  cairo_arc(cr, 50, 50, 46, 0, 2 * M_PI);
  cairo_set_line_width(cr, 3);
  cairo_set_source_rgb(cr, 0.22, 0.22, 0.2);
  cairo_stroke(cr);
  // Warning triangle.
  auto triangle = [&](double inset) {
    cairo_new_path(cr);
    cairo_move_to(cr, 50, 14 + inset * 1.6);
    cairo_line_to(cr, 84 - inset * 1.4, 76 - inset * 0.8);
    cairo_line_to(cr, 16 + inset * 1.4, 76 - inset * 0.8);
    cairo_close_path(cr);
  };
  triangle(0);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_set_line_width(cr, 5);
  cairo_set_source_rgb(cr, 0.08, 0.06, 0.04);
  cairo_stroke_preserve(cr);
  // The triangle dims less than the glass: at the lowest k, 0.45, its factor is still about 0.75,
  // so the sign stays readable.
  SetSource(cr, Scale(Rgb(255, 214, 60), 0.55 + 0.45 * k));
  cairo_fill(cr);
  triangle(4);
  cairo_set_line_width(cr, 2.5);
  cairo_set_source_rgb(cr, 0.08, 0.06, 0.04);
  cairo_stroke(cr);
  // The bar and the dot of the exclamation mark use the dark source set for the inner triangle's
  // stroke.
  cairo_rectangle(cr, 46.5, 32, 7, 25);
  cairo_fill(cr);
  cairo_arc(cr, 50, 65, 4, 0, 2 * M_PI);
  cairo_fill(cr);
  // Highlight on the glass.
  cairo_save(cr);
  cairo_translate(cr, 34, 26);
  cairo_rotate(cr, -0.7);
  cairo_scale(cr, 1, 0.45);
  cairo_arc(cr, 0, 0, 14, 0, 2 * M_PI);
  cairo_restore(cr);
  cairo_set_source_rgba(cr, 1, 1, 1, 0.15 + 0.2 * level);
  cairo_fill(cr);
}

}  // namespace art::ui
