/*
 * Gives the game string, number, random and maths helpers that return a defined result for awkward
 * input: ranges are clipped, conversions saturate and an impossible remainder is 0. Positions in
 * strings count bytes from 1, and 0 means not found. The substring functions turn these into
 * zero-based ranges and leave the bounds to one shared clipper. The random functions draw from one
 * generator state, which SeedRandom sets and each built-in draw advances, so the order of calls
 * decides the values.
 */
#include "platform/util.h"

#include <cmath>
#include <cstdio>
#include <limits>

#include "platform/seam.h"

namespace {

// Zero-based, in 64 bits so that callers' sums cannot overflow. The part of the range before the
// string is cut off, not shifted: from -2 with count 5 gives the first 3 characters.
std::string_view Clip(std::string_view s, int64_t from, int64_t count) {
  const int64_t size = static_cast<int64_t>(s.size());
  if (from < 0) {
    count += from;
    from = 0;
  }
  if (from >= size || count <= 0) return {};
  if (count > size - from) count = size - from;
  return s.substr(static_cast<size_t>(from), static_cast<size_t>(count));
}

// xorshift64*: small, fast and the same on every machine, so a seed replays a run.
uint64_t RandomState = 0x9E3779B97F4A7C15ull;

uint32_t NextRandom() {
  // An installed source replaces the generator entirely; the state does not advance and seeding
  // has no effect on the values.
  if (RandomSeam.source) return RandomSeam.source();
  RandomState ^= RandomState >> 12;
  RandomState ^= RandomState << 25;
  RandomState ^= RandomState >> 27;
  // The high half of the product is returned because its bits are better mixed than the low ones.
  return static_cast<uint32_t>((RandomState * 0x2545F4914F6CDD1Dull) >> 32);
}

constexpr float DegToRad = 3.14159265358979323846f / 180.0f;

}  // namespace

TRandomSeam RandomSeam;

std::string StringMidPart(std::string_view s, int32_t start, int32_t count) {
  const int64_t from = static_cast<int64_t>(start) - 1;
  // A negative count means the rest of the string. Start 0 with count 3 yields 2 characters, since
  // position 0 lies before the first.
  const int64_t n = count < 0 ? std::numeric_limits<int32_t>::max() : count;
  return std::string(Clip(s, from, n));
}

std::string StringLeftPart(std::string_view s, int32_t count) {
  return std::string(Clip(s, 0, count));
}

std::string StringRightPart(std::string_view s, int32_t count) {
  if (count <= 0) return {};
  const int64_t size = static_cast<int64_t>(s.size());
  // A count beyond the length makes the start negative and Clip trims it: 5 of "abc" gives "abc".
  return std::string(Clip(s, size - count, count));
}

int32_t StringFind(std::string_view s, std::string_view needle, int32_t start) {
  if (start < 1) start = 1;
  // A start just past the end is allowed, so an empty needle is found there: position 4 in "abc".
  if (static_cast<size_t>(start - 1) > s.size()) return 0;
  const size_t at = s.find(needle, static_cast<size_t>(start - 1));
  return at == std::string_view::npos ? 0 : static_cast<int32_t>(at) + 1;
}

int32_t StringCompare(std::string_view a, std::string_view b) {
  const size_t n = a.size() < b.size() ? a.size() : b.size();
  for (size_t i = 0; i < n; ++i) {
    // Compared as unsigned bytes, so bytes from 128 up sort after ASCII whatever the sign of char.
    const auto ca = static_cast<unsigned char>(a[i]);
    const auto cb = static_cast<unsigned char>(b[i]);
    if (ca != cb) return ca < cb ? -1 : 1;
  }
  if (a.size() == b.size()) return 0;
  return a.size() < b.size() ? -1 : 1;
}

// Changes ASCII letters only, so the result does not depend on the locale and UTF-8 sequences stay
// whole.
std::string StringToLowerCase(std::string_view s) {
  std::string out(s);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}

std::string StringToUpperCase(std::string_view s) {
  std::string out(s);
  for (char& c : out)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return out;
}

// Strips every byte below 33 at both ends: spaces, tabs, line ends and other control characters.
std::string StringTrimSpaces(std::string_view s) {
  size_t b = 0, e = s.size();
  while (b < e && static_cast<unsigned char>(s[b]) < 33) ++b;
  while (e > b && static_cast<unsigned char>(s[e - 1]) < 33) --e;
  return std::string(s.substr(b, e - b));
}

std::string StringPadRight(std::string_view s, int32_t width) {
  if (width <= 0) return {};
  // Longer text is cut, so the result is exactly width bytes.
  std::string out(Clip(s, 0, width));
  out.resize(static_cast<size_t>(width), ' ');
  return out;
}

int32_t StringToInt(std::string_view s) {
  size_t i = 0;
  while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i;
  bool negative = false;
  if (i < s.size() && (s[i] == '-' || s[i] == '+')) negative = s[i++] == '-';
  int64_t v = 0;
  for (; i < s.size() && s[i] >= '0' && s[i] <= '9'; ++i) {
    v = v * 10 + (s[i] - '0');
    // Holding the value at 2^32 keeps the next multiplication far from overflow, and it is still
    // beyond both int32 limits, so long numbers saturate below.
    if (v > 1ll << 32) v = 1ll << 32;
  }
  if (negative) v = -v;
  if (v > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
  if (v < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(v);
}

float StringToReal(std::string_view s) {
  std::string text(StringTrimSpaces(s));
  float v = 0;
  // Text without a leading number gives 0, and so do infinities and NaN.
  if (std::sscanf(text.c_str(), "%f", &v) != 1 || !std::isfinite(v)) return 0;
  return v;
}

std::string IntToString(int32_t v) {
  return std::to_string(v);
}

std::string CharToString(int32_t code) {
  return std::string(1, static_cast<char>(code & 0xFF));
}

int32_t FirstCharCode(std::string_view s) {
  return s.empty() ? 0 : static_cast<unsigned char>(s[0]);
}

void SeedRandom(int32_t seed) {
  if (RandomSeam.forcedSeed) seed = *RandomSeam.forcedSeed;
  // Spread the seed so that neighbouring seeds give unrelated sequences; never all zero.
  uint64_t z = static_cast<uint32_t>(seed) + 0x9E3779B97F4A7C15ull;
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  // The last bit is forced on because xorshift can never leave an all-zero state.
  RandomState = (z ^ (z >> 31)) | 1;
}

int32_t RandomIntRange(int32_t lo, int32_t hi) {
  if (lo > hi) std::swap(lo, hi);
  // Both ends are included, and the full int32 range has a span of 2^32, hence 64 bits. For 1 to 6
  // the span is 6; a draw of 0x80000000 scales to 3 and returns 4.
  const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(hi) - lo) + 1;
  const uint64_t r = (static_cast<uint64_t>(NextRandom()) * span) >> 32;
  return static_cast<int32_t>(lo + static_cast<int64_t>(r));
}

float RandomUnit() {
  // 24 bits fit a float exactly, so the result never rounds up to 1.
  return static_cast<float>(NextRandom() >> 8) * (1.0f / 16777216.0f);
}

float RandomRealRange(float lo, float hi) {
  const float v = lo + (hi - lo) * RandomUnit();
  // Rounding can lift the sum to hi, so it is stepped back to the nearest float below; hi stays
  // excluded unless the bounds are equal or reversed.
  return (v >= hi && hi > lo) ? std::nextafter(hi, lo) : v;
}

float SinDegrees(float deg) {
  return std::sin(deg * DegToRad);
}
float CosDegrees(float deg) {
  return std::cos(deg * DegToRad);
}
float Atan2Degrees(float y, float x) {
  return std::atan2(y, x) / DegToRad;
}
float SquareRoot(float v) {
  // Negative input and NaN both fail the test and give 0.
  return v > 0 ? std::sqrt(v) : 0.0f;
}
float AbsReal(float v) {
  return std::fabs(v);
}

int32_t AbsInt(int32_t v) {
  // The lowest int32 has no positive counterpart and negating it would overflow.
  if (v == std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::max();
  return v < 0 ? -v : v;
}

int32_t SignInt(int32_t v) {
  return (v > 0) - (v < 0);
}
float SignReal(float v) {
  return v > 0 ? 1.0f : (v < 0 ? -1.0f : 0.0f);
}

int32_t TruncToInt(float v) {
  if (std::isnan(v)) return 0;
  // A float cannot hold 2147483647, so the test is against 2^31; casting a value outside the range
  // would be undefined.
  if (v >= 2147483648.0f) return std::numeric_limits<int32_t>::max();
  if (v <= -2147483648.0f) return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(v);
}

float PowerReal(float base, float exponent) {
  return std::pow(base, exponent);
}
float ExpReal(float v) {
  return std::exp(v);
}

float RemainderReal(float a, float b) {
  if (b == 0 || std::isnan(b)) return 0;
  // The result takes the sign of a: -7 and 3 give -1.
  return std::fmod(a, b);
}
