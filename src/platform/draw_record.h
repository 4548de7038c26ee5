// For tests: a recorder of draw calls and readback of the target, from the test library
// (platform_testing) as the switches of platform/test_hooks.h are; the shipped game has none.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/records.h"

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
