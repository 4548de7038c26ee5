// Stand-ins for what the aircraft need from the time stop and the effect bursts before those
// are linked in. Weak, so the owners' definitions take over.
#include "effects/aircraft.h"

#define PENDING __attribute__((weak))

PENDING int32_t TimeStopStart = 0;
PENDING void SpawnSparkDebris(int32_t, int32_t) {}
PENDING void SpawnNukeBlast(float, float, float, int32_t) {}
