// Linear scaling for the present: every output pixel within a level or two of exact bilinear
// filtering at its centre, whatever the two sizes, and a picture at its own size unchanged.
#include "platform/stretch.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <vector>

namespace {

// Width and height of the source, then of the output.
struct TStretchCase {
  int32_t sw, sh, dw, dh;
};

class Stretch : public ::testing::TestWithParam<TStretchCase> {};

double Reference(const std::vector<uint32_t>& src, int32_t sw, int32_t sh, int32_t dw, int32_t dh,
                 int32_t x, int32_t y, int shift) {
  const auto at = [](int32_t i, int32_t m, int32_t n) {
    // Maps the centre of output pixel i to a source position. From 1024 to 1280, pixel 1 gives 1.5
    // * 0.8 - 0.5 = 0.7, while pixel 0 gives -0.1 and is clamped to 0.
    return std::clamp((i + 0.5) * m / n - 0.5, 0.0, static_cast<double>(m - 1));
  };
  const double fx = at(x, sw, dw), fy = at(y, sh, dh);
  // Positions are never negative after the clamp, so the cast rounds down. At the last column or
  // row the second neighbour is held inside the picture.
  const auto x0 = static_cast<int32_t>(fx), y0 = static_cast<int32_t>(fy);
  const int32_t x1 = std::min(x0 + 1, sw - 1), y1 = std::min(y0 + 1, sh - 1);
  const double wx = fx - x0, wy = fy - y0;
  const auto c = [&](int32_t px, int32_t py) {
    return static_cast<double>((src[static_cast<size_t>(py) * sw + px] >> shift) & 0xFF);
  };
  return (c(x0, y0) * (1 - wx) + c(x1, y0) * wx) * (1 - wy) +
         (c(x0, y1) * (1 - wx) + c(x1, y1) * wx) * wy;
}

TEST_P(Stretch, FiltersLikeBilinearAtPixelCentres) {
  const TStretchCase c = GetParam();
  std::vector<uint32_t> src(static_cast<size_t>(c.sw) * c.sh);
  // Neighbours differ widely in value, so a wrong neighbour or weight shows as a large error.
  for (size_t i = 0; i < src.size(); ++i) src[i] = static_cast<uint32_t>(i * 2654435761u);
  // Rows of the output padded, so that a write past a row's end shows.
  const int32_t pitch = c.dw + 3;
  const uint32_t guard = 0xA5A5A5A5u;
  std::vector<uint32_t> dst(static_cast<size_t>(pitch) * c.dh, guard);
  StretchLinear(src.data(), c.sw, c.sh, c.sw, dst.data(), c.dw, c.dh, pitch);
  const bool same = c.sw == c.dw && c.sh == c.dh;
  double worst = 0;
  for (int32_t y = 0; y < c.dh; ++y) {
    for (int32_t x = 0; x < c.dw; ++x)
      for (int shift = 0; shift < 32; shift += 8) {
        const double got = (dst[static_cast<size_t>(y) * pitch + x] >> shift) & 0xFF;
        // The worst error over all pixels and all four bytes of each, alpha included.
        worst =
            std::max(worst, std::abs(got - Reference(src, c.sw, c.sh, c.dw, c.dh, x, y, shift)));
      }
    for (int32_t x = c.dw; x < pitch; ++x)
      ASSERT_EQ(dst[static_cast<size_t>(y) * pitch + x], guard) << "row " << y << " overran";
  }
  // At equal sizes every position is a whole number, so the picture must come out exact.
  EXPECT_LE(worst, same ? 0.0 : 2.0);
}

// Larger, smaller and mixed scaling, sources of one pixel, one row or one column, where the second
// neighbour is the first again, and an unchanged size.
INSTANTIATE_TEST_SUITE_P(Sizes, Stretch,
                         ::testing::Values(TStretchCase{1024, 768, 1280, 960},
                                           TStretchCase{1024, 768, 800, 600},
                                           TStretchCase{7, 5, 23, 3}, TStretchCase{1, 1, 5, 4},
                                           TStretchCase{3, 1, 2, 9}, TStretchCase{1, 6, 9, 2},
                                           TStretchCase{64, 48, 64, 48}));

}  // namespace
