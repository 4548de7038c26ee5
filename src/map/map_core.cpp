/*
 * Passes the map's requests on to the core's resources, clock, sound, settings and media pack.
 * Image lookups give null and group calls do nothing while Resources is absent. Tile sets are
 * numbered from 1, in the group names as well as in the colour table.
 */
#include "map/map_core.h"

#include "core/core.h"
#include "map/map.h"

Image MapImage(const std::string& name) {
  return Resources ? Resources->GetImage(name) : nullptr;
}

// If the chosen ramp does not exist, the current draw colour stays in force.
void ApplyMapColour(TMapColour colour) {
  const ColourRampPtr& ramp = colour == TMapColour::Shadow    ? ShadowColour
                              : colour == TMapColour::Ambient ? AmbientColour
                                                              : WhiteColour;
  if (ramp) ramp->Apply();
}

int32_t MapGameMillisecs() {
  return GameMillisecs();
}
void MapPlaySound(const std::string& name, float volumeOffset) {
  PlaySound(name, volumeOffset);
}
StreamPtr MapOpenResourceStream(const std::string& path) {
  return OpenResourceStream(path);
}

void MapUnloadTileSetGroup(int32_t set) {
  if (Resources) Resources->UnloadGroup("TileSet" + std::to_string(set));
}

void MapLoadTileSetGroup(int32_t set) {
  if (Resources) Resources->LoadGroup("TileSet" + std::to_string(set), HandlesAtCorner);
}

void MapSetTileSetRamps(int32_t set) {
  // Set 2 reads row 1. The index is unchecked, so set must be 1 to 4, the range ParseMapFile
  // enforces.
  const TTileSetColours& c = TileSetColours[static_cast<size_t>(set - 1)];
  BrickDebrisRamp = TColourRamp::Create(255, 255, 255);
  BrickDebrisRamp->SetEnd(c.brick[0], c.brick[1], c.brick[2], 1.0f);
  BrickDebrisRamp->SetStart(c.brick[0], c.brick[1], c.brick[2], 1.0f);
  BrickDebrisRamp->useAlpha = 1;
  // Created once and then recoloured in place, unlike the brick ramp, which is a new object on
  // each call. Its alpha runs from 0.35 to 0, so dust fades out while bricks stay opaque.
  if (!DustRamp) DustRamp = TColourRamp::Create(255, 255, 255);
  DustRamp->SetEnd(c.dustEnd[0], c.dustEnd[1], c.dustEnd[2], 0.0f);
  DustRamp->SetStart(c.dustStart[0], c.dustStart[1], c.dustStart[2], 0.35f);
  DustRamp->useAlpha = 1;
}

float MapBrightness() {
  return Settings.brightnessSlider;
}
int32_t MapSoldiersChoice() {
  return SoldiersChoice;
}
void MapSetSoldiersTicked(int32_t ticked) {
  Settings.soldiersBox = ticked;
}

std::vector<std::string> MapPackNames() {
  // The index is read on first need, so this works before anything else has opened the pack.
  if (!PakIndexLoaded) ReadPakIndex();
  std::vector<std::string> names;
  names.reserve(PakIndex.size());
  for (const TPakEntry& entry : PakIndex) names.push_back(entry.name);
  return names;
}
