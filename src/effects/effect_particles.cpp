/*
 * Throws bursts of debris and blood, and moves and draws the single particles and smoke puffs. A
 * Spawn function names a row of the burst table, Burst works out how many pieces to throw, and
 * ThrowParticle rolls each piece's values and appends it to EffectList. From then on a piece moves
 * by a fixed step per update, while its colour and end go by its age on the game clock. In a time
 * stop the age is held by shifting birth forward, except for live particles and for smoke told to
 * ignore the stop.
 */
#include "effects/effect_internal.h"

namespace {

// One row of the burst table. A range with lo == hi is a fixed value and draws no number.
struct TBurstRow {
  // Chooses the class thrown: true gives TLiveParticle, which flies on through a time stop, false
  // gives TParticle, which freezes in it.
  bool live;
  const char* image;
  int32_t frameMs;
  int32_t countLo, countHi;
  float scaleLo, scaleHi;
  float speedLo, speedHi;
  float growth;
  float growthDecay;
  int32_t lifeLo, lifeHi;
  // The address of the global ramp, followed only when a particle is thrown, so the table can be a
  // compile-time constant while the ramps are filled at run time.
  const ColourRampPtr* ramp;
};

// The values index Bursts directly, so this order and the order of the rows must change together.
enum TBurstKind { Brick, LiveBrick, Wreck, LiveWreck, Spark, Nuke, LiveRed, Blood };

// clang-format off
constexpr TBurstRow Bursts[] = {
    {false, "Particle32", 30, 25,  45,  0.5f, 0.7f, 2.0f, 5.0f, 0.01f, 0.0014f, 800,  2500, &BrickDebrisRamp},
    {true,  "Particle32", 30, 40,  60,  0.5f, 0.7f, 3.0f, 5.0f, 0.01f, 0.0014f, 1500, 2500, &BrickDebrisRamp},
    {false, "Oskolok",    40, 70,  70,  0.6f, 1.0f, 1.0f, 3.0f, 0.01f, 0.0005f, 500,  2900, &WreckDebrisRamp},
    {true,  "Oskolok",    40, 70,  70,  0.6f, 1.0f, 1.0f, 3.0f, 0.01f, 0.0005f, 500,  2900, &WreckDebrisRamp},
    {false, "Oskolok",    50, 100, 100, 0.3f, 0.3f, 1.0f, 3.5f, 0.03f, 0.0006f, 300,  2000, &SparkDebrisRamp},
    {false, "Oskolok",    10, 300, 300, 0.5f, 0.5f, 3.5f, 6.0f, 0.02f, 0.0004f, 1000, 7000, &SandDebrisRamp},
    {true,  "Oskolok",    50, 20,  20,  0.5f, 0.5f, 0.5f, 2.0f, 0.01f, 0.0006f, 300,  800,  &BloodRamp},
    {false, "Oskolok",    50, 40,  40,  0.5f, 0.5f, 1.0f, 3.5f, 0.01f, 0.0006f, 500,  1500, &BloodRamp},
};
// clang-format on

float Pick(float lo, float hi) {
  return lo == hi ? lo : RandomRealRange(lo, hi);
}
int32_t Pick(int32_t lo, int32_t hi) {
  return lo == hi ? lo : RandomIntRange(lo, hi);
}

template <class P>
void ThrowParticle(const TBurstRow& row, int32_t x, int32_t y) {
  const float scale = Pick(row.scaleLo, row.scaleHi);
  const float speed = Pick(row.speedLo, row.speedHi);
  const int32_t life = Pick(row.lifeLo, row.lifeHi);
  const float angle = static_cast<float>(RandomIntRange(0, 360));
  auto p = std::make_shared<P>();
  p->Init(row.image, row.frameMs, static_cast<float>(x), static_cast<float>(y), scale, angle, speed,
          row.growth, row.growthDecay, life, *row.ramp, 10);
  EffectList.Append(p);
}

void Burst(TBurstKind kind, int32_t x, int32_t y) {
  const TBurstRow& row = Bursts[kind];
  // The product is cut to a whole number: the Spark row's 100 pieces at a density of 0.5 make 50,
  // and a density of 0 makes none.
  const int32_t n =
      TruncToInt(static_cast<float>(Pick(row.countLo, row.countHi)) * ParticleDensity);
  for (int32_t i = 0; i < n; ++i) {
    if (row.live)
      ThrowParticle<TLiveParticle>(row, x, y);
    else
      ThrowParticle<TParticle>(row, x, y);
  }
}

}  // namespace

void TParticleBase::Init(const std::string& imageName, int32_t frameMsValue, float px, float py,
                         float scaleValue, float angleValue, float speedValue, float growthValue,
                         float decay, int32_t life, const ColourRampPtr& rampValue, int32_t last) {
  x = px, y = py;
  scale = scaleValue;
  angle = angleValue;
  speed = speedValue;
  growth = growthValue;
  growthDecay = decay;
  image = CentredImage(imageName);
  frameMs = frameMsValue;
  lifeMs = life;
  ramp = rampValue;
  lastFrame = last;
  birth = GameMillisecs();
  // A random first frame keeps the pieces of one burst from animating in step.
  frame = RandomIntRange(1, 10);
}

void TParticleBase::Fly() {
  const int32_t now = GameMillisecs();
  if (now > lastFrameTime + frameMs) {
    ++frame;
    lastFrameTime = now;
  }
  if (frame > lastFrame) frame = 0;
  SetBlendMode(TBlendMode::Alpha);
  InterpolateColour(ramp, now - birth, lifeMs);
  // Angle 0 moves toward larger y and 90 toward larger x. The step is per update, not per
  // millisecond.
  x += SinDegrees(angle) * speed;
  y += CosDegrees(angle) * speed;
  scale += growth;
  // Growth turns negative in time, so a piece swells and then shrinks. Brick debris, with 0.01 and
  // a decay of 0.0014, grows for eight updates by about 0.04 in all and shrinks from the ninth.
  growth -= growthDecay;
  // Written as a negated comparison so that a NaN scale also becomes 0.
  if (!(scale >= 0.0f)) scale = 0.0f;
  if (!(scale <= 1.5f)) scale = 1.5f;
  SetDrawScale(scale, scale);
  DrawImageAt(image, x, y, frame);
  if (birth + lifeMs < now) dead = 1;
  SetDrawAlpha(1.0f);
  SetDrawScale(1.0f, 1.0f);
}

void TParticle::Init(const std::string& imageName, int32_t frameMsValue, float px, float py,
                     float scaleValue, float angleValue, float speedValue, float growthValue,
                     float decay, int32_t life, const ColourRampPtr& rampValue, int32_t last) {
  TParticleBase::Init(imageName, frameMsValue, px, py, scaleValue, angleValue, speedValue,
                      growthValue, decay, life, rampValue, last);
  createdAt = birth;
}

void TLiveParticle::Update() {
  Fly();
}

void TParticle::Update() {
  if (TimeStopActive == 0) {
    Fly();
    return;
  }
  // Frozen: the age stays at its value when the stop began, and two ghosts trail behind.
  const int32_t now = GameMillisecs();
  lastFrameTime = now;
  // Counted from createdAt because birth is overwritten on every frozen frame; adding to birth
  // would pile up the shift. Created at 1000, stopped at 1400 and now 3000 gives a birth of 2600,
  // so the age stays 400.
  birth = createdAt + (now - TimeStopStart);
  SetBlendMode(TBlendMode::Alpha);
  InterpolateColour(ramp, now - birth, lifeMs);
  SetDrawScale(scale, scale);
  DrawImageAt(image, x, y, frame);
  const float stepX = SinDegrees(angle) * speed * 1.3f;
  const float stepY = CosDegrees(angle) * speed * 1.3f;
  // Each ghost lies 1.3 updates of travel behind the one before, cut to whole pixels each time:
  // from x = 100 with a step of 6.5 they stand at 93 and 86.
  int32_t gx = TruncToInt(x - stepX);
  int32_t gy = TruncToInt(y - stepY);
  for (int32_t i = 0; i < 2; ++i) {
    SetDrawAlpha(0.3f);
    DrawImageAt(image, static_cast<float>(gx), static_cast<float>(gy), frame);
    gx = TruncToInt(static_cast<float>(gx) - stepX);
    gy = TruncToInt(static_cast<float>(gy) - stepY);
  }
  SetDrawAlpha(1.0f);
  SetDrawScale(1.0f, 1.0f);
}

void TSmoke::Init(float px, float py, float puffScale, float puffGrowth, float pdx, float pdy,
                  int32_t life, const ColourRampPtr& puffRamp, int32_t ignores, int32_t puffJitter,
                  int32_t puffAdditive) {
  x = px, y = py;
  scale = puffScale;
  growth = puffGrowth;
  dx = pdx, dy = pdy;
  lifeMs = life;
  ramp = puffRamp;
  ignoresTimeStop = ignores;
  jitter = puffJitter;
  additive = puffAdditive;
  image = CentredImage("Smoke");
  birth = createdAt = GameMillisecs();
}

// Both paths share the drawing and the expiry test. A frozen puff keeps its place and size, and
// its held age keeps it from expiring during the stop.
void TSmoke::Update() {
  const int32_t now = GameMillisecs();
  if (ignoresTimeStop == 1 || TimeStopActive == 0) {
    scale += growth;
    if (jitter != 0) {
      y += dy + RandomRealRange(-1.0f, 1.0f);
      x += dx + RandomRealRange(-1.0f, 1.0f);
    } else {
      y += dy;
      x += dx;
    }
    if (!(scale >= 0.0f)) scale = 0.0f;
  } else {
    birth = createdAt + (now - TimeStopStart);
  }
  SetBlendMode(additive == 1 ? TBlendMode::Light : TBlendMode::Alpha);
  InterpolateColour(ramp, now - birth, lifeMs);
  SetDrawScale(scale, scale);
  DrawImageAt(image, x, y, 0);
  SetDrawAlpha(1.0f);
  SetDrawScale(1.0f, 1.0f);
  if (birth + lifeMs < now) dead = 1;
}

void SpawnBrickDebris(int32_t x, int32_t y) {
  Burst(Brick, x, y);
}
void SpawnLiveBrickDebris(int32_t x, int32_t y) {
  Burst(LiveBrick, x, y);
}
void SpawnWreckDebris(int32_t x, int32_t y) {
  Burst(Wreck, x, y);
}
void SpawnLiveWreckDebris(int32_t x, int32_t y) {
  Burst(LiveWreck, x, y);
}
// Replaces the empty weak function of aircraft_pending.cpp at link time. The signature must stay
// equal to the declaration in aircraft.h, or the bombs would silently get the empty one.
void SpawnSparkDebris(int32_t x, int32_t y) {
  Burst(Spark, x, y);
}
void SpawnNukeDebris(int32_t x, int32_t y) {
  Burst(Nuke, x, y);
}
void SpawnLiveRedDebris(int32_t x, int32_t y) {
  Burst(LiveRed, x, y);
}
void SpawnBlood(int32_t x, int32_t y) {
  Burst(Blood, x, y);
}
