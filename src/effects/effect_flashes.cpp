/*
 * Short-lived overlays kept in EffectList: a flash fixed to a unit, a white flash over the whole
 * screen, a shake of the drawing origin and a mark on a paralysed unit. The spawners here make the
 * object, call Init once and append it; after that Update does both the drawing and the ageing,
 * and sets dead when the effect is over. The two flashes and the mark measure their life with
 * GameMillisecs, the shake by its number of updates.
 */
#include "effects/effect_internal.h"

void TMuzzleFlash::Init(const std::shared_ptr<TUnit>& flashUnit, int32_t duration,
                        const ColourRampPtr& ramp, int32_t handleX, int32_t handleY,
                        float flashScale) {
  colour = ramp;
  unit = flashUnit;
  durationMs = duration;
  scale = flashScale;
  image = NamedImage("shoot");
  // The flash turns about the barrel's foot, not its own centre.
  if (image) SetImageHandlePoint(image, static_cast<float>(handleX), static_cast<float>(handleY));
  start = GameMillisecs();
}

// Reads the unit's position and angle on every call, so the flash stays on a unit that moves or
// turns. Without a unit nothing is drawn, but the time still runs out.
void TMuzzleFlash::Update() {
  const int32_t now = GameMillisecs();
  SetBlendMode(TBlendMode::Light);
  ApplyColour(colour);
  SetDrawScale(scale, scale);
  SetDrawAlpha(FadeAlpha(now - start, durationMs));
  if (unit) {
    SetDrawRotation(unit->angle);
    DrawImageAt(image, DrawnCentreX(*unit), DrawnCentreY(*unit), 0);
  }
  if (start + durationMs < now) dead = 1;
  SetDrawRotation(0.0f);
  SetDrawScale(1.0f, 1.0f);
  SetDrawAlpha(1.0f);
}

void TMuzzleFlash::OnRemove() {
  colour.reset();
}

void SpawnMuzzleFlash(const std::shared_ptr<TUnit>& unit, int32_t durationMs,
                      const ColourRampPtr& colour, int32_t handleX, int32_t handleY, float scale) {
  auto flash = std::make_shared<TMuzzleFlash>();
  flash->Init(unit, durationMs, colour, handleX, handleY, scale);
  EffectList.Append(flash);
}

void TScreenFlash::Init(int32_t duration) {
  start = GameMillisecs();
  durationMs = duration;
}

void TScreenFlash::Update() {
  const int32_t now = GameMillisecs();
  if (now > start + durationMs) dead = 1;
  SetDrawAlpha(FadeAlpha(now - start, durationMs));
  SetBlendMode(TBlendMode::Light);
  SetDrawColor(255, 255, 255);
  FillRectAt(0, 0, static_cast<float>(ScreenWidth()), static_cast<float>(ScreenHeight()));
}

void TScreenShake::Init(int32_t shakeAmplitude, int32_t) {
  amplitude = shakeAmplitude;
  signX = RandomIntRange(0, 1) == 1 ? -1 : 1;
  signY = RandomIntRange(0, 1) == 1 ? -1 : 1;
}

void TScreenShake::Update() {
  Step();
}

// A damped swing: t rises by 0.15 per update whatever the clock says, so counted from 0 the shake
// ends with its 21st update (21 * 0.15 = 3.15, just past pi). The cosine reverses the offset
// whenever t grows by 1, about every seven updates.
void TScreenShake::Step() {
  constexpr float pi = 3.141592653589793f;
  const float offset =
      ExpReal(-ShakeDamping * t) * CosDegrees(180.0f * t) * static_cast<float>(amplitude);
  t += 0.15f;
  SetDrawOrigin(static_cast<float>(TruncToInt(static_cast<float>(signX) * offset)),
                static_cast<float>(TruncToInt(static_cast<float>(signY) * offset)));
  if (t > pi) {
    dead = 1;
    // Overrides the offset set just above; otherwise the picture would stay shifted after the
    // shake is gone.
    SetDrawOrigin(0, 0);
  }
}

void StartScreenShake(int32_t amplitude, int32_t durationMs) {
  auto shake = std::make_shared<TScreenShake>();
  shake->Init(amplitude, durationMs);
  EffectList.Append(shake);
}

void TParalyzeEffect::Init(const std::shared_ptr<TUnit>& paralysed) {
  unit = paralysed;
  if (unit) {
    x = TruncToInt(DrawnCentreX(*unit));
    y = TruncToInt(DrawnCentreY(*unit));
    // Taken once, so paralysisMs must be set on the unit before the mark is spawned.
    durationMs = unit->paralysisMs;
  }
  lastFrame = 4;
  frameMs = 100;
  image = CentredImage("Paralize");
  start = GameMillisecs();
}

void TParalyzeEffect::Update() {
  const int32_t now = GameMillisecs();
  if (unit) {
    x = TruncToInt(DrawnCentreX(*unit));
    y = TruncToInt(DrawnCentreY(*unit));
  }
  if (now > lastFrameTime + frameMs) {
    lastFrameTime = now;
    ++frame;
  }
  SetBlendMode(TBlendMode::Light);
  ApplyColour(ParalysisRamp);
  SetDrawAlpha(1.0f);
  if (frame > lastFrame) frame = 0;
  // Two neighbouring frames are laid over each other; the neighbour of frame 4 is frame 0.
  const int32_t next = frame + 1 > lastFrame ? 0 : frame + 1;
  DrawImageAt(image, static_cast<float>(x), static_cast<float>(y), frame);
  DrawImageAt(image, static_cast<float>(x), static_cast<float>(y), next);
  // The mark also ends early, when the unit's hp runs out or its paralysis is lifted.
  if (now > start + durationMs || !unit || unit->hp <= 0 || unit->paralysed == 0) dead = 1;
}

void SpawnParalyzeEffect(const std::shared_ptr<TUnit>& unit) {
  auto mark = std::make_shared<TParalyzeEffect>();
  mark->Init(unit);
  EffectList.Append(mark);
}
