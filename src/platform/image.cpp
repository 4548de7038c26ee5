// Images: decoded once into an ARGB8888 surface that stays on the CPU; textures are made from
// it on first draw, so an image loaded before the display opens, or kept across a re-open,
// still draws.
#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <utility>

#include "platform/draw.h"
#include "platform/draw_internal.h"
#include "platform/picture_header.h"
#include "platform/stream_rwops.h"
#include "platform/video_internal.h"

namespace {

// Read only when MakeImage runs, so switching it leaves the handles of images that already exist
// alone.
bool AutoCenter = false;

// Frames smaller than this cost more in extra draws than their clear texels do; larger ones are
// judged in blocks of this side.
constexpr int32_t PieceSplitArea = 256 * 256;
// The last block of a band, and the last band, are cut to the frame's edge: a frame 300 wide gives
// nine full blocks and one of 12.
constexpr int32_t Block = 32;

// A texture dies with the renderer that made it, so a non-null pointer proves nothing. The
// generation stored at creation must still be the current one; otherwise the pointer must not be
// drawn, updated or even destroyed.
bool TextureAlive(SDL_Texture* texture, uint32_t generation) {
  return texture && generation == VideoGeneration() && VideoRenderer() &&
         SDL_WasInit(SDL_INIT_VIDEO) != 0;
}

// The surface must be ARGB8888, because its bytes are uploaded as they are. Null when there is no
// renderer yet or the texture cannot be created.
SDL_Texture* MakeTexture(SDL_Surface* pixels, bool filtered) {
  SDL_Renderer* renderer = VideoRenderer();
  if (!renderer) return nullptr;
  SDL_Texture* texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888,
                                           SDL_TEXTUREACCESS_STATIC, pixels->w, pixels->h);
  if (!texture) {
    ReportSdlError("image texture");
    return nullptr;
  }
  // The calls are chained, so the first failure skips the rest; it is reported and the texture is
  // still returned.
  if (SDL_UpdateTexture(texture, nullptr, pixels->pixels, pixels->pitch) != 0 ||
      SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND) != 0 ||
      SDL_SetTextureScaleMode(texture, filtered && VideoFiltersTextures()
                                           ? SDL_ScaleModeLinear
                                           : SDL_ScaleModeNearest) != 0)
    ReportSdlError("image texture set-up");
  return texture;
}

// Alpha becomes all or nothing and the colour is kept: 0x80112233 turns into 0xFF112233,
// 0x7F112233 into 0x00112233. The caller frees the copy.
SDL_Surface* MaskCopy(SDL_Surface* source) {
  SDL_Surface* copy = SDL_ConvertSurfaceFormat(source, SDL_PIXELFORMAT_ARGB8888, 0);
  if (!copy) return nullptr;
  for (int y = 0; y < copy->h; ++y) {
    // The pitch is in bytes and may be more than w * 4, so the row is found with byte arithmetic
    // before the cast.
    auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(copy->pixels) + y * copy->pitch);
    for (int x = 0; x < copy->w; ++x)
      row[x] = (row[x] & 0x00FFFFFFu) | ((row[x] >> 24) >= 128 ? 0xFF000000u : 0u);
  }
  return copy;
}

// Stops at the first texel with alpha below 255; only a fully opaque picture costs a whole scan.
bool AllOpaque(const SDL_Surface* argb) {
  for (int y = 0; y < argb->h; ++y) {
    const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(argb->pixels) +
                                                        y * argb->pitch);
    for (int x = 0; x < argb->w; ++x)
      if ((row[x] >> 24) != 0xFFu) return false;
  }
  return true;
}

// What the texels of a rectangle of the surface are.
TImagePiece::TKind KindOf(const SDL_Surface* argb, const SDL_Rect& r) {
  // Alpha 0 rules out opaque, 255 rules out clear, and anything between rules out both.
  bool clear = true, opaque = true;
  for (int y = r.y; y < r.y + r.h; ++y) {
    const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(argb->pixels) +
                                                        y * argb->pitch);
    for (int x = r.x; x < r.x + r.w; ++x) {
      const uint32_t a = row[x] >> 24;
      clear = clear && a == 0;
      opaque = opaque && a == 0xFFu;
    }
    // Neither flag can become true again, so the remaining rows cannot change the answer.
    if (!clear && !opaque) return TImagePiece::Mixed;
  }
  return clear ? TImagePiece::Clear : opaque ? TImagePiece::Opaque : TImagePiece::Mixed;
}

// Takes over the surface in every case: it is freed here when the cells are refused, and by the
// image's destructor otherwise. Callers must not free it after the call.
Image MakeImage(SDL_Surface* argb, int32_t cellWidth, int32_t cellHeight, int32_t firstCell,
                int32_t frameCount, int32_t flags) {
  if (cellWidth <= 0 || cellHeight <= 0 || cellWidth > argb->w || cellHeight > argb->h ||
      firstCell < 0 || frameCount <= 0) {
    std::printf("Bad image cells %dx%d in a %dx%d picture\n", cellWidth, cellHeight, argb->w,
                argb->h);
    SDL_FreeSurface(argb);
    return nullptr;
  }
  auto image = std::make_shared<TImage>();
  image->surface = argb;
  image->cellWidth = cellWidth;
  image->cellHeight = cellHeight;
  // Only whole cells count; a remainder at the right or bottom edge belongs to no frame. A 100x70
  // picture with 32x32 cells has 3 columns and 2 rows, so 6 cells.
  image->columns = argb->w / cellWidth;
  const int32_t cells = image->columns * (argb->h / cellHeight);
  // A request beyond the picture is shortened, not refused: of 6 cells, 5 frames from cell 4
  // become 2 frames. A first cell at or past the end gives an image with no frames, for which the
  // frame checks elsewhere then fail.
  image->firstCell = std::min(firstCell, cells);
  image->frameCount = std::max(0, std::min(frameCount, cells - image->firstCell));
  // Any negative value asks for filtering, whatever its bits.
  image->filtered = flags < 0 || (flags & ImageFilteredFlag) != 0;
  // Judged over the whole surface, so a see-through texel in a cell outside the frames also makes
  // this false.
  image->opaque = AllOpaque(argb);
  if (AutoCenter) CenterImageHandle(image);
  return image;
}

// Only the formats the game ships are decoded, and only once the header's size is allowed.
SDL_Surface* DecodeToArgb(const StreamPtr& stream) {
  const TPictureHeader header = ReadPictureHeader(stream);
  if (const std::string refused = PictureRefusal(header); !refused.empty()) {
    std::printf("Image not decoded: %s\n", refused.c_str());
    return nullptr;
  }
  SDL_RWops* source = StreamToRWops(stream);
  if (!source) {
    ReportSdlError("image source");
    return nullptr;
  }
  // A kind that is neither PNG nor JPEG goes to the BMP loader.
  SDL_Surface* decoded = header.kind == TPictureKind::Png    ? IMG_LoadPNG_RW(source)
                         : header.kind == TPictureKind::Jpeg ? IMG_LoadJPG_RW(source)
                                                             : IMG_LoadBMP_RW(source);
  // The loaders leave the source open, so it is closed here before the result is looked at, on
  // success and failure alike.
  SDL_RWclose(source);
  if (!decoded) {
    std::printf("Image not decoded: %s\n", IMG_GetError());
    return nullptr;
  }
  // One layout for all pictures lets the rest of the code read a texel as a uint32_t with alpha in
  // its top byte.
  SDL_Surface* argb = SDL_ConvertSurfaceFormat(decoded, SDL_PIXELFORMAT_ARGB8888, 0);
  SDL_FreeSurface(decoded);
  if (!argb) ReportSdlError("image conversion");
  return argb;
}

// A rectangle of the surface's texels premultiplied into the same place of a whole-surface copy.
void PremultiplyRect(SDL_Surface* surface, const SDL_Rect& r, std::vector<uint32_t>& into) {
  // The target must already hold width * height texels. Its rows are packed without the surface's
  // padding, so texel (5, 2) of a surface 100 wide is at index 205.
  const TPicture texels = PictureOf(surface);
  for (int32_t y = r.y; y < r.y + r.h; ++y)
    PremultiplyPixels(texels.Row(y) + r.x, into.data() + static_cast<size_t>(y) * surface->w + r.x,
                      r.w);
}

}  // namespace

// A texture from an earlier generation is left alone, since it went away with its renderer and
// destroying it would touch freed memory. The surface does not depend on a renderer and is freed
// regardless.
TImage::~TImage() {
  if (TextureAlive(texture, textureGeneration)) SDL_DestroyTexture(texture);
  if (TextureAlive(exactTexture, exactGeneration)) SDL_DestroyTexture(exactTexture);
  if (TextureAlive(maskTexture, maskGeneration)) SDL_DestroyTexture(maskTexture);
  SDL_FreeSurface(surface);
}

// Cells are numbered row by row from the top left. With 4 columns, firstCell 2 and 32x32 cells,
// frame 3 is cell 5, at column 1 of row 1, so its corner is (32, 32). The frame is not checked
// here; callers test HasFrame first.
SDL_Rect TImage::FrameRect(int32_t frame) const {
  const int32_t cell = firstCell + frame;
  return SDL_Rect{(cell % columns) * cellWidth, (cell / columns) * cellHeight, cellWidth,
                  cellHeight};
}

// Makes each variant when it is first asked for and again when its renderer has gone. A mask
// request wins over an exact one. Null when creation failed; as null never counts as alive, the
// next call tries again.
SDL_Texture* TImage::Texture(bool mask, bool exact) {
  // Unfiltered images and the software renderer's textures are exact already.
  if (!mask && exact && filtered && VideoFiltersTextures()) {
    if (!TextureAlive(exactTexture, exactGeneration)) {
      exactTexture = MakeTexture(surface, false);
      exactGeneration = VideoGeneration();
    }
    return exactTexture;
  }
  if (!mask) {
    if (!TextureAlive(texture, textureGeneration)) {
      texture = MakeTexture(surface, filtered);
      textureGeneration = VideoGeneration();
    }
    return texture;
  }
  // RefreshFrame updates the other textures in place but only flags this one, because its texels
  // are derived. The old texture is destroyed before the rebuild so that it does not leak.
  if (TextureAlive(maskTexture, maskGeneration) && maskStale) {
    SDL_DestroyTexture(maskTexture);
    maskTexture = nullptr;
  }
  if (!TextureAlive(maskTexture, maskGeneration)) {
    SDL_Surface* copy = MaskCopy(surface);
    if (!copy) return nullptr;
    // Hard edges stay hard only without filtering.
    maskTexture = MakeTexture(copy, false);
    maskGeneration = VideoGeneration();
    maskStale = false;
    // The upload copied the texels, so the surface copy is no longer needed.
    SDL_FreeSurface(copy);
  }
  return maskTexture;
}

// Splits a frame into clear, opaque and mixed rectangles that together cover it, in coordinates
// relative to the frame's corner. Null means the frame is to be taken whole: it does not exist, it
// is under 65536 texels (256x256 qualifies, 255x256 does not), or it is one mixed piece. The list
// is a cache inside the image, rebuilt after RefreshFrame, so the pointer should not be kept.
const std::vector<TImagePiece>* TImage::Pieces(int32_t frame) {
  if (!HasFrame(frame) || cellWidth * cellHeight < PieceSplitArea) return nullptr;
  // Sized on first use; an empty piecesReady is also how RefreshFrame knows there is nothing to
  // invalidate.
  if (pieces.size() != static_cast<size_t>(frameCount)) {
    pieces.assign(static_cast<size_t>(frameCount), {});
    piecesReady.assign(static_cast<size_t>(frameCount), 0);
  }
  std::vector<TImagePiece>& out = pieces[static_cast<size_t>(frame)];
  if (piecesReady[static_cast<size_t>(frame)] == 0) {
    piecesReady[static_cast<size_t>(frame)] = 1;
    out.clear();
    const SDL_Rect cell = FrameRect(frame);
    // Runs of blocks of one kind along each band; a run just like one in the band above
    // lengthens that one.
    std::vector<size_t> above, current;
    for (int32_t y = 0; y < cellHeight; y += Block) {
      const int32_t h = std::min(Block, cellHeight - y);
      current.clear();
      for (int32_t x = 0; x < cellWidth;) {
        // The block at x sets the kind of the run, which then grows while the following blocks
        // have the same kind. A band 256 wide whose first three blocks are clear and the rest
        // opaque gives the runs 0 to 96 and 96 to 256.
        const TImagePiece::TKind kind =
            KindOf(surface, SDL_Rect{cell.x + x, cell.y + y, std::min(Block, cellWidth - x), h});
        int32_t end = x + Block;
        while (end < cellWidth &&
               KindOf(surface, SDL_Rect{cell.x + end, cell.y + y, std::min(Block, cellWidth - end),
                                        h}) == kind)
          end += Block;
        // Steps of a whole block can overshoot: at width 300 the end reaches 320 and is brought
        // back to 300.
        end = std::min(end, cellWidth);
        // The lists hold indexes, not pointers, because push_back may move the pieces. Only runs
        // of the band directly above are searched, so a piece is never stretched over a gap.
        const auto joins = std::find_if(above.begin(), above.end(), [&](size_t i) {
          return out[i].rect.x == x && out[i].rect.w == end - x && out[i].kind == kind;
        });
        if (joins != above.end()) {
          out[*joins].rect.h += h;
          current.push_back(*joins);
        } else {
          out.push_back(TImagePiece{SDL_Rect{x, y, end - x, h}, kind});
          current.push_back(out.size() - 1);
        }
        x = end;
      }
      // This band becomes the one above for the next pass; the other list is cleared there before
      // use.
      std::swap(above, current);
    }
  }
  if (out.size() == 1 && out[0].kind == TImagePiece::Mixed) return nullptr;
  return &out;
}

// The smallest box, relative to the frame, around its texels with alpha below 255. It is empty for
// an opaque frame, a missing frame and a Null image. The result is kept per frame until
// RefreshFrame drops it.
TPixelBox SeeThroughBox(const Image& image, int32_t frame) {
  if (!image || !image->HasFrame(frame)) return {};
  const auto at = static_cast<size_t>(frame);
  if (image->seeThrough.size() != static_cast<size_t>(image->frameCount)) {
    image->seeThrough.assign(static_cast<size_t>(image->frameCount), SDL_Rect{});
    image->seeThroughReady.assign(static_cast<size_t>(image->frameCount), 0);
  }
  SDL_Rect& box = image->seeThrough[at];
  if (image->seeThroughReady[at] == 0) {
    image->seeThroughReady[at] = 1;
    const SDL_Rect cell = image->FrameRect(frame);
    const SDL_Surface* s = image->surface;
    // Starting inside out lets the first hit set all four sides. The right and bottom sides are
    // exclusive, so a single hit at (3, 5) gives a box at 3, 5 of size 1x1; with no hit x0 stays
    // above x1 and the box is empty.
    int32_t x0 = cell.w, y0 = cell.h, x1 = 0, y1 = 0;
    for (int32_t y = 0; y < cell.h; ++y) {
      const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(s->pixels) +
                                                          (cell.y + y) * s->pitch) +
                        cell.x;
      for (int32_t x = 0; x < cell.w; ++x) {
        if ((row[x] >> 24) == 0xFFu) continue;
        x0 = std::min(x0, x);
        x1 = std::max(x1, x + 1);
        y0 = std::min(y0, y);
        y1 = std::max(y1, y + 1);
      }
    }
    box = x0 < x1 ? SDL_Rect{x0, y0, x1 - x0, y1 - y0} : SDL_Rect{};
  }
  return TPixelBox{box.x, box.y, box.w, box.h};
}

// The pictures point at buffers the image owns, so a source is good only while the image lives and
// those buffers are not rebuilt or released. Derived buffers are remade here when stale.
TSource TImage::CanvasSource(bool mask) {
  const int32_t w = surface->w, h = surface->h;
  const TPicture straight = PictureOf(surface);
  if (mask) {
    if (maskPixelsStale) {
      maskPixels.resize(static_cast<size_t>(w) * h);
      for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x) {
          const uint32_t v = straight.Row(y)[x];
          // Alpha ends as 0 or 255 and clear texels lose their colour too, so straight and
          // premultiplied forms are equal and one picture serves as both.
          maskPixels[static_cast<size_t>(y) * w + x] = (v >> 24) >= 128 ? v | 0xFF000000u : 0;
        }
      maskPixelsStale = false;
    }
    const TPicture hard{maskPixels.data(), w, h, w * 4};
    return TSource{hard, hard, false};
  }
  // Opaque texels are their own premultiplied form.
  if (opaque) {
    // Swapping with an empty vector gives the memory back, which clear() would not. The stale flag
    // forces a full rebuild if the image later stops being opaque.
    std::vector<uint32_t>().swap(premultiplied);
    premultipliedStale = true;
    return TSource{straight, straight, filtered};
  }
  if (premultipliedStale) {
    premultiplied.resize(static_cast<size_t>(w) * h);
    PremultiplyRect(surface, SDL_Rect{0, 0, w, h}, premultiplied);
    premultipliedStale = false;
  }
  return TSource{straight, TPicture{premultiplied.data(), w, h, w * 4}, filtered};
}

// Must run after a frame's texels change, with a frame that exists. Mask forms, pieces and the
// see-through box are only marked for rebuilding on demand; the plain textures and the
// premultiplied copy are brought up to date at once, for this frame's rectangle alone.
void TImage::RefreshFrame(int32_t frame) {
  maskStale = true;
  maskPixelsStale = true;
  if (static_cast<size_t>(frame) < piecesReady.size()) piecesReady[static_cast<size_t>(frame)] = 0;
  if (static_cast<size_t>(frame) < seeThroughReady.size())
    seeThroughReady[static_cast<size_t>(frame)] = 0;
  // The flag covers all frames, so the whole surface is scanned again, not just this one.
  opaque = AllOpaque(surface);
  const SDL_Rect rect = FrameRect(frame);
  const auto* pixels =
      static_cast<const uint8_t*>(surface->pixels) + rect.y * surface->pitch + rect.x * 4;
  // While stale the copy may be empty, so writing one frame into it would run out of bounds;
  // CanvasSource rebuilds it whole anyway.
  if (!premultipliedStale) PremultiplyRect(surface, rect, premultiplied);
  for (const auto& [made, generation] :
       {std::pair{texture, textureGeneration}, std::pair{exactTexture, exactGeneration}}) {
    // A dead or unmade texture needs no update, as Texture makes it from the changed surface.
    if (TextureAlive(made, generation) &&
        SDL_UpdateTexture(made, &rect, pixels, surface->pitch) != 0)
      ReportSdlError("image update");
  }
}

Image LoadImageFile(const StreamPtr& stream, int32_t flags) {
  return LoadImageStrip(stream, 0, 0, 0, 1, flags);
}

Image LoadImageStrip(const StreamPtr& stream, int32_t cellWidth, int32_t cellHeight,
                     int32_t firstFrame, int32_t frameCount, int32_t flags) {
  if (!stream) return nullptr;
  SDL_Surface* argb = DecodeToArgb(stream);
  if (!argb) return nullptr;
  // Cells of 0 x 0 mean the whole picture as one frame.
  if (cellWidth == 0 && cellHeight == 0) return MakeImage(argb, argb->w, argb->h, 0, 1, flags);
  // If just one of the two sizes is 0, MakeImage refuses the cells and frees the surface.
  return MakeImage(argb, cellWidth, cellHeight, firstFrame, frameCount, flags);
}

// Frames lie side by side in one row: 3 frames of 64x64 make a 192x64 surface. SDL zeroes a new
// surface, so they start fully clear.
Image CreateBlankImage(int32_t width, int32_t height, int32_t frameCount, int32_t flags) {
  if (width <= 0 || height <= 0 || frameCount <= 0) return nullptr;
  SDL_Surface* argb =
      SDL_CreateRGBSurfaceWithFormat(0, width * frameCount, height, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!argb) {
    ReportSdlError("blank image");
    return nullptr;
  }
  return MakeImage(argb, width, height, 0, frameCount, flags);
}

// The size of one frame, not of the whole picture.
int32_t ImageWidthOf(const Image& image) {
  return image ? image->cellWidth : 0;
}
int32_t ImageHeightOf(const Image& image) {
  return image ? image->cellHeight : 0;
}
int32_t ImageFrameCount(const Image& image) {
  return image ? image->frameCount : 0;
}

void SetImageHandlePoint(const Image& image, float x, float y) {
  if (!image) return;
  image->handleX = x;
  image->handleY = y;
}

// Halves are kept: a cell 33 wide gets a handle at 16.5.
void CenterImageHandle(const Image& image) {
  if (!image) return;
  image->handleX = image->cellWidth * 0.5f;
  image->handleY = image->cellHeight * 0.5f;
}

float ImageHandleX(const Image& image) {
  return image ? image->handleX : 0;
}
float ImageHandleY(const Image& image) {
  return image ? image->handleY : 0;
}
void SetAutoCenterHandle(bool on) {
  AutoCenter = on;
}
bool AutoCenterHandle() {
  return AutoCenter;
}

// Copies a frame-sized part of the render target into a frame. A locked frame is skipped, since
// the holder of the lock is working on the same memory.
void GrabScreenToImage(const Image& image, int32_t x, int32_t y, int32_t frame) {
  if (!image || !image->HasFrame(frame) || !VideoRenderer() || image->lockedFrame == frame) return;
  const SDL_Rect cell = image->FrameRect(frame);
  const SDL_Rect wanted{x, y, cell.w, cell.h};
  const SDL_Rect screen{0, 0, ScreenWidth(), ScreenHeight()};
  SDL_Surface* s = image->surface;
  // Cleared first, so that parts of the rectangle outside the screen end up clear instead of
  // keeping old texels.
  for (int row = 0; row < cell.h; ++row)
    std::memset(static_cast<uint8_t*>(s->pixels) + (cell.y + row) * s->pitch + cell.x * 4, 0,
                static_cast<size_t>(cell.w) * 4);
  SDL_Rect visible;
  if (SDL_IntersectRect(&wanted, &screen, &visible)) {
    // Shifts the target by the part cut off: with x = -10 the visible part starts at 0 and lands
    // 10 texels into the cell.
    auto* into = static_cast<uint8_t*>(s->pixels) + (cell.y + visible.y - y) * s->pitch +
                 (cell.x + visible.x - x) * 4;
    if (SDL_RenderReadPixels(VideoRenderer(), &visible, SDL_PIXELFORMAT_ARGB8888, into, s->pitch) !=
        0)
      ReportSdlError("screen grab");
  }
  // Needed even if the read failed, because the frame was already cleared.
  image->RefreshFrame(frame);
}

// Gives direct access to the surface, without a copy. One frame of an image can be locked at a
// time; a second lock gets an empty view. Rows are view.pitch bytes apart, which is the pitch of
// the whole surface, not width * 4.
TPixelView LockImageFrame(const Image& image, int32_t frame) {
  if (!image || !image->HasFrame(frame) || image->lockedFrame >= 0) return {};
  image->lockedFrame = frame;
  const SDL_Rect rect = image->FrameRect(frame);
  SDL_Surface* s = image->surface;
  TPixelView view;
  view.pixels = static_cast<uint8_t*>(s->pixels) + rect.y * s->pitch + rect.x * 4;
  view.width = rect.w;
  view.height = rect.h;
  view.pitch = s->pitch;
  view.format = TPixelFormat::Argb8888;
  return view;
}

// Must name the locked frame; another number leaves the lock in place. Textures and cached forms
// take up what was written only here.
void UnlockImageFrame(const Image& image, int32_t frame) {
  if (!image || image->lockedFrame != frame) return;
  image->lockedFrame = -1;
  image->RefreshFrame(frame);
}

// Each pixel is read completely before it is written, so a row can shrink in place from 4 bytes to
// 3. Growing from 3 to 4 needs separate buffers, as the first pixel written would cover the start
// of the second. Formats without alpha read as opaque, and writing to them drops it.
void ConvertPixelRow(const uint8_t* source, TPixelFormat sourceFormat, uint8_t* target,
                     TPixelFormat targetFormat, int32_t count) {
  if (!source || !target) return;
  for (int32_t i = 0; i < count; ++i) {
    uint8_t r = 0, g = 0, b = 0, a = 255;
    switch (sourceFormat) {
      case TPixelFormat::Argb8888: {
        uint32_t v;
        // memcpy because a row need not be aligned for a uint32_t.
        std::memcpy(&v, source + i * 4, 4);
        a = static_cast<uint8_t>(v >> 24);
        r = static_cast<uint8_t>(v >> 16);
        g = static_cast<uint8_t>(v >> 8);
        b = static_cast<uint8_t>(v);
        break;
      }
      case TPixelFormat::Bgr888:
        b = source[i * 3];
        g = source[i * 3 + 1];
        r = source[i * 3 + 2];
        break;
      case TPixelFormat::Rgb888:
        r = source[i * 3];
        g = source[i * 3 + 1];
        b = source[i * 3 + 2];
        break;
    }
    switch (targetFormat) {
      case TPixelFormat::Argb8888: {
        // The Bgr888 bytes 33 22 11 (hex) become 0xFF112233.
        const uint32_t v = (uint32_t{a} << 24) | (uint32_t{r} << 16) | (uint32_t{g} << 8) | b;
        std::memcpy(target + i * 4, &v, 4);
        break;
      }
      case TPixelFormat::Bgr888:
        target[i * 3] = b;
        target[i * 3 + 1] = g;
        target[i * 3 + 2] = r;
        break;
      case TPixelFormat::Rgb888:
        target[i * 3] = r;
        target[i * 3 + 1] = g;
        target[i * 3 + 2] = b;
        break;
    }
  }
}
