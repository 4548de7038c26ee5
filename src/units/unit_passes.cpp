#include "units/unit_internal.h"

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
  UpdateSoldiers();
  for (const auto& unit : UnitList) unit->Update();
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
