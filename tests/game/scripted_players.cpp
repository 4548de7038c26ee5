#include "game/scripted_players.h"

#include <algorithm>
#include <cstdlib>

#include "effects/effect_types.h"
#include "map/map.h"
#include "platform/input.h"
#include "platform/test_hooks.h"
#include "units/bonuses.h"

namespace gametest {

namespace {

bool StopsPlayerShot(int32_t x, int32_t y) {
  const TTile* tile = CurrentMap->TileAt(x, y);
  if (tile == nullptr) return true;
  return tile->kind == TileKindBlock || tile->kind == TileKindBrick || tile->kind == TileKindRadar;
}

bool IsBrick(int32_t x, int32_t y) {
  const TTile* tile = CurrentMap->TileAt(x, y);
  return tile != nullptr && tile->kind == TileKindBrick;
}

bool DriveOpen(int32_t x, int32_t y) {
  return CurrentMap->DrivePassableAt(x + 1, y + 1) != 0;
}

// An enemy's cell by its centre, so that a tank halfway through a move counts where it mostly is.
int32_t EnemyCell(float px) {
  return static_cast<int32_t>((px - 24.0f) / 48.0f);
}

bool AtRest(const TUnit& tank) {
  return tank.destX == tank.x && tank.destY == tank.y;
}

// A careful player keeps out of the way of guns: the cells an enemy tank or a rocket turret
// faces, up to the first wall, cost the path finder as much as a brick to shoot through.
void AvoidLinesOfFire() {
  constexpr int32_t Penalty = 150;
  for (const auto& unit : UnitList) {
    if (unit->hp <= 0) continue;
    if (unit->team != TeamEnemies && !(unit->team == TeamTurrets && unit->kind == 1)) continue;
    const int32_t facing = static_cast<int32_t>(unit->angle + 45.0f) % 360 / 90;
    constexpr int32_t dxs[] = {0, 1, 0, -1}, dys[] = {-1, 0, 1, 0};
    const int32_t ux = EnemyCell(unit->x), uy = EnemyCell(unit->y);
    for (int32_t cx = ux + dxs[facing], cy = uy + dys[facing];
         mapfile::InGrid0(cx, cy) && !StopsPlayerShot(cx, cy); cx += dxs[facing], cy += dys[facing])
      if (TNode* node = PathFinder->GetNode(cx, cy); node != nullptr && node->cost < ImpassableCost)
        node->cost = std::min(node->cost + Penalty, ImpassableCost - 1);
  }
}

// Fills path with the path finder's way from the tank's cell to (col, row), as an enemy asks.
bool FindWay(const TUnit& tank, int32_t col, int32_t row, TPathResult& path) {
  if (!PathFinder) return false;
  PathFinder->Reset();
  PathFinder->LinkNodes();
  AvoidLinesOfFire();
  path.pathStartCol = static_cast<float>(CellOf(tank.x));
  path.pathStartRow = static_cast<float>(CellOf(tank.y));
  path.pathGoalCol = static_cast<float>(col);
  path.pathGoalRow = static_cast<float>(row);
  PathFinder->FindPath(path);
  return path.pathStatus == PathStatusFound && path.pathLength > 0;
}

}  // namespace

int32_t CellOf(float px) {
  return static_cast<int32_t>(px / 48.0f) - 1;
}

const TScriptedPlayer::THeading TScriptedPlayer::Headings[4] = {
    {VkUp, 0, 0, -1}, {VkRight, 90, 1, 0}, {VkDown, 180, 0, 1}, {VkLeft, 270, -1, 0}};

void TScriptedPlayer::Step() {
  ++frame_;
  std::vector<int32_t> want;
  if (Player1Tank && Player1Tank->hp > 0 && CurrentMap) Decide(*Player1Tank, want);
  for (int32_t key : held_)
    if (std::find(want.begin(), want.end(), key) == want.end()) InjectKeyUp(key);
  for (int32_t key : want)
    if (std::find(held_.begin(), held_.end(), key) == held_.end()) InjectKeyDown(key);
  held_ = want;
}

void TScriptedPlayer::SetHome(int32_t col, int32_t row) {
  homeCol_ = col;
  homeRow_ = row;
}

bool TScriptedPlayer::Facing(const TUnit& tank, const THeading& heading) {
  return static_cast<int32_t>(tank.angle) % 360 == heading.angle;
}

bool TScriptedPlayer::AimAtEnemyInLine(const TUnit& tank, std::vector<int32_t>& want) {
  const int32_t x = CellOf(tank.x), y = CellOf(tank.y);
  // The heading from (x, y) to an enemy at (ex, ey) when it stands in line with no wall between.
  auto clearLine = [&](int32_t ex, int32_t ey) -> const THeading* {
    if (x != ex && y != ey) return nullptr;
    for (const THeading& h : Headings) {
      if ((ex - x) * h.dx < 0 || (ey - y) * h.dy < 0) continue;
      if ((ex - x) * h.dx + (ey - y) * h.dy <= 0) continue;
      for (int32_t cx = x + h.dx, cy = y + h.dy; cx != ex || cy != ey; cx += h.dx, cy += h.dy)
        if (StopsPlayerShot(cx, cy)) return nullptr;
      return &h;
    }
    return nullptr;
  };
  const THeading* aim = nullptr;
  int32_t aimDistance = 1 << 20;
  for (const auto& unit : UnitList) {
    if (unit->team != TeamEnemies || unit->hp <= 0) continue;
    const int32_t ex = EnemyCell(unit->x), ey = EnemyCell(unit->y);
    const int32_t distance = std::abs(ex - x) + std::abs(ey - y);
    if (const THeading* h = clearLine(ex, ey); h != nullptr && distance < aimDistance) {
      aim = h;
      aimDistance = distance;
    }
  }
  if (aim == nullptr) return false;
  want.push_back(Facing(tank, *aim) ? VkSpace : aim->key);
  return true;
}

int32_t TScriptedPlayer::StepsTo(const TUnit& tank, int32_t col, int32_t row) {
  TPathResult path;
  return FindWay(tank, col, row, path) ? path.pathLength : -1;
}

bool TScriptedPlayer::DriveTowards(const TUnit& tank, int32_t col, int32_t row, TRoute route,
                                   std::vector<int32_t>& want) {
  const int32_t x = CellOf(tank.x), y = CellOf(tank.y);
  if (x == col && y == row) return false;
  const THeading* step = nullptr;
  TPathResult path;
  if (route == TRoute::PathFinder && FindWay(tank, col, row, path)) {
    for (const THeading& h : Headings)
      if (path.PathStepX(0) == x + h.dx && path.PathStepY(0) == y + h.dy) step = &h;
  } else {
    // Straight back, or no way the path finder knows (the goal is held): the first open cell
    // that gets closer.
    for (const THeading& h : Headings) {
      const bool closer = (col - x) * h.dx > 0 || (row - y) * h.dy > 0;
      if (closer && DriveOpen(x + h.dx, y + h.dy)) {
        step = &h;
        break;
      }
    }
  }
  if (step == nullptr) return false;
  if (Facing(tank, *step) && IsBrick(x + step->dx, y + step->dy))
    want.push_back(VkSpace);
  else
    want.push_back(step->key);
  return true;
}

const TScriptedPlayer::THeading& TScriptedPlayer::LongestLane(int32_t col, int32_t row) {
  const THeading* face = &Headings[0];
  int32_t longest = -1;
  for (const THeading& h : Headings) {
    int32_t length = 0;
    for (int32_t cx = col + h.dx, cy = row + h.dy;
         mapfile::InGrid0(cx, cy) && !StopsPlayerShot(cx, cy); cx += h.dx, cy += h.dy)
      ++length;
    if (length > longest) longest = length, face = &h;
  }
  return *face;
}

void TDefender::Decide(const TUnit& tank, std::vector<int32_t>& want) {
  if (AimAtEnemyInLine(tank, want) || !AtRest(tank)) return;
  const int32_t x = CellOf(tank.x), y = CellOf(tank.y);
  // Away from home (a step out, or pushed): straight back.
  if (x != homeCol_ || y != homeRow_) {
    DriveTowards(tank, homeCol_, homeRow_, TRoute::Straight, want);
    return;
  }
  const THeading& face = LongestLane(x, y);
  if (!Facing(tank, face)) {
    want.push_back(face.key);
    return;
  }
  // A tank that sits still by the base counts as camping, and then the enemy drives at random
  // instead of coming to the gate: step out along the lane now and then (and come back).
  if (frame_ - lastShuffle_ > ShuffleFrames && DriveOpen(x + face.dx, y + face.dy)) {
    lastShuffle_ = frame_;
    want.push_back(face.key);
  }
}

void THunter::Decide(const TUnit& tank, std::vector<int32_t>& want) {
  if (AimAtEnemyInLine(tank, want) || !AtRest(tank)) return;
  if (BaseAlarm == nullptr || BaseAlarm->active == 0) {
    // A bonus close by is worth a detour.
    for (const auto& bonus : BonusList) {
      const int32_t steps = StepsTo(tank, bonus->x / 48, bonus->y / 48);
      if (steps >= 0 && steps <= BonusDetourSteps &&
          DriveTowards(tank, bonus->x / 48, bonus->y / 48, TRoute::PathFinder, want))
        return;
    }
    // The nearest enemy by the way there; an enemy's own cell can be barred near the end of its
    // path, so a cell beside it will do.
    int32_t bestSteps = 1 << 20, goalCol = -1, goalRow = -1;
    for (const auto& unit : UnitList) {
      if (unit->team != TeamEnemies || unit->hp <= 0) continue;
      const int32_t ex = EnemyCell(unit->x), ey = EnemyCell(unit->y);
      for (int32_t i = -1; i < 4; ++i) {
        const int32_t cx = i < 0 ? ex : ex + Headings[i].dx;
        const int32_t cy = i < 0 ? ey : ey + Headings[i].dy;
        if (!mapfile::InGrid0(cx, cy)) continue;
        const int32_t steps = StepsTo(tank, cx, cy);
        if (steps < 0) continue;
        if (steps < bestSteps) bestSteps = steps, goalCol = cx, goalRow = cy;
        break;
      }
    }
    if (goalCol >= 0 && DriveTowards(tank, goalCol, goalRow, TRoute::PathFinder, want)) return;
  }
  // The base is threatened, or nothing to hunt: back to the door and watch the longest lane.
  if (DriveTowards(tank, homeCol_, homeRow_, TRoute::PathFinder, want)) return;
  const THeading& face = LongestLane(homeCol_, homeRow_);
  if (!Facing(tank, face)) want.push_back(face.key);
}

}  // namespace gametest
