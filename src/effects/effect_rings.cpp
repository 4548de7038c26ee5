/*
 * Draws explosions: rings with flying sparks and an optional glow, fireballs made of puffs, and
 * the nuke's combined blast. SpawnRing adds the smoke and dust first and then the ring, whose
 * DrawRing works out spark positions, ring size and fading from one age, so holding that age holds
 * them all. A fireball instead lets out its puffs one after another, each prompted by the
 * animation of those already burning. Explosion rings and ordinary fireballs react to a time stop,
 * while hit rings and live fireballs ignore it.
 */
#include "effects/effect_internal.h"

namespace {

// R is the ring class and decides how the ring behaves in a time stop. The puffs added here ignore
// the stop in either case. A smokeType of 1 gives a small puff up to 5 px off centre, 3 a large
// one at the centre, and other values none. sparkSpeed loses its fraction on the way to Init, so
// 4.9 acts as 4.
template <class R>
void SpawnRing(float x, float y, float size, int32_t durationMs, int32_t sparkCount,
               float sparkSpeed, const ColourRampPtr& colour, int32_t ringFlag, int32_t sparksFlag,
               int32_t flashFlag, int32_t ringMode, const std::shared_ptr<TUnit>& followUnit,
               int32_t smokeType, bool withDust) {
  auto puff = [](float px, float py, float scale, int32_t life, const ColourRampPtr& ramp) {
    auto smoke = std::make_shared<TSmoke>();
    smoke->Init(px, py, scale, 0.03f, 0, 0, life, ramp, 1, 1, 0);
    EffectList.Append(smoke);
  };
  if (smokeType == 1) {
    const float px = x + static_cast<float>(RandomIntRange(-5, 5));
    const float py = y + static_cast<float>(RandomIntRange(-5, 5));
    puff(px, py, 0.15f, RandomIntRange(2000, 2500), DarkSmokeRamp);
  } else if (smokeType == 3) {
    puff(x, y, 0.8f, 2500, DarkSmokeRamp);
  }
  if (withDust) puff(x, y, 0.8f, 2500, DustRamp);
  auto ring = std::make_shared<R>();
  ring->Init(x, y, size, durationMs, sparkCount, TruncToInt(sparkSpeed), colour, ringFlag,
             sparksFlag, flashFlag, ringMode, followUnit);
  EffectList.Append(ring);
}

// An offset of 4 to 10 px to either side.
float WideOffset() {
  // Of the 21 possible values the seven from -3 to 3 are rolled again, so a roll passes two times
  // in three.
  int32_t d = RandomIntRange(-10, 10);
  while (AbsInt(d) < 4) d = RandomIntRange(-10, 10);
  return static_cast<float>(d);
}

}  // namespace

TSpark::TSpark()
    : frameMs(RandomIntRange(40, 90)),
      frameCount(RandomIntRange(14, 19)),
      scale(RandomRealRange(0.4f, 1.7f)),
      image(CentredImage("Iskra")) {}

void TSpark::Draw(int32_t x, int32_t y) {
  const uint32_t clock = MillisecondClock();
  // Unsigned subtraction stays right when the clock wraps: a clock of 5 after a last time of
  // 4294967286 gives 15 ms.
  if (clock - lastFrameTime > static_cast<uint32_t>(frameMs)) {
    ++frame;
    if (frame >= frameCount) frame = 0;
    lastFrameTime = clock;
  }
  SetBlendMode(TBlendMode::Light);
  SetDrawScale(scale, scale);
  SetDrawRotation(static_cast<float>(-angle - 90));
  DrawImageAt(image, static_cast<float>(x), static_cast<float>(y), frame);
  // The spark's scale and rotation stay set on return; DrawRing puts them back once it has drawn
  // everything.
  SetBlendMode(TBlendMode::Alpha);
}

void TRing::Init(float px, float py, float, int32_t duration, int32_t sparkCount, int32_t speed,
                 const ColourRampPtr& ramp, int32_t ring, int32_t withSparks, int32_t flash,
                 int32_t mode, const std::shared_ptr<TUnit>& follow) {
  if (follow) followUnit = follow;
  ringMode = mode;
  flashFlag = flash;
  x = px, y = py;
  colour = ramp;
  durationMs = duration;
  sparksFlag = withSparks;
  sparkSpeed = speed;
  ringFlag = ring;
  start = createdAt = GameMillisecs();
  flashAlpha = 0.4f;
  ringImage = CentredImage("Circ2");
  flashImage = CentredImage("Shadow");
  sparks.clear();
  if (sparksFlag != 1) return;
  for (int32_t i = 0; i < sparkCount; ++i) {
    TSpark spark;
    spark.angle = RandomIntRange(0, 360);
    // The sign is -1, 0 or 1, so a spark is quicker than the nominal speed, exactly at it, or
    // slower. msPerPixel is time per distance, so a larger value is slower: a sparkSpeed of 12 has
    // a spread of 2 to 4 and gives 8 to 10, 12, or 14 to 16.
    const float sign = static_cast<float>(SignInt(RandomIntRange(-1, 1)));
    // Whole-number bounds: below a speed of 6 the spread starts at 0.
    const int32_t spreadLow = sparkSpeed / 6;
    const int32_t spreadHigh = sparkSpeed / 3;
    spark.msPerPixel =
        static_cast<float>(sparkSpeed) +
        sign * RandomRealRange(static_cast<float>(spreadLow), static_cast<float>(spreadHigh));
    sparks.push_back(spark);
  }
}

void TRing::DrawRing(bool frozen) {
  const int32_t now = GameMillisecs();
  if (flashFlag == 1) {
    SetBlendMode(TBlendMode::Light);
    // The glow fades per update, not by the clock: from 0.4 it takes about 40 updates to vanish,
    // and it holds its strength while frozen.
    if (!frozen) flashAlpha -= 0.01f;
    if (!(flashAlpha >= 0.0f)) flashAlpha = 0.0f;
    SetDrawAlpha(flashAlpha);
    SetDrawScale(1.2f, 1.2f);
    ApplyColour(FlashColour);
    DrawImageAt(flashImage, x, y, 0);
    SetBlendMode(TBlendMode::Alpha);
    ApplyColour(AmbientColour);
    SetDrawAlpha(1.0f);
    SetDrawScale(1.0f, 1.0f);
  }
  // Sets the age to what it was when the stop began, as TParticle::Update does. Sparks, ring size,
  // fade and the end of the ring all follow from it, so none of them needs its own freeze.
  if (frozen) start = createdAt + (now - TimeStopStart);
  const int32_t age = now - start;

  SetBlendMode(TBlendMode::Light);
  // Nothing fades in the first half of the life. With 1000 ms the fade is 0 up to an age of 500,
  // 0.5 at 750 and 1 at 1000. A duration too short to halve counts as fully faded, which avoids a
  // division by zero.
  const int32_t half = durationMs / 2;
  float fade = 0.0f;
  if (age > half)
    fade = half > 0 ? static_cast<float>(age - half) / static_cast<float>(half) : 1.0f;

  if (sparksFlag == 1) {
    for (auto& spark : sparks) {
      // A spark with no time base would be gone at once.
      if (!(spark.msPerPixel > 0.0f)) continue;
      // Distance comes from the age rather than from adding steps, so the frame rate does not
      // matter: 600 ms at 12 ms per pixel is 50 px.
      const float travel = static_cast<float>(age) / spark.msPerPixel;
      const float sx = x + SinDegrees(static_cast<float>(spark.angle)) * travel;
      const float sy = y + CosDegrees(static_cast<float>(spark.angle)) * travel;
      SetDrawColor(255, 255, 255);
      SetDrawAlpha(1.0f - fade);
      spark.Draw(TruncToInt(sx), TruncToInt(sy));
    }
  }
  if (ringFlag == 1) {
    InterpolateColour(colour, age, durationMs);
    SetDrawAlpha(1.0f - fade);
    // Ties the ring to its sparks: it reaches scale 1 when a spark of exactly the nominal speed
    // has gone 20 px. With a sparkSpeed of 4 that is at 80 ms, and at 400 ms the scale is 5.
    const float base = static_cast<float>(sparkSpeed) * 20.0f;
    if (ringMode == 0 || frozen) {
      const float s = base > 0.0f ? static_cast<float>(age) / base : 0.0f;
      SetDrawScale(s, s);
      DrawImageAt(ringImage, x, y, 0);
    } else {
      // The ring closes in instead of spreading: with 800 ms and a sparkSpeed of 4 it starts at
      // scale 10 and reaches 0 at the end. The unit's position is read afresh each time, so the
      // ring moves along with it.
      const float s = base > 0.0f ? static_cast<float>(durationMs - age) / base : 0.0f;
      SetDrawScale(s, s);
      if (followUnit)
        DrawImageAt(ringImage, DrawnCentreX(*followUnit), DrawnCentreY(*followUnit), 0);
      else
        DrawImageAt(ringImage, x, y, 0);
    }
  }
  SetDrawScale(1.0f, 1.0f);
  SetDrawAlpha(1.0f);
  SetDrawRotation(0.0f);
  if (age > durationMs) dead = 1;
}

// Thins the sparks by the effects detail before the common set-up: 30 at a density of 0.5 become
// 15. At 0 there are no sparks, but the ring and the glow are still drawn.
void TExplosionRing::Init(float px, float py, float size, int32_t duration, int32_t sparkCount,
                          int32_t speed, const ColourRampPtr& ramp, int32_t ring,
                          int32_t withSparks, int32_t flash, int32_t mode,
                          const std::shared_ptr<TUnit>& follow) {
  TRing::Init(px, py, size, duration, TruncToInt(static_cast<float>(sparkCount) * ParticleDensity),
              speed, ramp, ring, withSparks, flash, mode, follow);
}

void TExplosionRing::Update() {
  DrawRing(TimeStopActive != 0);
  // Only after drawing, since DrawRing still uses the ramp and the unit. Dropping them here means
  // a finished ring no longer keeps the unit alive, whenever the list lets go of it.
  if (dead != 0) Dispose();
}

void TExplosionRing::Dispose() {
  sparks.clear();
  colour.reset();
  followUnit.reset();
}

// Passing false keeps the ring running on the game clock through a time stop.
void THitRing::Update() {
  DrawRing(false);
}

void SpawnExplosionRing(float x, float y, float size, int32_t durationMs, int32_t sparkCount,
                        float sparkSpeed, const ColourRampPtr& colour, int32_t ringFlag,
                        int32_t sparksFlag, int32_t flashFlag, int32_t ringMode,
                        const std::shared_ptr<TUnit>& followUnit, int32_t smokeType) {
  SpawnRing<TExplosionRing>(x, y, size, durationMs, sparkCount, sparkSpeed, colour, ringFlag,
                            sparksFlag, flashFlag, ringMode, followUnit, smokeType, true);
}

void SpawnHitRing(float x, float y, float size, int32_t durationMs, int32_t sparkCount,
                  float sparkSpeed, const ColourRampPtr& colour, int32_t ringFlag,
                  int32_t sparksFlag, int32_t flashFlag, int32_t ringMode,
                  const std::shared_ptr<TUnit>& followUnit, int32_t smokeType) {
  SpawnRing<THitRing>(x, y, size, durationMs, sparkCount, sparkSpeed, colour, ringFlag, sparksFlag,
                      flashFlag, ringMode, followUnit, smokeType, false);
}

// Replaces the empty weak function of aircraft_pending.cpp, so its signature must match
// aircraft.h. The ring spreads for 5000 ms without sparks or glow: with the sparks flag at 0 the
// count of 30 creates none. The white light comes from the screen flash, which lasts flashMs.
void SpawnNukeBlast(float x, float y, float, int32_t flashMs) {
  SpawnNukeDebris(TruncToInt(x), TruncToInt(y));
  SpawnRing<TExplosionRing>(x, y, 5.0f, 5000, 30, 4.0f, FireRamp, 1, 0, 0, 0, nullptr, 0, true);
  StartScreenShake(8, 1400);
  auto flash = std::make_shared<TScreenFlash>();
  flash->Init(flashMs);
  EffectList.Append(flash);
}

void TFireballBase::Init(float px, float py, int32_t count, float puffScale, float puffSpeed,
                         const ColourRampPtr& ramp, int32_t kind) {
  x = px, y = py;
  puffCount = count;
  scale = puffScale;
  speed = puffSpeed;
  colour = ramp;
  type = kind;
  lastFrame = 10;
  puffs.Clear();
  released = 0;
  // The first Burn must release a puff, because a fireball with an empty list is taken for
  // finished. With a puffCount of 0 it therefore ends on its first update.
  releaseNext = 1;
  alphaImage = CentredImage("Explosion");
  lightImage = CentredImage("Explosion3");
}

// Releases at most one puff per call, then moves, draws and ages the whole set. Type 2 is drawn
// with alpha blending and its own image, the other types as added light.
void TFireballBase::Burn(bool frozen) {
  const int32_t now = GameMillisecs();
  SetBlendMode(type == 2 ? TBlendMode::Alpha : TBlendMode::Light);
  if (released < puffCount && releaseNext == 1) {
    auto puff = std::make_shared<TFireballPuff>();
    puff->angle = RandomIntRange(0, 360);
    // Leaves between a third and two thirds of the given scale: 0.9 becomes 0.3 to 0.6.
    puff->scale = scale - RandomRealRange(scale / 3.0f, scale / 1.5f);
    puff->speed = speed;
    if (type == 0) {
      puff->x = x + static_cast<float>(RandomIntRange(-3, 3));
      puff->y = y + static_cast<float>(RandomIntRange(-3, 3));
    } else {
      puff->x = x + WideOffset();
      puff->y = y + WideOffset();
    }
    puffs.Append(puff);
    ++released;
    releaseNext = 0;
  }
  const Image& image = type == 2 ? alphaImage : lightImage;
  for (const auto& puff : puffs) {
    // Keeps the frame test below from passing, so while frozen no puff fades, prompts another or
    // burns out.
    if (frozen) puff->lastFrameTime = now;
    puff->x += SinDegrees(static_cast<float>(puff->angle)) * puff->speed;
    puff->y += CosDegrees(static_cast<float>(puff->angle)) * puff->speed;
    ApplyColour(colour);
    // Each frame takes off a tenth: frame 3 is drawn at 0.7 and frame 10 at 0.
    const float alpha = 1.0f - 0.1f * static_cast<float>(puff->frame);
    SetDrawAlpha(alpha < 0.0f ? 0.0f : alpha);
    SetDrawScale(puff->scale, puff->scale);
    SetDrawRotation(static_cast<float>(puff->angle));
    DrawImageAt(image, puff->x, puff->y, puff->frame);
    if (now > puff->lastFrameTime + frameMs) {
      ++puff->frame;
      puff->lastFrameTime = now;
      // Any puff that advances a frame has a one in five chance of calling the next, so the puffs
      // come at uneven intervals. Reaching frame 4 calls it for certain, well before the puff is
      // removed past frame 10, so the chain does not break off while puffs are still to come.
      if (RandomIntRange(1, 5) == 1) releaseNext = 1;
      if (puff->frame == 4) releaseNext = 1;
      // Stays the last use of puff in the loop, since the list may hold its only reference. The
      // loop also relies on ObjectList allowing the current element to be removed.
      if (puff->frame > lastFrame) puffs.Remove(puff.get());
    }
  }
  if (puffs.Length() == 0) dead = 1;
  SetDrawScale(1.0f, 1.0f);
  SetDrawAlpha(1.0f);
  SetDrawRotation(0.0f);
}

void TFireball::Init(float px, float py, int32_t count, float puffScale, float puffSpeed,
                     const ColourRampPtr& ramp, int32_t kind) {
  TFireballBase::Init(px, py, count, puffScale, puffSpeed, ramp, kind);
  // The common Init does not set frameMs, and Burn needs it for its frame test; the live kind
  // burns a little slower, at 70.
  frameMs = 60;
}

void TFireball::Update() {
  Burn(TimeStopActive != 0);
}

void TLiveFireball::Init(float px, float py, int32_t count, float puffScale, float puffSpeed,
                         const ColourRampPtr& ramp, int32_t kind) {
  TFireballBase::Init(px, py, count, puffScale, puffSpeed, ramp, kind);
  frameMs = 70;
}

// Never frozen, so it burns on while a time stop holds the ordinary fireballs' frames.
void TLiveFireball::Update() {
  Burn(false);
}

void SpawnFireball(float x, float y, int32_t puffCount, float scale, float speed,
                   const ColourRampPtr& colour, int32_t type) {
  auto ball = std::make_shared<TFireball>();
  ball->Init(x, y, puffCount, scale, speed, colour, type);
  EffectList.Append(ball);
}

void SpawnLiveFireball(float x, float y, int32_t puffCount, float scale, float speed,
                       const ColourRampPtr& colour, int32_t type) {
  auto ball = std::make_shared<TLiveFireball>();
  ball->Init(x, y, puffCount, scale, speed, colour, type);
  EffectList.Append(ball);
}
