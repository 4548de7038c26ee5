/*
 * Moves the settings and the campaign save between memory and their two files, treating what it
 * reads as possibly short, oversized or out of range. Loading builds a fresh settings object,
 * fills it from the stream and then replaces the live one in a single assignment. Both files
 * follow the same rule before a write: one that cannot be read stays untouched, and a damaged one
 * must first be copied aside. Loading must therefore come before saving, because it decides
 * whether the settings file may be replaced at all.
 */
#include "core/settings.h"

#include <bit>
#include <cmath>

#include "core/player_files.h"

TSettings Settings;

// These names refer to fields inside Settings, so a change through either shows in both. Loading
// assigns to the Settings object in place, which keeps the references valid.
int32_t& ChapterProgress = Settings.chapterProgress;
int32_t& Difficulty = Settings.difficulty;
int32_t& MedalChapter1Earned = Settings.medalChapter1Earned;
int32_t& MedalChapter2Earned = Settings.medalChapter2Earned;
int32_t& MedalChapter3Earned = Settings.medalChapter3Earned;
int32_t& MedalCompleteEarned = Settings.medalCompleteEarned;
int32_t& SoldiersChoice = Settings.soldiersChoice;
float& MusicVolume = Settings.musicVolume;
float& SoundVolume = Settings.soundVolume;

namespace {

const char* const ConfigPath = "config.cfg";
const char* const SavePath = "save.dat";
// Both files hold a few numbers; reads stop far past them.
constexpr int64_t ConfigFileLimit = 4096;
constexpr int64_t SaveFileLimit = 4096;

float Slider(float v, float fallback) {
  // Comparisons with NaN are false, so without this test a NaN would pass through the clamp below
  // unchanged.
  if (std::isnan(v)) return fallback;
  return v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v);
}

int32_t Flag(int32_t v) {
  return v != 0 ? 1 : 0;
}

int32_t Clamp(int32_t v, int32_t lo, int32_t hi) {
  return v < lo ? lo : (v > hi ? hi : v);
}

// The settings file could not be read (or was damaged and could not be copied aside): the exit
// must not put the defaults over the player's chapters and medals.
bool ConfigLeftAlone = false;

}  // namespace

void SetSoldiersSetting(int32_t on) {
  Settings.soldiersBox = Flag(on);
  Settings.soldiersChoice = Settings.soldiersBox;
}

// Collects the whole 32-bit values first and then applies those that arrived. A file of 10 bytes
// gives two values, the chapter and the music slider; its last 2 bytes are ignored and the other
// fields keep what they held.
int32_t ReadConfigValues(const StreamPtr& stream, TSettings& s) {
  int32_t raw[ConfigValueCount] = {};
  int32_t count = 0;
  while (count < ConfigValueCount && StreamSize(stream) - StreamPos(stream) >= 4) {
    raw[count++] = StreamReadI32(stream);
  }
  // The slots are read as integers, so a float has to be recovered from its bits; a numeric cast
  // would give a different number.
  auto real = [&](int32_t i) { return std::bit_cast<float>(raw[i]); };
  if (count > 0) s.chapterProgress = Clamp(raw[0], 1, LastChapter);
  if (count > 1) s.musicSlider = Slider(real(1), s.musicSlider);
  if (count > 2) s.soundSlider = Slider(real(2), s.soundSlider);
  if (count > 3) s.brightnessSlider = Slider(real(3), s.brightnessSlider);
  if (count > 4) s.effectsSlider = Slider(real(4), s.effectsSlider);
  if (count > 5) s.speechBox = Flag(raw[5]);
  if (count > 6) s.soldiersBox = Flag(raw[6]);
  if (count > 7) s.windowedBox = Flag(raw[7]);
  if (count > 8) s.difficulty = Clamp(raw[8], 1, 4);
  if (count > 9) s.medalChapter1Earned = Flag(raw[9]);
  if (count > 10) s.medalChapter2Earned = Flag(raw[10]);
  if (count > 11) s.medalChapter3Earned = Flag(raw[11]);
  if (count > 12) s.medalCompleteEarned = Flag(raw[12]);
  // These three have no slots of their own. They are set even after a short read, so that they
  // agree with whatever the sliders and the box now hold.
  s.musicVolume = s.musicSlider;
  s.soundVolume = s.soundSlider;
  s.soldiersChoice = s.soldiersBox;
  return count;
}

// The order is the file format: each position must match the index used in ReadConfigValues, and a
// new value needs a change in both and in ConfigValueCount.
void WriteConfigValues(const StreamPtr& stream, const TSettings& s) {
  StreamWriteI32(stream, s.chapterProgress);
  StreamWriteF32(stream, s.musicSlider);
  StreamWriteF32(stream, s.soundSlider);
  StreamWriteF32(stream, s.brightnessSlider);
  StreamWriteF32(stream, s.effectsSlider);
  StreamWriteI32(stream, s.speechBox);
  StreamWriteI32(stream, s.soldiersChoice);
  StreamWriteI32(stream, s.windowedBox);
  StreamWriteI32(stream, s.difficulty);
  StreamWriteI32(stream, s.medalChapter1Earned);
  StreamWriteI32(stream, s.medalChapter2Earned);
  StreamWriteI32(stream, s.medalChapter3Earned);
  StreamWriteI32(stream, s.medalCompleteEarned);
}

void LoadSettings() {
  ConfigLeftAlone = false;
  const TPlayerFile state = ProbePlayerFile(ConfigPath);
  if (state == TPlayerFile::Missing && PathKindOf(ConfigPath) == 0) {
    TSettings defaults;
    // Medals already held in memory go into the new file, from which the reading below brings them
    // back.
    defaults.medalChapter1Earned = Settings.medalChapter1Earned;
    defaults.medalChapter2Earned = Settings.medalChapter2Earned;
    defaults.medalChapter3Earned = Settings.medalChapter3Earned;
    defaults.medalCompleteEarned = Settings.medalCompleteEarned;
    // A folder that cannot be written keeps the defaults in memory; the exit says so.
    StreamPtr out = OpenFileWrite(ConfigPath);
    WriteConfigValues(out, defaults);
    StreamClose(out);
  }
  TSettings read;
  // The state was taken before the default file was written, so Missing must also lead to an open
  // here; that is how the new file gets read.
  StreamPtr in =
      state == TPlayerFile::Unreadable ? nullptr : OpenPlayerFile(ConfigPath, ConfigFileLimit);
  if (state == TPlayerFile::Unreadable) ConfigLeftAlone = true;
  if (in) {
    const int32_t count = ReadConfigValues(in, read);
    StreamClose(in);
    const bool tooLarge = PlayerFileTooLarge(ConfigPath, ConfigFileLimit);
    // A file of 20 bytes gives 5 values and leaves 8 at their defaults. Saving at exit stays
    // allowed only if the damaged file could be dealt with first.
    if (count < ConfigValueCount || tooLarge) {
      ConfigLeftAlone = !ReportDamagedPlayerFile(
          ConfigPath,
          StringConcat(tooLarge ? "larger than a settings file can be; " : "", IntToString(count),
                       " of ", IntToString(ConfigValueCount), " values, defaults for the rest"),
          ConfigFileLimit);
    }
  }
  // The whole object is replaced, so values absent from the file become the defaults of TSettings,
  // not what was live before.
  Settings = read;
  PrintLine(StringConcat("dif=", IntToString(Settings.difficulty)));
}

bool SaveSettings() {
  if (ConfigLeftAlone) return false;
  StreamPtr out = OpenFileWrite(ConfigPath);
  WriteConfigValues(out, Settings);
  if (StreamClose(out)) return true;
  PrintLine(StringConcat("Cannot write ", ConfigPath, ": ", FileWriteProblem(),
                         "; the settings are not kept"));
  return false;
}

int32_t SaveFileExists() {
  return PathKindOf(SavePath) == 1 ? 1 : 0;
}

// A bad chapter makes the save useless, while a bad level costs only the position within the
// chapter. Level 57 of chapter 2 becomes level 0 of chapter 2 with levelLost set; chapter 9 gives
// nothing.
std::optional<TSaveData> ParseSaveData(const StreamPtr& stream) {
  if (!stream || StreamSize(stream) < 8) return std::nullopt;
  TSaveData data;
  data.levelNumber = StreamReadI32(stream);
  data.chapterNumber = StreamReadI32(stream);
  if (StreamFailed(stream) || data.chapterNumber < 1 || data.chapterNumber > LastChapter)
    return std::nullopt;
  if (data.levelNumber < 1 || data.levelNumber > MaxChapterLevels) {
    data.levelNumber = 0;
    data.levelLost = true;
  }
  return data;
}

std::optional<TSaveData> ReadSaveData() {
  if (ProbePlayerFile(SavePath) != TPlayerFile::Readable) return std::nullopt;
  StreamPtr stream = OpenPlayerFile(SavePath, SaveFileLimit);
  std::optional<TSaveData> data = ParseSaveData(stream);
  StreamClose(stream);
  if (!data) PrintLine(StringConcat("Damaged ", SavePath, ": ignored"));
  if (data && data->levelLost) {
    PrintLine(StringConcat("Damaged ", SavePath, ": the level cannot be read, chapter ",
                           IntToString(data->chapterNumber), " goes on from its first level"));
  }
  return data;
}

// Returns true only when a new save was written. If chapter 4 has 12 levels, the count is cut to
// 10, so winning level 10 ends the campaign and the old save stays as it is.
bool WriteSaveFile(int32_t levelNumber, int32_t chapterNumber, int32_t chapterLevelCount) {
  if (chapterLevelCount > MaxChapterLevels) chapterLevelCount = MaxChapterLevels;
  const bool lastOfCampaign = chapterNumber >= LastChapter &&
                              (levelNumber >= MaxChapterLevels || levelNumber >= chapterLevelCount);
  if (lastOfCampaign || levelNumber < 1 || levelNumber > MaxChapterLevels || chapterNumber < 1)
    return false;
  // The save about to be replaced: one the game cannot read stays, a damaged one is copied aside.
  const TPlayerFile state = ProbePlayerFile(SavePath);
  if (state == TPlayerFile::Unreadable) return false;
  const std::optional<TSaveData> old = state == TPlayerFile::Readable
                                           ? ParseSaveData(OpenPlayerFile(SavePath, SaveFileLimit))
                                           : std::nullopt;
  // A save that parses but has lost its level, or is larger than the limit, counts as damaged too.
  const bool damaged = state == TPlayerFile::Readable &&
                       (!old || old->levelLost || PlayerFileTooLarge(SavePath, SaveFileLimit));
  // This must come before the file is opened for writing, while the old contents are still there
  // to copy.
  if (damaged &&
      !ReportDamagedPlayerFile(SavePath, "replaced by the level just won", SaveFileLimit)) {
    return false;
  }
  StreamPtr out = OpenFileWrite(SavePath);
  StreamWriteI32(out, levelNumber);
  StreamWriteI32(out, chapterNumber);
  // The two writes are not checked one by one; the result of the close decides whether the save
  // was kept.
  if (StreamClose(out)) return true;
  PrintLine(
      StringConcat("Cannot write ", SavePath, ": ", FileWriteProblem(), "; progress not kept"));
  return false;
}

// The saved number is that of the level won, so it is used directly as the position to go on from.
// With a save of level 5 in chapter 1, where chapter 1 has 5 maps, chapter 2 none and chapter 3
// six, the loop passes chapter 2 and ends at chapter 3, level 0.
bool ReadSaveFile(int32_t& levelNumber, int32_t& chapterNumber,
                  const std::function<int32_t(int32_t chapter)>& countChapterMaps) {
  const std::optional<TSaveData> data = ReadSaveData();
  if (!data) return false;
  auto count = [&](int32_t chapter) {
    // Without a callback each chapter counts as empty, so the search runs to the last chapter and
    // the result is false.
    const int32_t n = countChapterMaps ? countChapterMaps(chapter) : 0;
    return n > MaxChapterLevels ? MaxChapterLevels : n;
  };
  // The callback may set the caller's chapter itself (chapterNumber can be that very global).
  const int32_t callerChapter = chapterNumber;
  int32_t level = data->levelNumber;
  int32_t chapter = data->chapterNumber;
  int32_t levels = count(chapter);
  // The saved level was its chapter's last: go on with the next chapter that has maps.
  while (level >= levels) {
    if (chapter >= LastChapter) {
      PrintLine(StringConcat(SavePath, " holds the end of the campaign: nothing to continue"));
      chapterNumber = callerChapter;
      // Counting has side effects in the caller, so the caller's chapter is counted again to bring
      // its own count back in line with the chapter just restored.
      count(callerChapter);
      return false;
    }
    ++chapter;
    level = 0;
    levels = count(chapter);
  }
  if (chapter != data->chapterNumber) ChapterProgress = chapter;
  levelNumber = level;
  chapterNumber = chapter;
  return true;
}
