/*
 * Moves, turns and draws a unit on a grid of 48-pixel cells. HandleMoveKey chooses a target angle
 * and, once the unit faces that way, a destination one cell off; Update then turns or steps toward
 * them frame by frame and calls Draw. OccupyCells claims both the cell being left and the
 * destination, and cancels a move that lost its cell. Unit cells count from 1 (x / 48) while
 * TileAt counts from 0, hence the - 1 in its calls.
 */
#include "units/unit_internal.h"

void ApplyRamp(const ColourRampPtr& ramp) {
  if (ramp) ramp->Apply();
}

Image UnitImage(const std::string& name) {
  if (!Resources) return nullptr;
  Image image = Resources->GetImage(name);
  if (image) CenterImageHandle(image);
  return image;
}

void AssignHullImages(TUnit& unit, const std::string& name, int32_t imageCount) {
  if (imageCount < 2 || imageCount > 5) return;
  unit.hullImage = UnitImage(name);
  unit.damageImage1 = UnitImage(name + "_");
  if (imageCount >= 3) unit.damageImage2 = UnitImage(name + "_2");
  if (imageCount >= 4) unit.damageImage3 = UnitImage(name + "_3");
  if (imageCount >= 5) unit.damageImage4 = UnitImage(name + "_4");
}

TUnit::TUnit() = default;

bool TUnit::IsPlayer() const {
  return (Player1Tank && Player1Tank.get() == this) || (Player2Tank && Player2Tank.get() == this);
}

void TUnit::Setup(const std::string& imageName, int32_t imageCount, float unitSpeed,
                  int32_t unitTurnStep, int32_t unitReloadMs, int32_t unitMaxHp,
                  const ColourRampPtr& ramp, int32_t damage, int32_t spawnRings) {
  flashImage = UnitImage("shadow");
  bulletRamp = ramp;
  bulletDamage = damage;
  maxHp = unitMaxHp;
  hp = maxHp;
  fadeIn = 0;
  AssignHullImages(*this, imageName, imageCount);
  // Unlike shared_from_this, which throws, this gives null when no shared_ptr owns the unit yet.
  const std::shared_ptr<TUnit> self = weak_from_this().lock();
  glow = std::make_shared<TGlow>();
  const ColourRampPtr& glowColour = (Player1Tank && Player1Tank.get() == this)   ? Player1GlowColour
                                    : (Player2Tank && Player2Tank.get() == this) ? Player2GlowColour
                                                                                 : EnemyGlowColour;
  glow->InitFollow(self, glowColour, 1.0f);
  baseHullImage = hullImage;
  speed = TruncToInt(unitSpeed);
  turnStep = unitTurnStep;
  reloadMs = unitReloadMs;
  if (spawnRings != 0) {
    // The rings start from the present x and y, so SetPosition has to come before a Setup that
    // asks for them.
    SpawnHitRing(x - 24, y - 24, 2.0f, 1100, 30, 9.0f, EnemyRingRamp, 1, 0, 0, 1, self, 0);
    SpawnHitRing(x - 24, y - 24, 1.0f, 1100, 30, 11.0f, EnemyRingRamp, 1, 0, 0, 1, self, 0);
  }
}

void TUnit::SetPosition(int32_t px, int32_t py) {
  x = destX = static_cast<float>(px);
  y = destY = static_cast<float>(py);
  cellCol = TruncToInt(x / 48);
  cellRow = TruncToInt(y / 48);
}

void TUnit::OccupyCells() {
  if (!CurrentMap) return;
  // During a move cellCol and cellRow keep the cell being left, the one a lost move returns to.
  if (destX == x && destY == y) {
    cellCol = TruncToInt(x / 48);
    cellRow = TruncToInt(y / 48);
  }
  const std::shared_ptr<TUnit> self = shared_from_this();
  CurrentMap->SetOccupant(cellCol, cellRow, self);
  const int32_t dc = TruncToInt(destX / 48);
  const int32_t dr = TruncToInt(destY / 48);
  TTile* tile = CurrentMap->TileAt(dc - 1, dr - 1);
  // A free destination is claimed and one already held is kept; if it is off the map or held by
  // another unit, the move is cancelled.
  if (tile && !tile->occupant) {
    CurrentMap->SetOccupant(dc, dr, self);
  } else if (!tile || tile->occupant != self) {
    SetPosition(48 * cellCol, 48 * cellRow);
  }
}

void TUnit::HandleMoveKey(int32_t key) {
  if (destX != x || destY != y || paralysed != 0) return;
  if (TimeStopActive != 0 && !IsPlayer()) return;
  cellCol = TruncToInt(x / 48);
  cellRow = TruncToInt(y / 48);
  const int32_t c = cellCol;
  const int32_t r = cellRow;
  auto passable = [](int32_t col, int32_t row) {
    return CurrentMap && CurrentMap->DrivePassableAt(col, row) != 0;
  };
  switch (key) {
    case VkLeft:
      targetAngle = 270;
      if (angle == 270.0f && passable(c - 1, r)) destX = x - 48;
      break;
    case VkRight:
      targetAngle = 90;
      if (angle == 90.0f && passable(c + 1, r)) destX = x + 48;
      break;
    case VkUp:
      // Turning up aims at the nearer of 0 and 360: from 270 the target is 360. Update folds 360
      // to 0, and the next key press then finds angle 0, picks target 0 and moves.
      targetAngle = angle < 180.0f ? 0 : 360;
      if (angle == static_cast<float>(targetAngle) && passable(c, r - 1)) destY = y - 48;
      break;
    case VkDown:
      targetAngle = 180;
      if (angle == 180.0f && passable(c, r + 1)) destY = y + 48;
      break;
    default:
      break;
  }
}

// Tries the speed with the cell's modifier, then one more, then the speed alone: 4 with modifier 1
// gives 5, which does not divide 48, so 6; 4 with modifier 5 fails at 9 and 10 and stays 4. Update
// waits for x to equal destX exactly, so speed itself has to divide 48 or the unit would step past
// its destination.
int32_t TUnit::StepLength() {
  float m = CurrentMap ? CurrentMap->SpeedModifierAt(cellCol, cellRow) : 0.0f;
  const float base = static_cast<float>(speed);
  if (RemainderReal(48, base + m) != 0) m += 1;
  if (RemainderReal(48, base + m) != 0) m = 0;
  if (base + m < 1) m = 0;
  return TruncToInt(base + m);
}

void TUnit::Update() {
  movedThisFrame = 0;
  // From 0 the left turn runs down from 360 to 270 instead of up through 180.
  if (targetAngle == 270 && angle < 90) angle += 360;
  if (AbsReal(angle) != static_cast<float>(AbsInt(targetAngle % 360))) {
    const bool turns =
        (paralysed == 0 && TimeStopActive == 0) || (TimeStopActive != 0 && IsPlayer());
    if (turns) {
      // Steps have to land on the target exactly: from a right angle a turnStep of 5 or 9 does,
      // while 7 would swing between 84 and 91 around 90.
      angle += -SignReal(angle - static_cast<float>(targetAngle)) * static_cast<float>(turnStep);
      movedThisFrame = 1;
    }
  }
  angle = AbsReal(RemainderReal(angle, 360));

  const float step = static_cast<float>(StepLength());
  // Paralysis and the time stop hold back turning and new moves but not a step already begun, so
  // the unit still reaches a whole cell.
  if (destX != x) {
    x += SignReal(destX - x) * step;
    trackDistance =
        TruncToInt(static_cast<float>(trackDistance) + AbsReal(SignReal(destX - x) * step));
    movedThisFrame = 1;
  }
  if (destY != y) {
    y += SignReal(destY - y) * step;
    trackDistance =
        TruncToInt(static_cast<float>(trackDistance) + AbsReal(SignReal(destY - y) * step));
    movedThisFrame = 1;
  }
  if (trackDistance >= 40) {
    SpawnTrackMark(shared_from_this(), 10000);
    trackDistance = 0;
  }

  if (CurrentMap) {
    TTile* dest = CurrentMap->TileAt(TruncToInt(destX / 48 - 1), TruncToInt(destY / 48 - 1));
    if (dest && dest->occupant && dest->occupant.get() != this) {
      SetPosition(48 * cellCol, 48 * cellRow);
      OccupyCells();
    }
  }

  if (paralysed != 0 && paralysisStart + paralysisMs < GameMillisecs()) paralysed = 0;
  Draw();
  // Zero damage subtracts nothing but runs the destruction when hp was lowered outside TakeDamage.
  if (hp <= 0) TakeDamage(0);
}

// At x 96 facing 90, uc is 1: column 4 in the unit's row gives 1, column 0 gives -1. The unit's
// own cell gives 0, and so does a unit caught mid-turn.
int32_t TUnit::LineOfFire(int32_t col, int32_t row) {
  const int32_t uc = TruncToInt(x / 48 - 1);
  const int32_t ur = TruncToInt(y / 48 - 1);
  if (angle == 0.0f && col == uc) return row < ur ? 1 : row > ur ? -1 : 0;
  if (angle == 180.0f && col == uc) return row > ur ? 1 : row < ur ? -1 : 0;
  if (angle == 90.0f && row == ur) return col > uc ? 1 : col < uc ? -1 : 0;
  if (angle == 270.0f && row == ur) return col < uc ? 1 : col > uc ? -1 : 0;
  return 0;
}

int32_t TUnit::OnTileHit() {
  return 0;
}

void TUnit::Draw() {
  fadeIn = std::min(fadeIn + 0.05f, 1.0f);
  SetBlendMode(TBlendMode::Alpha);
  SetDrawRotation(angle);
  SetDrawScale(1, 1);
  TTile* dest = CurrentMap
                    ? CurrentMap->TileAt(TruncToInt(destX / 48 - 1), TruncToInt(destY / 48 - 1))
                    : nullptr;
  if (dest && dest->lightShadow != 0) {
    ApplyRamp(WhiteColour);
    SetDrawAlpha(0.4f);
    DrawImageAt(hullImage, x - 24 + 5, y - 24 + 2);
  } else {
    ApplyRamp(ShadowColour);
    SetDrawAlpha(0.35f);
    DrawImageAt(hullImage, x - 24 + 5, y - 24 + 5);
  }
  SetDrawAlpha(fadeIn);
  ApplyRamp(WhiteColour);
  DrawImageAt(hullImage, x - 24, y - 24);
  SetDrawRotation(0);
  SetDrawAlpha(1);
}

void TUnit::DrawEffects() {
  if (flashAlpha != 0) {
    SetBlendMode(TBlendMode::Light);
    if (TimeStopActive == 0 || IsPlayer()) flashAlpha -= 0.03f;
    // The clamp ends the flash: 0.4 from Fire falls to about 0.01 in 13 frames, and the 14th would
    // leave a negative value that still passes the test above.
    if (flashAlpha < 0) flashAlpha = 0;
    SetDrawAlpha(flashAlpha);
    SetDrawScale(0.6f, 0.6f);
    ApplyRamp(FlashColour);
    DrawImageAt(flashImage, x - 24 + 30 * SinDegrees(angle), y - 24 - 30 * CosDegrees(angle));
    SetBlendMode(TBlendMode::Alpha);
    ApplyRamp(AmbientColour);
    SetDrawAlpha(1);
    SetDrawScale(1, 1);
  }
  if (DayPhase != 1) {
    SetBlendMode(TBlendMode::Alpha);
    SetDrawRotation(angle);
    ApplyRamp(WhiteColour);
    SetDrawAlpha(0.5f);
    DrawImageAt(HeadlightsImage, x - 24, y - 24);
    SetDrawRotation(0);
    SetDrawAlpha(1);
  }
  if (glow) glow->Draw(0.2f);
}

void TUnit::Dispose() {
  glow.reset();
  shieldGlow.reset();
  if (engineChannel) ChannelStop(engineChannel);
}
