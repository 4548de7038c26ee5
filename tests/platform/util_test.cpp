/*
 * Pins what the platform's string, number, math and random helpers return at their edges:
 * positions outside the text, unparsable or oversized numbers, zero divisors and extreme integers.
 * The cases call the helpers directly and need no fixture. The random cases do share state:
 * SeedRandom restarts the generator and SetRandomSource replaces it, so the case that injects
 * constants has to remove them before it ends.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/test_hooks.h"
#include "platform/util.h"

namespace {

TEST(Util, StringPartsAreOneBasedAndClipped) {
  EXPECT_EQ(StringMidPart("Korvalen", 3, 4), "rval");
  EXPECT_EQ(StringMidPart("Korvalen", 6), "len");
  // The count runs from the position asked for, even before the text: 0 and 1 are asked for and
  // only position 1 exists, so one character comes back.
  EXPECT_EQ(StringMidPart("abc", 0, 2), "a");
  EXPECT_EQ(StringMidPart("abc", 9, 2), "");
  EXPECT_EQ(StringLeftPart("abc", 5), "abc");
  EXPECT_EQ(StringLeftPart("abc", -1), "");
  EXPECT_EQ(StringPadRight("ab", 4), "ab  ");
  EXPECT_EQ(StringPadRight("abcdef", 3), "abc");
  EXPECT_EQ(StringTrimSpaces("\t x y \r\n"), "x y");
  EXPECT_EQ(StringToLowerCase("MeNU\xC4"), "menu\xC4");
  EXPECT_EQ(StringFind("a;b;c", ";", 3), 4);
  EXPECT_EQ(StringConcat("a", std::string("b"), "c"), "abc");
  EXPECT_EQ(StringCompare("10", "9"), -1);
  EXPECT_EQ(StringCompare("0", ""), 1);
  EXPECT_EQ(StringCompare("x", "x"), 0);
  // The byte has to be read as unsigned; through a signed char 0xFF would come out as -1.
  EXPECT_EQ(FirstCharCode("\xFF"), 255);
  EXPECT_EQ(FirstCharCode(""), 0);
  EXPECT_EQ(CharToString(65), "A");
}

TEST(Util, NumberConversionsNeverFail) {
  const struct {
    const char* text;
    int32_t value;
  } cases[] = {{"42", 42},
               {"  -7x", -7},
               {"+3", 3},
               {"", 0},
               {"abc", 0},
               {"99999999999", 2147483647},
               {"-99999999999", -2147483647 - 1}};
  for (const auto& c : cases) EXPECT_EQ(StringToInt(c.text), c.value) << c.text;
  EXPECT_EQ(IntToString(-12), "-12");
}

// Casting a NaN or an out-of-range float to an integer is undefined in C++, so 3e9, above
// 2147483647, has to be clamped first.
TEST(Util, TruncToIntIsGuarded) {
  const struct {
    float in;
    int32_t out;
  } cases[] = {{2.9f, 2},
               {-2.9f, -2},
               {std::nanf(""), 0},
               {3e9f, std::numeric_limits<int32_t>::max()},
               {-3e9f, std::numeric_limits<int32_t>::min()},
               {std::numeric_limits<float>::infinity(), std::numeric_limits<int32_t>::max()}};
  for (const auto& c : cases) EXPECT_EQ(TruncToInt(c.in), c.out) << c.in;
}

TEST(Util, ArithmeticGuards) {
  // The remainder keeps the sign of the dividend: -370 is -1 * 360 - 10.
  EXPECT_EQ(RemainderReal(-370, 360), -10);
  EXPECT_EQ(RemainderReal(48, 0), 0) << "a zero divisor gives 0";
  EXPECT_EQ(SquareRoot(-1), 0);
  EXPECT_EQ(AbsInt(std::numeric_limits<int32_t>::min()), std::numeric_limits<int32_t>::max());
  EXPECT_EQ(SignReal(-0.5f), -1);
  EXPECT_NEAR(Atan2Degrees(1, 0), 90, 1e-4);
  EXPECT_NEAR(SinDegrees(30), 0.5f, 1e-6);
}

TEST(Util, RandomRangesStayInBoundsAndReplayFromASeed) {
  SeedRandom(99);
  bool seenLo = false, seenHi = false;
  for (int i = 0; i < 2000; ++i) {
    const int32_t v = RandomIntRange(2, 3);
    ASSERT_TRUE(v == 2 || v == 3);
    seenLo |= v == 2;
    seenHi |= v == 3;
    const int32_t w = RandomIntRange(5, -5);
    ASSERT_TRUE(w >= -5 && w <= 5);
    const float r = RandomRealRange(0.5f, 0.9f);
    ASSERT_TRUE(r >= 0.5f && r < 0.9f);
    const float u = RandomUnit();
    ASSERT_TRUE(u >= 0 && u < 1);
  }
  EXPECT_TRUE(seenLo && seenHi);
  EXPECT_EQ(RandomIntRange(7, 7), 7);
  EXPECT_EQ(
      RandomIntRange(std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::min()),
      std::numeric_limits<int32_t>::min());

  SeedRandom(1234);
  const int32_t a = RandomIntRange(0, 1000000);
  SeedRandom(1234);
  EXPECT_EQ(RandomIntRange(0, 1000000), a);
}

TEST(Util, InjectedGeneratorDrivesEveryRange) {
  SetRandomSource([] { return 0xFFFFFFFFu; });
  EXPECT_EQ(RandomIntRange(1, 6), 6);
  // As a float 0xFFFFFFFF rounds up to 2^32, so dividing it by 2^32 would give exactly 1; the unit
  // value must still stay below that.
  EXPECT_LT(RandomUnit(), 1.0f);
  EXPECT_LT(RandomRealRange(0, 10), 10.0f);
  SetRandomSource([] { return 0u; });
  EXPECT_EQ(RandomIntRange(1, 6), 1);
  SetRandomSource(nullptr);
}

}  // namespace
