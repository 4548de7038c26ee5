// Screen pictures: F12 saves the frame about to be shown as "Snapshot/<n>.bmp" (the first free
// n), F11 saves the menu backdrop as "Snapshot/scr.bmp". Uncompressed 24-bit bottom-up BMP.
#pragma once

#include <functional>
#include <string>

#include "platform/platform.h"

// The menu's backdrop picture, which F11 saves; the front end registers where it lives.
void SetMenuBackdropSource(std::function<Image()> source);

// Once per frame, just before the present.
void HandleScreenshotKeys();
// Grabs the target into a new image and saves it when path is not empty.
void GrabScreenToBmp(const std::string& path);
// Frame 0 as a BMP file; false (and no file) when it cannot be written.
bool SaveImageAsBmp(const Image& image, const std::string& path);
// The 54-byte header and the rows, bottom row first, as blue, green, red padded to 4 bytes.
bool WriteBmp(const StreamPtr& stream, const TPixelView& pixels);
// 3 x width rounded up to a multiple of 4.
int32_t BmpRowBytes(int32_t width);
