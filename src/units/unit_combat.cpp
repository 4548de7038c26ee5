/*
 * Turns a trigger pull into shots and a hit into damage or a wreck. Fire checks paralysis, reload
 * and facing, picks the MuzzleRows entry for one of four directions and spawns what weaponMode
 * asks for. TakeDamage lowers hp, lets DamageStageImage swap the hull picture and, when hp runs
 * out, calls SpawnWreckEffects once; it leaves the unit in UnitList and returns 1 to its caller.
 */
#include "units/unit_internal.h"

namespace {

// Start offsets from the unit's position and motion by facing 0, 90, 180, 270.
struct TMuzzleRow {
  int32_t singleX, singleY;
  int32_t doubleX[2], doubleY[2];
  float rocketX[2], rocketY[2];
  int32_t motionX, motionY;
  float rocketDirX, rocketDirY;
};
// Offsets are taken from x, y, the lower right corner of the cell, whose centre is 24 less each
// way. At 96, 96 facing 90 the single shot starts at 96, 72, the middle of the right edge.
constexpr TMuzzleRow MuzzleRows[4] = {
    {-24, -48, {-20, -30}, {-48, -48}, {-15, -35}, {-48, -48}, 0, -10, 0, -6},
    {0, -24, {0, 0}, {-20, -30}, {0, 0}, {-15, -35}, 10, 0, 6, 0},
    {-24, 0, {-20, -30}, {0, 0}, {-15, -35}, {0, 0}, 0, 10, 0, 6},
    {-48, -24, {-48, -48}, {-20, -30}, {-48, -48}, {-15, -35}, -10, 0, -6, 0},
};

constexpr float SingleSize = 0.16f;
constexpr float HeavySize = 0.19f;
constexpr float RocketSize = 0.19f;

}  // namespace

// Thresholds run downward so that the lowest one met decides: maxHp 40 with hp 15 passes 30 and 20
// and shows damageImage2. That maximum needs a Setup with at least 4 images. Above the thresholds
// the current hullImage stays, so raising hp does not bring back the undamaged picture.
Image DamageStageImage(const TUnit& unit) {
  Image image = unit.hullImage;
  const int32_t hp = unit.hp;
  switch (unit.maxHp) {
    case 50:
      if (hp <= 40) image = unit.damageImage1;
      if (hp <= 30) image = unit.damageImage2;
      if (hp <= 20) image = unit.damageImage3;
      if (hp <= 10) image = unit.damageImage4;
      break;
    case 40:
      if (hp <= 30) image = unit.damageImage1;
      if (hp <= 20) image = unit.damageImage2;
      if (hp <= 10) image = unit.damageImage3;
      break;
    case 30:
      if (hp <= 20) image = unit.damageImage1;
      if (hp <= 10) image = unit.damageImage2;
      break;
    case 20:
      if (hp <= 10) image = unit.damageImage1;
      break;
    default:
      break;
  }
  return image;
}

void TUnit::Fire() {
  if (paralysed != 0) return;
  const int32_t now = GameMillisecs();
  if (now - lastShotTime <= reloadMs) return;
  // No shot while turning. The remainder matters after a turn up to 360, which Update leaves as
  // angle 0.
  if (angle != static_cast<float>(targetAngle % 360)) return;
  const int32_t facing = TruncToInt(angle) / 90;
  // 45 / 90 is 0, a valid index, so the remainder test is what refuses a slanted angle.
  if (facing < 0 || facing > 3 || TruncToInt(angle) % 90 != 0) return;
  const TMuzzleRow& row = MuzzleRows[facing];
  const std::shared_ptr<TUnit> self = shared_from_this();
  flashAlpha = 0.4f;

  // Run inside the known weapon cases, so an unknown weaponMode does not use up the reload.
  auto shotStart = [&] {
    lastShotTime = now;
    if (playsShotSounds != 0) PlaySound("Shoot1", 0);
    SpawnMuzzleFlash(self, 500, MuzzleColour, 24, 34, 1.0f);
  };
  auto bullet = [&](int32_t ox, int32_t oy, float size) {
    SpawnBullet(TruncToInt(x + static_cast<float>(ox)), TruncToInt(y + static_cast<float>(oy)),
                row.motionX, row.motionY, size, bulletRamp, self, 1);
  };

  switch (weaponMode) {
    case WeaponSingle:
      shotStart();
      bullet(row.singleX, row.singleY, SingleSize);
      break;
    case WeaponDouble:
      shotStart();
      bullet(row.doubleX[0], row.doubleY[0], SingleSize);
      bullet(row.doubleX[1], row.doubleY[1], SingleSize);
      break;
    case WeaponHeavy:
      shotStart();
      bullet(row.singleX, row.singleY, HeavySize);
      break;
    case WeaponRockets:
      // At reloadMs 400 the pair waits for more than 1200 ms, so at the fastest rate it joins
      // every third bullet.
      if (now - lastRocketTime > 3 * reloadMs) {
        lastRocketTime = now;
        if (playsShotSounds != 0) PlaySound("Rocket_snd", 0);
        for (int32_t i = 0; i < 2; ++i)
          SpawnRocket(x + row.rocketX[i], y + row.rocketY[i], row.rocketDirX, row.rocketDirY,
                      RocketSize, bulletRamp, self, 0.6f, 1.4f, 0.02f);
      }
      shotStart();
      bullet(row.singleX, row.singleY, SingleSize);
      break;
    default:
      break;
  }
}

// What a destroyed tank or turret leaves: debris, two rings, two fireballs, a shake, the
// explosion sound and a crater. The freezing kinds outside a time stop, the live ones inside it.
void SpawnWreckEffects(float cx, float cy, TFireballPuffs first, TFireballPuffs second,
                       float soundOffset) {
  if (TimeStopActive == 0) {
    SpawnWreckDebris(TruncToInt(cx), TruncToInt(cy));
    SpawnExplosionRing(cx, cy, 0.1f, 700, 30, 10.0f, FireRamp, 1, 0, 1, 0, nullptr, 1);
    SpawnExplosionRing(cx, cy, 0.02f, 1100, 50, 7.0f, FireRamp, 0, 1, 1, 0, nullptr, 1);
    SpawnFireball(cx, cy, first.count, first.scale, 0, FireballColour, 2);
    SpawnFireball(cx, cy, second.count, second.scale, 0, FireballColour, 1);
  } else {
    SpawnLiveWreckDebris(TruncToInt(cx), TruncToInt(cy));
    SpawnHitRing(cx, cy, 0.1f, 700, 30, 10.0f, FireRamp, 1, 0, 1, 0, nullptr, 1);
    SpawnHitRing(cx, cy, 0.02f, 1100, 50, 7.0f, FireRamp, 0, 1, 1, 0, nullptr, 1);
    SpawnLiveFireball(cx, cy, first.count, first.scale, 0, FireballColour, 2);
    SpawnLiveFireball(cx, cy, second.count, second.scale, 0, FireballColour, 1);
  }
  StartScreenShake(7, 500);
  PlaySound("Explode2", soundOffset);
  // At the lowest effects detail the crater's life has no finite value: it is left out.
  if (ParticleDensity > 0) {
    const char* crater = RandomIntRange(0, 1) == 0 ? "voronka" : "voronka2";
    SpawnFadeSprite(TruncToInt(cx), TruncToInt(cy), crater, TruncToInt(180000.0f / ParticleDensity),
                    RandomIntRange(0, 43), 1.0f);
  }
}

// Returns 1 only from the call that destroys the unit, so a caller can count the kill once;
// setting destroyed makes later calls return 0.
int32_t TUnit::TakeDamage(int32_t amount) {
  // Destroyed once: later hits on the wreck, or on a unit out of play, change nothing.
  if (destroyed != 0 || !UnitList.Contains(this)) return 0;
  hp -= amount;
  hullImage = DamageStageImage(*this);
  if (hp > 0) return 0;
  destroyed = 1;

  SpawnWreckEffects(x - 24, y - 24, {4, 3.0f}, {4, 3.0f}, 0);
  return 1;
}
