/*
 * Measures, levels and limits float sample buffers and writes them as Ogg Vorbis files.
 * WriteOggVorbis works on a copy of the samples: it encodes them through WriteOggVorbisOnce, reads
 * the result back with DecodedPeak, and repeats with a lower level while the decoded peak is too
 * high. Encode drives libvorbis and libogg in the order they need: settings, headers, sample
 * chunks, then the end mark. TEncoder owns the library state, so an early return on a failed write
 * still frees it.
 */
#include "sound/audio_file.h"

#include "common/replace_file.h"

#include <vorbis/vorbisenc.h>
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>

namespace audio {

float PeakOf(const TPcm& pcm) {
  float peak = 0.0f;
  for (float s : pcm.samples) peak = std::max(peak, std::fabs(s));
  return peak;
}

// Takes the interleaved samples of the channels together as one set. The sum is kept in double
// because long sounds add up very many small squares, which a float would round away.
float RmsOf(const TPcm& pcm) {
  if (pcm.samples.empty()) return 0.0f;
  double sum = 0.0;
  for (float s : pcm.samples) sum += static_cast<double>(s) * s;
  return static_cast<float>(std::sqrt(sum / static_cast<double>(pcm.samples.size())));
}

// One gain serves the whole buffer, so the balance between channels stays. With peakDb -6 the
// target is about 0.501, and a peak of 0.25 gives a gain of about 2.0.
void NormalizePeak(TPcm& pcm, float peakDb) {
  const float peak = PeakOf(pcm);
  if (peak <= 0.0f) return;
  const float gain = std::pow(10.0f, peakDb / 20.0f) / peak;
  for (float& s : pcm.samples) s *= gain;
}

// Works with one gain per frame, taken from its loudest channel, so limiting does not shift the
// stereo image.
void LimitPeaks(TPcm& pcm, float ceiling, float releaseSeconds, bool wrap) {
  const size_t frames = pcm.Frames();
  if (frames == 0 || ceiling <= 0.0f) return;
  const int ch = pcm.channels;
  std::vector<float> need(frames, 1.0f);
  for (size_t i = 0; i < frames; ++i) {
    float peak = 0.0f;
    for (int c = 0; c < ch; ++c) peak = std::max(peak, std::fabs(pcm.samples[i * ch + c]));
    // The largest gain this frame may have. With ceiling 0.8 a peak of 1.6 needs 0.5; frames under
    // the ceiling stay at 1.
    if (peak > ceiling) need[i] = ceiling / peak;
  }
  // Gain falls linearly ahead of each peak (about 3 ms for full reduction)
  // and recovers exponentially after it; both passes keep gain <= need.
  const float attackStep = 1.0f / (0.003f * SampleRate);
  // Share of the missing gain won back per frame, so about 63 percent has returned after
  // releaseSeconds. The lower bound of 1 ms keeps a zero release from dividing by zero.
  const float release = 1.0f - std::exp(-1.0f / (std::max(releaseSeconds, 0.001f) * SampleRate));
  // A loop needs a second round: in the first one the frame at the seam reads a neighbour that has
  // not been lowered yet, and the next round carries that slope across the seam.
  const int passes = wrap ? 2 : 1;
  std::vector<float> gain = need;
  for (int pass = 0; pass < passes; ++pass) {
    for (size_t k = frames; k-- > 0;) {
      // The value frames stands for no neighbour, at the end here and at the start in the pass
      // below.
      const size_t next = k + 1 < frames ? k + 1 : (wrap ? 0 : frames);
      if (next < frames) gain[k] = std::min(gain[k], gain[next] + attackStep);
    }
  }
  for (int pass = 0; pass < passes; ++pass) {
    for (size_t k = 0; k < frames; ++k) {
      const size_t prev = k > 0 ? k - 1 : (wrap ? frames - 1 : frames);
      if (prev < frames) gain[k] = std::min(gain[k], gain[prev] + (1.0f - gain[prev]) * release);
    }
  }
  for (size_t i = 0; i < frames; ++i)
    for (int c = 0; c < ch; ++c) pcm.samples[i * ch + c] *= gain[i];
}

namespace {

// The flags record which init calls have run, and the destructor clears in the reverse order
// because the block and the dsp state build on the earlier structures.
struct TEncoder {
  vorbis_info info{};
  vorbis_comment comment{};
  vorbis_dsp_state dsp{};
  vorbis_block block{};
  ogg_stream_state stream{};
  bool haveInfo = false, haveDsp = false, haveBlock = false, haveStream = false;

  ~TEncoder() {
    if (haveStream) ogg_stream_clear(&stream);
    if (haveBlock) vorbis_block_clear(&block);
    if (haveDsp) vorbis_dsp_clear(&dsp);
    vorbis_comment_clear(&comment);
    if (haveInfo) vorbis_info_clear(&info);
  }
};

// Without flush only pages that libogg considers full are written; with flush a partly filled page
// goes out too. A short write returns false.
bool WritePages(ogg_stream_state& stream, FILE* file, bool flush) {
  ogg_page page;
  while (flush ? ogg_stream_flush(&stream, &page) : ogg_stream_pageout(&stream, &page)) {
    if (fwrite(page.header, 1, page.header_len, file) != static_cast<size_t>(page.header_len))
      return false;
    if (fwrite(page.body, 1, page.body_len, file) != static_cast<size_t>(page.body_len))
      return false;
  }
  return true;
}

bool Encode(FILE* file, const TPcm& pcm, float quality, std::string& error) {
  TEncoder enc;
  vorbis_info_init(&enc.info);
  enc.haveInfo = true;
  vorbis_comment_init(&enc.comment);
  if (vorbis_encode_init_vbr(&enc.info, pcm.channels, SampleRate, quality) != 0) {
    error = "the Vorbis encoder refused the settings";
    return false;
  }
  vorbis_comment_add_tag(&enc.comment, "ENCODER", "korvalen");
  vorbis_analysis_init(&enc.dsp, &enc.info);
  enc.haveDsp = true;
  vorbis_block_init(&enc.dsp, &enc.block);
  enc.haveBlock = true;
  ogg_stream_init(&enc.stream, 0x4B56);
  enc.haveStream = true;

  ogg_packet header, headerComment, headerCode;
  vorbis_analysis_headerout(&enc.dsp, &enc.comment, &header, &headerComment, &headerCode);
  ogg_stream_packetin(&enc.stream, &header);
  ogg_stream_packetin(&enc.stream, &headerComment);
  ogg_stream_packetin(&enc.stream, &headerCode);
  // Flushing closes the header pages, because the Vorbis format wants audio data to begin on a
  // fresh page.
  if (!WritePages(enc.stream, file, true)) {
    error = "write failed";
    return false;
  }

  // One chunk of samples may complete no block or several, so both loops run until the library has
  // nothing more to hand out. Packets pass through the bitrate layer, which is why vorbis_analysis
  // gets no packet of its own.
  auto drain = [&]() {
    while (vorbis_analysis_blockout(&enc.dsp, &enc.block) == 1) {
      vorbis_analysis(&enc.block, nullptr);
      vorbis_bitrate_addblock(&enc.block);
      ogg_packet packet;
      while (vorbis_bitrate_flushpacket(&enc.dsp, &packet)) {
        ogg_stream_packetin(&enc.stream, &packet);
        if (!WritePages(enc.stream, file, false)) return false;
      }
    }
    return true;
  };
  const size_t frames = pcm.Frames();
  const size_t chunk = 4096;
  for (size_t done = 0; done < frames; done += chunk) {
    // The last chunk may be short: 10000 frames go in as 4096, 4096 and 1808.
    const size_t n = std::min(chunk, frames - done);
    float** buffer = vorbis_analysis_buffer(&enc.dsp, static_cast<int>(n));
    for (size_t i = 0; i < n; ++i)
      for (int c = 0; c < pcm.channels; ++c)
        buffer[c][i] = pcm.samples[(done + i) * pcm.channels + c];
    vorbis_analysis_wrote(&enc.dsp, static_cast<int>(n));
    if (!drain()) {
      error = "write failed";
      return false;
    }
  }
  // Zero samples tell libvorbis that the input has ended. The drain after it is needed to fetch
  // the closing blocks.
  vorbis_analysis_wrote(&enc.dsp, 0);
  if (!drain()) {
    error = "write failed";
    return false;
  }
  if (!WritePages(enc.stream, file, true)) {
    error = "write failed";
    return false;
  }
  return true;
}

bool WriteOggVorbisOnce(const std::string& path, const TPcm& pcm, float quality,
                        std::string& error) {
  if (pcm.channels < 1 || pcm.channels > 2 || pcm.samples.empty()) {
    error = "nothing to encode";
    return false;
  }
  return tools::ReplaceFile(
      path,
      [&](const std::filesystem::path& temp, std::string& why) {
        FILE* file = std::fopen(temp.c_str(), "wb");
        if (!file) return false;
        const bool ok = Encode(file, pcm, quality, why);
        // Buffered data may reach the disk only at fclose, so its result counts as much as that of
        // Encode. The file is closed on failure as well.
        const bool closed = std::fclose(file) == 0;
        if (ok && closed) return true;
        if (why.empty()) why = "write failed";
        return false;
      },
      error);
}

}  // namespace

// Any read error, even a gap in the stream, makes the whole result -1, so a damaged file is not
// mistaken for a quiet one.
float DecodedPeak(const std::string& path) {
  OggVorbis_File file;
  if (ov_fopen(path.c_str(), &file) != 0) return -1.0f;
  float peak = 0.0f;
  int section = 0;
  for (;;) {
    float** channels = nullptr;
    const long n = ov_read_float(&file, &channels, 4096, &section);
    if (n < 0) {
      peak = -1.0f;
      break;
    }
    if (n == 0) break;
    const int count = ov_info(&file, -1)->channels;
    for (int c = 0; c < count; ++c)
      for (long i = 0; i < n; ++i) peak = std::max(peak, std::fabs(channels[c][i]));
  }
  ov_clear(&file);
  return peak;
}

bool WriteOggVorbis(const std::string& path, const TPcm& source, float quality, float maxPeakDb,
                    std::string& error) {
  const float ceiling = std::pow(10.0f, maxPeakDb / 20.0f);
  TPcm pcm = source;
  // Leaves after at most four writes, as attempt counts from 0 to 3. The gains add up in pcm,
  // while source stays as the caller gave it.
  for (int attempt = 0;; ++attempt) {
    if (!WriteOggVorbisOnce(path, pcm, quality, error)) return false;
    const float peak = DecodedPeak(path);
    if (peak < 0.0f) {
      error = "cannot decode what was written";
      return false;
    }
    if (peak <= ceiling || attempt == 3) return true;
    // The extra one percent allows for the next encoding landing slightly differently. With a
    // ceiling of 0.891 and a decoded peak of 0.95 the gain is about 0.929.
    const float gain = ceiling / peak * 0.99f;
    for (float& s : pcm.samples) s *= gain;
  }
}

}  // namespace audio
