// Sound effects and music. Effects play on at most 16 channels at once at the sound setting plus
// a per-call offset; further requests are dropped. Every live effect channel is kept in
// SoundChannelList so that pause, focus loss and the end of a level can reach them all. Music is
// one track at a time: the menu theme looping, or the game tracks chained at random.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/platform.h"

inline constexpr int32_t MaxSoundChannels = 16;

extern std::vector<ChannelPtr> SoundChannelList;
extern int32_t MusicChannel;
// Elements 1..3 hold the sample ids of tracks 1..3 (0 for a track that could not be read).
extern std::array<int32_t, 10> MusicSamples;
// The effects-detail setting as effect code reads it; UpdateMusic copies it every frame.
extern float ParticleDensity;

// The sound setting plus the offset, within 0..1.
float EffectVolume(float volumeOffset);
// Forgets finished channels; 1 while fewer than 16 remain (paused and cued ones count).
int32_t CanPlaySound();
// Plays the named effect once, now; Null when nothing plays.
ChannelPtr PlaySound(std::string_view name, float volumeOffset);
// The same, left paused for the caller to start (engine, alarm and helicopter loops).
ChannelPtr CueSound(std::string_view name, float volumeOffset);
void PauseAllSounds(int32_t withMusic);
// Resumes every effect channel, also those paused before; their owners re-pause the idle ones.
void ResumeAllSounds(int32_t withMusic);
void StopAllSounds();

// Starts the music library; false when no sound can play (start-up then prints
// "Error Init Sound" and ends).
bool StartMusicLibrary();
// Reads "media/1.ogg" .. "media/3.ogg" into MusicSamples 1..3.
void LoadMusicTracks();
// menu 1: the menu theme, looping; otherwise a random game track that has loaded.
void PlayMusic(int32_t menu);
inline constexpr int32_t MenuTrack = 1;
inline constexpr int32_t GameTrack = 0;
// Once per frame wherever music plays: chains the next game track when one ends, applies the
// music setting and copies the effects detail into ParticleDensity.
void UpdateMusic();
// Shutdown: stops the track when one was ever started.
void StopMusic();
// Shutdown, after the files are written: unloads the tracks and closes the library.
void StopMusicLibrary();
