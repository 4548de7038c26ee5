// The canvas's compositor on pictures in memory, no renderer: each blend against the GPU's own
// equations worked out in exact arithmetic, filtering against bilinear sampling at pixel
// centres, and turned copies, clips and tiles against where their texels must land.
#include "platform/compositor.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

constexpr uint32_t Argb(uint32_t a, uint32_t r, uint32_t g, uint32_t b) {
  return a << 24 | r << 16 | g << 8 | b;
}
int32_t Channel(uint32_t v, int shift) {
  return static_cast<int32_t>((v >> shift) & 0xFF);
}

// A picture of its own pixels, all one colour to start with.
struct TOwned {
  std::vector<uint32_t> pixels;
  TPicture picture;
  TOwned(int32_t w, int32_t h, uint32_t fill) : pixels(static_cast<size_t>(w) * h, fill) {
    picture = TPicture{pixels.data(), w, h, w * 4};
  }
  uint32_t At(int32_t x, int32_t y) const {
    return pixels[static_cast<size_t>(y) * picture.width + x];
  }
};

// Straight texels and their premultiplied twin.
struct TTexels {
  TOwned straight, premultiplied;
  TTexels(int32_t w, int32_t h, const std::vector<uint32_t>& texels)
      : straight(w, h, 0), premultiplied(w, h, 0) {
    straight.pixels = texels;
    PremultiplyPixels(texels.data(), premultiplied.pixels.data(), w * h);
  }
  TSource Source(bool smooth = true) const {
    return TSource{straight.picture, premultiplied.picture, smooth};
  }
};

// A 64 x 64 target of (40, 80, 120) and a compositor drawing into it.
struct TScene {
  TOwned target{64, 64, Argb(255, 40, 80, 120)};
  TCompositor compositor;
  TScene() { compositor.Attach(target.picture); }
};

TPlacement At(double x, double y, double w, double h, double angle = 0, double pivotX = 0,
              double pivotY = 0) {
  return TPlacement{x, y, w, h, pivotX, pivotY, angle};
}

// What the GPU's blend equations give for one channel of straight texel c, alpha a, over target
// channel d, tinted t and faded f.
double Blended(TCompositeOp op, double c, double a, double d, double t, double f) {
  const double colour = c * t / 255, alpha = a * f / 255;
  switch (op) {
    case TCompositeOp::Copy:
      return colour;
    case TCompositeOp::Add:
      return std::min(255.0, d + colour * alpha / 255);
    case TCompositeOp::Multiply:
      return d * colour / 255;
    case TCompositeOp::Over:
      break;
  }
  return colour * alpha / 255 + d * (1 - alpha / 255);
}

struct TBlendCase {
  const char* name;
  TCompositeOp op;
  uint32_t texel;
  uint8_t r, g, b, alpha;
  bool fill;  // a rectangle of the paint's colour in place of the texel
};

class CompositorBlend : public ::testing::TestWithParam<TBlendCase> {};

// A copy and a rectangle, each 3 x 3 at (10, 10): every channel within a level of the exact
// result, pixels round it untouched, and the alpha a Copy leaves.
TEST_P(CompositorBlend, MatchesTheGpusEquations) {
  const TBlendCase& c = GetParam();
  TScene scene;
  const TTexels texels(3, 3, std::vector<uint32_t>(9, c.texel));
  const TPaint paint{c.op, c.r, c.g, c.b, c.alpha};
  if (c.fill)
    scene.compositor.Fill(TBox{10, 10, 3, 3}, paint);
  else
    scene.compositor.Copy(texels.Source(), At(10, 10, 3, 3), paint);
  const uint32_t before = Argb(255, 40, 80, 120);
  // A rectangle is a texel of white tinted by the paint.
  const uint32_t texel = c.fill ? Argb(255, 255, 255, 255) : c.texel;
  const double tints[] = {static_cast<double>(c.b), static_cast<double>(c.g),
                          static_cast<double>(c.r)};
  const uint32_t got = scene.target.At(11, 11);
  for (const int i : {0, 1, 2}) {
    const int shift = 8 * i;
    const double want = Blended(c.op, Channel(texel, shift), Channel(texel, 24),
                                Channel(before, shift), tints[i], c.alpha);
    EXPECT_NEAR(Channel(got, shift), want, 1.0) << c.name << " channel at bit " << shift;
  }
  if (c.op == TCompositeOp::Copy)
    EXPECT_NEAR(Channel(got, 24), Channel(texel, 24) * c.alpha / 255.0, 1.0) << c.name;
  else
    EXPECT_EQ(Channel(got, 24), 255) << c.name << ": the target stays opaque";
  for (const auto& [x, y] :
       {std::pair{9, 11}, std::pair{13, 11}, std::pair{11, 9}, std::pair{11, 13}})
    EXPECT_EQ(scene.target.At(x, y), before) << c.name << " reached (" << x << ", " << y << ")";
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Cases, CompositorBlend, ::testing::Values(
    TBlendCase{"Over", TCompositeOp::Over, Argb(255, 200, 100, 50), 255, 255, 255, 255, false},
    TBlendCase{"OverSeeThrough", TCompositeOp::Over, Argb(128, 200, 100, 50), 255, 255, 255, 255, false},
    TBlendCase{"OverFaded", TCompositeOp::Over, Argb(200, 250, 30, 90), 255, 255, 255, 77, false},
    TBlendCase{"OverTintedFaded", TCompositeOp::Over, Argb(160, 200, 220, 240), 255, 128, 64, 200, false},
    TBlendCase{"OverClear", TCompositeOp::Over, Argb(0, 255, 255, 255), 90, 90, 90, 255, false},
    TBlendCase{"AddTintedFaded", TCompositeOp::Add, Argb(180, 200, 150, 100), 250, 128, 10, 230, false},
    TBlendCase{"AddSaturates", TCompositeOp::Add, Argb(255, 250, 250, 250), 255, 255, 255, 255, false},
    TBlendCase{"CopyTintedKeepsAlpha", TCompositeOp::Copy, Argb(90, 10, 200, 30), 200, 100, 255, 180, false},
    TBlendCase{"MultiplyIgnoresAlpha", TCompositeOp::Multiply, Argb(0, 128, 255, 64), 255, 200, 255, 40, false},
    TBlendCase{"FillOver", TCompositeOp::Over, 0, 200, 100, 0, 128, true},
    TBlendCase{"FillAdd", TCompositeOp::Add, 0, 250, 120, 40, 153, true},
    TBlendCase{"FillCopy", TCompositeOp::Copy, 0, 9, 99, 199, 60, true},
    TBlendCase{"FillMultiply", TCompositeOp::Multiply, 0, 128, 64, 255, 10, true}),
    [](const ::testing::TestParamInfo<TBlendCase>& info) { return std::string(info.param.name); });
// clang-format on

// Every straight value premultiplied is c * a / 255 rounded to nearest.
TEST(Compositor, PremultipliesWithExactRounding) {
  std::vector<uint32_t> straight, premultiplied(256 * 256);
  for (uint32_t a = 0; a < 256; ++a)
    for (uint32_t c = 0; c < 256; ++c) straight.push_back(Argb(a, c, 255 - c, c / 2));
  PremultiplyPixels(straight.data(), premultiplied.data(), 256 * 256);
  for (size_t i = 0; i < straight.size(); ++i)
    for (const int shift : {0, 8, 16}) {
      const int32_t a = Channel(straight[i], 24);
      const auto want =
          static_cast<int32_t>(std::floor(Channel(straight[i], shift) * a / 255.0 + 0.5));
      ASSERT_EQ(Channel(premultiplied[i], shift), want) << "alpha " << a;
      ASSERT_EQ(Channel(premultiplied[i], 24), a);
    }
}

// A black and a white texel stretched over a row: smooth copies sample bilinearly at pixel
// centres with the edge texels held to the rectangle's edge, unsmooth ones take the nearest.
TEST(Compositor, ScaledCopiesFilterOnlyWhenSmooth) {
  const TTexels texels(2, 1, {Argb(255, 0, 0, 0), Argb(255, 255, 255, 255)});
  struct TRow {
    bool smooth;
    double width;
    std::vector<int32_t> grey;  // from x = 20 on
  };
  // clang-format off
  const std::vector<TRow> rows = {
      {true, 4, {0, 64, 191, 255, -1}},
      {false, 4, {0, 0, 255, 255, -1}},
      {true, 8, {0, 0, 32, 96, 159, 223, 255, 255, -1}},
  };
  // clang-format on
  for (const TRow& row : rows) {
    TScene scene;
    scene.compositor.Copy(texels.Source(row.smooth), At(20, 5, row.width, 1),
                          TPaint{TCompositeOp::Over});
    for (size_t i = 0; i < row.grey.size(); ++i) {
      const uint32_t p = scene.target.At(20 + static_cast<int32_t>(i), 5);
      if (row.grey[i] < 0)
        EXPECT_EQ(p, Argb(255, 40, 80, 120)) << "past the rectangle, width " << row.width;
      else
        EXPECT_NEAR(Channel(p, 8), row.grey[i], 1) << "x " << i << ", width " << row.width;
    }
    EXPECT_EQ(scene.target.At(19, 5), Argb(255, 40, 80, 120));
  }
}

// Turned a quarter clockwise about its top-left, a picture's rows run down the target; turned by
// 30 degrees, a Copy replaces only pixels under the turned picture; turned by 45, a smooth copy's
// edges are filtered and an unsmooth one's are not.
TEST(Compositor, TurnedCopiesLandWhereTheTurnTakesThem) {
  {
    const TTexels halves(
        4, 2,
        {Argb(255, 255, 0, 0), Argb(255, 255, 0, 0), Argb(255, 0, 255, 0), Argb(255, 0, 255, 0),
         Argb(255, 255, 0, 0), Argb(255, 255, 0, 0), Argb(255, 0, 255, 0), Argb(255, 0, 255, 0)});
    TScene scene;
    scene.compositor.Copy(halves.Source(), At(30, 30, 4, 2, 90), TPaint{TCompositeOp::Over});
    // Texel (x, y) lands on pixel (30 - 1 - y, 30 + x).
    EXPECT_EQ(scene.target.At(29, 30), Argb(255, 255, 0, 0));
    EXPECT_EQ(scene.target.At(28, 31), Argb(255, 255, 0, 0));
    EXPECT_EQ(scene.target.At(29, 33), Argb(255, 0, 255, 0));
    EXPECT_EQ(scene.target.At(30, 31), Argb(255, 40, 80, 120));
    EXPECT_EQ(scene.target.At(27, 31), Argb(255, 40, 80, 120));
  }
  const TTexels white(16, 16, std::vector<uint32_t>(256, Argb(255, 255, 255, 255)));
  {
    TScene scene;
    scene.compositor.Copy(white.Source(), At(24, 24, 16, 16, 30, 8, 8),
                          TPaint{TCompositeOp::Copy, 255, 255, 255, 255});
    EXPECT_EQ(scene.target.At(32, 32), Argb(255, 255, 255, 255));
    // Inside the turned box, outside the picture: the corner of the unturned square.
    EXPECT_EQ(scene.target.At(24, 24), Argb(255, 40, 80, 120));
  }
  for (const bool smooth : {true, false}) {
    TScene scene;
    scene.compositor.Copy(white.Source(smooth), At(24, 24, 16, 16, 45, 8, 8),
                          TPaint{TCompositeOp::Over});
    int32_t between = 0;
    for (const uint32_t p : scene.target.pixels) {
      const int32_t g = Channel(p, 8);
      between += g != 80 && g != 255;
    }
    EXPECT_EQ(scene.target.At(32, 32), Argb(255, 255, 255, 255));
    EXPECT_EQ(scene.target.At(32, 19), Argb(255, 40, 80, 120));
    if (smooth)
      EXPECT_GT(between, 40) << "a smooth turned copy's edges are filtered";
    else
      EXPECT_EQ(between, 0) << "an unsmooth one's are not";
  }
}

// Far larger than the target (a 2 x 2 picture 62 times over, most of it off to the top left),
// each target pixel still shows the texel it falls in.
TEST(Compositor, HugeCopiesSampleOnlyTheTargetsPixels) {
  const TTexels texels(
      2, 2,
      {Argb(255, 255, 0, 0), Argb(255, 0, 255, 0), Argb(255, 0, 0, 255), Argb(255, 255, 255, 255)});
  TScene scene;
  scene.compositor.Copy(texels.Source(), At(-100, -90, 124, 124), TPaint{TCompositeOp::Over});
  EXPECT_EQ(scene.target.At(5, 5), Argb(255, 255, 255, 255)) << "texel (1, 1)";
  EXPECT_EQ(scene.target.At(23, 33), Argb(255, 255, 255, 255));
  EXPECT_EQ(scene.target.At(24, 34), Argb(255, 40, 80, 120)) << "past its edge";
  scene.compositor.Copy(texels.Source(), At(-1e6, -1e6, 4e6, 4e6, 33, 2e6, 2e6),
                        TPaint{TCompositeOp::Add});
}

// Magnified many times over a large area, a copy whose texels are mostly clear: every pixel is
// the bilinear mix of the premultiplied texels at its centre (edges held), lit texels beside
// the blocks the copy is judged in included, and clear parts left as they were.
TEST(Compositor, MagnifiedCopiesMissNoTexel) {
  constexpr int32_t Side = 12, Size = 270;
  std::vector<uint32_t> texels(Side * Side, 0);
  for (const auto& [x, y] : {std::pair{0, 0}, std::pair{3, 7}, std::pair{4, 8}, std::pair{11, 5},
                             std::pair{7, 11}, std::pair{8, 3}})
    texels[static_cast<size_t>(y) * Side + x] = Argb(200, 250, 120, 60);
  const TTexels source(Side, Side, texels);
  TOwned target(Size, Size, Argb(255, 0, 0, 0));
  TCompositor compositor;
  compositor.Attach(target.picture);
  const double k = 23, left = -5, top = -7;
  compositor.Copy(source.Source(), At(left, top, Side * k, Side * k), TPaint{TCompositeOp::Add});
  const auto texel = [&](double at) { return std::clamp(at, 0.0, static_cast<double>(Side - 1)); };
  int32_t lit = 0;
  for (int32_t y = 0; y < Size; ++y)
    for (int32_t x = 0; x < Size; ++x) {
      const double u = texel((x + 0.5 - left) / k - 0.5), v = texel((y + 0.5 - top) / k - 0.5);
      const auto u0 = static_cast<int32_t>(u), v0 = static_cast<int32_t>(v);
      const int32_t u1 = std::min(u0 + 1, Side - 1), v1 = std::min(v0 + 1, Side - 1);
      const auto at = [&](int32_t tx, int32_t ty) {
        return Channel(source.premultiplied.At(tx, ty), 16);
      };
      const double want = (at(u0, v0) * (u0 + 1 - u) + at(u1, v0) * (u - u0)) * (v0 + 1 - v) +
                          (at(u0, v1) * (u0 + 1 - u) + at(u1, v1) * (u - u0)) * (v - v0);
      const int32_t got = Channel(target.At(x, y), 16);
      const bool inside = x + 0.5 < left + Side * k && y + 0.5 < top + Side * k;
      if (!inside) {
        ASSERT_EQ(got, 0) << "past the copy's edge at " << x << ", " << y;
        continue;
      }
      // pixman cuts each axis's weight down to a step of 1/128: up to 4 levels at full colour.
      ASSERT_NEAR(got, want, 5) << x << ", " << y;
      lit += got > 0;
    }
  EXPECT_GT(lit, 1000);
}

// Draws keep inside the clip; an empty clip stops every draw; a clear ignores the clip.
TEST(Compositor, ClipBoundsEveryDraw) {
  TScene scene;
  const TTexels texels(8, 8, std::vector<uint32_t>(64, Argb(255, 255, 255, 255)));
  scene.compositor.SetClip(TBox{10, 12, 5, 3});
  scene.compositor.Fill(TBox{0, 0, 64, 64}, TPaint{TCompositeOp::Copy, 255, 0, 0, 255});
  scene.compositor.Copy(texels.Source(), At(0, 0, 64, 64, 20, 32, 32), TPaint{TCompositeOp::Add});
  scene.compositor.Tile(texels.Source(), 0, 0, TPaint{TCompositeOp::Over});
  int32_t changed = 0;
  for (int32_t y = 0; y < 64; ++y)
    for (int32_t x = 0; x < 64; ++x) {
      const bool inside = x >= 10 && x < 15 && y >= 12 && y < 15;
      const bool same = scene.target.At(x, y) == Argb(255, 40, 80, 120);
      EXPECT_EQ(same, !inside) << x << ", " << y;
      changed += !same;
    }
  EXPECT_EQ(changed, 15);
  scene.compositor.SetClip(TBox{10, 12, 0, 3});
  scene.compositor.Fill(TBox{0, 0, 64, 64}, TPaint{TCompositeOp::Copy, 0, 0, 0, 255});
  EXPECT_EQ(scene.target.At(11, 13), Argb(255, 255, 255, 255));
  scene.compositor.Clear(1, 2, 3);
  EXPECT_EQ(scene.target.At(0, 0), Argb(255, 1, 2, 3));
  EXPECT_EQ(scene.target.At(63, 63), Argb(255, 1, 2, 3));
}

// A 3 x 2 tile whose first copy's top-left is at (ox, oy), before, after or far from the
// target: every pixel shows texel ((x - ox) mod 3, (y - oy) mod 2), tinted.
TEST(Compositor, TilesRepeatFromTheirFirstCopy) {
  std::vector<uint32_t> texels;
  for (uint32_t i = 0; i < 6; ++i) texels.push_back(Argb(255, 40 * i, 200, 255));
  const TTexels tile(3, 2, texels);
  const auto mod = [](int64_t v, int64_t m) { return static_cast<size_t>((v % m + m) % m); };
  for (const auto& [ox, oy] :
       {std::pair{-4, 5}, std::pair{5, -4}, std::pair{-2000000000, 2000000001}}) {
    TScene scene;
    scene.compositor.Tile(tile.Source(), ox, oy, TPaint{TCompositeOp::Over, 255, 128, 255, 255});
    for (int32_t y = 0; y < 64; ++y)
      for (int32_t x = 0; x < 64; ++x) {
        const uint32_t t = texels[mod(int64_t{y} - oy, 2) * 3 + mod(int64_t{x} - ox, 3)];
        const uint32_t p = scene.target.At(x, y);
        ASSERT_EQ(Channel(p, 16), Channel(t, 16)) << ox << ", " << oy << ": " << x << ", " << y;
        ASSERT_NEAR(Channel(p, 8), 200 * 128 / 255.0, 1) << x << ", " << y;
      }
  }
}

// The present: copied where the sizes agree, else bilinear at pixel centres with edges held,
// and nothing written outside the box.
TEST(Compositor, ScalePictureFiltersIntoItsBox) {
  TOwned from(2, 2, 0);
  from.pixels = {Argb(255, 0, 0, 0), Argb(255, 255, 0, 0), Argb(255, 0, 0, 255),
                 Argb(255, 255, 0, 255)};
  TOwned to(10, 6, Argb(255, 9, 9, 9));
  ScalePicture(from.picture, to.picture, TBox{1, 1, 4, 4});
  // Along x: red 0, 64, 191, 255 over the box's columns; along y: blue the same.
  const int32_t ramp[] = {0, 64, 191, 255};
  for (int32_t y = 0; y < 4; ++y)
    for (int32_t x = 0; x < 4; ++x) {
      const uint32_t p = to.At(1 + x, 1 + y);
      EXPECT_NEAR(Channel(p, 16), ramp[x], 1) << x << ", " << y;
      EXPECT_NEAR(Channel(p, 0), ramp[y], 1) << x << ", " << y;
    }
  for (const auto& [x, y] : {std::pair{0, 1}, std::pair{5, 1}, std::pair{1, 0}, std::pair{1, 5}})
    EXPECT_EQ(to.At(x, y), Argb(255, 9, 9, 9)) << x << ", " << y;
  ScalePicture(from.picture, to.picture, TBox{8, 4, 2, 2});
  EXPECT_EQ(to.At(8, 4) & 0xFFFFFFu, 0x000000u);
  EXPECT_EQ(to.At(9, 5) & 0xFFFFFFu, 0xFF00FFu);
}

}  // namespace
