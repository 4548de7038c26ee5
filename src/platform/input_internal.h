// Input plumbing shared by the platform's own files and the test library.
#pragma once

#include <SDL.h>

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

void StartInput();
void StopInput();

// Window pixels to the logical 1024 x 768 screen and back; the display sets these when it opens
// a window whose size differs from the logical screen. Without them positions pass unchanged.
using TWindowToLogical = std::function<void(int32_t wx, int32_t wy, int32_t* lx, int32_t* ly)>;
using TLogicalWarp = std::function<void(int32_t lx, int32_t ly)>;
void SetMouseMapping(TWindowToLogical toLogical, TLogicalWarp warp);

constexpr int32_t KeyCount = 256;
constexpr int32_t ButtonCount = 8;
// Marks injected mouse motion, whose position is already logical.
constexpr Uint32 InjectedMouse = 0x4B56;

// What the events read so far left: keys, buttons, the mouse, focus and a close.
struct TInputState {
  std::array<int32_t, KeyCount> held{};
  std::array<int32_t, KeyCount> hits{};
  std::vector<int32_t> typed;
  std::array<bool, ButtonCount> buttonHeld{};
  std::array<int32_t, ButtonCount> buttonHits{};
  int32_t mouseX = 0;
  int32_t mouseY = 0;
  bool focus = true;
  bool closeRequested = false;
  bool closeHandled = false;
  bool waitedSincePresent = false;
};
extern TInputState InputState;

// The joysticks open, by port; opening a device already open does nothing.
extern std::vector<SDL_Joystick*> JoystickPorts;
void OpenJoystick(int deviceIndex);
void CloseJoystick(SDL_JoystickID id);
