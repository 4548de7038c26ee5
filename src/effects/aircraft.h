// The friendly bomber of the strike and nuke bonuses and its bombs.
//
// A bomber crosses the screen from beyond a corner toward the centre and, once its delay has
// run, releases its bombs one by one into BombAndCrateList. A bomb drifts on along the bomber's
// heading while it falls, strikes 3000 ms after release (walls, crater, blast, shake) and
// damages the units in its radius 500 ms later. The world update drives bombs and crates in one
// pass and bombers and helicopters in the next; a time stop holds both where they are.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <span>

#include "core/core.h"
#include "effects/effect_base.h"

// The root of everything in BombAndCrateList and AircraftList.
class TAirborne {
 public:
  virtual ~TAirborne() = default;
};

// Bombs, then crates.
extern ObjectList<TAirborne> BombAndCrateList;
// Bombers, then helicopters.
extern ObjectList<TAirborne> AircraftList;

class TBonusBomber : public TAirborne {
 public:
  virtual void Init(int32_t delayMs, int32_t bombCount, int32_t nukeFlag);
  virtual void Update();

  Image image;
  int32_t delayMs = 0;
  int32_t startTime = 0;
  int32_t bombCount = 0;
  int32_t dropping = 0;
  int32_t bombIntervalMs = 450;
  int32_t bombsDropped = 0;
  int32_t lastBombTime = 0;
  int32_t x = 0, y = 0;
  int32_t heading = 0;
  int32_t gone = 0;
  int32_t startX = 0, startY = 0;
  int32_t speed = 7;
  int32_t nukeFlag = 0;
  int32_t lastSmokeTime = 0;

 private:
  void Release();
  void Draw();
  void MakeEngineSmoke();
};

class TBomb : public TAirborne {
 public:
  // Counts the bomb into LiveBombCount and takes the new count as its serial.
  TBomb();
  ~TBomb() override;
  TBomb(const TBomb&) = delete;
  TBomb& operator=(const TBomb&) = delete;

  virtual void Init(int32_t fallMs, int32_t radius, int32_t damage, const ColourRampPtr& colour,
                    int32_t angle, int32_t speed, int32_t nukeFlag);
  virtual void SetPosition(int32_t x, int32_t y);
  virtual int32_t IsBrickAt(int32_t col, int32_t row);
  virtual int32_t CanCraterAt(int32_t col, int32_t row);
  virtual void Update();

  Image image;
  int32_t frameCount = 10;
  int32_t frame = 0;
  int32_t frameMs = 100;
  int32_t lastFrameTime = 0;
  float fall = 0;
  float start = 0;
  float createdAt = 0;
  int32_t radius = 0;
  int32_t damage = 0;
  int32_t done = 0;
  float scale = 1.3f;
  float x = 0, y = 0;
  ColourRampPtr colour;
  int32_t exploded = 0;
  int32_t angle = 0;
  int32_t speed = 0;
  int32_t nukeFlag = 0;
  int32_t serial = 0;

 private:
  void Impact();
  void ImpactOrdinary(int32_t col, int32_t row);
  void ImpactNuke(int32_t col, int32_t row);
  void DamagePass();
  void Draw();
};

// Bombs in existence: a new bomb adds 1, a discarded one takes 1 off. Which bombs sound goes by it.
extern int32_t LiveBombCount;

constexpr int32_t BomberSpeed = 7;
constexpr int32_t BombIntervalMs = 450;
constexpr int32_t BombFallMs = 3000;
constexpr int32_t BombRadius = 300;
constexpr int32_t BombDamage = 5;
constexpr int32_t BombDriftSpeed = 3;
// Aircraft head roughly for the screen's centre.
constexpr int32_t ScreenCentreX = SCREEN_WIDTH / 2;
constexpr int32_t ScreenCentreY = SCREEN_HEIGHT / 2;
// Beyond the screen's width plus height plus 200 px from its start, an aircraft has left.
constexpr float AircraftLeaveDistance = 1024 + 768 + 200;

// The air strike is (500, 5, 0), the nuke (1600, 1, 1).
void SpawnBonusBomber(int32_t delayMs, int32_t bombCount, int32_t nukeFlag);
void SpawnBomb(int32_t x, int32_t y, int32_t fallMs, int32_t radius, int32_t damage,
               const ColourRampPtr& colour, int32_t angle, int32_t speed, int32_t nukeFlag);
// The world update's pass over bombs, then crates, each removed once finished.
void UpdateBombsAndCrates();
// The world update's pass over bombers, then helicopters, each removed once gone.
void UpdateAircraft();
// The level's clear-up: bombs, then crates, then bombers, then helicopters.
void ClearAircraftLists();

// Game time a running time stop began at.
extern int32_t TimeStopStart;
// Burst spawners of the effect code that the bombs use.
void SpawnSparkDebris(int32_t x, int32_t y);
void SpawnNukeBlast(float x, float y, float strength, int32_t flashMs);

// Drawing helpers the aircraft share.
namespace aircraft {

struct TCopy {
  float steps;
  float alpha;
};
// The fading copies a time stop leaves along the way an aircraft came: each copy `steps`
// steps of (stepX, stepY) back from (x, y). Leaves alpha at 1.
void DrawFadingCopies(const Image& image, int32_t frame, float x, float y, float stepX, float stepY,
                      std::span<const TCopy> copies);
inline void DrawFadingCopies(const Image& image, int32_t frame, float x, float y, float stepX,
                             float stepY, std::initializer_list<TCopy> copies) {
  DrawFadingCopies(image, frame, x, y, stepX, stepY,
                   std::span<const TCopy>(copies.begin(), copies.size()));
}
// One coordinate beyond the screen's edge: -range..0 or size..size + range, at even odds.
int32_t OffScreenStart(int32_t size, int32_t range);

}  // namespace aircraft
