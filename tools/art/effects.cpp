// Explosions, rings, sparks, debris, smoke, track marks, blood, the nuke crater,
// the ground mine and the soldier. Tinted art is white or grey.
#include <algorithm>
#include <cmath>

#include "battlefield.h"
#include "registry.h"

namespace art {
namespace {

// Fire colour by heat 0..1: dark red through orange to yellow-white.
TColour FireRamp(double heat) {
  heat = Clamp01(heat);
  if (heat < 0.33) return Mix(Rgb(90, 20, 5), Rgb(220, 70, 10), heat / 0.33);
  if (heat < 0.66) return Mix(Rgb(220, 70, 10), Rgb(255, 180, 40), (heat - 0.33) / 0.33);
  return Mix(Rgb(255, 180, 40), Rgb(255, 250, 220), (heat - 0.66) / 0.34);
}

// Billowing puff: radius and turbulence grow with t (0..1), fire cools into smoke.
TColour Billow(double x, double y, double cx, double cy, double radius, double t, double fire,
               uint32_t seed) {
  double dx = x - cx, dy = y - cy, r = std::hypot(dx, dy) / radius;
  double n = TNoise(seed).Fractal(x * 1.0 + t * 9, y * 1.0 - t * 7, 9, 4);
  double edge = r + (n - 0.5) * 0.8;
  double a = 1 - SmoothStep(0.55, 1.0, edge);
  double heat = (1 - r) * 1.3 * fire + (n - 0.5) * 0.6 * fire;
  TColour smoke = Grey(0.18 + 0.35 * n + 0.15 * t);
  TColour c = Mix(smoke, FireRamp(heat), SmoothStep(0.05, 0.35, heat) * fire);
  return WithAlpha(c, a);
}

// Fire-and-smoke puff, drawn opaque: frames 0-10 bloom as fire, then turn to smoke.
ART_FRAMES(DrawExplosion, "Media/GFX/Explosion.png", 0) {
  double t = f.index / 25.0;
  double radius = 12 + 18 * std::sqrt(std::min(1.0, f.index / 12.0)) + 2 * t;
  double fire = 1 - SmoothStep(0.2, 0.6, t);
  double fade = 1 - SmoothStep(0.6, 1.0, t);
  PaintPixels(f.image.surface, f.x, f.y, 64, 64, [&](double x, double y) {
    TColour c = Billow(x, y, 32, 32, radius, t, fire, 950);
    c.a *= fade * (1 - SmoothStep(28, 31.5, std::hypot(x - 32, y - 32)));
    return c;
  });
}

ART_FRAMES(DrawExplosion2, "Media/GFX/Explosion2.png", 0) {
  double t = f.index / 10.0;
  double radius = 9 + 17 * std::sqrt(t + 0.05);
  PaintPixels(f.image.surface, f.x, f.y, 56, 56, [&](double x, double y) {
    TColour c = Billow(x, y, 28, 28, radius, t, 1 - 0.6 * t, 960);
    c.a *= (1 - SmoothStep(0.7, 1.0, t) * 0.7) *
           (1 - SmoothStep(24, 27.5, std::hypot(x - 28, y - 28)));
    return c;
  });
}

// Bright burst for additive drawing: hot core and licking tongues, cooling.
ART_FRAMES(DrawExplosion3, "Media/GFX/Explosion3.png", 0) {
  double t = f.index / 10.0;
  double radius = 14 + 16 * std::sqrt(t);
  PaintPixels(f.image.surface, f.x, f.y, 64, 64, [&](double x, double y) {
    double dx = x - 32, dy = y - 32, r = std::hypot(dx, dy) / radius;
    double ang = std::atan2(dy, dx);
    double tongues = TNoise(970).Value(std::cos(ang) * 3 + 4, std::sin(ang) * 3 + 4 + t * 2);
    double n = TNoise(971).Fractal(x, y, 7, 3);
    double shape = r + (tongues - 0.5) * 0.6 + (n - 0.5) * 0.3;
    double a = (1 - SmoothStep(0.3, 1.0, shape)) * (1 - 0.85 * t);
    TColour c = FireRamp((1 - shape) * 1.4 - t * 0.5 + 0.2);
    a *= 1 - SmoothStep(28, 31.5, std::hypot(dx, dy));
    return WithAlpha(c, Clamp01(a));
  });
}

// Thin soft ring at the very edge, empty inside.
ART_IMAGE(DrawRing, "Media/GFX/circ2.png", 64, 64) {
  PaintPixels(img.surface, 0, 0, 64, 64, [](double x, double y) {
    double r = std::hypot(x - 32, y - 32);
    double a =
        std::exp(-std::pow((r - 28.5) / 2.0, 2)) + 0.25 * std::exp(-std::pow((r - 26) / 4.0, 2));
    return TColour{1, 1, 1, Clamp01(a) * (1 - SmoothStep(30.5, 32, r))};
  });
}

// Symmetric horizontal spark streak; the frames only flicker, so any prefix loops.
ART_FRAMES(DrawSpark, "Media/GFX/iskra.png", 0) {
  TRandom r(980 + f.index);
  double bright = r.Uniform(0.8, 1.0), len = r.Uniform(6.0, 7.2);
  PaintPixels(f.image.surface, f.x, f.y, 16, 16, [&](double x, double y) {
    double dx = (x - 8) / len, dy = (y - 8) / 1.3;
    double a = std::exp(-(dx * dx * 2 + dy * dy)) * bright;
    a *= (1 - SmoothStep(7, 8, std::fabs(x - 8))) * (1 - SmoothStep(6, 8, std::fabs(y - 8)));
    return TColour{1, 1, 1, Clamp01(a * 1.2)};
  });
}

// An irregular chunk turning end over end through the frames (lit from above).
void Chunk(TArtFrame& f, double size, double grey, uint32_t seed, int corners) {
  cairo_t* cr = f.cr;
  double c = f.width / 2.0;
  double turn = f.Phase() * 2 * M_PI;
  TRandom r(seed);
  double radii[8];
  for (int i = 0; i < corners; ++i) radii[i] = size * r.Uniform(0.6, 1.0);
  cairo_save(cr);
  cairo_translate(cr, c, c);
  cairo_rotate(cr, turn);
  cairo_scale(cr, 1.0, 0.45 + 0.55 * std::fabs(std::cos(turn * 1.5)));  // tumbling: foreshortened
  for (int i = 0; i < corners; ++i) {
    double a = i * 2 * M_PI / corners;
    cairo_line_to(cr, std::cos(a) * radii[i], std::sin(a) * radii[i]);
  }
  cairo_close_path(cr);
  cairo_restore(cr);
  double shade = 0.8 + 0.2 * std::cos(turn * 1.5);
  cairo_pattern_t* g = cairo_pattern_create_linear(c - size, c - size, c + size, c + size);
  AddStop(g, 0, Grey(Clamp01(grey * 1.15 * shade)));
  AddStop(g, 1, Grey(grey * 0.6 * shade));
  cairo_set_source(cr, g);
  cairo_fill_preserve(cr);
  cairo_pattern_destroy(g);
  cairo_set_source_rgba(cr, 0, 0, 0, 0.35);
  cairo_set_line_width(cr, 0.7);
  cairo_stroke(cr);
}

ART_FRAMES(DrawParticle32, "Media/GFX/Particle32.png", 0) {
  Chunk(f, 11, 0.85, 990, 6);
}
ART_FRAMES(DrawShard, "Media/GFX/Oskolok.png", 0) {
  Chunk(f, 7, 1.0, 995, 4);
}

// Soft round puff with a ragged fading edge, no direction.
ART_IMAGE(DrawSmoke, "Media/GFX/smokespr.png", 64, 64) {
  PaintPixels(img.surface, 0, 0, 64, 64, [](double x, double y) {
    double r = std::hypot(x - 32, y - 32) / 30.0;
    double n = TNoise(1010).Fractal(x, y, 10, 4);
    double a = (1 - SmoothStep(0.25, 1.0, r + (n - 0.5) * 0.45)) * (0.75 + 0.25 * n);
    a *= 1 - SmoothStep(0.92, 1.0, r);
    return TColour{0.92 + 0.08 * n, 0.92 + 0.08 * n, 0.92 + 0.08 * n, Clamp01(a)};
  });
}

// Tread prints: two strips of cleat prints, vertical at rotation 0. The game adds the
// print to the ground in grey or red, one every 40-44 px, and the same light shows by
// night, so the art is faint: separate pads with dark gaps, each a dim floor with a
// brighter lip of pushed-up soil at its back, soft all round and fading out at both ends,
// so a row of prints reads as a track pressed into the ground, not as a lit line.
TColour TreadAt(double along, double across) {
  // Position across the 8 px strip (x 6-14 or 34-42), with a pixel of soft edge each side.
  double strip = 0;
  if (across >= 5 && across <= 15)
    strip = across - 6;
  else if (across >= 33 && across <= 43)
    strip = across - 34;
  else
    return {0, 0, 0, 0};
  // Cleats 6 px apart, each with its own small shift, depth, width and tilt.
  const double period = 6.0;
  const double pos = along - 3.0;
  const int index = static_cast<int>(std::floor(pos / period));
  const uint32_t side = across < 24 ? 0 : 1;
  TRandom r(1040 + static_cast<uint32_t>(index + 16) * 2 + side);
  const double shift = r.Uniform(-0.5, 0.5), depth = r.Uniform(0.6, 1.0);
  const double narrow = r.Uniform(0, 1.0), tilt = r.Uniform(-0.12, 0.12);
  // A shallow chevron, as a cleat's bar leaves it, worn a little askew.
  const double bend = 0.3 * std::abs(strip - 4) + tilt * (strip - 4);
  const double phase = pos - index * period - shift - bend;
  const double length = 3.4;
  double pad = SmoothStep(-0.2, 1.3, phase) * (1 - SmoothStep(length - 1.0, length + 0.4, phase));
  // The soil pushed up at the back of the cleat catches the light; the floor stays dim.
  double lip = SmoothStep(length - 2.0, length - 0.6, phase);
  double sides =
      SmoothStep(-1.0, 1.2, strip - narrow * 0.5) * SmoothStep(-1.0, 1.2, 8 - strip - narrow * 0.5);
  double ends = SmoothStep(2, 8, along) * SmoothStep(2, 8, 48 - along);
  // Crumbled patches: now and then a piece of a cleat barely printed.
  double crumble = SmoothStep(0.3, 0.6, TNoise(1022).Fractal(across, along, 3, 2));
  double grit = TNoise(1021).Fractal(across, along, 2, 2);
  double light = pad * sides * ends * depth * (0.65 + 0.35 * lip) * (0.75 + 0.4 * grit) *
                 (0.5 + 0.5 * crumble);
  return {1, 1, 1, Clamp01(0.34 * light)};
}

ART_IMAGE(DrawTrack, "Media/GFX/Track.png", 48, 48) {
  PaintPixels(img.surface, 0, 0, 48, 48, [](double x, double y) { return TreadAt(y, x); });
}
ART_IMAGE(DrawTrack90, "Media/GFX/Track90.png", 48, 48) {
  PaintPixels(img.surface, 0, 0, 48, 48, [](double x, double y) { return TreadAt(x, y); });
}

ART_IMAGE(DrawBlood, "Media/GFX/blood.png", 32, 32) {
  cairo_t* cr = img.cr;
  BlendPixels(img.surface, 0, 0, 32, 32, [](double x, double y) {
    double r = std::hypot(x - 16, y - 16);
    double n = TNoise(1030).Fractal(x, y, 5, 3);
    double a = 1 - SmoothStep(6, 9, r + (n - 0.5) * 7);
    return WithAlpha(Mix(Rgb(110, 6, 6), Rgb(170, 16, 12), n), a * 0.95);
  });
  TRandom r(1031);
  for (int i = 0; i < 9; ++i) {
    double a = r.Uniform(0, 2 * M_PI), d = r.Uniform(8, 14), s = r.Uniform(0.8, 2.0);
    cairo_set_source_rgba(cr, 0.55, 0.03, 0.03, 0.9);
    cairo_arc(cr, 16 + std::cos(a) * d, 16 + std::sin(a) * d, s, 0, 2 * M_PI);
    cairo_fill(cr);
  }
}

// The nuke's crater: a wide black scorch with radial blast streaks and a glassy core.
ART_IMAGE(DrawNukeCrater, "Media/GFX/nukeexp.png", 192, 192) {
  PaintPixels(img.surface, 0, 0, 192, 192, [](double x, double y) {
    double dx = x - 96, dy = y - 96, r = std::hypot(dx, dy) / 94.0;
    double ang = std::atan2(dy, dx);
    double streak = TNoise(1040).Value(std::cos(ang) * 9 + 20, std::sin(ang) * 9 + 20);
    double n = TNoise(1041).Fractal(x, y, 12, 4);
    double reach = 0.55 + 0.4 * streak;
    double a = (1 - SmoothStep(0.15, reach, r)) * (0.8 + 0.2 * n);
    double rim = std::exp(-std::pow((r - 0.28) / 0.05, 2)) * 0.5;
    TColour c = Mix(Rgb(14, 12, 10), Rgb(70, 60, 48), rim * 1.6 + n * 0.25);
    if (r < 0.18) c = Mix(Rgb(40, 38, 34), c, r / 0.18);
    return WithAlpha(c, Clamp01(std::max(a, rim)) * (1 - SmoothStep(0.92, 1.0, r)));
  });
}

// Ground mine: a round steel case with a pressure plate; its light blinks.
ART_FRAMES(DrawMine, "Media/GFX/mine_img.png", 0) {
  Relief(
      f.image.surface, f.x, f.y, 20, 20, 1.8,
      [](cairo_t* c) {
        cairo_arc(c, 10, 10, 8, 0, 2 * M_PI);
        cairo_fill(c);
      },
      [](double x, double y, double light, double h) {
        return Scale(Mix(Rgb(70, 76, 62), Rgb(120, 126, 106), h), light);
      });
  cairo_t* cr = f.cr;
  cairo_set_source_rgba(cr, 0, 0, 0, 0.5);
  cairo_arc(cr, 10, 10, 4.2, 0, 2 * M_PI);
  cairo_set_line_width(cr, 0.8);
  cairo_stroke(cr);
  // On for the first frames of the cycle, then off.
  double on = f.index < 2 ? 1.0 : (f.index == 2 ? 0.5 : 0.0);
  SoftGlow(cr, 10, 10, 4.5, {1, 0.2, 0.1, 0.8 * on}, 1.5);
  cairo_set_source_rgb(cr, 0.35 + 0.65 * on, 0.05 + 0.2 * on, 0.05);
  cairo_arc(cr, 10, 10, 1.7, 0, 2 * M_PI);
  cairo_fill(cr);
}

// Soldier from above walking toward the top: boots stride and arms swing over the
// 9 frames; the rifle is carried pointing ahead.
ART_FRAMES(DrawMan, "Media/GFX/man.png", 0) {
  cairo_t* cr = f.cr;
  double s = std::sin(f.Phase() * 2 * M_PI);
  const TColour uniform = Rgb(98, 110, 68), dark = Rgb(52, 58, 38);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  // Boots: one ahead of the shoulders, one behind, swapping over the cycle.
  SetSource(cr, Rgb(40, 34, 28));
  for (int side = -1; side <= 1; side += 2) {
    double y = 9.5 - side * 4.0 * s;
    cairo_save(cr);
    cairo_translate(cr, 9 + side * 2.2, y);
    cairo_scale(cr, 1.0, 1.5);
    cairo_arc(cr, 0, 0, 1.3, 0, 2 * M_PI);
    cairo_restore(cr);
    cairo_fill(cr);
  }
  // Shoulders and back.
  cairo_save(cr);
  cairo_translate(cr, 9, 9.5);
  cairo_scale(cr, 1.0, 0.62);
  cairo_arc(cr, 0, 0, 5.4, 0, 2 * M_PI);
  cairo_restore(cr);
  cairo_pattern_t* g = cairo_pattern_create_linear(4, 6, 14, 13);
  AddStop(g, 0, Scale(uniform, 1.3));
  AddStop(g, 1, Scale(uniform, 0.65));
  cairo_set_source(cr, g);
  cairo_fill(cr);
  cairo_pattern_destroy(g);
  // Left arm swings; the right hand holds the rifle forward.
  cairo_set_line_width(cr, 1.9);
  SetSource(cr, Scale(uniform, 0.9));
  cairo_move_to(cr, 4.2, 9.5);
  cairo_line_to(cr, 4.0, 9.5 + 3.2 * s);
  cairo_stroke(cr);
  cairo_move_to(cr, 13.6, 9.5);
  cairo_line_to(cr, 12.2, 6.0);
  cairo_stroke(cr);
  cairo_set_source_rgb(cr, 0.12, 0.1, 0.08);
  cairo_set_line_width(cr, 1.2);
  cairo_move_to(cr, 11.8, 11.0);
  cairo_line_to(cr, 11.2, 1.5);
  cairo_stroke(cr);
  // Helmet.
  cairo_pattern_t* h = cairo_pattern_create_radial(8.0, 8.0, 0.3, 9, 8.8, 3.4);
  AddStop(h, 0, Rgb(138, 148, 100));
  AddStop(h, 1, dark);
  cairo_set_source(cr, h);
  cairo_arc(cr, 9, 8.8, 3.1, 0, 2 * M_PI);
  cairo_fill(cr);
  cairo_pattern_destroy(h);
}

}  // namespace
}  // namespace art
