// The software canvas's compositor: copies, tints, fades, blends, scaled and turned copies,
// rectangles, tiles and the present's scaling, drawn through pixman into a picture in memory.
// It knows nothing of windows or renderers, so its arithmetic can be checked on its own.
//
// It draws as the GPU path draws: a texel's colour is tinted and faded, then blended with the
// GPU's blend equations; scaled and turned copies of smooth pictures are filtered (bilinear),
// the others sampled nearest; a scaled copy ends at its rectangle's edge, a turned one fades out
// over its outermost texel.
#pragma once

#include <cstdint>
#include <vector>

union pixman_image;

// ARGB8888 pixels, rows stride bytes apart (a multiple of 4).
struct TPicture {
  uint32_t* pixels = nullptr;
  int32_t width = 0, height = 0, stride = 0;
  bool Valid() const { return pixels && width > 0 && height > 0; }
  uint32_t* Row(int32_t y) const {
    return reinterpret_cast<uint32_t*>(reinterpret_cast<uint8_t*>(pixels) +
                                       static_cast<intptr_t>(y) * stride);
  }
  // The picture's rectangle at (x, y), w x h, sharing its pixels; the caller keeps it inside.
  TPicture Part(int32_t x, int32_t y, int32_t w, int32_t h) const {
    return TPicture{Row(y) + x, w, h, stride};
  }
};

// Copy replaces the target's pixels (colour and alpha); Over lays the source over them by its
// alpha; Add adds colour times alpha; Multiply multiplies the target's colour by the source's,
// ignoring the source's alpha.
enum class TCompositeOp : uint8_t { Copy, Over, Add, Multiply };

// The colour every texel is multiplied by, and the fade (255 opaque); Multiply ignores alpha.
struct TPaint {
  TCompositeOp op = TCompositeOp::Over;
  uint8_t r = 255, g = 255, b = 255, alpha = 255;
  bool Tinted() const { return r != 255 || g != 255 || b != 255; }
};

// A source: its texels straight (colour not multiplied by alpha) for Copy and Multiply, and
// premultiplied for Over and Add; a picture may hold only the kind its copies use. smooth asks
// for bilinear filtering of scaled and turned copies.
struct TSource {
  TPicture straight, premultiplied;
  bool smooth = true;
};

// Where a copy goes: the source's top-left at (x, y), stretched to width x height pixels, turned
// angle degrees clockwise about (x + pivotX, y + pivotY).
struct TPlacement {
  double x = 0, y = 0, width = 0, height = 0, pivotX = 0, pivotY = 0, angle = 0;
};

struct TBox {
  int32_t x = 0, y = 0, width = 0, height = 0;
  bool Empty() const { return width <= 0 || height <= 0; }
};

class TCompositor {
 public:
  TCompositor() = default;
  TCompositor(const TCompositor&) = delete;
  TCompositor& operator=(const TCompositor&) = delete;
  ~TCompositor();

  // Draws into target from now on; an invalid picture makes every draw do nothing.
  void Attach(const TPicture& target);
  // Draws change only pixels inside the box (an empty box: none) until the clip is cleared.
  void SetClip(const TBox& box);
  void ClearClip();

  // Every pixel opaque (r, g, b), clip or not.
  void Clear(uint8_t r, uint8_t g, uint8_t b);
  void Copy(const TSource& source, const TPlacement& place, const TPaint& paint);
  void Fill(const TBox& box, const TPaint& paint);
  // The source repeated over the target, one copy's top-left at (x, y).
  void Tile(const TSource& source, int32_t x, int32_t y, const TPaint& paint);

 private:
  // The part of the target draws may change: the target cut by the clip.
  TBox Reach() const;
  // The source's texels tinted and faded into the scratch picture, or the source as it is.
  TPicture Painted(const TSource& source, const TPaint& paint, bool premultiplied);
  // Boxes of area that together hold every pixel a magnified copy of texels can change; pixels
  // whose texels are all clear are left out (an Add or an Over of them changes nothing).
  void LiveCells(const TPicture& texels, const TPlacement& place, double kx, double ky,
                 const TBox& area);

  pixman_image* target = nullptr;
  TPicture targetPicture;
  bool clipped = false;
  TBox clip;
  std::vector<uint32_t> scratch;
  std::vector<uint32_t> sampled;
  std::vector<TBox> cells;
  std::vector<uint8_t> live;
};

// Premultiplies count straight ARGB8888 pixels from into to (which may be from).
void PremultiplyPixels(const uint32_t* from, uint32_t* to, int32_t count);

// The whole of from scaled into the box of to: copied where the sizes agree, else filtered
// (bilinear, edges clamped) as the GPU scales its frame into the window. to's alpha is unused.
void ScalePicture(const TPicture& from, const TPicture& to, const TBox& into);
