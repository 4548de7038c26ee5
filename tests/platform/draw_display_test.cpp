// The display and the other draw operations: re-opening, huge sprites, tiling, rectangles,
// lines, text, the draw recorder and the window mapping.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "harness/draw_scene.h"
#include "harness/harness.h"
#include "platform/test_hooks.h"
#include "platform/video_internal.h"

namespace {

using DrawDisplay = TDrawSceneTest;

// An absolute path, so the tests that assert on the loaded font fail on a machine where this file
// is absent.
const char* const TestFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

TEST_F(DrawDisplay, ScreenIsTheLogicalTarget) {
  EXPECT_NE(GetDX7Draw2DDriver(), nullptr);
  EXPECT_EQ(ScreenWidth(), 1024);
  EXPECT_EQ(ScreenHeight(), 768);
  // The environment variable decides which renderer is expected. With it unset the expectation is
  // "software", so a silent change of renderer fails here.
  const char* chosen = std::getenv("KORVALEN_RENDERER");
  EXPECT_EQ(RendererName(), chosen ? chosen : "software");
  float x = 0, y = 0;
  // The point is the centre of the 1024 x 768 target. It must come back unchanged, which holds
  // while window and target have the same size and no bars are added.
  WindowToLogical(512, 384, x, y);
  EXPECT_FLOAT_EQ(x, 512);
  EXPECT_FLOAT_EQ(y, 384);
}

// A tolerance of 0 asks for the exact colour. The two pixels are opposite corners, so a clear that
// stopped one row or column short would be noticed.
TEST_F(DrawDisplay, ClearUsesTheClearColour) {
  SetClearColor(52, 123, 177);
  ClearScreen();
  EXPECT_TRUE(PixelNear(0, 0, 52, 123, 177, 0));
  EXPECT_TRUE(PixelNear(1023, 767, 52, 123, 177, 0));
}

TEST_F(DrawDisplay, ImagesAndFontsSurviveAModeSwitch) {
  Image image = MakeSolidImage(6, 6, Argb(255, 10, 200, 30));
  Font font = LoadTextFont(TestFont, 15);
  ASSERT_TRUE(font);
  // Drawing once before the close lets the renderer build whatever it keeps for the image on the
  // first display. The same handles must still work after two re-openings, so nothing tied to a
  // closed display may be reused.
  DrawImageAt(image, 0, 0);
  CloseGraphicsMode();
  EXPECT_FALSE(GraphicsModeOpen());
  ASSERT_TRUE(OpenGraphicsMode(1024, 768, 16, GameRefreshHz, GameGraphicsFlags));  // full screen
  CloseGraphicsMode();
  ASSERT_TRUE(OpenGraphicsMode(1024, 768, WindowDepth, GameRefreshHz, GameGraphicsFlags));
  ClearScreen();
  DrawImageAt(image, 100, 100);
  // The 6 x 6 image now sits at 100..105 on both axes, so this pixel lies inside it.
  EXPECT_TRUE(PixelNear(102, 102, 10, 200, 30, 0));
  SelectTextFont(font);
  EXPECT_GT(MeasureTextWidth("Mode"), 0);
  PresentFrame(-1);
}

TEST_F(DrawDisplay, HugeSpritesAreClippedNotLost) {
  // Scaled 62 times a 32 px image is 1984 px; rotated 90 degrees about its centre, its red
  // left half covers the top of the screen and its green right half the bottom.
  Image ring = MakeTestImage(32, 32, 1, [](int32_t, int32_t x, int32_t) {
    // Columns 0..15 are red and 16..31 green, so a sampled colour tells which half of the image
    // landed there.
    return x < 16 ? Argb(255, 255, 0, 0) : Argb(255, 0, 255, 0);
  });
  // The handle moves to (16, 16), the point that scale and rotation then work about. Drawn at
  // (512, 384) the 1984 px image runs from -480 to 1503 across and from -608 to 1375 down,
  // covering the whole screen with the colour change at x = 512.
  CenterImageHandle(ring);
  SetDrawScale(62, 62);
  DrawImageAt(ring, 512, 384);
  EXPECT_TRUE(PixelNear(0, 384, 255, 0, 0, 0));
  EXPECT_TRUE(PixelNear(1023, 384, 0, 255, 0, 0));
  EXPECT_TRUE(PixelNear(400, 0, 255, 0, 0, 0));
  // The scale of 62 is still in force. A quarter turn carries the left half to the top, so the
  // colours now change at y = 384 and x no longer matters.
  SetDrawRotation(90);
  DrawImageAt(ring, 512, 384);
  EXPECT_TRUE(PixelNear(0, 100, 255, 0, 0, 0));
  EXPECT_TRUE(PixelNear(1023, 700, 0, 255, 0, 0));
  EXPECT_TRUE(PixelNear(512, 300, 255, 0, 0, 0));
  EXPECT_TRUE(PixelNear(512, 468, 0, 255, 0, 0));
  // Off to one side, only its edge shows.
  SetDrawRotation(0);
  SetDrawScale(62, 62);
  // The clear leaves black here, which is why the last check expects 0, 0, 0 and not the 40, 80,
  // 120 that other tests find where nothing was drawn.
  ClearScreen();
  // The image reaches 992 px to each side of its handle, so its right edge falls at -980 + 992 =
  // 12. Column 10 is still green and column 30 is outside.
  DrawImageAt(ring, -980, 384);
  EXPECT_TRUE(PixelNear(10, 384, 0, 255, 0, 0));
  EXPECT_TRUE(PixelNear(30, 384, 0, 0, 0, 0));
}

TEST_F(DrawDisplay, TilesCoverTheTargetFromTheirAlignment) {
  // One white pixel in the top left corner of a black tile marks where each copy begins.
  Image tile = MakeTestImage(10, 10, 1, [](int32_t, int32_t x, int32_t y) {
    return x == 0 && y == 0 ? Argb(255, 255, 255, 255) : Argb(255, 0, 0, 0);
  });
  SetDrawScale(3, 3);  // tiling ignores scale
  TileImageOverViewport(tile, 4, 7);
  // White repeats every 10 px from (4, 7): 1014 is 4 + 101 * 10 and 757 is 7 + 75 * 10. Had the
  // scale of 3 applied, the step would be 30 and (14, 17) would be black.
  for (const auto& [x, y] : {std::pair{4, 7}, std::pair{14, 17}, std::pair{1014, 757}})
    EXPECT_TRUE(PixelNear(x, y, 255, 255, 255, 0)) << x << "," << y;
  EXPECT_TRUE(PixelNear(5, 7, 0, 0, 0, 0));
  // This pixel belongs to the tile that starts at (-6, -3), so black proves that tiling also
  // reaches left of and above the given point. Untouched background would be 40, 80, 120.
  EXPECT_TRUE(PixelNear(0, 0, 0, 0, 0, 0));
}

TEST_F(DrawDisplay, RectanglesTakeColourAlphaOriginAndScale) {
  SetDrawColor(0, 0, 0);
  SetDrawAlpha(0.5f);
  SetDrawOrigin(10, 20);
  SetDrawScale(2, 1);
  // The origin is added to the position and the scale stretches only the size: x starts at 10 - 50
  // = -40 and runs for 100 * 2 = 200 px, y starts at 20 - 50 = -30 and runs for 80.
  FillRectAt(-50, -50, 100, 80);  // covers -40..159 by -30..49
  // Black at half alpha halves the background of 40, 80, 120.
  EXPECT_TRUE(PixelNear(0, 0, 20, 40, 60));
  EXPECT_TRUE(PixelNear(159, 49, 20, 40, 60));
  // One column right of the rectangle, and in the next check one row below it, the background must
  // be exact.
  EXPECT_TRUE(PixelNear(160, 49, 40, 80, 120, 0));
  EXPECT_TRUE(PixelNear(50, 50, 40, 80, 120, 0));
  SetDrawAlpha(0);
  SetDrawScale(1, 1);
  FillRectAt(200, 200, 10, 10);
  EXPECT_TRUE(PixelNear(205, 225, 40, 80, 120, 0));
}

// Both end points belong to the line, and the row under it keeps the background, so a horizontal
// line does not spread downwards.
TEST_F(DrawDisplay, LinesRunBetweenTheirEnds) {
  SetDrawColor(255, 255, 0);
  DrawLineSegment(530, 425, 790, 425);
  EXPECT_TRUE(PixelNear(530, 425, 255, 255, 0, 0));
  EXPECT_TRUE(PixelNear(790, 425, 255, 255, 0, 0));
  EXPECT_TRUE(PixelNear(600, 426, 40, 80, 120, 0));
}

TEST_F(DrawDisplay, TextIsMeasuredDrawnAndCached) {
  Font font = LoadTextFont(TestFont, 15);
  ASSERT_TRUE(font);
  EXPECT_FALSE(LoadTextFont("no/such/font.ttf", 15));
  // With no font selected, measuring gives 0 and drawing must simply do nothing.
  SelectTextFont(nullptr);
  EXPECT_EQ(MeasureTextWidth("Score"), 0);
  EXPECT_EQ(FontLineHeight(), 0);
  DrawTextAt("Score", 0, 0);

  SelectTextFont(font);
  const int32_t width = MeasureTextWidth("Score 1200");
  EXPECT_GT(width, 40);
  EXPECT_LT(width, 150);
  EXPECT_GT(FontLineHeight(), 10);
  EXPECT_EQ(MeasureTextWidth(""), 0);
  ClearTextCache();
  // The hit counter is a running total that earlier draws may have raised, so the test compares
  // against this starting value. The cache size can be checked as an absolute number because the
  // cache has just been cleared.
  const int64_t hits = TextCacheHits();
  SetDrawColor(255, 255, 255);
  DrawTextAt("Score 1200", 200, 300);
  SetDrawColor(255, 200, 0);
  // The same text in another colour must find the first rendering: one entry, one more hit. A
  // cache keyed by colour as well would hold two entries and count no hit.
  DrawTextAt("Score 1200", 200, 330);
  EXPECT_EQ(TextCacheSize(), 1) << "one rendering serves every colour";
  EXPECT_EQ(TextCacheHits(), hits + 1);

  // Some pixel of each line is near the colour it was drawn in.
  bool white = false, orange = false;
  // The search covers the measured width and line height of both lines, so the test does not
  // depend on the exact shape of the glyphs. The tolerance of 30 allows for pixels that are not
  // fully covered.
  for (int32_t x = 200; x < 200 + width; ++x)
    for (int32_t y = 0; y < FontLineHeight(); ++y) {
      white = white || PixelNear(x, 300 + y, 255, 255, 255, 30);
      orange = orange || PixelNear(x, 330 + y, 255, 200, 0, 30);
    }
  EXPECT_TRUE(white);
  EXPECT_TRUE(orange);
  // One column left of the text position must stay background.
  EXPECT_TRUE(PixelNear(199, 305, 40, 80, 120, 0));
  SelectTextFont(nullptr);
}

// A rendering costs memory by its width: a page of long distinct lines keeps the cache within its
// byte bound, dropping the oldest, while short texts stay as many as ever.
TEST_F(DrawDisplay, TheTextCacheIsBoundedInBytes) {
  Font font = LoadTextFont(TestFont, 15);
  ASSERT_TRUE(font);
  SelectTextFont(font);
  ClearTextCache();
  // The number in front makes each of the 60 texts distinct, so every draw needs its own rendering
  // and none is answered from the cache.
  for (int32_t i = 0; i < 60; ++i)
    DrawTextAt(std::to_string(i) + std::string(1000, 'W'), 0, static_cast<float>(i * 10));
  EXPECT_LT(TextCacheSize(), 60);
  EXPECT_LE(TextCacheBytes(), int64_t{48} << 20);
  // The lower limit of 24 MiB shows that the cache drops single entries to get under 48 MiB and
  // does not empty itself when it is full.
  EXPECT_GT(TextCacheBytes(), int64_t{24} << 20);
  ClearTextCache();
  EXPECT_EQ(TextCacheBytes(), 0);
  // These 300 short texts are distinct too and must all stay, so the byte bound may not be
  // replaced by a small limit on the number of entries.
  for (int32_t i = 0; i < 300; ++i) DrawTextAt("Score " + std::to_string(i), 0, 0);
  EXPECT_EQ(TextCacheSize(), 300);
  SelectTextFont(nullptr);
}

// A text wider than the renderer's largest texture cannot be drawn; it is said once, not on every
// frame that draws it. The software renderer has no such limit, so this runs on OpenGL drawing
// its own frames.
TEST_F(DrawDisplay, TextTooWideForATextureIsReportedOnce) {
  ShutdownGraphics();
  SetRendererChoice("opengl");
  ForceGpuDrawing(true);
  // The result and the renderer's name are kept in locals and judged after the software display is
  // open again, so that a failed assertion about OpenGL does not leave the following tests without
  // their display.
  const bool opened = OpenGraphicsMode(1024, 768, WindowDepth, GameRefreshHz, GameGraphicsFlags);
  PinLoadedLibraries();
  const std::string renderer = RendererName();
  Font font = LoadTextFont(TestFont, 15);
  if (opened && renderer == "opengl" && font) {
    SelectTextFont(font);
    const std::string wide(4000, 'W');
    // The premise of the test: the text has to be wider than 32768 px, or the failure to be
    // reported might not happen.
    ASSERT_GT(MeasureTextWidth(wide), 32768);
    testing::internal::CaptureStdout();
    // The same wide text is drawn in three frames with a drawable one beside it. If the failure
    // were not remembered, the message would appear three times.
    for (int32_t frame = 0; frame < 3; ++frame) {
      DrawTextAt(wide, 0, 0);
      DrawTextAt("Score", 0, 20);
      PresentFrame(-1);
    }
    std::fflush(stdout);
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(CountOccurrences(out, "text texture failed"), 1u) << out;
    SelectTextFont(nullptr);
  }
  font.reset();
  ShutdownGraphics();
  ForceGpuDrawing(false);
  SetRendererChoice("software");
  ASSERT_TRUE(OpenTestDisplay());
  ASSERT_TRUE(opened) << "no OpenGL renderer";
  EXPECT_EQ(renderer, "opengl");
}

// OpenGL over a rasteriser on the processor is no acceleration: the software renderer draws
// instead, whether OpenGL was named or picked by default. Without a GPU device no OpenGL is made
// to find that out; with one, OpenGL's own name for itself decides. A GPU's OpenGL keeps drawing.
TEST_F(DrawDisplay, OpenGlOnTheProcessorHandsTheDrawingToSoftware) {
  // The strings are copies, because the display they describe is shut down before they are
  // compared.
  struct TOpened {
    bool opened;
    std::string drawer, openGl;
  };
  // Opens with OpenGL named as the choice while the GPU test is forced to the given answer, then
  // closes again and lifts the assumption, so that one call does not influence the next.
  const auto open = [](std::optional<bool> gpu) {
    ShutdownGraphics();
    AssumeGpu(gpu);
    SetRendererChoice("opengl");
    // The values in a braced list are evaluated from left to right, so both names are read after
    // the mode has been opened. Changing the order of the fields would read them too early.
    TOpened o{OpenGraphicsMode(1024, 768, WindowDepth, GameRefreshHz, GameGraphicsFlags),
              RendererName(), LastOpenGlRenderer()};
    PinLoadedLibraries();
    ShutdownGraphics();
    AssumeGpu(std::nullopt);
    return o;
  };
  const TOpened withoutGpu = open(false);
  const TOpened withGpu = open(true);
  // The software display comes back before the first assertion that can leave the test.
  SetRendererChoice("software");
  ASSERT_TRUE(OpenTestDisplay());
  ASSERT_TRUE(withoutGpu.opened && withGpu.opened);
  EXPECT_EQ(withoutGpu.drawer, "software");
  // An empty name means no OpenGL was asked for its name, so the decision was made from the
  // missing device alone.
  EXPECT_EQ(withoutGpu.openGl, "");
  ASSERT_FALSE(withGpu.openGl.empty()) << "no OpenGL renderer";
  // The expected drawer depends on the machine: the name its OpenGL reports is put through the
  // same function that the table below checks with fixed names.
  EXPECT_EQ(withGpu.drawer, OpenGlDrawsOnCpu(withGpu.openGl) ? "software" : "opengl")
      << withGpu.openGl;

  // A GPU driver's name can mention LLVM too, as the fifth row does, so that word alone must not
  // count as drawing on the processor.
  for (const auto& [name, onCpu] : std::vector<std::pair<std::string, bool>>{
           {"llvmpipe (LLVM 15.0.6, 256 bits)", true},
           {"softpipe", true},
           {"Software Rasterizer", true},
           {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false},
           {"AMD Radeon RX 6600 (navi23, LLVM 15.0.6, DRM 3.49, 6.1.0-18-amd64)", false},
           {"NVIDIA GeForce RTX 3060/PCIe/SSE2", false}})
    EXPECT_EQ(OpenGlDrawsOnCpu(name), onCpu) << name;
}

// The software renderer's frame reaches the window letterboxed and filtered when the window is
// larger, and pixel for pixel when it is the frame's own size.
TEST_F(DrawDisplay, PresentFillsTheWindowWithBarsRoundTheFrame) {
  int32_t w = 0, h = 0;
  if (ReadWindowPixels(w, h).empty()) GTEST_SKIP() << "the window is presented through OpenGL";
  // Red fills the left half, blue the right half, and a green row one pixel high is laid over both
  // at the top, marking where the frame begins.
  const auto frame = [] {
    SetClearColor(0, 0, 0);
    ClearScreen();
    SetDrawColor(255, 0, 0);
    FillRectAt(0, 0, 512, 768);
    SetDrawColor(0, 0, 255);
    FillRectAt(512, 0, 512, 768);
    SetDrawColor(0, 255, 0);
    FillRectAt(0, 0, 1024, 1);
  };
  // The width allows a factor of 1280 / 1024 = 1.25 and the height 1024 / 768 = 1.33. The smaller
  // one keeps the whole frame visible and leaves bars above and below.
  ResizeWindow(1280, 1024);
  frame();
  PresentFrame(-1);
  std::vector<uint32_t> window = ReadWindowPixels(w, h);
  ASSERT_EQ(w, 1280);
  ASSERT_EQ(h, 1024);
  const auto at = [&](int32_t x, int32_t y) { return window[static_cast<size_t>(y) * w + x]; };
  // 1024 x 768 scaled by 1.25 is 1280 x 960, between bars 32 rows high.
  for (const int32_t y : {0, 31, 992, 1023}) EXPECT_EQ(at(640, y), 0x000000u) << "row " << y;
  // The green row is a single pixel high, so filtering may mix it with the red under it. The check
  // therefore asks for clearly green, not for full green.
  EXPECT_GT(GreenOf(at(100, 32)), 100) << "the frame's first row starts below the bar";
  EXPECT_EQ(at(100, 500), 0xFF0000u);
  EXPECT_EQ(at(1180, 500), 0x0000FFu);
  // Measured between pixel centres, column 639 falls at about 511.1 in the frame, between the last
  // red column 511 and the first blue column 512. Taking the nearest pixel would give pure red.
  const uint32_t seam = at(639, 500);
  EXPECT_TRUE(RedOf(seam) > 0 && RedOf(seam) < 255 && BlueOf(seam) > 0 && BlueOf(seam) < 255)
      << "filtered where red meets blue";

  ResizeWindow(1024, 768);
  frame();
  const std::vector<uint32_t> target = ReadTarget();
  PresentFrame(-1);
  window = ReadWindowPixels(w, h);
  ASSERT_EQ(window.size(), target.size());
  // The mask removes the target's top byte, which the window's pixels hold as 0.
  for (size_t i = 0; i < target.size(); ++i)
    ASSERT_EQ(window[i], target[i] & 0xFFFFFFu) << "pixel " << i;
}

TEST_F(DrawDisplay, RecorderKeepsEveryCallWithItsState) {
  Image image = MakeSolidImage(4, 4, Argb(255, 255, 255, 255));
  StartDrawRecording();
  SetBlendMode(TBlendMode::Light);
  SetDrawColor(1, 2, 3);
  SetDrawAlpha(0.25f);
  SetDrawScale(2, 0.5f);
  SetDrawRotation(45);
  SetDrawOrigin(7, 8);
  DrawImageAt(image, 10, 20, 0);
  // A draw with a null image shows nothing, yet it is recorded with its position and frame.
  DrawImageAt(nullptr, 1, 2, 3);
  // Resetting the state must not alter the records already made, so each record has to hold its
  // own copy of the state.
  ResetDrawState();
  FillRectAt(1, 2, 3, 4);
  DrawTextAt("hi", 5, 6);
  StopDrawRecording();
  // Drawn after the recording stopped, so the count below stays at four.
  DrawImageAt(image, 0, 0);

  const auto& draws = RecordedDraws();
  ASSERT_EQ(draws.size(), 4u);
  const TDrawRecord& d = draws[0];
  EXPECT_EQ(d.kind, TDrawKind::Image);
  EXPECT_EQ(d.image, image);
  EXPECT_EQ(d.blend, TBlendMode::Light);
  // Packs the three components into one number: 1, 2, 3 gives 123, and a swapped pair would give
  // another value.
  EXPECT_EQ(d.r * 100 + d.g * 10 + d.b, 123);
  EXPECT_FLOAT_EQ(d.alpha, 0.25f);
  EXPECT_FLOAT_EQ(d.scaleX, 2);
  EXPECT_FLOAT_EQ(d.scaleY, 0.5f);
  EXPECT_FLOAT_EQ(d.rotation, 45);
  EXPECT_FLOAT_EQ(d.originX, 7);
  EXPECT_FLOAT_EQ(d.x, 10);
  EXPECT_FLOAT_EQ(d.y, 20);
  EXPECT_EQ(draws[1].image, nullptr);
  EXPECT_EQ(draws[1].frame, 3);
  EXPECT_EQ(draws[2].kind, TDrawKind::Rect);
  EXPECT_FLOAT_EQ(draws[2].height, 4);
  EXPECT_EQ(draws[3].kind, TDrawKind::Text);
  EXPECT_EQ(draws[3].text, "hi");
}

TEST_F(DrawDisplay, ExtremeValuesDrawNothingAndDoNotCrash) {
  Image image = MakeSolidImage(8, 8, Argb(255, 255, 255, 255));
  const float inf = INFINITY, nan = std::nanf("");
  DrawImageAt(image, 1e30f, -1e30f);
  DrawImageAt(image, nan, 10);
  TileImageOverViewport(image, 3e9f, nan);
  FillRectAt(inf, 0, 10, 10);
  FillRectAt(0, 0, -10, 10);
  DrawLineSegment(0, 0, inf, 5);
  // Each bad value is put back to a normal one before the next is tried, so that every draw is
  // tested against a single cause.
  SetDrawScale(1e20f, 1e20f);
  DrawImageAt(image, 500, 400);
  SetDrawScale(nan, 1);
  DrawImageAt(image, 500, 400);
  SetDrawScale(1, 1);
  SetDrawOrigin(nan, 0);
  // With a usable origin this rectangle would cover the whole screen, so treating NaN as 0 would
  // change all three pixels sampled at the end.
  FillRectAt(0, 0, 1024, 768);
  DrawImageAt(image, 0, 0);
  SetDrawOrigin(0, 0);
  SetDrawRotation(inf);
  DrawImageAt(image, 500, 400);
  // One look at the end serves every call above: these pixels must still hold the background.
  for (const auto& [x, y] : {std::pair{0, 0}, std::pair{500, 400}, std::pair{1023, 767}})
    EXPECT_TRUE(PixelNear(x, y, 40, 80, 120, 0)) << x << "," << y;
}

TEST_F(DrawDisplay, StateSettersClampAndKeep) {
  SetDrawAlpha(-1);
  EXPECT_FLOAT_EQ(DrawAlpha(), 0);
  SetDrawAlpha(1.5f);
  EXPECT_FLOAT_EQ(DrawAlpha(), 1);
  // NaN is kept as it is and not clamped, so drawing code cannot assume that alpha lies between 0
  // and 1.
  SetDrawAlpha(std::nanf(""));
  EXPECT_TRUE(std::isnan(DrawAlpha()));
  SetDrawColor(-3, 256, 77);
  EXPECT_EQ(DrawColorRed(), 0);
  EXPECT_EQ(DrawColorGreen(), 255);
  EXPECT_EQ(DrawColorBlue(), 77);
  // Modes are accepted as numbers too: 5 selects Shade, while the unknown 9 is ignored and leaves
  // the previous mode in place.
  SetBlendMode(5);
  EXPECT_EQ(BlendMode(), TBlendMode::Shade);
  SetBlendMode(9);
  EXPECT_EQ(BlendMode(), TBlendMode::Shade);
}

}  // namespace
