/*
 * Builds and runs the neutral guns, which stand still, turn at random and shoot wherever they
 * happen to point. PlaceTurret sets up a gun by kind, positions it and appends it to UnitList.
 * Update replaces the one of TUnit: it spins and fires unless time stands still, then draws. The
 * muzzle flash is started by Fire and faded out by Draw, so its length depends on the frames
 * drawn.
 */
#include "units/turret.h"

#include "units/level_screens.h"
#include "units/unit_internal.h"

namespace {

constexpr int32_t TurretMaxHp = 180;
const char* const NeutralGunCaption = "Neutral Gun";

bool FirstLevel() {
  return ChapterNumber == 1 && LevelNumber == 1;
}

}  // namespace

std::shared_ptr<TTurret> PlaceTurret(const std::string& imageName, int32_t kind, int32_t x,
                                     int32_t y) {
  auto turret = std::make_shared<TTurret>();
  turret->SetupGun(imageName, kind);
  turret->SetPosition(x, y);
  UnitList.Append(turret);
  return turret;
}

void TTurret::SetupGun(const std::string& imageName, int32_t gunKind) {
  kind = gunKind;
  // Any other kind keeps the stats it came with, and Fire launches nothing for it.
  if (kind == TurretParalysing) {
    paralysingShots = 1;
    paralysisMs = 3000;
    bulletRamp = ParalysisRamp;
    maxHp = TurretMaxHp;
    spin = 3.0f;
    reloadMs = 700;
  } else if (kind == TurretRocket) {
    bulletDamage = 10;
    bulletRamp = ParalysisRamp;
    maxHp = TurretMaxHp;
    spin = 1.0f;
    reloadMs = 1000;
  }
  // Must follow the branches above, which set maxHp.
  hp = maxHp;
  angle = static_cast<float>(RandomIntRange(0, 359));
  team = TeamTurrets;
  markerImage = UnitImage("Circle");
  // For a turret hullImage is the fixed base and baseHullImage the turning gun on top;
  // damageImage1 and damageImage2 are the damaged looks of the two in the same order.
  hullImage = UnitImage(imageName + "Base");
  baseHullImage = UnitImage(imageName);
  damageImage1 = UnitImage(imageName + "Base_");
  damageImage2 = UnitImage(imageName + "_");
  gunFlashImage = UnitImage("shadow");
}

void TTurret::SetPosition(int32_t px, int32_t py) {
  TUnit::SetPosition(px, py);
  // The glow is fixed to the spot it was made for, so each new position needs a new one.
  glow = std::make_shared<TGlow>();
  glow->InitFixed(TruncToInt(x - 24), TruncToInt(y - 24), TurretGlowColour, 1.0f);
}

void TTurret::Spin() {
  // A 1 in 130 chance per update to change direction; spinReversed serves as a flag of 0 or 1.
  if (RandomIntRange(1, 130) == 1) spinReversed = spinReversed == 0 ? 1.0f : 0.0f;
  angle += spinReversed == 0 ? spin : -spin;
  // Passing the end snaps to the limit instead of carrying the rest over: 359 plus a spin of 3
  // gives 0, not 2.
  if (angle > 360) angle = 0;
  if (angle < 0) angle = 360;
}

void TTurret::Update() {
  if (TimeStopActive == 0) {
    Spin();
    Fire();
  }
  Draw();
}

void TTurret::Fire() {
  const int32_t now = GameMillisecs();
  if (now - lastShotTime <= reloadMs) return;
  // Set before the coin toss, so a lost toss costs a whole reload and a gun shoots on about every
  // second chance.
  lastShotTime = now;
  if (RandomIntRange(1, 2) != 1) return;
  // Angle 0 points up and 90 right: at 90 the bullet starts 20 px right of the centre with a speed
  // of 10, 0.
  const float a = angle;
  const float cx = x - 24;
  const float cy = y - 24;
  const std::shared_ptr<TUnit> self = shared_from_this();
  if (kind == TurretParalysing) {
    PlaySound("EMP_turret", 0);
    gunFlashAlpha = 0.4f;
    SpawnMuzzleFlash(self, 600, bulletRamp, 24, 34, 1.0f);
    SpawnBullet(TruncToInt(cx + 20 * SinDegrees(a)), TruncToInt(cy - 20 * CosDegrees(a)),
                TruncToInt(10 * SinDegrees(a)), TruncToInt(-10 * CosDegrees(a)), 0.15f, bulletRamp,
                self, 0);
  } else if (kind == TurretRocket) {
    PlaySound("Rocket_snd", -0.3f);
    const float mx = cx + 30 * SinDegrees(a);
    const float my = cy - 30 * CosDegrees(a);
    // Two rockets leave side by side, 10 px to either side of the line of fire: at angle 0 they
    // differ in x, at 90 in y.
    for (const float side : {10.0f, -10.0f})
      SpawnRocket(mx + side * CosDegrees(a), my + side * SinDegrees(a), 4 * SinDegrees(a),
                  -4 * CosDegrees(a), 0.25f, bulletRamp, self, 0.1f, 1.2f, 0.03f);
  }
}

int32_t TTurret::TakeDamage(int32_t amount) {
  // Destroyed once: hits on a wreck still in flight change nothing.
  if (destroyed != 0) return 1;
  hp -= amount;
  // With a maxHp of 180 the damaged images come in at 89 hp; exactly 90 still looks whole.
  if (hp < maxHp / 2) {
    hullImage = damageImage1;
    baseHullImage = damageImage2;
  }
  // The result tells the caller whether the gun is destroyed: 0 while it stands, 1 from the fatal
  // hit on.
  if (hp > 0) return 0;
  destroyed = 1;
  SpawnWreckEffects(x - 24, y - 24, {4, 4.0f}, {3, 3.0f}, 0.5f);
  UnitList.Remove(this);
  return 1;
}

void TTurret::Draw() {
  const float cx = x - 24;
  const float cy = y - 24;
  // Only the game's first level rings the turrets with a marker, to go with the caption from
  // DrawEffects.
  if (FirstLevel()) {
    SetDrawScale(1.3f, 1.3f);
    SetDrawRotation(static_cast<float>(markerSpin));
    SetBlendMode(TBlendMode::Alpha);
    SetDrawAlpha(0.4f);
    ApplyRamp(TurretMarkerColour);
    DrawImageAt(markerImage, cx, cy);
    SetDrawAlpha(1);
    SetDrawScale(1, 1);
    SetDrawRotation(0);
    if (++markerSpin >= 360) markerSpin = 0;
  }
  SetBlendMode(TBlendMode::Alpha);
  ApplyRamp(ShadowColour);
  SetDrawRotation(0);
  SetDrawScale(1, 1);
  SetDrawAlpha(0.35f);
  DrawImageAt(hullImage, cx + 5, cy + 5);
  SetDrawAlpha(1);
  ApplyRamp(WhiteColour);
  DrawImageAt(hullImage, cx, cy);

  // The gun goes over the base with its own rotation; its shadow keeps the same 5 px shift at
  // every angle.
  ApplyRamp(ShadowColour);
  SetDrawRotation(angle);
  SetDrawAlpha(0.35f);
  DrawImageAt(baseHullImage, cx + 5, cy + 5);
  SetDrawAlpha(1);
  ApplyRamp(WhiteColour);
  DrawImageAt(baseHullImage, cx, cy);
  SetDrawAlpha(1);
  SetDrawRotation(0);

  if (gunFlashAlpha != 0) {
    SetBlendMode(TBlendMode::Light);
    // From 0.4 the flash is gone after 14 draws; stopped time holds it at its present strength.
    if (TimeStopActive == 0) gunFlashAlpha -= 0.03f;
    if (gunFlashAlpha < 0) gunFlashAlpha = 0;
    SetDrawAlpha(gunFlashAlpha);
    SetDrawScale(0.6f, 0.6f);
    ApplyRamp(FlashColour);
    DrawImageAt(gunFlashImage, cx + 30 * SinDegrees(angle), cy - 30 * CosDegrees(angle));
    SetBlendMode(TBlendMode::Alpha);
    ApplyRamp(AmbientColour);
    SetDrawAlpha(1);
    SetDrawScale(1, 1);
  }
}

void TTurret::DrawEffects() {
  TUnit::DrawEffects();
  if (!FirstLevel()) return;
  // The width is needed to place the text by its right end, which lies 48 px left of x.
  const int32_t w = MeasureTextWidth(NeutralGunCaption);
  SetDrawColor(255, 255, 255);
  ScreenTextShadowed(NeutralGunCaption, TruncToInt(x - static_cast<float>(w) - 48), TruncToInt(y),
                     0);
}
