/*
 * Runs the whole program under a limit that ends it through EndProgram.
 */
#include "harness/harness.h"
#include "startup.h"

int RunProgramWithin(int32_t frames, double seconds, const std::string& what) {
  LimitRun(frames, seconds, what, true);
  const int code = ModuleEntry();
  ClearRunLimit();
  return code;
}
