// Drawing toolkit of the art generator: colours, deterministic noise and random
// numbers, per-pixel painting, soft shadows and glows, and image writers.
// Every image is painted at full daylight brightness; the game tints at draw time.
#pragma once

#include <cairo.h>

#include <cstdint>
#include <functional>
#include <string>

namespace art {

struct TColour {
  double r = 0, g = 0, b = 0, a = 1;
};

// 0..255 components, alpha 0..1.
TColour Rgb(int r, int g, int b, double a = 1.0);
TColour Grey(double v, double a = 1.0);
TColour Mix(const TColour& x, const TColour& y, double t);
// Multiplies the colour channels (f < 1 darkens, f > 1 brightens, clamped).
TColour Scale(const TColour& c, double f);
TColour WithAlpha(const TColour& c, double a);
void SetSource(cairo_t* cr, const TColour& c);
// Adds a colour stop to a Cairo gradient.
void AddStop(cairo_pattern_t* p, double offset, const TColour& c);

double Clamp01(double v);
double SmoothStep(double e0, double e1, double v);
double Lerp(double a, double b, double t);

// Small deterministic generator (xorshift); the same seed gives the same art.
class TRandom {
 public:
  explicit TRandom(uint32_t seed);
  uint32_t Next();
  double Uniform(double lo = 0.0, double hi = 1.0);
  int Int(int lo, int hi);  // inclusive
 private:
  uint32_t state;
};

// Value noise on an integer lattice with optional wrap-around, so textures tile.
class TNoise {
 public:
  explicit TNoise(uint32_t seed);
  // Lattice noise in 0..1; period > 0 wraps the lattice every `period` units.
  double Value(double x, double y, int period = 0) const;
  // Fractal noise in about 0..1 at pixel position (x, y): first octave has lattice
  // spacing `cell` px; `tile` > 0 makes the result repeat every `tile` px (tile must
  // be a multiple of cell and the octaves keep dividing it).
  double Fractal(double x, double y, double cell, int octaves, int tile = 0,
                 double gain = 0.5) const;
  // Ridged fractal (sharp crests where the noise crosses its middle): veins, cracks, ripples.
  double Ridged(double x, double y, double cell, int octaves, int tile = 0) const;

 private:
  double Lattice(int x, int y) const;
  uint32_t seed;
};

// Per-pixel painting. The callback gets pixel-centre coordinates relative to (x0, y0)
// and returns a straight-alpha colour. Replace overwrites, Blend composites over.
using TPixelFn = std::function<TColour(double x, double y)>;
void PaintPixels(cairo_surface_t* s, int x0, int y0, int w, int h, const TPixelFn& fn);
void BlendPixels(cairo_surface_t* s, int x0, int y0, int w, int h, const TPixelFn& fn);
// Multiplies the alpha of every pixel of a region by fn(x, y) in 0..1.
void MaskPixels(cairo_surface_t* s, int x0, int y0, int w, int h,
                const std::function<double(double, double)>& fn);

// New transparent ARGB surface (caller destroys).
cairo_surface_t* NewSurface(int w, int h);
// Box blur (three passes approximate a gaussian) of every channel.
void Blur(cairo_surface_t* s, double radius);

// Draws `shape` into a scratch layer, blurs it and paints it black at `alpha`, offset:
// a soft shadow baked into opaque art (structures, JPEG frames).
void BakedShadow(cairo_t* cr, int w, int h, double dx, double dy, double blur, double alpha,
                 const std::function<void(cairo_t*)>& shape);
// Radial light: `inner` at the centre falling smoothly to transparent at `radius`.
void SoftGlow(cairo_t* cr, double cx, double cy, double radius, const TColour& inner,
              double power = 2.0);
void RoundedRect(cairo_t* cr, double x, double y, double w, double h, double r);
// Octagon with flat sides facing the axes, corners at radius r.
void Octagon(cairo_t* cr, double cx, double cy, double r);
// Fills the current path with a top-left lit vertical/diagonal metal gradient.
void FillLit(cairo_t* cr, double x0, double y0, double x1, double y1, const TColour& base,
             double contrast = 0.35);

// Writers; each returns false (with a message in error) on failure.
bool WritePng(cairo_surface_t* s, const std::string& path, std::string& error);
bool WriteJpeg(cairo_surface_t* s, const std::string& path, int quality, std::string& error);
bool WriteBmp(cairo_surface_t* s, const std::string& path, std::string& error);

// Reads width and height from a PNG, JPEG or BMP header; type is "png", "jpg" or "bmp".
bool ReadImageHeader(const std::string& path, std::string& type, int& width, int& height);

}  // namespace art
