/*
 * Defines the day-and-night tint components and gives the map's calls into units and effects
 * bodies that do nothing. Arguments are ignored and no state changes, so callers may make these
 * calls in any order.
 */
#include "map/map_pending.h"

// The header declares these extern, so this is their definition; each component is zero until
// something assigns it.
int32_t DayColourR = 0, DayColourG = 0, DayColourB = 0, NightColourR = 0, NightColourG = 0,
        NightColourB = 0, DuskColourR = 0, DuskColourG = 0, DuskColourB = 0, DawnColourR = 0,
        DawnColourG = 0, DawnColourB = 0;

void PlaceMapTurret(const std::string& imageName, int32_t kind, int32_t x, int32_t y) {}
void NotifyOccupantTileHit(const std::shared_ptr<TUnit>& unit) {}
void UpdateBonuses() {}

void SpawnDecal(const std::string& imageName, int32_t x, int32_t y) {}
void DrawDecals() {}
void UpdateFadeSprites() {}
void UpdateTrackMarks() {}
void SpawnFadeSprite(int32_t x, int32_t y, const std::string& imageName, int32_t durationMs,
                     int32_t rotation, float scale) {}
void SpawnBrickDebris(int32_t x, int32_t y) {}
void SpawnLiveBrickDebris(int32_t x, int32_t y) {}
void SpawnLiveWreckDebris(int32_t x, int32_t y) {}
// The parameter types must match the header exactly: a changed list would define a separate
// overload and leave the declared function without a body.
void SpawnExplosionRing(float x, float y, float size, int32_t durationMs, int32_t sparkCount,
                        float sparkSpeed, const ColourRampPtr& colour, int32_t ringFlag,
                        int32_t sparksFlag, int32_t flashFlag, int32_t ringMode,
                        const std::shared_ptr<TUnit>& followUnit, int32_t smokeType) {}
void SpawnHitRing(float x, float y, float size, int32_t durationMs, int32_t sparkCount,
                  float sparkSpeed, const ColourRampPtr& colour, int32_t ringFlag,
                  int32_t sparksFlag, int32_t flashFlag, int32_t ringMode,
                  const std::shared_ptr<TUnit>& followUnit, int32_t smokeType) {}
void SpawnLiveFireball(float x, float y, int32_t puffCount, float scale, float speed,
                       const ColourRampPtr& colour, int32_t type) {}
void StartScreenShake(int32_t amplitude, int32_t durationMs) {}
// Callers receive an empty pointer and must not dereference it. Passing it on to PlaceRadarLight
// or DrawRadarLight is fine, as neither touches its light argument.
std::shared_ptr<TGlow> CreateRadarLight() {
  return nullptr;
}
void PlaceRadarLight(const std::shared_ptr<TGlow>& light, int32_t x, int32_t y) {}
void DrawRadarLight(const std::shared_ptr<TGlow>& light, float alpha) {}
