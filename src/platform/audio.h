// Sound effects on mixer channels, and the music library: tracks played one at a time by
// channel id. Channels are handles that remember which use of a mixer channel they were made for,
// so a handle kept after its sound was stopped or its channel reused does nothing.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

class TSoundData;
using SoundPtr = std::shared_ptr<TSoundData>;

class TAudioChannel {
 public:
  int32_t mixChannel = -1;
  uint32_t generation = 0;
};
using ChannelPtr = std::shared_ptr<TAudioChannel>;

// Far beyond the effects the game ships (the longest lasts 8.2 s, mono at 44.1 kHz): an effect is
// decoded whole into memory, so its length is checked before and while it is decoded.
inline constexpr int32_t MaxEffectSeconds = 30;
inline constexpr int32_t MaxEffectChannels = 2;
inline constexpr long MinEffectRate = 8000;
inline constexpr long MaxEffectRate = 96000;
// Music plays as a stream, but its headers are read whole: a 30 MB comment costs 60 MB more. The
// game's tracks are under 3 MB.
inline constexpr int64_t MaxMusicBytes = 32 << 20;

// An Ogg Vorbis or plain WAV effect within the bounds above. Null when the mixer is not open or
// the file cannot be read, or with a message naming the file when it is no such sound. name is
// what the sound is known by (the path when empty).
SoundPtr LoadSoundFile(const std::string& path, bool loop, const std::string& name = {});
// The sound on a free channel, paused and ready; Null when no channel is free or sound is Null.
ChannelPtr CueSoundOnChannel(const SoundPtr& sound);
// 0..1, clamped.
void ChannelSetVolume(const ChannelPtr& channel, float volume);
void ChannelResume(const ChannelPtr& channel);
void ChannelPause(const ChannelPtr& channel);
void ChannelStop(const ChannelPtr& channel);
// True while the sound plays or stands paused (a cued channel counts).
bool ChannelIsPlaying(const ChannelPtr& channel);
// True while the channel holds its sound paused (cued or paused).
bool ChannelIsPaused(const ChannelPtr& channel);
// Mixer channels available for effects.
int32_t MixerChannelCount();

// Opens the mixer; a result below 0 means no sound can play.
int32_t MusicLibraryInit();
// A sample id above 0, or 0 when the file cannot be read.
int32_t MusicSampleLoadFile(const std::string& path);
// Starts a sample and returns the id of its channel (0 when it cannot play). A new track replaces
// the one playing.
int32_t MusicSamplePlay(int32_t sample, bool loop);
// 0 ended or unknown, 1 playing, 2 paused.
int32_t MusicChannelStatus(int32_t channel);
void MusicChannelPause(int32_t channel, bool pause);
void MusicChannelStop(int32_t channel);
// 0..100.
void MusicChannelSetVolume(int32_t channel, int32_t volume);
void MusicSampleUnloadAll();
void MusicLibraryFree();
