// Front end: menus, pages, widgets, the campaign driver, pause menu, help viewer and splashes.
#pragma once

#include "effects/effects.h"
#include "map/map.h"
#include "units/units.h"
