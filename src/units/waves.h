// The enemy waves: the level's budget of tanks per kind becomes spawn orders, at most five
// tanks alive or waiting at once, and each order becomes a tank at a free respawn point after a
// delay, one spawn at a time. The per-frame wave step also sounds the base alarm when an enemy
// comes near the radar and clears the target counters the enemies booked this frame.
#pragma once

#include <cstdint>

#include "units/units.h"

class TSpawnOrder {
 public:
  virtual ~TSpawnOrder() = default;
  // Game ms when the order was queued.
  int32_t time = 0;
};

extern ObjectList<TSpawnOrder> SpawnOrderList;

constexpr int32_t MaxActiveEnemies = 5;
constexpr int32_t SpawnDelayMs = 3000;
constexpr int32_t SpawnSpacingMs = 2000;
constexpr float BaseAlarmCells = 6.0f;

// The set-up of one enemy kind (arguments of TUnit::Setup and the weapon mode).
struct TEnemySetupRow {
  const char* image;
  int32_t damageStages;
  float speed;
  int32_t turnStep;
  int32_t reloadMs;
  int32_t maxHp;
  int32_t bulletDamage;
  int32_t weaponMode;
};
// Kinds 1, 2, 3 on tile sets 1 and 2, then 3 on tile sets 3 and 4.
constexpr TEnemySetupRow EnemySetupRows[4] = {
    {"Tank2", 3, 2.0f, 5, 500, 30, 5, WeaponDouble},
    {"Tank3", 2, 4.0f, 9, 1000, 20, 5, WeaponSingle},
    {"Tank4", 4, 1.0f, 3, 1200, 40, 20, WeaponHeavy},
    {"Tank4", 4, 1.0f, 3, 400, 40, 5, WeaponRockets},
};
const TEnemySetupRow& EnemySetupRow(int32_t kind, int32_t tileSet);

// The kind a roll of 1..7 gives, after falling back from kinds with no tanks left (3 to 2,
// 2 to 1, 1 to 3); 0 when no kind has tanks left.
int32_t EnemyKindForRoll(int32_t roll);
// 1 when a tank was spawned at a free respawn point, 0 when not (hint showing, no free point).
int32_t SpawnEnemy(int32_t roll);
// Smallest distance in cells from the 0-based cell to a radar cell; 9999 without radar cells.
float DistanceToNearestRadar(int32_t col, int32_t row);
// Empties the waiting orders; the level clear calls it.
void ClearSpawnOrders();
// Orders queued but not yet spawned.
int32_t SpawnOrderCount();
// Once per level frame after the units (UpdateUnitsAndWaves, which also counts the level start
// and sounds the base alarm): one order queued and the due spawns.
void UpdateEnemyWaves();
