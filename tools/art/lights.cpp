// Lights and flashes. Additive images are white or grey light on transparent ground
// (the game adds colour x alpha, so the edges must fade to nothing); the code tints them.
#include <algorithm>
#include <cmath>
#include <vector>

#include "battlefield.h"
#include "registry.h"

namespace art {
namespace {

// The soft light under units, bonuses and flashes: smooth falloff, no rim.
ART_IMAGE(DrawGlow, "Media/GFX/Shadow.png", 128, 128) {
  PaintPixels(img.surface, 0, 0, 128, 128, [](double x, double y) {
    double r = std::hypot(x - 64, y - 64) / 63.0;
    double a = r >= 1 ? 0 : std::pow(1 - r * r, 2.2);
    return TColour{1, 1, 1, a};
  });
}

// Two pale headlight beams from 24 px ahead of the centre, fading toward the top.
ART_IMAGE(DrawHeadLights, "Media/GFX/HeadLights.png", 128, 192) {
  PaintPixels(img.surface, 0, 0, 128, 192, [](double x, double y) {
    const double startY = 96 - 24;
    double a = 0;
    for (int side = -1; side <= 1; side += 2) {
      double along = startY - y;  // 0 at the lamps, grows upward
      if (along < -2) continue;
      double lampX = 64 + side * 10;
      double spread = 3.5 + std::max(0.0, along) * 0.3;
      double centre = lampX + side * std::max(0.0, along) * 0.08;
      double across = std::fabs(x - centre) / spread;
      double beam = std::exp(-across * across * 1.6);
      double fadeIn = SmoothStep(-2, 6, along),
             fadeOut = 1 - SmoothStep(startY * 0.35, startY - 2, along);
      a += beam * fadeIn * fadeOut * (1.0 - 0.4 * along / startY);
    }
    return TColour{1, 1, 0.96, Clamp01(a)};
  });
}

// Shield dome: a bright rim, faint energy veins over a sphere and a shimmer band
// that runs round; the veins drift each frame so two copies never line up.
ART_FRAMES(DrawCupol, "Media/GFX/Cupol.png", 0) {
  double phase = f.Phase();
  PaintPixels(f.image.surface, f.x, f.y, 48, 48, [&](double x, double y) {
    double dx = x - 24, dy = y - 24, r = std::hypot(dx, dy) / 22.0;
    if (r >= 1) return TColour{1, 1, 1, 0};
    double rim = std::pow(r, 5) * 0.85;
    double bulge = 1.0 / std::sqrt(std::max(0.08, 1 - r * r));
    double u = dx * bulge, v = dy * bulge;
    double a1 = 2 * M_PI * phase;
    double veins =
        TNoise(851).Ridged(u + 12 * std::cos(a1) + 40, v + 12 * std::sin(a1) + 40, 14, 3);
    double vein = SmoothStep(0.86, 0.97, veins) * 0.45;
    double ang = std::atan2(dy, dx);
    double band = std::pow(0.5 + 0.5 * std::cos(ang - a1), 8) * 0.45 * r;
    double glow = 0.08 + 0.06 * std::sin(a1 * 2 + r * 6);
    double edge = 1 - SmoothStep(0.93, 1.0, r);
    return TColour{0.85, 0.95, 1.0, Clamp01((rim + vein + band + glow) * edge)};
  });
}

// Muzzle blast about the barrel tip at (24, 10); nothing below row 34.
ART_IMAGE(DrawShoot, "Media/GFX/shoot.png", 48, 48) {
  PaintPixels(img.surface, 0, 0, 48, 48, [](double x, double y) {
    double dx = x - 24, dy = y - 10;
    double r = std::hypot(dx, dy);
    double ang = std::atan2(dx, -dy);  // 0 straight ahead (up)
    double core = std::exp(-r * r / 18);
    // Three tongues: ahead and two sideways jets, the forward one the longest.
    double jet = 0;
    for (double dir : {0.0, -1.45, 1.45}) {
      double da = std::remainder(ang - dir, 2 * M_PI);
      double reach = dir == 0 ? 11 : 8;
      jet += std::exp(-da * da * 9) * std::exp(-r / reach);
    }
    double a = Clamp01(core + jet * 0.9) * (1 - SmoothStep(26, 33, y));
    a *= SmoothStep(0, 5, y) * SmoothStep(0, 5, x) * SmoothStep(0, 5, 48 - x);
    return TColour{1, 1, 0.92, a};
  });
}

// Electric arcs over a tank: a few jagged bolts with soft halos, new in every frame.
ART_FRAMES(DrawParalize, "Media/GFX/Paralize.png", 0) {
  cairo_t* cr = f.cr;
  TRandom r(870 + f.index * 13);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  for (int bolt = 0; bolt < 4; ++bolt) {
    double a0 = r.Uniform(0, 2 * M_PI), a1 = a0 + r.Uniform(1.6, 3.6);
    double x = 24 + std::cos(a0) * 19, y = 24 + std::sin(a0) * 19;
    double tx = 24 + std::cos(a1) * 19, ty = 24 + std::sin(a1) * 19;
    std::vector<std::pair<double, double>> pts{{x, y}};
    for (int s = 1; s <= 7; ++s) {
      double t = s / 7.0;
      pts.push_back({Lerp(x, tx, t) + r.Uniform(-5, 5) * (s < 7),
                     Lerp(y, ty, t) + r.Uniform(-5, 5) * (s < 7)});
    }
    for (int pass = 0; pass < 3; ++pass) {
      cairo_new_path(cr);
      for (auto [px, py] : pts) cairo_line_to(cr, px, py);
      double widths[3] = {5, 2.4, 1.0}, alphas[3] = {0.18, 0.45, 1.0};
      cairo_set_line_width(cr, widths[pass]);
      cairo_set_source_rgba(cr, 1, 1, 1, alphas[pass]);
      cairo_stroke(cr);
    }
  }
  // Keep the arcs inside the cell and fading at its edges.
  MaskPixels(f.image.surface, f.x, f.y, 48, 48,
             [](double x, double y) { return 1 - SmoothStep(20, 24, std::hypot(x - 24, y - 24)); });
}

}  // namespace
}  // namespace art
