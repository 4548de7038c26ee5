// The kind and pixel size of a picture, read from its header before anything is decoded, so a
// small file that claims a huge picture is refused before memory is spent on it.
#pragma once

#include <cstdint>
#include <string>

#include "platform/files.h"

enum class TPictureKind { Unknown, Png, Jpeg, Bmp };

struct TPictureHeader {
  TPictureKind kind = TPictureKind::Unknown;
  int64_t width = 0;
  int64_t height = 0;
};

// Far beyond any picture the game ships (the largest is 1024 x 768, the widest strip 2000 pixels
// across): one decoded copy of the largest allowed costs 16 MB.
inline constexpr int64_t MaxPictureSide = 4096;
inline constexpr int64_t MaxPictureArea = 2048 * 2048;

// The header at the stream's start; the position goes back to where it was. A PNG's size is the
// first chunk's, a JPEG's the first frame marker's, as the decoders take them; Unknown for
// anything else or a header cut short.
TPictureHeader ReadPictureHeader(const StreamPtr& stream);
// Empty when the picture may be decoded, else why not.
std::string PictureRefusal(const TPictureHeader& header);
