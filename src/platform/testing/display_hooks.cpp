// The display and drawing switches of platform/test_hooks.h and platform/draw_record.h: the
// renderer's choice, the draw recorder, and reading back the target and the window.
#include <SDL.h>
#include <SDL_image.h>

#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "platform/draw.h"
#include "platform/draw_internal.h"
#include "platform/draw_record.h"
#include "platform/seam.h"
#include "platform/test_hooks.h"
#include "platform/video_internal.h"

// The setters here only store a value in the seam shared with the display code, so setting one
// changes nothing already on screen.
void ForceGpuDrawing(bool on) {
  VideoSeam.gpuDrawingForced = on;
}

void AssumeGpu(std::optional<bool> present) {
  VideoSeam.assumedGpu = present;
}

std::string LastOpenGlRenderer() {
  return VideoSeam.lastOpenGlName;
}

void SetRendererChoice(const std::string& driverName) {
  VideoSeam.rendererChoice = driverName;
}

std::string RendererName() {
  SDL_RendererInfo info;
  // With no renderer, or one SDL cannot describe, the name is empty.
  if (!VideoRenderer() || SDL_GetRendererInfo(VideoRenderer(), &info) != 0) return "";
  return info.name;
}

std::vector<uint32_t> ReadWindowPixels(int32_t& width, int32_t& height) {
  // Both sizes are cleared first, so the early return leaves 0 by 0 to go with the empty list.
  width = height = 0;
  // SDL does not let a window's surface be mixed with a renderer on the same window, so it is
  // asked for only when the compositor presents the frames.
  SDL_Surface* out = VideoCompositor() ? SDL_GetWindowSurface(VideoWindow()) : nullptr;
  if (!out) return {};
  width = out->w;
  height = out->h;
  std::vector<uint32_t> pixels;
  pixels.reserve(static_cast<size_t>(width) * height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      // A window format may use fewer than four bytes a pixel, so the value starts at zero and
      // takes just the bytes the format has. Rows are found by pitch, which may exceed width times
      // pixel size.
      Uint32 value = 0;
      std::memcpy(&value,
                  static_cast<uint8_t*>(out->pixels) + static_cast<std::ptrdiff_t>(y) * out->pitch +
                      x * out->format->BytesPerPixel,
                  out->format->BytesPerPixel);
      Uint8 r = 0, g = 0, b = 0;
      SDL_GetRGB(value, out->format, &r, &g, &b);
      // Red 0x12, green 0x34 and blue 0x56 become 0x123456; the top byte stays 0, whereas
      // ReadTarget keeps the alpha there.
      pixels.push_back(static_cast<uint32_t>(r) << 16 | static_cast<uint32_t>(g) << 8 | b);
    }
  return pixels;
}

void ResizeWindow(int32_t width, int32_t height) {
  if (VideoWindow()) SDL_SetWindowSize(VideoWindow(), width, height);
}

std::vector<uint32_t> ReadTarget() {
  // The list has the full screen size from the start, so without a target the caller still gets
  // ScreenWidth times ScreenHeight zeros.
  std::vector<uint32_t> pixels(static_cast<size_t>(ScreenWidth()) * ScreenHeight(), 0);
  if (!VideoHasTarget()) return pixels;
  if (SDL_RenderReadPixels(VideoRenderer(), nullptr, SDL_PIXELFORMAT_ARGB8888, pixels.data(),
                           ScreenWidth() * 4) != 0)
    ReportSdlError("read target");
  return pixels;
}

uint32_t ReadTargetPixel(int32_t x, int32_t y) {
  // A point outside the screen gives 0, the same value as a transparent black pixel, so a test
  // cannot tell the two apart.
  if (!VideoRenderer() || x < 0 || y < 0 || x >= ScreenWidth() || y >= ScreenHeight()) return 0;
  uint32_t pixel = 0;
  const SDL_Rect rect{x, y, 1, 1};
  if (SDL_RenderReadPixels(VideoRenderer(), &rect, SDL_PIXELFORMAT_ARGB8888, &pixel, 4) != 0)
    ReportSdlError("read target pixel");
  return pixel;
}

bool SaveTargetAsPng(const std::string& path) {
  if (!VideoRenderer()) return false;
  return SavePixelsAsPng(ReadTarget(), ScreenWidth(), ScreenHeight(), path);
}

// Takes the pixels by value because it overwrites their alpha; the caller's list is unchanged.
bool SavePixelsAsPng(std::vector<uint32_t> pixels, int32_t width, int32_t height,
                     const std::string& path) {
  // SDL trusts the size it is given, so the count must match exactly: 320 by 200 needs 64000
  // pixels.
  if (width <= 0 || height <= 0 || pixels.size() != static_cast<size_t>(width) * height)
    return false;
  // The target's alpha is whatever the blends left; the picture shows what the window shows.
  for (uint32_t& p : pixels) p |= 0xFF000000u;
  // The surface borrows the list's memory instead of copying it, so the list must outlive the
  // surface, and freeing the surface leaves the pixels alone.
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(pixels.data(), width, height, 32,
                                                            width * 4, SDL_PIXELFORMAT_ARGB8888);
  if (!surface) return ReportSdlError("target picture");
  const bool ok = IMG_SavePNG(surface, path.c_str()) == 0;
  SDL_FreeSurface(surface);
  if (!ok) std::printf("Saving %s failed: %s\n", path.c_str(), IMG_GetError());
  return ok;
}

int32_t GraphicsModeOpenCount() {
  return VideoSeam.graphicsModeOpens;
}

bool DisplayFullScreen() {
  // The desktop flag includes the bit of exclusive full screen, so the masked value is compared
  // with the whole flag; a nonzero test would accept exclusive mode too.
  return VideoWindow() && (SDL_GetWindowFlags(VideoWindow()) & SDL_WINDOW_FULLSCREEN_DESKTOP) ==
                              SDL_WINDOW_FULLSCREEN_DESKTOP;
}

int32_t OpenWindowCount() {
  if (!SDL_WasInit(SDL_INIT_VIDEO)) return 0;
  int32_t count = 0;
  // Window ids are small and increase; a generous range covers every window of a test run.
  for (Uint32 id = 1; id < 256; ++id)
    if (SDL_GetWindowFromID(id)) ++count;
  return count;
}

void StartDrawRecording() {
  DrawSeam.recording = true;
}
// Neither starting nor stopping touches the list: records stay readable after a stop, and a new
// start adds to them until ClearRecordedDraws.
void StopDrawRecording() {
  DrawSeam.recording = false;
}
bool DrawRecording() {
  return DrawSeam.recording;
}
// The reference is to the live list, so clearing empties it for its holder too.
const std::vector<TDrawRecord>& RecordedDraws() {
  return DrawSeam.records;
}
void ClearRecordedDraws() {
  DrawSeam.records.clear();
}

// Strings that failed to render count here as well, though they add no bytes.
int32_t TextCacheSize() {
  return TextCacheEntries();
}
int64_t TextCacheBytes() {
  return TextCacheByteTotal();
}
int64_t TextCacheHits() {
  return TextCacheHitTotal();
}
// Entries and bytes drop to zero but the hit total runs on, so tests should compare hits by
// difference.
void ClearTextCache() {
  ForgetTextTextures();
}
