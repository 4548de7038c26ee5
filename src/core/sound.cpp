/*
 * Starts, limits and stops effect channels and keeps one music track going. An effect passes the
 * channel limit, is cued, gets its volume and enters the shared list, through which the pause,
 * resume and stop calls reach it later. The music volume is applied again on each update, so a
 * moved slider is heard without restarting the track.
 */
#include "core/sound.h"

#include <algorithm>
#include <cmath>

#include "core/resources.h"
#include "core/settings.h"

std::vector<ChannelPtr> SoundChannelList;
int32_t MusicChannel = 0;
std::array<int32_t, 10> MusicSamples{};
float ParticleDensity = 1.0f;

namespace {

// Whether the music last asked for is the menu theme: a theme that could not start must not
// turn into game tracks in the menu.
bool MenuMusic = false;

void ApplyMusicSettings() {
  ParticleDensity = Settings.effectsSlider;
  // The slider's 0..1 becomes whole percent: 0.5 gives 50.
  MusicChannelSetVolume(MusicChannel, TruncToInt(Settings.musicSlider * 100.0f));
}

// Prepares a channel without listing it; both callers add it to SoundChannelList themselves. The
// limit is tested first, so a dropped request cues nothing.
ChannelPtr CueEffect(std::string_view name, float volumeOffset) {
  if (CanPlaySound() == 0) return nullptr;
  if (!Resources) return nullptr;
  ChannelPtr channel = CueSoundOnChannel(Resources->GetSound(name));
  if (!channel) return nullptr;
  ChannelSetVolume(channel, EffectVolume(volumeOffset));
  return channel;
}

}  // namespace

float EffectVolume(float volumeOffset) {
  const float v = Settings.soundSlider + volumeOffset;
  // With the setting at 0.65, an offset of 0.5 gives 1 and one of -0.7 gives 0. NaN fails both
  // comparisons and needs its own test to become silence.
  return v > 1.0f ? 1.0f : (v < 0.0f || std::isnan(v) ? 0.0f : v);
}

int32_t CanPlaySound() {
  std::erase_if(SoundChannelList, [](const ChannelPtr& c) { return !ChannelIsPlaying(c); });
  return static_cast<int32_t>(SoundChannelList.size()) < MaxSoundChannels ? 1 : 0;
}

ChannelPtr PlaySound(std::string_view name, float volumeOffset) {
  ChannelPtr channel = CueEffect(name, volumeOffset);
  if (!channel) return nullptr;
  // The volume is already set by now, so the effect does not begin at a wrong level.
  ChannelResume(channel);
  SoundChannelList.push_back(channel);
  return channel;
}

ChannelPtr CueSound(std::string_view name, float volumeOffset) {
  ChannelPtr channel = CueEffect(name, volumeOffset);
  if (channel) SoundChannelList.push_back(channel);
  return channel;
}

void PauseAllSounds(int32_t withMusic) {
  for (const ChannelPtr& c : SoundChannelList) {
    // The list is pruned only when a new effect is requested, so it can still hold channels that
    // have finished.
    if (ChannelIsPlaying(c)) ChannelPause(c);
  }
  if (withMusic != 0 && MusicChannelStatus(MusicChannel) > 0) MusicChannelPause(MusicChannel, true);
}

void ResumeAllSounds(int32_t withMusic) {
  for (const ChannelPtr& c : SoundChannelList) ChannelResume(c);
  if (withMusic != 0 && MusicChannelStatus(MusicChannel) > 0)
    MusicChannelPause(MusicChannel, false);
}

void StopAllSounds() {
  for (const ChannelPtr& c : SoundChannelList) ChannelStop(c);
  SoundChannelList.clear();
}

bool StartMusicLibrary() {
  return MusicLibraryInit() >= 0;
}

void LoadMusicTracks() {
  for (int32_t i = 1; i <= 3; ++i) {
    MusicSamples[static_cast<size_t>(i)] =
        MusicSampleLoadFile(StringConcat("media/", IntToString(i), ".ogg"));
  }
}

void PlayMusic(int32_t menu) {
  MusicChannelStop(MusicChannel);
  MenuMusic = menu == MenuTrack;
  if (MenuMusic) {
    MusicChannel = MusicSamples[1] > 0 ? MusicSamplePlay(MusicSamples[1], true) : 0;
  } else {
    // A track that did not load is skipped; with none, the music stays silent.
    std::vector<int32_t> tracks;
    for (size_t n = 2; n <= 3; ++n) {
      if (MusicSamples[n] > 0) tracks.push_back(MusicSamples[n]);
    }
    // The remainder below fits the draw to what loaded: with two tracks 0 and 1 pick different
    // ones, with a single track both pick that one.
    const int32_t n = RandomIntRange(0, 1);
    MusicChannel =
        tracks.empty() ? 0 : MusicSamplePlay(tracks[static_cast<size_t>(n) % tracks.size()], false);
  }
  // Not UpdateMusic: a track that cannot play would start the next at once, without end.
  ApplyMusicSettings();
}

void UpdateMusic() {
  if (!MenuMusic && MusicChannelStatus(MusicChannel) == 0) {
    // PlayMusic applies the settings itself, hence the early return.
    PlayMusic(GameTrack);
    return;
  }
  ApplyMusicSettings();
}

void StopMusic() {
  if (MusicChannel != 0) MusicChannelStop(MusicChannel);
}

void StopMusicLibrary() {
  // The samples belong to the library, so they are unloaded before it is closed.
  MusicSampleUnloadAll();
  MusicLibraryFree();
}
