/*
 * Generates and shapes mono sound one sample at a time. The oscillators, filters, wander and
 * reverb keep their state between calls, so they must be called once per output sample and in
 * order; changing a frequency or filter setting leaves that state alone, which is what makes
 * sweeps smooth. Envelopes and curves are plain functions of time. The buffer functions at the end
 * work in place on a finished sound, and two of them also shorten it.
 */
#include "sound/dsp.h"

#include <algorithm>
#include <cmath>

namespace dsp {

// A xorshift generator: the same seed gives the same sequence on any platform, which keeps the
// sounds repeatable. A nonzero state never turns into zero.
uint32_t TRandom::Next() {
  state ^= state << 13;
  state ^= state >> 17;
  state ^= state << 5;
  return state;
}

float TRandom::Uniform() {
  // Keeps the top 24 bits, which a float holds exactly, and divides by 2 to the 24th, so the
  // result stays below 1.
  return static_cast<float>(Next() >> 8) / 16777216.0f;
}

// Points must be in rising time order. Between (0, 300) and (0.08, 390) the time 0.04 gives 345.
// Two points at the same time make a step, and the strict comparison keeps that pair from dividing
// by zero.
float TCurve::At(float t) const {
  if (points.empty()) return 0.0f;
  if (t <= points.front().first) return points.front().second;
  for (size_t i = 1; i < points.size(); ++i) {
    if (t < points[i].first) {
      const auto& [t0, v0] = points[i - 1];
      const auto& [t1, v1] = points[i];
      return v0 + (v1 - v0) * (t - t0) / (t1 - t0);
    }
  }
  return points.back().second;
}

// Zero before the start, 1 at it, then halved every halfLife: with 0.1 s the value at 0.2 s is
// 0.25.
float ExpDecay(float t, float halfLife) {
  return t < 0.0f ? 0.0f : std::exp2(-t / halfLife);
}

// The ramp reaches 1 exactly where the decay starts from 1, so there is no jump. An attack of zero
// skips the ramp and its division.
float AttackDecay(float t, float attack, float halfLife) {
  if (t < 0.0f) return 0.0f;
  if (t < attack) return t / attack;
  return ExpDecay(t - attack, halfLife);
}

namespace {

// Correction that rounds off a jump of height 2 over one sample on either side of the phase wrap.
// It runs from -1 at t = 0 to 0 at t = dt, and from 0 up to 1 just before the wrap. With dt = 0 it
// adds nothing.
float Blep(float t, float dt) {
  if (t < dt) {
    t /= dt;
    return t + t - t * t - 1.0f;
  }
  if (t > 1.0f - dt) {
    t = (t - 1.0f) / dt;
    return t * t + t + t + 1.0f;
  }
  return 0.0f;
}

}  // namespace

// Subtracting the floor keeps phase in range for negative frequencies too.
void TOsc::Advance(float freq) {
  phase += freq / Rate;
  phase -= std::floor(phase);
}

float TOsc::Sine(float freq) {
  const float v = std::sin(TwoPi * phase);
  Advance(freq);
  return v;
}

float TOsc::Saw(float freq) {
  // The limit of 0.5 stops the two correction windows in Blep from overlapping at very high
  // frequencies.
  const float dt = std::min(std::fabs(freq) / Rate, 0.5f);
  const float v = 2.0f * phase - 1.0f - Blep(phase, dt);
  Advance(freq);
  return v;
}

float TOsc::Square(float freq) {
  const float dt = std::min(std::fabs(freq) / Rate, 0.5f);
  float half = phase + 0.5f;
  half -= std::floor(half);
  // The rising edge lies at phase 0 and the falling one at 0.5, so the second correction uses the
  // phase moved by half a cycle and the opposite sign.
  const float v = (phase < 0.5f ? 1.0f : -1.0f) + Blep(phase, dt) - Blep(half, dt);
  Advance(freq);
  return v;
}

// Only the coefficients change, never the stored samples, so a sweep does not restart the filter.
// The frequency is held between 10 and 19845 Hz, below half the sample rate, and gainDb matters
// only for Peak.
void TBiquad::Set(EKind kind, float freq, float q, float gainDb) {
  freq = std::clamp(freq, 10.0f, Rate * 0.45f);
  const float w = TwoPi * freq / Rate;
  const float cw = std::cos(w), sw = std::sin(w);
  const float alpha = sw / (2.0f * std::max(q, 0.05f));
  float b0, b1, b2, a0, a1, a2;
  switch (kind) {
    case EKind::LowPass:
      b0 = (1 - cw) / 2, b1 = 1 - cw, b2 = (1 - cw) / 2, a0 = 1 + alpha, a1 = -2 * cw,
      a2 = 1 - alpha;
      break;
    case EKind::HighPass:
      b0 = (1 + cw) / 2, b1 = -(1 + cw), b2 = (1 + cw) / 2, a0 = 1 + alpha, a1 = -2 * cw,
      a2 = 1 - alpha;
      break;
    case EKind::BandPass:
      b0 = alpha, b1 = 0, b2 = -alpha, a0 = 1 + alpha, a1 = -2 * cw, a2 = 1 - alpha;
      break;
    case EKind::Peak:
    default: {
      const float a = std::pow(10.0f, gainDb / 40.0f);
      b0 = 1 + alpha * a, b1 = -2 * cw, b2 = 1 - alpha * a;
      a0 = 1 + alpha / a, a1 = -2 * cw, a2 = 1 - alpha / a;
      break;
    }
  }
  coefB0 = b0 / a0, coefB1 = b1 / a0, coefB2 = b2 / a0, coefA1 = a1 / a0, coefA2 = a2 / a0;
}

float TBiquad::Process(float x) {
  const float y =
      coefB0 * x + coefB1 * inPrev1 + coefB2 * inPrev2 - coefA1 * outPrev1 - coefA2 * outPrev2;
  inPrev2 = inPrev1, inPrev1 = x, outPrev2 = outPrev1, outPrev1 = y;
  return y;
}

void TOnePole::SetLowPass(float freq) {
  coef = 1.0f - std::exp(-TwoPi * std::max(freq, 1.0f) / Rate);
}

float TOnePole::LowPass(float x) {
  held += coef * (x - held);
  return held;
}

// pos starts at 1, so the first call already draws a target and moves towards it from 0. The cubic
// has zero slope at both ends, which hides the change of target.
float TWander::Next() {
  pos += changeRate / Rate;
  if (pos >= 1.0f) {
    pos -= std::floor(pos);
    from = to;
    to = random.Bipolar();
  }
  const float s = pos * pos * (3.0f - 2.0f * pos);
  return from + (to - from) * s;
}

TReverb::TReverb(float roomSeconds, float feedback, float damping)
    : feedbackGain(feedback), dampingGain(damping) {
  // Uneven lengths keep the echoes of the four combs from falling together. For a room of 0.03 s
  // the first two are 1323 and 1504 samples; the minimum of one keeps the wrap in Process valid.
  static constexpr float combScale[4] = {1.0f, 1.137f, 1.283f, 1.391f};
  for (int i = 0; i < 4; ++i)
    combs[i].data.assign(std::max(1, Samples(roomSeconds * combScale[i])), 0.0f);
  passes[0].data.assign(Samples(0.0051f), 0.0f);
  passes[1].data.assign(Samples(0.0017f), 0.0f);
}

float TReverb::Process(float x) {
  float out = 0.0f;
  for (auto& c : combs) {
    const float y = c.data[c.pos];
    // A low-pass inside the loop, so the echo gets duller on each trip. feedbackGain must stay
    // below 1 for the sound to die away.
    c.store = y * (1.0f - dampingGain) + c.store * dampingGain;
    c.data[c.pos] = x + c.store * feedbackGain;
    c.pos = (c.pos + 1) % c.data.size();
    out += y;
  }
  out *= 0.25f;
  for (auto& a : passes) {
    const float y = a.data[a.pos];
    a.data[a.pos] = out + y * 0.5f;
    a.pos = (a.pos + 1) % a.data.size();
    out = y - out * 0.5f;
  }
  return out;
}

// The buffer does not grow, so callers must leave quiet room at the end for the echoes.
void AddReverb(TBuffer& buffer, float wet, float roomSeconds, float feedback, float damping) {
  TReverb reverb(roomSeconds, feedback, damping);
  for (float& s : buffer) s += wet * reverb.Process(s);
}

void FadeOut(TBuffer& buffer, float seconds) {
  const int n = std::min<int>(Samples(seconds), static_cast<int>(buffer.size()));
  for (int i = 0; i < n; ++i) {
    // i counts back from the end: the last sample becomes exactly 0, and the square makes the fade
    // gentler near silence.
    const float g = static_cast<float>(i) / static_cast<float>(n);
    buffer[buffer.size() - 1 - i] *= g * g;
  }
}

void FadeIn(TBuffer& buffer, float seconds) {
  const int n = std::min<int>(Samples(seconds), static_cast<int>(buffer.size()));
  for (int i = 0; i < n; ++i) buffer[i] *= static_cast<float>(i) / static_cast<float>(n);
}

void Saturate(TBuffer& buffer, float drive) {
  // Scales so that an input of 1 still gives 1 while quieter samples rise: with drive 1.8, 0.5
  // becomes about 0.76. drive must not be zero.
  const float norm = 1.0f / std::tanh(drive);
  for (float& s : buffer) s = std::tanh(s * drive) * norm;
}

void TrimTail(TBuffer& buffer, float thresholdDb) {
  float peak = 0.0f;
  for (float s : buffer) peak = std::max(peak, std::fabs(s));
  // At -60 dB this is a thousandth of the peak. In a silent buffer the floor is 0, nothing
  // compares below it, and the length stays as it was.
  const float floor = peak * std::pow(10.0f, thresholdDb / 20.0f);
  size_t last = buffer.size();
  while (last > 0 && std::fabs(buffer[last - 1]) < floor) --last;
  const size_t keep = std::min(buffer.size(), last + Samples(0.02f));
  buffer.resize(keep);
  FadeOut(buffer, 0.02f);
}

void LoopCrossfade(TBuffer& buffer, int n, int overlap) {
  for (int i = 0; i < overlap; ++i) {
    const float w = (static_cast<float>(i) + 0.5f) / static_cast<float>(overlap);
    // The sample at n naturally follows the one at n - 1, so the start begins as nearly pure
    // continuation and blends into its own material. The squares of the two weights add to 1,
    // which holds the loudness of noise steady.
    const float in = std::sin(0.5f * Pi * w), out = std::cos(0.5f * Pi * w);
    buffer[i] = buffer[i] * in + buffer[n + i] * out;
  }
  buffer.resize(n);
}

}  // namespace dsp
