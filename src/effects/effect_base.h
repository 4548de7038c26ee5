// The root of every object in EffectList, shared by the effect, aircraft and projectile headers.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "core/core.h"

class TUnit;

// Effects.

class TEffect {
 public:
  virtual ~TEffect() = default;
  virtual void Update() {}
  virtual void OnRemove() {}
  int32_t dead = 0;
  int32_t skipThisFrame = 0;
};

extern ObjectList<TEffect> EffectList;

// Appends a new smoke puff to EffectList.
void SpawnSmoke(float x, float y, float scale, float growth, float dx, float dy, int32_t lifeMs,
                const ColourRampPtr& ramp, int32_t ignoresTimeStop, int32_t jitter,
                int32_t additive);

// Empties the effect lists other than EffectList, BulletList and RocketList: fade sprites,
// decals, track marks, speech bubbles, bombs and crates, aircraft.
void ClearEffectLists();
