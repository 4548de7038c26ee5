// pixman does the sampling, filtering and blending; this file only says what to ask of it.
// Straight texels are what the GPU filters: a Copy or a Multiply samples them as they are. Over
// and Add take premultiplied texels, so that pixman's own fast paths blend them.
#include "platform/compositor.h"

#include <pixman.h>

#include <algorithm>
#include <cmath>
#include <memory>

namespace {

// A band of this many pixels stays in the processor's cache while it is sampled and added.
constexpr int32_t BandPixels = 16384;
// Texels to a side of the blocks a large magnified copy is judged in.
constexpr int32_t LiveBlock = 4;

struct TImageRef {
  pixman_image_t* image = nullptr;
  explicit TImageRef(pixman_image_t* made) : image(made) {}
  TImageRef(const TImageRef&) = delete;
  TImageRef& operator=(const TImageRef&) = delete;
  ~TImageRef() {
    if (image) pixman_image_unref(image);
  }
};

pixman_image_t* Bits(const TPicture& p, pixman_format_code_t format = PIXMAN_a8r8g8b8) {
  if (!p.Valid()) return nullptr;
  return pixman_image_create_bits(format, p.width, p.height, p.pixels, p.stride);
}

pixman_color_t Colour(uint32_t r, uint32_t g, uint32_t b, uint32_t a) {
  const auto wide = [](uint32_t c) { return static_cast<uint16_t>(c * 257); };
  return pixman_color_t{wide(r), wide(g), wide(b), wide(a)};
}

// c * a / 255, rounded, as pixman multiplies.
uint32_t Times(uint32_t c, uint32_t a) {
  const uint32_t t = c * a + 0x80;
  return ((t >> 8) + t) >> 8;
}

// The paint's colour as premultiplied texels carry it: each channel times the alpha.
pixman_color_t PremultipliedColour(const TPaint& paint) {
  const uint32_t a = paint.alpha;
  return Colour(Times(paint.r, a), Times(paint.g, a), Times(paint.b, a), a);
}

// A solid mask multiplying each channel by its own value (colour channels) and alpha by alpha.
pixman_image_t* ChannelMask(const pixman_color_t& c) {
  pixman_image_t* mask = pixman_image_create_solid_fill(&c);
  if (mask) pixman_image_set_component_alpha(mask, 1);
  return mask;
}

pixman_op_t OpOf(TCompositeOp op) {
  switch (op) {
    case TCompositeOp::Copy:
      return PIXMAN_OP_SRC;
    case TCompositeOp::Add:
      return PIXMAN_OP_ADD;
    case TCompositeOp::Multiply:
      return PIXMAN_OP_MULTIPLY;
    case TCompositeOp::Over:
      break;
  }
  return PIXMAN_OP_OVER;
}

TBox Intersect(const TBox& a, const TBox& b) {
  const int32_t x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
  const int32_t x1 = std::min(a.x + a.width, b.x + b.width);
  const int32_t y1 = std::min(a.y + a.height, b.y + b.height);
  return TBox{x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

// The target pixels a placement can touch, before any clip: the rectangle itself, or the box
// round its turned corners. Bounded so that no edge overflows.
TBox Footprint(const TPlacement& p, double cs, double sn) {
  double minX = 1e300, minY = 1e300, maxX = -1e300, maxY = -1e300;
  const double px = p.x + p.pivotX, py = p.y + p.pivotY;
  for (const double cx : {-p.pivotX, p.width - p.pivotX})
    for (const double cy : {-p.pivotY, p.height - p.pivotY}) {
      const double x = px + cs * cx - sn * cy, y = py + sn * cx + cs * cy;
      minX = std::min(minX, x), maxX = std::max(maxX, x);
      minY = std::min(minY, y), maxY = std::max(maxY, y);
    }
  const auto edge = [](double v) { return static_cast<int32_t>(std::clamp(v, -1e8, 1e8)); };
  const int32_t x0 = edge(std::floor(minX)), y0 = edge(std::floor(minY));
  return TBox{x0, y0, edge(std::ceil(maxX)) - x0, edge(std::ceil(maxY)) - y0};
}

}  // namespace

TCompositor::~TCompositor() {
  if (target) pixman_image_unref(target);
}

void TCompositor::Attach(const TPicture& picture) {
  if (target) pixman_image_unref(target);
  target = Bits(picture);
  targetPicture = target ? picture : TPicture{};
}

void TCompositor::SetClip(const TBox& box) {
  clipped = true;
  clip = box;
}

void TCompositor::ClearClip() {
  clipped = false;
}

TBox TCompositor::Reach() const {
  const TBox all{0, 0, targetPicture.width, targetPicture.height};
  return clipped ? Intersect(all, clip) : all;
}

void TCompositor::Clear(uint8_t r, uint8_t g, uint8_t b) {
  if (!target) return;
  const pixman_color_t c = Colour(r, g, b, 255);
  const pixman_box32_t box{0, 0, targetPicture.width, targetPicture.height};
  pixman_image_fill_boxes(PIXMAN_OP_SRC, target, &c, 1, &box);
}

TPicture TCompositor::Painted(const TSource& source, const TPaint& paint, bool premultiplied) {
  const TPicture& from = premultiplied ? source.premultiplied : source.straight;
  // Premultiplied texels are faded here too; straight ones keep their alpha.
  const uint32_t a = premultiplied ? paint.alpha : 255;
  if (!paint.Tinted() && a == 255) return from;
  scratch.resize(static_cast<size_t>(from.width) * from.height);
  const TPicture into{scratch.data(), from.width, from.height, from.width * 4};
  const TImageRef src(Bits(from)), dst(Bits(into));
  const TImageRef mask(ChannelMask(premultiplied ? PremultipliedColour(paint)
                                                 : Colour(paint.r, paint.g, paint.b, 255)));
  if (!src.image || !dst.image || !mask.image) return {};
  pixman_image_composite32(PIXMAN_OP_SRC, src.image, mask.image, dst.image, 0, 0, 0, 0, 0, 0,
                           from.width, from.height);
  return into;
}

void TCompositor::Copy(const TSource& source, const TPlacement& place, const TPaint& paint) {
  if (!target) return;
  const TPicture& size = paint.op == TCompositeOp::Over || paint.op == TCompositeOp::Add
                             ? source.premultiplied
                             : source.straight;
  if (!size.Valid() || !(place.width > 0) || !(place.height > 0)) return;
  const double turn = std::fmod(place.angle, 360.0);
  double cs = std::cos(turn * M_PI / 180.0), sn = std::sin(turn * M_PI / 180.0);
  if (std::fmod(turn, 90.0) == 0) cs = std::round(cs), sn = std::round(sn);
  const bool turned = turn != 0;
  const bool scaled = place.width != size.width || place.height != size.height;
  const TBox area = Intersect(Footprint(place, cs, sn), Reach());
  if (area.Empty()) return;

  // What is sampled, and how it is blended: a turned Copy is laid over opaquely, so that the
  // pixels round the turned rectangle stay as they were; Multiply takes the colour alone.
  TCompositeOp op = paint.op;
  pixman_format_code_t format = PIXMAN_a8r8g8b8;
  TPicture texels;
  std::unique_ptr<TImageRef> mask;
  switch (paint.op) {
    case TCompositeOp::Over:
      // A fade alone is a mask pixman has fast paths for; a tint is painted in first.
      texels = paint.Tinted() ? Painted(source, paint, true) : source.premultiplied;
      if (!paint.Tinted() && paint.alpha != 255) {
        const pixman_color_t c = Colour(0, 0, 0, paint.alpha);
        mask = std::make_unique<TImageRef>(pixman_image_create_solid_fill(&c));
      }
      break;
    case TCompositeOp::Add:
      // Scaled or turned, painted first and added after sampling (below).
      texels = turned || scaled ? Painted(source, paint, true) : source.premultiplied;
      if (!turned && !scaled && (paint.Tinted() || paint.alpha != 255))
        mask = std::make_unique<TImageRef>(ChannelMask(PremultipliedColour(paint)));
      break;
    case TCompositeOp::Copy:
      if (turned) {
        texels = Painted(source, paint, false);
        format = PIXMAN_x8r8g8b8;
        op = TCompositeOp::Over;
      } else {
        texels = source.straight;
        if (paint.Tinted() || paint.alpha != 255)
          mask = std::make_unique<TImageRef>(
              ChannelMask(Colour(paint.r, paint.g, paint.b, paint.alpha)));
      }
      break;
    case TCompositeOp::Multiply:
      texels = Painted(source, paint, false);
      format = PIXMAN_x8r8g8b8;
      break;
  }
  const TImageRef src(Bits(texels, format));
  if (!src.image || (mask && !mask->image)) return;
  pixman_image_t* maskImage = mask ? mask->image : nullptr;

  if (!turned && !scaled) {
    const auto x = static_cast<int32_t>(std::floor(place.x)),
               y = static_cast<int32_t>(std::floor(place.y));
    pixman_image_composite32(OpOf(op), src.image, maskImage, target, area.x - x, area.y - y, 0, 0,
                             area.x, area.y, area.width, area.height);
    return;
  }
  // Target pixels, counted from the area's top-left, back to source texels: undo the turn about
  // the pivot, then the stretch.
  const double kx = place.width / size.width, ky = place.height / size.height;
  const double ox = area.x - (place.x + place.pivotX), oy = area.y - (place.y + place.pivotY);
  pixman_f_transform_t f;
  pixman_f_transform_init_identity(&f);
  f.m[0][0] = cs / kx;
  f.m[0][1] = sn / kx;
  f.m[0][2] = (cs * ox + sn * oy + place.pivotX) / kx;
  f.m[1][0] = -sn / ky;
  f.m[1][1] = cs / ky;
  f.m[1][2] = (-sn * ox + cs * oy + place.pivotY) / ky;
  pixman_transform_t t;
  if (!pixman_transform_from_pixman_f_transform(&t, &f)) return;
  pixman_image_set_transform(src.image, &t);
  pixman_image_set_filter(src.image, source.smooth ? PIXMAN_FILTER_BILINEAR : PIXMAN_FILTER_NEAREST,
                          nullptr, 0);
  // Unturned, the copy fills its rectangle to the edge, the edge texels held; turned, nothing
  // lies beyond its texels.
  pixman_image_set_repeat(src.image, turned ? PIXMAN_REPEAT_NONE : PIXMAN_REPEAT_PAD);
  cells.clear();
  if (!turned && kx * ky >= 4 && static_cast<int64_t>(area.width) * area.height >= 65536 &&
      (op == TCompositeOp::Add || op == TCompositeOp::Over))
    LiveCells(texels, place, kx, ky, area);
  else
    cells.push_back(area);
  for (const TBox& cell : cells) {
    const int32_t sx = cell.x - area.x, sy = cell.y - area.y;
    if (op != TCompositeOp::Add) {
      pixman_image_composite32(OpOf(op), src.image, maskImage, target, sx, sy, 0, 0, cell.x, cell.y,
                               cell.width, cell.height);
      continue;
    }
    // pixman adds a filtered source only on its slow general path; sampled into a band of rows
    // first, with its fast paths, and then added, it costs a fifth, and the band stays in cache.
    const int32_t rows = std::max<int32_t>(1, BandPixels / cell.width);
    sampled.resize(static_cast<size_t>(cell.width) * std::min(rows, cell.height));
    for (int32_t y = 0; y < cell.height; y += rows) {
      const int32_t h = std::min(rows, cell.height - y);
      const TImageRef band(Bits(TPicture{sampled.data(), cell.width, h, cell.width * 4}));
      if (!band.image) return;
      pixman_image_composite32(PIXMAN_OP_SRC, src.image, nullptr, band.image, sx, sy + y, 0, 0, 0,
                               0, cell.width, h);
      pixman_image_composite32(PIXMAN_OP_ADD, band.image, nullptr, target, 0, 0, 0, 0, cell.x,
                               cell.y + y, cell.width, h);
    }
  }
}

void TCompositor::LiveCells(const TPicture& texels, const TPlacement& place, double kx, double ky,
                            const TBox& area) {
  // A texel reaches the pixels whose samples fall within a texel of it, so a block is live when
  // it or a texel next to it is not clear; blocks at the picture's edge also hold what lies past
  // it.
  const int32_t columns = (texels.width + LiveBlock - 1) / LiveBlock;
  const int32_t rows = (texels.height + LiveBlock - 1) / LiveBlock;
  live.assign(static_cast<size_t>(columns) * rows, 0);
  const auto mark = [&](int32_t at, int32_t count, int32_t& first, int32_t& last) {
    first = at / LiveBlock, last = first;
    if (at % LiveBlock == 0 && first > 0) --first;
    if (at % LiveBlock == LiveBlock - 1 && last + 1 < count) ++last;
  };
  for (int32_t y = 0; y < texels.height; ++y) {
    const uint32_t* row = texels.Row(y);
    int32_t top = 0, bottom = 0;
    mark(y, rows, top, bottom);
    for (int32_t x = 0; x < texels.width; ++x) {
      if (row[x] == 0) continue;
      int32_t left = 0, right = 0;
      mark(x, columns, left, right);
      for (int32_t by = top; by <= bottom; ++by)
        for (int32_t bx = left; bx <= right; ++bx) live[static_cast<size_t>(by) * columns + bx] = 1;
    }
  }
  // Where each block's pixels start: those whose centres sample at or past its first texel.
  const auto edge = [](int32_t block, int32_t count, double start, double k, int32_t from,
                       int32_t size) {
    if (block == 0) return from;
    if (block == count) return from + size;
    const double at = std::ceil(start + block * LiveBlock * k - 0.5);
    return static_cast<int32_t>(
        std::clamp(at, static_cast<double>(from), static_cast<double>(from + size)));
  };
  for (int32_t by = 0; by < rows; ++by) {
    const int32_t y0 = edge(by, rows, place.y, ky, area.y, area.height);
    const int32_t y1 = edge(by + 1, rows, place.y, ky, area.y, area.height);
    if (y0 >= y1) continue;
    for (int32_t bx = 0; bx < columns;) {
      if (live[static_cast<size_t>(by) * columns + bx] == 0) {
        ++bx;
        continue;
      }
      int32_t end = bx + 1;
      while (end < columns && live[static_cast<size_t>(by) * columns + end] != 0) ++end;
      const int32_t x0 = edge(bx, columns, place.x, kx, area.x, area.width);
      const int32_t x1 = edge(end, columns, place.x, kx, area.x, area.width);
      if (x0 < x1) cells.push_back(TBox{x0, y0, x1 - x0, y1 - y0});
      bx = end;
    }
  }
}

void TCompositor::Fill(const TBox& box, const TPaint& paint) {
  if (!target) return;
  const TBox area = Intersect(box, Reach());
  if (area.Empty()) return;
  pixman_color_t c;
  switch (paint.op) {
    case TCompositeOp::Copy:
      c = Colour(paint.r, paint.g, paint.b, paint.alpha);
      break;
    case TCompositeOp::Multiply:
      c = Colour(paint.r, paint.g, paint.b, 255);
      break;
    case TCompositeOp::Over:
    case TCompositeOp::Add:
    default:
      c = PremultipliedColour(paint);
      break;
  }
  const pixman_box32_t b{area.x, area.y, area.x + area.width, area.y + area.height};
  pixman_image_fill_boxes(OpOf(paint.op), target, &c, 1, &b);
}

void TCompositor::Tile(const TSource& source, int32_t x, int32_t y, const TPaint& paint) {
  if (!target) return;
  const TBox area = Reach();
  if (area.Empty()) return;
  const bool premultiplied = paint.op == TCompositeOp::Over || paint.op == TCompositeOp::Add;
  const TPicture texels = Painted(source, paint, premultiplied);
  const TImageRef src(
      Bits(texels, paint.op == TCompositeOp::Multiply ? PIXMAN_x8r8g8b8 : PIXMAN_a8r8g8b8));
  if (!src.image) return;
  // A Copy's fade changes only the alpha it leaves.
  std::unique_ptr<TImageRef> mask;
  if (paint.op == TCompositeOp::Copy && paint.alpha != 255)
    mask = std::make_unique<TImageRef>(ChannelMask(Colour(255, 255, 255, paint.alpha)));
  pixman_image_set_repeat(src.image, PIXMAN_REPEAT_NORMAL);
  // The tile's own texel under each target pixel, whatever the distance from the first copy.
  const auto phase = [](int64_t from, int32_t step) {
    return static_cast<int32_t>(((from % step) + step) % step);
  };
  pixman_image_composite32(OpOf(paint.op), src.image, mask ? mask->image : nullptr, target,
                           phase(static_cast<int64_t>(area.x) - x, texels.width),
                           phase(static_cast<int64_t>(area.y) - y, texels.height), 0, 0, area.x,
                           area.y, area.width, area.height);
}

void PremultiplyPixels(const uint32_t* from, uint32_t* to, int32_t count) {
  for (int32_t i = 0; i < count; ++i) {
    const uint32_t c = from[i], a = c >> 24;
    to[i] = a << 24 | Times((c >> 16) & 0xFF, a) << 16 | Times((c >> 8) & 0xFF, a) << 8 |
            Times(c & 0xFF, a);
  }
}

void ScalePicture(const TPicture& from, const TPicture& to, const TBox& into) {
  const TBox area = Intersect(into, TBox{0, 0, to.width, to.height});
  if (area.Empty() || into.Empty() || !from.Valid()) return;
  const TImageRef src(Bits(from)), dst(Bits(to, PIXMAN_x8r8g8b8));
  if (!src.image || !dst.image) return;
  if (into.width != from.width || into.height != from.height) {
    pixman_f_transform_t f;
    pixman_f_transform_init_scale(&f, static_cast<double>(from.width) / into.width,
                                  static_cast<double>(from.height) / into.height);
    pixman_transform_t t;
    if (!pixman_transform_from_pixman_f_transform(&t, &f)) return;
    pixman_image_set_transform(src.image, &t);
    pixman_image_set_filter(src.image, PIXMAN_FILTER_BILINEAR, nullptr, 0);
    pixman_image_set_repeat(src.image, PIXMAN_REPEAT_PAD);
  }
  pixman_image_composite32(PIXMAN_OP_SRC, src.image, nullptr, dst.image, area.x - into.x,
                           area.y - into.y, 0, 0, area.x, area.y, area.width, area.height);
}
