// Fixed emplacements: an unrotated base (48 x 48) and a gun (64 x 64, pivot at the
// centre, pointing up) for the paralysing turret and the rocket turret.
#include <cmath>

#include "battlefield.h"
#include "registry.h"

namespace art {
namespace {

// Shared by the turntable ring in Base and the prong in Emitter, so a change retints both; the
// launcher mixes its own colours.
const TColour TurretSteel = Rgb(120, 128, 130);

// Adds battle damage in two passes: dark soot spots first, then short pale scratches, so the
// scratches stay visible on top. The seed fixes where the marks fall. It must run after the shapes
// are painted, because it only tints what is already there.
void Scorch(TArtImage& img, uint32_t seed, int count, double spread) {
  cairo_t* cr = img.cr;
  cairo_save(cr);
  // ATOP keeps the alpha of the image, so marks that stray past the outline leave the transparent
  // surround clear.
  cairo_set_operator(cr, CAIRO_OPERATOR_ATOP);
  TRandom r(seed);
  // One centre serves both axes, which relies on a square image: 24 for a base, 32 for a gun.
  double c = img.width / 2.0;
  for (int i = 0; i < count; ++i)
    SoftGlow(cr, c + r.Uniform(-spread, spread), c + r.Uniform(-spread, spread), r.Uniform(4, 9),
             {0.04, 0.03, 0.02, 0.7}, 1.2);
  for (int i = 0; i < count; ++i) {
    double x = c + r.Uniform(-spread, spread), y = c + r.Uniform(-spread, spread),
           a = r.Uniform(0, 2 * M_PI);
    cairo_move_to(cr, x, y);
    cairo_line_to(cr, x + 4 * std::cos(a), y + 4 * std::sin(a));
    cairo_set_source_rgba(cr, 0.9, 0.88, 0.8, 0.5);
    cairo_set_line_width(cr, 0.8);
    cairo_stroke(cr);
  }
  cairo_restore(cr);
}

// Base: a bolted octagonal plinth with a turntable ring.
void Base(TArtImage& img, const TColour& tone, bool damaged, uint32_t seed) {
  // Painted from the bottom up: plinth, ring, bolts, then damage. Each layer covers the one
  // before, so the order matters.
  Relief(
      img.surface, 0, 0, 48, 48, 3,
      [&](cairo_t* c) {
        Octagon(c, 24, 24, 23);
        cairo_fill(c);
      },
      [&](double x, double y, double light, double) {
        // The noise depends on the seed alone, so the intact and hit images of one turret share
        // the same plinth grain and differ just by the marks.
        double n = TNoise(seed).Fractal(x, y, 5, 3);
        return Scale(Mix(Scale(tone, 0.75), tone, n), light);
      });
  Relief(
      img.surface, 0, 0, 48, 48, 1.5,
      [&](cairo_t* c) {
        cairo_arc(c, 24, 24, 15, 0, 2 * M_PI);
        // Running the inner arc backwards cancels the winding inside it, so the fill leaves a hole
        // and the ring is a band 3 px wide, from radius 12 to 15.
        cairo_arc_negative(c, 24, 24, 12, 2 * M_PI, 0);
        cairo_fill(c);
      },
      [&](double, double, double light, double) { return Scale(TurretSteel, light); });
  cairo_t* cr = img.cr;
  for (int i = 0; i < 8; ++i) {
    double a = i * M_PI / 4;
    // The bolts stand on a circle of 19 px, clear of the ring that ends at 15.
    double x = 24 + std::cos(a) * 19, y = 24 + std::sin(a) * 19;
    cairo_set_source_rgba(cr, 0.85, 0.85, 0.8, 0.9);
    // A light disc shifted up and left, then a slightly smaller dark one shifted down and right:
    // what remains of the first reads as a lit edge.
    cairo_arc(cr, x - 0.4, y - 0.4, 1.2, 0, 2 * M_PI);
    cairo_fill(cr);
    cairo_set_source_rgba(cr, 0.1, 0.1, 0.1, 0.7);
    cairo_arc(cr, x + 0.4, y + 0.4, 1.0, 0, 2 * M_PI);
    cairo_fill(cr);
  }
  if (damaged) Scorch(img, seed + 5, 6, 14);
}

ART_IMAGE(DrawTurretBase, "Media/GFX/TurretBody.png", 48, 48) {
  Base(img, Rgb(110, 120, 126), false, 801);
}
ART_IMAGE(DrawTurretBaseHit, "Media/GFX/TurretBody_.png", 48, 48) {
  Base(img, Rgb(110, 120, 126), true, 801);
}
// The rocket base differs from the other by tone and seed alone; the shape is the same.
ART_IMAGE(DrawRocketBase, "Media/GFX/rocketTurretBody.png", 48, 48) {
  Base(img, Rgb(120, 116, 96), false, 811);
}
ART_IMAGE(DrawRocketBaseHit, "Media/GFX/rocketTurretBody_.png", 48, 48) {
  Base(img, Rgb(120, 116, 96), true, 811);
}

// Paralysing emitter: a domed head with a coil-wound prong; the shot leaves 20 px out.
void Emitter(TArtImage& img, bool damaged) {
  cairo_t* cr = img.cr;
  // Both coordinates of the pivot. The gun points up, so "ahead" is a smaller y.
  const double c = 32;
  // Prong from the head to 20 px ahead of the pivot.
  cairo_pattern_t* g = cairo_pattern_create_linear(c - 3, 0, c + 3, 0);
  AddStop(g, 0, Scale(TurretSteel, 1.4));
  AddStop(g, 1, Scale(TurretSteel, 0.5));
  // Spans y 13 to 27, while the head's disc starts at 20.5; the lower part is hidden by the head
  // painted later, which leaves no gap at the joint.
  cairo_rectangle(cr, c - 2.5, c - 19, 5, 14);
  cairo_set_source(cr, g);
  cairo_fill(cr);
  cairo_pattern_destroy(g);
  for (int i = 0; i < 4; ++i) {
    // Coils start at y 15, 18, 21 and 24, each 2 px tall with a 1 px gap; the last one ends up
    // under the head.
    double y = c - 17 + i * 3;
    cairo_pattern_t* k = cairo_pattern_create_linear(c - 4.5, 0, c + 4.5, 0);
    AddStop(k, 0, Rgb(230, 170, 90));
    AddStop(k, 1, Rgb(110, 60, 20));
    cairo_set_source(cr, k);
    RoundedRect(cr, c - 4.5, y, 9, 2, 1);
    cairo_fill(cr);
    cairo_pattern_destroy(k);
  }
  // Emitter tip: a bright blue-white bead.
  SoftGlow(cr, c, c - 20, 4.5, {0.7, 0.95, 1.0, 0.9}, 1.5);
  cairo_set_source_rgb(cr, 0.9, 1.0, 1.0);
  cairo_arc(cr, c, c - 20, 1.8, 0, 2 * M_PI);
  cairo_fill(cr);
  // Head.
  Relief(
      img.surface, 0, 0, 64, 64, 3,
      [&](cairo_t* k) {
        cairo_arc(k, c, c, 11.5, 0, 2 * M_PI);
        cairo_fill(k);
        // The housing reaches y 47 and the disc 43.5, so it sticks out 3.5 px at the back. Two
        // separate fills simply merge into one silhouette for the relief.
        RoundedRect(k, c - 8, c + 4, 16, 11, 3);
        cairo_fill(k);
      },
      [&](double x, double y, double light, double h) {
        double n = TNoise(825).Fractal(x, y, 4, 2);
        return Scale(Mix(Rgb(64, 76, 88), Rgb(128, 144, 156), h * 0.8 + n * 0.2), light);
      });
  // Insulator ring round the prong's root and cooling slots at the back.
  cairo_set_line_width(cr, 1.6);
  cairo_set_source_rgba(cr, 0.75, 0.9, 1.0, 0.8);
  cairo_arc(cr, c, c - 2, 5.5, 0, 2 * M_PI);
  cairo_stroke(cr);
  for (int i = 0; i < 3; ++i) {
    cairo_set_source_rgba(cr, 0.05, 0.06, 0.08, 0.8);
    // Slots start at y 39, 41.4 and 43.8; the last ends at 44.9, still inside the housing.
    cairo_rectangle(cr, c - 5, c + 7 + i * 2.4, 10, 1.1);
    cairo_fill(cr);
  }
  if (damaged) Scorch(img, 821, 5, 9);
}

ART_IMAGE(DrawTurretGun, "Media/GFX/Turret.png", 64, 64) {
  Emitter(img, false);
}
ART_IMAGE(DrawTurretGunHit, "Media/GFX/Turret_.png", 64, 64) {
  Emitter(img, true);
}

// Rocket launcher: two rails 10 px either side, rockets loaded, muzzles 30 px out.
void Launcher(TArtImage& img, bool damaged) {
  cairo_t* cr = img.cr;
  const double c = 32;
  for (int side = -1; side <= 1; side += 2) {
    // The rails are centred at x 22 and 42.
    double x = c + side * 10;
    cairo_pattern_t* g = cairo_pattern_create_linear(x - 3.5, 0, x + 3.5, 0);
    AddStop(g, 0, Rgb(170, 166, 140));
    AddStop(g, 1, Rgb(70, 68, 56));
    RoundedRect(cr, x - 3.5, c - 30, 7, 34, 1.5);
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
    // The rocket in the rail: white body, red tip.
    cairo_set_source_rgb(cr, 0.92, 0.92, 0.88);
    // The body covers y 6 to 26 and its tip reaches 2.5, just inside the rail's front end at y 2.
    // The cross arm begins at 28, so painting it later does not hide the rocket.
    RoundedRect(cr, x - 1.6, c - 26, 3.2, 20, 1.5);
    cairo_fill(cr);
    cairo_set_source_rgb(cr, 0.8, 0.2, 0.12);
    cairo_move_to(cr, x - 1.6, c - 26);
    cairo_line_to(cr, x, c - 29.5);
    cairo_line_to(cr, x + 1.6, c - 26);
    cairo_close_path(cr);
    cairo_fill(cr);
  }
  // Painted after the rails so that the arm, from x 18 to 46, lies across both and ties them to
  // the body.
  Relief(
      img.surface, 0, 0, 64, 64, 3,
      [&](cairo_t* k) {
        RoundedRect(k, c - 8.5, c - 9, 17, 22, 4);
        cairo_fill(k);
        RoundedRect(k, c - 14, c - 4, 28, 7, 2);  // cross arm carrying the rails
        cairo_fill(k);
      },
      [&](double x, double y, double light, double h) {
        return Scale(Mix(Rgb(100, 98, 78), Rgb(150, 146, 116), h), light);
      });
  cairo_set_source_rgba(cr, 0.1, 0.1, 0.1, 0.8);
  cairo_rectangle(cr, c - 4, c + 4, 8, 2);
  cairo_fill(cr);
  if (damaged) Scorch(img, 831, 6, 10);
}

ART_IMAGE(DrawRocketGun, "Media/GFX/rocketTurret.png", 64, 64) {
  Launcher(img, false);
}
ART_IMAGE(DrawRocketGunHit, "Media/GFX/rocketTurret_.png", 64, 64) {
  Launcher(img, true);
}

}  // namespace
}  // namespace art
