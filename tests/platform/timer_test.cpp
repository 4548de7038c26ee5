#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>

#include "platform/test_hooks.h"
#include "platform/timer.h"

namespace {

// The random seed comes from this clock at start-up; counted from the program's own start it
// would be nearly the same value every run.
TEST(Timer, RealClockCountsFromTheSystemStart) {
  UseVirtualClock(false);
  std::ifstream uptime("/proc/uptime");
  double seconds = 0;
  ASSERT_TRUE(uptime >> seconds);
  const auto expected = static_cast<uint32_t>(static_cast<uint64_t>(seconds * 1000.0));
  const uint32_t clock = MillisecondClock();
  EXPECT_LT(static_cast<uint32_t>(clock - expected + 2000u), 4000u)
      << "clock " << clock << ", system up " << expected << " ms";
}

}  // namespace
