// Weapons, effects and aircraft: the projectiles and their hit rules, the effect objects, and
// the world update that moves and draws them once per frame in a fixed order.
//
// UpdateWorldObjects runs once per level frame after the units, the top map pass and the unit
// overlays. Every object draws itself inside its own update, so the pass order is also the
// drawing order, bottom to top. Objects flag themselves dead; the world update takes them out
// of their lists. Shots hold their shooter for their whole life, so a destroyed tank's shots
// fly on and still credit it.
//
// The effect kinds that are not built yet (particles, rings, flashes, fades, glows, aircraft,
// speech bubbles) are reached through the spawn functions declared here; their stand-ins live
// in effects_pending.cpp and make nothing.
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

// A puff of smoke, dust or snow. Until the particle code exists it only lives out its time.
class TSmoke : public TEffect {
 public:
  virtual void Init(float x, float y, float scale, float growth, float dx, float dy, int32_t lifeMs,
                    const ColourRampPtr& ramp, int32_t ignoresTimeStop, int32_t jitter, int32_t additive);
  void Update() override;
  float x = 0, y = 0, scale = 0, growth = 0, dx = 0, dy = 0;
  int32_t lifeMs = 0;
  int32_t startTime = 0;
  ColourRampPtr ramp;
  int32_t ignoresTimeStop = 0;
  int32_t jitter = 0;
  int32_t additive = 0;
};

class TExplosionRing : public TEffect {
 public:
  float x = 0, y = 0;
};
class TFlyOver : public TEffect {};
class TScreenFlash : public TEffect {};

// The coloured light under a unit or at a fixed point.
class TGlow {
 public:
  virtual ~TGlow() = default;
  virtual void InitFollow(const std::shared_ptr<TUnit>& unit, const ColourRampPtr& colour, float scale);
  virtual void Draw(float alpha);
  std::weak_ptr<TUnit> unit;
  ColourRampPtr colour;
  float scale = 1.0f;
};

extern ObjectList<TEffect> EffectList;

// Appends a new smoke puff to EffectList.
void SpawnSmoke(float x, float y, float scale, float growth, float dx, float dy, int32_t lifeMs,
                const ColourRampPtr& ramp, int32_t ignoresTimeStop, int32_t jitter, int32_t additive);

// Effect spawns. The rings take (x, y, size, durationMs, sparkCount, sparkSpeed, colour, ringFlag,
// sparksFlag, flashFlag, ringMode, followUnit, smokeType); the Live twins keep running during a
// time stop.
void SpawnExplosionRing(float x, float y, float size, int32_t durationMs, int32_t sparkCount, float sparkSpeed,
                        const ColourRampPtr& colour, int32_t ringFlag, int32_t sparksFlag, int32_t flashFlag,
                        int32_t ringMode, const std::shared_ptr<TUnit>& followUnit, int32_t smokeType);
void SpawnHitRing(float x, float y, float size, int32_t durationMs, int32_t sparkCount, float sparkSpeed,
                  const ColourRampPtr& colour, int32_t ringFlag, int32_t sparksFlag, int32_t flashFlag, int32_t ringMode,
                  const std::shared_ptr<TUnit>& followUnit, int32_t smokeType);
void SpawnFireball(float x, float y, int32_t puffCount, float scale, float speed, const ColourRampPtr& colour,
                   int32_t type);
void SpawnLiveFireball(float x, float y, int32_t puffCount, float scale, float speed, const ColourRampPtr& colour,
                       int32_t type);
void SpawnWreckDebris(int32_t x, int32_t y);
void SpawnLiveWreckDebris(int32_t x, int32_t y);
void SpawnLiveRedDebris(int32_t x, int32_t y);
void SpawnMuzzleFlash(const std::shared_ptr<TUnit>& unit, int32_t durationMs, const ColourRampPtr& colour,
                      float handleX, float handleY, float scale);
void SpawnParalyzeEffect(const std::shared_ptr<TUnit>& unit);
void StartScreenShake(int32_t amplitude, int32_t durationMs);
void SpawnFadeSprite(int32_t x, int32_t y, const std::string& imageName, int32_t durationMs, int32_t rotation,
                     float scale);
void SpawnTrackMark(const std::shared_ptr<TUnit>& unit, int32_t durationMs);

// 1 while the day-and-night cycle is at full day (no headlights).
extern int32_t DayPhase;
void UpdateDayNight();

// The passes of the world update over kinds not built yet.
void UpdateBombsAndCrates();
void UpdateAircraft();
void UpdateFlyOverScheduler();
void UpdateSpeechBubbles();
// Empties the effect lists other than EffectList, BulletList and RocketList.
void ClearPendingEffectLists();

// Projectiles.

constexpr int32_t HitRadius = 24;
constexpr float MeetDistance = 10.0f;

class TBullet {
 public:
  TBullet();
  virtual ~TBullet() = default;
  virtual void Init(float x, float y, float dx, float dy, float size, const ColourRampPtr& colour,
                    const std::shared_ptr<TUnit>& owner, int32_t spriteShot);
  virtual void Update();

  Image circImage;
  Image shadowImage;
  Image bulletImage;
  float x = 0, y = 0;
  float dx = 0, dy = 0;
  float trailStepX = 0, trailStepY = 0;
  int32_t trailLength = 20;
  int32_t dead = 0;
  float size = 0;
  ColourRampPtr colour;
  std::shared_ptr<TUnit> owner;
  int32_t trailCount = 0;
  int32_t damage = 0;
  uint32_t lastFrameTime = 0;
  int32_t frameMs = 100;
  int32_t frame = 0;
  int32_t frameCount = 5;
  int32_t angle = 0;
  float spriteScale = 1.0f;
  int32_t spriteShot = 1;

 private:
  void Draw();
};

class TRocket {
 public:
  TRocket();
  virtual ~TRocket() = default;
  virtual void Init(float x, float y, float dirX, float dirY, float size, const ColourRampPtr& colour,
                    const std::shared_ptr<TUnit>& owner, float speed, float maxSpeed, float accel);
  virtual void Update();

  Image rocketImage;
  Image flameImage;
  int32_t lastSmokeTime = 0;
  float x = 0, y = 0;
  float dirX = 0, dirY = 0;
  int32_t dead = 0;
  float size = 0;
  ColourRampPtr colour;
  std::shared_ptr<TUnit> owner;
  int32_t damage = 0;
  int32_t angle = 0;
  float speed = 0;
  float maxSpeed = 0;
  float accel = 0;

 private:
  void Draw();
};

extern ObjectList<TBullet> BulletList;
extern ObjectList<TRocket> RocketList;

void SpawnBullet(int32_t x, int32_t y, int32_t dx, int32_t dy, float size, const ColourRampPtr& colour,
                 const std::shared_ptr<TUnit>& owner, int32_t spriteShot);
void SpawnRocket(float x, float y, float dirX, float dirY, float size, const ColourRampPtr& colour,
                 const std::shared_ptr<TUnit>& owner, float speed, float maxSpeed, float accel);
// The 10-spark burst a hit leaves at a projectile.
void SpawnSparkBurst(float x, float y, const ColourRampPtr& colour);

// One frame of every projectile, effect, bomb, crate, aircraft and speech bubble, then the
// time-stop timer. Called by the level frame and its scene redraws.
void UpdateWorldObjects();
