// One libFuzzer target per core reader; KORVALEN_FUZZ_READER names the entry point.
#include <cstddef>
#include <cstdint>

#include "core/fuzz_entry.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  KORVALEN_FUZZ_READER(data, size);
  return 0;
}
