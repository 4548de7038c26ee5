#include "battlefield.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace art {

const TTilePalette& Palette(int tileSet) {
  static const TTilePalette sets[4] = {
      // City: asphalt greys, red brick, canals with concrete kerbs.
      {Rgb(94, 94, 94), Rgb(126, 124, 120), Rgb(156, 152, 144), Rgb(192, 190, 182), Rgb(36, 62, 74),
       Rgb(72, 104, 110), Rgb(190, 215, 220), Rgb(52, 58, 40), Rgb(84, 90, 58), Rgb(96, 110, 60),
       Rgb(160, 72, 56), Rgb(176, 168, 152), Rgb(158, 158, 154), Rgb(98, 98, 96),
       Rgb(120, 124, 128), Rgb(112, 118, 124), Rgb(84, 90, 98), Rgb(200, 100, 100)},
      // Jungle: moss and leaf greens, mud, clay ruins, murky rivers.
      {Rgb(72, 98, 44), Rgb(98, 122, 58), Rgb(140, 160, 80), Rgb(112, 96, 62), Rgb(34, 58, 56),
       Rgb(70, 100, 84), Rgb(180, 200, 150), Rgb(44, 52, 28), Rgb(80, 84, 44), Rgb(70, 110, 40),
       Rgb(168, 112, 70), Rgb(140, 126, 96), Rgb(136, 138, 118), Rgb(86, 90, 72), Rgb(104, 100, 84),
       Rgb(92, 104, 58), Rgb(62, 74, 40), Rgb(200, 160, 100)},
      // Winter: snow with blue shade, ice blues, dark timber and stone.
      {Rgb(206, 216, 230), Rgb(238, 242, 248), Rgb(255, 255, 255), Rgb(214, 224, 236),
       Rgb(30, 58, 86), Rgb(70, 110, 140), Rgb(220, 240, 255), Rgb(60, 70, 66), Rgb(100, 112, 108),
       Rgb(120, 130, 110), Rgb(122, 92, 72), Rgb(200, 204, 210), Rgb(172, 178, 186),
       Rgb(104, 110, 120), Rgb(110, 116, 126), Rgb(206, 212, 220), Rgb(140, 152, 166),
       Rgb(80, 70, 50)},
      // Desert: sand and ochre, sandstone, oasis water.
      {Rgb(204, 170, 114), Rgb(228, 198, 140), Rgb(244, 222, 172), Rgb(182, 150, 100),
       Rgb(30, 88, 104), Rgb(70, 144, 150), Rgb(210, 240, 230), Rgb(92, 86, 50), Rgb(132, 120, 70),
       Rgb(110, 130, 60), Rgb(206, 150, 88), Rgb(228, 206, 160), Rgb(214, 188, 140),
       Rgb(150, 124, 86), Rgb(140, 126, 104), Rgb(196, 170, 112), Rgb(156, 120, 74),
       Rgb(200, 180, 110)},
  };
  return sets[std::clamp(tileSet, 1, 4) - 1];
}

TColour GroundAt(int tileSet, double x, double y, bool full) {
  const TTilePalette& p = Palette(tileSet);
  // Fine grain repeats every 48 px; anything broader repeats every 192 px and is left
  // at its mean in the opaque tiles, so their edges differ from the background only
  // by a faint shift of brightness.
  auto broad = [&](uint32_t seed, double cell, int octaves) {
    return full ? TNoise(seed).Fractal(x, y, cell, octaves, 192) : 0.5;
  };
  double fine = TNoise(1000 + tileSet).Fractal(x, y, 6, 2, 48);
  double grain = TNoise(2000 + tileSet).Fractal(x, y, 1.5, 1, 48);
  double wide = broad(3000 + tileSet, 64, 3);
  double t = Clamp01(0.5 + (fine - 0.5) * 0.9 + (wide - 0.5) * 0.8);
  TColour c = Mix(p.groundDark, p.groundLight, t);
  double speck = TNoise(4000 + tileSet).Fractal(x, y, 3, 2, 48);
  switch (tileSet) {
    case 1: {
      // Worn asphalt: gravel specks and patches of dust.
      c = Mix(c, p.groundSpeck, SmoothStep(0.72, 0.86, speck) * 0.3);
      c = Mix(c, Rgb(170, 156, 130), SmoothStep(0.55, 0.8, broad(5000, 32, 2)) * 0.25);
      break;
    }
    case 2: {
      // Jungle floor: moss with darker leaf litter, mud showing through here and there.
      c = Mix(c, p.bank, SmoothStep(0.55, 0.8, broad(5001, 32, 2)) * 0.35);
      c = Mix(c, p.groundSpeck, SmoothStep(0.7, 0.85, speck) * 0.3);
      break;
    }
    case 3: {
      // Snow: soft blue hollows and rare sparkles.
      c = Mix(c, Rgb(184, 198, 222), SmoothStep(0.5, 0.8, broad(5002, 32, 2)) * 0.35);
      if (grain > 0.93) c = Mix(c, p.groundSpeck, 0.6);
      break;
    }
    default: {
      // Sand: wind ripples running diagonally, bent by noise.
      double warp = TNoise(5200).Fractal(x, y, 16, 2, 48);
      double ripple = std::sin(2 * M_PI * (2 * x + 3 * y) / 48.0 + warp * 5.0);
      c = Scale(c, 1 + 0.035 * ripple);
      c = Mix(c, Rgb(206, 160, 100), SmoothStep(0.55, 0.8, broad(5003, 32, 2)) * 0.3);
      c = Mix(c, p.debris, SmoothStep(0.75, 0.88, speck) * 0.3);
      break;
    }
  }
  return Scale(c, 0.96 + 0.08 * grain);
}

namespace {

double SmoothMin(double a, double b, double k) {
  if (a > 1e8 || b > 1e8) return std::min(a, b);
  double h = Clamp01(0.5 + 0.5 * (b - a) / k);
  return Lerp(b, a, h) - k * h * (1 - h);
}

constexpr double kCell = 48.0;

}  // namespace

TShoreShape::TShoreShape(uint32_t seed, double margin, double roughness)
    : roughness(roughness), seed(seed) {
  // Four harmonics of the cell with random phases, each shifted to 0 at the corners:
  // the bank wanders along the side, yet runs on into the next cell's bank.
  TRandom rnd(seed);
  const double amplitude[kHarmonics] = {2.8, 1.7, 1.1, 0.7};
  double reach = 0;
  for (TProfile& p : profiles) {
    for (int j = 0; j < kHarmonics; ++j) {
      p.amplitude[j] = amplitude[j] * roughness * rnd.Uniform(0.6, 1.3);
      p.phase[j] = rnd.Uniform(0, 2 * M_PI);
    }
    for (double t = 0; t <= kCell; t += 0.25) reach = std::max(reach, -Profile(p, t));
  }
  // Wherever a bank comes closest to its side, the side itself is still whole ground.
  cornerDepth = margin + 1.0 + reach;
}

double TShoreShape::Profile(const TProfile& p, double t) const {
  double sum = 0;
  for (int j = 0; j < kHarmonics; ++j)
    sum += p.amplitude[j] *
           (std::sin(2 * M_PI * (j + 1) * t / kCell + p.phase[j]) - std::sin(p.phase[j]));
  return sum;
}

double TShoreShape::Field(int mask, double x, double y) const {
  const bool wet[4] = {(mask & 1) != 0, (mask & 2) != 0, (mask & 4) != 0, (mask & 8) != 0};
  const double cx[4] = {0, kCell, 0, kCell}, cy[4] = {0, 0, kCell, kCell};
  // A side whose two corners are both dry is a shore along its whole length (or a
  // one-cell strip, which reads the same): a bank band following its profile.
  struct {
    int a, b;
    double distance, along;
  } const sides[4] = {{0, 1, y, x}, {2, 3, kCell - y, x}, {0, 2, x, y}, {1, 3, kCell - x, y}};
  double bands = 1e9;
  for (int s = 0; s < 4; ++s) {
    if (wet[sides[s].a] || wet[sides[s].b]) continue;
    double depth = cornerDepth + Profile(profiles[s], sides[s].along);
    bands = SmoothMin(bands, sides[s].distance - depth, 8.0);
  }
  // A dry corner on no band is land reaching in from a diagonal neighbour: a rounded
  // bite around the corner. Its radius is the bands' depth at the corners, so along a
  // side through that corner bite and band give the same field, whichever of the two
  // the cell across has.
  bool onBand[4] = {false, false, false, false};
  for (int s = 0; s < 4; ++s)
    if (!wet[sides[s].a] && !wet[sides[s].b]) onBand[sides[s].a] = onBand[sides[s].b] = true;
  double d = bands;
  for (int c = 0; c < 4; ++c)
    if (!wet[c] && !onBand[c]) d = std::min(d, std::hypot(x - cx[c], y - cy[c]) - cornerDepth);
  d = std::min(d, 24.0);
  // Fine irregularity, repeating every cell so the same point of two cells agrees.
  double n = TNoise(seed + 7).Fractal(x, y, 16, 2, static_cast<int>(kCell)) - 0.5;
  return d + n * 2.6 * roughness;
}

void Relief(cairo_surface_t* target, int x0, int y0, int w, int h, double bevel,
            const std::function<void(cairo_t*)>& shape, const TLitColourFn& colour) {
  int pad = static_cast<int>(std::ceil(bevel * 2)) + 2;
  int paddedW = w + 2 * pad, paddedH = h + 2 * pad;
  cairo_surface_t* cover = NewSurface(paddedW, paddedH);
  cairo_t* cr = cairo_create(cover);
  cairo_translate(cr, pad, pad);
  cairo_set_source_rgba(cr, 1, 1, 1, 1);
  shape(cr);
  cairo_destroy(cr);
  cairo_surface_t* height = NewSurface(paddedW, paddedH);
  cr = cairo_create(height);
  cairo_set_source_surface(cr, cover, 0, 0);
  cairo_paint(cr);
  cairo_destroy(cr);
  Blur(height, bevel);
  cairo_surface_flush(cover);
  cairo_surface_flush(height);
  const int cs = cairo_image_surface_get_stride(cover) / 4;
  const auto* cv = reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(cover));
  const auto* hv = reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(height));
  auto heightAt = [&](int x, int y) {
    x = std::clamp(x, 0, paddedW - 1), y = std::clamp(y, 0, paddedH - 1);
    return (hv[y * cs + x] >> 24) / 255.0;
  };
  BlendPixels(target, x0, y0, w, h, [&](double x, double y) {
    int ix = static_cast<int>(x) + pad, iy = static_cast<int>(y) + pad;
    double a = (cv[iy * cs + ix] >> 24) / 255.0;
    if (a <= 0) return TColour{0, 0, 0, 0};
    double gx = (heightAt(ix + 1, iy) - heightAt(ix - 1, iy)) / 2,
           gy = (heightAt(ix, iy + 1) - heightAt(ix, iy - 1)) / 2;
    double light = std::clamp(1 + (gx + gy) * bevel * 1.9, 0.35, 1.7);
    TColour c = colour(x, y, light, heightAt(ix, iy));
    c.a *= a;
    return c;
  });
  cairo_surface_destroy(cover);
  cairo_surface_destroy(height);
}

}  // namespace art
