/*
 * Moves the foot soldiers from cell to cell and handles their deaths. Each update finds the
 * nearest unit and lets that one distance decide whether the soldier is crushed, flees or strolls.
 * Death goes through the killed flag, set by the soldier himself when crushed or by
 * ExplosionRingsKillSoldiers from outside; his update then leaves blood and debris, draws him once
 * more and removes him from SoldierList. LastScreamTime is shared, so screams are spaced out over
 * the whole crowd.
 */
#include "units/soldiers.h"

#include <memory>

#include "units/mines.h"
#include "units/units.h"

ObjectList<TSoldier> SoldierList;
int32_t LastScreamTime = 0;

namespace {

struct TSoldierMove {
  int32_t dx, dy;  // in cells
  int32_t angle;
};
// Left, right, up, down: the order of the random pick (1..4) and of the flight test.
constexpr TSoldierMove SoldierMoves[4] = {{-1, 0, -90}, {1, 0, 90}, {0, -1, 0}, {0, 1, 180}};

constexpr const char* Screams[3] = {"scream1", "scream2", "scream3"};

// DrivePassableAt is asked with cell numbers one above the 0-based ones: a soldier in column 2
// moving right asks for column 4. The answer fits only a soldier standing on a cell corner, which
// is when Update calls it.
bool CanEnter(int32_t x, int32_t y, const TSoldierMove& move) {
  if (!CurrentMap) return false;
  return CurrentMap->DrivePassableAt(x / CellSize + 1 + move.dx, y / CellSize + 1 + move.dy) == 1;
}

}  // namespace

void TSoldier::Init(int32_t px, int32_t py) {
  x = px;
  y = py;
  image = Resources ? Resources->GetImage("man") : nullptr;
  // A fixed shift for drawing and distances keeps soldiers from all standing on the same spot of
  // their cells; the walk itself uses x and y.
  offsetX = RandomIntRange(16, 32);
  offsetY = RandomIntRange(16, 32);
  // A target equal to the position means standing, so the first update may choose a move.
  targetX = x;
  targetY = y;
  angle = 0;
  frameCount = 9;
  frameMs = 150;
  // Each new soldier restarts the shared clock, so nobody screams in the first 5 seconds after a
  // spawn.
  LastScreamTime = GameMillisecs();
}

void TSoldier::Update() {
  const int32_t now = GameMillisecs();
  const float px = static_cast<float>(x + offsetX);
  const float py = static_cast<float>(y + offsetY);

  // The starting value is also the search limit: with no unit within 1500 px nearest stays null,
  // and the soldier strolls.
  float best = SoldierSearchStart;
  std::shared_ptr<TUnit> nearest;
  for (const auto& unit : UnitList) {
    const float d = Distance(px, py, unit->x - 24, unit->y - 24);
    if (d < best) {
      best = d;
      nearest = unit;
    }
  }
  if (nearest && best <= SoldierCrushDistance) {
    killed = 1;
    nearest->levelScore += 1;
    nearest->bloodTracks += 3;
  }
  if (killed == 1) {
    SpawnFadeSprite(TruncToInt(px), TruncToInt(py), "blood",
                    TruncToInt(static_cast<float>(BloodDecalMs) * ParticleDensity),
                    RandomIntRange(0, 359), RandomRealRange(0.85f, 1.4f));
    // With no unit near, the bits fly straight up.
    const float a = nearest ? nearest->angle : 0.0f;
    SpawnLiveRedDebris(TruncToInt(px + 10 * SinDegrees(a)), TruncToInt(py - 10 * CosDegrees(a)));
  }

  // Stopped time freezes the walk and the animation, but a death is still carried out.
  if (TimeStopActive == 0) {
    // A new direction is chosen only on arrival, so a soldier between two cells finishes his step
    // even when a unit comes near.
    if (targetX == x && targetY == y) {
      if (best >= SoldierFleeDistance) {
        // One direction is tried per update. If it is blocked he stays and tries again next time,
        // with a 1 in 100 chance of turning to a random angle meanwhile.
        const TSoldierMove& move = SoldierMoves[RandomIntRange(1, 4) - 1];
        if (CanEnter(x, y, move)) {
          targetX = x + CellSize * move.dx;
          targetY = y + CellSize * move.dy;
          angle = move.angle;
        } else if (RandomIntRange(0, 99) == 0) {
          angle = RandomIntRange(0, 359);
        }
      } else if (nearest) {
        const bool isPlayer = nearest == Player1Tank || nearest == Player2Tank;
        if (now > LastScreamTime + SCREAM_INTERVAL && isPlayer && RandomIntRange(0, 3) == 0) {
          PlaySound(Screams[RandomIntRange(1, 3) - 1], 0);
          LastScreamTime = now;
        }
        // Starting from the present distance admits only moves that lead further away. With a unit
        // straight to his left, left is ruled out and right gains a full cell; if no open cell is
        // further off he stays put.
        float far = best;
        for (const TSoldierMove& move : SoldierMoves) {
          if (!CanEnter(x, y, move)) continue;
          const float d = Distance(px + static_cast<float>(CellSize * move.dx),
                                   py + static_cast<float>(CellSize * move.dy), nearest->x - 24,
                                   nearest->y - 24);
          if (d > far) {
            targetX = x + CellSize * move.dx;
            targetY = y + CellSize * move.dy;
            far = d;
            angle = move.angle;
          }
        }
      }
      // Moves run along one axis, 1 px per update, so x and y meet the target exactly. With no
      // move chosen both steps are 0.
      stepX = SignInt(targetX - x);
      stepY = SignInt(targetY - y);
    } else {
      x += stepX;
      y += stepY;
    }
    if (now > lastFrameTime + frameMs) {
      frame += 1;
      if (frame >= frameCount) frame = 0;
      lastFrameTime = now;
    }
  }

  Draw();
  if (killed == 1) {
    Remove();
    PlaySound("chvak", 0);
  }
}

void TSoldier::Draw() {
  SetBlendMode(TBlendMode::Alpha);
  SetDrawRotation(static_cast<float>(angle));
  if (ShadowColour) ShadowColour->Apply();
  SetDrawAlpha(0.35f);
  DrawImageAt(image, static_cast<float>(x + offsetX + 5), static_cast<float>(y + offsetY + 5),
              frame);
  if (AmbientColour) AmbientColour->Apply();
  SetDrawAlpha(1);
  DrawImageAt(image, static_cast<float>(x + offsetX), static_cast<float>(y + offsetY), frame);
  SetDrawRotation(0);
}

void TSoldier::Remove() {
  SoldierList.Remove(this);
}

void SpawnSoldier(int32_t x, int32_t y) {
  auto soldier = std::make_shared<TSoldier>();
  soldier->Init(x, y);
  SoldierList.Append(soldier);
}

void PopulateSoldiers() {
  if (Settings.soldiersBox == 0) return;
  for (int32_t i = 0; i < SoldiersPerLevel; ++i) {
    int32_t col = 0, row = 0;
    // No open cell now means none for the remaining soldiers either. Cells are not reserved, so
    // several soldiers may share one.
    if (!PickOpenCell(col, row)) return;
    SpawnSoldier(CellSize * col, CellSize * row);
  }
}

void ExplosionRingsKillSoldiers() {
  for (const auto& effect : EffectList) {
    const auto* ring = dynamic_cast<const TExplosionRing*>(effect.get());
    if (!ring) continue;
    float best = RingSearchStart;
    std::shared_ptr<TSoldier> nearest;
    for (const auto& soldier : SoldierList) {
      const float d = Distance(ring->x, ring->y, static_cast<float>(soldier->x + soldier->offsetX),
                               static_cast<float>(soldier->y + soldier->offsetY));
      if (d < best) {
        best = d;
        nearest = soldier;
      }
    }
    if (!nearest || best >= RingKillDistance) continue;
    // A ring marks at most one soldier per call. One already marked stays in the list until his
    // update, so he can be picked again.
    nearest->killed = 1;
    if (TimeStopActive == 0)
      SpawnBlood(nearest->x + nearest->offsetX, nearest->y + nearest->offsetY);
  }
}

void UpdateSoldiers() {
  for (const auto& soldier : SoldierList) soldier->Update();
}
