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

// A target pixel and the colour expected there after the draw.
struct TProbe {
  int32_t x, y, r, g, b;
};

// One row of the table: an image, the draw state to set, where to draw, and the pixels to check.
// Image and state are functions because the table is built while tests are being registered,
// before any fixture has set up a scene to make images in.
struct TBlendCase {
  // Also becomes the test's name, so it must be unique and hold only letters, digits and
  // underscores.
  std::string name;
  std::function<Image()> image;
  std::function<void()> state;
  float x, y;
  std::vector<TProbe> probes;
};

// Left half red, right half green, 20 x 10: shows which way a draw turned.
Image HalvesImage() {
  // Turned 90 degrees about the top-left and drawn at (100, 100), pixel (x, y) lands on (99 - y,
  // 100 + x): red (4, 5) on (94, 104), green (15, 5) on (94, 115).
  return MakeTestImage(20, 10, 1, [](int32_t, int32_t x, int32_t) {
    return x < 10 ? Argb(255, 255, 0, 0) : Argb(255, 0, 255, 0);
  });
}

// Alpha 127 on the left, 128 on the right: the two sides of the mask threshold.
Image ThresholdImage() {
  // Under the mask the left half must leave the background alone and the right half must come out
  // pure white. Blending alpha 128 instead would give a red of about 148, so the probe tells the
  // two apart.
  return MakeTestImage(20, 10, 1, [](int32_t, int32_t x, int32_t) {
    return x < 10 ? Argb(127, 255, 255, 255) : Argb(128, 255, 255, 255);
  });
}

const std::vector<TBlendCase>& Cases() {
  // The expected colours are worked out by hand. Half alpha gives 200 / 2 + 40 / 2 = 120 for red;
  // shading gives 40 * 128 / 255 = 20. Probes just past an edge catch a draw of the wrong size or
  // place: a 10-pixel image at 100 ends at 109, so 111 must still be background.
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
         // The number 4 selects the same mode as TBlendMode::Light, and alpha scales what is
         // added: 40 + 100 * 0.5 = 90.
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
         // With the handle at the centre the turned image covers x 195 to 204 and y 190 to 209,
         // red on top. The probe at (192, 200) lies where the unturned image would have been.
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
         // The handle lands on the draw position, so the image covers 95 to 104 and 105 is already
         // outside.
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

// The parameter is an index into Cases(), not the row itself.
class DrawBlend : public TDrawSceneTest, public ::testing::WithParamInterface<size_t> {};

TEST_P(DrawBlend, PixelsMatch) {
  const TBlendCase& c = Cases()[GetParam()];
  Image image = c.image();
  ASSERT_TRUE(image);
  // A row sets only what it tests, so its colours count on every other draw setting being at its
  // default when the test starts.
  c.state();
  DrawImageAt(image, c.x, c.y, 0);
  // A failed probe does not stop the loop, so one run shows every pixel that is off.
  for (const TProbe& p : c.probes) EXPECT_TRUE(PixelNear(p.x, p.y, p.r, p.g, p.b)) << c.name;
}

// Range leaves out its end, so the indices run from 0 to the last row, and a new row in the table
// becomes a test with no change here.
INSTANTIATE_TEST_SUITE_P(Cases, DrawBlend, ::testing::Range(size_t{0}, Cases().size()),
                         [](const ::testing::TestParamInfo<size_t>& info) {
                           return Cases()[info.param].name;
                         });

}  // namespace
