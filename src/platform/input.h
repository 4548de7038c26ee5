// Polled input: keys by Windows virtual-key code, the mouse in the 1024 x 768 logical screen,
// joysticks by port, and the window's focus. Window-system events are read in arrival order
// whenever input is read, at every tick wait and at every present.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

// Virtual-key codes the game names.
inline constexpr int32_t VkBackspace = 8;
inline constexpr int32_t VkTab = 9;
inline constexpr int32_t VkEnter = 13;
inline constexpr int32_t VkShift = 16;
inline constexpr int32_t VkControl = 17;
inline constexpr int32_t VkEscape = 27;
inline constexpr int32_t VkSpace = 32;
inline constexpr int32_t VkLeft = 37;
inline constexpr int32_t VkUp = 38;
inline constexpr int32_t VkRight = 39;
inline constexpr int32_t VkDown = 40;
inline constexpr int32_t VkF1 = 112;
inline constexpr int32_t VkF11 = 122;
inline constexpr int32_t VkF12 = 123;

// The virtual-key codes of a keyboard scancode (second is 0 when there is only one), for
// tests and for turning injected keys back into scancodes.
struct TKeyMapping {
  int32_t scancode;
  int32_t virtualKey;
  int32_t alsoVirtualKey;
};
int32_t VirtualKeyOfScancode(int32_t scancode);
int32_t ScancodeOfVirtualKey(int32_t virtualKey);

// Held now (after ClearKeyStates a key counts again only after a fresh press). Code 0 only reads
// pending events.
bool IsKeyDown(int32_t virtualKey);
// Presses since the last call for this key or the last ClearKeyStates.
int32_t KeyHitCount(int32_t virtualKey);
// Every key pressed since the last call or ClearKeyStates, in the order it was pressed.
std::vector<int32_t> TakeTypedKeys();
void ClearKeyStates();

// Buttons: 1 left, 2 right, 3 middle.
int32_t MousePosX();
int32_t MousePosY();
bool IsMouseDown(int32_t button);
int32_t MouseHitCount(int32_t button);
void SetMousePosition(int32_t x, int32_t y);
void HideMouseCursor();
void ShowMouseCursor();

int32_t JoystickCount();
// -1.0 .. +1.0, both ends reached exactly; 0 for a port with no joystick.
float JoystickAxisX(int32_t port);
float JoystickAxisY(int32_t port);
// Buttons count from 0.
bool JoystickButtonDown(int32_t port, int32_t button);

// Whether the game's window has the keyboard focus.
bool GetFocus();

void PumpEvents();
// Called by the present: a frame boundary unless the frame already waited on a tick.
void OnFramePresented();
// A frame boundary: test hooks run, events are read, and a pending close request goes to the
// close handler. Tick waits call it.
void RunFrameBoundary();

// The window's close button (or the desktop's quit) was used.
bool WindowCloseRequested();
// Runs at the next frame boundary after a close request, once; the game ends from it.
void SetWindowCloseHandler(std::function<void()> handler);
