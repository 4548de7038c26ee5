// What the map calls in the rest of the battlefield: the effects its tiles spawn, the units
// that stand on it, the turrets its file places and the bonuses its top pass draws.
#pragma once

#include <cstdint>
#include <string>

#include "effects/effects.h"
#include "units/units.h"

// Bonuses lying on the field, drawn by the top pass.
void UpdateBonuses();
