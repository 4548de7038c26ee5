// Ambient fly-overs: a fighter, a bomber or a missile crossing the battlefield now and then, for
// atmosphere only. They touch nothing in the game.
//
// The world update's scheduler starts one at random, at least FlyOverInterval of game time
// after the previous one and never during a time stop; the kinds take turns. A fly-over lives in
// EffectList but has a pass of its own, drawn above the other effects.
#pragma once

#include <cstdint>

#include "effects/aircraft.h"

constexpr int32_t FlyOverFighter = 1;
constexpr int32_t FlyOverBomber = 2;
constexpr int32_t FlyOverMissile = 3;

// Least game ms between two starts.
extern int32_t FlyOverInterval;
// Game-clock ms of the last start. Like the two kinds below, never reset between levels.
extern int32_t LastFlyOverTime;
extern int32_t LastFlyOverKind;
extern int32_t PrevFlyOverKind;

class TFlyOver : public TEffect {
 public:
  void Update() override;
  virtual void Init(int32_t kind);
  virtual void Move();

  Image fighterImage;
  Image bomberImage;
  Image missileImage;
  Image missileFlameImage;
  int32_t kind = 0;
  float x = 0, y = 0;
  int32_t heading = 0;
  int32_t startX = 0, startY = 0;
  float speed = 0;
  int32_t lastSmokeTime = 0;

 private:
  void Draw();
  void MakeSmoke();
};

// A kind other than the last two: once two kinds have flown the three follow a fixed turn.
int32_t PickFlyOverKind();
void StartFlyOver(int32_t kind);
// The world update's scheduler: one chance in five a frame, outside a time stop, once the
// interval is up.
void UpdateFlyOverScheduler();
