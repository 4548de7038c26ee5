/*
 * Takes a bonus from its spawning to its effect and ends the effects that last. A bonus in
 * BonusList draws and ages itself each update, then tests both player tanks; a tank in reach
 * removes it, and its name selects the effect from BonusKinds. Two effects outlive the bonus in
 * shared state: BaseFortified with BaseFortifiedUntil, ended by UpdateBonuses, and TimeStopActive
 * with TimeStopTimer, ended by the timer's update. All times are read from GameMillisecs.
 */
#include "units/bonuses.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "units/mines.h"
#include "units/units.h"

ObjectList<TBonus> BonusList;
int32_t BaseFortifiedUntil = 0;
int32_t TimeStopStart = 0;
std::shared_ptr<TTimeStopTimer> TimeStopTimer;

namespace {

// The comparison is case-sensitive and the table is in lower case, which is why SpawnBonus lowers
// the name first.
const TBonusKind* FindBonusKind(const std::string& name) {
  for (const TBonusKind& kind : BonusKinds)
    if (name == kind.name) return &kind;
  return nullptr;
}

struct TPickupRing {
  float size;
  int32_t ms;
  float sparkSpeed;
};
// Per taker: the first and the second ring.
constexpr TPickupRing PickupRings[2][2] = {
    {{0.2f, 500, 6.0f}, {0.1f, 500, 8.0f}},
    {{0.2f, 450, 5.0f}, {0.1f, 450, 7.0f}},
};

// The eight neighbours, in the order they are walled.
constexpr int32_t NeighbourSteps[8][2] = {{-1, -1}, {0, -1}, {1, -1}, {-1, 0},
                                          {1, 0},   {-1, 1}, {0, 1},  {1, 1}};

void ApplyColour(const ColourRampPtr& ramp) {
  if (ramp) ramp->Apply();
}

// One damaged list serves the whole scan, so a unit standing across several replaced cells, or
// beside two radar tiles, is hit once. Radar tiles survive ReplaceTile, so the scan still finds
// those it has yet to reach. A radar at 5,5 walls the ring from 4,4 to 6,6; neighbours outside the
// grid are ignored.
void WallRadarNeighbours(int32_t kind) {
  if (!CurrentMap) return;
  std::vector<const TUnit*> damaged;
  for (int32_t c = 0; c < CurrentMap->width; ++c) {
    for (int32_t r = 0; r < CurrentMap->height; ++r) {
      const TTile* tile = CurrentMap->TileAt(c, r);
      if (!tile || tile->kind != TileKindRadar) continue;
      for (const auto& step : NeighbourSteps) ReplaceTile(c + step[0], r + step[1], kind, &damaged);
    }
  }
}

}  // namespace

const TBonusKind* BonusKindOf(int32_t number) {
  for (const TBonusKind& kind : BonusKinds)
    if (kind.number == number) return &kind;
  return nullptr;
}

void TBonus::Init(int32_t px, int32_t py, const std::string& name) {
  image = Resources ? Resources->GetImage(name) : nullptr;
  x = px;
  y = py;
  kindName = name;
  birth = GameMillisecs();
  glowImage = UnitImage("Shadow");
}

void TBonus::Update() {
  const int32_t now = GameMillisecs();
  float fade = 0;
  const int32_t age = now - birth;
  const int32_t half = lifeMs / 2;
  // Fade stays 0 for the first half of the life and then climbs to 1. With 20000 ms, half is
  // 10000, so an age of 15000 gives 0.5. The test on half also avoids a division by zero for a
  // very short life.
  if (age > half && half > 0) fade = static_cast<float>(age - half) / static_cast<float>(half);

  SetDrawAlpha(0.2f);
  SetDrawScale(0.6f, 0.6f);
  ApplyColour(BonusGlowColour);
  SetBlendMode(TBlendMode::Light);
  DrawImageAt(glowImage, static_cast<float>(x + 24), static_cast<float>(y + 24), 0);
  SetDrawScale(1, 1);
  SetBlendMode(TBlendMode::Alpha);

  SetDrawAlpha(0.35f - fade);
  ApplyColour(ShadowColour);
  DrawImageAt(image, static_cast<float>(x), static_cast<float>(y), TruncToInt(frame));
  // Back to white, or the picture would be drawn in the shadow's colour.
  SetDrawColor(255, 255, 255);
  SetDrawAlpha(1 - fade);
  DrawImageAt(image, static_cast<float>(x), static_cast<float>(y), TruncToInt(frame));
  SetDrawAlpha(1);

  if (now > lastFrameTime + frameMs) {
    frame += 1;
    lastFrameTime = now;
  }
  // With 30 frames, 29 is the last one shown and 30 wraps to 0.
  if (frame > static_cast<float>(frameCount - 1)) frame = 0;

  // Tested before expiry, so the bonus can still be taken in the update in which its fade reaches
  // 1.
  CheckPickup();
  if (fade >= 1) BonusList.Remove(this);
}

void TBonus::CheckPickup() {
  // Both tests run: two tanks in reach in one frame both take the bonus.
  if (Player1Tank) TakenBy(Player1Tank, true);
  if (Player2Tank) TakenBy(Player2Tank, false);
}

// Reach is a square, not a circle, and its edge is outside. Tank coordinates lie one cell of 48 px
// beyond the cell's corner: a bonus at x = 240 is matched with tank x = 288 and is taken between
// 248 and 328, both excluded.
bool TBonus::TakenBy(const std::shared_ptr<TPlayerTank>& tank, bool firstPlayer) {
  if (std::fabs(tank->x - static_cast<float>(x + 48)) >= BonusPickupRange ||
      std::fabs(tank->y - static_cast<float>(y + 48)) >= BonusPickupRange)
    return false;
  BonusList.Remove(this);
  tank->levelScore += 5;
  for (const TPickupRing& ring : PickupRings[firstPlayer ? 0 : 1])
    SpawnHitRing(static_cast<float>(x + 24), static_cast<float>(y + 24), ring.size, ring.ms, 30,
                 ring.sparkSpeed, FireRamp, 1, 0, 0, 0, nullptr, 0);
  ApplyBonusEffect(kindName, tank);
  // Defend, mines and a starting time stop sound their own.
  if (firstPlayer && kindName != "defend" && kindName != "timestop" && kindName != "mines")
    PlaySound("bonus_pick", 0);
  return true;
}

void SpawnBonus(const std::string& kindName, int32_t x, int32_t y) {
  auto bonus = std::make_shared<TBonus>();
  bonus->Init(x, y, StringToLowerCase(kindName));
  BonusList.Append(bonus);
}

void UpdateBonuses() {
  SetDrawColor(255, 255, 255);
  SetDrawAlpha(1);
  SetBlendMode(TBlendMode::Alpha);
  for (const auto& bonus : BonusList) bonus->Update();
  if (BaseFortified == 1 && BaseFortifiedUntil < GameMillisecs()) UnfortifyBase();
}

void ShieldPlayers(int32_t durationMs) {
  if (Player1Tank) Player1Tank->Shield(durationMs);
  if (Player2Tank) Player2Tank->Shield(durationMs);
}

// Restoring hp alone would leave a changed hull picture on a tank at full health.
void RepairTank(TPlayerTank& tank) {
  tank.hp = tank.maxHp;
  tank.hullImage = tank.baseHullImage;
}

void ApplyBonusEffect(const std::string& kindName, const std::shared_ptr<TPlayerTank>& taker) {
  const TBonusKind* kind = FindBonusKind(kindName);
  if (!kind) return;
  switch (kind->effect) {
    case TBonusEffect::Defend:
      FortifyBase();
      break;
    case TBonusEffect::Strike:
      SpawnBonusBomber(500, 5, 0);
      break;
    // Only requests the change; the tank itself has to act on pendingChange.
    case TBonusEffect::Star:
      if (taker) taker->pendingChange = 1;
      break;
    case TBonusEffect::TimeStop:
      BeginTimeStop(TimeStopBonusMs);
      break;
    case TBonusEffect::Repair:
      if (taker) RepairTank(*taker);
      break;
    case TBonusEffect::Live:
      Lives += 1;
      break;
    // Shields both players, whoever took the bonus, even when there is no taker.
    case TBonusEffect::Nuke:
      SpawnBonusBomber(1600, 1, 1);
      ShieldPlayers(NukeShieldMs);
      break;
    case TBonusEffect::Immortal:
      if (taker) taker->Shield(ImmortalShieldMs);
      break;
    case TBonusEffect::Mines:
      PlaceRandomMines(MinesPerBonus);
      break;
  }
}

// Taking a second one restarts the time rather than adding to it: fortified at 60000 the walls
// last until 80000, and again at 65000 until 85000. The cells are also replaced anew, which
// damages units standing in them again.
void FortifyBase() {
  WallRadarNeighbours(2);
  BaseFortified = 1;
  BaseFortifiedUntil = GameMillisecs() + FortificationMs;
  PlaySound("d-fence", 0);
}

void UnfortifyBase() {
  WallRadarNeighbours(1);
  BaseFortified = 0;
  PlaySound("d-fence", 0);
}

void ReplaceTile(int32_t col, int32_t row, int32_t kind, std::vector<const TUnit*>* damaged) {
  if (!CurrentMap) return;
  TTile* tile = CurrentMap->TileAt(col, row);
  if (!tile || tile->kind == TileKindRadar) return;
  // This shared_ptr keeps the unit alive through TakeDamage, which for an enemy tank may remove it
  // from UnitList.
  if (const std::shared_ptr<TUnit> unit = tile->occupant) {
    const bool before =
        damaged && std::find(damaged->begin(), damaged->end(), unit.get()) != damaged->end();
    if (!before) {
      if (damaged) damaged->push_back(unit.get());
      unit->TakeDamage(100);
    }
  }
  // Assigning to the slot destroys the tile it held, so tile must not be read below this point.
  if (kind == 1) {
    CurrentMap->tiles[col][row] = std::make_unique<TBrickTile>();
  } else {
    CurrentMap->tiles[col][row] = std::make_unique<TBlockTile>();
  }
  const int32_t puffs = RandomIntRange(1, 3);
  for (int32_t i = 0; i < puffs; ++i) {
    const float px = static_cast<float>(CellSize * col + RandomIntRange(10, 30));
    const float py = static_cast<float>(CellSize * row + RandomIntRange(10, 30));
    const float scale = RandomRealRange(0.5f, 0.9f);
    const float growth = RandomRealRange(0.02f, 0.04f);
    SpawnSmoke(px, py, scale, growth, 0, 0, RandomIntRange(2000, 3000), DustRamp, 1, 1, 0);
  }
}

void TTimeStopTimer::Start(int32_t ms) {
  PlaySound("timestop_in", 0);
  durationMs = ms;
  start = GameMillisecs();
  active = 1;
}

void TTimeStopTimer::Update() {
  // The flag that others read and the timer's own flag are cleared together; BeginTimeStop relies
  // on them agreeing.
  if (active == 1 && GameMillisecs() > start + durationMs) {
    active = 0;
    TimeStopActive = 0;
    PlaySound("timestop_out", 0);
  }
}

void CreateTimeStopTimer() {
  TimeStopTimer = std::make_shared<TTimeStopTimer>();
}

void UpdateTimeStopTimer() {
  if (TimeStopTimer) TimeStopTimer->Update();
}

void BeginTimeStop(int32_t durationMs) {
  if (!TimeStopTimer) CreateTimeStopTimer();
  if (TimeStopActive == 0) {
    TimeStopActive = 1;
    TimeStopStart = GameMillisecs();
    TimeStopTimer->Start(durationMs);
  } else {
    // The start stays as it was, so the times add up: a stop of 7000 ms begun at 1000 and
    // lengthened once by 7000 ends after 15000. No starting sound is played for this.
    TimeStopTimer->durationMs += durationMs;
  }
}
