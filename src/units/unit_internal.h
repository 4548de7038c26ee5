// Helpers shared by the unit files.
#pragma once

#include <algorithm>
#include <string>

#include "units/units.h"

// Applies a preset when it exists (tests and early start-up may have none).
void ApplyRamp(const ColourRampPtr& ramp);
// Hull and damage images name, name + "_", "_2", "_3", "_4" by image count 2..5.
void AssignHullImages(TUnit& unit, const std::string& name, int32_t imageCount);
