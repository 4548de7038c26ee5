/*
 * Sends single aircraft across the screen now and then and carries each one until it is far from
 * where it started. The scheduler picks a kind and puts a new flight into EffectList; Init then
 * stamps the shared start time and the last two kinds, which the scheduler and the picker read for
 * the next flight. Each Update moves, draws, trails smoke and finally sets dead. While
 * TimeStopActive is set, no flight starts and those in the air hang still, drawn with fading
 * copies.
 */
#include "effects/flyovers.h"

#include <iterator>

#include "effects/effect_internal.h"
#include "units/units.h"

int32_t FlyOverInterval = 6000;
int32_t LastFlyOverTime = 0;
// Zero matches no kind, so the first pick is free among all three.
int32_t LastFlyOverKind = 0;
int32_t PrevFlyOverKind = 0;

namespace {

struct TSmokeTrail {
  int32_t intervalMs;
  float scale;
  float growth;
  int32_t lifeMs;
};

struct TFlyOverKind {
  const char* image;
  float speed;
  const char* sound;
  bool whiteBody;
  TSmokeTrail smoke;
  aircraft::TCopy copies[3];
  int32_t copyCount;
};

// clang-format off
constexpr TFlyOverKind FlyOverKinds[] = {
    {"Fighter", 11, "fighter_snd", false, {50, 2.5f, -0.01f, 1500},  {{1, 0.3f}, {2.4f, 0.2f}, {}},     2},
    {"Bomber",  6,  "bomber_snd",  false, {60, 1.0f, -0.005f, 2000}, {{2, 0.4f}, {4, 0.3f}, {6, 0.2f}}, 3},
    {"Rocket",  11, "missle_snd",  true,  {20, 0.3f, 0.02f, 800},    {{1.5f, 0.3f}, {3, 0.2f}, {}},     2},
};
// clang-format on

const TFlyOverKind& KindRow(int32_t kind) {
  // Kinds count from 1, rows from 0; a kind outside the table, such as 0 or 4, gets the first row.
  const int32_t count = static_cast<int32_t>(std::size(FlyOverKinds));
  return FlyOverKinds[kind >= 1 && kind <= count ? kind - 1 : 0];
}

}  // namespace

// Rerolls until the kind differs from the last two. With three kinds one always remains: after 1
// and then 2, only 3 passes. Barring more kinds than that would make the loop endless.
int32_t PickFlyOverKind() {
  int32_t kind = 0;
  do kind = RandomIntRange(1, 3);
  while (kind == LastFlyOverKind || kind == PrevFlyOverKind);
  return kind;
}

void StartFlyOver(int32_t kind) {
  auto flyOver = std::make_shared<TFlyOver>();
  flyOver->Init(kind);
  EffectList.Append(flyOver);
}

void UpdateFlyOverScheduler() {
  if (TimeStopActive != 0) return;
  // Once the interval has passed, each call has a one in five chance, so the gaps vary. Init
  // resets the timer.
  if (RandomIntRange(1, 5) == 1 && GameMillisecs() > LastFlyOverTime + FlyOverInterval)
    StartFlyOver(PickFlyOverKind());
}

void TFlyOver::Init(int32_t flyOverKind) {
  fighterImage = CentredImage("Fighter");
  bomberImage = CentredImage("Bomber");
  missileImage = CentredImage("Rocket");
  missileFlameImage = CentredImage("Rocket_Fire");
  kind = flyOverKind;
  speed = KindRow(kind).speed;
  PlaySound(KindRow(kind).sound, 0);
  startX = aircraft::OffScreenStart(SCREEN_WIDTH, SCREEN_WIDTH / 2);
  startY = aircraft::OffScreenStart(SCREEN_HEIGHT, SCREEN_HEIGHT / 2);
  x = static_cast<float>(startX);
  y = static_cast<float>(startY);
  LastFlyOverTime = GameMillisecs();
  // Aims at the screen centre, give or take 20 degrees: from a start level with the centre on its
  // left, toCentre is 0 and the heading falls between -20 and 20.
  const float toCentre = Atan2Degrees(static_cast<float>(ScreenCentreY - startY),
                                      static_cast<float>(ScreenCentreX - startX));
  heading = RandomIntRange(TruncToInt(toCentre - 20), TruncToInt(toCentre + 20));
  // The older kind must be saved before the newer one overwrites it.
  PrevFlyOverKind = LastFlyOverKind;
  LastFlyOverKind = kind;
}

void TFlyOver::Move() {
  // Speed is in pixels per update, not scaled by elapsed time.
  x += CosDegrees(static_cast<float>(heading)) * speed;
  y += SinDegrees(static_cast<float>(heading)) * speed;
}

void TFlyOver::Update() {
  const bool stopped = TimeStopActive != 0;
  if (!stopped) Move();
  Draw();
  if (!stopped && lastSmokeTime + KindRow(kind).smoke.intervalMs < GameMillisecs()) MakeSmoke();
  if (kind == FlyOverMissile) {
    SetBlendMode(TBlendMode::Light);
    ApplyColour(FireballColour);
    SetDrawAlpha(0.7f);
    DrawImageAt(missileFlameImage, x, y);
    SetDrawScale(1.0f, 1.0f);
    SetDrawAlpha(1.0f);
  }
  // Comes after the flame, which sets no rotation of its own.
  SetDrawRotation(0);
  ApplyColour(AmbientColour);
  if (Distance(static_cast<float>(startX), static_cast<float>(startY), x, y) >
      AircraftLeaveDistance) {
    dead = 1;
    // As if the missile struck somewhere off screen.
    if (kind == FlyOverMissile) StartScreenShake(7, 500);
  }
}

void TFlyOver::Draw() {
  const TFlyOverKind& row = KindRow(kind);
  const Image& body = kind == FlyOverFighter  ? fighterImage
                      : kind == FlyOverBomber ? bomberImage
                                              : missileImage;
  SetDrawRotation(static_cast<float>(heading + 90));
  SetDrawScale(1.0f, 1.0f);
  SetBlendMode(TBlendMode::Alpha);
  SetDrawAlpha(0.3f);
  ApplyColour(ShadowColour);
  DrawImageAt(body, x + 50, y + 50);
  SetDrawAlpha(1.0f);
  ApplyColour(row.whiteBody ? WhiteColour : AmbientColour);
  DrawImageAt(body, x, y);
  if (TimeStopActive != 0) {
    const float h = static_cast<float>(heading);
    const float stepX = CosDegrees(h) * speed, stepY = SinDegrees(h) * speed;
    // The span stops at copyCount, leaving out the empty third entry of the two-copy rows.
    aircraft::DrawFadingCopies(
        body, 0, x, y, stepX, stepY,
        std::span<const aircraft::TCopy>(row.copies, static_cast<size_t>(row.copyCount)));
  }
}

// Puffs drift along the flight at 2 px a frame, slower than the aircraft, so they fall behind.
void TFlyOver::MakeSmoke() {
  const TSmokeTrail& trail = KindRow(kind).smoke;
  const float c = CosDegrees(static_cast<float>(heading));
  const float s = SinDegrees(static_cast<float>(heading));
  const auto puff = [&](float px, float py, const ColourRampPtr& ramp) {
    SpawnSmoke(px, py, trail.scale, trail.growth, 2 * c, 2 * s, trail.lifeMs, ramp, 0, 1, 0);
  };
  if (kind == FlyOverBomber) {
    const float bx = x + 10 * c, by = y + 10 * s;
    // One puff on each side, 30 px across the flight line: at heading 0 they sit at (x + 10, y +
    // 30) and (x + 10, y - 30).
    puff(bx - 30 * s, by + 30 * c, EngineSmokeRamp);
    puff(bx + 30 * s, by - 30 * c, EngineSmokeRamp);
  } else if (kind == FlyOverMissile) {
    puff(x - 20 * c, y - 20 * s, RocketSmokeRamp);
  } else {
    puff(x - 25 * c, y - 25 * s, EngineSmokeRamp);
  }
  lastSmokeTime = GameMillisecs();
}
