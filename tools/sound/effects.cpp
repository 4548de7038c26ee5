/*
 * Synthesizes the game's sound effects from oscillators, filtered noise and envelopes, with no
 * recorded material. A typical recipe starts from a silent buffer of fixed length, adds layers
 * with helpers such as AddThump, AddBlast and AddGrain, and ends with reverb and fades. Noise
 * comes from generators with fixed seeds, drawn in sequence, so adding or moving a draw changes
 * the sound that follows it. The looping recipes instead fit whole cycles into their length and
 * run their last filters through Circular. Recipes lists the functions under their names, and
 * FindRecipe looks one up.
 */
#include "sound/effects.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <utility>

namespace effects {

using namespace dsp;
using EKind = TBiquad::EKind;

namespace {

// Fixes the length of a sound: the helpers below add into the buffer up to its end and never
// extend it.
TBuffer Silence(float seconds) {
  return TBuffer(Samples(seconds), 0.0f);
}

// The usual ending: a little room around the sound, then a fade to silence.
TBuffer Finish(TBuffer& out, float wet, float roomSeconds, float feedback, float fade) {
  // The reverb must come before the fade, otherwise its echoes would still sound at the last
  // sample.
  AddReverb(out, wet, roomSeconds, feedback);
  FadeOut(out, fade);
  return std::move(out);
}

// Adds a burst of band-passed noise: one grain of debris, spark or crackle.
void AddGrain(TBuffer& out, TRandom& random, float start, float freq, float q, float length,
              float amp) {
  // A new filter for each grain, so nothing rings over from the one before.
  TBiquad band;
  band.Set(EKind::BandPass, freq, q);
  const int first = Samples(start), count = Samples(length);
  // Stops at the end of the buffer, so a late grain is cut short. The half-life is a quarter of
  // the length, which leaves one sixteenth of the level at the grain's end.
  for (int k = 0; k < count && first + k < static_cast<int>(out.size()); ++k)
    out[first + k] += band.Process(random.Bipolar()) * amp * ExpDecay(TimeOf(k), length * 0.25f);
}

// A falling low sine: the body of every impact.
void AddThump(TBuffer& out, float start, float fromHz, float toHz, float sweep, float halfLife,
              float amp) {
  // Starts at phase 0, so the sine enters from zero without a click.
  TOsc osc;
  const int first = Samples(start);
  for (int i = first; i < static_cast<int>(out.size()); ++i) {
    const float t = TimeOf(i - first);
    // With 110 to 45 Hz and a sweep of 0.04 s the pitch is 77.5 Hz after 0.04 s, halfway down.
    const float freq = toHz + (fromHz - toHz) * ExpDecay(t, sweep);
    out[i] += osc.Sine(freq) * amp * AttackDecay(t, 0.002f, halfLife);
  }
}

// Noise through a low-pass whose cutoff falls from fromHz to toHz.
void AddBlast(TBuffer& out, TRandom& random, float start, float fromHz, float toHz, float sweep,
              float halfLife, float amp) {
  TBiquad low;
  const int first = Samples(start);
  for (int i = first; i < static_cast<int>(out.size()); ++i) {
    const float t = TimeOf(i - first);
    // New coefficients every 16 samples, about 0.36 ms, save most of the trigonometry. The first
    // sample is included, so the filter is set before it is used.
    if ((i - first) % 16 == 0)
      low.Set(EKind::LowPass, toHz + (fromHz - toHz) * ExpDecay(t, sweep), 0.8f);
    out[i] += low.Process(random.Bipolar()) * amp * AttackDecay(t, 0.001f, halfLife);
  }
}

// Distance and Doppler of a straight fly-over passing closest at passTime.
struct TFlyBy {
  // Distances are relative: the flights below use height 1, so Distance is 1 at the closest point
  // and dividing by it leaves the level there unchanged. height must not be zero, or Distance
  // would reach 0 at passTime.
  float passTime, speed, height, shift;
  float Distance(float t) const { return std::hypot(height, speed * (t - passTime)); }
  // Pitch ratio: above 1 while approaching, below after.
  float Doppler(float t) const {
    // How fast the distance changes: negative while approaching, 0 at passTime. Divided by speed
    // it stays within -1 and 1, so a shift of 0.22 bounds the ratio between about 1.28 and 0.82.
    // shift must stay below 1.
    const float radial = speed * speed * (t - passTime) / Distance(t);
    return 1.0f / (1.0f + shift * radial / speed);
  }
};

// Layers a thump, a noise burst, 90 grains and a low rumble, then puts them in one common room.
TBuffer ObjectExplode() {
  TRandom random(101);
  TBuffer out = Silence(0.85f);
  AddThump(out, 0.0f, 110.0f, 45.0f, 0.04f, 0.06f, 0.7f);
  AddBlast(out, random, 0.0f, 3500.0f, 300.0f, 0.05f, 0.07f, 0.9f);
  // Masonry breaking up: many small chunks, thinning out and getting duller.
  for (int g = 0; g < 90; ++g) {
    // The power crowds the grains towards the start: a draw of 0.5 lands at about 0.22 s instead
    // of the middle. The latest possible start is 0.69 s, which also keeps the factors below
    // positive.
    const float when = 0.01f + 0.68f * std::pow(random.Uniform(), 1.7f);
    const float freq = random.Range(700.0f, 4200.0f) * (1.0f - 0.6f * when);
    const float amp = random.Range(0.25f, 0.9f) * (1.0f - when);
    AddGrain(out, random, when, freq, random.Range(2.0f, 6.0f), random.Range(0.006f, 0.035f), amp);
  }
  TBiquad rumble;
  // Set once, because the cutoff stays fixed; only the envelope shapes this layer.
  rumble.Set(EKind::LowPass, 220.0f, 0.7f);
  for (size_t i = 0; i < out.size(); ++i)
    out[i] += rumble.Process(random.Bipolar()) * 0.5f *
              AttackDecay(TimeOf(static_cast<int>(i)), 0.01f, 0.15f);
  return Finish(out, 0.3f, 0.03f, 0.7f, 0.15f);
}

TBuffer TankExplode() {
  TRandom random(202);
  TBuffer out = Silence(2.2f);
  AddThump(out, 0.0f, 95.0f, 28.0f, 0.08f, 0.3f, 1.0f);
  AddBlast(out, random, 0.0f, 5000.0f, 160.0f, 0.07f, 0.35f, 1.1f);
  // Its high-pass output supplies the sharp crack at the start, which has a half-life of only 15
  // ms.
  TOnePole crackFilter;
  crackFilter.SetLowPass(1500.0f);
  TBiquad rumble;
  rumble.Set(EKind::LowPass, 130.0f, 0.9f);
  // A separate generator with its own seed, so the swells do not use up draws from random.
  TWander roll(7, 7.0f);
  for (size_t i = 0; i < out.size(); ++i) {
    const float t = TimeOf(static_cast<int>(i));
    out[i] += crackFilter.HighPass(random.Bipolar()) * 0.7f * ExpDecay(t, 0.015f);
    // The long tail rolls: slow, uneven swells of low rumble.
    out[i] += rumble.Process(random.Bipolar()) * 1.6f * (0.6f + 0.4f * roll.Next()) *
              AttackDecay(t, 0.05f, 0.45f);
  }
  // Starts fall between 0.05 and 0.95 s, so the level factor 1 - when never drops below 0.05.
  for (int g = 0; g < 30; ++g) {
    const float when = 0.05f + 0.9f * std::pow(random.Uniform(), 1.5f);
    AddGrain(out, random, when, random.Range(400.0f, 2500.0f), 3.0f, random.Range(0.01f, 0.05f),
             random.Range(0.1f, 0.4f) * (1.0f - when));
  }
  // Applied before the room, so the summed layers are squeezed together while the echoes added
  // later stay undistorted. Peaks give way and the rolling tail comes forward.
  Saturate(out, 1.8f);
  return Finish(out, 0.35f, 0.045f, 0.8f, 0.4f);
}

TBuffer TankFire() {
  TRandom random(303);
  TBuffer out = Silence(0.38f);
  AddThump(out, 0.0f, 160.0f, 55.0f, 0.02f, 0.045f, 0.9f);
  AddBlast(out, random, 0.0f, 6000.0f, 500.0f, 0.02f, 0.03f, 0.9f);
  TBiquad crack;
  // Removes the low end of the noise, so the 7 ms crack does not cover the thump.
  crack.Set(EKind::HighPass, 900.0f, 0.7f);
  for (size_t i = 0; i < out.size(); ++i)
    out[i] +=
        crack.Process(random.Bipolar()) * 1.2f * ExpDecay(TimeOf(static_cast<int>(i)), 0.007f);
  Saturate(out, 2.5f);
  return Finish(out, 0.3f, 0.035f, 0.65f, 0.12f);
}

// A shouting voice: a buzzy glottal source through vowel formants.
struct TVoice {
  // The voices below fill this structure by position, so the order of the fields must match their
  // lists.
  uint32_t seed;
  float seconds;
  TCurve pitch;        // Hz over time
  TCurve f1, f2, f3;   // formant centres over time
  TCurve loudness;     // 0..1 over time
  float vibratoDepth;  // fraction of pitch
  float roughness;     // period-doubling growl, 0..1
};

// The path runs from a sawtooth through the tilt filter, growl and breath into four parallel
// band-passes, whose weighted sum is high-passed and shaped by the loudness curve.
TBuffer Shout(const TVoice& v) {
  TRandom random(v.seed);
  // The neighbouring seed gives the pitch jitter a different sequence from the breath noise.
  TWander jitter(v.seed + 1, 25.0f);
  TBuffer out = Silence(v.seconds);
  TOsc glottis, sub, vibrato;
  TOnePole tilt;
  tilt.SetLowPass(2800.0f);
  TBiquad formant[4], body;
  body.Set(EKind::HighPass, 160.0f, 0.7f);
  static constexpr float gains[4] = {1.0f, 0.7f, 0.4f, 0.25f};
  for (size_t i = 0; i < out.size(); ++i) {
    const float t = TimeOf(static_cast<int>(i));
    // Vibrato and jitter scale the pitch instead of adding to it, so their width in semitones is
    // the same for low and high voices.
    const float f0 =
        v.pitch.At(t) * (1.0f + v.vibratoDepth * vibrato.Sine(5.5f) + 0.012f * jitter.Next());
    float source = tilt.LowPass(glottis.Saw(f0));
    // A square wave at half the pitch makes alternate periods louder and softer. With roughness
    // 0.35 they swing between about 1.175 and 0.825.
    source *= 1.0f + v.roughness * sub.Square(f0 * 0.5f) * 0.5f;
    source += random.Bipolar() * 0.12f;  // breath
    // Formants move slowly, so updating them every 32 samples is enough. Sample 0 is included,
    // which sets the filters before their first use.
    if (i % 32 == 0) {
      // The fourth centre stays fixed; only the lower three follow the curves of the voice.
      const float centres[4] = {v.f1.At(t), v.f2.At(t), v.f3.At(t), 3600.0f};
      // The width of a formant grows with its centre, and q is centre over width: at 850 Hz the
      // width is 112.5 Hz and q is about 7.6.
      for (int k = 0; k < 4; ++k)
        formant[k].Set(EKind::BandPass, centres[k], centres[k] / (70.0f + 0.05f * centres[k]));
    }
    float voiced = 0.0f;
    for (int k = 0; k < 4; ++k) voiced += formant[k].Process(source) * gains[k];
    // The high-pass removes rumble below the voice. Loudness comes last, so a curve ending at 0
    // silences the filters' ringing as well.
    out[i] = body.Process(voiced) * v.loudness.At(t);
  }
  return Finish(out, 0.18f, 0.03f, 0.5f, 0.05f);
}

// Curves with a single point hold their value throughout, so the vowel stays the same and only
// pitch and loudness move. The last loudness point lies at the full length of 0.9 s.
TBuffer Scream1() {
  return Shout({404,
                0.9f,
                {{0.0f, 300.0f}, {0.08f, 390.0f}, {0.5f, 360.0f}, {0.9f, 240.0f}},
                {{0.0f, 850.0f}},
                {{0.0f, 1220.0f}},
                {{0.0f, 2600.0f}},
                {{0.0f, 0.0f}, {0.04f, 1.0f}, {0.6f, 0.85f}, {0.9f, 0.0f}},
                0.01f,
                0.35f});
}

// A higher voice whose three formants glide to another vowel during the first 0.35 s and then stay
// there.
TBuffer Scream2() {
  return Shout({505,
                1.0f,
                {{0.0f, 520.0f}, {0.1f, 640.0f}, {0.55f, 600.0f}, {1.0f, 420.0f}},
                {{0.0f, 700.0f}, {0.35f, 480.0f}},
                {{0.0f, 1800.0f}, {0.35f, 2400.0f}},
                {{0.0f, 2700.0f}, {0.35f, 3100.0f}},
                {{0.0f, 0.0f}, {0.05f, 1.0f}, {0.7f, 0.8f}, {1.0f, 0.0f}},
                0.015f,
                0.15f});
}

// The lowest of the three voices. The first two formants rise by 0.2 s and sink again after 0.7 s,
// like a mouth opening and closing, with the widest vibrato and the strongest growl.
TBuffer Scream3() {
  return Shout({606,
                1.1f,
                {{0.0f, 200.0f}, {0.15f, 265.0f}, {0.6f, 245.0f}, {1.1f, 160.0f}},
                {{0.0f, 350.0f}, {0.2f, 800.0f}, {0.7f, 780.0f}, {1.1f, 550.0f}},
                {{0.0f, 800.0f}, {0.2f, 1150.0f}, {0.7f, 1100.0f}, {1.1f, 850.0f}},
                {{0.0f, 2300.0f}, {0.2f, 2550.0f}},
                {{0.0f, 0.0f}, {0.06f, 0.9f}, {0.25f, 1.0f}, {1.1f, 0.0f}},
                0.04f,
                0.45f});
}

TBuffer BombFall() {
  TRandom random(707);
  TBuffer out = Silence(3.0f);
  TOsc tone, vibrato;
  TBiquad air;
  for (size_t i = 0; i < out.size(); ++i) {
    const float t = TimeOf(static_cast<int>(i));
    const float x = t / 3.0f;
    // Falls from 2100 to 850 Hz, slowly at first: halfway through, the pitch is still about 1590
    // Hz.
    const float freq =
        (2100.0f - 1250.0f * std::pow(x, 1.3f)) * (1.0f + 0.004f * vibrato.Sine(7.0f));
    // Level climbs from 0.15 to 1 as x goes from 0 to 1, so the sound is loudest right at its end.
    const float amp = 0.15f + 0.85f * x * x;
    const float phaseTone = tone.Sine(freq);
    // The noise band follows the whistle's pitch, so air and tone read as one object.
    if (i % 32 == 0) air.Set(EKind::BandPass, freq, 8.0f);
    out[i] = (phaseTone * 0.8f + air.Process(random.Bipolar()) * 0.9f) * amp;
  }
  FadeIn(out, 0.2f);
  // Just long enough to avoid a click; a longer fade would weaken the loud ending.
  FadeOut(out, 0.03f);
  return out;
}

TBuffer FighterPass() {
  TRandom random(808);
  // Closest at 2 s. At the start the distance is about 6.1, so the division by its power 1.3
  // leaves roughly a tenth of the level.
  const TFlyBy flight{2.0f, 3.0f, 1.0f, 0.22f};
  TBuffer out = Silence(4.5f);
  TOsc whine, whine2;
  TBiquad roar, air, band;
  TOnePole rumble;
  rumble.SetLowPass(180.0f);
  for (size_t i = 0; i < out.size(); ++i) {
    const float t = TimeOf(static_cast<int>(i));
    const float d = flight.Distance(t), ratio = flight.Doppler(t);
    if (i % 32 == 0) {
      // Brightness follows closeness: the cutoff is about 790 Hz at the start and reaches 7600 Hz
      // at the closest point.
      roar.Set(EKind::LowPass, 600.0f + 7000.0f / (d * d), 0.7f);
      band.Set(EKind::BandPass, 1700.0f * ratio, 1.2f);
    }
    // One noise value feeds the three filters, so they shape a single source and the random
    // sequence moves on once per sample.
    const float noise = random.Bipolar();
    float v =
        roar.Process(noise) * 0.8f + band.Process(noise) * 0.6f + rumble.LowPass(noise) * 1.5f;
    // The whines are divided by the distance here and again with the rest below, so they fade
    // faster than the roar and stand out only near the pass.
    v += (whine.Saw(2900.0f * ratio) * 0.2f + whine2.Sine(4300.0f * ratio) * 0.12f) / d;
    out[i] = v / std::pow(d, 1.3f);
  }
  FadeIn(out, 0.15f);
  FadeOut(out, 0.6f);
  return out;
}

TBuffer RocketLaunch() {
  TRandom random(909);
  TBuffer out = Silence(0.7f);
  AddThump(out, 0.0f, 130.0f, 60.0f, 0.02f, 0.03f, 0.6f);
  AddBlast(out, random, 0.0f, 4000.0f, 800.0f, 0.01f, 0.015f, 0.8f);
  TBiquad hiss;
  TWander crackle(9, 90.0f);
  // The hiss opens quickly to 3200 Hz as the motor catches, then sinks as the rocket leaves.
  const TCurve cutoff{{0.0f, 700.0f}, {0.12f, 3200.0f}, {0.7f, 1300.0f}};
  for (size_t i = 0; i < out.size(); ++i) {
    const float t = TimeOf(static_cast<int>(i));
    if (i % 32 == 0) hiss.Set(EKind::BandPass, cutoff.At(t), 0.9f);
    // Uneven burning: the wandering value moves this factor between 0.4 and 1.0, so the hiss never
    // cuts out completely.
    const float grit = 0.7f + 0.3f * crackle.Next();
    out[i] += hiss.Process(random.Bipolar()) * grit * 1.4f * AttackDecay(t, 0.03f, 0.16f);
  }
  return Finish(out, 0.2f, 0.03f, 0.6f, 0.15f);
}

TBuffer MissilePass() {
  TRandom random(1010);
  // Faster than the fighter: the distance is about 10.5 at the start, which makes the swell and
  // the fall around 2.1 s much steeper.
  const TFlyBy flight{2.1f, 5.0f, 1.0f, 0.3f};
  TBuffer out = Silence(4.5f);
  TBiquad motor, hiss;
  hiss.Set(EKind::HighPass, 3000.0f, 0.7f);
  TWander crackle(10, 60.0f);
  for (size_t i = 0; i < out.size(); ++i) {
    const float t = TimeOf(static_cast<int>(i));
    const float d = flight.Distance(t), ratio = flight.Doppler(t);
    if (i % 32 == 0) motor.Set(EKind::BandPass, 1100.0f * ratio, 1.4f);
    const float noise = random.Bipolar();
    const float grit = 0.6f + 0.4f * crackle.Next();
    // Only the hiss gets the extra division by distance, so the motor carries the far parts of the
    // flight.
    const float v = motor.Process(noise) * grit * 1.2f + hiss.Process(noise) * 0.4f / d;
    out[i] = v / std::pow(d, 1.4f);
  }
  FadeIn(out, 0.15f);
  // Far away, where it came down.
  AddThump(out, 3.95f, 70.0f, 35.0f, 0.05f, 0.12f, 0.18f);
  // The impact is added after the distance scaling, so its small amplitudes are final levels. It
  // begins at 3.95 s and has 0.55 s before the buffer ends.
  AddBlast(out, random, 3.95f, 900.0f, 150.0f, 0.05f, 0.12f, 0.12f);
  FadeOut(out, 0.2f);
  return out;
}

TBuffer BomberPass() {
  TRandom random(1111);
  const TFlyBy flight{4.0f, 0.7f, 1.0f, 0.08f};
  TBuffer out = Silence(8.3f);
  // Slightly unequal rates make the engines drift against each other: the first two differ by 2.3
  // Hz and beat about twice a second. Equal rates would merge into one steady tone.
  static constexpr float blades[4] = {86.0f, 88.3f, 90.1f, 91.7f};
  TOsc props[4], firing[4];
  TBiquad tone, noiseLow;
  noiseLow.Set(EKind::LowPass, 350.0f, 0.7f);
  for (size_t i = 0; i < out.size(); ++i) {
    const float t = TimeOf(static_cast<int>(i));
    const float d = flight.Distance(t), ratio = flight.Doppler(t);
    if (i % 32 == 0) tone.Set(EKind::LowPass, 250.0f + 1600.0f / d, 0.9f);
    float engines = 0.0f;
    for (int k = 0; k < 4; ++k) {
      const float f = blades[k] * ratio;
      // A slow sine at a third of the engine's rate moves its level between 0.5 and 1.0. props and
      // firing keep a phase for each engine, so the four must not share oscillators.
      engines += props[k].Saw(f) * (0.75f + 0.25f * firing[k].Sine(f / 3.0f));
    }
    const float v = tone.Process(engines * 0.3f) + noiseLow.Process(random.Bipolar()) * 0.5f;
    out[i] = v / d;
  }
  // Long fades are needed because this slow flight never gets far away: at both ends the distance
  // is only about 3, so the level there is still a third.
  FadeIn(out, 0.8f);
  FadeOut(out, 1.2f);
  return out;
}

TBuffer Chvak() {
  TRandom random(1212);
  TBuffer out = Silence(0.32f);
  AddThump(out, 0.0f, 120.0f, 60.0f, 0.02f, 0.03f, 0.7f);
  for (int g = 0; g < 14; ++g)
    AddGrain(out, random, 0.12f * random.Uniform(), random.Range(1500.0f, 4500.0f), 3.0f,
             random.Range(0.004f, 0.015f), random.Range(0.3f, 0.8f));
  // The wet part: a narrow band of noise sliding down, like a squelch.
  TBiquad squelch;
  for (size_t i = 0; i < out.size(); ++i) {
    const float t = TimeOf(static_cast<int>(i));
    // The band slides from 1350 Hz towards 250 Hz, and half of the way is gone after 50 ms.
    if (i % 16 == 0) squelch.Set(EKind::BandPass, 250.0f + 1100.0f * ExpDecay(t, 0.05f), 5.0f);
    out[i] += squelch.Process(random.Bipolar()) * 2.5f * AttackDecay(t, 0.006f, 0.05f);
  }
  Saturate(out, 1.5f);
  // No reverb in this recipe, only a fade, so the sound stays close and dry.
  FadeOut(out, 0.08f);
  return out;
}

TBuffer TankEngine() {
  // 1.5 s of a six-cylinder diesel at 32 firings a second: 48 firings, 8 full cycles.
  TRandom random(1313);
  // The loop is 66150 samples; the extra 0.2 s of noise is material for the crossfade and is cut
  // off again by it.
  const int n = Samples(1.5f), overlap = Samples(0.2f);
  TBuffer noise(n + overlap, 0.0f);
  TBiquad low, clatter;
  low.Set(EKind::LowPass, 260.0f, 0.8f);
  clatter.Set(EKind::BandPass, 1800.0f, 1.5f);
  for (int i = 0; i < n + overlap; ++i) {
    const float t = TimeOf(i);
    // The clatter swells 32 times a second, in step with the firings below.
    const float beat = 0.5f + 0.5f * std::cos(TwoPi * 32.0f * t);
    const float white = random.Bipolar();
    noise[i] = low.Process(white) * 0.7f + clatter.Process(white) * 0.12f * beat;
  }
  LoopCrossfade(noise, n, overlap);
  static constexpr float cylinders[6] = {1.0f, 0.82f, 0.94f, 0.76f, 0.9f, 0.86f};
  TBuffer out = noise;
  const int firings = 48, pulse = Samples(0.03f);
  for (int k = 0; k < firings; ++k) {
    // Multiplying before dividing keeps rounding from piling up: the spacing is 1378.125 samples,
    // so firings start at 0, 1378, 2756 and still fill the loop evenly.
    const int start = static_cast<int>(static_cast<int64_t>(k) * n / firings);
    // Six unequal strengths give the uneven diesel beat. 48 is a multiple of 6, so the pattern
    // continues correctly from the last firing to the first.
    const float amp = cylinders[k % 6];
    TOsc knock;
    for (int j = 0; j < pulse; ++j) {
      const float t = TimeOf(j);
      // The modulo folds a pulse that runs past the end back onto the start. At present the last
      // one ends at sample 66094, just inside, but a longer pulse would need it.
      out[(start + j) % n] +=
          knock.Sine(72.0f - 300.0f * t) * amp * AttackDecay(t, 0.0015f, 0.007f);
    }
  }
  for (int i = 0; i < n; ++i) {
    const float t = TimeOf(i);
    // 32 and 16 Hz make 48 and 24 whole cycles in 1.5 s. Any frequency changed here must also
    // complete whole cycles, or the loop will click.
    out[i] += 0.35f * std::sin(TwoPi * 32.0f * t) + 0.15f * std::sin(TwoPi * 16.0f * t + 1.0f);
    // Two slow swells per loop, again a whole number.
    out[i] *= 1.0f + 0.06f * std::sin(TwoPi * t / 0.75f);
  }
  TOnePole smooth;
  smooth.SetLowPass(1200.0f);
  // Filtering once from a resting state would make the start differ from the end; the warm-up pass
  // lets the filter begin in the state it has at the loop point.
  Circular(out, [&](float x) { return smooth.LowPass(x); });
  return out;
}

TBuffer Alarm() {
  // One rise and fall in 0.96 s, the sign's brighten and dim; the sweep
  // covers a whole number of cycles (696), so the wave joins itself.
  const int n = Samples(0.96f);
  // The pitch starts at 550 Hz, reaches 900 Hz halfway and returns.
  const float period = 0.96f, base = 550.0f, swing = 350.0f;
  TBuffer out(n, 0.0f);
  for (int i = 0; i < n; ++i) {
    const float t = static_cast<float>(i) / static_cast<float>(n) * period;
    // The integral of the changing frequency, so the phase has no jumps. Over the full period the
    // sine term vanishes and 528 + 168 cycles remain. Changing a constant here must keep that sum
    // whole.
    const double cycles =
        base * t + 0.5 * swing * (t - period / TwoPi * std::sin(TwoPi * t / period));
    // Dropping whole cycles changes nothing, since the harmonics below are whole multiples of
    // phase.
    const double phase = 2.0 * M_PI * (cycles - std::floor(cycles));
    out[i] = static_cast<float>(std::sin(phase) + 0.33 * std::sin(3 * phase) +
                                0.18 * std::sin(5 * phase) + 0.09 * std::sin(7 * phase) +
                                0.2 * std::sin(2 * phase));
  }
  TOnePole soft;
  soft.SetLowPass(3500.0f);
  Circular(out, [&](float x) { return soft.LowPass(x); });
  TReverb room(0.025f, 0.55f, 0.4f);
  // The function returns dry plus wet because Circular replaces the sample with the result. Its
  // first pass fills the delay lines, so the loop starts with the echoes of its own end.
  Circular(out, [&](float x) { return x + 0.2f * room.Process(x); });
  return out;
}

TBuffer Helicopter() {
  // One second: 15 blade slaps, tail rotor at 75 Hz, turbine whine at 1900 Hz.
  TRandom random(1414);
  // One second is 44100 samples, and 0.15 s more is generated for LoopCrossfade to fold into the
  // start.
  const int n = Samples(1.0f), overlap = Samples(0.15f);
  TBuffer wash(n + overlap, 0.0f);
  TBiquad washFilter;
  washFilter.Set(EKind::BandPass, 500.0f, 0.7f);
  for (auto& s : wash) s = washFilter.Process(random.Bipolar()) * 0.25f;
  LoopCrossfade(wash, n, overlap);
  TBuffer out = wash;
  const int slaps = 15, slap = Samples(0.06f);
  for (int k = 0; k < slaps; ++k) {
    // Slaps are exactly 2940 samples apart, because 44100 divides evenly by 15.
    const int start = k * n / slaps;
    // A fresh filter and oscillator per slap make them start alike, without ringing from the one
    // before.
    TBiquad low;
    low.Set(EKind::LowPass, 700.0f, 1.0f);
    TOsc thump;
    // Every third slap is stronger. 15 is a multiple of 3, so the accent stays regular across the
    // seam.
    const float amp = (k % 3 == 0) ? 1.0f : 0.88f;
    for (int j = 0; j < slap; ++j) {
      const float t = TimeOf(j);
      const float env = AttackDecay(t, 0.004f, 0.014f);
      out[(start + j) % n] +=
          (low.Process(random.Bipolar()) * 1.3f + thump.Sine(55.0f) * 0.8f) * env * amp;
    }
  }
  for (int i = 0; i < n; ++i) {
    const float t = TimeOf(i);
    // The frequencies in this loop are whole numbers of hertz, so over one second each completes
    // whole cycles and joins itself.
    const float tail = std::sin(TwoPi * 75.0f * t) + 0.5f * std::sin(TwoPi * 150.0f * t) +
                       0.3f * std::sin(TwoPi * 225.0f * t);
    out[i] += 0.08f * tail * (0.8f + 0.2f * std::sin(TwoPi * 15.0f * t)) +
              0.02f * std::sin(TwoPi * 1900.0f * t);
  }
  TReverb room(0.03f, 0.5f, 0.5f);
  // Runs last and over the whole mix, so echoes from the final slap carry into the start of the
  // loop.
  Circular(out, [&](float x) { return x + 0.15f * room.Process(x); });
  return out;
}

TBuffer Fortify() {
  TRandom random(1515);
  TBuffer out = Silence(1.05f);
  // Servo run-up, then the slab slams home and a latch clicks.
  TOsc servo;
  TBiquad servoBand;
  servoBand.Set(EKind::BandPass, 900.0f, 1.2f);
  // The servo stops at this sample, and the thump, blast and ringing begin at the same 0.36 s; the
  // times must be changed together.
  const int slam = Samples(0.36f);
  for (int i = 0; i < slam; ++i) {
    const float t = TimeOf(i);
    // Pitch rises steadily from 110 to 280 Hz at the moment of the slam, while the level ramps up
    // during the first 0.1 s.
    const float freq = 110.0f + 170.0f * t / 0.36f;
    out[i] += servoBand.Process(servo.Saw(freq)) * 0.5f * std::min(1.0f, t / 0.1f);
  }
  AddThump(out, 0.36f, 85.0f, 42.0f, 0.03f, 0.08f, 1.0f);
  AddBlast(out, random, 0.36f, 3000.0f, 400.0f, 0.02f, 0.025f, 0.8f);
  // Each row holds frequency, half-life and level. Higher modes are weaker and die sooner, as in
  // struck metal, and the frequencies are not multiples of one another, so no clear note forms.
  static constexpr float modes[5][3] = {{213.0f, 0.12f, 0.35f},
                                        {517.0f, 0.09f, 0.3f},
                                        {891.0f, 0.07f, 0.22f},
                                        {1340.0f, 0.05f, 0.15f},
                                        {1977.0f, 0.04f, 0.1f}};
  for (const auto& mode : modes) {
    TOsc ring;
    for (int i = slam; i < static_cast<int>(out.size()); ++i)
      out[i] += ring.Sine(mode[0]) * mode[2] * ExpDecay(TimeOf(i - slam), mode[1]);
  }
  // Two short clicks 15 ms apart, the second lower and softer, well after the blast has died down.
  AddGrain(out, random, 0.56f, 2500.0f, 4.0f, 0.012f, 0.6f);
  AddGrain(out, random, 0.575f, 1800.0f, 4.0f, 0.01f, 0.4f);
  return Finish(out, 0.3f, 0.04f, 0.7f, 0.2f);
}

TBuffer EmpZap() {
  TRandom random(1616);
  TBuffer out = Silence(0.55f);
  TOsc buzz, chirp;
  TWander wobble(16, 40.0f);
  TBiquad band;
  for (size_t i = 0; i < out.size(); ++i) {
    const float t = TimeOf(static_cast<int>(i));
    if (i % 32 == 0) band.Set(EKind::BandPass, 800.0f + 2600.0f * ExpDecay(t, 0.1f), 1.5f);
    // The wander bends the buzz between 38 and 152 Hz, so it never settles on a pitch.
    const float arc = buzz.Square(95.0f * (1.0f + 0.6f * wobble.Next()));
    // A two percent chance per sample gives around 880 single-sample sparks a second. They pass
    // through the band filter, which turns them into short pings.
    const float spark = random.Uniform() < 0.02f ? random.Bipolar() * 3.0f : 0.0f;
    const float tremolo = 0.6f + 0.4f * std::sin(TwoPi * 35.0f * t);
    float v = band.Process(arc + spark) * tremolo;
    // The chirp drops from 2600 Hz towards 300 Hz and is added after the filter, so its sweep is
    // not coloured by the moving band.
    v += chirp.Sine(300.0f + 2300.0f * ExpDecay(t, 0.06f)) * 0.35f * ExpDecay(t, 0.1f);
    out[i] = v * AttackDecay(t, 0.004f, 0.13f);
  }
  Saturate(out, 1.6f);
  return Finish(out, 0.2f, 0.025f, 0.5f, 0.08f);
}

// A small bell: a fundamental and two inharmonic partials that die faster.
void AddBell(TBuffer& out, float start, float freq, float halfLife, float amp) {
  TOsc a, b, c;
  const int first = Samples(start);
  for (int i = first; i < static_cast<int>(out.size()); ++i) {
    const float t = TimeOf(i - first);
    // For a half-life of 0.07 s the partials get 0.035 and 0.021 s, so the bright strike soon
    // gives way to the plain note. The oscillators start at phase 0, which avoids a click even
    // where no attack is used.
    out[i] += amp * (a.Sine(freq) * AttackDecay(t, 0.002f, halfLife) +
                     0.35f * b.Sine(freq * 2.76f) * ExpDecay(t, halfLife * 0.5f) +
                     0.15f * c.Sine(freq * 5.4f) * ExpDecay(t, halfLife * 0.3f));
  }
}

TBuffer BonusPick() {
  TBuffer out = Silence(0.55f);
  // Four rising notes, the last an octave above the first. They start 65 ms apart, and later ones
  // ring longer and louder, from 0.07 to 0.13 s and from 0.5 to 0.8.
  static constexpr float notes[4] = {1046.5f, 1318.5f, 1568.0f, 2093.0f};
  for (int k = 0; k < 4; ++k)
    AddBell(out, 0.065f * k, notes[k], 0.07f + 0.02f * k, 0.5f + 0.1f * k);
  return Finish(out, 0.25f, 0.03f, 0.6f, 0.06f);
}

TBuffer BonusDrop() {
  TRandom random(1717);
  TBuffer out = Silence(0.7f);
  AddThump(out, 0.0f, 100.0f, 50.0f, 0.03f, 0.06f, 1.0f);
  AddBlast(out, random, 0.0f, 600.0f, 200.0f, 0.02f, 0.04f, 0.5f);
  static constexpr float partials[5] = {2637.0f, 3136.0f, 3951.0f, 4699.0f, 5274.0f};
  for (int k = 0; k < 5; ++k) {
    // A random starting phase keeps the partials from peaking together. The envelope below stays
    // at zero for the first 0.04 s, so starting in mid-cycle is not heard.
    TOsc shimmer(random.Uniform());
    for (size_t i = 0; i < out.size(); ++i) {
      const float t = TimeOf(static_cast<int>(i));
      // Each partial flickers at its own rate, 13 to 21 Hz, and from its own phase, so the group
      // sparkles instead of pulsing as one.
      const float tremolo = 0.5f + 0.5f * std::sin(TwoPi * (13.0f + 2.0f * k) * t + k);
      out[i] += shimmer.Sine(partials[k]) * 0.07f * tremolo * AttackDecay(t - 0.04f, 0.05f, 0.12f);
    }
  }
  return Finish(out, 0.3f, 0.035f, 0.65f, 0.1f);
}

// The time-stop sweeps: a filtered saw and a shimmer an octave up, with a
// pulse that slows as the pitch falls (or quickens as it rises).
TBuffer TimeSweep(bool rising) {
  const float length = 1.25f;
  // The sweep fills 1.25 s; the other 0.15 s stays empty for the echoes.
  TBuffer out = Silence(length + 0.15f);
  TOsc saw, shimmer, pulse;
  TBiquad low;
  const int body = Samples(length);
  for (int i = 0; i < body; ++i) {
    const float t = TimeOf(i);
    const float x = rising ? t / length : 1.0f - t / length;  // 1 = high and fast
    // Equal steps of x give equal musical intervals: from 55 Hz at 0 to 900 Hz at 1, with about
    // 222 Hz in the middle.
    const float freq = 55.0f * std::pow(900.0f / 55.0f, x);
    if (i % 32 == 0) low.Set(EKind::LowPass, freq * 5.0f, 1.4f);
    // The pulse runs at 2 to 20 Hz and moves the level between 0.3 and 1.0, so it never mutes the
    // sweep.
    const float throb = 0.65f + 0.35f * pulse.Sine(2.0f + 18.0f * x);
    float v = low.Process(saw.Saw(freq)) * 0.7f + shimmer.Sine(freq * 2.0f) * 0.25f * x;
    // The rising form gains strength up to its end; the falling one enters quickly and reaches
    // zero together with x.
    const float env = rising ? std::min(1.0f, t / 0.15f) * (0.4f + 0.6f * x)
                             : std::min(1.0f, t / 0.02f) * std::sqrt(x);
    out[i] = v * throb * env;
  }
  // Unlike in Finish, the fade comes before the reverb, so it acts on the sweep alone and not on
  // the echoes.
  FadeOut(out, 0.17f);
  AddReverb(out, 0.3f, 0.04f, 0.7f);
  return out;
}

TBuffer TimestopIn() {
  return TimeSweep(false);
}
TBuffer TimestopOut() {
  return TimeSweep(true);
}

TBuffer Button() {
  TRandom random(1818);
  TBuffer out = Silence(0.13f);
  TBiquad edge;
  edge.Set(EKind::HighPass, 2500.0f, 0.7f);
  TOsc tick, body;
  for (size_t i = 0; i < out.size(); ++i) {
    const float t = TimeOf(static_cast<int>(i));
    // Three layers of one click: a burst of noise with a half-life near 1 ms, a high tick and a
    // slightly longer, lower body.
    out[i] = edge.Process(random.Bipolar()) * ExpDecay(t, 0.0012f) +
             tick.Sine(1800.0f) * 0.5f * AttackDecay(t, 0.0005f, 0.008f) +
             body.Sine(620.0f) * 0.3f * AttackDecay(t, 0.001f, 0.012f);
  }
  // A second, fainter click 40 ms later, like the button springing back.
  AddGrain(out, random, 0.04f, 3000.0f, 3.0f, 0.006f, 0.5f);
  FadeOut(out, 0.03f);
  return out;
}

}  // namespace

// Built once on first use and never changed, so references and pointers into the list stay valid
// until the program ends. The rows with true are those whose functions close their end onto their
// start; a new looping recipe must do the same.
const std::vector<TRecipe>& Recipes() {
  static const std::vector<TRecipe> recipes = {
      {"Explode1", false, -1.5f, ObjectExplode},   {"Explode2", false, -1.0f, TankExplode},
      {"Shoot1", false, -2.0f, TankFire},          {"scream1", false, -4.0f, Scream1},
      {"scream2", false, -4.0f, Scream2},          {"scream3", false, -4.0f, Scream3},
      {"bomb_fall", false, -4.0f, BombFall},       {"fighter_snd", false, -2.5f, FighterPass, 4.0f},
      {"rocket_snd", false, -2.5f, RocketLaunch},  {"missle_snd", false, -3.0f, MissilePass, 6.0f},
      {"bomber_snd", false, -3.0f, BomberPass},    {"chvak", false, -4.0f, Chvak},
      {"engine", true, -9.0f, TankEngine},         {"alarm", true, -8.0f, Alarm},
      {"heli_snd", true, -5.0f, Helicopter},       {"d-fence", false, -2.5f, Fortify, 3.0f},
      {"EMP_turret", false, -4.0f, EmpZap, 3.0f},  {"bonus_pick", false, -5.0f, BonusPick},
      {"bonus_drop", false, -4.0f, BonusDrop},     {"timestop_in", false, -4.0f, TimestopIn},
      {"timestop_out", false, -4.0f, TimestopOut}, {"button_snd", false, -6.0f, Button},
  };
  return recipes;
}

// Ignores letter case, so "ALARM" finds "alarm". Returns nullptr for an unknown name, and the
// caller must not delete the result.
const TRecipe* FindRecipe(std::string_view name) {
  auto same = [](std::string_view a, std::string_view b) {
    // The sizes are compared first because std::equal reads as many characters from b as a has.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
             // The cast is needed because tolower is undefined for negative char values.
             return std::tolower(static_cast<unsigned char>(x)) ==
                    std::tolower(static_cast<unsigned char>(y));
           });
  };
  for (const auto& recipe : Recipes())
    if (same(recipe.name, name)) return &recipe;
  return nullptr;
}

}  // namespace effects
