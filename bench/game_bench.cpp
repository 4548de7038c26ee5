// The real game's frames, as a player's machine pays for them: the program's own start-up,
// splash, menus and campaign level on the real clock and a real window, driven by scripted input
// through scenes: the main menu with its panel sliding, the play page, level 1_2 with two players
// moving and firing, the same level just after "strike" and "nuke", the pause menu and the help
// viewer. Per scene: frames a second, the 50th and 99th percentile of a frame's work (from the
// end of one tick wait to the start of the next, so the present is in it and the wait is not),
// and the processor time of the whole process, every thread, per frame. Also the time from start
// to the first splash frame and from the level's last loading frame to its first frame.
//
//   game_bench                 both renderers, each in a process of its own
//   game_bench opengl|software one renderer in this process
//
// The window goes to whatever SDL_VIDEODRIVER names (offscreen when unset). The game folder is
// the build's; the bench plays in a scratch copy of its links so that its settings, scores and
// save are its own. Only the game's public headers and the platform's test switches are used,
// so the file builds unchanged against older trees of the game.
#include <dlfcn.h>
#include <sys/resource.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "core/settings.h"
#include "frontend/frontend.h"
#include "frontend/pause_menu.h"
#include "platform/draw_record.h"
#include "platform/test_hooks.h"
#include "startup.h"
#include "testkit/drive_players.h"
#include "units/units.h"

namespace fs = std::filesystem;

namespace {

double WallMs() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

double CpuMs() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

const double StartMs = WallMs();

// What the interposed SDL calls saw since the last frame boundary.
double LastBoundaryMs = 0;
double WaitStartMs = -1;
double LastPresentMs = -1;
bool Measuring = false;

struct TScene {
  std::string name;
  std::vector<double> work;
  double wallStart = 0, wallEnd = 0, cpuStart = 0, cpuEnd = 0;
};
std::vector<TScene> Scenes;
double FirstSplashMs = -1;
// The renderer that drew the scenes, which need not be the one asked for: without a GPU the
// software canvas draws in OpenGL's place.
std::string DrawnBy;
double LevelLoadedMs = -1, LevelFirstFrameMs = -1, CampaignStartMs = -1;

}  // namespace

// The tick wait sleeps through SDL_Delay and every frame ends in SDL_RenderPresent: seen here,
// they mark where a frame's work stops and when its picture went out.
// Declared here rather than through SDL's header: the bench only passes the calls on.
struct SDL_Renderer;
extern "C" void SDL_Delay(uint32_t ms) {
  static auto real = reinterpret_cast<void (*)(uint32_t)>(dlsym(RTLD_NEXT, "SDL_Delay"));
  if (WaitStartMs < 0) WaitStartMs = WallMs();
  real(ms);
}

extern "C" void SDL_RenderPresent(SDL_Renderer* renderer) {
  static auto real =
      reinterpret_cast<void (*)(SDL_Renderer*)>(dlsym(RTLD_NEXT, "SDL_RenderPresent"));
  real(renderer);
  LastPresentMs = WallMs();
  if (FirstSplashMs < 0) FirstSplashMs = LastPresentMs - StartMs;
}

namespace {

// The script: one step per frame boundary.
enum class TStage {
  Splash,
  MenuSettle,
  MenuSlide,
  PlayOpen,
  PlayPage,
  StartLevel,
  Loading,
  LevelSettle,
  Level,
  Cheats,
  Strike,
  Nuke,
  PauseOpen,
  Pause,
  HelpOpen,
  Help,
  Done
};

TStage Stage = TStage::Splash;
int32_t StageFrame = 0;
int32_t LevelFrame = 0;
constexpr int32_t SceneFrames = 160;

// The stage's first step is at the next boundary.
void Enter(TStage stage) {
  Stage = stage;
  StageFrame = -1;
}

void BeginScene(const char* name) {
  if (DrawnBy.empty()) DrawnBy = RendererName();
  Scenes.push_back(TScene{name, {}, WallMs(), 0, CpuMs(), 0});
  Measuring = true;
}

void EndScene() {
  Scenes.back().wallEnd = WallMs();
  Scenes.back().cpuEnd = CpuMs();
  Measuring = false;
}

void Tap(int32_t key, int32_t frame) {
  if (frame == 0) InjectKeyDown(key);
  if (frame == 2) InjectKeyUp(key);
}

void ClickAt(int32_t x, int32_t y, int32_t frame) {
  if (frame == 0) InjectMouseMove(x, y);
  if (frame == 1) InjectMouseButton(1, true);
  if (frame == 3) InjectMouseButton(1, false);
}

template <class Widget>
void ClickWidget(const Widget& w, int32_t offset, int32_t frame) {
  ClickAt(w.x + offset + w.width / 2, w.y + w.height / 2, frame);
}

// The pointer circles the middle of the screen, so the spotlight moves every frame.
void Wander(int32_t frame) {
  const float a = static_cast<float>(frame) * 0.08f;
  InjectMouseMove(512 + static_cast<int32_t>(300 * std::cos(a)),
                  384 + static_cast<int32_t>(220 * std::sin(a)));
}

void StopDriving() {
  for (const int32_t key : {VkUp, VkLeft, VkRight, VkDown, VkSpace, VkTab, int32_t{'W'},
                            int32_t{'A'}, int32_t{'S'}, int32_t{'D'}})
    InjectKeyUp(key);
}

// The frame's recorded draws summed by kind, size and blend, largest area first: where the pixels
// of a frame go.
void PrintDrawCensus(const char* scene) {
  struct TSum {
    int32_t calls = 0;
    double area = 0;
  };
  static const char* const kinds[] = {"image", "rect", "line", "tile", "text"};
  const double screen = static_cast<double>(ScreenWidth()) * ScreenHeight();
  std::map<std::string, TSum> sums;
  double total = 0;
  for (const TDrawRecord& r : RecordedDraws()) {
    if (!(r.alpha > 0)) continue;
    double area = std::fabs(r.width * r.height);
    if (r.kind == TDrawKind::Image) area *= std::fabs(r.scaleX * r.scaleY);
    if (r.kind == TDrawKind::Tile) area = screen;
    if (r.kind == TDrawKind::Line) area = std::hypot(r.width, r.height);
    char key[96];
    std::snprintf(key, sizeof key, "%s %dx%d blend %d", kinds[static_cast<int>(r.kind)],
                  static_cast<int>(r.width), static_cast<int>(r.height), static_cast<int>(r.blend));
    TSum& s = sums[key];
    s.calls++;
    s.area += area;
    total += area;
  }
  std::vector<std::pair<std::string, TSum>> rows(sums.begin(), sums.end());
  std::sort(rows.begin(), rows.end(),
            [](const auto& a, const auto& b) { return a.second.area > b.second.area; });
  std::printf("draws of %s: %zu calls, %.2f screens\n", scene, RecordedDraws().size(),
              total / screen);
  for (size_t i = 0; i < rows.size() && i < 14; ++i)
    std::printf("  %-34s %5d calls %6.3f screens\n", rows[i].first.c_str(), rows[i].second.calls,
                rows[i].second.area / screen);
}

// A timed scene of SceneFrames frames; true on its last.
// With KORVALEN_BENCH_SHOTS set to a folder, each scene's middle frame is saved there; with
// KORVALEN_BENCH_DRAWS set, its draw census is printed; with KORVALEN_BENCH_FRAMES set, every
// frame's time is printed in order after the table.
bool Timed(const char* name, int32_t frames = SceneFrames) {
  if (StageFrame == 0) BeginScene(name);
  if (getenv("KORVALEN_BENCH_DRAWS")) {
    if (StageFrame == frames / 2) {
      ClearRecordedDraws();
      StartDrawRecording();
    }
    if (StageFrame == frames / 2 + 1) {
      StopDrawRecording();
      PrintDrawCensus(name);
    }
  }
  if (StageFrame == frames / 2 && getenv("KORVALEN_BENCH_SHOTS"))
    SaveTargetAsPng(std::string(getenv("KORVALEN_BENCH_SHOTS")) + "/" +
                    std::to_string(Scenes.size()) + ".png");
  if (StageFrame == frames) {
    EndScene();
    return true;
  }
  return false;
}

void Step() {
  const int32_t f = StageFrame;
  const int32_t d = PanelOffset();
  switch (Stage) {
    case TStage::Splash:
      // Any key skips a splash; the menu exists once start-up hands over to it.
      Tap(VkEscape, f % 4);
      if (MainMenu) Enter(TStage::MenuSettle);
      break;
    case TStage::MenuSettle:
      Wander(f);
      if (f == 40) Enter(TStage::MenuSlide);
      break;
    case TStage::MenuSlide:
      // Options opens and closes the panel, again and again.
      Wander(f);
      if (f % 50 < 4) ClickWidget(MainMenu->optionsButton, 0, f % 50);
      if (Timed("menu (panel sliding)")) Enter(TStage::PlayOpen);
      break;
    case TStage::PlayOpen:
      if (f < 4) ClickWidget(MainMenu->playButton, 0, f);
      if (f > 4 && MainMenu->panelX >= PanelOpenX && MainMenu->panelPhase >= 4)
        Enter(TStage::PlayPage);
      if (f > 400) Enter(TStage::Done);
      break;
    case TStage::PlayPage:
      Wander(f);
      if (Timed("play page")) Enter(TStage::StartLevel);
      break;
    case TStage::StartLevel:
      if (f < 4) ClickWidget(MainMenu->twoPlayerBox, d, f);
      if (f >= 6 && f < 10) ClickWidget(MainMenu->continueButton, d, f - 6);
      if (f == 10) {
        CampaignStartMs = WallMs();
        Enter(TStage::Loading);
      }
      break;
    case TStage::Loading:
      if (InLevel == 1) {
        // This boundary is the first level frame's tick wait; its present follows.
        LevelLoadedMs = LastPresentMs;
        Enter(TStage::LevelSettle);
      }
      if (f > 2000) Enter(TStage::Done);
      break;
    case TStage::LevelSettle:
      // The first level frame's present went out before this, its second frame's tick wait.
      if (f == 0) LevelFirstFrameMs = LastPresentMs;
      DriveBothPlayers(LevelFrame++);
      if (f == 40) Enter(TStage::Level);
      break;
    case TStage::Level:
      DriveBothPlayers(LevelFrame++);
      if (Timed("level 1_2, two players")) Enter(TStage::Cheats);
      break;
    case TStage::Cheats: {
      DriveBothPlayers(LevelFrame++);
      static const std::string word = "STRIKENUKE";
      if (f % 2 == 0 && f / 2 < static_cast<int32_t>(word.size())) InjectKeyDown(word[f / 2]);
      if (f % 2 == 1) InjectKeyUp(word[f / 2]);
      if (f == 2 * static_cast<int32_t>(word.size())) Enter(TStage::Strike);
      break;
    }
    case TStage::Strike:
      DriveBothPlayers(LevelFrame++);
      if (Timed("after strike + nuke")) Enter(TStage::Nuke);
      break;
    case TStage::Nuke:
      // The nuke's bomber drops it some five seconds after the word; the blast fills this one.
      DriveBothPlayers(LevelFrame++);
      if (Timed("nuke blast")) {
        StopDriving();
        Enter(TStage::PauseOpen);
      }
      break;
    case TStage::PauseOpen:
      Tap(VkEscape, f);
      if (f > 40) Enter(TStage::Pause);
      break;
    case TStage::Pause:
      Wander(f);
      if (Timed("pause menu")) Enter(TStage::HelpOpen);
      break;
    case TStage::HelpOpen:
      if (f < 4 && PauseMenu) ClickWidget(PauseMenu->helpButton, 0, f);
      if (f == 10) Enter(TStage::Help);
      break;
    case TStage::Help:
      Wander(f);
      if (Timed("help viewer")) Enter(TStage::Done);
      break;
    case TStage::Done:
      if (f == 0) InjectWindowClose();
      break;
  }
  ++StageFrame;
}

void OnBoundary() {
  const double now = WallMs();
  if (Measuring && !Scenes.empty() && LastBoundaryMs > 0)
    Scenes.back().work.push_back((WaitStartMs >= 0 ? WaitStartMs : now) - LastBoundaryMs);
  Step();
  LastBoundaryMs = WallMs();
  WaitStartMs = -1;
}

double Percentile(std::vector<double> v, int32_t p) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v[std::min(v.size() - 1, v.size() * static_cast<size_t>(p) / 100)];
}

// A folder of links to the game's files, without the files the game writes.
fs::path MakeScratchGameFolder() {
  const fs::path game = KORVALEN_GAME_DIR;
  const fs::path scratch =
      fs::temp_directory_path() / ("korvalen_game_bench_" + std::to_string(getpid()));
  fs::create_directories(scratch);
  for (const auto& entry : fs::directory_iterator(game)) {
    const std::string name = entry.path().filename().string();
    if (name == "config.cfg" || name == "save.dat" || name == "scores.dat" || name == "Snapshot")
      continue;
    fs::create_symlink(entry.path(), scratch / name);
  }
  return scratch;
}

int RunOne(const std::string& renderer) {
  setenv("KORVALEN_RENDERER", renderer.c_str(), 1);
  if (!getenv("SDL_VIDEODRIVER")) setenv("SDL_VIDEODRIVER", "offscreen", 1);
  if (!getenv("SDL_AUDIODRIVER")) setenv("SDL_AUDIODRIVER", "dummy", 1);
  const fs::path scratch = MakeScratchGameFolder();
  fs::current_path(scratch);
  // Chapter 1's first level is won, so Continue starts level 1_2.
  if (!WriteSaveFile(1, 1, 10)) std::printf("save.dat not written\n");
  SetFrameBoundaryHook(OnBoundary);
  ModuleEntry();
  fs::current_path(fs::temp_directory_path());
  fs::remove_all(scratch);

  const char* driver = getenv("SDL_VIDEODRIVER");
  std::printf("renderer %s (asked for %s), video driver %s, LP_NUM_THREADS %s\n",
              DrawnBy.empty() ? "none" : DrawnBy.c_str(), renderer.c_str(), driver,
              getenv("LP_NUM_THREADS") ? getenv("LP_NUM_THREADS") : "unset");
  std::printf("  start to first splash frame      %8.1f ms\n", FirstSplashMs);
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  std::printf("  peak resident memory             %8.1f MB\n", usage.ru_maxrss / 1024.0);
  if (LevelFirstFrameMs > 0) {
    std::printf("  continue to level's first frame  %8.1f ms\n",
                LevelFirstFrameMs - CampaignStartMs);
    std::printf("  last loading frame to first frame%8.1f ms\n", LevelFirstFrameMs - LevelLoadedMs);
  }
  std::printf("  %-26s %6s %7s %8s %8s %10s %6s\n", "scene", "frames", "fps", "p50 ms", "p99 ms",
              "cpu ms/fr", "cores");
  for (const TScene& s : Scenes) {
    if (s.work.empty()) continue;
    const double wall = s.wallEnd - s.wallStart, cpu = s.cpuEnd - s.cpuStart;
    const auto n = static_cast<double>(s.work.size());
    std::printf("  %-26s %6zu %7.1f %8.2f %8.2f %10.2f %6.2f\n", s.name.c_str(), s.work.size(),
                1000.0 * n / wall, Percentile(s.work, 50), Percentile(s.work, 99), cpu / n,
                cpu / wall);
  }
  if (getenv("KORVALEN_BENCH_FRAMES"))
    for (const TScene& s : Scenes) {
      std::printf("frames of %s (ms, in order):", s.name.c_str());
      for (const double ms : s.work) std::printf(" %.1f", ms);
      std::printf("\n");
    }
  std::fflush(stdout);
  return Stage == TStage::Done ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc > 1) return RunOne(argv[1]);
  int failures = 0;
  const std::string self = fs::read_symlink("/proc/self/exe").string();
  for (const char* renderer : {"opengl", "software"}) {
    const std::string command = "'" + self + "' " + renderer;
    if (std::system(command.c_str()) != 0) ++failures;
  }
  return failures == 0 ? 0 : 1;
}
