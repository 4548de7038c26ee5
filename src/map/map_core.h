// The few core services the map uses, in one place: resources, colours, the game clock, sound,
// resource streams, the tile-set groups and ramps, and the live settings.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/draw.h"
#include "platform/files.h"

Image MapImage(const std::string& name);
enum class TMapColour { Shadow, Ambient, White };
void ApplyMapColour(TMapColour colour);
int32_t MapGameMillisecs();
void MapPlaySound(const std::string& name, float volumeOffset);
StreamPtr MapOpenResourceStream(const std::string& path);
void MapUnloadTileSetGroup(int32_t set);
void MapLoadTileSetGroup(int32_t set);
// BrickDebrisRamp rebuilt and DustRamp re-coloured for the set.
void MapSetTileSetRamps(int32_t set);
float MapBrightness();
int32_t MapSoldiersChoice();
void MapSetSoldiersTicked(int32_t ticked);
// Names of the media pack's entries, as stored.
std::vector<std::string> MapPackNames();
