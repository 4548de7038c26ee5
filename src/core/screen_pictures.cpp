/*
 * Turns images into BMP files and handles the two picture keys once per frame. An image is locked
 * as a pixel view, its rows are converted one at a time and written to a stream, and the file
 * counts as saved when both the writing and the closing succeed. The backdrop comes from a
 * registered callback, so this code needs no knowledge of who owns that picture.
 */
#include "core/screen_pictures.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <vector>

namespace {

std::function<Image()> BackdropSource;

std::string SnapshotPath(const std::string& name) {
  return StringConcat(CurrentDirectoryPath(), "Snapshot/", name);
}

Image GrabScreenImage() {
  Image image = CreateBlankImage(ScreenWidth(), ScreenHeight(), 1, ImageDynamicFlag);
  GrabScreenToImage(image, 0, 0, 0);
  return image;
}

// A read-only or full folder is named once, not at every key press.
bool SnapshotFailureSaid = false;

void SaveSnapshot(const Image& image, const std::string& name) {
  const bool folder = MakeDirectory("Snapshot");
  if (folder && SaveImageAsBmp(image, SnapshotPath(name))) return;
  if (SnapshotFailureSaid) return;
  SnapshotFailureSaid = true;
  PrintLine(StringConcat("Cannot write the screen picture ", SnapshotPath(name), ": ",
                         folder ? FileWriteProblem() : "the folder Snapshot cannot be made"));
}

}  // namespace

void SetMenuBackdropSource(std::function<Image()> source) {
  BackdropSource = std::move(source);
}

// Integer division does the rounding: width 5 needs 15 bytes, (15 + 3) / 4 is 4, so the row takes
// 16.
int32_t BmpRowBytes(int32_t width) {
  return (width * 3 + 3) / 4 * 4;
}

bool WriteBmp(const StreamPtr& stream, const TPixelView& pixels) {
  if (!stream || !pixels.Valid() || pixels.width <= 0 || pixels.height <= 0) return false;
  const int64_t rowBytes = BmpRowBytes(pixels.width);
  const int64_t dataSize = rowBytes * pixels.height;
  if (pixels.width > std::numeric_limits<int32_t>::max() / 3 ||
      dataSize + 54 > std::numeric_limits<int32_t>::max()) {
    return false;
  }
  LittleEndianView(stream);
  StreamWriteU8(stream, 'B');
  StreamWriteU8(stream, 'M');
  // The total file size: a 2 x 2 picture has rows of 8 bytes, so 16 bytes of pixels and 70 in all.
  StreamWriteI32(stream, static_cast<int32_t>(54 + dataSize));
  StreamWriteI32(stream, 0);
  StreamWriteI32(stream, 54);
  StreamWriteI32(stream, 40);
  StreamWriteI32(stream, pixels.width);
  StreamWriteI32(stream, pixels.height);
  StreamWriteI16(stream, 1);
  StreamWriteI16(stream, 24);
  StreamWriteI32(stream, 0);
  StreamWriteI32(stream, static_cast<int32_t>(dataSize));
  StreamWriteI32(stream, 2834);
  StreamWriteI32(stream, 2834);
  StreamWriteI32(stream, 0);
  StreamWriteI32(stream, 0);
  std::vector<uint8_t> row(static_cast<size_t>(rowBytes));
  // A positive height in the header means that the bottom row is stored first, so the rows are
  // walked backwards.
  for (int32_t y = pixels.height - 1; y >= 0; --y) {
    // The buffer is reused, so it is cleared to keep the padding bytes at the row's end zero.
    std::fill(row.begin(), row.end(), 0);
    ConvertPixelRow(pixels.Row(y), pixels.format, row.data(), TPixelFormat::Bgr888, pixels.width);
    StreamWriteBytes(stream, row.data(), rowBytes);
  }
  return !StreamFailed(stream);
}

bool SaveImageAsBmp(const Image& image, const std::string& path) {
  if (!image) return false;
  StreamPtr stream = OpenStreamWrite(path);
  if (!stream) return false;
  const TPixelView pixels = LockImageFrame(image, 0);
  const bool written = WriteBmp(stream, pixels);
  // The frame is released whether or not the writing succeeded; an invalid view was never locked
  // and is left alone.
  if (pixels.Valid()) UnlockImageFrame(image, 0);
  // Closing only after a whole picture keeps a half-written file from replacing an old one.
  return written && StreamClose(stream);
}

void GrabScreenToBmp(const std::string& path) {
  const Image image = GrabScreenImage();
  if (!path.empty()) SaveImageAsBmp(image, path);
}

void HandleScreenshotKeys() {
  if (KeyHitCount(VkF11) != 0) {
    const Image backdrop = BackdropSource ? BackdropSource() : nullptr;
    if (backdrop) SaveSnapshot(backdrop, "scr.bmp");
  }
  if (KeyHitCount(VkF12) != 0) {
    // The search starts at 0 each time, so gaps are filled: with 0.bmp and 2.bmp present the next
    // picture is 1.bmp.
    int32_t n = 0;
    while (PathTaken(SnapshotPath(StringConcat(IntToString(n), ".bmp")))) ++n;
    SaveSnapshot(GrabScreenImage(), StringConcat(IntToString(n), ".bmp"));
  }
}
