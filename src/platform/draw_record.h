// For tests: a recorder of draw calls and readback of the target. The game never calls these.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/draw.h"

enum class TDrawKind : int32_t { Image, Rect, Line, Tile, Text };

// One call as the game made it, with the state it drew in; recorded also when it showed
// nothing (Null image, alpha 0, off screen).
struct TDrawRecord {
  TDrawKind kind = TDrawKind::Image;
  Image image;
  std::string text;
  int32_t frame = 0;
  float x = 0, y = 0, width = 0, height = 0;
  TBlendMode blend = TBlendMode::Alpha;
  int32_t r = 255, g = 255, b = 255;
  float alpha = 1, scaleX = 1, scaleY = 1, rotation = 0, originX = 0, originY = 0;
  // The image's handle when it was drawn.
  float handleX = 0, handleY = 0;
};

void StartDrawRecording();
void StopDrawRecording();
bool DrawRecording();
const std::vector<TDrawRecord>& RecordedDraws();
void ClearRecordedDraws();

// Picks the renderer for the next OpenGraphicsMode: "" for the default (accelerated with
// vsync, else software), or an SDL render driver name ("software", "opengl", "opengles2").
// The environment variable KORVALEN_RENDERER sets the same.
void SetRendererChoice(const std::string& driverName);
std::string RendererName();

// The target as 0xAARRGGBB values, row by row; 0 outside it or with no display open.
uint32_t ReadTargetPixel(int32_t x, int32_t y);
std::vector<uint32_t> ReadTarget();
bool SaveTargetAsPng(const std::string& path);
// Saves width x height 0xAARRGGBB values as an opaque PNG picture.
bool SavePixelsAsPng(std::vector<uint32_t> pixels, int32_t width, int32_t height,
                     const std::string& path);

// Rendered strings held by the text cache, and how many draws it served.
int32_t TextCacheSize();
// Bytes the cached renderings hold; bounded however long the strings drawn.
int64_t TextCacheBytes();
int64_t TextCacheHits();
void ClearTextCache();
