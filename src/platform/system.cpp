/*
 * Starts and stops SDL with its image and font loaders, and carries the program's console output,
 * its exit and the opening of files in the desktop's shell. A part that fails to start is reported
 * on stderr and the rest still starts. Started makes a repeated start or stop do nothing.
 */
#include "platform/system.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <vector>

#include "platform/files.h"
#include "platform/input_internal.h"
#include "platform/seam.h"

namespace {

bool Started = false;
bool ImageLoaderStarted = false;
bool FontLoaderStarted = false;

void StartSubsystem(Uint32 flag, const char* what) {
  if (SDL_InitSubSystem(flag) != 0)
    std::fprintf(stderr, "Could not start %s: %s\n", what, SDL_GetError());
}

// Detached grandchild: the shell helper is never waited for and leaves no zombie.
bool SpawnDetached(const std::string& program, const std::string& arg) {
  // The first child exits at once and is reaped below, so the wait is short; the grandchild is
  // then orphaned, and the system reaps it.
  const pid_t child = fork();
  if (child < 0) return false;
  if (child == 0) {
    if (fork() == 0) {
      setsid();
      const int devnull = open("/dev/null", O_RDWR);
      if (devnull >= 0) {
        dup2(devnull, STDIN_FILENO);
        dup2(devnull, STDOUT_FILENO);
        dup2(devnull, STDERR_FILENO);
      }
      execlp(program.c_str(), program.c_str(), arg.c_str(), static_cast<char*>(nullptr));
      // Reached only when execlp fails. _exit skips the exit handlers and stdio buffers copied
      // from the game, which would otherwise run or be written twice.
      _exit(127);
    }
    _exit(0);
  }
  int status = 0;
  waitpid(child, &status, 0);
  return true;
}

}  // namespace

TSystemSeam SystemSeam;

void StartPlatform() {
  if (Started) return;
  Started = true;
  // Set before the joystick subsystem starts; it lets joystick events arrive while the window
  // lacks focus.
  SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
  if (SDL_Init(SDL_INIT_EVENTS | SDL_INIT_TIMER) != 0)
    std::fprintf(stderr, "Could not start SDL: %s\n", SDL_GetError());
  StartSubsystem(SDL_INIT_VIDEO, "the display");
  StartSubsystem(SDL_INIT_AUDIO, "audio");
  StartSubsystem(SDL_INIT_JOYSTICK, "joysticks");
  const int imageFlags = IMG_INIT_PNG | IMG_INIT_JPG;
  ImageLoaderStarted = (IMG_Init(imageFlags) & imageFlags) == imageFlags;
  if (!ImageLoaderStarted)
    std::fprintf(stderr, "Could not start the image loader: %s\n", IMG_GetError());
  FontLoaderStarted = TTF_Init() == 0;
  if (!FontLoaderStarted)
    std::fprintf(stderr, "Could not start the font loader: %s\n", TTF_GetError());
  StartInput();
}

void StopPlatform() {
  if (!Started) return;
  // Input stops first, while SDL is still up, and the loaders built on SDL quit before it does.
  StopInput();
  if (FontLoaderStarted) TTF_Quit();
  if (ImageLoaderStarted) IMG_Quit();
  FontLoaderStarted = ImageLoaderStarted = false;
  SDL_Quit();
  Started = false;
}

void PrintLine(const std::string& text) {
  std::fwrite(text.data(), 1, text.size(), stdout);
  std::fputc('\n', stdout);
  std::fflush(stdout);
}

void DebugLogHook(const std::string& text) {
  if (SystemSeam.recordDebug) SystemSeam.debugLines.push_back(text);
  std::fprintf(stderr, "%s\n", text.c_str());
}

void EndProgram(int32_t code) {
  // Unwinds to whoever catches TEndProgram, so the destructors of the callers' locals run on the
  // way, which exit() would skip.
  throw TEndProgram{code};
}

bool OpenUrlInShell(const std::string& path) {
  if (PathKindOf(path) != 1) return false;
  std::error_code ec;
  const auto full = std::filesystem::absolute(ResolvePath(path), ec);
  if (ec) return false;
  const std::string url = "file:" + full.string();
  // Recording comes after the path checks, so a refused path returns false and leaves no record.
  if (SystemSeam.recordShell) {
    SystemSeam.shellOpens.push_back(url);
    return true;
  }
  return SpawnDetached("xdg-open", url);
}
