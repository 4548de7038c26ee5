// Calls from the map into parts of the game that are not written yet, under the names those
// parts will give them. Each is a no-op (or a plain value) until its owner provides the real
// one; the owner then deletes the stand-in here.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/colour_ramp.h"
#include "platform/draw.h"
#include "platform/files.h"
#include "units/units.h"

class TUnit;
class TGlow;

// The day-and-night tint's components (effects code).
extern int32_t DayColourR, DayColourG, DayColourB, NightColourR, NightColourG, NightColourB,
    DuskColourR, DuskColourG, DuskColourB, DawnColourR, DawnColourG, DawnColourB;

// Units: a turret of the map file, set up with SetupGun(imageName, kind), placed at pixel
// (x, y) and appended to UnitList.
void PlaceMapTurret(const std::string& imageName, int32_t kind, int32_t x, int32_t y);
// TUnit::OnTileHit of a tile's occupant.
void NotifyOccupantTileHit(const std::shared_ptr<TUnit>& unit);
// Bonuses lying on the field, drawn by the top pass.
void UpdateBonuses();

// Effects.
void SpawnDecal(const std::string& imageName, int32_t x, int32_t y);
void DrawDecals();
void UpdateFadeSprites();
void UpdateTrackMarks();
void SpawnFadeSprite(int32_t x, int32_t y, const std::string& imageName, int32_t durationMs,
                     int32_t rotation, float scale);
void SpawnBrickDebris(int32_t x, int32_t y);
void SpawnLiveBrickDebris(int32_t x, int32_t y);
void SpawnLiveWreckDebris(int32_t x, int32_t y);
void SpawnExplosionRing(float x, float y, float size, int32_t durationMs, int32_t sparkCount,
                        float sparkSpeed, const ColourRampPtr& colour, int32_t ringFlag,
                        int32_t sparksFlag, int32_t flashFlag, int32_t ringMode,
                        const std::shared_ptr<TUnit>& followUnit, int32_t smokeType);
void SpawnHitRing(float x, float y, float size, int32_t durationMs, int32_t sparkCount,
                  float sparkSpeed, const ColourRampPtr& colour, int32_t ringFlag,
                  int32_t sparksFlag, int32_t flashFlag, int32_t ringMode,
                  const std::shared_ptr<TUnit>& followUnit, int32_t smokeType);
void SpawnLiveFireball(float x, float y, int32_t puffCount, float scale, float speed,
                       const ColourRampPtr& colour, int32_t type);
void StartScreenShake(int32_t amplitude, int32_t durationMs);
// The radar's light: a new TGlow, its InitFixed at a pixel with RadarLightColour, and its Draw.
std::shared_ptr<TGlow> CreateRadarLight();
void PlaceRadarLight(const std::shared_ptr<TGlow>& light, int32_t x, int32_t y);
void DrawRadarLight(const std::shared_ptr<TGlow>& light, float alpha);
