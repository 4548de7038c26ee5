// The battlefield's short-lived visuals: smoke, debris particles, explosion and hit rings with
// their sparks, fireballs, flashes, the screen shake, paralysis marks, the ground marks (fade
// sprites, decals, track marks), glows, the alarm sign, speech bubbles and the day-and-night
// tint.
//
// Effects live in EffectList and are driven by the world update: each Update advances and
// draws once per frame and only sets `dead`; the list's owner removes it. The ground marks have
// lists of their own, drawn by the map's ground pass; speech bubbles are drawn last of all by
// the world update. Ages run on the game clock; sparks, the day-and-night cycle and the spark
// flicker run on the real clock. The freezing twins (TParticle, TExplosionRing, TFireball) hold
// still during a time stop; the live twins play out.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/core.h"
#include "effects/effect_base.h"

class TUnit;

// Game time a running time stop began at.
extern int32_t TimeStopStart;

// Smoke and particles.

class TSmoke : public TEffect {
 public:
  void Update() override;
  virtual void Init(float x, float y, float scale, float growth, float dx, float dy, int32_t lifeMs,
                    const ColourRampPtr& ramp, int32_t ignoresTimeStop, int32_t jitter,
                    int32_t additive);

  float x = 0, y = 0;
  float scale = 0;
  float growth = 0;
  int32_t lifeMs = 0;
  Image image;
  ColourRampPtr ramp;
  float dx = 0, dy = 0;
  int32_t birth = 0;
  int32_t createdAt = 0;
  int32_t ignoresTimeStop = 0;
  int32_t jitter = 0;
  int32_t additive = 0;
};

// What the two particle twins share: fields, Init and the step of a particle in flight.
class TParticleBase : public TEffect {
 public:
  virtual void Init(const std::string& imageName, int32_t frameMs, float x, float y, float scale,
                    float angle, float speed, float growth, float growthDecay, int32_t lifeMs,
                    const ColourRampPtr& ramp, int32_t lastFrame);

  float x = 0, y = 0;
  float scale = 0;
  float angle = 0;
  float speed = 0;
  float growth = 0;
  float growthDecay = 0;
  int32_t lifeMs = 0;
  Image image;
  int32_t frame = 0;
  int32_t frameMs = 0;
  int32_t birth = 0;
  int32_t lastFrameTime = 0;
  int32_t lastFrame = 0;
  ColourRampPtr ramp;

 protected:
  void Fly();
};

// A debris particle that stops in mid-air during a time stop, trailing two ghosts.
class TParticle : public TParticleBase {
 public:
  void Update() override;
  void Init(const std::string& imageName, int32_t frameMs, float x, float y, float scale,
            float angle, float speed, float growth, float growthDecay, int32_t lifeMs,
            const ColourRampPtr& ramp, int32_t lastFrame) override;

  int32_t createdAt = 0;
};

// The same particle, flying on through a time stop.
class TLiveParticle : public TParticleBase {
 public:
  void Update() override;
};

// Bursts of particles at a point; their counts follow ParticleDensity (none at 0).
void SpawnBrickDebris(int32_t x, int32_t y);
void SpawnLiveBrickDebris(int32_t x, int32_t y);
void SpawnWreckDebris(int32_t x, int32_t y);
void SpawnLiveWreckDebris(int32_t x, int32_t y);
void SpawnSparkDebris(int32_t x, int32_t y);
void SpawnNukeDebris(int32_t x, int32_t y);
void SpawnLiveRedDebris(int32_t x, int32_t y);
void SpawnBlood(int32_t x, int32_t y);

// Rings, sparks and fireballs.

// One spark of a ring: flies out from the ring's centre, flickering on the real clock.
class TSpark {
 public:
  TSpark();
  virtual ~TSpark() = default;
  virtual void Draw(int32_t x, int32_t y);

  int32_t angle = 0;
  float msPerPixel = 0;
  int32_t frame = 0;
  uint32_t lastFrameTime = 0;
  int32_t frameMs = 0;
  int32_t frameCount = 0;
  float scale = 0;
  Image image;
};

// What the two ring twins share: an optional flash glow, sparks and a ring that grows from the
// centre or collapses onto it, fading over the second half of the life.
class TRing : public TEffect {
 public:
  // size is passed by every caller but sets nothing that is drawn.
  virtual void Init(float x, float y, float size, int32_t durationMs, int32_t sparkCount,
                    int32_t sparkSpeed, const ColourRampPtr& colour, int32_t ringFlag,
                    int32_t sparksFlag, int32_t flashFlag, int32_t ringMode,
                    const std::shared_ptr<TUnit>& followUnit);

  Image ringImage;
  float x = 0, y = 0;
  ColourRampPtr colour;
  int32_t start = 0;
  int32_t durationMs = 0;
  int32_t sparkSpeed = 0;
  int32_t ringFlag = 0;
  int32_t createdAt = 0;
  std::vector<TSpark> sparks;
  int32_t sparksFlag = 0;
  Image flashImage;
  float flashAlpha = 0;
  int32_t flashFlag = 0;
  int32_t ringMode = 0;
  std::shared_ptr<TUnit> followUnit;

 protected:
  // frozen: the explosion ring in a time stop keeps its age and flash and grows, if at all.
  void DrawRing(bool frozen);
};

// The blast that freezes in a time stop, scales its sparks by the effects detail and kills
// foot soldiers near it.
class TExplosionRing : public TRing {
 public:
  void Update() override;
  virtual void Dispose();
  void Init(float x, float y, float size, int32_t durationMs, int32_t sparkCount,
            int32_t sparkSpeed, const ColourRampPtr& colour, int32_t ringFlag, int32_t sparksFlag,
            int32_t flashFlag, int32_t ringMode, const std::shared_ptr<TUnit>& followUnit) override;
};

// The ring that plays out during a time stop and keeps its full spark count.
class THitRing : public TRing {
 public:
  void Update() override;
};

// Smoke by smokeType (1 small dark puff, 3 large dark puff), a light dust puff, then the ring.
void SpawnExplosionRing(float x, float y, float size, int32_t durationMs, int32_t sparkCount,
                        float sparkSpeed, const ColourRampPtr& colour, int32_t ringFlag,
                        int32_t sparksFlag, int32_t flashFlag, int32_t ringMode,
                        const std::shared_ptr<TUnit>& followUnit, int32_t smokeType);
// Smoke by smokeType, then the ring.
void SpawnHitRing(float x, float y, float size, int32_t durationMs, int32_t sparkCount,
                  float sparkSpeed, const ColourRampPtr& colour, int32_t ringFlag,
                  int32_t sparksFlag, int32_t flashFlag, int32_t ringMode,
                  const std::shared_ptr<TUnit>& followUnit, int32_t smokeType);
// Debris, a giant fire ring, a strong shake and a full-screen flash of flashMs.
void SpawnNukeBlast(float x, float y, float strength, int32_t flashMs);

struct TFireballPuff {
  int32_t angle = 0;
  float scale = 0;
  float speed = 0;
  int32_t frame = 0;
  int32_t lastFrameTime = 0;
  float x = 0, y = 0;
};
using TLiveFireballPuff = TFireballPuff;

// What the two fireball twins share: a chain of explosion puffs released one after another;
// type 2 alpha-blended, types 0 and 1 in additive light.
class TFireballBase : public TEffect {
 public:
  virtual void Init(float x, float y, int32_t puffCount, float scale, float speed,
                    const ColourRampPtr& colour, int32_t type);

  Image alphaImage;
  Image lightImage;
  int32_t lastFrame = 10;
  int32_t frameMs = 60;
  float scale = 0;
  float speed = 0;
  int32_t puffCount = 0;
  int32_t released = 0;
  ColourRampPtr colour;
  ObjectList<TFireballPuff> puffs;
  int32_t type = 0;
  int32_t releaseNext = 1;
  float x = 0, y = 0;

 protected:
  // frozen: the puffs hold their frames.
  void Burn(bool frozen);
};

class TFireball : public TFireballBase {
 public:
  void Update() override;
  void Init(float x, float y, int32_t puffCount, float scale, float speed,
            const ColourRampPtr& colour, int32_t type) override;
};

class TLiveFireball : public TFireballBase {
 public:
  void Update() override;
  void Init(float x, float y, int32_t puffCount, float scale, float speed,
            const ColourRampPtr& colour, int32_t type) override;
};

void SpawnFireball(float x, float y, int32_t puffCount, float scale, float speed,
                   const ColourRampPtr& colour, int32_t type);
void SpawnLiveFireball(float x, float y, int32_t puffCount, float scale, float speed,
                       const ColourRampPtr& colour, int32_t type);

// Flashes, shake and paralysis marks.

// The flash on a firing barrel; it moves and turns with its unit.
class TMuzzleFlash : public TEffect {
 public:
  void Update() override;
  void OnRemove() override;
  virtual void Init(const std::shared_ptr<TUnit>& unit, int32_t durationMs,
                    const ColourRampPtr& colour, int32_t handleX, int32_t handleY, float scale);

  Image image;
  int32_t durationMs = 0;
  int32_t start = 0;
  std::shared_ptr<TUnit> unit;
  float scale = 1;
  ColourRampPtr colour;
};

// The nuke's full-screen additive white, fading out over durationMs.
class TScreenFlash : public TEffect {
 public:
  void Update() override;
  virtual void Init(int32_t durationMs);

  int32_t start = 0;
  int32_t durationMs = 0;
};

constexpr float ShakeDamping = 0.5f;

// A damped jolt of the drawing origin: 20 offset steps, then the origin back to (0, 0).
class TScreenShake : public TEffect {
 public:
  void Update() override;
  virtual void Init(int32_t amplitude, int32_t durationMs);
  virtual void Step();

  int32_t amplitude = 5;
  float t = 0;
  int32_t signX = 1, signY = 1;
};

// The animated mark over a paralysed unit, for as long as the paralysis lasts.
class TParalyzeEffect : public TEffect {
 public:
  void Update() override;
  virtual void Init(const std::shared_ptr<TUnit>& unit);

  std::shared_ptr<TUnit> unit;
  Image image;
  int32_t x = 0, y = 0;
  int32_t frameMs = 100;
  int32_t lastFrameTime = 0;
  int32_t lastFrame = 4;
  int32_t frame = 0;
  int32_t start = 0;
  int32_t durationMs = 0;
};

void SpawnMuzzleFlash(const std::shared_ptr<TUnit>& unit, int32_t durationMs,
                      const ColourRampPtr& colour, int32_t handleX, int32_t handleY, float scale);
void StartScreenShake(int32_t amplitude, int32_t durationMs);
void SpawnParalyzeEffect(const std::shared_ptr<TUnit>& unit);

// Ground marks, drawn by the map's ground pass.

// A crater, rubble, wreck or blood that fades out over its life.
class TFadeSprite {
 public:
  virtual ~TFadeSprite() = default;
  virtual void Init(int32_t x, int32_t y, const std::string& imageName, int32_t durationMs,
                    int32_t rotation, float scale);
  virtual void Draw();

  int32_t dead = 0;
  Image image;
  int32_t x = 0, y = 0;
  int32_t durationMs = 0;
  int32_t start = 0;
  int32_t rotation = 0;
  float scale = 1;
};

// A permanent ground decoration of the map file, at a random angle.
class TDecal {
 public:
  virtual ~TDecal() = default;
  virtual void Init(const std::string& imageName, int32_t x, int32_t y);
  virtual void Draw();

  Image image;
  int32_t x = 0, y = 0;
  int32_t rotation = 0;
};

// A tank's track imprint; red while the tank still has blood on its tracks.
class TTrackMark {
 public:
  virtual ~TTrackMark() = default;
  virtual void Init(const std::shared_ptr<TUnit>& unit, int32_t durationMs);
  virtual void Draw();

  Image image;
  float x = 0, y = 0;
  int32_t dead = 0;
  int32_t start = 0;
  int32_t durationMs = 0;
  int32_t angle = 0;
  int32_t bloody = 0;
};

extern ObjectList<TFadeSprite> FadeSpriteList;
extern ObjectList<TDecal> DecalList;
extern ObjectList<TTrackMark> TrackMarkList;

void SpawnFadeSprite(int32_t x, int32_t y, const std::string& imageName, int32_t durationMs,
                     int32_t rotation, float scale);
// Draws the fade sprites, drops the finished ones, then updates the mines.
void UpdateFadeSprites();
void SpawnDecal(const std::string& imageName, int32_t x, int32_t y);
void DrawDecals();
// The mark lives Int(ms x ParticleDensity); a life of 0 makes no mark.
void SpawnTrackMark(const std::shared_ptr<TUnit>& unit, int32_t ms);
void UpdateTrackMarks();

// Glows, the alarm sign and speech bubbles.

// A soft additive light under a unit or at a fixed point, drawn by its owner.
class TGlow {
 public:
  TGlow();
  virtual ~TGlow() = default;
  virtual void InitFollow(const std::shared_ptr<TUnit>& unit, const ColourRampPtr& colour,
                          float scale);
  virtual void InitFixed(int32_t x, int32_t y, const ColourRampPtr& colour, float scale);
  virtual void Draw(float alpha);

  Image image;
  float x = 0, y = 0;
  std::weak_ptr<TUnit> unit;
  ColourRampPtr colour;
  int32_t fixed = 0;
  float scale = 1;
};

// The side panel's warning while enemies are near the base, with a looping siren.
class TAlarmIndicator {
 public:
  virtual ~TAlarmIndicator() = default;
  virtual void Init(int32_t x, int32_t y);
  virtual void Draw();

  // The glow's alpha at a frame of the sign: a rise to 0.70, a jump to 0.93, then a fall.
  static float Pulse(int32_t frame);

  Image sign;
  Image glow;
  int32_t frameMs = 48;
  int32_t lastFrameTime = 0;
  int32_t frameCount = 20;
  int32_t frame = 0;
  int32_t active = 0;
  int32_t x = 0, y = 0;
  float fade = 0;
  ChannelPtr channel;
};

// Never Null: a fresh sign exists from the start; CreateBaseAlarm makes it anew.
extern std::shared_ptr<TAlarmIndicator> BaseAlarm;
void CreateBaseAlarm();
// The level start: the sign at (x, y) with a new paused siren channel.
void PlaceBaseAlarm(int32_t x, int32_t y);
// The level's clear-up.
void StopBaseAlarmSound();

// A dark text box beside a tank: fades in, shows one phrase, fades out.
class TSpeechBubble {
 public:
  virtual ~TSpeechBubble() = default;
  virtual void Init(const std::string& text, const std::shared_ptr<TUnit>& unit, int32_t showMs,
                    int32_t fadeMs);
  virtual void Draw();

  std::string text;
  std::shared_ptr<TUnit> unit;
  int32_t start = 0;
  int32_t showMs = 0;
  int32_t fadeMs = 0;
  int32_t dead = 0;
};

extern ObjectList<TSpeechBubble> SpeechBubbleList;

// A bubble of 5000 ms with 1000 ms fades, except on chapter 1, level 1.
void ShowSpeech(const std::string& text, const std::shared_ptr<TUnit>& unit);
// The world update's bubble pass: draws every bubble and drops the finished ones.
void UpdateSpeechBubbles();

// Day and night.

constexpr int32_t DayNightPeriod = 130000;
constexpr int32_t DayPhaseDay = 1;
constexpr int32_t DayPhaseNight = 2;
constexpr int32_t DayPhaseDusk = 3;
constexpr int32_t DayPhaseDawn = 4;

extern int32_t DayColourR, DayColourG, DayColourB;
extern int32_t NightColourR, NightColourG, NightColourB;
extern int32_t DuskColourR, DuskColourG, DuskColourB;
extern int32_t DawnColourR, DawnColourG, DawnColourB;
// 4 dawn, 1 day, 3 dusk, 2 night; 0 before the first UpdateDayNight.
extern int32_t DayPhase;

// Moves AmbientColour through the 130 s cycle of the real clock and sets DayPhase.
void UpdateDayNight();
