// Inside the drawing code only: what an image and a font hold, and the one textured draw that
// images and text share.
#pragma once

#include <SDL.h>
#include <SDL_ttf.h>

#include <cstdint>
#include <string>

#include "platform/draw.h"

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
  // The mask copy: alpha 255 where the pixel's alpha is at least 128, else 0.
  SDL_Texture* maskTexture = nullptr;
  uint32_t maskGeneration = 0;
  bool maskStale = false;

  bool HasFrame(int32_t frame) const { return frame >= 0 && frame < frameCount; }
  SDL_Rect FrameRect(int32_t frame) const;
  // Created on first use under the current renderer; Null when there is none.
  SDL_Texture* Texture(bool mask);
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

// Prints the SDL error with a context; false for convenience in returns.
bool ReportSdlError(const char* what);

// Draws a rectangle of a texture with its handle (handleX, handleY, in texture pixels of the
// rectangle) at (x, y) under the whole drawing state. The texture's blend mode, colour and
// alpha are set here.
void DrawTextureRect(SDL_Texture* texture, const SDL_Rect& source, float handleX, float handleY,
                     float x, float y);
void RecordTextDraw(const std::string& text, float x, float y, float width, float height);

// Called by the display code before the renderer goes away, so no cached texture outlives it.
void ForgetTextTextures();
// Closes every font still held, before the font library stops; they then draw nothing.
void CloseAllFonts();
