#include "platform/audio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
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
  static auto* const live = new std::set<TSoundData*>();
  return *live;
}

}  // namespace

class TSoundData {
 public:
  TSoundData(Mix_Chunk* c, bool l, std::string n) : chunk(c), loop(l), name(std::move(n)) {
    LiveSounds().insert(this);
  }
  ~TSoundData() {
    LiveSounds().erase(this);
    FreeChunk();
  }
  TSoundData(const TSoundData&) = delete;
  TSoundData& operator=(const TSoundData&) = delete;
  void FreeChunk() {
    if (chunk && Mix_QuerySpec(nullptr, nullptr, nullptr)) Mix_FreeChunk(chunk);
    chunk = nullptr;
  }
  Mix_Chunk* chunk;
  bool loop;
  std::string name;
};

namespace {

constexpr int32_t EffectChannels = 32;

struct TMixSlot {
  uint32_t generation = 0;
  float volume = 1.0f;
  bool paused = false;
  // The sound stays alive while its channel may still play it.
  SoundPtr sound;
};

bool MixerOpen = false;
std::vector<TMixSlot> Slots;
std::map<int32_t, Mix_Music*> Samples;
int32_t NextSample = 1;
int32_t CurrentMusicChannel = 0;
int32_t NextMusicChannel = 1;

TMixSlot* Live(const ChannelPtr& channel) {
  if (!MixerOpen || !channel) return nullptr;
  const int32_t i = channel->mixChannel;
  if (i < 0 || i >= static_cast<int32_t>(Slots.size())) return nullptr;
  TMixSlot& slot = Slots[static_cast<size_t>(i)];
  if (slot.generation != channel->generation) return nullptr;
  return &slot;
}

int VolumeOf(float v) {
  return static_cast<int>(std::clamp(v, 0.0f, 1.0f) * MIX_MAX_VOLUME + 0.5f);
}

void Record(TSoundEvent::TKind kind, const TMixSlot& slot, int32_t channel) {
  if (!AudioSeam.recordSounds) return;
  AudioSeam.sounds.push_back(
      {kind, slot.sound ? slot.sound->name : std::string(), slot.volume, channel});
}

bool MusicIsCurrent(int32_t channel) {
  return MixerOpen && channel > 0 && channel == CurrentMusicChannel;
}

}  // namespace

TAudioSeam AudioSeam;

SoundPtr LoadSoundFile(const std::string& path, bool loop, const std::string& name) {
  if (!MixerOpen) return nullptr;
  SDL_RWops* ops = StreamToRWops(OpenFileRead(path));
  if (!ops) return nullptr;
  Mix_Chunk* chunk = Mix_LoadWAV_RW(ops, 1);
  if (!chunk) {
    std::fprintf(stderr, "Could not load sound %s: %s\n", path.c_str(), Mix_GetError());
    return nullptr;
  }
  return std::make_shared<TSoundData>(chunk, loop, name.empty() ? path : name);
}

ChannelPtr CueSoundOnChannel(const SoundPtr& sound) {
  if (!MixerOpen || !sound || !sound->chunk) return nullptr;
  for (int32_t i = 0; i < static_cast<int32_t>(Slots.size()); ++i) {
    if (Mix_Playing(i)) continue;
    TMixSlot& slot = Slots[static_cast<size_t>(i)];
    // Silent until resumed, so that nothing leaks out before the pause takes hold.
    Mix_Volume(i, 0);
    if (Mix_PlayChannel(i, sound->chunk, sound->loop ? -1 : 0) < 0) continue;
    Mix_Pause(i);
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
  slot->volume = std::isnan(volume) ? 0.0f : std::clamp(volume, 0.0f, 1.0f);
  if (!slot->paused) Mix_Volume(channel->mixChannel, VolumeOf(slot->volume));
}

void ChannelResume(const ChannelPtr& channel) {
  TMixSlot* slot = Live(channel);
  if (!slot) return;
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
  Record(TSoundEvent::TKind::Stop, *slot, channel->mixChannel);
  ++slot->generation;
  slot->paused = false;
  slot->sound.reset();
}

bool ChannelIsPlaying(const ChannelPtr& channel) {
  return Live(channel) && Mix_Playing(channel->mixChannel) != 0;
}

bool ChannelIsPaused(const ChannelPtr& channel) {
  return Live(channel) && Mix_Playing(channel->mixChannel) != 0 &&
         Mix_Paused(channel->mixChannel) != 0;
}

int32_t MixerChannelCount() {
  return MixerOpen ? static_cast<int32_t>(Slots.size()) : 0;
}

int32_t MusicLibraryInit() {
  if (MixerOpen) return 0;
  if (AudioSeam.failInit) return -1;
  if (!SDL_WasInit(SDL_INIT_AUDIO) && SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    std::fprintf(stderr, "No audio device: %s\n", SDL_GetError());
    return -1;
  }
  Mix_Init(MIX_INIT_OGG);
  if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
    std::fprintf(stderr, "Could not open audio: %s\n", Mix_GetError());
    return -1;
  }
  Slots.assign(static_cast<size_t>(Mix_AllocateChannels(EffectChannels)), TMixSlot{});
  MixerOpen = true;
  return 0;
}

int32_t MusicSampleLoadFile(const std::string& path) {
  if (!MixerOpen) return 0;
  const std::string real = ResolvePath(path);
  if (PathKindOf(real) != 1) return 0;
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
  if (Mix_PlayMusic(it->second, loop ? -1 : 1) != 0) return 0;
  CurrentMusicChannel = NextMusicChannel++;
  return CurrentMusicChannel;
}

int32_t MusicChannelStatus(int32_t channel) {
  if (!MusicIsCurrent(channel)) return 0;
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
  Mix_VolumeMusic(std::clamp(volume, 0, 100) * MIX_MAX_VOLUME / 100);
}

void MusicSampleUnloadAll() {
  if (!MixerOpen) return;
  Mix_HaltMusic();
  CurrentMusicChannel = 0;
  for (auto& [id, music] : Samples) Mix_FreeMusic(music);
  Samples.clear();
}

void MusicLibraryFree() {
  if (!MixerOpen) return;
  MusicSampleUnloadAll();
  Mix_HaltChannel(-1);
  for (TMixSlot& slot : Slots) {
    ++slot.generation;
    slot.sound.reset();
  }
  for (TSoundData* sound : LiveSounds()) sound->FreeChunk();
  Mix_CloseAudio();
  Mix_Quit();
  MixerOpen = false;
}
