// Images: loading from streams, strips and their frames, handles, grabs, locks, Null safety.
#include <cstring>
#include <vector>

#include "harness/draw_scene.h"
#include "platform/picture_header.h"

namespace {

// A 24-bit BMP of width x height whose pixel (x, y) is colour(x, y) as 0xRRGGBB.
template <typename F>
std::vector<uint8_t> Bmp(int32_t width, int32_t height, F colour) {
  // BMP rows are padded to a multiple of 4 bytes: a width of 5 needs 15 bytes and takes 16, a
  // width of 6 needs 18 and takes 20.
  const int32_t rowBytes = (width * 3 + 3) / 4 * 4;
  std::vector<uint8_t> out(54 + static_cast<size_t>(rowBytes) * height, 0);
  // Copies the value in the machine's own byte order, which on a little-endian processor is the
  // order BMP uses.
  const auto put32 = [&](size_t at, uint32_t v) { std::memcpy(&out[at], &v, 4); };
  out[0] = 'B';
  out[1] = 'M';
  put32(2, static_cast<uint32_t>(out.size()));
  // The pixels start after the 14-byte file header and the 40-byte info header. The next value,
  // 40, is the size of the info header and tells readers which header layout follows.
  put32(10, 54);
  put32(14, 40);
  put32(18, static_cast<uint32_t>(width));
  put32(22, static_cast<uint32_t>(height));
  out[26] = 1;
  out[28] = 24;
  put32(34, static_cast<uint32_t>(rowBytes * height));
  for (int32_t y = 0; y < height; ++y)
    for (int32_t x = 0; x < width; ++x) {
      const uint32_t c = colour(x, y);
      // With a positive height the rows are stored from the bottom up, so y = 0 goes into the last
      // one. In a picture 4 rows high, row 0 lands in stored row 3.
      uint8_t* p = &out[54 + static_cast<size_t>(height - 1 - y) * rowBytes + x * 3];
      // The bytes of a pixel are stored as blue, green, red.
      p[0] = c & 0xFF;
      p[1] = (c >> 8) & 0xFF;
      p[2] = (c >> 16) & 0xFF;
    }
  return out;
}

// Cell i of a 4 x 2 grid of 8 x 8 cells has red 10 * (i + 1).
std::vector<uint8_t> GridBmp() {
  return Bmp(32, 16, [](int32_t x, int32_t y) {
    // Pixel (9, 8) is in column 1 of the second row of cells, so it belongs to cell 1 * 4 + 1 = 5
    // and gets red 60.
    const uint32_t cell = static_cast<uint32_t>(y / 8 * 4 + x / 8);
    return (10 * (cell + 1)) << 16;
  });
}

// The CRC-32 that PNG uses, one bit at a time from the lowest. The multiplication-free mask is all
// ones when the low bit is set and zero otherwise, so the polynomial is mixed in only for a set
// bit.
uint32_t Crc32(const std::vector<uint8_t>& bytes, size_t from) {
  uint32_t crc = 0xFFFFFFFFu;
  for (size_t i = from; i < bytes.size(); ++i) {
    crc ^= bytes[i];
    for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
  }
  return ~crc;
}

// PNG stores its numbers with the highest byte first, unlike BMP.
void PutBig32(std::vector<uint8_t>& out, uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<uint8_t>(v >> shift));
}

// The length counts the data alone, while the checksum covers the type and the data but not the
// length. That is why type and data are first joined in one buffer. The type must have at least
// four characters.
void PutChunk(std::vector<uint8_t>& out, const char* type, const std::vector<uint8_t>& data) {
  PutBig32(out, static_cast<uint32_t>(data.size()));
  std::vector<uint8_t> body(type, type + 4);
  body.insert(body.end(), data.begin(), data.end());
  out.insert(out.end(), body.begin(), body.end());
  PutBig32(out, Crc32(body, 0));
}

// A mid-grey PNG of width x height, its rows in stored (uncompressed) deflate blocks.
std::vector<uint8_t> GreyPng(uint32_t width, uint32_t height) {
  std::vector<uint8_t> raw;
  for (uint32_t y = 0; y < height; ++y) {
    // Each row begins with its filter type. 0 means the bytes that follow are the pixels
    // themselves.
    raw.push_back(0);
    raw.insert(raw.end(), width, 0x80);
  }
  std::vector<uint8_t> z{0x78, 0x01};
  // A stored block has a 16-bit length, so the data is cut every 65535 bytes. For 2048 x 2048
  // there are 2048 * 2049 = 4196352 bytes, which makes 64 full blocks and one of 2112. The test
  // for at == 0 gives empty data its one block too.
  for (size_t at = 0; at < raw.size() || at == 0; at += 65535) {
    const size_t n = std::min<size_t>(65535, raw.size() - at);
    // The last block carries the final flag. The remaining bits are 0, which marks the block as
    // stored.
    z.push_back(at + n >= raw.size() ? 1 : 0);
    // The length is followed by its complement, both with the low byte first, and a decoder
    // compares the two.
    for (const uint32_t v : {static_cast<uint32_t>(n), static_cast<uint32_t>(~n & 0xFFFF)}) {
      z.push_back(static_cast<uint8_t>(v));
      z.push_back(static_cast<uint8_t>(v >> 8));
    }
    z.insert(z.end(), raw.begin() + static_cast<std::ptrdiff_t>(at),
             raw.begin() + static_cast<std::ptrdiff_t>(at + n));
  }
  // The Adler-32 checksum that ends a zlib stream. It is taken over the uncompressed bytes, not
  // over the blocks, and is stored with the high byte first.
  uint32_t a = 1, b = 0;
  for (const uint8_t v : raw) a = (a + v) % 65521, b = (b + a) % 65521;
  PutBig32(z, (b << 16) | a);
  std::vector<uint8_t> out{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  std::vector<uint8_t> header;
  PutBig32(header, width);
  PutBig32(header, height);
  // Bit depth 8 and colour type 0, greyscale, so one byte per pixel as written above. The other
  // zeros choose the standard compression and filtering and no interlacing.
  header.insert(header.end(), {8, 0, 0, 0, 0});
  PutChunk(out, "IHDR", header);
  PutChunk(out, "IDAT", z);
  PutChunk(out, "IEND", {});
  return out;
}

using DrawImage = TDrawSceneTest;

// A small file can hold a huge picture: its size is judged from the header, before decoding.
TEST_F(DrawImage, PicturesPastTheSizeBoundAreRefusedBeforeDecoding) {
  // Sides and area have separate limits: 4096 on a side and 2048 * 2048 = 4194304 pixels in all.
  // The 2049 x 2048 case has allowed sides and fails by its area alone.
  struct TCase {
    const char* what;
    std::vector<uint8_t> file;
    bool loads;
  };
  const auto grey = [](int32_t, int32_t) { return 0x808080u; };
  // clang-format off
  const TCase cases[] = {
      {"PNG as wide as allowed", GreyPng(4096, 16), true},
      {"PNG of the largest area", GreyPng(2048, 2048), true},
      {"PNG one column too wide", GreyPng(4097, 1), false},
      {"PNG one row too tall", GreyPng(1, 4097), false},
      {"PNG of too large an area", GreyPng(2049, 2048), false},
      {"BMP one column too wide", Bmp(4097, 1, grey), false},
  };
  // clang-format on
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.what);
    // The output is captured for every case, since a refusal shows itself both as a null image and
    // as a printed reason.
    testing::internal::CaptureStdout();
    const Image image = LoadImageFile(OpenMemoryStream(c.file));
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(image != nullptr, c.loads);
    if (!c.loads) EXPECT_NE(out.find("more than the 4096 on a side"), std::string::npos) << out;
  }
}

// The bytes below hold one segment to be skipped, whose length of 4 includes its own two length
// bytes, then two extra fill bytes before the frame marker 0xC2. After length and precision comes
// the height, 0x3E80 = 16000, and only then the width, 0x1F40 = 8000.
TEST_F(DrawImage, PictureHeadersGiveKindAndSizeAsTheDecodersRead) {
  // A JPEG's size sits in its first frame marker, after any other segments and fill bytes.
  const std::vector<uint8_t> jpeg{0xFF, 0xD8, 0xFF, 0xE0, 0, 4,    'J', 'F',
                                  0xFF, 0xFF, 0xFF, 0xC2, 0, 11,   8,   0x3E,
                                  0x80, 0x1F, 0x40, 1,    1, 0x11, 0};
  std::vector<uint8_t> scanFirst = jpeg;
  // Index 11 is the frame marker. Turned into a scan marker it makes the picture data start before
  // any size was given, so the header counts as unknown.
  scanFirst[11] = 0xDA;
  const TPictureHeader read = ReadPictureHeader(OpenMemoryStream(jpeg));
  EXPECT_EQ(read.kind, TPictureKind::Jpeg);
  EXPECT_EQ(read.width, 8000);
  EXPECT_EQ(read.height, 16000);
  EXPECT_NE(PictureRefusal(read), "");
  EXPECT_EQ(ReadPictureHeader(OpenMemoryStream(scanFirst)).kind, TPictureKind::Unknown);
  // The old BMP core header keeps 16-bit sizes; a negative height stores rows top-down.
  std::vector<uint8_t> core = Bmp(1, 1, [](int32_t, int32_t) { return 0u; });
  // A header size of 12 selects the core layout, with a 16-bit width at offset 18 and a 16-bit
  // height at 20. Read as one 32-bit number, the four bytes would give a width of 200720 in place
  // of 4112.
  core[14] = 12;
  core[18] = 0x10, core[19] = 0x10, core[20] = 3, core[21] = 0;
  const TPictureHeader old = ReadPictureHeader(OpenMemoryStream(core));
  EXPECT_EQ(old.width, 0x1010);
  EXPECT_EQ(old.height, 3);
  std::vector<uint8_t> topDown = Bmp(5, 1, [](int32_t, int32_t) { return 0u; });
  // The four bytes are -3 as a little-endian number. The reader must report the size as 3, since a
  // negative value would slip under any upper limit.
  topDown[22] = 0xFD, topDown[23] = 0xFF, topDown[24] = 0xFF, topDown[25] = 0xFF;
  EXPECT_EQ(ReadPictureHeader(OpenMemoryStream(topDown)).height, 3);
  // The stream is left where it was for the decoder.
  const StreamPtr png = OpenMemoryStream(GreyPng(3, 2));
  const TPictureHeader pngRead = ReadPictureHeader(png);
  EXPECT_EQ(pngRead.kind, TPictureKind::Png);
  EXPECT_EQ(pngRead.width, 3);
  // Position and failure flag both matter: the decoder reads the same stream next and must find it
  // at its first byte.
  EXPECT_EQ(StreamPos(png), 0);
  EXPECT_FALSE(StreamFailed(png));
  EXPECT_EQ(PictureRefusal(ReadPictureHeader(OpenMemoryStream({'G', 'I', 'F', '8'}))),
            "not a PNG, JPEG or BMP picture");
}

TEST_F(DrawImage, LoadsAPictureFromAStreamAsOneFrame) {
  Image image = LoadImageFile(OpenMemoryStream(
      Bmp(6, 4, [](int32_t, int32_t y) { return y < 2 ? 0xFF0000u : 0x0000FFu; })));
  ASSERT_TRUE(image);
  EXPECT_EQ(ImageWidthOf(image), 6);
  EXPECT_EQ(ImageHeightOf(image), 4);
  EXPECT_EQ(ImageFrameCount(image), 1);
  DrawImageAt(image, 10, 10);
  // Drawn at (10, 10), screen row 10 is picture row 0 and row 13 is picture row 3.
  EXPECT_TRUE(PixelNear(12, 10, 255, 0, 0, 0));  // top rows stay on top
  EXPECT_TRUE(PixelNear(12, 13, 0, 0, 255, 0));
}

TEST_F(DrawImage, BadStreamsGiveNull) {
  EXPECT_FALSE(LoadImageFile(nullptr));
  EXPECT_FALSE(LoadImageFile(OpenMemoryStream({1, 2, 3, 4, 5})));
  std::vector<uint8_t> truncated = GridBmp();
  // The 54 header bytes stay whole and 6 bytes of pixels are left, so the size looks right and the
  // failure has to come from the decoder.
  truncated.resize(60);
  EXPECT_FALSE(LoadImageStrip(OpenMemoryStream(truncated), 8, 8, 0, 8));
  // A cell width of 0 and, in the next line, one of 64 in a picture 32 px wide leave no whole cell
  // to take.
  EXPECT_FALSE(LoadImageStrip(OpenMemoryStream(GridBmp()), 0, 8, 0, 8));
  EXPECT_FALSE(LoadImageStrip(OpenMemoryStream(GridBmp()), 64, 8, 0, 8));
}

TEST_F(DrawImage, StripFramesRunLeftToRightThenDown) {
  Image strip = LoadImageStrip(OpenMemoryStream(GridBmp()), 8, 8, 0, 8);
  ASSERT_TRUE(strip);
  EXPECT_EQ(ImageWidthOf(strip), 8);
  EXPECT_EQ(ImageHeightOf(strip), 8);
  EXPECT_EQ(ImageFrameCount(strip), 8);
  // These frames are the first and last cell of each row, so a wrong step from one row to the next
  // shows. Frame 4 opens the second row with red 50.
  for (int32_t frame : {0, 3, 4, 7}) {
    DrawImageAt(strip, 20.0f * frame, 50, frame);
    EXPECT_TRUE(PixelNear(20 * frame + 4, 54, 10 * (frame + 1), 0, 0, 0)) << frame;
  }
}

TEST_F(DrawImage, StripStartsAtFirstFrameAndKeepsToItsCells) {
  // The grid has 8 cells. Starting at cell 2, 6 are left, so the 20 asked for is cut to 6 and
  // frame 0 shows cell 2 with red 30.
  Image strip = LoadImageStrip(OpenMemoryStream(GridBmp()), 8, 8, 2, 20);
  ASSERT_TRUE(strip);
  EXPECT_EQ(ImageFrameCount(strip), 6);
  DrawImageAt(strip, 0, 0, 0);
  EXPECT_TRUE(PixelNear(4, 4, 30, 0, 0, 0));
  DrawImageAt(strip, 0, 20, 5);
  EXPECT_TRUE(PixelNear(4, 24, 80, 0, 0, 0));
  DrawImageAt(strip, 0, 40, 6);  // past the last frame: nothing
  DrawImageAt(strip, 0, 40, -1);
  EXPECT_TRUE(PixelNear(4, 44, 40, 80, 120, 0));
}

TEST_F(DrawImage, AutoCentreAppliesToImagesMadeWhileOn) {
  // The switch is global and is read when an image is made: the images keep their centred handles
  // after it is turned off again. It must be turned off here, or later images would be centred as
  // well.
  SetAutoCenterHandle(true);
  Image centred = LoadImageStrip(OpenMemoryStream(GridBmp()), 8, 8, 0, 8);
  Image blank = CreateBlankImage(30, 11);
  SetAutoCenterHandle(false);
  Image plain = CreateBlankImage(30, 11);
  // The centre is that of one 8 x 8 cell, not of the 32 x 16 picture the strip came from.
  EXPECT_FLOAT_EQ(ImageHandleX(centred), 4);
  EXPECT_FLOAT_EQ(ImageHandleY(centred), 4);
  EXPECT_FLOAT_EQ(ImageHandleX(blank), 15);
  // Half of 11 is kept as 5.5, not rounded to a whole pixel.
  EXPECT_FLOAT_EQ(ImageHandleY(blank), 5.5f);
  EXPECT_FLOAT_EQ(ImageHandleX(plain), 0);
  CenterImageHandle(plain);
  EXPECT_FLOAT_EQ(ImageHandleX(plain), 15);
  // A handle may lie outside its image: 34 is below the 11 rows and is not clamped.
  SetImageHandlePoint(plain, 24, 34);
  EXPECT_FLOAT_EQ(ImageHandleY(plain), 34);
}

TEST_F(DrawImage, GrabCopiesTheTargetAndLockReadsIt) {
  SetDrawColor(250, 20, 30);
  FillRectAt(300, 200, 4, 3);
  Image grab = CreateBlankImage(8, 6, 1, ImageDynamicFlag);
  // The grab starts 2 px left of and 1 px above the rectangle, so the rectangle begins at pixel
  // (2, 1) of the image.
  GrabScreenToImage(grab, 298, 199);
  const TPixelView view = LockImageFrame(grab);
  ASSERT_TRUE(view.Valid());
  EXPECT_EQ(view.width, 8);
  EXPECT_EQ(view.height, 6);
  // The frame stays locked until it is unlocked, and a second lock meanwhile returns an invalid
  // view.
  EXPECT_FALSE(LockImageFrame(grab).Valid()) << "a frame locks once";
  uint8_t bgr[8 * 3];
  // Converting the row lets the checks name bytes without knowing which format the locked frame
  // has.
  ConvertPixelRow(view.Row(1), view.format, bgr, TPixelFormat::Bgr888, 8);
  EXPECT_EQ(bgr[0], 120);  // background (40, 80, 120) as blue, green, red
  EXPECT_EQ(bgr[1], 80);
  EXPECT_EQ(bgr[2], 40);
  EXPECT_EQ(bgr[6], 30);  // pixel 2 of row 1 is the rectangle
  EXPECT_EQ(bgr[7], 20);
  EXPECT_EQ(bgr[8], 250);
  UnlockImageFrame(grab);

  // With the screen cleared, the background colour found at (500, 500) can only have come from the
  // grabbed image.
  ClearScreen();
  SetDrawColor(255, 255, 255);
  DrawImageAt(grab, 500, 500);
  EXPECT_TRUE(PixelNear(502, 501, 250, 20, 30, 0));
  EXPECT_TRUE(PixelNear(500, 500, 40, 80, 120, 0));
}

TEST_F(DrawImage, GrabBeyondTheTargetLeavesTheRestTransparent) {
  SetDrawColor(255, 255, 255);
  FillRectAt(1020, 0, 4, 4);
  Image grab = CreateBlankImage(8, 8);
  // Only image columns 0..3 and rows 4..7 lie over the 1024 x 768 target. Row 0 is above it, and
  // pixel 4 of row 4 would be screen column 1024.
  GrabScreenToImage(grab, 1020, -4);
  const TPixelView view = LockImageFrame(grab);
  ASSERT_TRUE(view.Valid());
  const auto* row0 = reinterpret_cast<const uint32_t*>(view.Row(0));
  const auto* row4 = reinterpret_cast<const uint32_t*>(view.Row(4));
  EXPECT_EQ(row0[0], 0u);
  EXPECT_EQ(row4[0] & 0xFFFFFFu, 0xFFFFFFu);
  // The whole value is compared, alpha included: pixels beyond the target must be fully
  // transparent, not opaque black.
  EXPECT_EQ(row4[4], 0u);
  UnlockImageFrame(grab);
}

TEST_F(DrawImage, UnlockedChangesShowOnTheNextDraw) {
  Image image = MakeSolidImage(4, 4, Argb(255, 0, 0, 255));
  // This first draw gives the renderer a chance to keep its own copy of the pixels. The unlock
  // must make that copy stale, or the draws below would still show blue at the corner.
  DrawImageAt(image, 0, 0);
  const TPixelView view = LockImageFrame(image);
  ASSERT_TRUE(view.Valid());
  reinterpret_cast<uint32_t*>(view.Row(0))[0] = Argb(255, 0, 255, 0);
  UnlockImageFrame(image);
  SetBlendMode(TBlendMode::Mask);  // the mask copy follows the change too
  DrawImageAt(image, 10, 0);
  SetBlendMode(TBlendMode::Alpha);
  DrawImageAt(image, 20, 0);
  EXPECT_TRUE(PixelNear(10, 0, 0, 255, 0, 0));
  EXPECT_TRUE(PixelNear(20, 0, 0, 255, 0, 0));
  // The neighbour of the changed pixel keeps its blue.
  EXPECT_TRUE(PixelNear(21, 0, 0, 0, 255, 0));
}

// Large frames are drawn in pieces: clear parts skipped, opaque parts copied, the rest blended.
// Every part must show as a whole draw would, also after a lock changed which part is which.
TEST_F(DrawImage, LargeFramesShowAsWholeDrawsAfterChangesToo) {
  Image image = MakeSolidImage(320, 320, 0);
  {
    const TPixelView view = LockImageFrame(image);
    ASSERT_TRUE(view.Valid());
    for (int32_t y = 0; y < 320; ++y) {
      auto* row = reinterpret_cast<uint32_t*>(view.Row(y));
      // Three vertical bands: columns 0..99 stay clear, 100..199 are opaque red, and 200..319 are
      // blue at about half alpha. Each needs a different way of drawing.
      for (int32_t x = 100; x < 320; ++x)
        row[x] = x < 200 ? Argb(255, 255, 0, 0) : Argb(128, 0, 0, 255);
    }
    UnlockImageFrame(image);
  }
  SetDrawColor(0, 255, 0);
  FillRectAt(0, 0, 1024, 768);
  SetDrawColor(255, 255, 255);
  DrawImageAt(image, 0, 0);
  SetDrawAlpha(0.5f);
  // With a global alpha of one half even the opaque band has to be blended, so it may not be
  // copied as in the draw before.
  DrawImageAt(image, 400, 0);
  SetDrawAlpha(1);
  EXPECT_TRUE(PixelNear(50, 150, 0, 255, 0, 0));  // clear: the green stays
  EXPECT_TRUE(PixelNear(150, 150, 255, 0, 0, 0));
  // Blue with alpha 128 over green leaves 255 - 128 = 127 of the green. At half global alpha the
  // share falls to 64, which gives the 191 and 64 expected further down.
  EXPECT_TRUE(PixelNear(250, 150, 0, 127, 128, 2));
  EXPECT_TRUE(PixelNear(450, 150, 0, 255, 0, 0));
  EXPECT_TRUE(PixelNear(550, 150, 128, 127, 0, 2));
  EXPECT_TRUE(PixelNear(650, 150, 0, 191, 64, 2));

  const TPixelView view = LockImageFrame(image);
  ASSERT_TRUE(view.Valid());
  // A white column goes into the band that was clear. If the division into parts were not worked
  // out again after the unlock, the band would still be skipped.
  for (int32_t y = 0; y < 320; ++y)
    reinterpret_cast<uint32_t*>(view.Row(y))[10] = Argb(255, 255, 255, 255);
  UnlockImageFrame(image);
  DrawImageAt(image, 0, 400);
  EXPECT_TRUE(PixelNear(10, 500, 255, 255, 255, 0)) << "the part that was clear shows now";
  // The column beside it is still clear and shows the green background.
  EXPECT_TRUE(PixelNear(11, 500, 0, 255, 0, 0));
}

TEST_F(DrawImage, NullImagesDrawNothingAndMeasureZero) {
  const Image none;
  DrawImageAt(none, 10, 10);
  TileImageOverViewport(none, 0, 0);
  GrabScreenToImage(none, 0, 0);
  SetImageHandlePoint(none, 3, 3);
  CenterImageHandle(none);
  UnlockImageFrame(none);
  EXPECT_EQ(ImageWidthOf(none), 0);
  EXPECT_EQ(ImageHeightOf(none), 0);
  EXPECT_EQ(ImageFrameCount(none), 0);
  EXPECT_FALSE(LockImageFrame(none).Valid());
  EXPECT_FALSE(CreateBlankImage(0, 10));
  // The image has a single frame, so frame 1 does not exist and the view is invalid, just as for a
  // null image.
  EXPECT_FALSE(LockImageFrame(CreateBlankImage(4, 4), 1).Valid());
  EXPECT_TRUE(PixelNear(10, 10, 40, 80, 120, 0));
}

TEST_F(DrawImage, PixelRowsConvertBetweenFormats) {
  // The second pixel has alpha 9, which the 24-bit formats cannot hold. Coming back to 32 bits it
  // must be 255, so a round trip through them makes pixels opaque.
  const uint32_t argb[2] = {Argb(255, 1, 2, 3), Argb(9, 200, 100, 50)};
  uint8_t bgr[6], rgb[6];
  ConvertPixelRow(reinterpret_cast<const uint8_t*>(argb), TPixelFormat::Argb8888, bgr,
                  TPixelFormat::Bgr888, 2);
  EXPECT_EQ(std::vector<uint8_t>(bgr, bgr + 6), (std::vector<uint8_t>{3, 2, 1, 50, 100, 200}));
  ConvertPixelRow(bgr, TPixelFormat::Bgr888, rgb, TPixelFormat::Rgb888, 2);
  EXPECT_EQ(std::vector<uint8_t>(rgb, rgb + 6), (std::vector<uint8_t>{1, 2, 3, 200, 100, 50}));
  uint32_t back[2];
  ConvertPixelRow(rgb, TPixelFormat::Rgb888, reinterpret_cast<uint8_t*>(back),
                  TPixelFormat::Argb8888, 2);
  EXPECT_EQ(back[0], Argb(255, 1, 2, 3));
  EXPECT_EQ(back[1], Argb(255, 200, 100, 50));
}

}  // namespace
