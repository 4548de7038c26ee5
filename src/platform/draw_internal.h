// Inside the drawing code only: what an image and a font hold, and the one textured draw that
// images and text share.
#pragma once

#include <SDL.h>
#include <SDL_ttf.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/compositor.h"
#include "platform/draw.h"

// A rectangle of an image frame whose texels are all transparent, all opaque or a mix.
struct TImagePiece {
  enum TKind : uint8_t { Clear, Opaque, Mixed };
  SDL_Rect rect;
  TKind kind;
};

class TImage {
 public:
  TImage() = default;
  TImage(const TImage&) = delete;
  TImage& operator=(const TImage&) = delete;
  ~TImage();

  // Every cell, ARGB8888; the source of the textures and of locks.
  SDL_Surface* surface = nullptr;
  int32_t cellWidth = 0;
  int32_t cellHeight = 0;
  int32_t firstCell = 0;
  int32_t frameCount = 0;
  int32_t columns = 1;
  float handleX = 0;
  float handleY = 0;
  bool filtered = true;
  int32_t lockedFrame = -1;

  SDL_Texture* texture = nullptr;
  uint32_t textureGeneration = 0;
  // A filtered image drawn texel for texel samples the same pixels unfiltered, and that is far
  // cheaper on a rasteriser without a GPU: this copy serves those draws.
  SDL_Texture* exactTexture = nullptr;
  uint32_t exactGeneration = 0;
  // Every pixel has alpha 255, so an alpha blend at full alpha is a plain copy.
  bool opaque = false;
  // The mask copy: alpha 255 where the pixel's alpha is at least 128, else 0.
  SDL_Texture* maskTexture = nullptr;
  uint32_t maskGeneration = 0;
  bool maskStale = false;

  // What the canvas draws from: the surface's texels (or the mask copy's) as they are and
  // premultiplied, made on first use.
  TSource CanvasSource(bool mask);
  std::vector<uint32_t> premultiplied;
  std::vector<uint32_t> maskPixels;
  bool premultipliedStale = true;
  bool maskPixelsStale = true;

  // A large frame split by what its texels are, so that a draw can skip the clear parts and copy
  // the opaque ones without blending; Null when the frame is drawn whole.
  const std::vector<TImagePiece>* Pieces(int32_t frame);
  std::vector<std::vector<TImagePiece>> pieces;
  std::vector<uint8_t> piecesReady;
  // Per frame, the box around its texels with alpha below 255, once asked for.
  std::vector<SDL_Rect> seeThrough;
  std::vector<uint8_t> seeThroughReady;

  bool HasFrame(int32_t frame) const { return frame >= 0 && frame < frameCount; }
  SDL_Rect FrameRect(int32_t frame) const;
  // Created on first use under the current renderer; Null when there is none. exact asks for the
  // unfiltered copy, for draws that map texels one to one onto pixels.
  SDL_Texture* Texture(bool mask, bool exact = false);
  // Copies a frame's pixels from the surface into the textures that exist.
  void RefreshFrame(int32_t frame);
};

class TFont {
 public:
  TFont() = default;
  TFont(const TFont&) = delete;
  TFont& operator=(const TFont&) = delete;
  ~TFont();

  TTF_Font* font = nullptr;
  uint64_t id = 0;
  bool smooth = true;
};

// A surface's pixels (ARGB8888) as the canvas reads them; invalid for no surface.
inline TPicture PictureOf(SDL_Surface* s) {
  return s ? TPicture{static_cast<uint32_t*>(s->pixels), s->w, s->h, s->pitch} : TPicture{};
}

// Prints the SDL error with a context; false for convenience in returns.
bool ReportSdlError(const char* what);

// True when a draw under the current state maps texels one to one onto target pixels (scale 1,
// no turn), so that filtering cannot change what it shows.
bool DrawIsExact();

// Draws a rectangle of a picture with its handle (handleX, handleY, in pixels of the rectangle)
// at (x, y) under the whole drawing state: from texels into the canvas where there is one, else
// from the texture, whose blend mode, colour and alpha are set here.
// opaque says every texel has alpha 255: at full alpha and alpha blending the picture is then
// copied without blending, which shows the same.
void DrawTextureRect(SDL_Texture* texture, const TSource* texels, const SDL_Rect& source,
                     float handleX, float handleY, float x, float y, bool opaque = false);
void RecordTextDraw(const std::string& text, float x, float y, float width, float height);

// Called by the display code before the renderer goes away, so no cached texture outlives it.
void ForgetTextTextures();
// Rendered strings the text cache holds, the bytes their renderings take, and how many draws
// it served.
int32_t TextCacheEntries();
int64_t TextCacheByteTotal();
int64_t TextCacheHitTotal();
// Closes every font still held, before the font library stops; they then draw nothing.
void CloseAllFonts();
