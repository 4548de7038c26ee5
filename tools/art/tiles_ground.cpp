// Ground of every tile set: the tiled background, water (4 animation steps x 16 edge
// masks), swamp and ice strips, and the flat ground decals.
#include <cmath>

#include "battlefield.h"
#include "registry.h"

namespace art {
namespace {

// City canals get a wider concrete kerb than the natural banks.
double WaterBank(int tileSet) {
  // DrawWater builds the shore shape with this width and WaterAt fades the bank over it, so both
  // must take it from here or the fade would no longer match the shore line.
  return tileSet == 1 ? 8.0 : 6.5;
}

// Natural banks wander; the city's kerbs are only worn and broken here and there.
double ShoreRoughness(int tileSet) {
  return tileSet == 1 ? 0.35 : 1.0;
}

// The 192 px image spans four 48 px cells each way. It passes true as GroundAt's last argument,
// where OuterGround passes false.
ART_IMAGE(DrawBackground, "Media/TileSet*/back.jpg", 192, 192) {
  PaintPixels(img.surface, 0, 0, 192, 192,
              [&](double x, double y) { return GroundAt(img.tileSet, x, y, true); });
}

// Ground beyond a shore: transparent on set 1 (its strips are PNG over the background),
// painted ground on the JPEG sets.
TColour OuterGround(const TArtImage& img, double x, double y) {
  // The exact zero alpha is a signal: Bank tests for it and then fades by alpha instead of
  // blending into a ground colour. The choice follows img.opaque, not the set number.
  if (!img.opaque) return {0, 0, 0, 0};
  return GroundAt(img.tileSet, x, y, false);
}

// The bank between the kind and the ground, s px from the waterline (0 .. bank).
TColour Bank(const TArtImage& img, double x, double y, double s, double bank, const TColour& wet) {
  const TTilePalette& p = Palette(img.tileSet);
  // The fade ends 2.5 px short of the full width: a bank of 6.5 starts fading at 2.9 px and is all
  // ground from 4 px. Widths must stay above about 4.6, or the two edges of the step would swap
  // order.
  double fade = SmoothStep(bank * 0.45, bank - 2.5, s);
  if (img.tileSet == 1) {
    // Concrete kerb: lit top, a dark wet lip at the water, then the open ground.
    double lip = 1 - SmoothStep(0.0, 1.6, s);
    TColour kerb = Mix(p.bank, Scale(p.bank, 0.55), lip);
    // The kerb darkens again near its outer side, before it gives way to ground. With a width of 8
    // this band comes in from 3.5 to 4.5 px, and the ground takes over from 5 to 6 px.
    double edge = SmoothStep(bank - 4.5, bank - 3.5, s);
    kerb = Mix(kerb, Scale(p.bank, 0.8), edge * 0.6);
    double noise = TNoise(77).Fractal(x, y, 3, 2, 48);
    kerb = Scale(kerb, 0.92 + 0.16 * noise);
    double outer = SmoothStep(bank - 3.0, bank - 2.0, s);
    TColour ground = OuterGround(img, x, y);
    // With no ground to blend into, the kerb keeps its own colour and loses alpha. Mixing with the
    // empty colour would drag the edge towards black.
    if (ground.a == 0) return WithAlpha(kerb, 1 - outer);
    return Mix(kerb, ground, outer);
  }
  // The first 3 px run from the caller's wet colour to the dry bank, so water and swamp can share
  // this code and still tint their own edge.
  TColour mud = Mix(wet, p.bank, SmoothStep(0.0, 3.0, s));
  mud = Scale(mud, 0.9 + 0.2 * TNoise(78 + img.tileSet).Fractal(x, y, 4, 2, 48));
  TColour ground = OuterGround(img, x, y);
  if (ground.a == 0) return WithAlpha(mud, 1 - fade);
  return Mix(mud, ground, fade);
}

// Colours one pixel from the signed shore distance d: positive in the water, negative on the bank.
// The water colour is built first, then the bank is mixed in for pixels at or beyond the shore.
// Mask 0 takes the same path but is drawn as a ford with pebbles.
TColour WaterAt(const TArtImage& img, const TShoreShape& shore, int mask, int step, double x,
                double y) {
  const TTilePalette& p = Palette(img.tileSet);
  double bank = WaterBank(img.tileSet);
  double d = shore.Field(mask, x, y);
  double shift = step * 12.0;  // 4 steps of 12 px: the ripples loop over 48 px
  // One noise slides along x and the other along y, so their sum changes shape between steps
  // instead of scrolling as one sheet.
  double r1 = TNoise(90 + img.tileSet).Fractal(x + shift, y, 16, 3, 48);
  double r2 = TNoise(95 + img.tileSet).Fractal(x, y - shift, 12, 3, 48);
  double waves = (r1 + r2) * 0.5;
  double depth = SmoothStep(0, 14, d);
  if (mask == 0) depth *= 0.2;  // a shallow ford
  TColour water = Mix(p.waterShallow, p.waterDeep, depth);
  water = Scale(water, 0.93 + 0.16 * waves);
  // Small glints on the ripple crests, many to a cell, so no one shape repeats per cell.
  double sparkle = TNoise(97 + img.tileSet).Fractal(x - shift, y + shift, 6, 2, 48);
  // The ripples carry 30% of the threshold value, which ties glints to the crests. Strength grows
  // from 0.2 at the shore to 0.5 in deep water; on a ford, where depth is at most 0.2, it stays at
  // or below 0.26.
  double glint = SmoothStep(0.66, 0.8, sparkle * 0.7 + waves * 0.3) * (0.2 + 0.3 * depth);
  if (img.tileSet == 3) glint *= 0.45;  // dark winter water: bright glints would stand out
  water = Mix(water, p.waterGlint, glint);
  if (mask == 0) {
    double pebble = TNoise(99).Fractal(x, y, 4, 2, 48);
    water = Mix(water, Scale(p.bank, 0.8), SmoothStep(0.6, 0.7, pebble) * 0.5);
  }
  // Foam where water meets the bank, breathing with the steps.
  double foam = (1 - SmoothStep(0.0, 2.5, d)) * (0.35 + 0.15 * std::sin(step * M_PI / 2 + x * 0.3));
  // At the waterline the foam weight swings between 0.2 and 0.5, and it is gone 2.5 px into the
  // water. A step is a quarter turn of the sine, so step 3 leads back to step 0.
  if (img.tileSet != 2) water = Mix(water, p.waterGlint, Clamp01(foam));
  // From half a pixel inside the shore the water weight below would be 1 anyway, so the bank need
  // not be computed.
  if (d >= 0.5) return water;
  TColour land = Bank(img, x, y, -d, bank, Scale(p.waterShallow, 0.8));
  // A one-pixel soft edge: d of -0.5 gives no water, 0 gives half and 0.5 gives all.
  double w = Clamp01(d + 0.5);
  TColour out = Mix(land, water, w);
  // Alpha is worked out as water at full cover over the bank's own alpha: a bank alpha of 0.4 with
  // w at 0.5 gives 0.7.
  out.a = land.a * (1 - w) + w;
  if (land.a < 1e-6 && w > 0) out = WithAlpha(water, w);
  return out;
}

// Masks run across and steps run down, so mask 5 at step 2 starts at x 240, y 96. The shore shape
// is built once for all steps, which keeps the shoreline still while the water moves.
ART_STRIP(DrawWater, "Media/TileSet*/water.*", 16) {
  const TShoreShape shore(500 + img.tileSet, WaterBank(img.tileSet), ShoreRoughness(img.tileSet));
  for (int step = 0; step < 4; ++step)
    for (int mask = 0; mask < 16; ++mask)
      PaintPixels(img.surface, mask * 48, step * 48, 48, 48,
                  [&](double x, double y) { return WaterAt(img, shore, mask, step, x, y); });
}

// Used both to build the shore shape and to fade the bank in SwampAt; the two must agree.
constexpr double kSwampBank = 6.0;

// Follows WaterAt's scheme of signed distance, early return and one-pixel edge, but has no
// animation step.
TColour SwampAt(const TArtImage& img, const TShoreShape& shore, int mask, double x, double y) {
  const TTilePalette& p = Palette(img.tileSet);
  const double bank = kSwampBank;
  double d = shore.Field(mask, x, y);
  double murk = TNoise(120 + img.tileSet).Fractal(x, y, 12, 4, 48);
  double algae = TNoise(130 + img.tileSet).Fractal(x, y, 8, 3, 48);
  // The depth and murk weights add up to 1.2, so the sum is clamped to keep the mix from
  // overshooting the deep colour.
  TColour c = Mix(p.swampShallow, p.swampDeep, Clamp01(SmoothStep(0, 10, d) * 0.7 + murk * 0.5));
  if (mask == 0) c = Mix(c, p.bank, 0.45);  // damp ground, no real bog
  c = Mix(c, p.swampPlant, SmoothStep(0.55, 0.75, algae) * 0.5);
  // Lily pads and weed: light-green blobs on the murk.
  double pads = TNoise(140 + img.tileSet).Fractal(x, y, 6, 2, 48);
  // The cutoff equals the lower edge of the ramp, so pads grow in from zero and leave no hard
  // outline. Change both numbers together.
  if (pads > 0.68) c = Mix(c, Scale(p.swampPlant, 1.2), SmoothStep(0.68, 0.72, pads) * 0.7);
  if (d >= 0.5) return c;
  TColour b = Bank(img, x, y, -d, bank, Scale(p.swampShallow, 0.75));
  double w = Clamp01(d + 0.5);
  // A fully clear bank has no useful colour, so the swamp colour is kept and just its alpha drops.
  if (b.a < 1e-6) return WithAlpha(c, w);
  TColour out = Mix(b, c, w);
  out.a = b.a * (1 - w) + w;
  return out;
}

ART_STRIP(DrawSwamp, "Media/TileSet*/boloto.*", 16) {
  const TShoreShape shore(520 + img.tileSet, kSwampBank, ShoreRoughness(img.tileSet));
  for (int mask = 0; mask < 16; ++mask)
    PaintPixels(img.surface, mask * 48, 0, 48, 48,
                [&](double x, double y) { return SwampAt(img, shore, mask, x, y); });
}

// Ice stays mid-light blue-grey so the white reflection of tanks shows on it.
constexpr double kIceRim = 5.0;

// The snowy rim carries its own alpha on every set instead of going through Bank, so no ground
// colour is baked into the strip.
TColour IceAt(const TArtImage& img, const TShoreShape& shore, int mask, double x, double y) {
  const double rim = kIceRim;
  double d = shore.Field(mask, x, y);
  double cloud = TNoise(160 + img.tileSet).Fractal(x, y, 16, 3, 48);
  TColour c = Mix(Rgb(150, 176, 198), Rgb(188, 208, 224), cloud);
  double streak = TNoise(170).Fractal(x * 0.6 + y * 0.8, y * 0.3 - x * 0.2, 8, 2, 48);
  c = Mix(c, Rgb(222, 234, 244), SmoothStep(0.62, 0.75, streak) * 0.6);
  double crack = TNoise(180 + img.tileSet).Ridged(x, y, 24, 3, 48);
  if (crack > 0.93) c = Mix(c, Rgb(110, 136, 160), SmoothStep(0.93, 0.97, crack) * 0.7);
  if (mask == 0) c = Mix(c, Rgb(200, 214, 226), 0.3);
  if (d >= 0.5) return c;
  // A snowy rim, thinning to nothing at the cell edge.
  double s = -d;
  TColour snow = Mix(Rgb(236, 242, 248), Rgb(206, 218, 232), SmoothStep(0, rim, s));
  double w = Clamp01(d + 0.5);
  // With a rim of 5 the snow is solid up to 2 px from the ice and gone at 3.5 px. A rim of 2.5 or
  // less would put these edges out of order.
  double a = (1 - SmoothStep(rim * 0.4, rim - 1.5, s));
  TColour out = Mix(snow, c, w);
  out.a = a * (1 - w) + w;
  return out;
}

ART_STRIP(DrawIce, "Media/TileSet*/ice.png", 16) {
  const TShoreShape shore(540 + img.tileSet, kIceRim, ShoreRoughness(img.tileSet));
  for (int mask = 0; mask < 16; ++mask)
    PaintPixels(img.surface, mask * 48, 0, 48, 48,
                [&](double x, double y) { return IceAt(img, shore, mask, x, y); });
}

// Decals: soft-edged, no directional light, so any rotation looks right.
double Blob(double x, double y, double cx, double cy, double r, uint32_t seed, double rough) {
  double dx = x - cx, dy = y - cy;
  double a = std::atan2(dy, dx);
  // The noise is read along a circle, so the outline meets itself where the angle jumps from pi to
  // -pi. The offset of 5 keeps the sample coordinates between 3 and 7.
  double wob = TNoise(seed).Value(std::cos(a) * 2 + 5, std::sin(a) * 2 + 5);
  double rr = r * (1 - rough * 0.5 + rough * wob);
  // Solid inside three quarters of the wobbled radius, then fading to zero at that radius.
  return 1 - SmoothStep(rr * 0.75, rr, std::hypot(dx, dy));
}

void Stones(TArtImage& img, int count, double spread, const TColour& colour, uint32_t seed,
            double size) {
  // All placement comes from this seeded sequence, so adding or reordering a draw changes every
  // stone after it.
  TRandom rnd(seed);
  double cx = img.width / 2.0, cy = img.height / 2.0;
  for (int i = 0; i < count; ++i) {
    // The square root spreads stones evenly over the disc: a draw of 0.25 lands at half the
    // radius, which encloses a quarter of the area. Without it they would crowd the centre.
    double a = rnd.Uniform(0, 2 * M_PI), r = spread * std::sqrt(rnd.Uniform());
    double x = cx + std::cos(a) * r, y = cy + std::sin(a) * r, s = size * rnd.Uniform(0.6, 1.3);
    double tone = rnd.Uniform(0.8, 1.15);
    BlendPixels(img.surface, 0, 0, img.width, img.height, [&](double px, double py) {
      // Adding i gives stones different outlines. The core below reuses the same seed, so it is a
      // smaller copy of the same shape.
      double b = Blob(px, py, x, y, s, seed + i, 0.5);
      // Lit evenly from above: a darker rim all round keeps the stone rotation-neutral.
      double core = Blob(px, py, x, y, s * 0.75, seed + i, 0.5);
      return WithAlpha(Scale(colour, tone * (0.75 + 0.3 * core)), b);
    });
  }
}

void Tufts(TArtImage& img, int clumps, double spread, const TColour& colour, uint32_t seed,
           double length) {
  TRandom rnd(seed);
  cairo_t* cr = img.cr;
  double cx = img.width / 2.0, cy = img.height / 2.0;
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  for (int k = 0; k < clumps; ++k) {
    double a0 = rnd.Uniform(0, 2 * M_PI), r0 = spread * std::sqrt(rnd.Uniform());
    double x0 = cx + std::cos(a0) * r0, y0 = cy + std::sin(a0) * r0;
    int blades = rnd.Int(7, 12);
    for (int i = 0; i < blades; ++i) {
      double a = rnd.Uniform(0, 2 * M_PI), l = length * rnd.Uniform(0.5, 1.0);
      SetSource(cr, WithAlpha(Scale(colour, rnd.Uniform(0.75, 1.2)), 0.9));
      cairo_set_line_width(cr, rnd.Uniform(1.0, 1.8));
      cairo_move_to(cr, x0, y0);
      // The control points turn by 0.3 and 0.4 radians from the starting angle, so all blades of a
      // clump curl the same way.
      cairo_curve_to(cr, x0 + std::cos(a) * l * 0.5, y0 + std::sin(a) * l * 0.5,
                     x0 + std::cos(a + 0.3) * l * 0.8, y0 + std::sin(a + 0.3) * l * 0.8,
                     x0 + std::cos(a + 0.4) * l, y0 + std::sin(a + 0.4) * l);
      cairo_stroke(cr);
    }
  }
}

void Splotch(TArtImage& img, const TColour& colour, double r, uint32_t seed, double alpha) {
  double cx = img.width / 2.0, cy = img.height / 2.0;
  BlendPixels(img.surface, 0, 0, img.width, img.height, [&](double x, double y) {
    double b = Blob(x, y, cx, cy, r, seed, 0.6);
    // The next seed keeps the mottling independent of the outline. It thins the alpha to no less
    // than 60% of the blob's value.
    double n = TNoise(seed + 1).Fractal(x, y, 6, 3);
    return WithAlpha(Scale(colour, 0.85 + 0.3 * n), b * alpha * (0.6 + 0.4 * n));
  });
}

void Leaves(TArtImage& img, int count, double spread, const TColour& colour, uint32_t seed,
            double size) {
  TRandom rnd(seed);
  cairo_t* cr = img.cr;
  double cx = img.width / 2.0, cy = img.height / 2.0;
  for (int i = 0; i < count; ++i) {
    double a = rnd.Uniform(0, 2 * M_PI), r = spread * std::sqrt(rnd.Uniform());
    double l = size * rnd.Uniform(0.6, 1.1);
    cairo_save(cr);
    cairo_translate(cr, cx + std::cos(a) * r, cy + std::sin(a) * r);
    // Turning after the translate spins the leaf about its own middle; the other order would swing
    // it round the image corner.
    cairo_rotate(cr, rnd.Uniform(0, 2 * M_PI));
    cairo_move_to(cr, 0, -l);
    cairo_curve_to(cr, l * 0.55, -l * 0.4, l * 0.45, l * 0.5, 0, l);
    cairo_curve_to(cr, -l * 0.45, l * 0.5, -l * 0.55, -l * 0.4, 0, -l);
    SetSource(cr, Scale(colour, rnd.Uniform(0.7, 1.2)));
    cairo_fill(cr);
    // The fill has cleared the leaf outline, so the vein starts a fresh path in a darker shade of
    // the base colour.
    SetSource(cr, WithAlpha(Scale(colour, 0.5), 0.7));
    cairo_set_line_width(cr, 0.7);
    cairo_move_to(cr, 0, -l * 0.9);
    cairo_line_to(cr, 0, l * 0.9);
    cairo_stroke(cr);
    cairo_restore(cr);
  }
}

void Manhole(TArtImage& img) {
  // Width alone sets the centre for both axes, so the image must be square. The lid's 14.5 px
  // radius fits the 40 px decal.
  double c = img.width / 2.0;
  BlendPixels(img.surface, 0, 0, img.width, img.height, [&](double x, double y) {
    double r = std::hypot(x - c, y - c);
    double a = 1 - SmoothStep(13, 14.5, r);
    double ring = SmoothStep(10.5, 11.5, r) * (1 - SmoothStep(12.5, 13.5, r));
    // Bars 1.3 px wide repeat every 4 px. The offset of 40 keeps the values positive across the
    // decal; otherwise the absolute value would mirror the pattern about the centre.
    double grid =
        (std::fmod(std::fabs(x - c + 40), 4) < 1.3 || std::fmod(std::fabs(y - c + 40), 4) < 1.3)
            ? 0.8
            : 1.0;
    TColour col = Mix(Scale(Rgb(88, 86, 82), grid), Rgb(120, 118, 112), ring);
    return WithAlpha(col, a);
  });
}

void CrackedEarth(TArtImage& img, const TColour& line, double r, uint32_t seed) {
  double c = img.width / 2.0;
  BlendPixels(img.surface, 0, 0, img.width, img.height, [&](double x, double y) {
    double b = Blob(x, y, c, c, r, seed, 0.5);
    // Cracks follow the noise ridges and are multiplied by the blob, so they die out towards its
    // edge instead of ending in a straight cut.
    double crack = TNoise(seed + 3).Ridged(x, y, 14, 2);
    double a = SmoothStep(0.82, 0.9, crack) * b;
    return WithAlpha(line, a * 0.8);
  });
}

TSize Env01Size(const TArtImage& i) {
  return i.tileSet == 1 ? TSize{64, 64} : TSize{56, 56};
}

ART_IMAGE_SIZE(DrawEnv01, "Media/TileSet*/env01.png", Env01Size) {
  const TTilePalette& p = Palette(img.tileSet);
  switch (img.tileSet) {
    case 1:
      Splotch(img, Rgb(40, 38, 40), 28, 201, 0.7);
      break;  // oil stain
    case 2:
      // Calls paint over one another in order, so the grass has to follow the mud to stay visible.
      Splotch(img, Rgb(70, 56, 34), 24, 202, 0.8);
      Tufts(img, 3, 14, p.groundSpeck, 203, 10);
      break;  // mud hole
    case 3:
      Splotch(img, Rgb(255, 255, 255), 26, 204, 0.9);
      // The smaller bluish patch lies over the white one and shades the middle of the drift.
      Splotch(img, Rgb(200, 214, 234), 14, 205, 0.5);
      break;  // drift
    default:
      Stones(img, 7, 14, Rgb(150, 122, 92), 206, 6);
      break;  // rocks
  }
}

ART_IMAGE(DrawEnv02, "Media/TileSet*/env02.png", 40, 40) {
  switch (img.tileSet) {
    case 1:
      Manhole(img);
      break;
    case 2:
      Tufts(img, 4, 10, Rgb(120, 160, 64), 211, 12);
      break;  // grass clump
    case 3:
      Tufts(img, 3, 8, Rgb(120, 100, 70), 212, 11);
      break;  // dry stalks in snow
    default:
      Tufts(img, 2, 6, Rgb(150, 130, 80), 213, 14);
      break;  // dry bush
  }
}

ART_IMAGE(DrawEnv03, "Media/TileSet*/env03.png", 96, 96) {
  switch (img.tileSet) {
    case 1:
      CrackedEarth(img, Rgb(60, 58, 56), 42, 221);
      Stones(img, 10, 30, Rgb(130, 126, 118), 222, 3);
      break;
    case 2:
      Leaves(img, 40, 36, Rgb(84, 120, 44), 223, 7);
      break;  // fallen leaves
    case 3:
      Splotch(img, Rgb(170, 200, 226), 34, 224, 0.6);
      break;  // frozen puddle
    default:
      CrackedEarth(img, Rgb(150, 110, 70), 44, 225);
      break;  // baked clay
  }
}

ART_IMAGE(DrawEnv04, "Media/TileSet*/env04.png", 48, 48) {
  const TTilePalette& p = Palette(img.tileSet);
  switch (img.tileSet) {
    case 1:
      Stones(img, 14, 16, Rgb(150, 84, 70), 231, 3);
      Stones(img, 8, 14, Rgb(150, 148, 140), 232, 3);
      break;
    case 2:
      Stones(img, 6, 12, Rgb(128, 124, 108), 233, 5);
      Tufts(img, 2, 12, p.groundSpeck, 234, 8);
      break;
    case 3:
      Stones(img, 6, 12, Rgb(110, 114, 122), 235, 5);
      // Drawn after the stones so that the snow partly covers those near the centre.
      Splotch(img, Rgb(255, 255, 255), 10, 236, 0.6);
      break;
    default:
      Stones(img, 12, 16, Rgb(168, 136, 98), 237, 3);
      break;
  }
}

ART_IMAGE(DrawEnv05, "Media/TileSet*/env05.png", 64, 64) {
  const TTilePalette& p = Palette(img.tileSet);
  switch (img.tileSet) {
    case 1:
      Splotch(img, Rgb(70, 80, 88), 22, 241, 0.55);
      break;  // puddle
    case 2:
      Leaves(img, 18, 16, Rgb(60, 100, 34), 242, 10);
      Splotch(img, Rgb(200, 80, 60), 4, 243, 0.9);
      break;
    case 3:
      Leaves(img, 20, 20, Rgb(60, 80, 60), 244, 5);
      break;  // pine twigs
    default:
      Splotch(img, Rgb(170, 130, 80), 26, 245, 0.45);
      Stones(img, 4, 14, p.debris, 246, 4);
      break;
  }
}

}  // namespace
}  // namespace art
