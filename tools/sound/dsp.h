// Building blocks for the effect recipes: a seeded noise source, oscillators,
// filters, envelopes and a small room reverb. Mono, at audio::SampleRate.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <utility>
#include <vector>

#include "sound/audio_file.h"

namespace dsp {

constexpr float Pi = 3.14159265358979f;
constexpr float TwoPi = 2.0f * Pi;
constexpr float Rate = static_cast<float>(audio::SampleRate);

using TBuffer = std::vector<float>;

inline int Samples(float seconds) {
  return static_cast<int>(seconds * Rate + 0.5f);
}
inline float TimeOf(int i) {
  return static_cast<float>(i) / Rate;
}

class TRandom {
 public:
  explicit TRandom(uint32_t seed) : state(seed * 2654435761u + 0x9E3779B9u) {}
  uint32_t Next();
  float Uniform();  // 0..1
  float Bipolar() { return Uniform() * 2.0f - 1.0f; }
  float Range(float lo, float hi) { return lo + (hi - lo) * Uniform(); }

 private:
  uint32_t state;
};

// Linear interpolation between (time, value) points; flat outside them.
class TCurve {
 public:
  TCurve(std::initializer_list<std::pair<float, float>> knots) : points(knots) {}
  float At(float t) const;

 private:
  std::vector<std::pair<float, float>> points;
};

float ExpDecay(float t, float halfLife);
float AttackDecay(float t, float attack, float halfLife);

// Band-limited enough for effects: phase accumulators with frequency set per sample.
class TOsc {
 public:
  explicit TOsc(float start = 0.0f) : phase(start) {}
  float Sine(float freq);
  float Saw(float freq);     // polyBLEP-corrected
  float Square(float freq);  // polyBLEP-corrected
  float Phase() const { return phase; }

 private:
  void Advance(float freq);
  float phase;  // 0..1
};

// Biquad from the usual cookbook formulas; Set may be called every sample.
class TBiquad {
 public:
  enum class EKind { LowPass, HighPass, BandPass, Peak };
  void Set(EKind kind, float freq, float q, float gainDb = 0.0f);
  float Process(float x);

 private:
  float coefB0 = 1, coefB1 = 0, coefB2 = 0, coefA1 = 0, coefA2 = 0;
  float inPrev1 = 0, inPrev2 = 0, outPrev1 = 0, outPrev2 = 0;
};

class TOnePole {
 public:
  void SetLowPass(float freq);
  float LowPass(float x);
  float HighPass(float x) { return x - LowPass(x); }

 private:
  float coef = 1.0f, held = 0.0f;
};

// Smoothly wandering value in -1..1, new target every 1/rate seconds.
class TWander {
 public:
  TWander(uint32_t seed, float rate) : random(seed), changeRate(rate) {}
  float Next();

 private:
  TRandom random;
  float changeRate;
  float from = 0.0f, to = 0.0f, pos = 1.0f;
};

// Schroeder-style room: four combs and two all-passes; wet only.
class TReverb {
 public:
  TReverb(float roomSeconds, float feedback, float damping);
  float Process(float x);

 private:
  struct TLine {
    std::vector<float> data;
    size_t pos = 0;
    float store = 0.0f;
  };
  TLine combs[4], passes[2];
  float feedbackGain, dampingGain;
};

void AddReverb(TBuffer& buffer, float wet, float roomSeconds, float feedback, float damping = 0.3f);
void FadeOut(TBuffer& buffer, float seconds);
void FadeIn(TBuffer& buffer, float seconds);
void Saturate(TBuffer& buffer, float drive);
// Cuts trailing near-silence (below threshold relative to the peak), keeping a short fade.
void TrimTail(TBuffer& buffer, float thresholdDb);
// Makes buffer loop seamlessly at length n: the last overlap samples past n are
// crossfaded into the start. buffer must hold at least n + overlap samples.
void LoopCrossfade(TBuffer& buffer, int n, int overlap);

// Runs a stateful per-sample process over a loop as if it had been playing
// forever: one pass warms the state up, the second pass is kept.
template <typename F>
void Circular(TBuffer& buffer, F&& process) {
  for (float s : buffer) process(s);
  for (float& s : buffer) s = process(s);
}

}  // namespace dsp
