/*
 * Plays whole campaign levels frame by frame and checks the game's global counters against its
 * object lists. SetUp links the data folders, loads the program state and installs the hooks;
 * StartCampaignLevel then resets clock, seed and scores, and PlayUntilDecided steps frames until a
 * win, a loss, the frame limit or the deadline. The game keeps this state in globals that outlive
 * a test, hence the explicit resets and their order. CheckCounters works on a pair of moments:
 * CountEnemiesByKind before a frame, the globals after it.
 */
#include "game/game_fixture.h"

#include <filesystem>
#include <limits>
#include <sstream>

#include "effects/aircraft.h"
#include "effects/effect_types.h"
#include "effects/flyovers.h"
#include "frontend/level_hints.h"
#include "platform/draw_record.h"
#include "testkit/program_state.h"
#include "units/bonuses.h"
#include "units/enemy_tank.h"
#include "units/mines.h"
#include "units/soldiers.h"
#include "units/waves.h"

namespace gametest {

namespace {

constexpr int32_t Seed = 4711;
bool DisplayOpen = false;
bool ProgramStateMade = false;

// Loads once per process, however many tests run. The flag also tells OpenDisplayOnce that it is
// too late to open a display.
void MakeProgramState() {
  if (ProgramStateMade) return;
  ProgramStateMade = true;
  LoadProgramState();
}

// The links get relative names and so land in the current folder, where the loading looks for
// them; this must run before MakeProgramState. A link that cannot be made throws.
void LinkGameData() {
  for (const char* folder : {"Media", "Speech"})
    std::filesystem::create_directory_symlink(std::filesystem::path(KORVALEN_GAME_DIR) / folder,
                                              folder);
}

}  // namespace

TFrameState CaptureFrameState() {
  TFrameState state;
  // Four floats per unit in list order, so two states are equal only if the units also stand in
  // the same order.
  for (const auto& unit : UnitList) {
    state.unitXy.push_back(unit->x);
    state.unitXy.push_back(unit->y);
    state.unitXy.push_back(unit->angle);
    state.unitXy.push_back(static_cast<float>(unit->hp));
  }
  state.counters = {ActiveEnemies,           EnemiesToQueue,       EnemiesLeftKind1,
                    EnemiesLeftKind2,        EnemiesLeftKind3,     Lives,
                    BulletList.Length(),     RocketList.Length(),  EffectList.Length(),
                    BonusList.Length(),      SoldierList.Length(), MineList.Length(),
                    SpawnOrderList.Length(), GameMillisecs()};
  // Without a player 1 tank the vector has 14 entries instead of 15, so states with and without
  // the tank never compare equal.
  if (Player1Tank) state.counters.push_back(Player1Tank->levelScore);
  return state;
}

bool GameTest::OpenDisplayOnce() {
  if (DisplayOpen) return true;
  // Resources loaded without a display stay empty; ctest runs each test in its own process.
  if (ProgramStateMade) return false;
  StartHeadlessPlatform();
  DisplayOpen = OpenGraphicsMode(1024, 768, WindowDepth, GameRefreshHz, GameGraphicsFlags);
  return DisplayOpen;
}

void GameTest::SetUp() {
  THarnessTest::SetUp();
  // The time starts here, so loading the resources counts against it.
  AllowRunSeconds(RunSeconds);
  ASSERT_TRUE(
      std::filesystem::exists(std::filesystem::path(KORVALEN_GAME_DIR) / "Media" / "media.pak"))
      << "the game data is not built (target game_data)";
  LinkGameData();
  MakeProgramState();
  FrontEndHooks = {};
  // The controls hint holds back the first level's enemies until it fades; the intro waits
  // for a key, so it stays off.
  RegisterLevelHintHooks();
  // Comes after the registration so that it overrides whatever hook was set there.
  FrontEndHooks.showFirstLevelIntro = nullptr;
  Settings.difficulty = 2;
  Settings.speechBox = 1;
  ParticleDensity = 1.0f;
  StartProgramRun();
}

// The new time counts from this call and is not added to what was left. With 30 s the harness
// steps in only at 40 s, which leaves PlayUntilDecided time to report the undecided level itself.
void GameTest::AllowRunSeconds(double seconds) {
  allowedSeconds_ = seconds;
  // The harness's own bound on the run, beyond which it stops it, moves with this one.
  LimitRun(std::numeric_limits<int32_t>::max() / 2, seconds + 10.0, "the test's run to end");
  deadline_ = std::chrono::steady_clock::now() +
              std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                  std::chrono::duration<double>(seconds));
}

void GameTest::StartProgramRun() {
  for (const TBonusKind& kind : BonusKinds) *kind.dropped = 0;
  LastDropCol = LastDropRow = 0;
  LastFlyOverKind = PrevFlyOverKind = 0;
  DayPhase = 0;
}

void GameTest::TearDown() {
  // The level goes first, while the harness is still up; recording stops before the records are
  // cleared, so none can follow.
  level_.ClearLevel();
  StopDrawRecording();
  ClearRecordedDraws();
  THarnessTest::TearDown();
}

void GameTest::StartCampaignLevel(int32_t chapter, int32_t level, int32_t twoPlayers) {
  level_.ClearLevel();
  Script().Clear();
  ResetInputState();
  SetVirtualClock(1000);
  // Every level's clock starts at 0 here: times kept on the last level's clock start anew.
  GameClockMs = 0;
  LastFlyOverTime = 0;
  ClockLastSample = 0;
  GamePaused = 0;
  ResetFrameBoundaryCount();
  // Seeded before StartLevel, so that random choices made while the level is built repeat from run
  // to run as well.
  ForceRandomSeed(Seed);
  SeedRandom(Seed);
  FrameTimer = CreateTickTimer(FramesPerSecond);
  ChapterNumber = chapter;
  LevelNumber = level;
  TwoPlayerMode = twoPlayers;
  Lives = twoPlayers != 0 ? 2 * START_LIVES : START_LIVES;
  GameOver = 0;
  Player1TotalScore = Player2TotalScore = 0;
  Player1UpgradeLevel = Player2UpgradeLevel = 0;
  CountChapterMaps();
  ClearKeyStates();
  level_.StartLevel();
  // Loading a new tile set shows loading-screen frames; the level's frames count from here.
  ResetFrameBoundaryCount();
  framesPlayed_ = 0;
}

// maxFrames is a total since StartCampaignLevel, not per call: after a call that played 500
// frames, a second with 800 plays at most 300 more.
TOutcome GameTest::PlayUntilDecided(int32_t maxFrames, const std::function<void(int32_t)>& check) {
  while (level_.running == 1 && framesPlayed_ < maxFrames) {
    if (std::chrono::steady_clock::now() > deadline_) {
      ADD_FAILURE() << "level " << ChapterNumber << "_" << LevelNumber
                    << " still undecided at frame " << framesPlayed_ << " when the test's "
                    << allowedSeconds_ << " s of real time ran out";
      return TOutcome::Undecided;
    }
    ++framesPlayed_;
    const bool goOn = level_.PlayFrame();
    // Keeps the records from piling up over a long level. It happens before check, which therefore
    // finds no draws of the frame just played.
    if (DrawRecording()) ClearRecordedDraws();
    if (check) check(framesPlayed_);
    if (!goOn) return TOutcome::Lost;
  }
  // Still running here means that the frame limit was reached. Otherwise the level has ended, and
  // GameOver is read only after WonEnd has run.
  if (level_.running == 1) return TOutcome::Undecided;
  level_.WonEnd();
  return GameOver == 1 ? TOutcome::Lost : TOutcome::Won;
}

// One tour is eight legs of 30 frames, 240 in all, and then repeats. Left and right cancel out,
// but up outnumbers down by two legs, so an unblocked tank works its way up the map.
void ScriptPatrol(int32_t from, int32_t frames, int32_t upKey, int32_t leftKey, int32_t downKey,
                  int32_t rightKey, int32_t fireKey) {
  const int32_t tour[] = {upKey, leftKey, upKey, rightKey, rightKey, downKey, leftKey, upKey};
  constexpr int32_t legFrames = 30;
  int32_t leg = 0;
  // A leg that has begun is scheduled whole: 100 frames give four legs, the last ending at from +
  // 119.
  for (int32_t frame = from; frame < from + frames; frame += legFrames, ++leg) {
    const int32_t key = tour[leg % std::size(tour)];
    Script().HoldKey(frame, key);
    // Released one frame before the next leg's key goes down, so two directions are never held
    // together. Shots fall on frames 2, 8, 14, 20 and 26 of the leg, clear of both key changes.
    Script().ReleaseKey(frame + legFrames - 1, key);
    for (int32_t shot = frame + 2; shot < frame + legFrames - 2; shot += 6)
      Script().PressKey(shot, fireKey);
  }
}

std::vector<int32_t> CountEnemiesByKind() {
  std::vector<int32_t> alive(4, 0);
  for (const auto& unit : UnitList)
    if (unit->team == TeamEnemies && unit->kind >= 1 && unit->kind <= 3)
      ++alive[static_cast<size_t>(unit->kind)];
  // With 3, 12 and 5 enemies left this gives 31205. Kinds 2 and 3 must stay below 100, or they
  // would spill into the next field.
  alive[0] = EnemiesLeftKind1 * 10000 + EnemiesLeftKind2 * 100 + EnemiesLeftKind3;
  return alive;
}

std::string CheckCounters(const std::vector<int32_t>& before, bool waveCountsHold) {
  std::ostringstream faults;
  // The frame counts the enemies before it runs and adds the ones it spawns; kills show from
  // the next frame's count.
  const int32_t counted[] = {0, EnemiesAliveKind1, EnemiesAliveKind2, EnemiesAliveKind3};
  const int32_t leftNow[] = {0, EnemiesLeftKind1, EnemiesLeftKind2, EnemiesLeftKind3};
  // Undoes the packing: 31205 gives 3, 12 and 5 again.
  const int32_t leftBefore[] = {0, before[0] / 10000, before[0] / 100 % 100, before[0] % 100};
  const std::vector<int32_t> alive = CountEnemiesByKind();
  for (size_t kind = 1; kind <= 3; ++kind) {
    // What left the counter must have entered the map: 12 left before and 10 now means 2 spawned,
    // so with 4 in the list before, the alive counter must read 6. A negative result means the
    // counter rose, which is reported.
    const int32_t spawned = leftBefore[kind] - leftNow[kind];
    if (spawned < 0 || leftNow[kind] < 0)
      faults << "EnemiesLeftKind" << kind << " " << leftNow[kind] << "; ";
    if (counted[kind] != before[kind] + spawned)
      faults << "EnemiesAliveKind" << kind << " " << counted[kind] << " but " << before[kind]
             << " in UnitList + " << spawned << " spawned; ";
    // Fewer is fine, as tanks killed during the frame are still in the count.
    if (alive[kind] > counted[kind]) faults << "more kind " << kind << " tanks than counted; ";
  }
  const int32_t tanks = alive[1] + alive[2] + alive[3];
  // An enemy with a spawn order counts as active before its tank exists.
  if (waveCountsHold && ActiveEnemies != tanks + SpawnOrderList.Length())
    faults << "ActiveEnemies " << ActiveEnemies << " but " << tanks << " tanks + "
           << SpawnOrderList.Length() << " orders; ";
  if (ActiveEnemies > MaxActiveEnemies)
    faults << "ActiveEnemies " << ActiveEnemies << " over the cap; ";
  if (EnemiesToQueue < 0) faults << "EnemiesToQueue " << EnemiesToQueue << "; ";
  if (Lives < 0) faults << "Lives " << Lives << "; ";
  for (const auto& unit : UnitList) {
    // Units stand at their cell's bottom-right corner, so the last column's x is exactly 48 *
    // MapWidth and still valid.
    if (unit->x < 0 || unit->y < 0 || unit->x > 48 * MapWidth || unit->y > 48 * MapHeight)
      faults << "unit at " << unit->x << "," << unit->y << " outside the grid; ";
    if (unit->hp < 0 || unit->hp > unit->maxHp)
      faults << "unit hp " << unit->hp << "/" << unit->maxHp << "; ";
  }
  // A list may be as long as its limit: 64 units pass, 65 are reported.
  struct TBound {
    const char* name;
    int32_t length;
    int32_t most;
  };
  // clang-format off
  const TBound bounds[] = {
      {"UnitList",       UnitList.Length(),       64},
      {"BulletList",     BulletList.Length(),     400},
      {"RocketList",     RocketList.Length(),     100},
      {"EffectList",     EffectList.Length(),     6000},
      {"BonusList",      BonusList.Length(),      20},
      {"SoldierList",    SoldierList.Length(),    100},
      {"MineList",       MineList.Length(),       50},
      {"SpawnOrderList", SpawnOrderList.Length(), 5},
      {"DecalList",      DecalList.Length(),      5000},
      {"TrackMarkList",  TrackMarkList.Length(),  5000},
      {"AircraftList",   AircraftList.Length(),   20},
  };
  // clang-format on
  for (const TBound& bound : bounds)
    if (bound.length > bound.most) faults << bound.name << " holds " << bound.length << "; ";
  return faults.str();
}

}  // namespace gametest
