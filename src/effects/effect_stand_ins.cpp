// What the time stop and the mines do not publish yet. Weak, so that their owners' definitions
// take over once linked in.
#include "effects/effect_internal.h"

namespace fx {

__attribute__((weak)) int32_t TimeStopStart = 0;

__attribute__((weak)) void UpdateMines() {}

}  // namespace fx
