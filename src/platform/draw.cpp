// The global drawing state and the draw operations. Positions are rounded here, not by the
// renderer, because the software renderer truncates and OpenGL rounds to pixel centres.
#include <SDL.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#include <vector>

#include "platform/draw.h"
#include "platform/draw_internal.h"
#include "platform/seam.h"
#include "platform/video_internal.h"

namespace {

struct TDrawState {
  TBlendMode blend = TBlendMode::Alpha;
  uint8_t r = 255, g = 255, b = 255;
  float alpha = 1;
  float rotation = 0;
  float scaleX = 1, scaleY = 1;
  float originX = 0, originY = 0;
};

TDrawState State;
bool Clipped = false;
SDL_Rect ClipRect{0, 0, 0, 0};

// A draw whose SDL call fails fails every frame; a few lines say it all.
int ErrorsReported = 0;
void Check(int result, const char* what) {
  if (result == 0 || ErrorsReported >= 20) return;
  ++ErrorsReported;
  ReportSdlError(what);
}

void Record(TDrawKind kind, const Image& image, int32_t frame, float x, float y, float width,
            float height, const std::string* text = nullptr) {
  if (!DrawSeam.recording) return;
  TDrawRecord r;
  r.kind = kind;
  r.image = image;
  if (text) r.text = *text;
  r.frame = frame;
  r.x = x;
  r.y = y;
  r.width = width;
  r.height = height;
  r.blend = State.blend;
  r.r = State.r;
  r.g = State.g;
  r.b = State.b;
  r.alpha = State.alpha;
  r.scaleX = State.scaleX;
  r.scaleY = State.scaleY;
  r.rotation = State.rotation;
  r.originX = State.originX;
  r.originY = State.originY;
  if (image) {
    r.handleX = ImageHandleX(image);
    r.handleY = ImageHandleY(image);
  }
  DrawSeam.records.push_back(std::move(r));
}

SDL_BlendMode SdlBlend(TBlendMode mode) {
  switch (mode) {
    case TBlendMode::Solid:
      return SDL_BLENDMODE_NONE;
    case TBlendMode::Light:
      return SDL_BLENDMODE_ADD;
    case TBlendMode::Shade:
      return SDL_BLENDMODE_MOD;
    case TBlendMode::Mask:
    case TBlendMode::Alpha:
      break;
  }
  return SDL_BLENDMODE_BLEND;
}

// Solid copies and shading ignore alpha; the other modes show nothing at alpha 0.
bool AlphaShows() {
  if (std::isnan(State.alpha)) return false;
  if (State.blend == TBlendMode::Solid || State.blend == TBlendMode::Shade) return true;
  return State.alpha > 0;
}

uint8_t AlphaByte() {
  return static_cast<uint8_t>(std::lround(State.alpha * 255.0f));
}

float Round(float v) {
  return std::floor(v + 0.5f);
}

bool Finite(float v) {
  return std::isfinite(v);
}

struct TPlacement {
  SDL_FRect dst;
  SDL_FPoint center;
  SDL_Rect source;
  double angle;
};

// Cuts a huge sprite down to the source texels that can reach the target: the target's corners
// taken into the sprite's own unrotated frame give the part worth drawing.
bool ClipHuge(TPlacement& p) {
  const float w = p.dst.w, h = p.dst.h;
  const float perTexelX = w / p.source.w, perTexelY = h / p.source.h;
  const double rad = p.angle * M_PI / 180.0;
  const double c = std::cos(rad), s = std::sin(rad);
  const float pivotX = p.dst.x + p.center.x, pivotY = p.dst.y + p.center.y;
  const float screenW = static_cast<float>(ScreenWidth()),
              screenH = static_cast<float>(ScreenHeight());
  const std::array<SDL_FPoint, 4> corners{SDL_FPoint{0, 0}, SDL_FPoint{screenW, 0},
                                          SDL_FPoint{0, screenH}, SDL_FPoint{screenW, screenH}};
  float minX = w, minY = h, maxX = 0, maxY = 0;
  for (const SDL_FPoint& q : corners) {
    const double dx = q.x - pivotX, dy = q.y - pivotY;
    // Undo a clockwise turn on a y-down screen.
    const float lx = static_cast<float>(dx * c + dy * s) + p.center.x;
    const float ly = static_cast<float>(-dx * s + dy * c) + p.center.y;
    minX = std::min(minX, lx);
    maxX = std::max(maxX, lx);
    minY = std::min(minY, ly);
    maxY = std::max(maxY, ly);
  }
  minX = std::max(minX, 0.0f);
  minY = std::max(minY, 0.0f);
  maxX = std::min(maxX, w);
  maxY = std::min(maxY, h);
  if (minX >= maxX || minY >= maxY) return false;
  const int tx0 = static_cast<int>(std::floor(minX / perTexelX));
  const int ty0 = static_cast<int>(std::floor(minY / perTexelY));
  const int tx1 = std::min(p.source.w, static_cast<int>(std::ceil(maxX / perTexelX)));
  const int ty1 = std::min(p.source.h, static_cast<int>(std::ceil(maxY / perTexelY)));
  if (tx0 >= tx1 || ty0 >= ty1) return false;
  const float offX = tx0 * perTexelX, offY = ty0 * perTexelY;
  p.source = SDL_Rect{p.source.x + tx0, p.source.y + ty0, tx1 - tx0, ty1 - ty0};
  p.dst =
      SDL_FRect{p.dst.x + offX, p.dst.y + offY, (tx1 - tx0) * perTexelX, (ty1 - ty0) * perTexelY};
  p.center = SDL_FPoint{p.center.x - offX, p.center.y - offY};
  return true;
}

// The rotated rectangle's bounding box meets the target.
bool MeetsTarget(const TPlacement& p) {
  float minX = p.dst.x, minY = p.dst.y, maxX = p.dst.x + p.dst.w, maxY = p.dst.y + p.dst.h;
  if (p.angle != 0) {
    const double rad = p.angle * M_PI / 180.0;
    const double c = std::cos(rad), s = std::sin(rad);
    const float pivotX = p.dst.x + p.center.x, pivotY = p.dst.y + p.center.y;
    minX = minY = 1e30f;
    maxX = maxY = -1e30f;
    for (const float cx : {p.dst.x, p.dst.x + p.dst.w})
      for (const float cy : {p.dst.y, p.dst.y + p.dst.h}) {
        const double dx = cx - pivotX, dy = cy - pivotY;
        const float x = pivotX + static_cast<float>(dx * c - dy * s);
        const float y = pivotY + static_cast<float>(dx * s + dy * c);
        minX = std::min(minX, x);
        maxX = std::max(maxX, x);
        minY = std::min(minY, y);
        maxY = std::max(maxY, y);
      }
  }
  if (Clipped)
    return maxX > ClipRect.x && maxY > ClipRect.y && minX < ClipRect.x + ClipRect.w &&
           minY < ClipRect.y + ClipRect.h;
  return maxX > 0 && maxY > 0 && minX < ScreenWidth() && minY < ScreenHeight();
}

// Nothing a draw does can show.
bool ClipEmpty() {
  return Clipped && (ClipRect.w <= 0 || ClipRect.h <= 0);
}

// The blend a texture is drawn with: an opaque one at full alpha is copied, which shows the same.
SDL_BlendMode TextureBlend(bool opaque) {
  const bool copies = opaque && State.blend == TBlendMode::Alpha && AlphaByte() == 255;
  return copies ? SDL_BLENDMODE_NONE : SdlBlend(State.blend);
}

bool SetTextureState(SDL_Texture* texture, bool opaque) {
  const int a = SDL_SetTextureBlendMode(texture, TextureBlend(opaque));
  const int b = SDL_SetTextureColorMod(texture, State.r, State.g, State.b);
  const int c = SDL_SetTextureAlphaMod(texture, AlphaByte());
  Check(a, "texture blend mode");
  Check(b, "texture colour");
  Check(c, "texture alpha");
  return a == 0;
}

bool SetDrawColourState() {
  SDL_Renderer* renderer = VideoRenderer();
  const int a = SDL_SetRenderDrawBlendMode(renderer, SdlBlend(State.blend));
  const int b = SDL_SetRenderDrawColor(renderer, State.r, State.g, State.b, AlphaByte());
  Check(a, "draw blend mode");
  Check(b, "draw colour");
  return a == 0 && b == 0;
}

// Exact x / 255 for x up to 65534, as SDL's blitters divide.
inline uint32_t Div255(uint32_t x) {
  return (x + 1 + (x >> 8)) >> 8;
}

// Each channel times its factor / 255, as SDL's modulating blitters do it.
void ModulateRow(uint32_t* pixels, int count, uint32_t r, uint32_t g, uint32_t b, uint32_t a) {
  int i = 0;
#if defined(__SSE2__)
  const auto red = static_cast<short>(r), green = static_cast<short>(g),
             blue = static_cast<short>(b), opacity = static_cast<short>(a);
  // Two pixels to a register, their bytes b g r a widened to 16 bits.
  const __m128i factors = _mm_set_epi16(opacity, red, green, blue, opacity, red, green, blue);
  const __m128i one = _mm_set1_epi16(1), zero = _mm_setzero_si128();
  const auto scale = [&](__m128i v) {
    v = _mm_mullo_epi16(v, factors);
    return _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(v, one), _mm_srli_epi16(v, 8)), 8);
  };
  for (; i + 4 <= count; i += 4) {
    auto* at = reinterpret_cast<__m128i*>(pixels + i);
    const __m128i v = _mm_loadu_si128(at);
    _mm_storeu_si128(
        at, _mm_packus_epi16(scale(_mm_unpacklo_epi8(v, zero)), scale(_mm_unpackhi_epi8(v, zero))));
  }
#endif
  for (; i < count; ++i) {
    const uint32_t c = pixels[i];
    pixels[i] = Div255((c >> 24) * a) << 24 | Div255(((c >> 16) & 0xFF) * r) << 16 |
                Div255(((c >> 8) & 0xFF) * g) << 8 | Div255((c & 0xFF) * b);
  }
}

// Colour times alpha / 255 and alpha 255, which an additive blend then adds as it stands: SDL's
// adding blitter does the same multiplication for every texel below full alpha.
void PremultiplyRow(uint32_t* pixels, int count) {
  int i = 0;
#if defined(__SSE2__)
  const __m128i one = _mm_set1_epi16(1), zero = _mm_setzero_si128();
  const __m128i opaque = _mm_set1_epi32(static_cast<int>(0xFF000000u));
  const auto scale = [&](__m128i v) {
    __m128i a = _mm_shufflelo_epi16(v, _MM_SHUFFLE(3, 3, 3, 3));
    a = _mm_shufflehi_epi16(a, _MM_SHUFFLE(3, 3, 3, 3));
    v = _mm_mullo_epi16(v, a);
    return _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(v, one), _mm_srli_epi16(v, 8)), 8);
  };
  for (; i + 4 <= count; i += 4) {
    auto* at = reinterpret_cast<__m128i*>(pixels + i);
    const __m128i v = _mm_loadu_si128(at);
    const __m128i p =
        _mm_packus_epi16(scale(_mm_unpacklo_epi8(v, zero)), scale(_mm_unpackhi_epi8(v, zero)));
    _mm_storeu_si128(at, _mm_or_si128(p, opaque));
  }
#endif
  for (; i < count; ++i) {
    const uint32_t c = pixels[i], a = c >> 24;
    pixels[i] = 0xFF000000u | Div255(((c >> 16) & 0xFF) * a) << 16 |
                Div255(((c >> 8) & 0xFF) * a) << 8 | Div255((c & 0xFF) * a);
  }
}

// A row over the target as SDL's alpha blitter blends it: each colour (s * a >> 8) +
// (d * (255 - a) >> 8), the alpha (sA * 255 >> 8) + (dA * (255 - a) >> 8), with clear texels
// skipped and opaque ones copied.
void BlendRow(uint32_t* dst, const uint32_t* src, int count) {
  int i = 0;
#if defined(__SSE2__)
  const __m128i zero = _mm_setzero_si128();
  const __m128i alphaMask = _mm_set1_epi32(static_cast<int>(0xFF000000u));
  const __m128i alphaLanes = _mm_set_epi16(0xFF, 0, 0, 0, 0xFF, 0, 0, 0);
  const __m128i full = _mm_set1_epi16(0xFF);
  // Two pixels widened to 16 bits a channel.
  const auto mix = [&](__m128i s, __m128i d) {
    __m128i a = _mm_shufflelo_epi16(s, _MM_SHUFFLE(3, 3, 3, 3));
    a = _mm_shufflehi_epi16(a, _MM_SHUFFLE(3, 3, 3, 3));
    const __m128i ofSource = _mm_srli_epi16(_mm_mullo_epi16(s, _mm_or_si128(a, alphaLanes)), 8);
    const __m128i ofTarget = _mm_srli_epi16(_mm_mullo_epi16(d, _mm_xor_si128(a, full)), 8);
    return _mm_add_epi16(ofSource, ofTarget);
  };
  for (; i + 4 <= count; i += 4) {
    const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i));
    const __m128i alpha = _mm_and_si128(s, alphaMask);
    const __m128i clear = _mm_cmpeq_epi32(alpha, zero);
    const __m128i opaque = _mm_cmpeq_epi32(alpha, alphaMask);
    if (_mm_movemask_epi8(clear) == 0xFFFF) continue;
    auto* at = reinterpret_cast<__m128i*>(dst + i);
    if (_mm_movemask_epi8(opaque) == 0xFFFF) {
      _mm_storeu_si128(at, s);
      continue;
    }
    const __m128i d = _mm_loadu_si128(at);
    const __m128i mixed =
        _mm_packus_epi16(mix(_mm_unpacklo_epi8(s, zero), _mm_unpacklo_epi8(d, zero)),
                         mix(_mm_unpackhi_epi8(s, zero), _mm_unpackhi_epi8(d, zero)));
    __m128i r = _mm_or_si128(_mm_and_si128(clear, d), _mm_andnot_si128(clear, mixed));
    r = _mm_or_si128(_mm_and_si128(opaque, s), _mm_andnot_si128(opaque, r));
    _mm_storeu_si128(at, r);
  }
#endif
  for (; i < count; ++i) {
    const uint32_t s = src[i], a = s >> 24;
    if (a == 0) continue;
    if (a == 255) {
      dst[i] = s;
      continue;
    }
    const uint32_t d = dst[i];
    const auto channel = [&](int shift, uint32_t ofSource) {
      return ((s >> shift) & 0xFF) * ofSource / 256 + ((d >> shift) & 0xFF) * (255 - a) / 256;
    };
    dst[i] = channel(24, 255) << 24 | channel(16, a) << 16 | channel(8, a) << 8 | channel(0, a);
  }
}

// A premultiplied row added to the target, each colour saturating, the target's alpha kept.
void AddRow(uint32_t* dst, const uint32_t* src, int count) {
  int i = 0;
#if defined(__SSE2__)
  const __m128i colour = _mm_set1_epi32(0x00FFFFFF);
  for (; i + 4 <= count; i += 4) {
    auto* at = reinterpret_cast<__m128i*>(dst + i);
    const __m128i s =
        _mm_and_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i)), colour);
    _mm_storeu_si128(at, _mm_adds_epu8(_mm_loadu_si128(at), s));
  }
#endif
  for (; i < count; ++i) {
    const uint32_t s = src[i], d = dst[i];
    const auto channel = [&](int shift) {
      return std::min<uint32_t>(((s >> shift) & 0xFF) + ((d >> shift) & 0xFF), 255) << shift;
    };
    dst[i] = (d & 0xFF000000u) | channel(16) | channel(8) | channel(0);
  }
}

// The software renderer blends a colour- or alpha-modulated or a scaled copy pixel by pixel in
// plain C, four to six times slower than a plain one, and its alpha blend takes one pixel at a
// time. Copies are made here instead: the texels shown are scaled (nearest, stepped as SDL steps)
// and modulated (with SDL's own integer arithmetic), then blended straight into the canvas with
// the arithmetic of SDL's fast blitters, four pixels at a time. A tinted tile is tinted once into
// a scratch texture that SDL copies plain; an opaque turned copy is left to SDL, which tints it
// before turning it. Only the rounding of SDL's fast alpha blend differs from its modulating one,
// by a level at most.
struct TScratch {
  SDL_Texture* texture = nullptr;
  SDL_Renderer* renderer = nullptr;
  uint32_t generation = 0;
  std::vector<uint32_t> pixels;
  std::vector<uint32_t> line;
  std::vector<int32_t> columns;
};
TScratch Scratch;

bool Modulated() {
  return State.r != 255 || State.g != 255 || State.b != 255 || AlphaByte() != 255;
}

// The part of the target that drawing reaches: all of it, or what the clip leaves. False when
// nothing is left.
bool ShownArea(SDL_Rect& shows) {
  shows = SDL_Rect{0, 0, ScreenWidth(), ScreenHeight()};
  return !Clipped || SDL_IntersectRect(&shows, &ClipRect, &shows);
}

// Pixel (x, y) of the canvas, the start of a run along its row.
uint32_t* CanvasAt(SDL_Surface* canvas, int x, int y) {
  return reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(canvas->pixels) +
                                     static_cast<ptrdiff_t>(y) * canvas->pitch) +
         x;
}

// SDL turns a texture's texels nearest only when the texture is not filtered.
bool SamplesNearest(SDL_Texture* texture) {
  SDL_ScaleMode scaling = SDL_ScaleModeNearest;
  return SDL_GetTextureScaleMode(texture, &scaling) == 0 && scaling == SDL_ScaleModeNearest;
}

// The scratch texture, made anew for each renderer.
SDL_Texture* ScratchTexture() {
  SDL_Renderer* renderer = VideoRenderer();
  if (Scratch.renderer != renderer || Scratch.generation != VideoGeneration() || !Scratch.texture) {
    Scratch.texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888,
                                        SDL_TEXTUREACCESS_STREAMING, ScreenWidth(), ScreenHeight());
    Scratch.renderer = renderer;
    Scratch.generation = VideoGeneration();
  }
  return Scratch.texture;
}

// Texels of source, from.w x from.h of them spread over steps.w x steps.h pixels, of which w x h
// from (steps.x, steps.y) on are taken, modulated by the drawing colour and alpha and
// premultiplied for an additive blend, handed on row by row.
template <class TSink>
void SampleRows(const SDL_Surface* source, const SDL_Rect& from, const SDL_Rect& steps, int w,
                int h, bool premultiply, TSink&& sink) {
  const uint8_t alpha = AlphaByte();
  const bool modulated = Modulated();
  const bool scaled = from.w != steps.w || from.h != steps.h;
  // Nearest texel of each target pixel, sampled at the pixel's centre as SDL samples.
  const uint32_t incX = (static_cast<uint32_t>(from.w) << 16) / static_cast<uint32_t>(steps.w);
  const uint32_t incY = (static_cast<uint32_t>(from.h) << 16) / static_cast<uint32_t>(steps.h);
  std::vector<int32_t>& columns = Scratch.columns;
  columns.resize(static_cast<size_t>(w));
  for (int x = 0; x < w; ++x)
    columns[static_cast<size_t>(x)] =
        from.x + static_cast<int32_t>((incX / 2 + static_cast<uint32_t>(x + steps.x) * incX) >> 16);
  std::vector<uint32_t>& line = Scratch.line;
  line.resize(static_cast<size_t>(w));
  int lineRow = -1;
  for (int y = 0; y < h; ++y) {
    const int sy =
        from.y + static_cast<int>((incY / 2 + static_cast<uint32_t>(y + steps.y) * incY) >> 16);
    const auto* row = reinterpret_cast<const uint32_t*>(
        static_cast<const uint8_t*>(source->pixels) + static_cast<ptrdiff_t>(sy) * source->pitch);
    if (!scaled && !modulated && !premultiply) {
      sink(y, row + columns[0]);
      continue;
    }
    uint32_t* out = line.data();
    // Scaled up, one texel row serves several pixel rows: it is prepared once.
    if (sy == lineRow) {
      sink(y, static_cast<const uint32_t*>(out));
      continue;
    }
    lineRow = sy;
    if (scaled)
      for (int x = 0; x < w; ++x) out[x] = row[columns[static_cast<size_t>(x)]];
    else
      std::memcpy(out, row + columns[0], static_cast<size_t>(w) * 4);
    if (modulated) ModulateRow(out, w, State.r, State.g, State.b, alpha);
    if (premultiply) PremultiplyRow(out, w);
    sink(y, static_cast<const uint32_t*>(out));
  }
}

// Fills the scratch texture's top left w x h with sampled texels (see SampleRows). False when
// the scratch cannot hold them.
bool FillScratch(const SDL_Surface* source, const SDL_Rect& from, const SDL_Rect& steps, int w,
                 int h, bool premultiply) {
  SDL_Texture* texture = ScratchTexture();
  if (!texture) return false;
  int textureW = 0, textureH = 0;
  SDL_QueryTexture(texture, nullptr, nullptr, &textureW, &textureH);
  if (w > textureW || h > textureH) return false;
  Scratch.pixels.resize(static_cast<size_t>(w) * h);
  SampleRows(source, from, steps, w, h, premultiply, [&](int y, const uint32_t* row) {
    std::memcpy(Scratch.pixels.data() + static_cast<size_t>(y) * w, row,
                static_cast<size_t>(w) * 4);
  });
  const SDL_Rect scratch{0, 0, w, h};
  return SDL_UpdateTexture(texture, &scratch, Scratch.pixels.data(), w * 4) == 0;
}

// The layer makes the copies of these blends itself; SDL makes the rest.
bool LayerCopies(const SDL_Surface* source) {
  return VideoSoftware() && !SdlModulates && source &&
         source->format->format == SDL_PIXELFORMAT_ARGB8888 &&
         (State.blend == TBlendMode::Alpha || State.blend == TBlendMode::Light ||
          State.blend == TBlendMode::Solid);
}

// Where SDL puts a w x h picture turned by angle degrees clockwise about centre: the box round its
// turned pixel centres, and the turn's cosine and (negated) sine. Quarter turns are exact.
struct TTurn {
  SDL_Rect box;
  double cosine, sine;
  int quarter;  // 0..3 for a whole number of quarter turns, else -1
};

TTurn TurnLike(int w, int h, double angle, const SDL_FPoint& centre) {
  const double rad = angle * (M_PI / 180.0), s = std::sin(rad), c = std::cos(rad);
  double minX = 1e300, maxX = -1e300, minY = 1e300, maxY = -1e300;
  for (const double x : {0.5, w - 0.5})
    for (const double y : {0.5, h - 0.5}) {
      const double sx = x - centre.x, sy = y - centre.y;
      const double tx = c * sx - s * sy + centre.x, ty = s * sx + c * sy + centre.y;
      minX = std::min(minX, tx), maxX = std::max(maxX, tx);
      minY = std::min(minY, ty), maxY = std::max(maxY, ty);
    }
  TTurn t;
  const int x0 = static_cast<int>(std::floor(minX)), y0 = static_cast<int>(std::floor(minY));
  t.box = SDL_Rect{x0, y0, static_cast<int>(std::ceil(maxX)) - x0,
                   static_cast<int>(std::ceil(maxY)) - y0};
  t.cosine = c;
  t.sine = -s;
  t.quarter = -1;
  const int quarters = static_cast<int>(angle / 90);
  if (quarters == angle / 90) {
    t.quarter = ((quarters % 4) + 4) % 4;
    t.box.w = t.quarter & 1 ? h : w;
    t.box.h = t.quarter & 1 ? w : h;
  }
  return t;
}

// A turned alpha-blended or additive copy blended straight into the canvas, texel for texel as
// SDL's software renderer turns it: the copy scaled (nearest) to its whole-pixel size, turned
// nearest about its centre in 16.16 fixed point, then blended.
bool DrawTurnedIntoCanvas(const SDL_Surface* source, SDL_Texture* texture, const TPlacement& p,
                          SDL_BlendMode mode) {
  SDL_Surface* canvas = VideoCanvas();
  if (!canvas || (mode != SDL_BLENDMODE_BLEND && mode != SDL_BLENDMODE_ADD) ||
      !SamplesNearest(texture))
    return false;
  const SDL_Rect at{static_cast<int>(p.dst.x), static_cast<int>(p.dst.y), static_cast<int>(p.dst.w),
                    static_cast<int>(p.dst.h)};
  if (at.w <= 0 || at.h <= 0 || p.source.w <= 0 || p.source.h <= 0) return true;
  // The copy at its drawn size, modulated.
  std::vector<uint32_t>& picture = Scratch.pixels;
  picture.resize(static_cast<size_t>(at.w) * at.h);
  SampleRows(source, p.source, SDL_Rect{0, 0, at.w, at.h}, at.w, at.h, false,
             [&](int y, const uint32_t* row) {
               std::memcpy(picture.data() + static_cast<size_t>(y) * at.w, row,
                           static_cast<size_t>(at.w) * 4);
             });
  const TTurn turn = TurnLike(at.w, at.h, p.angle, p.center);
  // The turned box on the canvas, cut by the target and the clip.
  SDL_Rect shows;
  if (!ShownArea(shows)) return true;
  const SDL_Rect box{at.x + turn.box.x, at.y + turn.box.y, turn.box.w, turn.box.h};
  SDL_Rect to;
  if (!SDL_IntersectRect(&box, &shows, &to)) return true;
  if (SDL_RenderFlush(VideoRenderer()) != 0) return false;
  const auto icos = static_cast<int>(turn.cosine * 65536.0);
  const auto isin = static_cast<int>(turn.sine * 65536.0);
  const auto cx = static_cast<int>(p.center.x * 65536.0),
             cy = static_cast<int>(p.center.y * 65536.0);
  std::vector<uint32_t>& line = Scratch.line;
  line.resize(static_cast<size_t>(to.w));
  const auto texel = [&](int x, int y) { return picture[static_cast<size_t>(y) * at.w + x]; };
  for (int y = to.y; y < to.y + to.h; ++y) {
    const int by = y - box.y, bx = to.x - box.x;
    uint32_t* out = line.data();
    switch (turn.quarter) {
      case 0:
        for (int i = 0; i < to.w; ++i) out[i] = texel(bx + i, by);
        break;
      case 1:
        for (int i = 0; i < to.w; ++i) out[i] = texel(by, at.h - 1 - (bx + i));
        break;
      case 2:
        for (int i = 0; i < to.w; ++i) out[i] = texel(at.w - 1 - (bx + i), at.h - 1 - by);
        break;
      case 3:
        for (int i = 0; i < to.w; ++i) out[i] = texel(at.w - 1 - by, bx + i);
        break;
      default: {
        const double sx = turn.box.x + 0.5 - p.center.x, sy = turn.box.y + by + 0.5 - p.center.y;
        int sdx = static_cast<int>((icos * sx - isin * sy) + cx - 32768) + bx * icos;
        int sdy = static_cast<int>((isin * sx + icos * sy) + cy - 32768) + bx * isin;
        for (int i = 0; i < to.w; ++i, sdx += icos, sdy += isin) {
          const int tx = sdx >> 16, ty = sdy >> 16;
          out[i] = static_cast<unsigned>(tx) < static_cast<unsigned>(at.w) &&
                           static_cast<unsigned>(ty) < static_cast<unsigned>(at.h)
                       ? texel(tx, ty)
                       : 0;
        }
      }
    }
    uint32_t* into = CanvasAt(canvas, to.x, y);
    if (mode == SDL_BLENDMODE_ADD) {
      PremultiplyRow(out, to.w);
      AddRow(into, out, to.w);
    } else {
      BlendRow(into, out, to.w);
    }
  }
  return true;
}

// An unturned copy, plain, tinted, faded, scaled or additive, sampled and blended straight into
// the canvas. False where SDL is to draw it.
bool DrawIntoCanvas(const SDL_Surface* source, const TPlacement& p, SDL_BlendMode mode) {
  // SDL cuts a float rectangle to whole pixels by truncating each field.
  const int dx = static_cast<int>(p.dst.x), dy = static_cast<int>(p.dst.y);
  const int dw = static_cast<int>(p.dst.w), dh = static_cast<int>(p.dst.h);
  const bool scaled = dw != p.source.w || dh != p.source.h;
  // Without a canvas of its own SDL draws the copy.
  SDL_Surface* canvas = VideoCanvas();
  if (!canvas) return false;
  if (dw <= 0 || dh <= 0 || p.source.w <= 0 || p.source.h <= 0) return true;
  // The part that shows, and the texels it shows, cut as SDL cuts them. A copy that is not
  // scaled, or a scaled one reaching past the target's edge (which SDL scales whole first), keeps
  // the texels of the whole copy and is cut to whole pixels; a scaled copy inside the target that
  // the clip cuts is sampled afresh over what remains, with SDL's own clipping arithmetic.
  SDL_Rect shows;
  if (!ShownArea(shows)) return true;
  const int cx = shows.x, cy = shows.y, cw = shows.w, ch = shows.h;
  const bool pastEdge = dx < 0 || dy < 0 || dx + dw > ScreenWidth() || dy + dh > ScreenHeight();
  // Texels from.w x from.h spread over steps.w x steps.h pixels, of which those from
  // (steps.x, steps.y) on show at to.
  SDL_Rect from = p.source;
  SDL_Rect steps{0, 0, dw, dh};
  SDL_Rect to{dx, dy, dw, dh};
  if (!scaled || pastEdge) {
    if (!SDL_IntersectRect(&to, &shows, &to)) return true;
    steps.x = to.x - dx;
    steps.y = to.y - dy;
  } else {
    const double kw = static_cast<double>(dw) / p.source.w,
                 kh = static_cast<double>(dh) / p.source.h;
    double sx0 = p.source.x, sy0 = p.source.y, sx1 = sx0 + p.source.w, sy1 = sy0 + p.source.h;
    double dx0 = dx - cx, dy0 = dy - cy, dx1 = dx0 + dw, dy1 = dy0 + dh;
    if (dx0 < 0) sx0 -= dx0 / kw, dx0 = 0;
    if (dx1 > cw) sx1 -= (dx1 - cw) / kw, dx1 = cw;
    if (dy0 < 0) sy0 -= dy0 / kh, dy0 = 0;
    if (dy1 > ch) sy1 -= (dy1 - ch) / kh, dy1 = ch;
    const auto round = [](double v) { return static_cast<int>(std::round(v)); };
    from = SDL_Rect{round(sx0), round(sy0), round(sx1 - sx0), round(sy1 - sy0)};
    to = SDL_Rect{round(dx0 + cx), round(dy0 + cy), round(dx1 - dx0), round(dy1 - dy0)};
    // Rounding may reach a texel past the picture; SDL cuts it off again.
    from.w = std::min(from.w, source->w - from.x);
    from.h = std::min(from.h, source->h - from.y);
    steps = SDL_Rect{0, 0, to.w, to.h};
  }
  if (from.w <= 0 || from.h <= 0 || to.w <= 0 || to.h <= 0 || steps.w <= 0 || steps.h <= 0)
    return true;
  // Into the canvas directly, once what SDL holds queued is drawn.
  if (SDL_RenderFlush(VideoRenderer()) != 0) return false;
  SampleRows(source, from, steps, to.w, to.h, mode == SDL_BLENDMODE_ADD,
             [&](int y, const uint32_t* row) {
               uint32_t* out = CanvasAt(canvas, to.x, to.y + y);
               if (mode == SDL_BLENDMODE_ADD)
                 AddRow(out, row, to.w);
               else if (mode == SDL_BLENDMODE_BLEND)
                 BlendRow(out, row, to.w);
               else
                 std::memcpy(out, row, static_cast<size_t>(to.w) * 4);
             });
  return true;
}

// An additive or alpha-blended rectangle straight into the canvas, with SDL's own fill
// arithmetic: the colour premultiplied by alpha, then added (saturating) or laid over the
// target's pixels times (255 - alpha) / 255.
void FillCanvas(SDL_Rect rect) {
  SDL_Surface* canvas = VideoCanvas();
  SDL_Rect shows;
  if (!ShownArea(shows)) return;
  if (!SDL_IntersectRect(&rect, &shows, &rect) || SDL_RenderFlush(VideoRenderer()) != 0) return;
  const uint32_t a = AlphaByte(), keep = 255 - a;
  const uint32_t r = State.r * a / 255, g = State.g * a / 255, b = State.b * a / 255;
  const bool adds = State.blend == TBlendMode::Light;
  for (int y = rect.y; y < rect.y + rect.h; ++y) {
    uint32_t* row = CanvasAt(canvas, rect.x, y);
    int i = 0;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128(), one = _mm_set1_epi16(1);
    const __m128i colour = _mm_set1_epi32(static_cast<int>(r << 16 | g << 8 | b));
    const __m128i over = _mm_set_epi16(
        static_cast<short>(a), static_cast<short>(r), static_cast<short>(g), static_cast<short>(b),
        static_cast<short>(a), static_cast<short>(r), static_cast<short>(g), static_cast<short>(b));
    const __m128i kept = _mm_set1_epi16(static_cast<short>(keep));
    const auto lay = [&](__m128i v) {
      v = _mm_mullo_epi16(v, kept);
      v = _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(v, one), _mm_srli_epi16(v, 8)), 8);
      return _mm_add_epi16(v, over);
    };
    for (; i + 4 <= rect.w; i += 4) {
      auto* at = reinterpret_cast<__m128i*>(row + i);
      const __m128i d = _mm_loadu_si128(at);
      _mm_storeu_si128(at, adds ? _mm_adds_epu8(d, colour)
                                : _mm_packus_epi16(lay(_mm_unpacklo_epi8(d, zero)),
                                                   lay(_mm_unpackhi_epi8(d, zero))));
    }
#endif
    for (; i < rect.w; ++i) {
      const uint32_t d = row[i];
      const auto channel = [&](int shift, uint32_t c) {
        const uint32_t t = (d >> shift) & 0xFF;
        return (adds ? std::min<uint32_t>(t + c, 255) : Div255(t * keep) + c) << shift;
      };
      row[i] = (adds ? d & 0xFF000000u : channel(24, a)) | channel(16, r) | channel(8, g) |
               channel(0, b);
    }
  }
}

}  // namespace

bool DrawIsExact() {
  return State.scaleX == 1 && State.scaleY == 1 && std::fmod(State.rotation, 360.0f) == 0;
}

void DrawTextureRect(SDL_Texture* texture, const SDL_Rect& source, float handleX, float handleY,
                     float x, float y, bool opaque, const SDL_Surface* pixels) {
  if (!texture || !AlphaShows()) return;
  const float sx = State.scaleX, sy = State.scaleY;
  if (!(sx > 0) || !(sy > 0) || !Finite(sx) || !Finite(sy) || !Finite(x) || !Finite(y)) return;
  if (!Finite(State.rotation)) return;
  TPlacement p;
  const float w = Round(source.w * sx), h = Round(source.h * sy);
  // Beyond ten million pixels a side no texel maps to a sensible place on the target.
  if (w <= 0 || h <= 0 || w > 1e7f || h > 1e7f) return;
  const float cx = Round(handleX * sx), cy = Round(handleY * sy);
  const float ax = Round(x + State.originX), ay = Round(y + State.originY);
  p.dst = SDL_FRect{ax - cx, ay - cy, w, h};
  p.center = SDL_FPoint{cx, cy};
  p.source = source;
  p.angle = std::fmod(static_cast<double>(State.rotation), 360.0);
  if (!MeetsTarget(p)) return;
  // A sprite larger than the target is cut to what the target shows before it is drawn.
  if ((w > ScreenWidth() || h > ScreenHeight()) && !ClipHuge(p)) return;
  if (LayerCopies(pixels) &&
      (p.angle == 0 ? DrawIntoCanvas(pixels, p, TextureBlend(opaque))
                    : DrawTurnedIntoCanvas(pixels, texture, p, TextureBlend(opaque))))
    return;
  if (!SetTextureState(texture, opaque)) return;
  if (p.angle == 0)
    Check(SDL_RenderCopyF(VideoRenderer(), texture, &p.source, &p.dst), "draw image");
  else
    Check(SDL_RenderCopyExF(VideoRenderer(), texture, &p.source, &p.dst, p.angle, &p.center,
                            SDL_FLIP_NONE),
          "draw rotated image");
}

void SetBlendMode(TBlendMode mode) {
  State.blend = mode;
}

void SetBlendMode(int32_t mode) {
  if (mode >= 1 && mode <= 5) State.blend = static_cast<TBlendMode>(mode);
}

TBlendMode BlendMode() {
  return State.blend;
}

void SetDrawColor(int32_t r, int32_t g, int32_t b) {
  State.r = static_cast<uint8_t>(std::clamp(r, 0, 255));
  State.g = static_cast<uint8_t>(std::clamp(g, 0, 255));
  State.b = static_cast<uint8_t>(std::clamp(b, 0, 255));
}

int32_t DrawColorRed() {
  return State.r;
}
int32_t DrawColorGreen() {
  return State.g;
}
int32_t DrawColorBlue() {
  return State.b;
}

void SetDrawAlpha(float alpha) {
  State.alpha = std::isnan(alpha) ? alpha : std::clamp(alpha, 0.0f, 1.0f);
}
float DrawAlpha() {
  return State.alpha;
}
void SetDrawRotation(float degrees) {
  State.rotation = degrees;
}
float DrawRotation() {
  return State.rotation;
}

void SetDrawScale(float x, float y) {
  State.scaleX = x;
  State.scaleY = y;
}

float DrawScaleX() {
  return State.scaleX;
}
float DrawScaleY() {
  return State.scaleY;
}

void SetDrawOrigin(float x, float y) {
  State.originX = x;
  State.originY = y;
}

float DrawOriginX() {
  return State.originX;
}
float DrawOriginY() {
  return State.originY;
}

void DrawImageAt(const Image& image, float x, float y, int32_t frame) {
  Record(TDrawKind::Image, image, frame, x, y, static_cast<float>(ImageWidthOf(image)),
         static_cast<float>(ImageHeightOf(image)));
  if (!image || !image->HasFrame(frame) || !VideoRenderer() || !AlphaShows() || ClipEmpty()) return;
  const bool exact = DrawIsExact();
  const bool mask = State.blend == TBlendMode::Mask;
  SDL_Texture* texture = image->Texture(mask, exact);
  // The mask copy has no texels on the CPU.
  const SDL_Surface* texels = mask ? nullptr : image->surface;
  const SDL_Rect cell = image->FrameRect(frame);
  // Clear texels change nothing under alpha or light blending; drawn texel for texel, a large
  // frame is drawn piece by piece without them.
  const bool skipsClear = State.blend == TBlendMode::Alpha || State.blend == TBlendMode::Light;
  if (const std::vector<TImagePiece>* pieces =
          exact && skipsClear ? image->Pieces(frame) : nullptr) {
    for (const TImagePiece& piece : *pieces) {
      if (piece.kind == TImagePiece::Clear) continue;
      const SDL_Rect source{cell.x + piece.rect.x, cell.y + piece.rect.y, piece.rect.w,
                            piece.rect.h};
      DrawTextureRect(texture, source, image->handleX - static_cast<float>(piece.rect.x),
                      image->handleY - static_cast<float>(piece.rect.y), x, y,
                      piece.kind == TImagePiece::Opaque, texels);
    }
    return;
  }
  DrawTextureRect(texture, cell, image->handleX, image->handleY, x, y, image->opaque, texels);
}

void FillRectAt(float x, float y, float width, float height) {
  Record(TDrawKind::Rect, nullptr, 0, x, y, width, height);
  if (!VideoRenderer() || !AlphaShows() || ClipEmpty()) return;
  const float sx = State.scaleX, sy = State.scaleY;
  if (!(sx > 0) || !(sy > 0) || !Finite(x) || !Finite(y) || !Finite(width) || !Finite(height))
    return;
  const float left = x + State.originX, top = y + State.originY;
  if (!Finite(left) || !Finite(top)) return;
  const float screenW = static_cast<float>(ScreenWidth()),
              screenH = static_cast<float>(ScreenHeight());
  // Cut to the target first, so no edge is beyond what an int holds.
  const float x0 = std::clamp(Round(left), -1.0f, screenW + 1);
  const float y0 = std::clamp(Round(top), -1.0f, screenH + 1);
  const float x1 = std::clamp(Round(left + width * sx), -1.0f, screenW + 1);
  const float y1 = std::clamp(Round(top + height * sy), -1.0f, screenH + 1);
  const SDL_Rect rect{static_cast<int>(x0), static_cast<int>(y0), static_cast<int>(x1 - x0),
                      static_cast<int>(y1 - y0)};
  if (rect.w <= 0 || rect.h <= 0) return;
  if ((State.blend == TBlendMode::Light || State.blend == TBlendMode::Alpha) && VideoCanvas() &&
      !SdlModulates) {
    FillCanvas(rect);
    return;
  }
  if (!SetDrawColourState()) return;
  Check(SDL_RenderFillRect(VideoRenderer(), &rect), "fill rectangle");
}

void DrawLineSegment(float x1, float y1, float x2, float y2) {
  Record(TDrawKind::Line, nullptr, 0, x1, y1, x2 - x1, y2 - y1);
  if (!VideoRenderer() || !AlphaShows() || ClipEmpty()) return;
  if (!Finite(x1) || !Finite(y1) || !Finite(x2) || !Finite(y2)) return;
  if (!SetDrawColourState()) return;
  const auto at = [](float v, float origin) {
    return static_cast<int>(std::clamp(Round(v + origin), -1e6f, 1e6f));
  };
  Check(SDL_RenderDrawLine(VideoRenderer(), at(x1, State.originX), at(y1, State.originY),
                           at(x2, State.originX), at(y2, State.originY)),
        "draw line");
}

void TileImageOverViewport(const Image& image, float x, float y, int32_t frame) {
  Record(TDrawKind::Tile, image, frame, x, y, static_cast<float>(ImageWidthOf(image)),
         static_cast<float>(ImageHeightOf(image)));
  if (!image || !image->HasFrame(frame) || !VideoRenderer() || !AlphaShows() || ClipEmpty()) return;
  if (!Finite(x) || !Finite(y)) return;
  // Tiles are copied texel for texel.
  SDL_Texture* texture = image->Texture(State.blend == TBlendMode::Mask, true);
  if (!texture) return;
  SDL_Rect source = image->FrameRect(frame);
  const int w = source.w, h = source.h;
  // A modulated tile is modulated once into the scratch texture and copied plain from there.
  const SDL_BlendMode mode = TextureBlend(image->opaque);
  if (LayerCopies(image->surface) && (Modulated() || mode == SDL_BLENDMODE_ADD) &&
      FillScratch(image->surface, source, SDL_Rect{0, 0, w, h}, w, h, mode == SDL_BLENDMODE_ADD) &&
      SDL_SetTextureBlendMode(Scratch.texture, mode) == 0) {
    texture = Scratch.texture;
    source = SDL_Rect{0, 0, w, h};
  } else if (!SetTextureState(texture, image->opaque)) {
    return;
  }
  const auto start = [](float v, int step) {
    const int at = static_cast<int>(std::clamp(Round(v), -1e6f, 1e6f));
    const int into = ((at % step) + step) % step;
    return into == 0 ? 0 : into - step;
  };
  for (int ty = start(y + State.originY, h); ty < ScreenHeight(); ty += h)
    for (int tx = start(x + State.originX, w); tx < ScreenWidth(); tx += w) {
      const SDL_Rect dst{tx, ty, w, h};
      Check(SDL_RenderCopy(VideoRenderer(), texture, &source, &dst), "tile image");
    }
}

void SetDrawClip(const TPixelBox& box) {
  Clipped = true;
  ClipRect = SDL_Rect{box.x, box.y, std::max(box.width, 0), std::max(box.height, 0)};
  if (VideoRenderer() && !ClipEmpty())
    Check(SDL_RenderSetClipRect(VideoRenderer(), &ClipRect), "clip");
}

void ClearDrawClip() {
  if (!Clipped) return;
  Clipped = false;
  if (VideoRenderer()) Check(SDL_RenderSetClipRect(VideoRenderer(), nullptr), "clip");
}

TDrawSeam DrawSeam;
bool SdlModulates = false;

void RecordTextDraw(const std::string& text, float x, float y, float width, float height) {
  Record(TDrawKind::Text, nullptr, 0, x, y, width, height, &text);
}
