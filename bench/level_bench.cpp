// Cost of the level frame on a busy level: chapter 1's second map with two players patrolling and
// firing, five enemies finding their way, three extra turrets, 4000 frames on the virtual clock.
// A frame is timed from its start to its tick wait: the unit, world and map passes with their
// draw calls and the side panel, without the present. Run with no argument it measures the
// software renderer drawing, then runs itself with "record", where no display is open and the
// draw calls are only recorded (the images stay empty, so nothing is rasterised).
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "frontend/level_hints.h"
#include "platform/draw_record.h"
#include "platform/test_hooks.h"
#include "testkit/drive_players.h"
#include "testkit/program_state.h"
#include "units/bonuses.h"
#include "units/turret.h"
#include "units/units.h"
#include "units/waves.h"

namespace {

using Clock = std::chrono::steady_clock;

class TBenchLevel : public TLevel {
 public:
  int32_t ShowMessage(const std::string&, float, int32_t) override { return 0; }
  int32_t ShowLevelResults() override { return 0; }
  int32_t ShowStoryPage(int32_t) override { return 0; }
};

void StartBusyLevel(TBenchLevel& level) {
  level.ClearLevel();
  ChapterNumber = 1;
  LevelNumber = 2;
  TwoPlayerMode = 1;
  Lives = 1000;
  GameOver = 0;
  level.StartLevel();
  EnemiesLeftKind1 = EnemiesLeftKind2 = EnemiesLeftKind3 = 60;
  EnemiesToQueue = 180;
  for (const auto& tank : {Player1Tank, Player2Tank}) {
    if (!tank) continue;
    tank->hp = tank->maxHp = 1000000;
  }
  for (const int32_t col : {5, 10, 15}) PlaceTurret("Turret", 0, 48 * col, 48 * 9);
}

struct TFigures {
  double median, p99, max;
};

TFigures Figures(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return {v[v.size() / 2], v[v.size() * 99 / 100], v.back()};
}

int RunBench(bool rasterise) {
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  std::filesystem::current_path(KORVALEN_GAME_DIR);
  SetRendererChoice("software");
  StartPlatform();
  UseVirtualClock(true);
  SetVirtualClock(1000);
  ForceRandomSeed(1234);
  SeedRandom(1234);
  if (rasterise && !OpenGraphicsMode(1024, 768, WindowDepth, GameRefreshHz, GameGraphicsFlags)) {
    std::printf("no display\n");
    return 1;
  }
  if (!rasterise) StartDrawRecording();
  LoadProgramState();
  RegisterLevelHintHooks();
  FrontEndHooks.showFirstLevelIntro = nullptr;
  Settings.difficulty = 3;

  TBenchLevel level;
  StartBusyLevel(level);
  if (level.running != 1) {
    std::printf("map 1_2 did not load from %s\n", KORVALEN_GAME_DIR);
    return 1;
  }
  Clock::time_point frameStart;
  double submitted = 0;
  SetFrameBoundaryHook([&] {
    submitted = std::chrono::duration<double, std::micro>(Clock::now() - frameStart).count();
  });

  constexpr int32_t frames = 4000;
  std::vector<double> logic, whole;
  int32_t restarts = 0, enemyFrames = 0;
  for (int32_t frame = 1; frame <= frames; ++frame) {
    DriveBothPlayers(frame);
    frameStart = Clock::now();
    const bool goOn = level.PlayFrame();
    whole.push_back(std::chrono::duration<double, std::micro>(Clock::now() - frameStart).count());
    logic.push_back(submitted);
    if (ActiveEnemies >= MaxActiveEnemies) ++enemyFrames;
    if (!rasterise) ClearRecordedDraws();
    if (!goOn || level.running != 1) {
      ++restarts;
      StartBusyLevel(level);
    }
  }
  SetFrameBoundaryHook(nullptr);
  const TFigures a = Figures(logic), b = Figures(whole);
  std::printf(
      "%s: level frame (update + draw submission, no present) median %.0f us, p99 %.0f us, max "
      "%.0f us;"
      " with present median %.0f us, p99 %.0f us (%d frames, %d with 5 enemies active, %d "
      "restarts)\n",
      rasterise ? "software renderer" : "draw recording only", a.median, a.p99, a.max, b.median,
      b.p99, frames, enemyFrames, restarts);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc > 1 && std::string(argv[1]) == "record") return RunBench(false);
  if (argc > 1 && std::string(argv[1]) == "draw") return RunBench(true);
  const std::string self = std::filesystem::absolute(argv[0]).string();
  const int drawn = std::system((self + " draw").c_str());
  const int recorded = std::system((self + " record").c_str());
  return drawn == 0 && recorded == 0 ? 0 : 1;
}
