// The recipe for every sound effect, looked up by its catalogue name.
#pragma once

#include <string_view>
#include <vector>

#include "sound/dsp.h"

namespace effects {

struct TRecipe {
  std::string_view name;  // the catalogue name, compared without regard to case
  bool loop;              // loops are rendered to wrap seamlessly and never trimmed
  float peakDb;           // level after mastering
  dsp::TBuffer (*make)();
  float squashDb = 0.0f;  // peaks held down by this much before levelling, for more body
};

const std::vector<TRecipe>& Recipes();
const TRecipe* FindRecipe(std::string_view name);

}  // namespace effects
