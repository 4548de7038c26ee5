/*
 * Tells PNG, JPEG and BMP apart by their first bytes and finds the pixel size without decoding.
 * ReadPictureHeader takes up to 32 bytes, enough for PNG and BMP; a JPEG is read again from the
 * start, up to JpegSearchBytes, and JpegSize walks its segments. PictureRefusal turns the result
 * into a message, or an empty string when the size is within the limits.
 */
#include "platform/picture_header.h"

#include <algorithm>
#include <vector>

namespace {

// A JPEG's frame marker must come within this many bytes: room for every usual metadata segment.
constexpr int64_t JpegSearchBytes = 1 << 20;
constexpr uint8_t PngSignature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

uint32_t Big16(const uint8_t* p) {
  return (uint32_t{p[0]} << 8) | p[1];
}
uint32_t Big32(const uint8_t* p) {
  return (Big16(p) << 16) | Big16(p + 2);
}
int32_t Little32(const uint8_t* p) {
  return static_cast<int32_t>(uint32_t{p[0]} | (uint32_t{p[1]} << 8) | (uint32_t{p[2]} << 16) |
                              (uint32_t{p[3]} << 24));
}

bool IsFrameMarker(uint8_t m) {
  // SOF0..SOF15 but DHT (C4), JPG (C8) and DAC (CC).
  return m >= 0xC0 && m <= 0xCF && m != 0xC4 && m != 0xC8 && m != 0xCC;
}

// Walks the markers as the decoder does: bytes before a marker are skipped, 0xFF fill bytes too.
TPictureHeader JpegSize(const std::vector<uint8_t>& b) {
  size_t at = 2;
  for (;;) {
    while (at < b.size() && b[at] != 0xFF) ++at;
    while (at < b.size() && b[at] == 0xFF) ++at;
    if (at >= b.size()) return {};
    const uint8_t marker = b[at++];
    // These markers stand alone, with no length after them; taking the next bytes for one would
    // jump to an arbitrary place.
    if (marker == 0 || (marker >= 0xD0 && marker <= 0xD7) || marker == 0x01) continue;
    // Image data or the end before any frame: nothing to size.
    if (marker == 0xDA || marker == 0xD9) return {};
    if (at + 2 > b.size()) return {};
    const uint32_t length = Big16(&b[at]);
    if (length < 2) return {};
    if (IsFrameMarker(marker)) {
      // From at come the length (2 bytes), the sample precision (1), the height (2) and the width
      // (2), so seven bytes must be there.
      if (at + 7 > b.size()) return {};
      return {TPictureKind::Jpeg, Big16(&b[at + 5]), Big16(&b[at + 3])};
    }
    // The length counts its own two bytes but not the marker. With a marker byte at offset 3, at
    // is 4, and a length of 16 leads to the next marker at 20. A jump past the end gives Unknown
    // on the next pass.
    at += length;
  }
}

}  // namespace

TPictureHeader ReadPictureHeader(const StreamPtr& stream) {
  if (!stream) return {};
  const int64_t start = StreamPos(stream);
  const bool failed = stream->failed;
  const int64_t left = std::max<int64_t>(0, StreamSize(stream) - start);
  std::vector<uint8_t> head(static_cast<size_t>(std::min<int64_t>(left, 32)));
  head.resize(static_cast<size_t>(std::max<int64_t>(
      0, StreamReadBytes(stream, head.data(), static_cast<int64_t>(head.size())))));
  TPictureHeader header;
  if (head.size() >= 24 &&
      std::equal(std::begin(PngSignature), std::end(PngSignature), head.begin()) &&
      Big32(&head[12]) == 0x49484452u) {  // "IHDR"
    header = {TPictureKind::Png, Big32(&head[16]), Big32(&head[20])};
  } else if (head.size() >= 26 && head[0] == 'B' && head[1] == 'M') {
    if (Little32(&head[14]) == 12) {  // the old core header keeps 16-bit sizes
      header = {TPictureKind::Bmp, head[18] | (head[19] << 8), head[20] | (head[21] << 8)};
    } else {
      // A negative height stores the rows top-down.
      const int64_t height = Little32(&head[22]);
      // Height is 64-bit before it is negated, so even the lowest 32-bit value has a positive
      // counterpart. A negative width is kept, and PictureRefusal calls it empty.
      header = {TPictureKind::Bmp, Little32(&head[18]), height < 0 ? -height : height};
    }
  } else if (head.size() >= 3 && head[0] == 0xFF && head[1] == 0xD8 && head[2] == 0xFF) {
    std::vector<uint8_t> all(static_cast<size_t>(std::min(left, JpegSearchBytes)));
    StreamSetPos(stream, start);
    all.resize(static_cast<size_t>(std::max<int64_t>(
        0, StreamReadBytes(stream, all.data(), static_cast<int64_t>(all.size())))));
    header = JpegSize(all);
  }
  StreamSetPos(stream, start);
  // Whatever the reads above did to the flag, the caller finds it as it was.
  stream->failed = failed;
  return header;
}

std::string PictureRefusal(const TPictureHeader& header) {
  if (header.kind == TPictureKind::Unknown) return "not a PNG, JPEG or BMP picture";
  const std::string size = std::to_string(header.width) + " x " + std::to_string(header.height);
  if (header.width <= 0 || header.height <= 0) return "a picture of " + size + " pixels is empty";
  // Both limits are inclusive: 4096 x 1024 meets the area exactly and passes, 4096 x 1025 does
  // not.
  if (header.width > MaxPictureSide || header.height > MaxPictureSide ||
      header.width * header.height > MaxPictureArea)
    return size + " pixels, more than the " + std::to_string(MaxPictureSide) + " on a side and " +
           std::to_string(MaxPictureArea) + " in all that a picture may have";
  return {};
}
