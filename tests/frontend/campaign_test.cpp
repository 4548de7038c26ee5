/*
 * Runs the menu's campaign driver against levels that play nothing, and checks which levels it
 * starts, what it leaves in the globals and what ends up in save.dat. The fixture points
 * MakeCampaignLevel at a factory of scripted levels, which log their start and then pick their
 * ending by their position in that log. Maps, save and globals have to be in place before Run,
 * because the whole campaign happens inside that one call. A table covers chapter order, progress
 * and saving; two single tests cover what is carried between levels and a map that cannot be
 * loaded.
 */
#include <array>
#include <cctype>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/core.h"
#include "menu_fixture.h"

// The campaign's level maker (defined beside the driver).
extern std::function<std::unique_ptr<TLevel>()> MakeCampaignLevel;

namespace {

// How a scripted level ends. Won and TilesetCheat do what the level does on a win: write the
// progress file from the campaign globals as they stand.
enum class TEnd { Won, Lost, Quit, TilesetCheat };

// Each started level adds one entry to every vector, so equal indexes describe the same level. The
// size of played also tells PlayLevel its place in the script.
struct TLevelLog {
  std::vector<std::string> played;
  std::vector<int32_t> livesAtStart;
  std::vector<float> headlightHandleX;
  bool mapMissing = false;
};

std::string LevelName(int32_t chapter, int32_t level) {
  return std::to_string(chapter) + "-" + std::to_string(level);
}

// Plays nothing: the outcome comes from the script, and the last entry repeats.
class TScriptedLevel : public TLevel {
 public:
  // The log and the script are held by reference and must outlive the level. The callback is a
  // copy, so a later change to the fixture's duringLevel_ reaches only levels made afterwards.
  TScriptedLevel(TLevelLog& log, const std::vector<TEnd>& ends, std::function<void()> duringLevel)
      : log_(log), ends_(ends), duringLevel_(std::move(duringLevel)) {}

  int32_t StartLevel() override {
    // Built from the globals as the driver set them, so a level started past the chapter's last
    // map is noticed here. Chapter 2, level 3 gives Maps/2_3.map.
    const std::string path =
        "Maps/" + std::to_string(ChapterNumber) + "_" + std::to_string(LevelNumber) + ".map";
    if (!std::filesystem::exists(path)) log_.mapMissing = true;
    log_.played.push_back(LevelName(ChapterNumber, LevelNumber));
    log_.livesAtStart.push_back(Lives);
    log_.headlightHandleX.push_back(HeadlightsImage ? ImageHandleX(HeadlightsImage) : -1.0f);
    running = 1;
    InLevel = 1;
    return 0;
  }

  int32_t PlayLevel() override {
    if (duringLevel_) duringLevel_();
    const size_t index = log_.played.size() - 1;
    // An empty script wins every level. With {Won, Lost} the first level takes entry 0, the second
    // entry 1, and a third min(2, 1) = 1, lost again. StartLevel must have run first, since it
    // adds the log entry that index points to.
    const TEnd end = ends_.empty() ? TEnd::Won : ends_[std::min(index, ends_.size() - 1)];
    running = 0;
    switch (end) {
      case TEnd::TilesetCheat:
        // Set before the write below, so the save names level 10 however few maps the chapter has:
        // the cheat on 1-1 with three maps leaves {10, 1}.
        LevelNumber = 10;
        [[fallthrough]];
      case TEnd::Won:
        WriteSaveFile(LevelNumber, ChapterNumber, ChapterLevelCount);
        break;
      // Neither ending writes anything, so save.dat keeps the last won level.
      case TEnd::Lost:
      case TEnd::Quit:
        GameOver = 1;
        break;
    }
    return 0;
  }

  int32_t ClearLevel() override { return 0; }

 private:
  TLevelLog& log_;
  const std::vector<TEnd>& ends_;
  std::function<void()> duringLevel_;
};

void WriteMapFiles(const std::array<int32_t, 4>& mapsPerChapter) {
  std::filesystem::create_directories("Maps");
  for (int32_t chapter = 1; chapter <= 4; ++chapter)
    for (int32_t level = 1; level <= mapsPerChapter[static_cast<size_t>(chapter - 1)]; ++level)
      std::ofstream("Maps/" + std::to_string(chapter) + "_" + std::to_string(level) + ".map")
          << "map";
}

// Bypasses WriteSaveFile and its rules: level, then chapter, each as four bytes with the lowest
// first. Level 10 of chapter 2 becomes 0a 00 00 00 02 00 00 00.
void WriteRawSave(int32_t level, int32_t chapter) {
  std::ofstream out("save.dat", std::ios::binary);
  for (int32_t v : {level, chapter})
    for (int32_t shift = 0; shift < 32; shift += 8) out.put(static_cast<char>((v >> shift) & 0xff));
}

class TFakeImageEntry : public TResourceEntry {
 public:
  void Load() override { resource = MakeSolidImage(64, 32, Argb(255, 255, 255, 255)); }
};

class CampaignTest : public TMenuTest {
 protected:
  void SetUp() override {
    TMenuTest::SetUp();
    TwoPlayerMode = 0;
    ChapterProgress = 1;
    CurrentTileSet = 0;
    // The fields are read when a level is made, not here, so tests may fill ends_ and duringLevel_
    // after SetUp.
    MakeCampaignLevel = [this] {
      return std::make_unique<TScriptedLevel>(log_, ends_, duringLevel_);
    };
  }
  void TearDown() override {
    // The factory from SetUp points into this fixture; replacing it keeps the global from reaching
    // a destroyed object later.
    MakeCampaignLevel = [] { return std::make_unique<TLevel>(); };
    TMenuTest::TearDown();
  }
  // The driver itself, past the menu fixture's recorder.
  void Run(int32_t continueGame) { Menu().TMainMenu::RunCampaign(continueGame); }

  TLevelLog log_;
  std::vector<TEnd> ends_;
  std::function<void()> duringLevel_;
};

// Both ends are included: {2, 1, 10} stands for 2-1 up to 2-10.
struct TRange {
  int32_t chapter, first, last;
};

struct TCampaignCase {
  const char* name;
  // Where a new game begins. When continuing, a save decides instead: the row with 1 here and a
  // save of {10, 2} starts at 3-1.
  int32_t startChapter;
  int32_t continueGame;
  std::array<int32_t, 4> maps;
  std::optional<TSaveData> savedBefore;
  int32_t progressBefore;
  std::vector<TEnd> ends;
  std::vector<TRange> played;
  std::optional<TSaveData> savedAfter;
  // One past the last chapter is a valid result: finishing chapter 4 gives 5 here and in
  // chapterAfter. The two can differ, as when a loss on 1-1 keeps an earlier progress of 3 while
  // the chapter stays 1.
  int32_t progressAfter;
  int32_t chapterAfter;
};

void PrintTo(const TCampaignCase& c, std::ostream* out) {
  *out << c.name;
}

std::vector<std::string> Expand(const std::vector<TRange>& ranges) {
  std::vector<std::string> out;
  for (const TRange& r : ranges)
    for (int32_t level = r.first; level <= r.last; ++level)
      out.push_back(LevelName(r.chapter, level));
  return out;
}

using E = TEnd;
// clang-format off
const TCampaignCase CampaignCases[] = {
    {"new game from chapter 2 runs to the end and 4-10 is not saved", 2, 0, {10, 10, 10, 10}, std::nullopt,     2, {E::Won}, {{2, 1, 10}, {3, 1, 10}, {4, 1, 10}}, TSaveData{9, 4},  5, 5},
    {"twelve map files play ten levels",                              1, 0, {12, 2, 2, 2},    std::nullopt,     1, {E::Won, E::Won, E::Won, E::Won, E::Won, E::Won, E::Won, E::Won, E::Won, E::Won, E::Lost}, {{1, 1, 10}, {2, 1, 1}},              TSaveData{10, 1}, 2, 2},
    {"losing a chapter's last level still moves the chapter on",      1, 0, {2, 2, 2, 2},     std::nullopt,     1, {E::Won, E::Lost}, {{1, 1, 2}},                          TSaveData{1, 1},  2, 2},
    {"losing mid-chapter keeps chapter and progress",                 1, 0, {3, 3, 3, 3},     std::nullopt,     3, {E::Lost}, {{1, 1, 1}},                          std::nullopt,     3, 1},
    {"quitting keeps the last won level",                             1, 0, {5, 5, 5, 5},     std::nullopt,     1, {E::Won, E::Won, E::Quit}, {{1, 1, 3}},                          TSaveData{2, 1},  1, 1},
    {"replaying chapter 1 sets progress back to 2",                   1, 0, {1, 2, 2, 2},     std::nullopt,     3, {E::Won, E::Lost}, {{1, 1, 1}, {2, 1, 1}},               TSaveData{1, 1},  2, 2},
    {"chapters without maps are skipped",                             1, 0, {1, 0, 1, 0},     std::nullopt,     1, {E::Won}, {{1, 1, 1}, {3, 1, 1}},               TSaveData{1, 3},  5, 5},
    {"a start chapter without maps goes on to the next",              2, 0, {1, 0, 1, 1},     std::nullopt,     2, {E::Won, E::Lost}, {{3, 1, 1}, {4, 1, 1}},               TSaveData{1, 3},  5, 5},
    {"continue after the last level of chapter 2 starts chapter 3",   1, 1, {10, 10, 10, 10}, TSaveData{10, 2}, 2, {E::Lost}, {{3, 1, 1}},                          TSaveData{10, 2}, 3, 3},
    {"continue resumes after the saved level",                        1, 1, {3, 3, 3, 3},     TSaveData{2, 1},  1, {E::Won, E::Lost}, {{1, 3, 3}, {2, 1, 1}},               TSaveData{3, 1},  2, 2},
    {"continue without save.dat starts at 1-1",                       1, 1, {3, 3, 3, 3},     std::nullopt,     1, {E::Lost}, {{1, 1, 1}},                          std::nullopt,     1, 1},
    {"continue past a chapter without maps",                          1, 1, {2, 0, 2, 2},     TSaveData{2, 1},  1, {E::Lost}, {{3, 1, 1}},                          TSaveData{2, 1},  3, 3},
    {"a save at the end of the campaign starts afresh",               1, 1, {2, 2, 2, 4},     TSaveData{4, 4},  5, {E::Lost}, {{1, 1, 1}},                          TSaveData{4, 4},  5, 1},
    {"a won last level of chapter 4 leaves the save as it was",       4, 1, {4, 4, 4, 4},     TSaveData{3, 4},  4, {E::Won}, {{4, 4, 4}},                          TSaveData{3, 4},  5, 5},
    {"the tileset cheat ends a short chapter",                        1, 0, {3, 3, 3, 3},     std::nullopt,     1, {E::TilesetCheat, E::Lost}, {{1, 1, 1}, {2, 1, 1}},               TSaveData{10, 1}, 2, 2},
    {"the tileset cheat in chapter 4 ends the campaign unsaved",      4, 0, {3, 3, 3, 3},     std::nullopt,     4, {E::TilesetCheat}, {{4, 1, 1}},                          std::nullopt,     5, 5},
};
// clang-format on

class CampaignTableTest : public CampaignTest, public testing::WithParamInterface<TCampaignCase> {};

TEST_P(CampaignTableTest, PlaysTheChaptersAndKeepsProgressAndSave) {
  const TCampaignCase& c = GetParam();
  WriteMapFiles(c.maps);
  if (c.savedBefore) WriteRawSave(c.savedBefore->levelNumber, c.savedBefore->chapterNumber);
  ChapterProgress = c.progressBefore;
  ChapterNumber = c.startChapter;
  ends_ = c.ends;

  Run(c.continueGame);

  EXPECT_EQ(log_.played, Expand(c.played));
  EXPECT_FALSE(log_.mapMissing) << "a level was started without its map file";
  // Set after won and lost campaigns alike, so it only shows that the run ended; the played list
  // and the chapter tell how.
  EXPECT_EQ(GameOver, 1);
  EXPECT_EQ(ChapterProgress, c.progressAfter);
  EXPECT_EQ(ChapterNumber, c.chapterAfter);
  const std::optional<TSaveData> saved = ReadSaveData();
  // An ASSERT, because the lines below dereference savedAfter whenever a save was read.
  ASSERT_EQ(saved.has_value(), c.savedAfter.has_value());
  if (saved) {
    EXPECT_EQ(saved->levelNumber, c.savedAfter->levelNumber);
    EXPECT_EQ(saved->chapterNumber, c.savedAfter->chapterNumber);
  }
}

// GoogleTest needs these names to be unique and made of letters, digits and underscores, so two
// rows must differ in more than punctuation. A name ending in "starts at 1-1" ends in
// starts_at_1_1.
std::string CaseName(const testing::TestParamInfo<TCampaignCase>& info) {
  std::string name = info.param.name;
  for (char& ch : name)
    if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
  return name;
}

INSTANTIATE_TEST_SUITE_P(Campaigns, CampaignTableTest, testing::ValuesIn(CampaignCases), CaseName);

TEST_F(CampaignTest, CarriesLivesAndScoresAndReturnsToTheMenu) {
  WriteMapFiles({3, 3, 3, 3});
  auto headlights = std::make_shared<TFakeImageEntry>();
  Resources->Add("fake/Headlights", "Headlights", headlights, "Game");
  auto tiles = std::make_shared<TFakeImageEntry>();
  Resources->Add("fake/tiles3", "tiles3", tiles, "TileSet3");

  struct TModeCase {
    int32_t twoPlayers;
    int32_t highScore;
  };
  for (const TModeCase m : {TModeCase{1, 1}, TModeCase{0, 0}}) {
    SCOPED_TRACE(m.twoPlayers);
    TwoPlayerMode = m.twoPlayers;
    ChapterNumber = 1;
    // Stale values the driver has to clear: the first level must see upgrade 0, and in the second
    // pass this NewHighScore alone must not open the statistics page.
    Player1TotalScore = Player2TotalScore = 999;
    Player1UpgradeLevel = Player2UpgradeLevel = 3;
    NewHighScore = 1;
    // Without an empty log the second campaign would begin at index 2, which min turns into the
    // last entry, and quit on its first level.
    log_ = {};
    ends_ = {E::Won, E::Quit};
    std::vector<int32_t> upgradesSeen;
    // Captures locals of this pass by reference, so it may run only until the pass ends; the next
    // pass assigns a new one before its Run.
    duringLevel_ = [&] {
      upgradesSeen.push_back(Player1UpgradeLevel);
      // What the level would do: the map loads its tile set, a tank dies, a star is taken.
      tiles->Load();
      CurrentTileSet = 3;
      Lives -= 1;
      Player1UpgradeLevel += 1;
      if (m.highScore != 0) NewHighScore = 1;
    };

    Run(0);

    // Two players start with 3 + 3 = 6 lives and one player with 3. The callback takes one, so the
    // second level must see 5 or 2.
    EXPECT_EQ(log_.livesAtStart,
              (std::vector<int32_t>{3 + 3 * m.twoPlayers, 2 + 3 * m.twoPlayers}));
    EXPECT_EQ(upgradesSeen, (std::vector<int32_t>{0, 1}))
        << "upgrades reset at start, then carried";
    EXPECT_EQ(log_.headlightHandleX, (std::vector<float>{32.0f, 32.0f})) << "headlights centred";
    EXPECT_EQ(HeadlightsImage, nullptr);
    EXPECT_FALSE(tiles->Loaded()) << "the last tile set is unloaded";
    EXPECT_EQ(CurrentTileSet, 0);
    EXPECT_EQ(InLevel, 0) << "focus handling must not resume a finished level";
    EXPECT_EQ(Menu().requestedPage, m.highScore ? PageStatistics : PageNone);
    EXPECT_EQ(Menu().panelX, PanelClosedX);
    EXPECT_EQ(Menu().twoPlayerTableBox.ticked, m.twoPlayers);
    EXPECT_EQ(Menu().onePlayerTableBox.ticked, 1 - m.twoPlayers);
  }
  // A new campaign starts its scores afresh: the fake level adds none.
  EXPECT_EQ(Player1TotalScore, 0);
  EXPECT_EQ(Player2TotalScore, 0);
}

TEST_F(CampaignTest, BadMapFileReturnsToTheMenu) {
  MakeCampaignLevel = [] { return std::make_unique<TLevel>(); };
  std::filesystem::create_directories("Maps");
  std::ofstream("Maps/1_1.map") << "not a map";
  // A second map gives the driver somewhere to go, so LevelNumber staying at 1 shows that it
  // stopped.
  std::ofstream("Maps/1_2.map") << "not a map";
  ChapterNumber = 1;
  ChapterProgress = 1;

  testing::internal::CaptureStdout();
  Run(0);
  const std::string out = testing::internal::GetCapturedStdout();

  EXPECT_NE(out.find("Bad map file"), std::string::npos) << out;
  EXPECT_EQ(GameOver, 1);
  EXPECT_EQ(LevelNumber, 1) << "no further level is tried";
  EXPECT_EQ(ChapterProgress, 1);
  EXPECT_EQ(SaveFileExists(), 0);
  EXPECT_EQ(CurrentMap, nullptr);
  EXPECT_EQ(InLevel, 0);
}

}  // namespace
