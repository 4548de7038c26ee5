// musicgen <score.txt> <out.ogg> <sound font>: renders one of our text scores
// through FluidSynth, levels it and writes Ogg Vorbis. A looping score is
// played twice and the second pass kept, so the tails of its last bars ring
// on over its first and the loop point is seamless.
#include <fluidsynth.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "music/score.h"
#include "sound/audio_file.h"

namespace {

// Extra time after the last pass for releases to ring out. For a looping score it lies outside the
// kept range and is dropped.
constexpr double TailSeconds = 4.0;

// Owns both FluidSynth handles, so an early return from Render frees whatever was created. The
// synth goes first because it still refers to the settings. A copy would free them twice, so keep
// a single instance.
struct TSynth {
  fluid_settings_t* settings = nullptr;
  fluid_synth_t* synth = nullptr;
  ~TSynth() {
    if (synth) delete_fluid_synth(synth);
    if (settings) delete_fluid_settings(settings);
  }
};

// Works offline: it renders audio up to an event's frame, applies the event and goes on from
// there. This relies on score.events being sorted by time, as ParseScore leaves them, since
// rendering cannot go back.
bool Render(const music::TScore& score, const std::string& soundFont, audio::TPcm& pcm,
            std::string& error) {
  TSynth fluid;
  fluid.settings = new_fluid_settings();
  fluid_settings_setnum(fluid.settings, "synth.sample-rate", audio::SampleRate);
  fluid_settings_setnum(fluid.settings, "synth.gain", 0.5);
  fluid_settings_setint(fluid.settings, "synth.polyphony", 384);
  fluid_settings_setint(fluid.settings, "synth.reverb.active", 1);
  fluid_settings_setint(fluid.settings, "synth.chorus.active", 1);
  fluid_settings_setint(fluid.settings, "synth.dynamic-sample-loading", 1);
  fluid_settings_setint(fluid.settings, "synth.cpu-cores", 1);
  fluid.synth = new_fluid_synth(fluid.settings);
  if (!fluid.synth) {
    error = "FluidSynth did not start";
    return false;
  }
  if (fluid_synth_sfload(fluid.synth, soundFont.c_str(), 1) == FLUID_FAILED) {
    error = "cannot load the sound font " + soundFont;
    return false;
  }
  fluid_synth_set_reverb_group_roomsize(fluid.synth, -1, 0.7);
  fluid_synth_set_reverb_group_damp(fluid.synth, -1, 0.4);
  fluid_synth_set_reverb_group_width(fluid.synth, -1, 0.9);
  fluid_synth_set_reverb_group_level(fluid.synth, -1, 0.6);
  for (const auto& instrument : score.instruments) {
    const int ch = instrument.channel;
    // Bank 128 holds the percussion presets of a sound font. It must be chosen before the program
    // change, which looks the preset up in the channel's current bank.
    if (instrument.drums) fluid_synth_bank_select(fluid.synth, ch, 128);
    fluid_synth_program_change(fluid.synth, ch, instrument.program);
    fluid_synth_cc(fluid.synth, ch, 7, instrument.volume);
    fluid_synth_cc(fluid.synth, ch, 10, instrument.pan);
    fluid_synth_cc(fluid.synth, ch, 91, instrument.reverb);
    fluid_synth_cc(fluid.synth, ch, 93, instrument.chorus);
    fluid_synth_cc(fluid.synth, ch, 11, 127);
  }

  const int passes = score.loop ? 2 : 1;
  // The pass length is rounded to whole frames once and the pass offsets come from that figure, so
  // the second pass starts exactly at frame passFrames.
  const int64_t passFrames = static_cast<int64_t>(std::llround(score.seconds * audio::SampleRate));
  const int64_t total = passFrames * passes + static_cast<int64_t>(TailSeconds * audio::SampleRate);
  std::vector<float> left(static_cast<size_t>(total)), right(static_cast<size_t>(total));
  int64_t done = 0;
  // Advances to an absolute frame in blocks of at most 8192: from 0 to 20000 takes 8192, 8192 and
  // 3616. A frame already reached renders nothing, so simultaneous events take effect together.
  // The clamp to total keeps writes inside the buffers.
  auto renderTo = [&](int64_t frame) {
    frame = std::min(frame, total);
    while (done < frame) {
      const int n = static_cast<int>(std::min<int64_t>(frame - done, 8192));
      fluid_synth_write_float(fluid.synth, n, left.data(), static_cast<int>(done), 1, right.data(),
                              static_cast<int>(done), 1);
      done += n;
    }
  };
  // Controllers and sounding notes are not reset between passes, so the kept pass begins in the
  // state that the end of the music leaves behind.
  for (int pass = 0; pass < passes; ++pass) {
    const double offset = static_cast<double>(passFrames * pass) / audio::SampleRate;
    for (const auto& event : score.events) {
      renderTo(static_cast<int64_t>(std::llround((event.seconds + offset) * audio::SampleRate)));
      switch (event.kind) {
        case music::TEvent::EKind::NoteOn:
          fluid_synth_noteon(fluid.synth, event.channel, event.key, event.value);
          break;
        case music::TEvent::EKind::NoteOff:
          fluid_synth_noteoff(fluid.synth, event.channel, event.key);
          break;
        case music::TEvent::EKind::Control:
          fluid_synth_cc(fluid.synth, event.channel, event.key, event.value);
          break;
      }
    }
  }
  renderTo(total);

  int64_t first = 0, last = total;
  if (score.loop) {
    first = passFrames, last = 2 * passFrames;
  } else {
    // Keep the release tails, cut what is silence after them.
    while (last > passFrames &&
           std::max(std::fabs(left[last - 1]), std::fabs(right[last - 1])) < 1e-4f)
      --last;
  }
  pcm.channels = 2;
  pcm.samples.resize(static_cast<size_t>(last - first) * 2);
  for (int64_t i = first; i < last; ++i) {
    pcm.samples[(i - first) * 2] = left[i];
    pcm.samples[(i - first) * 2 + 1] = right[i];
  }
  // A loop must not fade, or its seam would dip. Otherwise the last half second, or the whole
  // piece if shorter, is ramped from the end backwards: with 4 frames the gains are 0, 0.25, 0.5
  // and 0.75.
  if (!score.loop) {
    const size_t fade = std::min<size_t>(pcm.Frames(), audio::SampleRate / 2);
    for (size_t i = 0; i < fade; ++i) {
      const float g = static_cast<float>(i) / static_cast<float>(fade);
      const size_t frame = pcm.Frames() - 1 - i;
      pcm.samples[frame * 2] *= g;
      pcm.samples[frame * 2 + 1] *= g;
    }
  }
  return true;
}

// Loud enough to sit with the effects, with the odd drum hit held below -1.5 dBFS.
void Master(audio::TPcm& pcm, bool loop) {
  const float rms = audio::RmsOf(pcm);
  if (rms <= 0.0f) return;
  // -17 dB is about 0.141 of full scale. An RMS of 0.05 gives a gain of about 2.8, which would
  // take a peak of 0.5 to 1.4, so limiting has to follow the gain.
  const float target = std::pow(10.0f, -17.0f / 20.0f);
  for (float& s : pcm.samples) s *= target / rms;
  audio::LimitPeaks(pcm, std::pow(10.0f, -1.8f / 20.0f), 0.25f, loop);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: musicgen <score.txt> <out.ogg> <sound font>\n");
    return 2;
  }
  const auto started = std::chrono::steady_clock::now();
  std::ifstream file(argv[1], std::ios::binary);
  if (!file) {
    std::fprintf(stderr, "musicgen: cannot read %s\n", argv[1]);
    return 1;
  }
  std::ostringstream text;
  text << file.rdbuf();
  music::TScore score;
  std::string error;
  if (!music::ParseScore(text.str(), score, error)) {
    std::fprintf(stderr, "musicgen: %s: %s\n", argv[1], error.c_str());
    return 1;
  }
  // Silences warnings, information and debug output; errors still reach the default handler. This
  // has to precede Render, where the synth is created.
  fluid_set_log_function(FLUID_WARN, nullptr, nullptr);
  fluid_set_log_function(FLUID_INFO, nullptr, nullptr);
  fluid_set_log_function(FLUID_DBG, nullptr, nullptr);
  audio::TPcm pcm;
  if (!Render(score, argv[3], pcm, error)) {
    std::fprintf(stderr, "musicgen: %s\n", error.c_str());
    return 1;
  }
  const auto rendered = std::chrono::steady_clock::now();
  Master(pcm, score.loop);
  if (!audio::WriteOggVorbis(argv[2], pcm, 0.4f, -1.2f, error)) {
    std::fprintf(stderr, "musicgen: %s\n", error.c_str());
    return 1;
  }
  const auto written = std::chrono::steady_clock::now();
  const auto ms = [](auto a, auto b) {
    return std::chrono::duration_cast<std::chrono::milliseconds>(b - a).count();
  };
  // The synthesis figure also covers reading and parsing the score, and the encoding figure covers
  // Master.
  std::printf("musicgen: %s, %.1f s of music; synthesis %lld ms, encoding %lld ms\n", argv[2],
              static_cast<double>(pcm.Frames()) / audio::SampleRate,
              static_cast<long long>(ms(started, rendered)),
              static_cast<long long>(ms(rendered, written)));
  return 0;
}
