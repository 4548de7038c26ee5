// Mines: the players' traps, laid by the "mines" bonus. A mine lies on the ground (drawn in the
// map's ground pass, under the units) until an enemy tank's centre comes within 24 px of its
// centre; every enemy tank in reach that frame takes its damage and the mine is gone. Players,
// turrets and soldiers pass over mines.
#pragma once

#include <cstdint>
#include <memory>

#include "core/core.h"

class TGlow;

constexpr int32_t MineDamage = 40;
constexpr float MineReach = 24.0f;

class TMine {
 public:
  TMine();
  virtual ~TMine() = default;
  virtual void Init(int32_t x, int32_t y, int32_t damage);
  virtual void Update();

  Image image;
  int32_t frame = 0;
  int32_t frameCount = 0;
  int32_t frameMs = 0;
  int32_t lastFrameTime = 0;
  int32_t damage = 0;
  std::shared_ptr<TGlow> glow;
  int32_t x = 0, y = 0;
  int32_t exploded = 0;
};

extern ObjectList<TMine> MineList;

void SpawnMine(int32_t x, int32_t y, int32_t damage);
// Lays count mines on random open cells (ice, swamp, ground, net) with no turret; a cell that
// already holds a mine gets none, and with no such cell at all nothing is laid.
void PlaceRandomMines(int32_t count);
// Every mine's update; the exploded ones leave the list.
void UpdateMines();

// A random cell of kind 6 or more with no turret standing in it, 0-based; false when the map
// has none.
bool PickOpenCell(int32_t& col, int32_t& row);
