// Strings, numbers and the random generator. Strings are byte strings; positions are 1-based
// where the game's text handling counts from one.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// Characters from 1-based position start; count < 0 takes the rest. Out-of-range parts are cut.
std::string StringMidPart(std::string_view s, int32_t start, int32_t count = -1);
std::string StringLeftPart(std::string_view s, int32_t count);
std::string StringRightPart(std::string_view s, int32_t count);
// 1-based position of needle at or after start, 0 when absent.
int32_t StringFind(std::string_view s, std::string_view needle, int32_t start = 1);

template <class... Parts>
std::string StringConcat(const Parts&... parts) {
  std::string out;
  (out.append(std::string_view(parts)), ...);
  return out;
}

// -1, 0 or 1, comparing bytes as unsigned characters.
int32_t StringCompare(std::string_view a, std::string_view b);
// Only A-Z and a-z change; other bytes stay as they are.
std::string StringToLowerCase(std::string_view s);
std::string StringToUpperCase(std::string_view s);
// Drops bytes below 33 at both ends.
std::string StringTrimSpaces(std::string_view s);
// Padded with spaces or cut to exactly width bytes.
std::string StringPadRight(std::string_view s, int32_t width);

// Leading blanks, an optional sign and the digits that follow; anything else gives 0.
// Values beyond int32 clamp.
int32_t StringToInt(std::string_view s);
inline int32_t StrToInt(std::string_view s) {
  return StringToInt(s);
}
float StringToReal(std::string_view s);
std::string IntToString(int32_t v);
std::string CharToString(int32_t code);
// Code of the first byte (0..255), 0 for the empty string.
int32_t FirstCharCode(std::string_view s);

void SeedRandom(int32_t seed);
// Inclusive at both ends; the bounds may come in either order.
int32_t RandomIntRange(int32_t lo, int32_t hi);
// A real in [lo, hi).
float RandomRealRange(float lo, float hi);
// A real in [0, 1).
float RandomUnit();

float SinDegrees(float deg);
float CosDegrees(float deg);
// Angle of (x, y) in degrees, as atan2(y, x).
float Atan2Degrees(float y, float x);
// Negative arguments give 0 rather than NaN.
float SquareRoot(float v);
float AbsReal(float v);
int32_t AbsInt(int32_t v);
int32_t SignInt(int32_t v);
float SignReal(float v);
// Toward zero; NaN gives 0 and values beyond int32 clamp to its ends.
int32_t TruncToInt(float v);
float PowerReal(float base, float exponent);
float ExpReal(float v);
// Remainder with the sign of a (fmod); a zero divisor gives 0.
float RemainderReal(float a, float b);
