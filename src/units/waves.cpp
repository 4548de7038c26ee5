/*
 * Brings enemies into play in two stages. UpdateEnemyWaves turns the budget in EnemiesToQueue into
 * timed orders, and a due order calls SpawnEnemy, which picks a free respawn point and a kind,
 * sets up the tank and appends it to UnitList. ActiveEnemies rises when an order is queued, not
 * when its tank appears, so waiting orders count against the limit.
 */
#include "units/waves.h"

#include <vector>

#include "units/enemy_tank.h"
#include "units/unit_internal.h"

ObjectList<TSpawnOrder> SpawnOrderList;

const TEnemySetupRow& EnemySetupRow(int32_t kind, int32_t tileSet) {
  if (kind == 3) return EnemySetupRows[tileSet >= 3 ? 3 : 2];
  return EnemySetupRows[kind == 2 ? 1 : 0];
}

namespace {

// Hands out the global itself, so --LeftOfKind(kind) in SpawnEnemy spends the level's budget; a
// kind other than 1 or 2 means the third counter.
int32_t& LeftOfKind(int32_t kind) {
  return kind == 1 ? EnemiesLeftKind1 : kind == 2 ? EnemiesLeftKind2 : EnemiesLeftKind3;
}
int32_t& AliveOfKind(int32_t kind) {
  return kind == 1 ? EnemiesAliveKind1 : kind == 2 ? EnemiesAliveKind2 : EnemiesAliveKind3;
}

bool PointIsFree(const TRespawnPoint& point) {
  TTile* tile = CurrentMap ? CurrentMap->TileAt(point.col - 1, point.row - 1) : nullptr;
  return tile && tile->ShotPassable() == 1;
}

}  // namespace

int32_t EnemyKindForRoll(int32_t roll) {
  // With all three kinds used up the loop below would never end. Otherwise roll 5 with kinds 2 and
  // 1 empty goes 2, 1, 3.
  if (EnemiesLeftKind1 < 1 && EnemiesLeftKind2 < 1 && EnemiesLeftKind3 < 1) return 0;
  int32_t kind = roll <= 3 ? 1 : roll <= 6 ? 2 : 3;
  while (LeftOfKind(kind) < 1) kind = kind == 3 ? 2 : kind == 2 ? 1 : 3;
  return kind;
}

int32_t SpawnEnemy(int32_t roll) {
  if (ControlsHintAlpha > 0 && ChapterNumber == 1 && LevelNumber == 1) return 0;
  if (LevelStartCounter < 500) ++LevelStartCounter;
  if (RespawnPointCount == 0) return 0;
  std::vector<std::shared_ptr<TRespawnPoint>> free;
  for (const auto& point : RespawnPointList)
    if (PointIsFree(*point)) free.push_back(point);
  if (free.empty()) return 0;
  const int32_t kind = EnemyKindForRoll(roll);
  if (kind == 0) return 0;
  const TRespawnPoint& point = *free[RandomIntRange(0, static_cast<int32_t>(free.size()) - 1)];

  auto tank = std::make_shared<TEnemyTank>();
  const TEnemySetupRow& row = EnemySetupRow(kind, CurrentTileSet);
  tank->SetPosition(48 * point.col, 48 * point.row);
  tank->Setup(row.image, row.damageStages, row.speed, row.turnStep, row.reloadMs, row.maxHp,
              FireRamp, row.bulletDamage, 1);
  tank->kind = kind;
  --LeftOfKind(kind);
  // Counted now because the recount in OccupyAndCountUnits has already run this frame.
  ++AliveOfKind(kind);
  tank->weaponMode = row.weaponMode;
  tank->angle = 180;
  tank->targetAngle = 180;
  UnitList.Append(tank);
  tank->OccupyCells();
  if (RandomIntRange(1, 3) == 1 && Settings.speechBox != 0) {
    ShowSpeech(RandomSpeechLine(SPEECH_BIRTH), tank);
    tank->lastSpeechTime = GameMillisecs();
  }
  return 1;
}

float DistanceToNearestRadar(int32_t col, int32_t row) {
  float best = 9999;
  if (!CurrentMap) return best;
  for (int32_t i = 0; i < CurrentMap->RadarCellCount(); ++i) {
    const float d = Distance(static_cast<float>(CurrentMap->RadarCellX(i)),
                             static_cast<float>(CurrentMap->RadarCellY(i)), static_cast<float>(col),
                             static_cast<float>(row));
    if (d < best) best = d;
  }
  return best;
}

void ClearSpawnOrders() {
  SpawnOrderList.Clear();
}

int32_t SpawnOrderCount() {
  return SpawnOrderList.Length();
}

// The wave step after the unit updates: target counters, the queue and the spawn.
void UpdateEnemyWaves() {
  TargetCountPlayer1 = TargetCountPlayer2 = TargetCountTurrets = TargetCountRadar = 0;

  const int32_t now = GameMillisecs();
  if (ActiveEnemies < MaxActiveEnemies && EnemiesToQueue > 0) {
    auto order = std::make_shared<TSpawnOrder>();
    order->time = now;
    ++ActiveEnemies;
    --EnemiesToQueue;
    SpawnOrderList.Append(order);
  }
  for (const auto& order : SpawnOrderList) {
    // Both waits must have passed: an order from 10000 with the last spawn at 12000 is due from
    // 14001. Setting LastSpawnTime holds back the other orders of this pass, and a failed spawn
    // keeps its order to try again on the next.
    if (!(now > order->time + SpawnDelayMs && now > LastSpawnTime + SpawnSpacingMs)) continue;
    if (SpawnEnemy(RandomIntRange(1, 7)) == 1) {
      SpawnOrderList.Remove(order.get());
      LastSpawnTime = now;
    }
  }
}
