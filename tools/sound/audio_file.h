// Shared by the effect synthesizer and the music renderer: mastering and the
// Ogg Vorbis writer, so every generated file is levelled and encoded one way.
#pragma once

#include <string>
#include <vector>

namespace audio {

constexpr int SampleRate = 44100;

// Interleaved float samples, nominal range -1..1.
struct TPcm {
  int channels = 1;
  std::vector<float> samples;

  size_t Frames() const { return samples.size() / static_cast<size_t>(channels); }
};

float PeakOf(const TPcm& pcm);
float RmsOf(const TPcm& pcm);

// Scales so the highest peak sits at peakDb (dBFS); silence stays silence.
void NormalizePeak(TPcm& pcm, float peakDb);

// Look-ahead peak limiter: gain rides down smoothly so no sample exceeds
// ceiling; lets quiet passages be raised without transients clipping.
// With wrap the gain is computed as if the sound repeated, so a loop stays seamless.
void LimitPeaks(TPcm& pcm, float ceiling, float releaseSeconds, bool wrap);

// Encodes at the given Vorbis quality (-0.1..1) with a fixed stream serial, so
// the same samples always give the same file. Lossy coding can push peaks up
// by a decibel; when the decoded file peaks above maxPeakDb the samples are
// scaled down and encoded again. Writes a temporary file and renames it over
// path. Returns false and fills error on failure.
bool WriteOggVorbis(const std::string& path, const TPcm& pcm, float quality, float maxPeakDb,
                    std::string& error);

// Highest absolute sample of a decoded Ogg Vorbis file; negative when it cannot be read.
float DecodedPeak(const std::string& path);

}  // namespace audio
