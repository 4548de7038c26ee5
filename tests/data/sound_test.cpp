// The generated sound effects and music, decoded and measured: every file the
// game plays is there, audible, not clipped, of a sensible length, and the
// loops join without a click.
#include <gtest/gtest.h>
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "core/resource_catalogue.h"

namespace {

// A default-constructed value already means failure, so Decode can return early at any point.
// Samples sit in one vector per channel, and Decode appends the same number to each, so Frames()
// may measure the first channel alone.
struct TDecoded {
  bool ok = false;
  int channels = 0;
  long rate = 0;
  std::vector<std::vector<float>> data;  // per channel

  size_t Frames() const { return data.empty() ? 0 : data[0].size(); }
  // A zero rate gives a length of 0 instead of a division by zero.
  double Seconds() const { return rate ? static_cast<double>(Frames()) / rate : 0.0; }
};

TDecoded Decode(const std::string& path) {
  TDecoded out;
  OggVorbis_File file;
  if (ov_fopen(path.c_str(), &file) != 0) return out;
  const vorbis_info* info = ov_info(&file, -1);
  out.channels = info->channels;
  out.rate = info->rate;
  out.data.resize(out.channels);
  int section = 0;
  for (;;) {
    float** pcm = nullptr;
    // The return value is the number of samples per channel, which may be fewer than 4096. Zero is
    // the end of the stream. Any negative value, even for a gap the decoder could skip, fails the
    // whole file: ok stays false although earlier blocks are already in data.
    const long n = ov_read_float(&file, &pcm, 4096, &section);
    if (n < 0) {
      ov_clear(&file);
      return out;
    }
    if (n == 0) break;
    // The pcm pointers belong to the decoder and hold only until its next read, so each block is
    // copied out here.
    for (int c = 0; c < out.channels; ++c)
      out.data[c].insert(out.data[c].end(), pcm[c], pcm[c] + n);
  }
  ov_clear(&file);
  // A file that opens but yields no samples counts as a failure too. The tests assert ok before
  // measuring, and so may rely on data[0] having samples.
  out.ok = out.Frames() > 0;
  return out;
}

// Largest absolute sample over all channels in the half-open range from..to, cut to each channel's
// length. An empty range gives 0.
float Peak(const TDecoded& d, size_t from = 0, size_t to = SIZE_MAX) {
  float peak = 0.0f;
  for (const auto& ch : d.data)
    for (size_t i = from; i < std::min(to, ch.size()); ++i) peak = std::max(peak, std::fabs(ch[i]));
  return peak;
}

float Rms(const TDecoded& d, size_t from = 0, size_t to = SIZE_MAX) {
  double sum = 0.0;
  size_t count = 0;
  for (const auto& ch : d.data)
    for (size_t i = from; i < std::min(to, ch.size()); ++i)
      sum += static_cast<double>(ch[i]) * ch[i], ++count;
  return count ? static_cast<float>(std::sqrt(sum / count)) : 0.0f;
}

// Decibels relative to full scale, so 0.5 is about -6. The floor turns silence into -180 rather
// than minus infinity.
float Db(float v) {
  return 20.0f * std::log10(std::max(v, 1e-9f));
}

// The jump from the last sample back to the first, against the steps the
// sound takes anyway: a click is a step far beyond its usual ones.
void ExpectSeamless(const TDecoded& d, const std::string& what) {
  for (int c = 0; c < d.channels; ++c) {
    const auto& x = d.data[c];
    std::vector<float> steps;
    steps.reserve(x.size());
    for (size_t i = 1; i < x.size(); ++i) steps.push_back(std::fabs(x[i] - x[i - 1]));
    // Only the 99th percentile is needed, so a partial sort is enough. For 44100 samples there are
    // 44099 steps and the index is 43658. Taking the percentile rather than the maximum keeps a
    // few sharp attacks from excusing a click at the join.
    std::nth_element(steps.begin(), steps.begin() + steps.size() * 99 / 100, steps.end());
    const float usual = steps[steps.size() * 99 / 100];
    const float wrap = std::fabs(x.front() - x.back());
    // The small constant leaves slack for very quiet sounds. With a usual step of 0.02 the join
    // may jump 0.031.
    EXPECT_LE(wrap, usual * 1.5f + 1e-3f)
        << what << " channel " << c << " jumps " << wrap << " at its loop point";
  }
  // No fade at either end: the first and last 50 ms are as loud as the whole.
  const size_t edge = static_cast<size_t>(d.rate / 20);
  // Eight decibels below the whole is about 0.4 of its level, so ordinary swells pass while a fade
  // to or from silence does not.
  const float whole = Db(Rms(d));
  EXPECT_GT(Db(Rms(d, 0, edge)), whole - 8.0f) << what << " fades in";
  EXPECT_GT(Db(Rms(d, d.Frames() - edge)), whole - 8.0f) << what << " fades out";
}

std::string GamePath(std::string_view path) {
  return std::string(KORVALEN_GAME_DIR) + "/" + std::string(path);
}

// Bounds in seconds, both inclusive.
struct TLength {
  double min, max;
};

// Lengths the effects are drawn to, with a little slack.
// clang-format off
const std::map<std::string_view, TLength> EffectLengths = {
    {"Explode1",     {0.5, 1.0}},
    {"Explode2",     {1.4, 2.6}},
    {"Shoot1",       {0.1, 0.45}},
    {"scream1",      {0.5, 1.3}},
    {"scream2",      {0.5, 1.3}},
    {"scream3",      {0.5, 1.3}},
    {"bomb_fall",    {2.7, 3.3}},
    {"fighter_snd",  {4.0, 5.0}},
    {"rocket_snd",   {0.45, 0.85}},
    {"missle_snd",   {4.0, 5.0}},
    {"bomber_snd",   {7.0, 8.5}},
    {"chvak",        {0.15, 0.45}},
    {"engine",       {1.0, 2.0}},
    {"alarm",        {0.955, 0.965}},
    {"heli_snd",     {0.9, 1.1}},
    {"d-fence",      {0.8, 1.2}},
    {"EMP_turret",   {0.35, 0.65}},
    {"bonus_pick",   {0.3, 0.65}},
    {"bonus_drop",   {0.45, 0.85}},
    {"timestop_in",  {1.0, 1.5}},
    {"timestop_out", {1.0, 1.5}},
    {"button_snd",   {0.08, 0.22}},
};
// clang-format on

TEST(Sound, EveryCatalogueSoundIsMadeAudibleUnclippedAndOfItsLength) {
  // Counted so that the final comparison also exposes a table entry with no sound in the
  // catalogue; the lookup in the loop covers only the other direction.
  int sounds = 0;
  for (const auto& row : catalogue::ResourceCatalogue) {
    if (row.kind != catalogue::TResourceKind::Sound) continue;
    ++sounds;
    const std::string name(row.name);
    SCOPED_TRACE(name);
    const TDecoded d = Decode(GamePath(row.path));
    ASSERT_TRUE(d.ok) << "cannot decode " << GamePath(row.path);
    EXPECT_EQ(d.rate, 44100);
    const auto length = EffectLengths.find(row.name);
    ASSERT_NE(length, EffectLengths.end()) << "no expected length for " << name;
    EXPECT_GE(d.Seconds(), length->second.min);
    EXPECT_LE(d.Seconds(), length->second.max);
    EXPECT_LT(Peak(d), 0.99f) << "clipped";
    EXPECT_GT(Db(Peak(d)), -12.0f) << "too quiet";
    EXPECT_GT(Db(Rms(d)), -32.0f) << "mostly silence";
    if (row.loopFlag) {
      ExpectSeamless(d, name);
    } else {
      // One-shots start at once and end in silence, with no dead air to hold a
      // channel (fly-overs may come in from far away, but not from silence).
      const size_t ms20 = static_cast<size_t>(d.rate / 50);
      // The product comes first: at 44100 Hz, 882 * 5 / 2 is 2205 samples, or 50 ms. The limits
      // here scale with the sound's own peak, so a quiet effect is judged like a loud one.
      EXPECT_GT(Peak(d, 0, ms20 * 5 / 2), Peak(d) * 0.003f) << "starts late";
      EXPECT_LT(Peak(d, d.Frames() - d.rate / 200), Peak(d) * 0.05f) << "ends abruptly";
      // Works as a pair with the check before it: the last 5 ms must be nearly silent, yet the
      // last 100 ms must still hold some sound.
      EXPECT_GT(Peak(d, d.Frames() - ms20 * 5), Peak(d) * 0.0005f) << "trailing silence";
    }
  }
  EXPECT_EQ(sounds, static_cast<int>(EffectLengths.size()));
}

TEST(Sound, ScreamsAreThreeDifferentVoices) {
  std::vector<TDecoded> voices;
  for (const char* file : {"scream01.ogg", "scream02.ogg", "scream03.ogg"}) {
    voices.push_back(Decode(GamePath(std::string("Media/Sound/") + file)));
    ASSERT_TRUE(voices.back().ok) << file;
  }
  // The pitch of the loudest stretch, by autocorrelation over 80..1000 Hz.
  auto pitch = [](const TDecoded& d) {
    const auto& x = d.data[0];
    // Windows of 100 ms advance by half their length, so a loud stretch across one boundary falls
    // well inside the next window.
    const size_t window = static_cast<size_t>(d.rate / 10);
    size_t best = 0;
    float loudest = -1.0f;
    for (size_t at = 0; at + window < x.size(); at += window / 2) {
      float e = 0.0f;
      for (size_t i = at; i < at + window; ++i) e += x[i] * x[i];
      if (e > loudest) loudest = e, best = at;
    }
    // Lags are periods in samples: at 44100 Hz they run from 44 to 551.
    const long minLag = d.rate / 1000, maxLag = d.rate / 80;
    long bestLag = minLag;
    double bestScore = -1e30;
    for (long lag = minLag; lag <= maxLag; ++lag) {
      double sum = 0.0;
      // The sum is not normalised, so longer lags add fewer products. This leans the choice
      // towards the true period rather than its multiples, which match almost as well.
      for (size_t i = best; i + lag < best + window && i + lag < x.size(); ++i)
        sum += x[i] * x[i + lag];
      if (sum > bestScore) bestScore = sum, bestLag = lag;
    }
    // A best lag of 100 samples at 44100 Hz means 441 Hz.
    return static_cast<double>(d.rate) / bestLag;
  };
  const double a = pitch(voices[0]), b = pitch(voices[1]), c = pitch(voices[2]);
  // These limits lie inside the searched range, so a search that merely stops at its shortest or
  // longest lag fails here.
  for (double p : {a, b, c}) {
    EXPECT_GT(p, 150.0);
    EXPECT_LT(p, 800.0);
  }
  // The gap is measured against the lower pitch: 300 and 340 Hz fail, since 40 is below 45. All
  // three pairs are checked because two voices can each differ from a third and still match each
  // other.
  EXPECT_GT(std::fabs(a - b), 0.15 * std::min(a, b)) << a << " " << b;
  EXPECT_GT(std::fabs(b - c), 0.15 * std::min(b, c)) << b << " " << c;
  EXPECT_GT(std::fabs(a - c), 0.15 * std::min(a, c)) << a << " " << c;
}

TEST(Sound, MusicTracksAreStereoLevelledAndOfAFewMinutes) {
  // -1 dB as a linear amplitude, about 0.891, to compare directly with Peak.
  const float ceiling = std::pow(10.0f, -1.0f / 20.0f);
  struct TTrack {
    const char* path;
    double min, max;
    bool loops;
  };
  for (const TTrack& track :
       {TTrack{"Media/1.ogg", 80.0, 200.0, true}, TTrack{"Media/2.ogg", 120.0, 200.0, false},
        TTrack{"Media/3.ogg", 120.0, 200.0, false}}) {
    SCOPED_TRACE(track.path);
    const TDecoded d = Decode(GamePath(track.path));
    ASSERT_TRUE(d.ok) << "cannot decode " << GamePath(track.path);
    EXPECT_EQ(d.channels, 2);
    EXPECT_EQ(d.rate, 44100);
    EXPECT_GE(d.Seconds(), track.min);
    EXPECT_LE(d.Seconds(), track.max);
    EXPECT_LT(Peak(d), ceiling) << "peaks above -1 dBFS";
    EXPECT_GT(Db(Rms(d)), -22.0f) << "too quiet";
    EXPECT_LT(Db(Rms(d)), -10.0f) << "squashed";
    // Both sides carry sound, and not the same sound.
    EXPECT_GT(Db(Rms(TDecoded{true, 1, d.rate, {d.data[1]}})), -30.0f);
    double difference = 0.0;
    for (size_t i = 0; i < d.Frames(); ++i) difference += std::fabs(d.data[0][i] - d.data[1][i]);
    // The mean per frame keeps the limit independent of track length. Identical channels give
    // exactly 0.
    EXPECT_GT(difference / d.Frames(), 1e-3);
    if (track.loops) {
      ExpectSeamless(d, track.path);
    } else {
      // The limit is absolute here, about -40 dB over the last 10 ms, not relative to the track's
      // peak as for the effects.
      EXPECT_LT(Peak(d, d.Frames() - d.rate / 100), 0.01f) << "a game track should end, not stop";
    }
  }
}

}  // namespace
