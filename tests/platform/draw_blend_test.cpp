// Blend modes and transforms on real pixels of the target, on a background of (40, 80, 120).
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "harness/draw_scene.h"
#include "platform/test_hooks.h"

namespace {

// A pixel of the target and the colour it must show after the draw. A probe that expects (40, 80,
// 120) asserts that the draw left that pixel alone.
struct TProbe {
  int32_t x, y, r, g, b;
};

// One draw and its expected pixels. The image and the state are functions rather than values
// because the table is read while tests are being registered, before a fixture has opened the
// display; the test body calls them once the scene is ready.
struct TBlendCase {
  std::string name;
  std::function<Image()> image;
  std::function<void()> state;
  float x, y;
  std::vector<TProbe> probes;
};

// Left half red, right half green, 20 x 10: shows which way a draw turned.
Image HalvesImage() {
  return MakeTestImage(20, 10, 1, [](int32_t, int32_t x, int32_t) {
    return x < 10 ? Argb(255, 255, 0, 0) : Argb(255, 0, 255, 0);
  });
}

// Alpha 127 on the left, 128 on the right: the two sides of the mask threshold.
Image ThresholdImage() {
  return MakeTestImage(20, 10, 1, [](int32_t, int32_t x, int32_t) {
    return x < 10 ? Argb(127, 255, 255, 255) : Argb(128, 255, 255, 255);
  });
}

// Expected colours are worked out from the background. Half alpha of (200, 100, 0) over (40, 80,
// 120) gives (120, 90, 60); Light adds 100 to each channel for (140, 180, 220); Shade multiplies,
// so 40 * 128 / 255 is 20, 80 * 255 / 255 stays 80 and 120 * 0 is 0.
const std::vector<TBlendCase>& Cases() {
  // A function-local static is built at the first call, so registration can use it whatever the
  // order of other static data, and references into it stay valid for the whole run.
  static const std::vector<TBlendCase> cases = {
      {"AlphaHalf",
       [] { return MakeSolidImage(10, 10, Argb(255, 200, 100, 0)); },
       [] { SetDrawAlpha(0.5f); },
       100,
       100,
       {{105, 105, 120, 90, 60}, {111, 105, 40, 80, 120}}},
      {"PixelAlphaBlends",
       [] { return MakeSolidImage(10, 10, Argb(128, 200, 100, 0)); },
       [] {},
       100,
       100,
       {{105, 105, 120, 90, 60}}},
      {"MaskThreshold",
       ThresholdImage,
       [] { SetBlendMode(TBlendMode::Mask); },
       100,
       100,
       {{104, 105, 40, 80, 120}, {115, 105, 255, 255, 255}}},
      {"MaskByNumber",
       ThresholdImage,
       [] { SetBlendMode(1); },
       100,
       100,
       {{104, 105, 40, 80, 120}, {115, 105, 255, 255, 255}}},
      {"LightAdds",
       [] { return MakeSolidImage(10, 10, Argb(255, 100, 100, 100)); },
       [] { SetBlendMode(TBlendMode::Light); },
       100,
       100,
       {{105, 105, 140, 180, 220}}},
      {"LightScaledByAlpha",
       [] { return MakeSolidImage(10, 10, Argb(255, 100, 100, 100)); },
       [] {
         // The number 4 selects the same additive mode as TBlendMode::Light. Alpha scales what is
         // added: 100 * 0.5 is 50, which lifts (40, 80, 120) to (90, 130, 170).
         SetBlendMode(4);
         SetDrawAlpha(0.5f);
       },
       100,
       100,
       {{105, 105, 90, 130, 170}}},
      {"ShadeMultiplies",
       [] { return MakeSolidImage(10, 10, Argb(255, 128, 255, 0)); },
       [] { SetBlendMode(TBlendMode::Shade); },
       100,
       100,
       {{105, 105, 20, 80, 0}}},
      {"SolidIgnoresPixelAlpha",
       [] { return MakeSolidImage(10, 10, Argb(0, 10, 20, 30)); },
       [] { SetBlendMode(TBlendMode::Solid); },
       100,
       100,
       {{105, 105, 10, 20, 30}}},
      {"ColourTints",
       [] { return MakeSolidImage(10, 10, Argb(255, 255, 255, 255)); },
       [] { SetDrawColor(255, 0, 128); },
       100,
       100,
       {{105, 105, 255, 0, 128}}},
      {"ColourClamped",
       [] { return MakeSolidImage(10, 10, Argb(255, 255, 255, 255)); },
       [] { SetDrawColor(300, -5, 128); },
       100,
       100,
       {{105, 105, 255, 0, 128}}},
      // Turned 90 degrees clockwise about its top-left handle, the image's x axis points down.
      {"Rotation90AboutHandle",
       HalvesImage,
       [] { SetDrawRotation(90); },
       100,
       100,
       {{94, 104, 255, 0, 0}, {94, 115, 0, 255, 0}, {105, 105, 40, 80, 120}}},
      {"RotationAboutCentre",
       [] {
         Image image = HalvesImage();
         // The handle of the 20 x 10 image becomes (10, 5). Turned clockwise about (200, 200), the
         // red half lies above that point and the green half below, and the picture is only 10
         // pixels wide, about columns 195 to 204, so column 192 keeps the background.
         CenterImageHandle(image);
         return image;
       },
       [] { SetDrawRotation(90); },
       200,
       200,
       {{200, 195, 255, 0, 0}, {200, 205, 0, 255, 0}, {192, 200, 40, 80, 120}}},
      {"HandleOffsetsPosition",
       [] {
         Image image = MakeSolidImage(10, 10, Argb(255, 255, 255, 255));
         // The handle is the texel that lands on the draw position, so drawing at (100, 100)
         // covers 95 to 104 on both axes and 105 is the first pixel outside.
         SetImageHandlePoint(image, 5, 5);
         return image;
       },
       [] {},
       100,
       100,
       {{95, 95, 255, 255, 255}, {104, 104, 255, 255, 255}, {105, 105, 40, 80, 120}}},
      {"ScaleGrowsFromHandle",
       [] { return MakeSolidImage(10, 10, Argb(255, 255, 255, 255)); },
       [] { SetDrawScale(2, 3); },
       100,
       100,
       {{119, 129, 255, 255, 255}, {121, 105, 40, 80, 120}, {105, 131, 40, 80, 120}}},
      {"OriginAddsToPosition",
       [] { return MakeSolidImage(10, 10, Argb(255, 255, 255, 255)); },
       [] { SetDrawOrigin(30, 40); },
       100,
       100,
       {{135, 145, 255, 255, 255}, {105, 105, 40, 80, 120}}},
      {"FractionalPositionRounds",
       [] { return MakeSolidImage(10, 10, Argb(255, 255, 255, 255)); },
       [] {},
       100.6f,
       100.4f,
       {{101, 100, 255, 255, 255}, {100, 105, 40, 80, 120}, {110, 109, 255, 255, 255}}},
      {"NanAlphaDrawsNothing",
       [] { return MakeSolidImage(10, 10, Argb(255, 255, 255, 255)); },
       [] { SetDrawAlpha(std::nanf("")); },
       100,
       100,
       {{105, 105, 40, 80, 120}}},
      {"AlphaClampedAboveOne",
       [] { return MakeSolidImage(10, 10, Argb(255, 200, 100, 0)); },
       [] { SetDrawAlpha(3); },
       100,
       100,
       {{105, 105, 200, 100, 0}}},
      {"NegativeAlphaDrawsNothing",
       [] { return MakeSolidImage(10, 10, Argb(255, 255, 255, 255)); },
       [] { SetDrawAlpha(-0.02f); },
       100,
       100,
       {{105, 105, 40, 80, 120}}},
      {"ZeroScaleDrawsNothing",
       [] { return MakeSolidImage(10, 10, Argb(255, 255, 255, 255)); },
       [] { SetDrawScale(0, 1); },
       100,
       100,
       {{100, 100, 40, 80, 120}}},
      {"NegativeScaleDrawsNothing",
       [] { return MakeSolidImage(10, 10, Argb(255, 255, 255, 255)); },
       [] { SetDrawScale(-1, -1); },
       100,
       100,
       {{95, 95, 40, 80, 120}, {105, 105, 40, 80, 120}}},
  };
  return cases;
}

// The parameter is an index into Cases(), which the test body and the name generator both look up,
// so a test and its name come from the same entry.
class DrawBlend : public TDrawSceneTest, public ::testing::WithParamInterface<size_t> {};

TEST_P(DrawBlend, PixelsMatch) {
  const TBlendCase& c = Cases()[GetParam()];
  Image image = c.image();
  ASSERT_TRUE(image);
  // The state is set after the image is made and right before the draw, so nothing comes between
  // the case's own setters and the call they are meant to affect.
  c.state();
  DrawImageAt(image, c.x, c.y, 0);
  for (const TProbe& p : c.probes) EXPECT_TRUE(PixelNear(p.x, p.y, p.r, p.g, p.b)) << c.name;
}

// The range stops before Cases().size(), so a new table entry becomes a test without a change
// here. GoogleTest needs the names to be unique and made of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Cases, DrawBlend, ::testing::Range(size_t{0}, Cases().size()),
                         [](const ::testing::TestParamInfo<size_t>& info) {
                           return Cases()[info.param].name;
                         });

// On the software renderer the layer makes modulated, scaled and additive copies, turned copies,
// tiles and blended rectangles itself, handing SDL plain copies or blending into the canvas. Each
// must show what SDL's own modulating blitters show: the same texel at every pixel (nearest,
// sampled at pixel centres), the same colour within a level or two of rounding, and nothing
// outside the clip.
const char* const FontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// One draw that is made twice, by the layer's own code and by SDL's, and compared. The struct is
// filled by position, so the order of the fields matters to every entry below; rotation and how
// have defaults and may be left off the end.
struct TSoftCase {
  const char* name;
  TBlendMode blend;
  uint8_t r, g, b;
  float alpha, scale;
  int32_t x, y;
  // An empty box, written {} in the table, means that no clip is set at all, not that everything
  // is clipped away.
  TPixelBox clip;
  float rotation = 0;
  // Tiles cover the target from (x, y); text is drawn smooth and hard-edged.
  enum { Image, Tiles, Rect, Text } how = Image;
};

class SoftwareCopies : public TDrawSceneTest, public ::testing::WithParamInterface<TSoftCase> {};

TEST_P(SoftwareCopies, MatchSdlsOwnBlitters) {
  // Other renderers do not go through the layer's own copies, so there would be nothing to
  // compare.
  if (RendererName() != "software") GTEST_SKIP() << "software renderer only";
  const TSoftCase& c = GetParam();
  // 23 x 17 texels of varied colour and alpha, some clear, some opaque.
  const auto texel = [](int32_t x, int32_t y) {
    // The tests run in order, so clear wins over opaque. Texel (0, 0) meets both conditions and
    // gets 0; (3, 0) gives 111 % 5 = 1, then 3 % 3 = 0, so 255; (1, 0) meets neither and gets 29.
    const uint32_t a = (x * 37 + y * 11) % 5 == 0 ? 0
                       : (x + y) % 3 == 0         ? 255
                                                  : (x * 29 + y * 7) % 256;
    // Red and green peak at 242 and 240 and do not wrap at this size, while blue does: (22, 16)
    // gives 1056 % 256 = 32. Neighbouring texels therefore differ, and sampling the wrong one
    // shows up as a colour difference.
    return Argb(a, (x * 11) % 256, (y * 15) % 256, (x * y * 3) % 256);
  };
  Image image =
      MakeTestImage(23, 17, 1, [&](int32_t, int32_t x, int32_t y) { return texel(x, y); });
  // This state is set once for both passes. The second pass only repeats the clip, so it relies on
  // blend, colour, alpha, scale and rotation still being in force.
  SetBlendMode(c.blend);
  SetDrawColor(c.r, c.g, c.b);
  SetDrawAlpha(c.alpha);
  SetDrawScale(c.scale, c.scale);
  SetDrawRotation(c.rotation);
  const Font smooth = LoadTextFont(FontPath, 19, FontSmoothStyle),
             hard = LoadTextFont(FontPath, 19, 0);
  // Both passes call this same function, so their pictures can differ only through the copying
  // code that is switched between them.
  const auto draw = [&] {
    const auto x = static_cast<float>(c.x), y = static_cast<float>(c.y);
    if (c.how == TSoftCase::Tiles)
      TileImageOverViewport(image, x, y);
    else if (c.how == TSoftCase::Rect)
      FillRectAt(x, y, 37, 23);
    else if (c.how == TSoftCase::Text)
      for (const int32_t style : {FontSmoothStyle, 0}) {
        // Text cases test both kinds of glyph in one picture: the smooth line at y and the
        // hard-edged one 30 pixels below it.
        SelectTextFont(style ? smooth : hard);
        DrawTextAt("Korvalen 1024", x, style ? y : y + 30);
      }
    else
      DrawImageAt(image, x, y);
  };
  // The clip is in force for the draw alone and is dropped before the target is read back.
  if (!c.clip.Empty()) SetDrawClip(c.clip);
  draw();
  ClearDrawClip();
  const std::vector<uint32_t> ours = ReadTarget();

  // The same copy through SDL's own modulating blitters.
  SetClearColor(RedOf(Background), GreenOf(Background), BlueOf(Background));
  // The second pass has to start from the plain background. Without the clear, additive and
  // translucent copies would land on top of the first picture and never match it.
  ClearScreen();
  // The switch is process-wide test state, so it goes back off right after the draw; otherwise
  // later tests would compare SDL with itself.
  UseSdlModulatedCopies(true);
  if (!c.clip.Empty()) SetDrawClip(c.clip);
  draw();
  ClearDrawClip();
  UseSdlModulatedCopies(false);
  const std::vector<uint32_t> theirs = ReadTarget();
  // Only worst and touched decide the result; differing is there for the failure message, to tell
  // a few stray pixels from a picture that is wrong all over.
  int32_t worst = 0, differing = 0, touched = 0;
  for (size_t i = 0; i < ours.size(); ++i) {
    const uint32_t a = ours[i], b = theirs[i];
    // The distance is the largest difference in one channel, not a sum: (100, 50, 30) against
    // (101, 48, 30) counts as 2 and still passes. Alpha is left out.
    const int32_t d = std::max({std::abs(RedOf(a) - RedOf(b)), std::abs(GreenOf(a) - GreenOf(b)),
                                std::abs(BlueOf(a) - BlueOf(b))});
    worst = std::max(worst, d);
    differing += d > 0;
    touched += (b & 0xFFFFFFu) != (Background & 0xFFFFFFu);
  }
  // Two empty pictures agree perfectly, so the comparison counts only if SDL's pass changed more
  // than 50 pixels from the background.
  EXPECT_GT(touched, 50) << "the copy showed nothing to compare";
  EXPECT_LE(worst, 2) << differing << " pixels differ";
}

// The cases cross blend, tint, alpha, scale, turn and clip, and several hang over an edge on
// purpose. Plain, for one, starts at (1010, -3): its 23 columns reach column 1032 of a target that
// ends at 1023, and its first three rows lie above the top.
INSTANTIATE_TEST_SUITE_P(
    Cases, SoftwareCopies,
    ::testing::Values(
        // Scaled up many times, each texel row is prepared once for all the rows it covers.
        TSoftCase{"AdditiveLargeTinted", TBlendMode::Light, 200, 255, 120, 0.9f, 11.3f, 40, 30, {}},
        TSoftCase{
            "AdditiveHugePastTheEdge", TBlendMode::Light, 255, 255, 255, 1.0f, 29.7f, 300, -90, {}},
        TSoftCase{"AdditiveLargeClipped", TBlendMode::Light, 255, 180, 90, 0.7f, 9.6f, 100, 120,
                  TPixelBox{131, 150, 200, 120}},
        TSoftCase{"Plain", TBlendMode::Alpha, 255, 255, 255, 1.0f, 1.0f, 1010, -3, {}},
        TSoftCase{"Tinted", TBlendMode::Alpha, 200, 120, 40, 1.0f, 1.0f, 100, 50, {}},
        TSoftCase{"CopiedTinted", TBlendMode::Solid, 150, 220, 90, 1.0f, 1.0f, 700, 300, {}},
        TSoftCase{"Faded", TBlendMode::Alpha, 255, 255, 255, 0.4f, 1.0f, 300, 200, {}},
        TSoftCase{"TintedFadedScaledUp", TBlendMode::Alpha, 90, 255, 180, 0.7f, 3.3f, 10, 20, {}},
        TSoftCase{"ScaledDown", TBlendMode::Alpha, 255, 255, 255, 1.0f, 0.45f, 500, 500, {}},
        TSoftCase{"AdditiveTinted", TBlendMode::Light, 255, 160, 60, 0.8f, 1.0f, 40, 400, {}},
        TSoftCase{"AdditivePlainScaled", TBlendMode::Light, 255, 255, 255, 1.0f, 2.6f, 600, 60, {}},
        TSoftCase{
            "ScaledPastTheTopLeft", TBlendMode::Alpha, 255, 255, 255, 0.8f, 3.3f, -21, -13, {}},
        TSoftCase{"OverTheEdge", TBlendMode::Alpha, 128, 128, 255, 0.9f, 2.0f, 1000, 750, {}},
        TSoftCase{"Clipped", TBlendMode::Alpha, 255, 200, 200, 0.6f, 2.0f, 200, 300,
                  TPixelBox{215, 310, 20, 9}},
        TSoftCase{"TurnedTinted", TBlendMode::Alpha, 220, 140, 90, 0.85f, 1.0f, 400, 300, {}, 33},
        TSoftCase{"TurnedScaledAdditive",
                  TBlendMode::Light,
                  255,
                  200,
                  120,
                  0.9f,
                  1.7f,
                  200,
                  500,
                  {},
                  250},
        TSoftCase{"QuarterTurned", TBlendMode::Alpha, 200, 255, 140, 0.9f, 1.3f, 500, 100, {}, 90},
        TSoftCase{"ThreeQuartersTurnedAdditive",
                  TBlendMode::Light,
                  255,
                  255,
                  255,
                  1.0f,
                  1.0f,
                  300,
                  600,
                  {},
                  -90},
        TSoftCase{
            "TurnedCopiedTinted", TBlendMode::Solid, 140, 200, 255, 1.0f, 1.0f, 820, 200, {}, 30},
        TSoftCase{"TurnedClipped", TBlendMode::Alpha, 255, 230, 200, 0.7f, 2.2f, 700, 400,
                  TPixelBox{690, 395, 25, 30}, 45},
        TSoftCase{
            "TurnedPastTheEdge", TBlendMode::Light, 180, 255, 255, 0.8f, 1.5f, 3, 765, {}, 200},
        TSoftCase{"TintedTiles",
                  TBlendMode::Solid,
                  170,
                  210,
                  120,
                  1.0f,
                  1.0f,
                  -5,
                  7,
                  {},
                  0,
                  TSoftCase::Tiles},
        TSoftCase{"FadedTilesClipped", TBlendMode::Alpha, 255, 190, 190, 0.5f, 1.0f, 3, 3,
                  TPixelBox{100, 120, 300, 200}, 0, TSoftCase::Tiles},
        TSoftCase{"TintedText",
                  TBlendMode::Alpha,
                  250,
                  200,
                  60,
                  0.8f,
                  1.0f,
                  200,
                  100,
                  {},
                  0,
                  TSoftCase::Text},
        TSoftCase{"AdditiveRect",
                  TBlendMode::Light,
                  200,
                  120,
                  40,
                  0.6f,
                  1.0f,
                  1000,
                  20,
                  {},
                  0,
                  TSoftCase::Rect},
        TSoftCase{"FadedRectClipped", TBlendMode::Alpha, 90, 200, 250, 0.45f, 2.0f, 50, 60,
                  TPixelBox{60, 70, 40, 30}, 0, TSoftCase::Rect}),
    [](const ::testing::TestParamInfo<TSoftCase>& info) { return std::string(info.param.name); });

}  // namespace
