// Stand-ins for the effect kinds not built yet: each makes nothing. Weak, so that the real one
// takes over once linked in (the map's own stand-ins of some of these win meanwhile).
#include "effects/effects.h"

#define PENDING __attribute__((weak))

PENDING int32_t DayPhase = 1;
PENDING void UpdateDayNight() {}

PENDING void TGlow::InitFollow(const std::shared_ptr<TUnit>& followed, const ColourRampPtr& glowColour,
                               float glowScale) {
  unit = followed;
  colour = glowColour;
  scale = glowScale;
}
PENDING void TGlow::Draw(float) {}

PENDING void SpawnExplosionRing(float, float, float, int32_t, int32_t, float, const ColourRampPtr&, int32_t, int32_t,
                                int32_t, int32_t, const std::shared_ptr<TUnit>&, int32_t) {}
PENDING void SpawnHitRing(float, float, float, int32_t, int32_t, float, const ColourRampPtr&, int32_t, int32_t,
                          int32_t, int32_t, const std::shared_ptr<TUnit>&, int32_t) {}
PENDING void SpawnFireball(float, float, int32_t, float, float, const ColourRampPtr&, int32_t) {}
PENDING void SpawnLiveFireball(float, float, int32_t, float, float, const ColourRampPtr&, int32_t) {}
PENDING void SpawnWreckDebris(int32_t, int32_t) {}
PENDING void SpawnLiveWreckDebris(int32_t, int32_t) {}
PENDING void SpawnLiveRedDebris(int32_t, int32_t) {}
PENDING void SpawnMuzzleFlash(const std::shared_ptr<TUnit>&, int32_t, const ColourRampPtr&, float, float, float) {}
PENDING void SpawnParalyzeEffect(const std::shared_ptr<TUnit>&) {}
PENDING void StartScreenShake(int32_t, int32_t) {}
PENDING void SpawnFadeSprite(int32_t, int32_t, const std::string&, int32_t, int32_t, float) {}
PENDING void SpawnTrackMark(const std::shared_ptr<TUnit>&, int32_t) {}

PENDING void UpdateBombsAndCrates() {}
PENDING void UpdateAircraft() {}
PENDING void UpdateFlyOverScheduler() {}
PENDING void UpdateSpeechBubbles() {}
PENDING void ClearPendingEffectLists() {}

// Until the particle code exists a puff only lives out its time and draws nothing.
PENDING void TSmoke::Init(float px, float py, float puffScale, float puffGrowth, float pdx, float pdy, int32_t life,
                          const ColourRampPtr& puffRamp, int32_t ignores, int32_t puffJitter, int32_t puffAdditive) {
  x = px, y = py, scale = puffScale, growth = puffGrowth, dx = pdx, dy = pdy;
  lifeMs = life;
  ramp = puffRamp;
  ignoresTimeStop = ignores;
  jitter = puffJitter;
  additive = puffAdditive;
  startTime = GameMillisecs();
}
PENDING void TSmoke::Update() {
  if (GameMillisecs() - startTime > lifeMs) dead = 1;
}
