/*
 * Runs a player's tank from controls to drawing, and turns its death into a lost life. Update
 * applies a pending upgrade or reset, reads the controls and samples the position before
 * TUnit::Update does the shared unit work; dust, smoke and engine sound follow from the result. On
 * death TakeDamage keeps the same object, sends it back to its respawn point under a new shield
 * and leaves the loss of upgrades to the next Update through pendingChange. Lives is one pool for
 * both players, while each upgrade level is a global found by comparing this with Player1Tank and
 * Player2Tank.
 */
#include "units/unit_internal.h"

namespace {

bool FirstLevelOfGame() {
  return ChapterNumber == 1 && LevelNumber == 1;
}

bool JoyHeld(const std::function<bool(int32_t, int32_t)>& query, int32_t port) {
  return query && query(port, 0);
}

// Handed out by reference for a tank that is neither player's; it is zeroed at each request, so
// nothing written to it lasts.
int32_t NoUpgradeLevel = 0;

}  // namespace

// TBlinkTimer.

void TBlinkTimer::Start(int32_t newPeriodMs, int32_t newDurationMs) {
  // Leaves active alone: callers raise it themselves, as Attach and Shield do.
  periodMs = newPeriodMs;
  durationMs = newDurationMs;
  startTime = GameMillisecs();
}

void TBlinkTimer::Update() {
  if (active == 0) {
    pulse = 1;
    return;
  }
  const int32_t now = GameMillisecs();
  if (TimeStopActive == 0 && now > startTime + durationMs) active = 0;
  // While time stands still the start moves along with the clock, so a running timer has its full
  // duration again once time resumes.
  if (TimeStopActive != 0) startTime = now;
  if (now > periodStart + periodMs) periodStart = now;
  const int32_t t = now - periodStart;
  const float period = static_cast<float>(periodMs);
  if (periodMs != 0) {
    // Rises from 0 to 0.5 and falls back: with a period of 1000 ms, pulse is 0.25 at 250 ms, 0.5
    // at 500 ms and 0.25 again at 750 ms.
    pulse = t < periodMs / 2 ? static_cast<float>(t) / period : 1 - static_cast<float>(t) / period;
  }
  // Doubling the duration makes fade run from 1 to only 0.5 by the time the timer ends;
  // DrawEffects subtracts its own offsets from that.
  if (durationMs != 0)
    fade = 1 - static_cast<float>(now - startTime) / (2.0f * static_cast<float>(durationMs));
}

// TPlayerTank.

TPlayerTank::TPlayerTank() {
  team = TeamPlayers;
  shielded = 1;
  playsShotSounds = 1;
  shieldImage = UnitImage("Cupol");
  markerImage = UnitImage("Circle");
}

// Kept out of the constructor because shared_from_this works only once a shared_ptr owns the tank.
// The first level of the game starts no shield timer here.
void TPlayerTank::Attach() {
  engineChannel = CueSound("Engine", 0);
  shieldGlow = std::make_shared<TGlow>();
  shieldGlow->InitFollow(shared_from_this(), ShieldGlowColour, 1.2f);
  if (!FirstLevelOfGame()) {
    shieldTimer.Start(1000, ShieldMsOnStart);
    shieldTimer.active = 1;
  }
}

void TPlayerTank::Shield(int32_t durationMs) {
  shielded = 1;
  shieldTimer.Start(1000, durationMs);
  shieldTimer.active = 1;
}

void TPlayerTank::SetKeys(int32_t left, int32_t right, int32_t up, int32_t down, int32_t fire) {
  keyLeft = left;
  keyRight = right;
  keyUp = up;
  keyDown = down;
  keyFire = fire;
}

void TPlayerTank::UseJoystick() {
  joystickControl = 1;
}

int32_t& TPlayerTank::UpgradeLevelOfThis() {
  if (Player1Tank.get() == this) return Player1UpgradeLevel;
  if (Player2Tank.get() == this) return Player2UpgradeLevel;
  NoUpgradeLevel = 0;
  return NoUpgradeLevel;
}

void TPlayerTank::Upgrade() {
  const bool known = Player1Tank.get() == this || Player2Tank.get() == this;
  int32_t& level = UpgradeLevelOfThis();
  // The level is a row index of UpgradeLadder and stops at 3; a further upgrade applies row 3
  // again, which still refills hp.
  if (known) level = std::min(level + 1, 3);
  pendingChange = 0;
  if (!known || level < 1) return;
  const TUpgradeRow& row = UpgradeLadder[level];
  maxHp = hp = row.maxHp;
  bulletDamage = row.bulletDamage;
  AssignHullImages(*this, row.image, row.imageCount);
  baseHullImage = hullImage;
  speed = 4;
  turnStep = 15;
  reloadMs = row.reloadMs;
  weaponMode = row.weaponMode;
}

void TPlayerTank::ResetToBasic() {
  UpgradeLevelOfThis() = 0;
  pendingChange = 0;
  const TUpgradeRow& row = UpgradeLadder[0];
  weaponMode = row.weaponMode;
  maxHp = hp = row.maxHp;
  hullImage = UnitImage(row.image);
  damageImage1 = UnitImage(std::string(row.image) + "_");
  baseHullImage = hullImage;
  speed = 4;
  turnStep = 15;
  reloadMs = row.reloadMs;
  bulletDamage = row.bulletDamage;
}

void TPlayerTank::ReadControls() {
  // Each later test overrides the earlier ones, so of several held keys right wins, then left,
  // down and up.
  int32_t k = 0;
  if (IsKeyDown(keyUp)) k = VkUp;
  if (IsKeyDown(keyDown)) k = VkDown;
  if (IsKeyDown(keyLeft)) k = VkLeft;
  if (IsKeyDown(keyRight)) k = VkRight;
  if (IsKeyDown(keyFire)) Fire();
  // A direction on the stick replaces the one from the keyboard. Any tank other than player 1's
  // reads port 1.
  if (joystickControl != 0) {
    const int32_t port = Player1Tank.get() == this ? 0 : 1;
    const bool up = JoyHeld(FrontEndHooks.joyUp, port);
    const bool down = JoyHeld(FrontEndHooks.joyDown, port);
    const bool left = JoyHeld(FrontEndHooks.joyLeft, port);
    const bool right = JoyHeld(FrontEndHooks.joyRight, port);
    // A stick held up and right reads as right here, but a tank whose targetAngle is already 0
    // gets up back from the tests below, so a diagonal does not make it turn.
    if (down) k = VkDown;
    if (up) k = VkUp;
    if (left) k = VkLeft;
    if (right) k = VkRight;
    // The stick held the way the tank already turns beats any other reading.
    if (targetAngle == 0 && up) k = VkUp;
    if (targetAngle == 90 && right) k = VkRight;
    if (targetAngle == 270 && left) k = VkLeft;
    if (targetAngle == 180 && down) k = VkDown;
    if (JoyHeld(FrontEndHooks.joyButton, port)) Fire();
  }
  if (k > 0) HandleMoveKey(k);
}

// The puff starts behind the tank, shifted by up to 5 px each way. At angle 0 the tank points up,
// the sine is 0 and the cosine 1, so the dust appears 20 px below the centre, or 28 px on tile set
// 3.
void TPlayerTank::MakeDust() {
  const float cx = x - 24;
  const float cy = y - 24;
  const float s = SinDegrees(angle);
  const float c = CosDegrees(angle);
  const float rx = static_cast<float>(RandomIntRange(-5, 5));
  const float ry = static_cast<float>(RandomIntRange(-5, 5));
  if (CurrentTileSet == 3) {
    SpawnSmoke(cx - 28 * s + rx, cy + 28 * c + ry, 0.9f, 0.03f, 0, 0, 500, SnowDustRamp, 1, 1, 0);
  } else {
    const int32_t life =
        CurrentTileSet == 4 ? RandomIntRange(1700, 2000) : RandomIntRange(1300, 1700);
    SpawnSmoke(cx - 20 * s + rx, cy + 20 * c + ry, 0.8f, 0.03f, 0, 0, life, DustRamp, 1, 1, 0);
  }
}

void TPlayerTank::MakeDamageSmoke() {
  const bool moving = destX != x || destY != y;
  // Tanks with a speed below 4 smoke less often, and a standing tank less often than a moving one.
  const int32_t interval = speed < 4 ? (moving ? 60 : 200) : (moving ? 40 : 150);
  if (lastSmokeTime + interval >= GameMillisecs()) return;
  const float s = SinDegrees(angle);
  const float c = CosDegrees(angle);
  SpawnSmoke(x - 24, y - 24, 0.2f, 0.03f, -2 * s, 2 * c, 500, DarkSmokeRamp, 1, 1, 0);
  lastSmokeTime = GameMillisecs();
}

void TPlayerTank::Update() {
  // Changes asked for since the last frame are applied before anything else reads speed, hp or
  // images. Both calls clear pendingChange.
  if (pendingChange == 1) Upgrade();
  if (pendingChange == 2) ResetToBasic();
  // -1, -1 means no respawn point yet; the position at the first update becomes it.
  if (respawnX == -1 && respawnY == -1) {
    respawnX = TruncToInt(x);
    respawnY = TruncToInt(y);
  }
  // Paralysis cuts off only the controls; the camping samples and the unit update go on.
  if (paralysed == 0) ReadControls();
  TrackCamping();
  TUnit::Update();
  if ((destX != x || destY != y) && lastDustTime + 150 < GameMillisecs()) {
    MakeDust();
    lastDustTime = GameMillisecs();
  }
  if (hp <= 10) MakeDamageSmoke();
  if (engineChannel) {
    if (movedThisFrame != 0)
      ChannelResume(engineChannel);
    else
      ChannelPause(engineChannel);
  }
}

// A sample takes 4 bytes: x and then y, 16 bits each.
int32_t TPlayerTank::SampleCount() const {
  return BankGetSize(positionSamples) / 4;
}

void TPlayerTank::TrackCamping() {
  const int32_t now = GameMillisecs();
  if (now > lastSampleTime + samplePeriod) {
    const int32_t size = BankGetSize(positionSamples);
    BankSetSize(positionSamples, size + 4);
    BankWriteU16(positionSamples, size, TruncToInt(x));
    BankWriteU16(positionSamples, size + 2, TruncToInt(y));
    // One sample too many: the rest move down by 4 bytes, which drops the oldest and keeps the
    // samples in time order.
    if (SampleCount() > CAMP_SAMPLES) {
      BankCopyBytes(positionSamples, 4, positionSamples, 0, 4 * CAMP_SAMPLES);
      BankSetSize(positionSamples, 4 * CAMP_SAMPLES);
    }
    lastSampleTime = now;
  }
  const int32_t count = SampleCount();
  // Walks the samples from oldest to newest on each call, so the latest moves weigh most, and
  // moveMeasure carries over between calls. Steps of 0 shrink it by a third each: 90 becomes 60,
  // 40, 26, 17, 11 and then 7, below the camping limit of 10.
  for (int32_t i = 0; i + 1 < count; ++i) {
    const float d = Distance(static_cast<float>(BankReadU16(positionSamples, 4 * i)),
                             static_cast<float>(BankReadU16(positionSamples, 4 * i + 2)),
                             static_cast<float>(BankReadU16(positionSamples, 4 * i + 4)),
                             static_cast<float>(BankReadU16(positionSamples, 4 * i + 6)));
    moveMeasure = TruncToInt((static_cast<float>(moveMeasure) + d) / 1.5f);
  }
  // A tank counts as camping only with a full set of samples, so one that has just started is not
  // taken for a camper.
  camping = moveMeasure < 10 && count == CAMP_SAMPLES ? 1 : 0;
}

int32_t TPlayerTank::TakeDamage(int32_t amount) {
  // A decided level's closing frames keep the world running but cost no lives.
  if (LevelDecided != 0) return 0;
  // Returns 0 even when the tank dies, because it stays in play as the same object; callers cannot
  // read a death from the result.
  if (TUnit::TakeDamage(amount) == 0) return 0;
  const std::shared_ptr<TUnit> self = shared_from_this();
  // Only the upgrade reset waits for the next Update; position, hp, hull and shield are restored
  // at once.
  pendingChange = 2;
  paralysed = 0;
  // A tank that dies before its first update has no respawn point yet: it stays where it is.
  if (respawnX >= 0 && respawnY >= 0) SetPosition(respawnX, respawnY);
  // Lives is not yet reduced here, so the rings appear only when a life remains after this death.
  // They use the position set just above, the respawn point if there is one.
  if (Lives > 1) {
    const ColourRampPtr& ramp = Player1Tank.get() == this ? Player1RingRamp : Player2RingRamp;
    SpawnHitRing(x - 24, y - 24, 2.0f, 1100, 30, 9.0f, ramp, 1, 0, 0, 1, self, 0);
    SpawnHitRing(x - 24, y - 24, 1.0f, 1100, 30, 11.0f, ramp, 1, 0, 0, 1, self, 0);
  }
  Shield(ShieldMsOnStart);
  angle = 0;
  targetAngle = 0;
  hp = maxHp;
  hullImage = baseHullImage;
  destroyed = 0;
  Lives -= 1;
  fadeIn = 0;
  // With the shared lives gone both tanks leave the list, not just the one that was hit.
  if (Lives < 1) {
    if (Player1Tank) ListRemoveValue(UnitList, Player1Tank);
    if (Player2Tank) ListRemoveValue(UnitList, Player2Tank);
    Dispose();
  }
  return 0;
}

void TPlayerTank::Draw() {
  SetBlendMode(TBlendMode::Alpha);
  SetDrawAlpha(1);
  SetDrawScale(1.3f, 1.3f);
  SetDrawRotation(static_cast<float>(markerSpin));
  // On the first level the marker ring stays hidden while the controls hint is visible; its spin
  // goes on all the same.
  const bool hintShowing = FirstLevelOfGame() && ControlsHintAlpha > 0;
  if (Player1Tank.get() == this || Player2Tank.get() == this) {
    markerColour = Player1Tank.get() == this ? Player1MarkerColour : Player2MarkerColour;
    ApplyRamp(markerColour);
    if (!hintShowing) DrawImageAt(markerImage, x - 24, y - 24);
  }
  markerSpin += 1;
  if (markerSpin >= 360) markerSpin = 0;
  SetDrawAlpha(1);
  SetDrawRotation(0);
  SetDrawScale(1, 1);
  ApplyRamp(markerColour);
  TUnit::Draw();
}

void TPlayerTank::DrawEffects() {
  TUnit::DrawEffects();
  shieldTimer.Update();
  if (shielded != 0) {
    const int32_t now = GameMillisecs();
    if (now > shieldFrameTime + shieldFrameMs) {
      shieldFrame += 1;
      if (shieldFrame >= shieldFrameCount) shieldFrame = 0;
      shieldFrameTime = now;
    }
    // The timer's end is noticed here, so the shield is still drawn for this last frame.
    if (shieldTimer.active == 0) shielded = 0;
    SetBlendMode(TBlendMode::Light);
    // With fade running from 1 to 0.5, the dome's alpha falls from 0.6 to 0.1. The glow below
    // subtracts 0.6 and is gone at a fade of 0.6, four fifths of the way through; the clamp keeps
    // it from going negative.
    SetDrawAlpha(std::max(shieldTimer.fade - 0.4f, 0.0f));
    ApplyRamp(WhiteColour);
    // pulse stays within 0 and 0.5, so the dome breathes between 1.3 and 1.55 times its size.
    const float scale = shieldTimer.pulse * 0.5f + 1.3f;
    SetDrawScale(scale, scale);
    SetDrawRotation(70);
    DrawImageAt(shieldImage, x - 24, y - 24, shieldFrame);
    SetDrawRotation(0);
    DrawImageAt(shieldImage, x - 24, y - 24, shieldFrame);
    SetDrawScale(1, 1);
    SetDrawAlpha(1);
    if (shieldGlow) shieldGlow->Draw(std::max(shieldTimer.fade - 0.6f, 0.0f));
  }
  SetBlendMode(TBlendMode::Alpha);
  SetDrawAlpha(FirstLevelOfGame() ? 1.0f : 0.5f);
  SetDrawScale(1, 1);
  ApplyRamp(markerColour);
}
