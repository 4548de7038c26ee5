// Weapons, effects and aircraft: the projectiles and their hit rules, the effect objects, and
// the world update that moves and draws them once per frame in a fixed order.
//
// UpdateWorldObjects runs once per level frame after the units, the top map pass and the unit
// overlays. Every object draws itself inside its own update, so the pass order is also the
// drawing order, bottom to top. Objects flag themselves dead; the world update takes them out
// of their lists. Shots hold their shooter for their whole life, so a destroyed tank's shots
// fly on and still credit it.
//
// The effect classes and their spawn functions are in effect_types.h, the aircraft in
// aircraft.h, helicopter.h and flyovers.h; this header includes them all.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "core/core.h"
#include "effects/aircraft.h"
#include "effects/effect_base.h"
#include "effects/effect_types.h"
#include "effects/flyovers.h"
#include "effects/helicopter.h"

class TUnit;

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
  virtual void Init(float x, float y, float dirX, float dirY, float size,
                    const ColourRampPtr& colour, const std::shared_ptr<TUnit>& owner, float speed,
                    float maxSpeed, float accel);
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

void SpawnBullet(int32_t x, int32_t y, int32_t dx, int32_t dy, float size,
                 const ColourRampPtr& colour, const std::shared_ptr<TUnit>& owner,
                 int32_t spriteShot);
void SpawnRocket(float x, float y, float dirX, float dirY, float size, const ColourRampPtr& colour,
                 const std::shared_ptr<TUnit>& owner, float speed, float maxSpeed, float accel);
// The 10-spark burst a hit leaves at a projectile.
void SpawnSparkBurst(float x, float y, const ColourRampPtr& colour);

// One frame of every projectile, effect, bomb, crate, aircraft and speech bubble, then the
// time-stop timer. Called by the level frame and its scene redraws.
void UpdateWorldObjects();
