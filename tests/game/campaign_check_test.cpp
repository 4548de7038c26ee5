// The campaign's forty maps played whole on the virtual clock. Per map: an idle player's radar
// must hold long enough for a new player to act, and a defender that stays by the base must win
// every map at Easy; a map that fails either is a broken map, not a hard one. Per chapter and
// difficulty, each chapter is played in order in one run, as a player meets it (the bonus-drop
// counters the game keeps over a run carry from level to level), by the defender and by a hunter
// that leaves the base: the hunter must win the first levels at Easy, camping must not pay on
// Normal and Brutal, and the chapter must grow harder from its first level to its last.
//
// Every chapter run prints a row per level ("TABLE ..."); KORVALEN_CAMPAIGN_TABLE=1 adds the idle
// player's time to the rows (scripts/campaign_table.sh gathers them from parallel shards).
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <tuple>
#include <vector>

#include "game/game_fixture.h"
#include "game/scripted_players.h"
#include "map/map.h"

namespace gametest {
namespace {

constexpr int32_t FramesPerSecond40 = 40;  // the level runs at 40 frames a game second
constexpr int32_t Easy = 1;
constexpr int32_t Normal = 2;
constexpr int32_t Brutal = 4;
constexpr int32_t LevelsPerChapter = 10;
// A scripted player's level that is not decided by then counts as not won.
constexpr int32_t MaxSeconds = 1500;

const char* DifficultyName(int32_t difficulty) {
  return difficulty == Easy ? "Easy" : difficulty == Normal ? "Normal" : "Brutal";
}

struct TMapId {
  int32_t chapter;
  int32_t level;
};

std::vector<TMapId> CampaignMaps() {
  std::vector<TMapId> maps;
  for (int32_t chapter = 1; chapter <= 4; ++chapter)
    for (int32_t level = 1; level <= LevelsPerChapter; ++level) maps.push_back({chapter, level});
  return maps;
}

std::string MapName(const testing::TestParamInfo<TMapId>& info) {
  return "Map" + std::to_string(info.param.chapter) + "_" + std::to_string(info.param.level);
}

// The sanitizer build runs several times slower: it plays one seed of each idle check, the
// defender on the first level only and the chapter runs on their first two levels, unchecked.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool SanitizerBuild = true;
#else
constexpr bool SanitizerBuild = false;
#endif

std::vector<int32_t> Seeds(std::vector<int32_t> all) {
  if (SanitizerBuild) all.resize(1);
  return all;
}

bool MeasuringTable() {
  const char* flag = std::getenv("KORVALEN_CAMPAIGN_TABLE");
  return flag != nullptr && flag[0] == '1';
}

// One scripted player's level.
struct TLevelRun {
  TOutcome outcome = TOutcome::Undecided;
  int32_t livesLost = 0;
  float seconds = 0;
  bool radarFell = false;
  bool Won() const { return outcome == TOutcome::Won; }
};

class CampaignPlay : public GameTest {
 protected:
  // False (and the test failed) when the level did not start: the callers stop there.
  [[nodiscard]] bool StartAt(int32_t chapter, int32_t level, int32_t difficulty, int32_t seed) {
    Settings.difficulty = difficulty;
    StartCampaignLevel(chapter, level);
    if (level_.running != 1 || !Player1Tank) {
      ADD_FAILURE() << "level " << chapter << "_" << level << " did not start";
      return false;
    }
    // The run's own seed from here on: the map is laid out alike, the battle differs.
    ForceRandomSeed(seed);
    SeedRandom(seed);
    // The first level holds its enemies until a key dismisses the controls hint.
    ControlsHintShown = 0;
    ControlsHintAlpha = 0.0f;
    return true;
  }

  // Plays one level with player (nullptr: nobody touches a key) until decided or capSeconds.
  TLevelRun Play(int32_t chapter, int32_t level, int32_t difficulty, int32_t seed,
                 TScriptedPlayer* player, int32_t capSeconds) {
    TLevelRun run;
    if (!StartAt(chapter, level, difficulty, seed)) return run;
    if (player != nullptr) player->SetHome(CellOf(Player1Tank->x), CellOf(Player1Tank->y));
    int32_t lives = Lives;
    run.outcome = PlayUntilDecided(capSeconds * FramesPerSecond40, [&](int32_t) {
      // A "live" bonus may give lives back: count the deaths, not the difference.
      if (Lives < lives) run.livesLost += lives - Lives;
      lives = Lives;
      if (player != nullptr) player->Step();
    });
    if (Lives < lives) run.livesLost += lives - Lives;
    run.radarFell = CurrentMap == nullptr || CurrentMap->radarDestroyed == 1;
    run.seconds = static_cast<float>(framesPlayed_) / FramesPerSecond40;
    return run;
  }
};

class CampaignCheck : public CampaignPlay, public testing::WithParamInterface<TMapId> {};

// Checks a point of a level, named as "1_4 Easy: point".
void ExpectPoint(bool holds, const std::string& key, const std::string& detail) {
  EXPECT_TRUE(holds) << key << " (" << detail << ")";
}

std::string LevelKey(int32_t chapter, int32_t level, int32_t difficulty) {
  return std::to_string(chapter) + "_" + std::to_string(level) + " " + DifficultyName(difficulty) +
         ": ";
}

// ---- The idle player ----

class IdleRadar : public CampaignCheck {};

// On Easy the radar of a player who does nothing stands 90 s on the first three levels of a
// chapter and 45 s on the others.
TEST_P(IdleRadar, HoldsLongEnoughForANewPlayerToAct) {
  const int32_t floor = GetParam().level <= 3 ? 90 : 45;
  std::string falls;
  for (int32_t seed : Seeds({11, 22, 33})) {
    StartProgramRun();
    const TLevelRun run = Play(GetParam().chapter, GetParam().level, Easy, seed, nullptr, floor);
    if (run.seconds < static_cast<float>(floor))
      falls += "seed " + std::to_string(seed) + ": " +
               (Lives < 1 ? "no lives left" : "the radar fell") + " after " +
               std::to_string(static_cast<int32_t>(run.seconds)) + " s; ";
  }
  ExpectPoint(falls.empty(),
              LevelKey(GetParam().chapter, GetParam().level, Easy) + "the idle radar holds", falls);
}

INSTANTIATE_TEST_SUITE_P(Campaign, IdleRadar, testing::ValuesIn(CampaignMaps()), MapName);

// ---- The scripted defender, map by map ----

// The chapter runs' seeds; the defender's map-by-map check plays the first of them.
constexpr int32_t ChapterSeeds[] = {5, 6, 7, 8, 9};
constexpr size_t DefenderSeeds = 2;

class Defender : public CampaignCheck {};

// Every map is won at Easy without cheats by the defender, within a bounded time.
TEST_P(Defender, WinsTheMapAtEasy) {
  if (SanitizerBuild && (GetParam().chapter != 1 || GetParam().level != 1))
    GTEST_SKIP() << "the sanitizer build plays the defender on the first level only";
  std::string losses;
  for (int32_t seed : Seeds({ChapterSeeds, ChapterSeeds + DefenderSeeds})) {
    StartProgramRun();
    TDefender defender;
    const TLevelRun run =
        Play(GetParam().chapter, GetParam().level, Easy, seed, &defender, MaxSeconds);
    if (!run.Won())
      losses += "seed " + std::to_string(seed) + ": " +
                (run.outcome == TOutcome::Lost ? "lost" : "undecided") + " after " +
                std::to_string(static_cast<int32_t>(run.seconds)) + " s, " +
                std::to_string(EnemiesToQueue) + " enemies still to come, lives " +
                std::to_string(Lives) + "; ";
  }
  ExpectPoint(losses.empty(),
              LevelKey(GetParam().chapter, GetParam().level, Easy) + "the defender wins alone",
              losses);
}

INSTANTIATE_TEST_SUITE_P(Campaign, Defender, testing::ValuesIn(CampaignMaps()), MapName);

// ---- Each chapter in order, by the hunter and the defender ----

// A level's record over the seeds.
struct TLevelRecord {
  std::vector<TLevelRun> hunter, defender;
  float idleSeconds = -1;  // the shortest over the seeds; measured for the table only

  static int32_t Wins(const std::vector<TLevelRun>& runs) {
    return static_cast<int32_t>(
        std::count_if(runs.begin(), runs.end(), [](const TLevelRun& r) { return r.Won(); }));
  }
  static float Mean(const std::vector<TLevelRun>& runs, float (*of)(const TLevelRun&)) {
    if (runs.empty()) return 0;
    float sum = 0;
    for (const TLevelRun& run : runs) sum += of(run);
    return sum / static_cast<float>(runs.size());
  }
  // A level not won costs all its time: the cap.
  static float TimeOf(const TLevelRun& run) {
    return run.Won() ? run.seconds : static_cast<float>(MaxSeconds);
  }
  // A lost level costs every life.
  static float LivesOf(const TLevelRun& run) {
    return run.outcome == TOutcome::Lost ? static_cast<float>(START_LIVES)
                                         : static_cast<float>(run.livesLost);
  }
  static float WonTimeOf(const TLevelRun& run) { return run.seconds; }

  float HunterLivesKept() const { return static_cast<float>(START_LIVES) - Mean(hunter, LivesOf); }
  // Easier for the hunter than other: fewer lives lost and less time to win, both.
  bool EasierThan(const TLevelRecord& other) const {
    return Mean(hunter, LivesOf) < Mean(other.hunter, LivesOf) &&
           Mean(hunter, TimeOf) < Mean(other.hunter, TimeOf);
  }
  // Harder: not easier, and more lives lost or more time to win.
  bool HarderThan(const TLevelRecord& other) const {
    return !EasierThan(other) && (Mean(hunter, LivesOf) > Mean(other.hunter, LivesOf) ||
                                  Mean(hunter, TimeOf) > Mean(other.hunter, TimeOf));
  }
  std::string HunterCost() const {
    char text[48];
    std::snprintf(text, sizeof text, "%.1f lives, %.0f s", Mean(hunter, LivesOf),
                  Mean(hunter, TimeOf));
    return text;
  }
  float MeanWonSeconds(const std::vector<TLevelRun>& runs) const {
    std::vector<TLevelRun> won;
    std::copy_if(runs.begin(), runs.end(), std::back_inserter(won),
                 [](const TLevelRun& r) { return r.Won(); });
    return won.empty() ? -1 : Mean(won, WonTimeOf);
  }
};

using TChapterParam = std::tuple<int32_t, int32_t>;  // chapter, difficulty

class ChapterRun : public CampaignPlay, public testing::WithParamInterface<TChapterParam> {
 protected:
  int32_t Chapter() const { return std::get<0>(GetParam()); }
  int32_t DifficultyLevel() const { return std::get<1>(GetParam()); }
  int32_t Levels() const { return SanitizerBuild ? 2 : LevelsPerChapter; }

  // Plays the chapter's levels in order for each seed, each player in a run of its own as a
  // fresh program would, and returns the records by level.
  std::vector<TLevelRecord> PlayChapter() {
    std::vector<TLevelRecord> records(static_cast<size_t>(Levels()));
    for (int32_t seed : Seeds({std::begin(ChapterSeeds), std::end(ChapterSeeds)})) {
      for (int32_t who = 0; who < 2; ++who) {
        StartProgramRun();
        for (int32_t level = 1; level <= Levels(); ++level) {
          THunter hunter;
          TDefender defender;
          TScriptedPlayer* player = who == 0 ? static_cast<TScriptedPlayer*>(&hunter) : &defender;
          TLevelRecord& record = records[static_cast<size_t>(level - 1)];
          (who == 0 ? record.hunter : record.defender)
              .push_back(Play(Chapter(), level, DifficultyLevel(), seed, player, MaxSeconds));
        }
      }
      if (!MeasuringTable()) continue;
      StartProgramRun();
      for (int32_t level = 1; level <= Levels(); ++level) {
        TLevelRecord& record = records[static_cast<size_t>(level - 1)];
        const float seconds = Play(Chapter(), level, DifficultyLevel(), seed, nullptr, 300).seconds;
        if (record.idleSeconds < 0 || seconds < record.idleSeconds) record.idleSeconds = seconds;
      }
    }
    for (int32_t level = 1; level <= Levels(); ++level) Print(level, records[level - 1]);
    return records;
  }

  void Print(int32_t level, const TLevelRecord& r) const {
    const auto seeds = static_cast<int32_t>(r.hunter.size());
    std::printf(
        "TABLE %d_%-2d %-6s | hunter won %d/%d (radar fell %d), lives lost %.1f, won in %4.0f s | "
        "defender won %d/%d in %4.0f s | idle radar %5.1f s\n",
        Chapter(), level, DifficultyName(DifficultyLevel()), TLevelRecord::Wins(r.hunter), seeds,
        static_cast<int32_t>(std::count_if(r.hunter.begin(), r.hunter.end(),
                                           [](const TLevelRun& run) { return run.radarFell; })),
        TLevelRecord::Mean(r.hunter, TLevelRecord::LivesOf), r.MeanWonSeconds(r.hunter),
        TLevelRecord::Wins(r.defender), seeds, r.MeanWonSeconds(r.defender), r.idleSeconds);
  }
};

TEST_P(ChapterRun, PlaysAsTheCampaignMeans) {
  // A chapter is a hundred levels played: more real time than one map's check.
  AllowRunSeconds(SanitizerBuild ? 240.0 : 200.0);
  const std::vector<TLevelRecord> records = PlayChapter();
  // One seed of two levels measures nothing: the sanitizer build only plays them.
  if (SanitizerBuild) return;
  auto expect = [&](bool holds, int32_t level, const std::string& point,
                    const std::string& detail) {
    ExpectPoint(holds, LevelKey(Chapter(), level, DifficultyLevel()) + point, detail);
  };
  auto text = [](float value) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.2f", value);
    return std::string(buffer);
  };
  const auto seeds = static_cast<int32_t>(records.front().hunter.size());
  for (size_t i = 0; i < records.size(); ++i) {
    const TLevelRecord& r = records[i];
    const auto level = static_cast<int32_t>(i + 1);
    const int32_t hunterWins = TLevelRecord::Wins(r.hunter);
    if (DifficultyLevel() == Easy) {
      // The defender wins each level in order on the seeds of its map-by-map check.
      const auto defenderSeeds = std::min<size_t>(r.defender.size(), DefenderSeeds);
      const auto lost = std::count_if(r.defender.begin(), r.defender.begin() + defenderSeeds,
                                      [](const TLevelRun& run) { return !run.Won(); });
      expect(lost == 0, level, "the defender wins in order", std::to_string(lost) + " seeds lost");
      if (i < 5) {
        // Leaving the base is a sound way to play, not a death sentence.
        expect(hunterWins * 5 >= seeds * 4, level, "the hunter wins four seeds of five",
               std::to_string(hunterWins) + " won");
        expect(r.HunterLivesKept() >= 1.0f, level, "the hunter keeps a life",
               text(r.HunterLivesKept()) + " kept");
      }
    } else {
      const float camping = r.MeanWonSeconds(r.defender);
      const float hunting = r.MeanWonSeconds(r.hunter);
      expect(camping < 0 || (hunting >= 0 && camping >= hunting), level,
             "camping wins no faster than hunting",
             "camping " + text(camping) + " s, hunting " + text(hunting) + " s");
    }
    if (DifficultyLevel() == Brutal && i >= 7)
      expect(seeds - hunterWins > hunterWins, level, "the hunter loses more than it wins",
             std::to_string(hunterWins) + " won");
    if (i >= 2)
      expect(!r.EasierThan(records[i - 2]), level, "no easier than two levels before",
             r.HunterCost() + " against " + records[i - 2].HunterCost());
  }
  if (records.size() == LevelsPerChapter)
    expect(records.back().HarderThan(records.front()), LevelsPerChapter,
           "harder than the first level",
           records.back().HunterCost() + " against " + records.front().HunterCost());
}

std::string ChapterName(const testing::TestParamInfo<TChapterParam>& info) {
  return "Chapter" + std::to_string(std::get<0>(info.param)) +
         DifficultyName(std::get<1>(info.param));
}

INSTANTIATE_TEST_SUITE_P(Campaign, ChapterRun,
                         testing::Combine(testing::Values(1, 2, 3, 4),
                                          testing::Values(Easy, Normal, Brutal)),
                         ChapterName);

}  // namespace
}  // namespace gametest
