// Each source row is scaled across once, then every output row mixes the two scaled rows it
// falls between. Weights run 0..256; the arithmetic is in 16-bit lanes, where a * (256 - w) +
// b * w + 128 stays below 65536.
#include "platform/stretch.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

struct TTaps {
  std::vector<int32_t> left;     // the left (or upper) neighbour of each output pixel
  std::vector<uint16_t> weight;  // of the right (or lower) one, 0..256
  // Per pixel, the left weight four times and the right one four times, one per channel.
  std::vector<uint16_t> pairWeights;
};

// Output pixels 0..n-1, sampled at their centres, over source pixels 0..m-1.
TTaps Taps(int32_t m, int32_t n) {
  TTaps taps;
  taps.left.resize(static_cast<size_t>(n));
  taps.weight.resize(static_cast<size_t>(n));
  for (int32_t i = 0; i < n; ++i) {
    const double at = std::clamp((i + 0.5) * m / n - 0.5, 0.0, static_cast<double>(m - 1));
    const int32_t left = std::min(static_cast<int32_t>(at), std::max(m - 2, 0));
    taps.left[static_cast<size_t>(i)] = left;
    taps.weight[static_cast<size_t>(i)] =
        static_cast<uint16_t>(m > 1 ? std::lround((at - left) * 256) : 0);
  }
  taps.pairWeights.reserve(static_cast<size_t>(n) * 8);
  for (const uint16_t w : taps.weight) {
    taps.pairWeights.insert(taps.pairWeights.end(), 4, static_cast<uint16_t>(256 - w));
    taps.pairWeights.insert(taps.pairWeights.end(), 4, w);
  }
  return taps;
}

uint32_t MixPixel(uint32_t a, uint32_t b, uint32_t w) {
  uint32_t v = 0;
  for (int shift = 0; shift < 32; shift += 8)
    v |= ((((a >> shift) & 0xFF) * (256 - w) + ((b >> shift) & 0xFF) * w + 128) >> 8) << shift;
  return v;
}

#if defined(__SSE2__)
// Two pixels widened to 16-bit lanes, mixed with their own weights.
inline __m128i Mix(__m128i a, __m128i b, __m128i wa, __m128i wb) {
  const __m128i half = _mm_set1_epi16(128);
  return _mm_srli_epi16(
      _mm_add_epi16(_mm_add_epi16(_mm_mullo_epi16(a, wa), _mm_mullo_epi16(b, wb)), half), 8);
}
#endif

// Rows a and b mixed, b weighing w of 256.
void MixRows(const uint32_t* a, const uint32_t* b, uint32_t w, uint32_t* out, int32_t count) {
  int32_t i = 0;
#if defined(__SSE2__)
  const __m128i zero = _mm_setzero_si128();
  const __m128i wb = _mm_set1_epi16(static_cast<short>(w));
  const __m128i wa = _mm_set1_epi16(static_cast<short>(256 - w));
  for (; i + 4 <= count; i += 4) {
    const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(a + i));
    const __m128i y = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b + i));
    const __m128i lo = Mix(_mm_unpacklo_epi8(x, zero), _mm_unpacklo_epi8(y, zero), wa, wb);
    const __m128i hi = Mix(_mm_unpackhi_epi8(x, zero), _mm_unpackhi_epi8(y, zero), wa, wb);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), _mm_packus_epi16(lo, hi));
  }
#endif
  for (; i < count; ++i) out[i] = MixPixel(a[i], b[i], w);
}

// One source row scaled across: each output pixel mixes its two neighbours.
void ScaleRow(const uint32_t* row, bool pairs, const TTaps& taps, uint32_t* out) {
  const auto n = static_cast<int32_t>(taps.left.size());
  const int32_t* left = taps.left.data();
  const uint16_t* weight = taps.weight.data();
  const int32_t next = pairs ? 1 : 0;
  int32_t i = 0;
#if defined(__SSE2__)
  if (pairs) {
    const __m128i zero = _mm_setzero_si128(), half = _mm_set1_epi16(128);
    const auto* weights = reinterpret_cast<const __m128i*>(taps.pairWeights.data());
    // A pixel's two neighbours lie side by side: one 8-byte load takes both, and their
    // weighted halves are summed across the register.
    const auto one = [&](int32_t at) {
      const __m128i both = _mm_unpacklo_epi8(
          _mm_loadl_epi64(reinterpret_cast<const __m128i*>(row + left[at])), zero);
      const __m128i m = _mm_mullo_epi16(both, _mm_loadu_si128(weights + at));
      return _mm_add_epi16(m, _mm_srli_si128(m, 8));
    };
    for (; i + 4 <= n; i += 4) {
      const __m128i lo =
          _mm_srli_epi16(_mm_add_epi16(_mm_unpacklo_epi64(one(i), one(i + 1)), half), 8);
      const __m128i hi =
          _mm_srli_epi16(_mm_add_epi16(_mm_unpacklo_epi64(one(i + 2), one(i + 3)), half), 8);
      _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), _mm_packus_epi16(lo, hi));
    }
  }
#endif
  for (; i < n; ++i) out[i] = MixPixel(row[left[i]], row[left[i] + next], weight[i]);
}

}  // namespace

void StretchLinear(const uint32_t* src, int32_t sw, int32_t sh, int32_t srcPitch, uint32_t* dst,
                   int32_t dw, int32_t dh, int32_t dstPitch) {
  if (sw <= 0 || sh <= 0 || dw <= 0 || dh <= 0) return;
  const TTaps columns = Taps(sw, dw), rows = Taps(sh, dh);
  // The scaled copies of the two source rows last used, and which rows they are.
  std::vector<uint32_t> upper(static_cast<size_t>(dw)), lower(static_cast<size_t>(dw));
  int32_t upperRow = -1, lowerRow = -1;
  const auto scaled = [&](int32_t r, std::vector<uint32_t>& into, int32_t& held) {
    if (held != r) {
      ScaleRow(src + static_cast<std::ptrdiff_t>(r) * srcPitch, sw > 1, columns, into.data());
      held = r;
    }
  };
  for (int32_t y = 0; y < dh; ++y) {
    const int32_t top = rows.left[static_cast<size_t>(y)];
    const int32_t bottom = std::min(top + 1, sh - 1);
    if (lowerRow == top) {
      std::swap(upper, lower);
      std::swap(upperRow, lowerRow);
    }
    scaled(top, upper, upperRow);
    scaled(bottom, lower, lowerRow);
    MixRows(upper.data(), lower.data(), rows.weight[static_cast<size_t>(y)],
            dst + static_cast<std::ptrdiff_t>(y) * dstPitch, dw);
  }
}
