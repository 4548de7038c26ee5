/*
 * Implements colour arithmetic, repeatable noise, direct pixel work on Cairo image surfaces, and
 * image file output. Colours are straight-alpha doubles until Pack turns them into the
 * premultiplied 32-bit pixels Cairo stores, and Unpack reverses that for blending. The region
 * painters share one clipped pixel loop, which flushes the surface before touching memory and
 * marks it dirty afterwards; Blur does the same for whole surfaces. The JPEG and BMP writers both
 * take their bytes from RgbRows, while PNG output is left to Cairo.
 */
#include "canvas.h"

#include <jpeglib.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

namespace art {

TColour Rgb(int r, int g, int b, double a) {
  return {r / 255.0, g / 255.0, b / 255.0, a};
}
TColour Grey(double v, double a) {
  return {v, v, v, a};
}

TColour Mix(const TColour& x, const TColour& y, double t) {
  return {Lerp(x.r, y.r, t), Lerp(x.g, y.g, t), Lerp(x.b, y.b, t), Lerp(x.a, y.a, t)};
}

TColour Scale(const TColour& c, double f) {
  return {Clamp01(c.r * f), Clamp01(c.g * f), Clamp01(c.b * f), c.a};
}

TColour WithAlpha(const TColour& c, double a) {
  return {c.r, c.g, c.b, a};
}

void SetSource(cairo_t* cr, const TColour& c) {
  cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a);
}

void AddStop(cairo_pattern_t* p, double offset, const TColour& c) {
  cairo_pattern_add_color_stop_rgba(p, offset, c.r, c.g, c.b, c.a);
}

double Clamp01(double v) {
  return v < 0 ? 0 : (v > 1 ? 1 : v);
}

// The two edges must differ, since their distance is the divisor. Edges in falling order give a
// falling curve: from 1 to 0, v = 0.25 gives t = 0.75 and a result of about 0.84.
double SmoothStep(double e0, double e1, double v) {
  double t = Clamp01((v - e0) / (e1 - e0));
  return t * t * (3 - 2 * t);
}

// t is not clamped, so values outside 0..1 extrapolate; Mix inherits this.
double Lerp(double a, double b, double t) {
  return a + (b - a) * t;
}

// A state of zero would stay zero for ever under shifts and XORs, so it is replaced by 1. The four
// discarded draws stir the bits before the first value is used.
TRandom::TRandom(uint32_t seed) : state(seed * 2654435761u + 0x9E3779B9u) {
  if (state == 0) state = 1;
  for (int i = 0; i < 4; ++i) Next();
}

uint32_t TRandom::Next() {
  state ^= state << 13;
  state ^= state >> 17;
  state ^= state << 5;
  return state;
}

// Dividing by 2 to the power 32 keeps the factor below 1.
double TRandom::Uniform(double lo, double hi) {
  return lo + (hi - lo) * (Next() / 4294967296.0);
}

// hi must not be below lo. Int(2, 5) takes a remainder by 4, which is 0 to 3, and adds 2.
int TRandom::Int(int lo, int hi) {
  return lo + static_cast<int>(Next() % static_cast<uint32_t>(hi - lo + 1));
}

TNoise::TNoise(uint32_t seed) : seed(seed * 747796405u + 2891336453u) {}

// Hashes the lattice point with the seed, so no table is stored and the same point gives the same
// value. Negative coordinates wrap to unsigned, which is well defined, and the low 24 bits become
// a value from 0 to 1 inclusive.
double TNoise::Lattice(int x, int y) const {
  uint32_t h =
      seed ^ (static_cast<uint32_t>(x) * 374761393u) ^ (static_cast<uint32_t>(y) * 668265263u);
  h = (h ^ (h >> 13)) * 1274126177u;
  h ^= h >> 16;
  return (h & 0xFFFFFF) / 16777215.0;
}

double TNoise::Value(double x, double y, int period) const {
  // Rounding down, not towards zero, keeps the fraction in 0..1 for negative input: x = -0.25
  // gives cell -1 and fraction 0.75.
  double fx = std::floor(x), fy = std::floor(y);
  int ix = static_cast<int>(fx), iy = static_cast<int>(fy);
  double tx = x - fx, ty = y - fy;
  // The smoothing curve is flat at both ends, so neighbouring cells meet without a visible crease.
  tx = tx * tx * (3 - 2 * tx);
  ty = ty * ty * (3 - 2 * ty);
  // The second remainder handles negative cells: with period 4, -1 becomes 3. The right and lower
  // neighbours wrap too, which is what joins the last cell to the first.
  auto wrap = [period](int v) { return period > 0 ? ((v % period) + period) % period : v; };
  int x0 = wrap(ix), x1 = wrap(ix + 1), y0 = wrap(iy), y1 = wrap(iy + 1);
  double a = Lattice(x0, y0), b = Lattice(x1, y0), c = Lattice(x0, y1), d = Lattice(x1, y1);
  return Lerp(Lerp(a, b, tx), Lerp(c, d, tx), ty);
}

double TNoise::Fractal(double x, double y, double cell, int octaves, int tile, double gain) const {
  double sum = 0, amp = 1, norm = 0;
  for (int o = 0; o < octaves; ++o) {
    // The period counts lattice cells, not pixels: a tile of 64 with a cell of 16 gives 4, and the
    // next octave, with a cell of 8, gives 8. The lattice offset below applies only when tile is
    // 0.
    int period = tile > 0 ? std::max(1, static_cast<int>(std::lround(tile / cell))) : 0;
    // Each octave gets its own lattice offset so the octaves do not line up.
    sum +=
        amp * Value(x / cell + o * 17.31 * (tile == 0), y / cell + o * 9.17 * (tile == 0), period);
    norm += amp;
    amp *= gain;
    cell /= 2;
    // Detail finer than half a pixel is dropped. norm has summed only the octaves used, so the
    // result stays a weighted average. At least one octave is needed, or the division is zero by
    // zero.
    if (cell < 0.5) break;
  }
  return sum / norm;
}

double TNoise::Ridged(double x, double y, double cell, int octaves, int tile) const {
  double sum = 0, amp = 1, norm = 0;
  for (int o = 0; o < octaves; ++o) {
    int period = tile > 0 ? std::max(1, static_cast<int>(std::lround(tile / cell))) : 0;
    double n = Value(x / cell, y / cell, period);
    // Folds the noise about its middle: 0.5 becomes 1, the crest, while 0 and 1 both become 0.
    sum += amp * (1.0 - std::fabs(2 * n - 1));
    norm += amp;
    amp *= 0.5;
    cell /= 2;
    if (cell < 0.5) break;
  }
  return sum / norm;
}

namespace {

// Colour channels are multiplied by alpha, as Cairo's ARGB32 format requires. For example (1, 0.5,
// 0) at alpha 0.5 is stored as alpha 128, red 128, green 64, blue 0.
uint32_t Pack(const TColour& c) {
  double a = Clamp01(c.a);
  auto ch = [a](double v) { return static_cast<uint32_t>(std::lround(Clamp01(v) * a * 255.0)); };
  return (static_cast<uint32_t>(std::lround(a * 255.0)) << 24) | (ch(c.r) << 16) | (ch(c.g) << 8) |
         ch(c.b);
}

// Divides alpha back out of the channels. A fully transparent pixel holds no colour to recover and
// returns early, which also avoids dividing by zero.
TColour Unpack(uint32_t p) {
  double a = (p >> 24) / 255.0;
  if (a <= 0) return {0, 0, 0, 0};
  return {((p >> 16) & 255) / 255.0 / a, ((p >> 8) & 255) / 255.0 / a, (p & 255) / 255.0 / a, a};
}

// Visits the part of the rectangle that lies on the surface, passing each pixel by reference.
// Coordinates still count from the requested corner: with x0 = -5 the first visited pixel gets x =
// 5.5, so a pattern does not shift when it is cut off. The surface must have 32-bit pixels.
template <typename F>
void ForRegion(cairo_surface_t* s, int x0, int y0, int w, int h, F f) {
  cairo_surface_flush(s);
  unsigned char* data = cairo_image_surface_get_data(s);
  int stride = cairo_image_surface_get_stride(s);
  int sw = cairo_image_surface_get_width(s), sh = cairo_image_surface_get_height(s);
  for (int y = std::max(0, y0); y < std::min(sh, y0 + h); ++y) {
    auto* row = reinterpret_cast<uint32_t*>(data + y * stride);
    for (int x = std::max(0, x0); x < std::min(sw, x0 + w); ++x)
      f(row[x], x - x0 + 0.5, y - y0 + 0.5);
  }
  cairo_surface_mark_dirty(s);
}

}  // namespace

void PaintPixels(cairo_surface_t* s, int x0, int y0, int w, int h, const TPixelFn& fn) {
  ForRegion(s, x0, y0, w, h, [&](uint32_t& p, double x, double y) { p = Pack(fn(x, y)); });
}

void BlendPixels(cairo_surface_t* s, int x0, int y0, int w, int h, const TPixelFn& fn) {
  ForRegion(s, x0, y0, w, h, [&](uint32_t& p, double x, double y) {
    TColour src = fn(x, y);
    double sa = Clamp01(src.a);
    // A transparent source leaves the pixel untouched, and the exit guarantees that oa below is
    // above zero when it divides.
    if (sa <= 0) return;
    TColour dst = Unpack(p);
    double oa = sa + dst.a * (1 - sa);
    auto ch = [&](double sc, double dc) { return (sc * sa + dc * dst.a * (1 - sa)) / oa; };
    p = Pack({ch(src.r, dst.r), ch(src.g, dst.g), ch(src.b, dst.b), oa});
  });
}

void MaskPixels(cairo_surface_t* s, int x0, int y0, int w, int h,
                const std::function<double(double, double)>& fn) {
  ForRegion(s, x0, y0, w, h, [&](uint32_t& p, double x, double y) {
    double m = Clamp01(fn(x, y));
    // The pixels are premultiplied, so scaling all four bytes by the same factor fades them
    // without changing their visible colour.
    uint32_t out = 0;
    for (int sh = 0; sh < 32; sh += 8)
      out |= static_cast<uint32_t>(std::lround(((p >> sh) & 255) * m)) << sh;
    p = out;
  });
}

cairo_surface_t* NewSurface(int w, int h) {
  return cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
}

void Blur(cairo_surface_t* s, double radius) {
  // The box reaches r pixels to each side: radius 5 gives r = 3 and a window of 7. r is at least
  // 1, so even a radius of 0 blurs a little.
  int r = std::max(1, static_cast<int>(std::lround(radius / 1.7)));
  cairo_surface_flush(s);
  int w = cairo_image_surface_get_width(s), h = cairo_image_surface_get_height(s);
  int stride = cairo_image_surface_get_stride(s) / 4;
  auto* data = reinterpret_cast<uint32_t*>(cairo_image_surface_get_data(s));
  std::vector<uint32_t> tmp(std::max(w, h));
  // Filters lines in place. The at function maps a line and a position to a pixel, so the same
  // code serves rows and columns; each line is first copied to tmp because later sums still need
  // the unblurred values.
  auto pass = [&](int count, int len, auto at) {
    for (int line = 0; line < count; ++line) {
      for (int i = 0; i < len; ++i) tmp[i] = at(line, i);
      for (int sh = 0; sh < 32; sh += 8) {
        int sum = 0;
        for (int i = -r; i <= r; ++i) {
          // Positions beyond the ends repeat the edge pixel, so the window always holds 2r + 1
          // samples and the borders do not darken.
          int k = std::clamp(i, 0, len - 1);
          sum += (tmp[k] >> sh) & 255;
        }
        for (int i = 0; i < len; ++i) {
          int v = sum / (2 * r + 1);
          uint32_t& out = at(line, i);
          out = (out & ~(255u << sh)) | (static_cast<uint32_t>(v) << sh);
          // Slides the window by adding the pixel that enters and removing the one that leaves, so
          // the cost per pixel does not grow with r.
          int add = std::min(len - 1, i + r + 1), sub = std::max(0, i - r);
          sum +=
              static_cast<int>((tmp[add] >> sh) & 255) - static_cast<int>((tmp[sub] >> sh) & 255);
        }
      }
    }
  };
  for (int k = 0; k < 3; ++k) {
    pass(h, w, [&](int line, int i) -> uint32_t& { return data[line * stride + i]; });
    pass(w, h, [&](int line, int i) -> uint32_t& { return data[i * stride + line]; });
  }
  cairo_surface_mark_dirty(s);
}

void BakedShadow(cairo_t* cr, int w, int h, double dx, double dy, double blur, double alpha,
                 const std::function<void(cairo_t*)>& shape) {
  // Only the layer's alpha counts, because it serves as a mask for black; colours set by the shape
  // have no effect. Whatever the offset moves outside w by h is lost.
  cairo_surface_t* layer = NewSurface(w, h);
  cairo_t* lc = cairo_create(layer);
  cairo_translate(lc, dx, dy);
  cairo_set_source_rgba(lc, 0, 0, 0, 1);
  shape(lc);
  cairo_destroy(lc);
  Blur(layer, blur);
  cairo_save(cr);
  cairo_set_source_rgba(cr, 0, 0, 0, alpha);
  cairo_mask_surface(cr, layer, 0, 0);
  cairo_restore(cr);
  cairo_surface_destroy(layer);
}

void SoftGlow(cairo_t* cr, double cx, double cy, double radius, const TColour& inner,
              double power) {
  cairo_pattern_t* p = cairo_pattern_create_radial(cx, cy, 0, cx, cy, radius);
  // Cairo blends linearly between stops, so 17 of them approximate the power curve. With power 2,
  // the light halfway out has a quarter of the inner alpha.
  for (int i = 0; i <= 16; ++i) {
    double t = i / 16.0;
    double f = std::pow(1 - t, power);
    AddStop(p, t, WithAlpha(inner, inner.a * f));
  }
  cairo_save(cr);
  cairo_set_source(cr, p);
  // The arc joins whatever path is already open, so callers should arrive with an empty one.
  cairo_arc(cr, cx, cy, radius, 0, 2 * M_PI);
  cairo_fill(cr);
  cairo_restore(cr);
  cairo_pattern_destroy(p);
}

void RoundedRect(cairo_t* cr, double x, double y, double w, double h, double r) {
  // The radius is limited to half the shorter side; beyond that the corner arcs would overlap.
  r = std::min({r, w / 2, h / 2});
  cairo_new_sub_path(cr);
  cairo_arc(cr, x + w - r, y + r, r, -M_PI / 2, 0);
  cairo_arc(cr, x + w - r, y + h - r, r, 0, M_PI / 2);
  cairo_arc(cr, x + r, y + h - r, r, M_PI / 2, M_PI);
  cairo_arc(cr, x + r, y + r, r, M_PI, 1.5 * M_PI);
  cairo_close_path(cr);
}

void Octagon(cairo_t* cr, double cx, double cy, double r) {
  cairo_new_sub_path(cr);
  for (int i = 0; i < 8; ++i) {
    // The half step puts corners at 22.5 degrees, 67.5 degrees and so on, which turns the flat
    // sides to the axes at about 0.92 r from the centre.
    double a = (i + 0.5) * M_PI / 4;
    cairo_line_to(cr, cx + std::cos(a) * r, cy + std::sin(a) * r);
  }
  cairo_close_path(cr);
}

void FillLit(cairo_t* cr, double x0, double y0, double x1, double y1, const TColour& base,
             double contrast) {
  cairo_pattern_t* p = cairo_pattern_create_linear(x0, y0, x1, y1);
  AddStop(p, 0.0, Scale(base, 1 + contrast));
  AddStop(p, 0.45, base);
  AddStop(p, 1.0, Scale(base, 1 - contrast));
  cairo_set_source(cr, p);
  // The path is kept so that the caller can stroke it next; a caller that does not must clear it.
  cairo_fill_preserve(cr);
  cairo_pattern_destroy(p);
}

bool WritePng(cairo_surface_t* s, const std::string& path, std::string& error) {
  cairo_status_t st = cairo_surface_write_to_png(s, path.c_str());
  if (st != CAIRO_STATUS_SUCCESS) {
    error = std::string("cannot write ") + path + ": " + cairo_status_to_string(st);
    return false;
  }
  return true;
}

namespace {

// Opaque RGB rows, the surface composited over black.
std::vector<unsigned char> RgbRows(cairo_surface_t* s, bool bottomUpBgr, int rowPad) {
  cairo_surface_flush(s);
  int w = cairo_image_surface_get_width(s), h = cairo_image_surface_get_height(s);
  int stride = cairo_image_surface_get_stride(s);
  const unsigned char* data = cairo_image_surface_get_data(s);
  int rowBytes = w * 3 + rowPad;
  std::vector<unsigned char> out(static_cast<size_t>(rowBytes) * h, 0);
  for (int y = 0; y < h; ++y) {
    const auto* row =
        reinterpret_cast<const uint32_t*>(data + (bottomUpBgr ? h - 1 - y : y) * stride);
    unsigned char* o = out.data() + static_cast<size_t>(y) * rowBytes;
    for (int x = 0; x < w; ++x) {
      uint32_t p = row[x];
      // The stored channels are already multiplied by alpha, so ignoring alpha equals laying the
      // image over black.
      unsigned char r = (p >> 16) & 255, g = (p >> 8) & 255, b = p & 255;
      if (bottomUpBgr) {
        o[3 * x] = b, o[3 * x + 1] = g, o[3 * x + 2] = r;
      } else {
        o[3 * x] = r, o[3 * x + 1] = g, o[3 * x + 2] = b;
      }
    }
  }
  return out;
}

}  // namespace

bool WriteJpeg(cairo_surface_t* s, const std::string& path, int quality, std::string& error) {
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) {
    error = "cannot write " + path;
    return false;
  }
  int w = cairo_image_surface_get_width(s), h = cairo_image_surface_get_height(s);
  std::vector<unsigned char> rows = RgbRows(s, false, 0);
  jpeg_compress_struct info;
  jpeg_error_mgr err;
  info.err = jpeg_std_error(&err);
  jpeg_create_compress(&info);
  jpeg_stdio_dest(&info, f);
  info.image_width = w;
  info.image_height = h;
  info.input_components = 3;
  info.in_color_space = JCS_RGB;
  // The defaults depend on the input colour space set above, and they reset quality and sampling,
  // so both of those must be set afterwards.
  jpeg_set_defaults(&info);
  jpeg_set_quality(&info, quality, TRUE);
  // Full-resolution chroma keeps coloured edges (shores, kerbs) crisp.
  for (int c = 0; c < info.num_components; ++c)
    info.comp_info[c].h_samp_factor = info.comp_info[c].v_samp_factor = 1;
  jpeg_start_compress(&info, TRUE);
  while (info.next_scanline < info.image_height) {
    JSAMPROW row = rows.data() + static_cast<size_t>(info.next_scanline) * w * 3;
    jpeg_write_scanlines(&info, &row, 1);
  }
  jpeg_finish_compress(&info);
  jpeg_destroy_compress(&info);
  // Buffered data may fail to reach the disk until the file is closed, so the result of closing
  // decides success.
  bool ok = std::fclose(f) == 0;
  if (!ok) error = "cannot finish " + path;
  return ok;
}

bool WriteBmp(cairo_surface_t* s, const std::string& path, std::string& error) {
  int w = cairo_image_surface_get_width(s), h = cairo_image_surface_get_height(s);
  // BMP rows must fill a multiple of 4 bytes: a width of 5 takes 15 bytes and 1 of padding, a
  // width of 48 takes 144 and none.
  int pad = (4 - (w * 3) % 4) % 4;
  std::vector<unsigned char> rows = RgbRows(s, true, pad);
  unsigned char header[54] = {'B', 'M'};
  auto put32 = [&](int at, uint32_t v) {
    for (int i = 0; i < 4; ++i) header[at + i] = (v >> (8 * i)) & 255;
  };
  put32(2, 54 + static_cast<uint32_t>(rows.size()));
  put32(10, 54);
  put32(14, 40);
  put32(18, w);
  // A positive height means the rows are stored bottom up, which matches the order requested from
  // RgbRows.
  put32(22, h);
  header[26] = 1;
  header[28] = 24;
  put32(34, static_cast<uint32_t>(rows.size()));
  put32(38, 2835);
  put32(42, 2835);
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) {
    error = "cannot write " + path;
    return false;
  }
  bool ok = std::fwrite(header, 1, 54, f) == 54 &&
            std::fwrite(rows.data(), 1, rows.size(), f) == rows.size();
  ok = (std::fclose(f) == 0) && ok;
  if (!ok) error = "cannot finish " + path;
  return ok;
}

// Looks at the first 64 KB only, so a JPEG whose frame header comes later is reported as
// unreadable. The outputs are set only when the result is true.
bool ReadImageHeader(const std::string& path, std::string& type, int& width, int& height) {
  FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return false;
  std::vector<unsigned char> b(65536);
  size_t n = std::fread(b.data(), 1, b.size(), f);
  std::fclose(f);
  b.resize(n);
  auto be16 = [&](size_t i) { return (b[i] << 8) | b[i + 1]; };
  auto be32 = [&](size_t i) {
    return static_cast<int>((b[i] << 24) | (b[i + 1] << 16) | (b[i + 2] << 8) | b[i + 3]);
  };
  auto le32 = [&](size_t i) {
    return static_cast<int>(b[i] | (b[i + 1] << 8) | (b[i + 2] << 16) | (b[i + 3] << 24));
  };
  static const unsigned char pngSig[8] = {0x89, 'P', 'N', 'G', 13, 10, 26, 10};
  if (n >= 24 && std::memcmp(b.data(), pngSig, 8) == 0 && std::memcmp(&b[12], "IHDR", 4) == 0) {
    type = "png";
    width = be32(16);
    height = be32(20);
    return true;
  }
  if (n >= 26 && b[0] == 'B' && b[1] == 'M') {
    type = "bmp";
    width = le32(18);
    height = le32(22);
    return true;
  }
  if (n >= 4 && b[0] == 0xFF && b[1] == 0xD8) {
    for (size_t i = 2; i + 9 < n;) {
      if (b[i] != 0xFF) return false;
      int marker = b[i + 1];
      int len = be16(i + 2);
      // Markers C0 to CF start a frame and carry the image size, except C4, C8 and CC, which have
      // other uses.
      if (marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC) {
        type = "jpg";
        height = be16(i + 5);
        width = be16(i + 7);
        return true;
      }
      // The segment length includes its own two bytes but not the two marker bytes.
      i += 2 + len;
    }
  }
  return false;
}

}  // namespace art
