// The helicopter that brings a bonus crate, and the crate on its parachute.
//
// An enemy kill sends a helicopter toward a free cell; when its travel time has passed it drops
// one crate on that cell and flies on until it is far off screen. The crate sinks for 3000 ms of
// game time, a time stop included, then lands and places the bonus of its kind.
#pragma once

#include <cstdint>

#include "effects/aircraft.h"

constexpr int32_t HelicopterSpeed = 5;
constexpr int32_t CrateFallMs = 3000;

class THelicopter : public TAirborne {
 public:
  virtual void Init(int32_t targetX, int32_t targetY, int32_t bonusKind);
  virtual void Update();

  Image image;
  float x = 0, y = 0;
  int32_t heading = 0;
  int32_t gone = 0;
  int32_t startX = 0, startY = 0;
  int32_t targetX = 0, targetY = 0;
  int32_t speed = HelicopterSpeed;
  int32_t bonusKind = 0;
  int32_t arrived = 0;
  int32_t dropped = 0;
  int32_t startTime = 0;
  int32_t createdAt = 0;
  int32_t travelMs = 0;
  int32_t frameCount = 10;
  int32_t frame = 0;
  int32_t lastFrameTime = 0;
  int32_t frameMs = 20;
  ChannelPtr channel;

 private:
  void Draw();
};

class TParaCrate : public TAirborne {
 public:
  virtual void Init(int32_t kind, int32_t fallMs, const ColourRampPtr& colour);
  virtual void SetPosition(int32_t x, int32_t y);
  virtual void Update();

  Image image;
  int32_t frameCount = 15;
  int32_t frame = 0;
  int32_t frameMs = 80;
  int32_t lastFrameTime = 0;
  float fallMs = 0;
  float start = 0;
  int32_t landed = 0;
  float scale = 1.2f;
  int32_t x = 0, y = 0;
  int32_t kind = 0;
  ColourRampPtr colour;

 private:
  void Land();
  void Draw();
};

// targetX, targetY: the drop cell's 0-based column and row times 48.
void SpawnHelicopter(int32_t targetX, int32_t targetY, int32_t bonusKind);
void SpawnParaCrate(int32_t x, int32_t y, int32_t kind, int32_t fallMs,
                    const ColourRampPtr& colour);
