// "config.cfg" and "save.dat": defaults, round trips, clamps, damaged files, continuing.
#include <cmath>
#include <map>

#include "core_test_util.h"
#include "frontend/frontend.h"

namespace {

using SettingsFile = TCoreTest;

// Drives the settings and the saved campaign position through their binary files and compares
// globals, return values and raw bytes. Config builds the expected or damaged settings image,
// which LoadSettings turns into Settings and its companion globals and SaveSettings writes back.
// ReadWindowedSetting gets its answer without LoadSettings having run, so the tests call it first.
// The save tests write a level and chapter pair, then let ReadSaveFile work out where to continue
// with the help of a callback that counts a chapter's maps.
std::vector<uint8_t> Config(int32_t chapter, float music, float sound, float bright, float effects,
                            int32_t speech, int32_t soldiers, int32_t windowed, int32_t difficulty,
                            int32_t m1 = 0, int32_t m2 = 0, int32_t m3 = 0, int32_t mc = 0) {
  // The order here is the file's layout, four bytes a value: effects starts at 16, speech at 20,
  // soldiers at 24 and windowed at 28. The tests that cut the file or read at an offset depend on
  // it.
  TBytes b;
  b.I32(chapter).F32(music).F32(sound).F32(bright).F32(effects).I32(speech).I32(soldiers).I32(
      windowed);
  b.I32(difficulty).I32(m1).I32(m2).I32(m3).I32(mc);
  return b.bytes;
}

TEST_F(SettingsFile, FirstRunWritesTheDefaultsAndReadsThemBack) {
  EXPECT_EQ(TMainMenu::ReadWindowedSetting(), 0);
  const std::string out = OutputOf([] { LoadSettings(); });
  EXPECT_NE(out.find("dif=1"), std::string::npos);
  // The load itself creates the missing file, and the four medal values default to 0.
  EXPECT_EQ(ReadTestFile("config.cfg"), Config(1, 1.0f, 0.65f, 1.0f, 1.0f, 1, 1, 0, 1));
  EXPECT_EQ(Settings.chapterProgress, 1);
  EXPECT_FLOAT_EQ(SoundVolume, 0.65f);
  EXPECT_FLOAT_EQ(Settings.soundSlider, 0.65f);
  EXPECT_EQ(SoldiersChoice, 1);
}

TEST_F(SettingsFile, ValuesRoundTripInFileOrder) {
  WriteTestFile("config.cfg", Config(3, 0.25f, 0.5f, 0.75f, 0.125f, 0, 1, 1, 4, 1, 0, 1, 0));
  EXPECT_EQ(TMainMenu::ReadWindowedSetting(), 1);
  OutputOf([] { LoadSettings(); });
  EXPECT_EQ(ChapterProgress, 3);
  EXPECT_FLOAT_EQ(MusicVolume, 0.25f);
  EXPECT_FLOAT_EQ(Settings.brightnessSlider, 0.75f);
  EXPECT_FLOAT_EQ(Settings.effectsSlider, 0.125f);
  EXPECT_EQ(Settings.speechBox, 0);
  EXPECT_EQ(Settings.windowedBox, 1);
  EXPECT_EQ(Difficulty, 4);
  EXPECT_EQ(MedalChapter1Earned, 1);
  EXPECT_EQ(MedalChapter3Earned, 1);
  EXPECT_EQ(MedalCompleteEarned, 0);
  // Saving takes the music value from the slider, not from MusicVolume, and the difficulty from
  // its own global. The other values must come back unchanged.
  Settings.musicSlider = 0.5f;
  Difficulty = 2;
  ASSERT_TRUE(SaveSettings());
  EXPECT_EQ(ReadTestFile("config.cfg"),
            Config(3, 0.5f, 0.5f, 0.75f, 0.125f, 0, 1, 1, 2, 1, 0, 1, 0));
}

TEST_F(SettingsFile, OutOfRangeValuesAreClampedOnRead) {
  // Numbers go to the nearest bound: chapter 9 becomes 4, music -1 becomes 0 and sound 7 becomes
  // 1. NAN compares false with everything, so a plain min and max may let it through; brightness
  // must end at 1. Flags count as set for any nonzero value, so -3 and 5 both read as 1.
  WriteTestFile("config.cfg", Config(9, -1.0f, 7.0f, NAN, 0.5f, 5, -3, 2, 0, 4, -1, 0, 1));
  EXPECT_EQ(TMainMenu::ReadWindowedSetting(), 1);
  OutputOf([] { LoadSettings(); });
  EXPECT_EQ(ChapterProgress, 4);
  EXPECT_EQ(Settings.musicSlider, 0.0f);
  EXPECT_EQ(Settings.soundSlider, 1.0f);
  EXPECT_EQ(Settings.brightnessSlider, 1.0f);
  EXPECT_EQ(Settings.speechBox, 1);
  EXPECT_EQ(Settings.soldiersBox, 1);
  EXPECT_EQ(Difficulty, 1);
  EXPECT_EQ(MedalChapter1Earned, 1);
  EXPECT_EQ(MedalChapter2Earned, 1);
  // The opposite ends: chapter 0 rises to 1 and difficulty 7 falls to 4.
  WriteTestFile("config.cfg", Config(0, 0.5f, 0.5f, 0.5f, 0.5f, 1, 1, 0, 7));
  OutputOf([] { LoadSettings(); });
  EXPECT_EQ(ChapterProgress, 1);
  EXPECT_EQ(Difficulty, 4);
}

TEST_F(SettingsFile, ShortFileKeepsDefaultsForTheMissingValuesAndIsNotRewritten) {
  std::vector<uint8_t> shortFile = Config(2, 0.3f, 0.4f, 0.5f, 0.6f, 0, 0, 1, 3);
  // 22 bytes hold the five values up to effects and half of speech. A half-read value must not be
  // used, so speech keeps its default 1 although the file began a 0.
  shortFile.resize(22);
  WriteTestFile("config.cfg", shortFile);
  // The windowed value would start at byte 28, past the cut, so the answer is the default 0 and
  // not the 1 given to Config.
  EXPECT_EQ(TMainMenu::ReadWindowedSetting(), 0);
  const std::string out = OutputOf([] { LoadSettings(); });
  EXPECT_NE(out.find("Damaged config.cfg"), std::string::npos);
  EXPECT_EQ(ChapterProgress, 2);
  EXPECT_FLOAT_EQ(Settings.effectsSlider, 0.6f);
  EXPECT_EQ(Settings.speechBox, 1);
  EXPECT_EQ(Difficulty, 1);
  EXPECT_EQ(ReadTestFile("config.cfg"), shortFile);
}

TEST_F(SettingsFile, FolderInPlaceOfTheFileCountsAsMissing) {
  std::filesystem::create_directory("config.cfg");
  EXPECT_EQ(TMainMenu::ReadWindowedSetting(), 0);
  OutputOf([] { LoadSettings(); });
  EXPECT_EQ(Difficulty, 1);
  EXPECT_FLOAT_EQ(Settings.soundSlider, 0.65f);
  // A folder cannot be opened for writing, so the save has to return false and also print
  // something.
  EXPECT_FALSE(OutputOf([] { EXPECT_FALSE(SaveSettings()); }).empty());
}

TEST_F(SettingsFile, OnlyThePlayersSoldiersChoiceIsWritten) {
  OutputOf([] { LoadSettings(); });
  Settings.soldiersBox = 0;  // a small map switched soldiers off for its level
  SaveSettings();
  // Six values of four bytes precede the soldiers value, hence offset 24. It still holds the
  // default 1 although the box is 0.
  EXPECT_EQ(I32At(ReadTestFile("config.cfg"), 24), 1);
  SetSoldiersSetting(0);  // the player's own choice
  Settings.soldiersBox = 1;
  SaveSettings();
  EXPECT_EQ(I32At(ReadTestFile("config.cfg"), 24), 0);
}

using SaveFile = TCoreTest;

TEST_F(SaveFile, WrittenAfterAWonLevelExceptTheCampaignsLast) {
  EXPECT_EQ(SaveFileExists(), 0);
  EXPECT_TRUE(WriteSaveFile(3, 2, 10));
  EXPECT_EQ(ReadTestFile("save.dat"), TBytes().I32(3).I32(2).bytes);
  EXPECT_EQ(SaveFileExists(), 1);
  // Only chapter 4 has a last level that is not saved: level 10 of 10 is refused here, while level
  // 5 of 6 below is written. A refused write must leave the earlier save untouched.
  EXPECT_FALSE(WriteSaveFile(10, 4, 10));
  EXPECT_FALSE(WriteSaveFile(6, 4, 6));  // chapter 4 with six maps ends at its sixth
  EXPECT_EQ(ReadTestFile("save.dat"), TBytes().I32(3).I32(2).bytes);
  EXPECT_TRUE(WriteSaveFile(5, 4, 6));
}

// A damaged chapter leaves nothing to continue; a damaged level costs only the level: its
// chapter starts again from the first.
TEST_F(SaveFile, DamagedOrOutOfRangeSavesKeepWhatReadsWhole) {
  // clang-format off
  const struct {
    const char* what;
    std::vector<uint8_t> bytes;
    bool continues;
    // What the caller's variables hold afterwards. 7 and 3 are their starting values, so those
    // cases prove that a failed read changes neither.
    int32_t level, chapter;
  } cases[] = {
      {"short", TBytes().I32(3).bytes, false, 7, 3},
      {"level 0", TBytes().I32(0).I32(2).bytes, true, 0, 2},
      {"level 11", TBytes().I32(11).I32(2).bytes, true, 0, 2},
      {"a damaged byte in the level", TBytes().I32(3 | 0x10000).I32(2).bytes, true, 0, 2},
      {"chapter 5", TBytes().I32(1).I32(5).bytes, false, 7, 3},
      {"negative chapter", TBytes().I32(1).I32(-1).bytes, false, 7, 3},
  };
  // clang-format on
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    WriteTestFile("save.dat", c.bytes);
    // Starting values that differ from each repaired result, so an untouched variable can be told
    // from one set to level 0 or chapter 2.
    int32_t level = 7, chapter = 3;
    std::string out = OutputOf(
        [&] { EXPECT_EQ(ReadSaveFile(level, chapter, [](int32_t) { return 10; }), c.continues); });
    EXPECT_EQ(level, c.level);
    EXPECT_EQ(chapter, c.chapter);
    EXPECT_NE(out.find("Damaged save.dat"), std::string::npos) << out;
    // The next won level replaces it, and the damaged save is kept aside first.
    out = OutputOf([] { WriteSaveFile(2, 1, 10); });
    EXPECT_NE(out.find("kept as save.dat.damaged"), std::string::npos) << out;
    // Clears the copy so that the next case has to make its own.
    std::filesystem::remove("save.dat.damaged");
  }
  // The loop leaves a regular file under this name, which would keep the folder from being
  // created.
  std::filesystem::remove("save.dat");
  std::filesystem::create_directory("save.dat");
  EXPECT_EQ(SaveFileExists(), 0);
  EXPECT_FALSE(ReadSaveData());
}

TEST_F(SaveFile, ContinuingPlaysTheNextLevelOrTheNextChapter) {
  struct TCase {
    const char* what;
    int32_t savedLevel, savedChapter;
    // A chapter not listed counts as having 0 maps.
    std::map<int32_t, int32_t> maps;  // map files per chapter
    bool continues;
    // Progress rises only when continuing moves on to a later chapter: resuming inside chapter 2
    // leaves it at 1, while finishing chapter 2 gives 3.
    int32_t level, chapter, progress;
  };
  const std::vector<TCase> cases = {
      {"middle of a chapter", 3, 2, {{2, 10}}, true, 3, 2, 1},
      {"last of ten", 10, 2, {{2, 10}, {3, 10}}, true, 0, 3, 3},
      {"last of a short chapter", 4, 1, {{1, 4}, {2, 10}}, true, 0, 2, 2},
      {"twelve maps are capped at ten", 10, 2, {{2, 12}, {3, 10}}, true, 0, 3, 3},
      {"chapter without maps is skipped", 5, 1, {{1, 5}, {2, 0}, {3, 2}}, true, 0, 3, 3},
      {"saved beyond the maps left", 7, 2, {{2, 5}, {3, 10}}, true, 0, 3, 3},
      {"end of the campaign", 6, 4, {{4, 6}}, false, 9, 1, 1},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.what);
    // Progress is a global that earlier cases raise, so each case must start from 1.
    ChapterProgress = 1;
    WriteTestFile("save.dat", TBytes().I32(c.savedLevel).I32(c.savedChapter).bytes);
    // At the campaign's end these values must survive. The callback overwrites chapter with 4
    // while counting, so the reader has to put 1 back and count that chapter again for lastCounted
    // to match.
    int32_t level = 9, chapter = 1, lastCounted = 0;
    bool continued = false;
    OutputOf([&] {
      continued = ReadSaveFile(level, chapter, [&](int32_t ch) {
        chapter = ch;  // as the campaign does: the count reads the chapter global
        lastCounted = ch;
        const auto it = c.maps.find(ch);
        return it == c.maps.end() ? 0 : it->second;
      });
    });
    EXPECT_EQ(continued, c.continues);
    EXPECT_EQ(level, c.level);
    EXPECT_EQ(chapter, c.chapter);
    EXPECT_EQ(ChapterProgress, c.progress);
    EXPECT_EQ(lastCounted, chapter);  // the caller's count describes the chapter it is left in
  }
}

}  // namespace
