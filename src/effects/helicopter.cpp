/*
 * Delivers bonus crates in two stages, each run by the game clock and not by position.
 * SpawnHelicopter puts a THelicopter in AircraftList with its travel time already worked out; when
 * that has passed, its Update spawns one TParaCrate into BombAndCrateList. The crate counts its
 * own fall and, on landing, places the bonus. The bonus kind is handed unchanged from one to the
 * next.
 */
#include "effects/helicopter.h"

#include "effects/effect_internal.h"
#include "units/units.h"

// Helicopter.

void SpawnHelicopter(int32_t targetX, int32_t targetY, int32_t bonusKind) {
  auto heli = std::make_shared<THelicopter>();
  heli->Init(targetX, targetY, bonusKind);
  AircraftList.Append(heli);
}

void THelicopter::Init(int32_t tx, int32_t ty, int32_t kind) {
  frameCount = 10;
  frameMs = 20;
  channel = CueSound("heli_snd", 0);
  // The channel may be null, so it is tested at each use. It is kept because Update has to stop
  // the sound when the helicopter leaves.
  if (channel) ChannelResume(channel);
  image = CentredImage("Heli");
  targetX = tx;
  targetY = ty;
  bonusKind = kind;
  speed = HelicopterSpeed;
  startX = aircraft::OffScreenStart(SCREEN_WIDTH, SCREEN_WIDTH / 4);
  startY = aircraft::OffScreenStart(SCREEN_HEIGHT, SCREEN_HEIGHT / 4);
  x = static_cast<float>(startX);
  y = static_cast<float>(startY);
  // Cutting to whole degrees can make the flight pass slightly beside the target; the crate is
  // placed on the target itself, so the drop is not affected.
  heading = TruncToInt(
      Atan2Degrees(static_cast<float>(targetY - startY), static_cast<float>(targetX - startX)));
  startTime = createdAt = GameMillisecs();
  // Frames at 5 px each, 25 ms a frame.
  const float way = Distance(static_cast<float>(startX), static_cast<float>(startY),
                             static_cast<float>(targetX), static_cast<float>(targetY));
  // A way of 1000 px is 200 frames and so 5000 ms. A start on the target would give 0 and drop at
  // the first update.
  travelMs = TruncToInt(way / HelicopterSpeed * 25);
}

void THelicopter::Update() {
  if (Distance(x, y, static_cast<float>(startX), static_cast<float>(startY)) >
      AircraftLeaveDistance)
    gone = 1;
  // A helicopter that is gone silences its sound and returns before it can drop, move or draw.
  if (gone != 0) {
    if (channel) ChannelStop(channel);
    return;
  }
  const bool stopped = TimeStopActive != 0;
  // Only the stop in progress is taken off the travel clock, counted from the start time.
  if (stopped) startTime = createdAt + (GameMillisecs() - TimeStopStart);
  // Created at 1000 with 5000 ms to travel, it arrives at 6000. If a stop that began at 3000 has
  // lasted 1000 ms, the start time becomes 2000 and arrival moves to 7000.
  if (!stopped && GameMillisecs() >= startTime + travelMs) arrived = 1;
  // arrived stays 1 for the rest of the flight, so dropped is what limits the helicopter to one
  // crate.
  if (arrived != 0 && dropped == 0) {
    SpawnParaCrate(targetX, targetY, bonusKind, CrateFallMs, FireRamp);
    dropped = 1;
  }
  if (!stopped) {
    x += CosDegrees(static_cast<float>(heading)) * HelicopterSpeed;
    y += SinDegrees(static_cast<float>(heading)) * HelicopterSpeed;
    if (GameMillisecs() > lastFrameTime + frameMs) {
      if (++frame >= frameCount) frame = 0;
      lastFrameTime = GameMillisecs();
    }
  }
  Draw();
}

// Paints from the ground up: a small offset shadow, the time-stop copies, then the body at full
// alpha. Rotation, scale and colour are put back at the end for whatever is drawn next.
void THelicopter::Draw() {
  SetBlendMode(TBlendMode::Alpha);
  ApplyColour(ShadowColour);
  SetDrawRotation(static_cast<float>(heading - 90));
  SetDrawScale(0.6f, 0.6f);
  SetDrawAlpha(0.35f);
  DrawImageAt(image, x + 30, y + 60, frame);
  SetDrawScale(1.2f, 1.2f);
  ApplyColour(WhiteColour);
  if (TimeStopActive != 0) {
    const float h = static_cast<float>(heading);
    aircraft::DrawFadingCopies(image, frame, x, y, CosDegrees(h) * HelicopterSpeed,
                               SinDegrees(h) * HelicopterSpeed,
                               {{1.5f, 0.4f}, {3, 0.3f}, {4, 0.2f}});
  }
  SetDrawAlpha(1.0f);
  DrawImageAt(image, x + 5, y + 5, frame);
  SetDrawRotation(0);
  SetDrawScale(1.0f, 1.0f);
  ApplyColour(AmbientColour);
}

// Crate.

void SpawnParaCrate(int32_t x, int32_t y, int32_t kind, int32_t fallMs,
                    const ColourRampPtr& colour) {
  auto crate = std::make_shared<TParaCrate>();
  crate->Init(kind, fallMs, colour);
  crate->SetPosition(x, y);
  BombAndCrateList.Append(crate);
}

void TParaCrate::Init(int32_t bonusKind, int32_t fall, const ColourRampPtr& ramp) {
  image = CentredImage("Para");
  frameCount = 15;
  frameMs = 80;
  fallMs = static_cast<float>(fall);
  start = static_cast<float>(GameMillisecs());
  kind = bonusKind;
  colour = ramp;
}

void TParaCrate::SetPosition(int32_t px, int32_t py) {
  x = px;
  y = py;
}

void TParaCrate::Land() {
  // x and y are the cell's top left corner, and 24 is half a 48 px cell. A crate at (144, 96)
  // centres its rings on (168, 120), while the bonus is given the corner.
  const float cx = static_cast<float>(x + 24), cy = static_cast<float>(y + 24);
  SpawnHitRing(cx, cy, 6.0f, 1500, 30, 9.0f, FireRamp, 1, 0, 0, 1, nullptr, 0);
  SpawnHitRing(cx, cy, 5.0f, 1500, 30, 11.0f, FireRamp, 1, 0, 0, 1, nullptr, 0);
  PlaySound("bonus_drop", 0);
  // A kind with no entry places no bonus and counts nothing, yet the crate still lands.
  if (const TBonusKind* bonus = BonusKindOf(kind)) {
    SpawnBonus(bonus->name, x, y);
    ++*bonus->dropped;
  }
  landed = 1;
}

// A time stop does not hold a crate back: it lands after its fall of game time whatever happens.
void TParaCrate::Update() {
  // Landing is tested before drawing, so the crate is not drawn in the frame it lands; landed
  // keeps Land from running twice.
  if (landed == 0 && static_cast<float>(GameMillisecs()) >= start + fallMs) Land();
  // Shrinks by frame count, not by time: 1.2 becomes 0.7 after 100 updates.
  scale -= 0.005f;
  if (GameMillisecs() > lastFrameTime + frameMs) {
    if (++frame >= frameCount) frame = 0;
    lastFrameTime = GameMillisecs();
  }
  if (landed != 0) return;
  Draw();
}

void TParaCrate::Draw() {
  const float now = static_cast<float>(GameMillisecs());
  // Over a 3000 ms fall r runs from 54 down to 24. With 10 more added, the shadow slides from 64
  // to 34 px off the cell corner while the crate stays at 24.
  const float r = (start + fallMs - now) / 100 + 24;
  // The shadow grows from nothing and closes in as the crate comes down.
  const float s = fallMs > 0 ? scale * (now - start) / fallMs : scale;
  const float fx = static_cast<float>(x), fy = static_cast<float>(y);
  SetBlendMode(TBlendMode::Alpha);
  ApplyColour(ShadowColour);
  SetDrawScale(s, s);
  SetDrawAlpha(0.4f);
  DrawImageAt(image, fx + r + 10, fy + r + 10, frame);
  ApplyColour(AmbientColour);
  SetDrawScale(scale, scale);
  SetDrawAlpha(1.0f);
  DrawImageAt(image, fx + 24, fy + 24, frame);
  SetDrawScale(1.0f, 1.0f);
}
