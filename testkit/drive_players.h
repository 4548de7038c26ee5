// Scripted players for the benchmarks and tests that play a level.
#pragma once

#include <cstdint>

#include "platform/input.h"
#include "platform/test_hooks.h"

// Both players drive a tour and fire; keys change at frame boundaries like a person's.
inline void DriveBothPlayers(int32_t frame) {
  constexpr int32_t tour1[] = {VkUp, VkLeft, VkUp, VkRight, VkRight, VkDown, VkLeft, VkDown};
  constexpr int32_t tour2[] = {'W', 'D', 'W', 'A', 'A', 'S', 'D', 'S'};
  constexpr int32_t leg = 30;
  const int32_t step = frame / leg % 8;
  if (frame % leg == 0) {
    const int32_t last = (step + 7) % 8;
    InjectKeyUp(tour1[last]);
    InjectKeyUp(tour2[last]);
    InjectKeyDown(tour1[step]);
    InjectKeyDown(tour2[step]);
  }
  if (frame % 6 == 0) {
    InjectKeyDown(VkSpace);
    InjectKeyDown(VkTab);
  } else if (frame % 6 == 1) {
    InjectKeyUp(VkSpace);
    InjectKeyUp(VkTab);
  }
}
