// The global drawing state and the draw operations. Positions are rounded here, not by the
// renderer, because the software renderer truncates and OpenGL rounds to pixel centres.
#include <SDL.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

#include "platform/compositor.h"
#include "platform/draw.h"
#include "platform/draw_internal.h"
#include "platform/seam.h"
#include "platform/video_internal.h"

namespace {

// Settings the Set functions store and each draw reads at the moment it is called, so a change
// touches later draws only. Values are kept largely as given; the draw functions decide what
// cannot be drawn. Images honour all of them, rectangles ignore rotation, and lines and tiles
// ignore both rotation and scale.
struct TDrawState {
  TBlendMode blend = TBlendMode::Alpha;
  uint8_t r = 255, g = 255, b = 255;
  // Between 0 and 1, or NaN, which stops every draw mode.
  float alpha = 1;
  float rotation = 0;
  float scaleX = 1, scaleY = 1;
  float originX = 0, originY = 0;
};

TDrawState State;
bool Clipped = false;
// Means something only while Clipped is true; ClearDrawClip leaves the old box here.
SDL_Rect ClipRect{0, 0, 0, 0};

// A draw whose SDL call fails fails every frame; a few lines say it all.
int ErrorsReported = 0;
// Reports a failure but stops nothing: a caller that must not go on after one tests the result
// itself. The limit of 20 is shared by all kinds of draw.
void Check(int result, const char* what) {
  if (result == 0 || ErrorsReported >= 20) return;
  ++ErrorsReported;
  ReportSdlError(what);
}

// The draw functions call this before their early returns, so a draw that shows nothing (alpha 0,
// no renderer, empty clip) is still recorded. Position and size are the caller's raw values,
// before origin, scale and rounding; those settings are stored beside them.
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

// Mask blends like Alpha here; what sets it apart is the texture, which DrawImageAt and
// TileImageOverViewport request with the mask flag.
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
  // Tested first because Solid and Shade would otherwise let NaN through to AlphaByte, where it
  // has no valid byte.
  if (std::isnan(State.alpha)) return false;
  if (State.blend == TBlendMode::Solid || State.blend == TBlendMode::Shade) return true;
  return State.alpha > 0;
}

uint8_t AlphaByte() {
  return static_cast<uint8_t>(std::lround(State.alpha * 255.0f));
}

// Halves go up on both sides of zero, so moving a value by whole pixels moves its result by the
// same amount. 7.5 gives 8 and 7.5 - 64 = -56.5 gives -56, exactly 64 less; std::round would give
// -57 and shift a piece of an image against its neighbours.
float Round(float v) {
  return std::floor(v + 0.5f);
}

bool Finite(float v) {
  return std::isfinite(v);
}

// One sprite draw in SDL's terms: dst is the rectangle before turning, in target pixels; center is
// the pivot measured from dst's top-left; source is in texels; angle is in degrees clockwise.
struct TQuad {
  SDL_FRect dst;
  SDL_FPoint center;
  SDL_Rect source;
  double angle;
};

// Cuts a huge sprite down to the source texels that can reach the target: the target's corners
// taken into the sprite's own unrotated frame give the part worth drawing.
bool ClipHuge(TQuad& p) {
  const float w = p.dst.w, h = p.dst.h;
  // Taken from the rounded size, not from the scale: 3 texels at scale 1.5 cover 5 pixels, so 5/3
  // each. Neither is zero, because DrawTextureRect has already refused empty sizes.
  const float perTexelX = w / p.source.w, perTexelY = h / p.source.h;
  const double rad = p.angle * M_PI / 180.0;
  const double c = std::cos(rad), s = std::sin(rad);
  const float pivotX = p.dst.x + p.center.x, pivotY = p.dst.y + p.center.y;
  const float screenW = static_cast<float>(ScreenWidth()),
              screenH = static_cast<float>(ScreenHeight());
  const std::array<SDL_FPoint, 4> corners{SDL_FPoint{0, 0}, SDL_FPoint{screenW, 0},
                                          SDL_FPoint{0, screenH}, SDL_FPoint{screenW, screenH}};
  // Starts inside out so the corners can only widen it. If all four lie right of the sprite, minX
  // stays at w, maxX is cut back to w, and the sprite is rejected below.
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
  // Rounded outwards so a partly visible texel is kept whole. With 400 texels drawn 4000 wide at x
  // = -1234 on a target 800 wide, 1234 to 2034 is visible: texels 123 to 204 are kept, offX is
  // 1230, and the new dst starts at -4 and is 810 wide.
  const int tx0 = static_cast<int>(std::floor(minX / perTexelX));
  const int ty0 = static_cast<int>(std::floor(minY / perTexelY));
  const int tx1 = std::min(p.source.w, static_cast<int>(std::ceil(maxX / perTexelX)));
  const int ty1 = std::min(p.source.h, static_cast<int>(std::ceil(maxY / perTexelY)));
  if (tx0 >= tx1 || ty0 >= ty1) return false;
  const float offX = tx0 * perTexelX, offY = ty0 * perTexelY;
  // p is changed only from here on, after the last rejection.
  p.source = SDL_Rect{p.source.x + tx0, p.source.y + ty0, tx1 - tx0, ty1 - ty0};
  p.dst =
      SDL_FRect{p.dst.x + offX, p.dst.y + offY, (tx1 - tx0) * perTexelX, (ty1 - ty0) * perTexelY};
  // Moves against dst's shift, so the pivot stays at the same place on the target and the turn
  // looks the same.
  p.center = SDL_FPoint{p.center.x - offX, p.center.y - offY};
  return true;
}

// The rotated rectangle's bounding box meets the target.
bool MeetsTarget(const TQuad& p) {
  // Edges that merely touch do not count as meeting. For a turned sprite false is certain, but
  // true may be a near miss, as the bounding box is larger than the sprite.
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
  // A clip replaces the target's bounds in this test, so a clip reaching past the target can let
  // through a sprite that lies outside it.
  if (Clipped)
    return maxX > ClipRect.x && maxY > ClipRect.y && minX < ClipRect.x + ClipRect.w &&
           minY < ClipRect.y + ClipRect.h;
  return maxX > 0 && maxY > 0 && minX < ScreenWidth() && minY < ScreenHeight();
}

// Nothing a draw does can show.
bool ClipEmpty() {
  // On the renderer path this is what enforces an empty clip, since SetDrawClip does not pass one
  // to SDL. DrawTextureRect does not repeat the test.
  return Clipped && (ClipRect.w <= 0 || ClipRect.h <= 0);
}

// The blend a texture is drawn with: an opaque one at full alpha is copied, which shows the same.
SDL_BlendMode TextureBlend(bool opaque) {
  // Mask is left out on purpose of the condition: it blends even for an opaque image. CanvasPaint
  // applies the same rule and has to change with this one.
  const bool copies = opaque && State.blend == TBlendMode::Alpha && AlphaByte() == 255;
  return copies ? SDL_BLENDMODE_NONE : SdlBlend(State.blend);
}

// The settings live on the texture, so they are set again before it is drawn. Only a failed blend
// mode cancels the draw; a failed colour or alpha is reported and the draw goes ahead.
bool SetTextureState(SDL_Texture* texture, bool opaque) {
  const int a = SDL_SetTextureBlendMode(texture, TextureBlend(opaque));
  const int b = SDL_SetTextureColorMod(texture, State.r, State.g, State.b);
  const int c = SDL_SetTextureAlphaMod(texture, AlphaByte());
  Check(a, "texture blend mode");
  Check(b, "texture colour");
  Check(c, "texture alpha");
  return a == 0;
}

// Used for rectangles and lines; unlike SetTextureState, a failure of either call cancels the
// draw.
bool SetDrawColourState() {
  SDL_Renderer* renderer = VideoRenderer();
  const int a = SDL_SetRenderDrawBlendMode(renderer, SdlBlend(State.blend));
  const int b = SDL_SetRenderDrawColor(renderer, State.r, State.g, State.b, AlphaByte());
  Check(a, "draw blend mode");
  Check(b, "draw colour");
  return a == 0 && b == 0;
}

// What the canvas does for the drawing state: alpha and mask blending lay a picture over, light
// adds, shade multiplies, solid copies; an opaque picture at full alpha is copied, which shows
// the same.
TPaint CanvasPaint(bool opaque) {
  TPaint paint;
  switch (State.blend) {
    case TBlendMode::Solid:
      paint.op = TCompositeOp::Copy;
      break;
    case TBlendMode::Light:
      paint.op = TCompositeOp::Add;
      break;
    case TBlendMode::Shade:
      paint.op = TCompositeOp::Multiply;
      break;
    case TBlendMode::Mask:
    case TBlendMode::Alpha:
      paint.op = opaque && State.blend == TBlendMode::Alpha && AlphaByte() == 255
                     ? TCompositeOp::Copy
                     : TCompositeOp::Over;
      break;
  }
  paint.r = State.r;
  paint.g = State.g;
  paint.b = State.b;
  paint.alpha = AlphaByte();
  return paint;
}

// A source may hold just one of its two pictures. The missing one must stay empty, as Part would
// compute a row address from a null pointer.
TPicture PartOf(const TPicture& p, const SDL_Rect& r) {
  return p.Valid() ? p.Part(r.x, r.y, r.w, r.h) : TPicture{};
}

// The texels of a rectangle of a source.
TSource SourceRect(const TSource& whole, const SDL_Rect& r) {
  return TSource{PartOf(whole.straight, r), PartOf(whole.premultiplied, r), whole.smooth};
}

}  // namespace

// Whole turns count as unturned: 720 and -360 both leave 0. A NaN or infinite rotation gives
// false. Position does not matter, since draws land on whole pixels anyway.
bool DrawIsExact() {
  return State.scaleX == 1 && State.scaleY == 1 && std::fmod(State.rotation, 360.0f) == 0;
}

// Draws one rectangle of an image through the compositor when there is one and texels are given,
// else through SDL. The handle is in unscaled texels from source's top-left; it is the point
// placed at (x, y) and the pivot of the turn.
void DrawTextureRect(SDL_Texture* texture, const TSource* texels, const SDL_Rect& source,
                     float handleX, float handleY, float x, float y, bool opaque) {
  TCompositor* canvas = texels ? VideoCompositor() : nullptr;
  if ((!texture && !canvas) || !AlphaShows()) return;
  const float sx = State.scaleX, sy = State.scaleY;
  if (!(sx > 0) || !(sy > 0) || !Finite(sx) || !Finite(sy) || !Finite(x) || !Finite(y)) return;
  if (!Finite(State.rotation)) return;
  TQuad p;
  // Size is rounded to whole pixels: 33 texels at scale 0.5 become 17, and 10 at 0.04 become 0 and
  // are not drawn.
  const float w = Round(source.w * sx), h = Round(source.h * sy);
  // Beyond ten million pixels a side no texel maps to a sensible place on the target.
  if (w <= 0 || h <= 0 || w > 1e7f || h > 1e7f) return;
  // Handle and position are rounded apart, so a moving sprite keeps a constant offset from its
  // position. Handle 7.5 and x 10.25 at scale 1 give 8 and 10, so the left edge is at 2.
  const float cx = Round(handleX * sx), cy = Round(handleY * sy);
  const float ax = Round(x + State.originX), ay = Round(y + State.originY);
  p.dst = SDL_FRect{ax - cx, ay - cy, w, h};
  p.center = SDL_FPoint{cx, cy};
  p.source = source;
  // Whole turns become 0 and take the plain, unturned copy below.
  p.angle = std::fmod(static_cast<double>(State.rotation), 360.0);
  if (!MeetsTarget(p)) return;
  // The canvas samples only the target pixels a copy covers, however large it is.
  if (canvas) {
    canvas->Copy(SourceRect(*texels, source),
                 TPlacement{p.dst.x, p.dst.y, p.dst.w, p.dst.h, p.center.x, p.center.y, p.angle},
                 CanvasPaint(opaque));
    return;
  }
  // A sprite larger than the target is cut to what the target shows before it is drawn.
  if ((w > ScreenWidth() || h > ScreenHeight()) && !ClipHuge(p)) return;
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
  // Numbers outside 1 to 5 are ignored and the previous mode stays.
  if (mode >= 1 && mode <= 5) State.blend = static_cast<TBlendMode>(mode);
}

TBlendMode BlendMode() {
  return State.blend;
}

void SetDrawColor(int32_t r, int32_t g, int32_t b) {
  // Clamped before narrowing: 300 becomes 255, where a bare cast would wrap to 44.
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
  // NaN is kept rather than forced into range, so AlphaShows can refuse the draws that follow.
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
  // Stored unchecked; images and rectangles are not drawn while either scale is zero, negative or
  // NaN.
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
  // Added to positions before rounding and not itself scaled.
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
  const bool canvas = VideoCompositor() != nullptr;
  SDL_Texture* texture = canvas ? nullptr : image->Texture(mask, exact);
  const TSource texels = canvas ? image->CanvasSource(mask) : TSource{};
  // Points at the local texels, which must outlive the draws below; null selects the SDL path.
  const TSource* from = canvas ? &texels : nullptr;
  const SDL_Rect cell = image->FrameRect(frame);
  // Clear texels change nothing under alpha or light blending; drawn texel for texel, a large
  // frame is drawn piece by piece without them.
  const bool skipsClear = State.blend == TBlendMode::Alpha || State.blend == TBlendMode::Light;
  // Pieces need an exact draw because scaling would round each one's size separately and open gaps
  // or overlaps. A null list means the frame is drawn whole.
  if (const std::vector<TImagePiece>* pieces =
          exact && skipsClear ? image->Pieces(frame) : nullptr) {
    for (const TImagePiece& piece : *pieces) {
      if (piece.kind == TImagePiece::Clear) continue;
      const SDL_Rect source{cell.x + piece.rect.x, cell.y + piece.rect.y, piece.rect.w,
                            piece.rect.h};
      // Taking the piece's offset from the handle puts it back in its place: with handle 10, x 100
      // and a piece at 64, the handle is -54 and the piece starts at 154, which is 90 + 64.
      DrawTextureRect(texture, from, source, image->handleX - static_cast<float>(piece.rect.x),
                      image->handleY - static_cast<float>(piece.rect.y), x, y,
                      piece.kind == TImagePiece::Opaque);
    }
    return;
  }
  DrawTextureRect(texture, from, cell, image->handleX, image->handleY, x, y, image->opaque);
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
  // The far edge is rounded, not the width, so neighbours share an edge: one from 0.4 with width
  // 10.3 ends at 11, and one starting at 10.7 begins there.
  const float x1 = std::clamp(Round(left + width * sx), -1.0f, screenW + 1);
  const float y1 = std::clamp(Round(top + height * sy), -1.0f, screenH + 1);
  const SDL_Rect rect{static_cast<int>(x0), static_cast<int>(y0), static_cast<int>(x1 - x0),
                      static_cast<int>(y1 - y0)};
  // Also catches negative sizes and rectangles wholly off one side, whose two edges clamp to the
  // same value: on a target 800 wide, anything starting at 900 has both at 801.
  if (rect.w <= 0 || rect.h <= 0) return;
  if (TCompositor* canvas = VideoCompositor()) {
    // Passing false keeps a rectangle on Over under Alpha blending, even at full alpha.
    canvas->Fill(TBox{rect.x, rect.y, rect.w, rect.h}, CanvasPaint(false));
    return;
  }
  if (!SetDrawColourState()) return;
  Check(SDL_RenderFillRect(VideoRenderer(), &rect), "fill rectangle");
}

void DrawLineSegment(float x1, float y1, float x2, float y2) {
  // A line's record holds end minus start as its size, so either may be negative.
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
  // The compositor draws into the canvas too: nothing of SDL's may wait in its queue.
  if (VideoCompositor()) Check(SDL_RenderFlush(VideoRenderer()), "draw line");
}

void TileImageOverViewport(const Image& image, float x, float y, int32_t frame) {
  Record(TDrawKind::Tile, image, frame, x, y, static_cast<float>(ImageWidthOf(image)),
         static_cast<float>(ImageHeightOf(image)));
  if (!image || !image->HasFrame(frame) || !VideoRenderer() || !AlphaShows() || ClipEmpty()) return;
  if (!Finite(x) || !Finite(y)) return;
  const bool mask = State.blend == TBlendMode::Mask;
  const SDL_Rect source = image->FrameRect(frame);
  const auto at = [](float v) { return static_cast<int>(std::clamp(Round(v), -1e6f, 1e6f)); };
  if (TCompositor* canvas = VideoCompositor()) {
    canvas->Tile(SourceRect(image->CanvasSource(mask), source), at(x + State.originX),
                 at(y + State.originY), CanvasPaint(image->opaque));
    return;
  }
  // Tiles are copied texel for texel.
  SDL_Texture* texture = image->Texture(mask, true);
  if (!texture || !SetTextureState(texture, image->opaque)) return;
  const int w = source.w, h = source.h;
  // Finds the first tile at or before 0, in the range -step + 1 to 0. For step 32, 70 gives -26
  // and -70 gives -6; adding step before the second % handles C++'s negative remainders. The step
  // must be above zero, here and in the loops.
  const auto start = [](int at, int step) {
    const int into = ((at % step) + step) % step;
    return into == 0 ? 0 : into - step;
  };
  for (int ty = start(at(y + State.originY), h); ty < ScreenHeight(); ty += h)
    for (int tx = start(at(x + State.originX), w); tx < ScreenWidth(); tx += w) {
      const SDL_Rect dst{tx, ty, w, h};
      Check(SDL_RenderCopy(VideoRenderer(), texture, &source, &dst), "tile image");
    }
}

void SetDrawClip(const TPixelBox& box) {
  Clipped = true;
  // Set before anything below, because ClipEmpty reads it. Negative sizes become 0, which means
  // that nothing may be drawn.
  ClipRect = SDL_Rect{box.x, box.y, std::max(box.width, 0), std::max(box.height, 0)};
  // Both are clipped, since lines go through the renderer even when a compositor draws the rest.
  if (TCompositor* canvas = VideoCompositor())
    canvas->SetClip(TBox{ClipRect.x, ClipRect.y, ClipRect.w, ClipRect.h});
  if (VideoRenderer() && !ClipEmpty())
    Check(SDL_RenderSetClipRect(VideoRenderer(), &ClipRect), "clip");
}

void ClearDrawClip() {
  if (!Clipped) return;
  Clipped = false;
  if (TCompositor* canvas = VideoCompositor()) canvas->ClearClip();
  // A null rectangle turns SDL's clipping off.
  if (VideoRenderer()) Check(SDL_RenderSetClipRect(VideoRenderer(), nullptr), "clip");
}

TDrawSeam DrawSeam;

// Only records, with no image; the text itself is not drawn here.
void RecordTextDraw(const std::string& text, float x, float y, float width, float height) {
  Record(TDrawKind::Text, nullptr, 0, x, y, width, height, &text);
}
