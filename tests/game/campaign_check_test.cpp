// The campaign's forty maps played whole on the virtual clock: an idle player's radar must hold
// long enough for a new player to act, and a simple defender that stays by the base must win
// every map at Easy. A map that fails either is a broken map, not a hard one.
//
// KORVALEN_CAMPAIGN_TABLE=1 turns the idle check into a measurement: every map at Easy and Brutal
// is played until the radar falls (or five minutes pass) and the times are printed as a table.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "game/game_fixture.h"
#include "map/map.h"

namespace gametest {
namespace {

constexpr int32_t FramesPerSecond40 = 40;  // the level runs at 40 frames a game second
constexpr int32_t Easy = 1;
constexpr int32_t Brutal = 4;

struct TMapId {
  int32_t chapter;
  int32_t level;
};

std::vector<TMapId> CampaignMaps() {
  std::vector<TMapId> maps;
  for (int32_t chapter = 1; chapter <= 4; ++chapter)
    for (int32_t level = 1; level <= 10; ++level) maps.push_back({chapter, level});
  return maps;
}

std::string MapName(const testing::TestParamInfo<TMapId>& info) {
  return "Map" + std::to_string(info.param.chapter) + "_" + std::to_string(info.param.level);
}

// The sanitizer build runs several times slower: it plays one seed of each idle check and the
// defender on the first level only.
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

class CampaignCheck : public GameTest, public testing::WithParamInterface<TMapId> {
 protected:
  // False (and the test failed) when the level did not start: the callers stop there.
  [[nodiscard]] bool StartAt(int32_t difficulty, int32_t seed) {
    Settings.difficulty = difficulty;
    StartCampaignLevel(GetParam().chapter, GetParam().level);
    if (level_.running != 1 || !Player1Tank) {
      ADD_FAILURE() << "level " << GetParam().chapter << "_" << GetParam().level
                    << " did not start";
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
};

// ---- The idle player ----

class IdleRadar : public CampaignCheck {
 protected:
  // Game seconds until an idle player's level is lost, or capSeconds when it still stands; -1
  // when it did not start.
  float SecondsUntilLost(int32_t difficulty, int32_t seed, int32_t capSeconds) {
    if (!StartAt(difficulty, seed)) return -1.0f;
    const TOutcome outcome = PlayUntilDecided(capSeconds * FramesPerSecond40);
    if (outcome == TOutcome::Lost && MeasuringTable())
      std::printf("LOST %d_%d difficulty %d seed %d after %d s: %s\n", GetParam().chapter,
                  GetParam().level, difficulty, seed, framesPlayed_ / FramesPerSecond40,
                  Lives < 1 ? "no lives left" : "the radar fell");
    return static_cast<float>(framesPlayed_) / FramesPerSecond40;
  }
};

// On Easy the radar of a player who does nothing stands 90 s on the first three levels of a
// chapter and 45 s on the others.
TEST_P(IdleRadar, HoldsLongEnoughForANewPlayerToAct) {
  const int32_t floor = GetParam().level <= 3 ? 90 : 45;
  if (!MeasuringTable()) {
    for (int32_t seed : Seeds({11, 22, 33})) {
      const float seconds = SecondsUntilLost(Easy, seed, floor);
      EXPECT_GE(seconds, static_cast<float>(floor)) << "seed " << seed;
    }
    return;
  }
  std::string row = std::to_string(GetParam().chapter) + "_" + std::to_string(GetParam().level);
  for (int32_t difficulty : {Easy, Brutal}) {
    std::vector<float> times;
    for (int32_t seed : {11, 22, 33, 44, 55})
      times.push_back(SecondsUntilLost(difficulty, seed, 300));
    std::sort(times.begin(), times.end());
    char cell[64];
    std::snprintf(cell, sizeof cell, " | %5.1f / %5.1f", times.front(), times[times.size() / 2]);
    row += cell;
    if (difficulty == Easy) {
      EXPECT_GE(times.front(), static_cast<float>(floor));
    }
  }
  std::printf("TABLE %s\n", row.c_str());
}

INSTANTIATE_TEST_SUITE_P(Campaign, IdleRadar, testing::ValuesIn(CampaignMaps()), MapName);

// ---- The scripted defender ----

int32_t CellOf(float px) {
  return static_cast<int32_t>(px / 48.0f) - 1;
}

bool StopsPlayerShot(int32_t x, int32_t y) {
  const TTile* tile = CurrentMap->TileAt(x, y);
  if (tile == nullptr) return true;
  return tile->kind == TileKindBlock || tile->kind == TileKindBrick || tile->kind == TileKindRadar;
}

bool DriveOpen(int32_t x, int32_t y) {
  return CurrentMap->DrivePassableAt(x + 1, y + 1) != 0;
}

// Holds the arrow keys and fire of player 1 as a careful new player would at the base: from its
// start, turn to an enemy standing in line with a clear shot and fire; else face the longest open
// lane and now and then step out along it and back.
class TDefender {
 public:
  void Step() {
    ++frame_;
    std::vector<int32_t> want;
    if (Player1Tank && Player1Tank->hp > 0) Decide(*Player1Tank, want);
    for (int32_t key : held_)
      if (std::find(want.begin(), want.end(), key) == want.end()) InjectKeyUp(key);
    for (int32_t key : want)
      if (std::find(held_.begin(), held_.end(), key) == held_.end()) InjectKeyDown(key);
    held_ = want;
  }
  void SetHome(int32_t col, int32_t row) {
    homeCol_ = col;
    homeRow_ = row;
  }

 private:
  struct THeading {
    int32_t key, angle, dx, dy;
  };
  // clang-format off
  static constexpr THeading Headings[] = {
      {VkUp,    0,   0,  -1},
      {VkRight, 90,  1,  0},
      {VkDown,  180, 0,  1},
      {VkLeft,  270, -1, 0},
  };
  // clang-format on

  // The heading from (x, y) to an enemy at (ex, ey) when it stands in line with no wall between.
  static const THeading* ClearLine(int32_t x, int32_t y, int32_t ex, int32_t ey) {
    if (x != ex && y != ey) return nullptr;
    for (const THeading& h : Headings) {
      if ((ex - x) * h.dx < 0 || (ey - y) * h.dy < 0) continue;
      if ((ex - x) * h.dx + (ey - y) * h.dy <= 0) continue;
      for (int32_t cx = x + h.dx, cy = y + h.dy; cx != ex || cy != ey; cx += h.dx, cy += h.dy)
        if (StopsPlayerShot(cx, cy)) return nullptr;
      return &h;
    }
    return nullptr;
  }

  void Decide(const TUnit& tank, std::vector<int32_t>& want) {
    const int32_t x = CellOf(tank.x), y = CellOf(tank.y);
    const bool atRest = tank.destX == tank.x && tank.destY == tank.y;
    const THeading* aim = nullptr;
    int32_t aimDistance = 1 << 20;
    for (const auto& unit : UnitList) {
      if (unit->team != 1 || unit->hp <= 0) continue;
      const int32_t ex = static_cast<int32_t>((unit->x - 24.0f) / 48.0f);
      const int32_t ey = static_cast<int32_t>((unit->y - 24.0f) / 48.0f);
      const int32_t distance = std::abs(ex - x) + std::abs(ey - y);
      if (const THeading* h = ClearLine(x, y, ex, ey); h != nullptr && distance < aimDistance) {
        aim = h;
        aimDistance = distance;
      }
    }
    if (aim != nullptr) {
      if (static_cast<int32_t>(tank.angle) % 360 == aim->angle)
        want.push_back(VkSpace);
      else
        want.push_back(aim->key);
      return;
    }
    if (!atRest) return;
    // Away from home (a step out, or pushed): back by the shortest open way.
    for (const THeading& h : Headings) {
      const bool closer = (homeCol_ - x) * h.dx > 0 || (homeRow_ - y) * h.dy > 0;
      if (closer && DriveOpen(x + h.dx, y + h.dy)) {
        want.push_back(h.key);
        return;
      }
    }
    // Waiting at home: face the longest open lane, the way an enemy must come to reach the gate.
    if (x != homeCol_ || y != homeRow_) return;
    const THeading* face = &Headings[0];
    int32_t longest = -1;
    for (const THeading& h : Headings) {
      int32_t length = 0;
      for (int32_t cx = x + h.dx, cy = y + h.dy;
           mapfile::InGrid0(cx, cy) && !StopsPlayerShot(cx, cy); cx += h.dx, cy += h.dy)
        ++length;
      if (length > longest) longest = length, face = &h;
    }
    if (static_cast<int32_t>(tank.angle) % 360 != face->angle) {
      want.push_back(face->key);
      return;
    }
    // A tank that sits still by the base counts as camping, and then the enemy drives at random
    // instead of coming to the gate: step out along the lane now and then (and come back).
    if (frame_ - lastShuffle_ > ShuffleFrames && DriveOpen(x + face->dx, y + face->dy)) {
      lastShuffle_ = frame_;
      want.push_back(face->key);
    }
  }

  static constexpr int32_t ShuffleFrames = 100;
  int32_t frame_ = 0, lastShuffle_ = 0;
  std::vector<int32_t> held_;
  int32_t homeCol_ = 0, homeRow_ = 0;
};

class Defender : public CampaignCheck {};

// Every map is won at Easy without cheats by the defender, within a bounded time.
TEST_P(Defender, WinsTheMapAtEasy) {
  constexpr int32_t MaxSeconds = 1500;
  if (SanitizerBuild && (GetParam().chapter != 1 || GetParam().level != 1) && !MeasuringTable())
    GTEST_SKIP() << "the sanitizer build plays the defender on the first level only";
  for (int32_t seed : Seeds({5, 6})) {
    if (!StartAt(Easy, seed)) return;
    TDefender defender;
    defender.SetHome(CellOf(Player1Tank->x), CellOf(Player1Tank->y));
    const TOutcome outcome =
        PlayUntilDecided(MaxSeconds * FramesPerSecond40, [&](int32_t) { defender.Step(); });
    EXPECT_EQ(outcome, TOutcome::Won)
        << "seed " << seed << ": " << (outcome == TOutcome::Lost ? "lost" : "undecided")
        << " after " << framesPlayed_ / FramesPerSecond40 << " s, " << EnemiesToQueue
        << " enemies still to come, lives " << Lives;
    RecordProperty("seconds_seed" + std::to_string(seed), framesPlayed_ / FramesPerSecond40);
    std::printf("DEFENDER %d_%d seed %d: %s in %d s\n", GetParam().chapter, GetParam().level, seed,
                outcome == TOutcome::Won    ? "won"
                : outcome == TOutcome::Lost ? "lost"
                                            : "undecided",
                framesPlayed_ / FramesPerSecond40);
  }
}

INSTANTIATE_TEST_SUITE_P(Campaign, Defender, testing::ValuesIn(CampaignMaps()), MapName);

}  // namespace
}  // namespace gametest
