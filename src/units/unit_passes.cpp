/*
 * Runs the passes over UnitList that make up a frame and offers the units to the cost map.
 * OccupyAndCountUnits claims cells and recounts the enemies in play, UpdateUnitsAndWaves then
 * updates units before waves and sets the alarm, and DrawUnitEffects draws the overlays last. The
 * callbacks in RegisterCostSources read the tanks and UnitList afresh on each call.
 */
#include "units/unit_internal.h"
#include "units/waves.h"

void OccupyAndCountUnits() {
  for (const auto& unit : UnitList) unit->OccupyCells();
  EnemiesAliveKind1 = EnemiesAliveKind2 = EnemiesAliveKind3 = 0;
  for (const auto& unit : UnitList) {
    if (unit->team != TeamEnemies) continue;
    if (unit->kind == 1) ++EnemiesAliveKind1;
    if (unit->kind == 2) ++EnemiesAliveKind2;
    if (unit->kind == 3) ++EnemiesAliveKind3;
  }
}

void UpdateUnitsAndWaves() {
  // 0 stays 0 here until SpawnEnemy's own increment sets the counter going; from then on it gains
  // one a frame up to 40.
  if (LevelStartCounter > 0 && LevelStartCounter < 40) ++LevelStartCounter;
  UpdateSoldiers();
  // Each enemy is measured right after its own update, so one that leaves the list in it still
  // sounds the alarm.
  int32_t alarm = 0;
  for (const auto& unit : UnitList) {
    unit->Update();
    if (unit->team == TeamEnemies &&
        DistanceToNearestRadar(TruncToInt(unit->x / 48) - 1, TruncToInt(unit->y / 48) - 1) <=
            BaseAlarmCells)
      alarm = 1;
  }
  if (BaseAlarm) BaseAlarm->active = alarm;
  UpdateEnemyWaves();
}

void DrawUnitEffects() {
  for (const auto& unit : UnitList) unit->DrawEffects();
}

void RegisterCostSources() {
  CostSources.lineOfFire = [](int32_t player, int32_t x, int32_t y) {
    const std::shared_ptr<TPlayerTank>& tank = player == 1 ? Player1Tank : Player2Tank;
    if (!tank || tank->paralysed != 0 || !UnitList.Contains(tank.get())) return false;
    return tank->LineOfFire(x, y) == 1;
  };
  CostSources.listUnits = [](std::vector<TCostUnit>& units) {
    for (const auto& unit : UnitList) units.push_back({unit->x, unit->y, unit->team, unit.get()});
  };
}
