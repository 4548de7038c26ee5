// Colour ramps: a current colour, optionally set by step between a start and an end colour.
// Applying one sets the drawing colour (and the alpha when useAlpha is on). The shared presets
// are made once at start-up and live for the whole run.
#pragma once

#include <cstdint>
#include <memory>

class TColourRamp;
using ColourRampPtr = std::shared_ptr<TColourRamp>;

class TColourRamp {
 public:
  virtual ~TColourRamp() = default;

  // Clamps red, green and blue to 0..254 (kept in the ramp) and sets the drawing colour.
  virtual void Apply();
  virtual void SetStart(int32_t r, int32_t g, int32_t b, float a);
  virtual void SetEnd(int32_t r, int32_t g, int32_t b, float a);
  // The point step of steps between start and end, then Apply. Channels truncate toward zero;
  // steps 0 gives the end colour.
  virtual void Interpolate(int32_t step, int32_t steps);
  virtual void SetRGB(int32_t r, int32_t g, int32_t b);

  static ColourRampPtr Create(int32_t r, int32_t g, int32_t b);

  int32_t red = 0;
  int32_t green = 0;
  int32_t blue = 0;
  float alpha = 0.0f;
  int32_t startRed = 0;
  int32_t startGreen = 0;
  int32_t startBlue = 0;
  float startAlpha = 0.0f;
  int32_t endRed = 0;
  int32_t endBlue = 0;
  int32_t endGreen = 0;
  float endAlpha = 0.0f;
  int32_t useAlpha = 0;
};

extern ColourRampPtr Player1MarkerColour;
extern ColourRampPtr Player2MarkerColour;
extern ColourRampPtr EnemyMarkerColour;
extern ColourRampPtr IntroMarkerColour;
extern ColourRampPtr TurretMarkerColour;
extern ColourRampPtr AlarmGlowColour;
extern ColourRampPtr BulletSmokeRamp;
extern ColourRampPtr Player1RingRamp;
extern ColourRampPtr SnowDustRamp;
extern ColourRampPtr Player2RingRamp;
extern ColourRampPtr EnemyRingRamp;
extern ColourRampPtr FireRamp;
extern ColourRampPtr FlashColour;
extern ColourRampPtr NukeSmokeRamp;
extern ColourRampPtr PlayerBulletRamp;
extern ColourRampPtr ParalysisRamp;
extern ColourRampPtr BrickDebrisRamp;
extern ColourRampPtr DarkSmokeRamp;
extern ColourRampPtr RocketSmokeRamp;
extern ColourRampPtr EngineSmokeRamp;
extern ColourRampPtr DustRamp;
extern ColourRampPtr ButtonGlowRamp;
extern ColourRampPtr MuzzleColour;
extern ColourRampPtr WreckDebrisRamp;
extern ColourRampPtr MineBurstRamp;
extern ColourRampPtr SparkDebrisRamp;
extern ColourRampPtr SandDebrisRamp;
extern ColourRampPtr BloodyTrackColour;
extern ColourRampPtr TrackColour;
extern ColourRampPtr ShieldGlowColour;
extern ColourRampPtr BloodRamp;
extern ColourRampPtr WhiteColour;
extern ColourRampPtr ShadowColour;
extern ColourRampPtr AmbientColour;
extern ColourRampPtr Player1GlowColour;
extern ColourRampPtr Player2GlowColour;
extern ColourRampPtr FireballColour;
extern ColourRampPtr EnemyGlowColour;
extern ColourRampPtr TurretGlowColour;
extern ColourRampPtr RadarLightColour;
extern ColourRampPtr BonusGlowColour;

// Builds every preset anew, in table order (start-up; tests call it again for fresh presets).
void CreateColourPresets();
