// The live settings and the two small files that keep them between runs: "config.cfg"
// (13 little-endian 32-bit values) and "save.dat" (the last level won and its chapter).
// The main menu's sliders and boxes edit Settings directly; sound, music, drawing, map and unit
// code read it.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>

#include "platform/platform.h"

struct TSettings {
  float musicSlider = 1.0f;
  float soundSlider = 0.65f;
  float brightnessSlider = 1.0f;
  float effectsSlider = 1.0f;
  int32_t speechBox = 1;
  // The live box: a map may switch it for its level (too few soldier cells).
  int32_t soldiersBox = 1;
  int32_t windowedBox = 0;
  int32_t difficulty = 1;
  int32_t chapterProgress = 1;
  int32_t medalChapter1Earned = 0;
  int32_t medalChapter2Earned = 0;
  int32_t medalChapter3Earned = 0;
  int32_t medalCompleteEarned = 0;
  // The soldiers option as the player chose it; this, not the live box, is written to the file.
  int32_t soldiersChoice = 1;
  // Music and sound volumes as read from the file (the sliders' starting values).
  float musicVolume = 1.0f;
  float soundVolume = 0.65f;
};

extern TSettings Settings;

// The names the rest of the game uses for the same values.
extern int32_t& ChapterProgress;
extern int32_t& Difficulty;
extern int32_t& MedalChapter1Earned;
extern int32_t& MedalChapter2Earned;
extern int32_t& MedalChapter3Earned;
extern int32_t& MedalCompleteEarned;
extern int32_t& SoldiersChoice;
extern float& MusicVolume;
extern float& SoundVolume;

inline constexpr int32_t ConfigValueCount = 13;
inline constexpr int32_t ConfigFileSize = ConfigValueCount * 4;
inline constexpr int32_t LastChapter = 4;
inline constexpr int32_t MaxChapterLevels = 10;

// The player changed the soldiers option (options page, defaults): box and choice both follow.
void SetSoldiersSetting(int32_t on);

// The settings load of the front-end loop: writes the default file when there is none, then reads
// all 13 values, clamped, into Settings and prints "dif=" and the difficulty. A short file keeps
// what it gives and is copied aside; a file that cannot be read is never written over.
void LoadSettings();
// Writes all 13 values from Settings, replacing the file atomically; false when it cannot or
// must not (the file the game started with could not be read).
bool SaveSettings();
// Reads the values a stream holds into settings, clamped; values missing at its end keep what
// settings held. Returns the number of values read (the fuzz entry point).
int32_t ReadConfigValues(const StreamPtr& stream, TSettings& settings);
void WriteConfigValues(const StreamPtr& stream, const TSettings& settings);

struct TSaveData {
  int32_t levelNumber = 0;
  int32_t chapterNumber = 0;
  // The level could not be read but the chapter could: the chapter goes on from its first level
  // (levelNumber 0).
  bool levelLost = false;
};

// 1 when "save.dat" exists as a regular file.
int32_t SaveFileExists();
// The saved level and chapter; empty when the file is missing or short or its chapter is out of
// range.
std::optional<TSaveData> ReadSaveData();
std::optional<TSaveData> ParseSaveData(const StreamPtr& stream);
// After a won level: writes level and chapter, except for the last map of the last chapter
// (chapterLevelCount is the number of levels the campaign plays in that chapter). A save that
// cannot be read is left alone; a damaged one is copied aside first.
bool WriteSaveFile(int32_t levelNumber, int32_t chapterNumber, int32_t chapterLevelCount);
// Continues a campaign: sets levelNumber and chapterNumber to the saved level, or to level 0 of
// the next chapter that has maps when the saved one was its chapter's last (ChapterProgress
// follows). countChapterMaps(chapter) counts a chapter's map files and sets the caller's own
// count; it is called for the chapter finally left in chapterNumber last. Without a usable save
// nothing changes and the result is false.
bool ReadSaveFile(int32_t& levelNumber, int32_t& chapterNumber,
                  const std::function<int32_t(int32_t chapter)>& countChapterMaps);
