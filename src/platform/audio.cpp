/*
 * Plays effects and music through SDL_mixer. Effects are checked, loaded whole as chunks and cued
 * on mixer channels, while music is streamed, one track at a time. Both hand out ids or handles
 * that go stale: an effect handle must match its slot's generation, and a music id must equal the
 * current one, or the call does nothing. One open flag guards this shared state, so
 * MusicLibraryInit must succeed before a sound can load or play. Closing runs in a fixed order,
 * because chunks and tracks must be freed while the mixer is still open.
 */
#include "platform/audio.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <set>
#include <utility>
#include <vector>

#include "platform/files.h"
#include "platform/seam.h"
#include "platform/stream_rwops.h"

class TSoundData;

namespace {

// Every sound still held somewhere: closing the mixer frees their chunks first, since a chunk
// cannot be freed once the mixer is gone (the game's resources outlive the mixer at exit).
std::set<TSoundData*>& LiveSounds() {
  // Allocated once and never deleted, so a sound destroyed late in program exit can still remove
  // itself from the set.
  static auto* const live = new std::set<TSoundData*>();
  return *live;
}

}  // namespace

// Owns one mixer chunk. The chunk may be freed before the object itself, when the mixer closes;
// what remains is a sound with a null chunk, which can no longer be cued.
class TSoundData {
 public:
  TSoundData(Mix_Chunk* c, bool l, std::string n) : chunk(c), loop(l), name(std::move(n)) {
    LiveSounds().insert(this);
  }
  ~TSoundData() {
    LiveSounds().erase(this);
    FreeChunk();
  }
  // A copy would free the same chunk a second time and would be absent from the live set.
  TSoundData(const TSoundData&) = delete;
  TSoundData& operator=(const TSoundData&) = delete;
  void FreeChunk() {
    // Mix_QuerySpec returns 0 when no mixer is open, and then the chunk is left alone. Clearing
    // the pointer makes a second call harmless, as when the destructor runs after the mixer was
    // closed.
    if (chunk && Mix_QuerySpec(nullptr, nullptr, nullptr)) Mix_FreeChunk(chunk);
    chunk = nullptr;
  }
  Mix_Chunk* chunk;
  bool loop;
  std::string name;
};

namespace {

constexpr int32_t EffectChannels = 32;

// What is remembered for one mixer channel. The generation goes up at each cue and each stop,
// which cuts off older handles; volume is the level asked for, even while the mixer's own level is
// held at 0.
struct TMixSlot {
  uint32_t generation = 0;
  float volume = 1.0f;
  bool paused = false;
  // The sound stays alive while its channel may still play it.
  SoundPtr sound;
};

bool MixerOpen = false;
// Indexed by mixer channel number and sized by what the mixer granted.
std::vector<TMixSlot> Slots;
std::map<int32_t, Mix_Music*> Samples;
// Sample and music channel ids start at 1, since 0 reports failure, and are never handed out
// twice.
int32_t NextSample = 1;
int32_t CurrentMusicChannel = 0;
int32_t NextMusicChannel = 1;

// The gate for calls on an effect handle: the slot it stands for, or null when the mixer is
// closed, the handle is null or out of range, or the channel has moved on. A sound that simply ran
// out keeps its handle live until the channel is cued again or stopped.
TMixSlot* Live(const ChannelPtr& channel) {
  if (!MixerOpen || !channel) return nullptr;
  const int32_t i = channel->mixChannel;
  if (i < 0 || i >= static_cast<int32_t>(Slots.size())) return nullptr;
  TMixSlot& slot = Slots[static_cast<size_t>(i)];
  if (slot.generation != channel->generation) return nullptr;
  return &slot;
}

// Rounds to the nearest mixer step: 0.5 gives 0.5 * 128 + 0.5, cut to 64.
int VolumeOf(float v) {
  return static_cast<int>(std::clamp(v, 0.0f, 1.0f) * MIX_MAX_VOLUME + 0.5f);
}

// Takes the name from the slot, so it has to run before the slot lets go of its sound.
void Record(TSoundEvent::TKind kind, const TMixSlot& slot, int32_t channel) {
  if (!AudioSeam.recordSounds) return;
  AudioSeam.sounds.push_back(
      {kind, slot.sound ? slot.sound->name : std::string(), slot.volume, channel});
}

bool MusicIsCurrent(int32_t channel) {
  return MixerOpen && channel > 0 && channel == CurrentMusicChannel;
}

// Vorbisfile's read callback, shaped like fread: it returns whole items, not bytes. The source is
// the address of a StreamPtr, which must outlive the decoder.
size_t OggRead(void* into, size_t size, size_t count, void* source) {
  const StreamPtr& s = *static_cast<StreamPtr*>(source);
  if (size == 0) return 0;
  const int64_t got = StreamReadBytes(s, into, static_cast<int64_t>(size * count));
  // The decoder reads past the end on purpose.
  s->failed = false;
  return static_cast<size_t>(got) / size;
}

int OggSeek(void* source, ogg_int64_t offset, int whence) {
  const StreamPtr& s = *static_cast<StreamPtr*>(source);
  const int64_t base = whence == SEEK_CUR ? StreamPos(s) : whence == SEEK_END ? StreamSize(s) : 0;
  return StreamSetPos(s, base + offset) ? 0 : -1;
}

long OggTell(void* source) {
  return static_cast<long>(StreamPos(*static_cast<StreamPtr*>(source)));
}

// Lowest byte first: 1036 in 4 bytes is written as 0C 04 00 00.
void PutLittle(std::vector<uint8_t>& out, size_t at, uint32_t v, int bytes) {
  for (int i = 0; i < bytes; ++i)
    out[at + static_cast<size_t>(i)] = static_cast<uint8_t>(v >> (8 * i));
}

// 16-bit PCM frames as a WAV file in memory, which the mixer converts to its own format.
std::vector<uint8_t> WaveOf(std::vector<uint8_t> pcm, int channels, long rate) {
  constexpr size_t headerBytes = 44;
  pcm.insert(pcm.begin(), headerBytes, 0);
  const auto data = static_cast<uint32_t>(pcm.size() - headerBytes);
  std::memcpy(pcm.data(), "RIFF", 4);
  // The RIFF size leaves out its own first 8 bytes: 1000 bytes of samples make a 1044-byte file
  // and a stated size of 1036.
  PutLittle(pcm, 4, data + 36, 4);
  std::memcpy(pcm.data() + 8, "WAVEfmt ", 8);
  PutLittle(pcm, 16, 16, 4);
  PutLittle(pcm, 20, 1, 2);
  PutLittle(pcm, 22, static_cast<uint32_t>(channels), 2);
  PutLittle(pcm, 24, static_cast<uint32_t>(rate), 4);
  // Bytes per second, then bytes per frame: 16-bit stereo at 44100 Hz gives 176400 and 4.
  PutLittle(pcm, 28, static_cast<uint32_t>(rate * channels * 2), 4);
  PutLittle(pcm, 32, static_cast<uint32_t>(channels * 2), 2);
  PutLittle(pcm, 34, 16, 2);
  std::memcpy(pcm.data() + 36, "data", 4);
  PutLittle(pcm, 40, data, 4);
  return pcm;
}

// The reverse of PutLittle, read from the highest byte down: 44 AC gives 0xAC44, or 44100.
uint32_t Little(const uint8_t* p, int bytes) {
  uint32_t v = 0;
  for (int i = bytes - 1; i >= 0; --i) v = (v << 8) | p[i];
  return v;
}

// Empty when the shape and length of an effect are within bounds, else why not.
std::string EffectRefusal(int channels, long rate, int64_t frames) {
  // The rate is checked first, so the division by it below cannot be by zero.
  if (channels < 1 || channels > MaxEffectChannels || rate < MinEffectRate || rate > MaxEffectRate)
    return std::to_string(channels) + " channels at " + std::to_string(rate) +
           " Hz, not 1 or 2 channels at " + std::to_string(MinEffectRate) + " to " +
           std::to_string(MaxEffectRate) + " Hz";
  // At 44100 Hz the limit is 30 * 44100 = 1323000 frames; exactly that many still pass.
  if (frames > static_cast<int64_t>(MaxEffectSeconds) * rate)
    return std::to_string(frames / rate) + " s long, longer than the " +
           std::to_string(MaxEffectSeconds) + " s an effect may last";
  return {};
}

// A WAV is decoded by the mixer; only plain samples are taken, whose length the header gives:
// the data chunk's stated size, no more than the file holds.
std::string WaveRefusal(const StreamPtr& stream) {
  const int64_t size = StreamSize(stream);
  // Chunks begin after the 12 bytes of RIFF, size and WAVE.
  int64_t at = 12;
  uint32_t format = 0, channels = 0, rate = 0, bits = 0;
  // The cap of 64 chunks ends the walk whatever lengths the file states.
  for (int chunks = 0; chunks < 64 && at + 8 <= size; ++chunks) {
    // Holds the 8-byte chunk header and the 16 bytes of format fields that follow it.
    uint8_t head[24] = {};
    StreamSetPos(stream, at);
    const int64_t got = StreamReadBytes(stream, head, sizeof head);
    if (got < 8) break;
    const uint32_t length = Little(head + 4, 4);
    if (std::memcmp(head, "fmt ", 4) == 0 && got >= 24) {
      format = Little(head + 8, 2);
      channels = Little(head + 10, 2);
      rate = Little(head + 12, 4);
      bits = Little(head + 22, 2);
    } else if (std::memcmp(head, "data", 4) == 0) {
      // A data chunk met before any format chunk is refused here too, as format is still 0.
      if ((format != 1 && format != 3 && format != 0xFFFE) || bits % 8 != 0 || bits == 0 ||
          bits > 32)
        return "a WAV of other than plain samples";
      // Frames are bytes over bytes per frame: 88200 bytes of 16-bit mono make 44100 frames. The
      // count of channels is raised to at least 1 for the division, which runs before
      // EffectRefusal can turn down a count of 0.
      const int64_t bytes = std::min<int64_t>(length, size - at - 8);
      return EffectRefusal(static_cast<int>(channels), static_cast<long>(rate),
                           bytes / (std::max<uint32_t>(channels, 1) * (bits / 8)));
    }
    // Chunks are padded to an even length: one of 5 bytes moves on by 8 + 5 + 1 = 14.
    at += 8 + length + (length & 1);
  }
  return "a WAV without sound data";
}

// An Ogg Vorbis effect decoded to a 16-bit WAV file in memory; empty, with why, when it is no such
// sound or is longer than MaxEffectSeconds.
std::vector<uint8_t> DecodeOggEffect(const StreamPtr& stream, std::string& reason) {
  // The callbacks keep this variable's address, so it must stay in place until ov_clear.
  StreamPtr source = stream;
  OggVorbis_File file;
  // With no close callback, ov_clear leaves the stream open for its owner.
  const ov_callbacks callbacks{OggRead, OggSeek, nullptr, OggTell};
  if (ov_open_callbacks(&source, &file, nullptr, 0, callbacks) != 0) {
    reason = "not an Ogg Vorbis sound";
    return {};
  }
  std::vector<uint8_t> pcm;
  const vorbis_info* info = ov_info(&file, -1);
  const int channels = info ? info->channels : 0;
  const long rate = info ? info->rate : 0;
  const int64_t most = static_cast<int64_t>(MaxEffectSeconds) * rate;
  reason = EffectRefusal(channels, rate, ov_pcm_total(&file, -1));
  if (reason.empty()) {
    // The stated length is checked again while decoding: a damaged stream may hold more.
    std::vector<char> block(16384);
    int link = 0;
    const auto frameBytes = static_cast<size_t>(channels) * 2;
    for (;;) {
      // Asks for little-endian, 2-byte, signed samples, the layout WaveOf describes in its header.
      const long got = ov_read(&file, block.data(), static_cast<int>(block.size()), 0, 2, 1, &link);
      // A hole is a gap in the data; decoding goes on after it. Other errors end the loop as the
      // end of the stream does, keeping what was decoded so far.
      if (got == OV_HOLE) continue;
      if (got <= 0) break;
      const vorbis_info* now = ov_info(&file, link);
      // The WAV header can state one format for the whole sound, so a chained stream that switches
      // channels or rate is refused.
      if (!now || now->channels != channels || now->rate != rate) {
        reason = "its format changes partway";
        break;
      }
      pcm.insert(pcm.end(), block.begin(), block.begin() + got);
      // Checked after each block, so the buffer passes the limit by no more than one block of
      // 16384 bytes.
      if (static_cast<int64_t>(pcm.size() / frameBytes) > most) {
        reason =
            "it holds more than the " + std::to_string(MaxEffectSeconds) + " s an effect may last";
        break;
      }
    }
    if (pcm.empty() && reason.empty()) reason = "no sound in it";
  }
  ov_clear(&file);
  if (!reason.empty()) return {};
  return WaveOf(std::move(pcm), channels, rate);
}

}  // namespace

TAudioSeam AudioSeam;

SoundPtr LoadSoundFile(const std::string& path, bool loop, const std::string& name) {
  if (!MixerOpen) return nullptr;
  const StreamPtr stream = OpenFileRead(path);
  if (!stream) return nullptr;
  char magic[12] = {};
  const bool whole = StreamReadBytes(stream, magic, sizeof magic) == sizeof magic;
  std::string reason;
  SDL_RWops* source = nullptr;
  // Declared out here because the memory source made from it points into it until the chunk is
  // loaded.
  std::vector<uint8_t> wave;
  if (whole && std::memcmp(magic, "OggS", 4) == 0 && StreamSetPos(stream, 0)) {
    wave = DecodeOggEffect(stream, reason);
    if (!wave.empty()) source = SDL_RWFromConstMem(wave.data(), static_cast<int>(wave.size()));
  } else if (whole && std::memcmp(magic, "RIFF", 4) == 0 &&
             std::memcmp(magic + 8, "WAVE", 4) == 0) {
    reason = WaveRefusal(stream);
    if (reason.empty() && StreamSetPos(stream, 0)) source = StreamToRWops(stream);
  } else {
    reason = "not an Ogg Vorbis or WAV sound";
  }
  // The 1 makes the mixer close the source, whether or not loading succeeds.
  Mix_Chunk* chunk = source ? Mix_LoadWAV_RW(source, 1) : nullptr;
  if (!chunk) {
    std::fprintf(stderr, "Could not load sound %s: %s\n", path.c_str(),
                 source ? Mix_GetError() : reason.c_str());
    return nullptr;
  }
  return std::make_shared<TSoundData>(chunk, loop, name.empty() ? path : name);
}

// Takes the lowest free channel. A paused channel still counts as playing to the mixer, so one
// that is cued but not yet started is not taken.
ChannelPtr CueSoundOnChannel(const SoundPtr& sound) {
  if (!MixerOpen || !sound || !sound->chunk) return nullptr;
  for (int32_t i = 0; i < static_cast<int32_t>(Slots.size()); ++i) {
    if (Mix_Playing(i)) continue;
    TMixSlot& slot = Slots[static_cast<size_t>(i)];
    // Silent until resumed, so that nothing leaks out before the pause takes hold.
    Mix_Volume(i, 0);
    // Here -1 loops forever and 0 plays once; a channel that will not start is passed over for the
    // next.
    if (Mix_PlayChannel(i, sound->chunk, sound->loop ? -1 : 0) < 0) continue;
    Mix_Pause(i);
    // From here on, handles from the channel's earlier use no longer match.
    ++slot.generation;
    slot.volume = 1.0f;
    slot.paused = true;
    slot.sound = sound;
    auto channel = std::make_shared<TAudioChannel>();
    channel->mixChannel = i;
    channel->generation = slot.generation;
    Record(TSoundEvent::TKind::Cue, slot, i);
    return channel;
  }
  return nullptr;
}

void ChannelSetVolume(const ChannelPtr& channel, float volume) {
  TMixSlot* slot = Live(channel);
  if (!slot) return;
  // NaN would pass through clamp unchanged, so it is turned into silence first.
  slot->volume = std::isnan(volume) ? 0.0f : std::clamp(volume, 0.0f, 1.0f);
  // While paused the level is just stored, and ChannelResume applies it.
  if (!slot->paused) Mix_Volume(channel->mixChannel, VolumeOf(slot->volume));
}

void ChannelResume(const ChannelPtr& channel) {
  TMixSlot* slot = Live(channel);
  if (!slot) return;
  // Cueing left the mixer's level at 0, so it is set before the channel runs.
  Mix_Volume(channel->mixChannel, VolumeOf(slot->volume));
  Mix_Resume(channel->mixChannel);
  slot->paused = false;
  Record(TSoundEvent::TKind::Play, *slot, channel->mixChannel);
}

void ChannelPause(const ChannelPtr& channel) {
  TMixSlot* slot = Live(channel);
  if (!slot) return;
  Mix_Pause(channel->mixChannel);
  slot->paused = true;
  Record(TSoundEvent::TKind::Pause, *slot, channel->mixChannel);
}

void ChannelStop(const ChannelPtr& channel) {
  TMixSlot* slot = Live(channel);
  if (!slot) return;
  Mix_HaltChannel(channel->mixChannel);
  // Recorded while the slot still holds the sound; the new generation then turns this handle and
  // its copies stale.
  Record(TSoundEvent::TKind::Stop, *slot, channel->mixChannel);
  ++slot->generation;
  slot->paused = false;
  slot->sound.reset();
}

bool ChannelIsPlaying(const ChannelPtr& channel) {
  return Live(channel) && Mix_Playing(channel->mixChannel) != 0;
}

// Both questions are asked, so a channel that no longer plays is not paused, whatever its pause
// flag says.
bool ChannelIsPaused(const ChannelPtr& channel) {
  return Live(channel) && Mix_Playing(channel->mixChannel) != 0 &&
         Mix_Paused(channel->mixChannel) != 0;
}

int32_t MixerChannelCount() {
  return MixerOpen ? static_cast<int32_t>(Slots.size()) : 0;
}

// Calling it again while open succeeds and changes nothing.
int32_t MusicLibraryInit() {
  if (MixerOpen) return 0;
  if (AudioSeam.failInit) return -1;
  if (!SDL_WasInit(SDL_INIT_AUDIO) && SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    std::fprintf(stderr, "No audio device: %s\n", SDL_GetError());
    return -1;
  }
  Mix_Init(MIX_INIT_OGG);
  // A buffer of 1024 frames at 44100 Hz is about 23 ms of sound.
  if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
    std::fprintf(stderr, "Could not open audio: %s\n", Mix_GetError());
    return -1;
  }
  // Mix_AllocateChannels returns how many channels exist, and there is one fresh slot for each.
  Slots.assign(static_cast<size_t>(Mix_AllocateChannels(EffectChannels)), TMixSlot{});
  MixerOpen = true;
  return 0;
}

int32_t MusicSampleLoadFile(const std::string& path) {
  if (!MixerOpen) return 0;
  const std::string real = ResolvePath(path);
  if (PathKindOf(real) != 1) return 0;
  // The size is checked before the mixer opens the file, because opening it already reads the
  // headers.
  if (const int64_t size = FileSizeAt(real); size > MaxMusicBytes) {
    std::fprintf(stderr,
                 "Could not load music %s: %lld bytes, more than the %lld a track may have\n",
                 path.c_str(), static_cast<long long>(size), static_cast<long long>(MaxMusicBytes));
    return 0;
  }
  Mix_Music* music = Mix_LoadMUS(real.c_str());
  if (!music) {
    std::fprintf(stderr, "Could not load music %s: %s\n", path.c_str(), Mix_GetError());
    return 0;
  }
  Samples[NextSample] = music;
  return NextSample++;
}

int32_t MusicSamplePlay(int32_t sample, bool loop) {
  if (!MixerOpen) return 0;
  const auto it = Samples.find(sample);
  if (it == Samples.end()) return 0;
  // For music -1 loops forever and 1 plays once, unlike the counts for effect channels.
  if (Mix_PlayMusic(it->second, loop ? -1 : 1) != 0) return 0;
  // Each start gets a new id, even for the same sample, so ids of earlier starts stop working.
  CurrentMusicChannel = NextMusicChannel++;
  return CurrentMusicChannel;
}

int32_t MusicChannelStatus(int32_t channel) {
  if (!MusicIsCurrent(channel)) return 0;
  // Asked first, since the mixer reports paused music as playing too.
  if (Mix_PausedMusic()) return 2;
  return Mix_PlayingMusic() ? 1 : 0;
}

void MusicChannelPause(int32_t channel, bool pause) {
  if (!MusicIsCurrent(channel)) return;
  if (pause)
    Mix_PauseMusic();
  else
    Mix_ResumeMusic();
}

void MusicChannelStop(int32_t channel) {
  if (!MusicIsCurrent(channel)) return;
  Mix_HaltMusic();
  CurrentMusicChannel = 0;
}

void MusicChannelSetVolume(int32_t channel, int32_t volume) {
  if (!MusicIsCurrent(channel)) return;
  // Multiplying before dividing keeps the integer steps: 50 gives 50 * 128 / 100 = 64.
  Mix_VolumeMusic(std::clamp(volume, 0, 100) * MIX_MAX_VOLUME / 100);
}

void MusicSampleUnloadAll() {
  if (!MixerOpen) return;
  // Playback stops before the tracks it reads from are freed.
  Mix_HaltMusic();
  CurrentMusicChannel = 0;
  for (auto& [id, music] : Samples) Mix_FreeMusic(music);
  Samples.clear();
}

void MusicLibraryFree() {
  if (!MixerOpen) return;
  // Must come while MixerOpen is still true, or it would return without freeing the tracks.
  MusicSampleUnloadAll();
  Mix_HaltChannel(-1);
  for (TMixSlot& slot : Slots) {
    ++slot.generation;
    // May destroy a sound whose last owner was the slot, which removes it from LiveSounds, so this
    // is finished before that set is walked.
    slot.sound.reset();
  }
  // FreeChunk leaves the set itself unchanged, so the walk stays valid. Sounds held elsewhere live
  // on without a chunk.
  for (TSoundData* sound : LiveSounds()) sound->FreeChunk();
  Mix_CloseAudio();
  Mix_Quit();
  MixerOpen = false;
}
