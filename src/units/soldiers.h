// Foot soldiers: forty of them walk the open cells when the soldiers setting is on. A soldier
// walks from cell to cell at random, flees from any unit nearer than 150 px, and dies crushed
// under a unit whose centre comes within 20 px (the unit scores 1 and lays bloody tracks) or
// by an explosion ring, which only marks him: he dies in his own next update. Soldiers update
// and draw before the units, so they lie under the tanks.
#pragma once

#include <cstdint>

#include "core/core.h"

constexpr int32_t SCREAM_INTERVAL = 5000;
constexpr int32_t SoldiersPerLevel = 40;
constexpr float SoldierSearchStart = 1500.0f;
constexpr float SoldierCrushDistance = 20.0f;
constexpr float SoldierFleeDistance = 150.0f;
constexpr int32_t BloodDecalMs = 150000;
constexpr float RingSearchStart = 9999.0f;
constexpr float RingKillDistance = 40.0f;

extern int32_t LastScreamTime;

class TSoldier {
 public:
  virtual ~TSoldier() = default;
  virtual void Init(int32_t x, int32_t y);
  virtual void Update();
  virtual void Draw();
  virtual void Remove();

  Image image;
  int32_t x = 0, y = 0;
  int32_t offsetX = 0, offsetY = 0;
  int32_t stepX = 0, stepY = 0;
  int32_t targetX = 0, targetY = 0;
  int32_t angle = 0;
  int32_t killed = 0;
  int32_t lastFrameTime = 0;
  int32_t frameMs = 0;
  int32_t frame = 0;
  int32_t frameCount = 0;
};

extern ObjectList<TSoldier> SoldierList;

// At level start: forty soldiers on random open cells without a turret, when the soldiers
// setting is on (none on a map without such a cell).
void PopulateSoldiers();
void SpawnSoldier(int32_t x, int32_t y);
void UpdateSoldiers();
// The world update's part: each explosion ring marks the soldier nearest to its centre when he
// is nearer than 40 px (the first of equally near ones); blood sprays unless time stands still.
void ExplosionRingsKillSoldiers();
