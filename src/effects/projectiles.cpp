/*
 * Flies bullets and rockets and settles what they strike. The spawn functions fill BulletList and
 * RocketList; each Update asks DecideHit about the cell at the current position, acts on the
 * answer, and only then moves, so a new position is judged one frame later. DecideHit changes the
 * tile but leaves units alone: damage goes through CreditAndDamage, and paralysis is set by the
 * bullet. A shot that ends on a hit flags itself dead and returns without drawing.
 */
#include <algorithm>

#include "effects/effects.h"
#include "units/units.h"

ObjectList<TBullet> BulletList;
ObjectList<TRocket> RocketList;

namespace {

// Pixel limits for both kinds of shot; one that leaves them without a hit is flagged dead.
constexpr float BoundLeft = -100, BoundRight = 1224, BoundTop = -100, BoundBottom = 900;

// Pass means the cell lets shots through. FliesOn means the cell was tested and its tile struck,
// but the unit there is missed or spared. Both let the shot carry on.
enum class THitKind { Pass, Radar, TileGone, TileStands, FliesOn, Damage, Paralyse };

struct THit {
  THitKind kind = THitKind::Pass;
  // Set only for Damage and Paralyse, null for every other kind.
  std::shared_ptr<TUnit> victim;
};

// What the cell under a projectile does with it; the tile has already taken its damage.
THit DecideHit(float x, float y, int32_t damage, const std::shared_ptr<TUnit>& owner,
               bool canParalyse) {
  // Cells are 48 px and counted from 0 here, while ShotPassableAt is given numbers one higher. A
  // shot at (100, 50) is in column 2, row 1, and asks about (3, 2).
  const int32_t col = TruncToInt(x / 48);
  const int32_t row = TruncToInt(y / 48);
  if (!CurrentMap || CurrentMap->ShotPassableAt(col + 1, row + 1) != 0) return {};
  // Shots live on beyond the map edge, so the cell is clamped to keep this lookup inside the map.
  const TTile* edge =
      CurrentMap->TileAt(std::clamp(col, 0, MapWidth - 1), std::clamp(row, 0, MapHeight - 1));
  // Has to come before HitTile: a player team's shot stops at a radar tile without damaging it.
  if (edge && edge->kind == TileKindRadar && owner && owner->team == TeamPlayers)
    return {THitKind::Radar, nullptr};
  // This call deals the tile damage as well as answering, so make it just once per decision. Any
  // result but 1 ends the shot here, before an occupant is looked at.
  if (CurrentMap->HitTile(col, row, damage) != 1) return {THitKind::TileGone, nullptr};
  const TTile* tile = CurrentMap->TileAt(col, row);
  std::shared_ptr<TUnit> victim = tile ? tile->occupant : nullptr;
  if (!victim) return {THitKind::TileStands, nullptr};
  // The unit's centre is taken 24 px up and left of its x and y. With the centre at (100, 100), a
  // shot at (120, 110) is about 22.4 px away and counts, while one at (124, 100) is exactly 24
  // away and flies on.
  if (Distance(victim->x - 24, victim->y - 24, x, y) >= HitRadius && victim != owner)
    return {THitKind::FliesOn, nullptr};
  // Shooters, team mates and shielded units are flown past, not hit. A shot without an owner
  // treats every unshielded unit as a foe.
  const bool foe =
      victim != owner && (!owner || victim->team != owner->team) && victim->shielded == 0;
  const int32_t paralysing = owner ? owner->paralysingShots : 0;
  // A shooter with paralysing shots deals no damage with them. When the caller cannot paralyse, as
  // with rockets, such a shot falls through and flies on.
  if (foe && paralysing == 0) return {THitKind::Damage, victim};
  if (foe && paralysing == 1 && canParalyse) return {THitKind::Paralyse, victim};
  return {THitKind::FliesOn, nullptr};
}

struct TKillCredit {
  int32_t kind;
  int32_t points;
  // Points at the TUnit counter to raise, so one loop serves every row. A victim kind without a
  // row earns neither count nor score.
  int32_t TUnit::*counter;
};
constexpr TKillCredit KillCredits[] = {
    {1, 15, &TUnit::killsKind1},
    {2, 10, &TUnit::killsKind2},
    {3, 20, &TUnit::killsKind3},
};

// A unit that has left UnitList takes no more damage.
void CreditAndDamage(const std::shared_ptr<TUnit>& owner, const std::shared_ptr<TUnit>& victim,
                     int32_t damage) {
  // Also keeps a kill from being credited again when another shot reaches a unit already at 0 hp.
  if (victim->hp <= 0 || !UnitList.Contains(victim.get())) return;
  // The kill is worked out before TakeDamage runs: 30 hp against 30 damage is credited, 31 hp is
  // not.
  if (owner && victim->hp - damage <= 0) {
    for (const TKillCredit& credit : KillCredits) {
      if (credit.kind != victim->kind) continue;
      owner.get()->*credit.counter += 1;
      owner->levelScore += credit.points;
    }
  }
  victim->TakeDamage(damage);
}

// Players' shots keep flying through a time stop; all others, ownerless ones included, hang still.
bool Frozen(const std::shared_ptr<TUnit>& owner) {
  return TimeStopActive != 0 && !(owner && owner->IsPlayer());
}

bool OutOfBounds(float x, float y) {
  return x > BoundRight || y > BoundBottom || y < BoundTop || x < BoundLeft;
}

// A null ramp leaves the current drawing colour as it is.
void ApplyColour(const ColourRampPtr& ramp) {
  if (ramp) ramp->Apply();
}

}  // namespace

void SpawnSparkBurst(float x, float y, const ColourRampPtr& colour) {
  SpawnHitRing(x, y, 0.12f, 300, 10, 10.0f, colour, 0, 1, 0, 0, nullptr, 0);
}

// Bullets.

TBullet::TBullet()
    : circImage(UnitImage("Circ")),
      shadowImage(UnitImage("Shadow")),
      bulletImage(UnitImage("bullet")),
      spriteScale(RandomRealRange(0.8f, 1.1f)) {}

void TBullet::Init(float px, float py, float pdx, float pdy, float bulletSize,
                   const ColourRampPtr& ramp, const std::shared_ptr<TUnit>& shooter,
                   int32_t sprite) {
  owner = shooter;
  // The angle only turns the sprite and places its smoke; the flight itself follows dx and dy.
  angle = shooter ? TruncToInt(shooter->angle) : 0;
  x = px, y = py, dx = pdx, dy = pdy;
  // Trail circles lie 0.3 of a frame's motion apart, so a full trail of 20 steps reaches back six
  // frames.
  trailStepX = dx * 0.3f;
  trailStepY = dy * 0.3f;
  colour = ramp;
  size = bulletSize;
  // Read once at firing, so later changes to the shooter's bulletDamage do not reach shots in
  // flight. Without a shooter the damage is 0.
  damage = shooter ? shooter->bulletDamage : 0;
  spriteShot = sprite;
}

void SpawnBullet(int32_t x, int32_t y, int32_t dx, int32_t dy, float size,
                 const ColourRampPtr& colour, const std::shared_ptr<TUnit>& owner,
                 int32_t spriteShot) {
  auto bullet = std::make_shared<TBullet>();
  bullet->Init(static_cast<float>(x), static_cast<float>(y), static_cast<float>(dx),
               static_cast<float>(dy), size, colour, owner, spriteShot);
  BulletList.Append(bullet);
}

void TBullet::Update() {
  // A frozen bullet skips both the hit test and the move, but still animates and draws.
  if (!Frozen(owner)) {
    const THit hit = DecideHit(x, y, damage, owner, true);
    switch (hit.kind) {
      case THitKind::Pass:
      case THitKind::FliesOn:
        break;
      case THitKind::Radar:
        dead = 1;
        SpawnSparkBurst(x, y, colour);
        return;
      case THitKind::TileGone:
        dead = 1;
        return;
      case THitKind::TileStands:
        dead = 1;
        SpawnSparkBurst(x, y, colour);
        SpawnSmoke(x, y, 0.8f, 0.03f, 0, 0, 2500, DustRamp, 1, 1, 0);
        return;
      case THitKind::Damage:
        dead = 1;
        SpawnSparkBurst(x, y, colour);
        CreditAndDamage(owner, hit.victim, damage);
        return;
      // The owner is not null here, because DecideHit gives this answer only for a shooter whose
      // paralysingShots is 1.
      case THitKind::Paralyse:
        dead = 1;
        SpawnSparkBurst(x, y, ParalysisRamp);
        hit.victim->paralysed = 1;
        hit.victim->paralysisStart = GameMillisecs();
        hit.victim->paralysisMs = owner->paralysisMs;
        SpawnParalyzeEffect(hit.victim);
        return;
    }
    x += dx;
    y += dy;
  }
  const uint32_t now = MillisecondClock();
  // Unsigned subtraction keeps the elapsed time right even when the clock wraps past its maximum.
  if (now - lastFrameTime > static_cast<uint32_t>(frameMs)) {
    frame += 1;
    if (frame >= frameCount) frame = 0;
    lastFrameTime = now;
  }
  Draw();
  if (OutOfBounds(x, y)) dead = 1;
}

void TBullet::Draw() {
  const float a = static_cast<float>(angle);
  if (spriteShot == 1) {
    // Two puffs a frame, 5 and 7 px behind the sprite. At angle 0 the bullet points up, so they
    // start straight below it.
    for (float back : {5.0f, 7.0f})
      SpawnSmoke(x - back * SinDegrees(a), y + back * CosDegrees(a), 0.15f, 0.01f, 0, 0, 600,
                 BulletSmokeRamp, 1, 1, 0);
  }
  SetBlendMode(TBlendMode::Light);
  SetDrawAlpha(0.2f);
  SetDrawScale(0.5f, 0.5f);
  ApplyColour(FlashColour);
  DrawImageAt(shadowImage, x, y);
  if (spriteShot == 1) {
    SetDrawAlpha(1);
    SetDrawScale(spriteScale, spriteScale);
    SetDrawRotation(a);
    SetDrawColor(255, 255, 255);
    DrawImageAt(bulletImage, x, y, frame);
    SetDrawRotation(0);
    SetDrawScale(1, 1);
    return;
  }
  const float length = static_cast<float>(trailLength);
  // Runs from the far end of the trail to the head, so the brightest and largest circle lands on
  // top. With length 20 and count 3, i goes from 17 to 20: alpha from 0.85 to 1, and k from 3 to 0
  // steps back.
  for (int32_t i = trailLength - trailCount; i <= trailLength; ++i) {
    const int32_t k = trailLength - i;
    if (colour) colour->Interpolate(k, trailLength);
    const float s = trailLength > 0 ? size / length * static_cast<float>(i) : 0.0f;
    const float px = x - static_cast<float>(k) * trailStepX;
    const float py = y - static_cast<float>(k) * trailStepY;
    SetDrawAlpha(trailLength > 0 ? static_cast<float>(i) / length : 1.0f);
    SetDrawScale(s, s);
    DrawImageAt(circImage, px, py);
    // A fainter second circle at twice the size gives each point a halo.
    SetDrawAlpha(0.4f);
    SetDrawScale(2 * s, 2 * s);
    DrawImageAt(circImage, px, py);
  }
  SetDrawScale(1, 1);
  SetDrawAlpha(1);
  SetDrawRotation(0);
  // Grows one step per drawn frame, so the trail of a new bullet does not reach back past where it
  // was fired.
  trailCount = std::min(trailCount + 1, trailLength);
}

// Rockets.

TRocket::TRocket() : rocketImage(UnitImage("rocket")), flameImage(UnitImage("rocket_fire")) {}

void TRocket::Init(float px, float py, float pdirX, float pdirY, float rocketSize,
                   const ColourRampPtr& ramp, const std::shared_ptr<TUnit>& shooter,
                   float startSpeed, float topSpeed, float acceleration) {
  x = px, y = py, dirX = pdirX, dirY = pdirY;
  size = rocketSize;
  colour = ramp;
  owner = shooter;
  speed = startSpeed;
  maxSpeed = topSpeed;
  accel = acceleration;
  damage = shooter ? shooter->bulletDamage : 0;
  angle = shooter ? TruncToInt(shooter->angle) : 0;
}

void SpawnRocket(float x, float y, float dirX, float dirY, float size, const ColourRampPtr& colour,
                 const std::shared_ptr<TUnit>& owner, float speed, float maxSpeed, float accel) {
  auto rocket = std::make_shared<TRocket>();
  rocket->Init(x, y, dirX, dirY, size, colour, owner, speed, maxSpeed, accel);
  RocketList.Append(rocket);
}

void TRocket::Update() {
  const bool frozen = Frozen(owner);
  if (!frozen) {
    // Passing false rules out Paralyse, so that case below is there only to complete the switch.
    const THit hit = DecideHit(x, y, damage, owner, false);
    switch (hit.kind) {
      case THitKind::Pass:
      case THitKind::FliesOn:
      case THitKind::Paralyse:
        break;
      case THitKind::Radar:
      case THitKind::TileStands:
        dead = 1;
        SpawnLiveFireball(x, y, 2, 0.5f, 0, FireballColour, 0);
        SpawnLiveRedDebris(TruncToInt(x), TruncToInt(y));
        return;
      case THitKind::TileGone:
        dead = 1;
        return;
      case THitKind::Damage:
        dead = 1;
        SpawnLiveFireball(x, y, 2, 0.5f, 0, FireballColour, 0);
        SpawnSparkBurst(x, y, colour);
        CreditAndDamage(owner, hit.victim, damage);
        return;
    }
    // Moves at the current speed before raising it: from 2 with accel 0.5 and maxSpeed 3, the
    // steps are 2, 2.5, 3, 3.
    x += dirX * speed;
    y += dirY * speed;
    speed = std::min(speed + accel, maxSpeed);
  }
  const bool playerOwned = owner && owner->IsPlayer();
  // Smoke follows the same rule as flight: a player's rocket smokes on through a time stop, with
  // puffs told to ignore it. At most one puff starts per 20 ms of game time.
  if ((playerOwned || TimeStopActive == 0) && lastSmokeTime + 20 < GameMillisecs()) {
    const float a = static_cast<float>(angle);
    const float s = SinDegrees(a);
    const float c = CosDegrees(a);
    // Starts 10 px behind the rocket and drifts backward at 2; at angle 0 that is (x, y + 10)
    // moving by (0, 2).
    SpawnSmoke(x - 10 * s, y + 10 * c, 0.1f, 0.02f, -2 * s, 2 * c, 600, RocketSmokeRamp,
               playerOwned ? 1 : 0, 1, 0);
    lastSmokeTime = GameMillisecs();
  }
  Draw();
  if (OutOfBounds(x, y)) dead = 1;
}

void TRocket::Draw() {
  SetBlendMode(TBlendMode::Alpha);
  ApplyColour(ShadowColour);
  SetDrawScale(0.3f, 0.3f);
  // Rotation and scale stay set for the shadow, the body and the flame, which keeps the three
  // aligned; they are reset only at the end.
  SetDrawRotation(static_cast<float>(angle));
  SetDrawAlpha(0.4f);
  DrawImageAt(rocketImage, x + 10, y + 10);
  ApplyColour(FireballColour);
  SetDrawAlpha(1);
  DrawImageAt(rocketImage, x, y);
  SetBlendMode(TBlendMode::Light);
  DrawImageAt(flameImage, x, y);
  SetDrawScale(1, 1);
  SetDrawAlpha(1);
  SetDrawRotation(0);
}

// The puff joins EffectList and is drawn from there, not at the moment of this call, so callers
// may spawn smoke in the middle of their own drawing.
void SpawnSmoke(float x, float y, float scale, float growth, float dx, float dy, int32_t lifeMs,
                const ColourRampPtr& ramp, int32_t ignoresTimeStop, int32_t jitter,
                int32_t additive) {
  auto smoke = std::make_shared<TSmoke>();
  smoke->Init(x, y, scale, growth, dx, dy, lifeMs, ramp, ignoresTimeStop, jitter, additive);
  EffectList.Append(smoke);
}
