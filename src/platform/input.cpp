/*
 * Turns SDL events into key, mouse, joystick and focus state that the program polls. The state
 * queries first drain the event queue through PumpEvents, and Handle passes each event to the code
 * that updates the shared State and, when asked, adds a line to the recording. Hit counts and
 * typed keys are emptied by reading them, while held keys and positions stay. RunFrameBoundary
 * counts frames, runs the test hook and calls the close handler once; OnFramePresented runs it
 * only if no boundary came since the last present.
 */
#include "platform/input.h"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <string>
#include <utility>

#include "platform/input_internal.h"
#include "platform/seam.h"

namespace {

// Order matters for looking up a scancode by virtual key, where the first row wins. A third value
// of 0 means there is no second key to change.
constexpr TKeyMapping KeyTable[] = {
    {4, 65, 0},     {5, 66, 0},     {6, 67, 0},     {7, 68, 0},   {8, 69, 0},     {9, 70, 0},
    {10, 71, 0},    {11, 72, 0},    {12, 73, 0},    {13, 74, 0},  {14, 75, 0},    {15, 76, 0},
    {16, 77, 0},    {17, 78, 0},    {18, 79, 0},    {19, 80, 0},  {20, 81, 0},    {21, 82, 0},
    {22, 83, 0},    {23, 84, 0},    {24, 85, 0},    {25, 86, 0},  {26, 87, 0},    {27, 88, 0},
    {28, 89, 0},    {29, 90, 0},    {30, 49, 0},    {31, 50, 0},  {32, 51, 0},    {33, 52, 0},
    {34, 53, 0},    {35, 54, 0},    {36, 55, 0},    {37, 56, 0},  {38, 57, 0},    {39, 48, 0},
    {40, 13, 0},    {41, 27, 0},    {42, 8, 0},     {43, 9, 0},   {44, 32, 0},    {45, 189, 0},
    {46, 187, 0},   {47, 219, 0},   {48, 221, 0},   {49, 220, 0}, {51, 186, 0},   {52, 222, 0},
    {53, 192, 0},   {54, 188, 0},   {55, 190, 0},   {56, 191, 0}, {57, 20, 0},    {58, 112, 0},
    {59, 113, 0},   {60, 114, 0},   {61, 115, 0},   {62, 116, 0}, {63, 117, 0},   {64, 118, 0},
    {65, 119, 0},   {66, 120, 0},   {67, 121, 0},   {68, 122, 0}, {69, 123, 0},   {70, 44, 0},
    {71, 145, 0},   {72, 19, 0},    {73, 45, 0},    {74, 36, 0},  {75, 33, 0},    {76, 46, 0},
    {77, 35, 0},    {78, 34, 0},    {79, 39, 0},    {80, 37, 0},  {81, 40, 0},    {82, 38, 0},
    {83, 144, 0},   {84, 111, 0},   {85, 106, 0},   {86, 109, 0}, {87, 107, 0},   {88, 13, 0},
    {89, 97, 0},    {90, 98, 0},    {91, 99, 0},    {92, 100, 0}, {93, 101, 0},   {94, 102, 0},
    {95, 103, 0},   {96, 104, 0},   {97, 105, 0},   {98, 96, 0},  {99, 110, 0},   {100, 226, 0},
    {224, 17, 162}, {225, 16, 160}, {226, 18, 164}, {227, 91, 0}, {228, 17, 163}, {229, 16, 161},
    {230, 18, 165}, {231, 92, 0},
};

// Keeps the list bounded when nobody takes the typed keys; presses beyond it still count as held
// and hit.
constexpr size_t TypedLimit = 256;

// Short names for the state and the ports of input_internal.h, which the test library reaches.
TInputState& State = InputState;
std::vector<SDL_Joystick*>& Ports = JoystickPorts;
std::function<void()> CloseHandler;
TWindowToLogical ToLogical;
TLogicalWarp Warp;

// Lines carry the number of the coming boundary: with 4 counted so far, a press is written as "5
// key 65 down".
void Record(const std::string& what) {
  if (InputSeam.recordInput)
    InputSeam.recorded += std::to_string(InputSeam.boundaries + 1) + " " + what + "\n";
}

const TKeyMapping* MappingOfScancode(int32_t scancode) {
  for (const auto& m : KeyTable)
    if (m.scancode == scancode) return &m;
  return nullptr;
}

// Held is a count because several physical keys can share one virtual key. Scancodes 40 and 88
// both give 13: with both down it is 2, and releasing one leaves 1, still held. Out-of-range keys
// are ignored, which also covers an alsoVirtualKey of 0.
void ChangeHeld(int32_t vk, bool down) {
  if (vk <= 0 || vk >= KeyCount) return;
  if (down) {
    ++State.held[vk];
    ++State.hits[vk];
  } else if (State.held[vk] > 0) {
    // Never goes below zero: after ClearKeyStates, the release of a key that was down arrives with
    // the count already at 0.
    --State.held[vk];
  }
}

void OnKey(const SDL_KeyboardEvent& e, bool down) {
  // A repeat has no release of its own, so counting it would leave the key held for good.
  if (down && e.repeat) return;
  const TKeyMapping* m = MappingOfScancode(e.keysym.scancode);
  if (!m) return;
  Record("key " + std::to_string(m->virtualKey) + (down ? " down" : " up"));
  ChangeHeld(m->virtualKey, down);
  ChangeHeld(m->alsoVirtualKey, down);
  // Only the main virtual key is listed, so scancode 224 adds 17 but not 162.
  if (down && State.typed.size() < TypedLimit) State.typed.push_back(m->virtualKey);
}

// SDL numbers the middle button 2 and the right one 3; here they are the other way round. A number
// that does not fit gives 0, which Handle drops.
int32_t OurButton(Uint8 sdlButton) {
  switch (sdlButton) {
    case SDL_BUTTON_LEFT:
      return 1;
    case SDL_BUTTON_RIGHT:
      return 2;
    case SDL_BUTTON_MIDDLE:
      return 3;
    default:
      return sdlButton < ButtonCount ? sdlButton : 0;
  }
}

// Window positions are mapped to logical ones; logical ones are taken as they are. The recording
// holds the mapped position.
void MoveMouse(int32_t x, int32_t y, bool logical) {
  if (!logical && ToLogical) ToLogical(x, y, &x, &y);
  State.mouseX = x;
  State.mouseY = y;
  Record("mouse " + std::to_string(x) + " " + std::to_string(y));
}

}  // namespace

TInputSeam InputSeam;
TInputState InputState;
std::vector<SDL_Joystick*> JoystickPorts;

// StartInput and a device-added event can both name the same stick, so its instance id is compared
// first to keep it from taking two ports.
void OpenJoystick(int deviceIndex) {
  const SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(deviceIndex);
  for (SDL_Joystick* j : Ports)
    if (SDL_JoystickInstanceID(j) == id) return;
  if (SDL_Joystick* j = SDL_JoystickOpen(deviceIndex)) Ports.push_back(j);
}

// Later sticks move down one port: after port 1 of three is removed, the former port 2 answers as
// port 1.
void CloseJoystick(SDL_JoystickID id) {
  for (auto it = Ports.begin(); it != Ports.end(); ++it) {
    if (SDL_JoystickInstanceID(*it) == id) {
      SDL_JoystickClose(*it);
      Ports.erase(it);
      return;
    }
  }
}

namespace {

void OnWindowEvent(const SDL_WindowEvent& e) {
  switch (e.event) {
    case SDL_WINDOWEVENT_FOCUS_LOST:
      State.focus = false;
      Record("focus 0");
      break;
    case SDL_WINDOWEVENT_FOCUS_GAINED:
      State.focus = true;
      Record("focus 1");
      break;
    case SDL_WINDOWEVENT_CLOSE:
      // One close can arrive both as this event and as SDL_QUIT; it is recorded once.
      if (!State.closeRequested) Record("close");
      State.closeRequested = true;
      break;
    default:
      break;
  }
}

void Handle(const SDL_Event& e) {
  switch (e.type) {
    case SDL_KEYDOWN:
      OnKey(e.key, true);
      break;
    case SDL_KEYUP:
      OnKey(e.key, false);
      break;
    case SDL_MOUSEMOTION:
      MoveMouse(e.motion.x, e.motion.y, e.motion.which == InjectedMouse);
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      const int32_t b = OurButton(e.button.button);
      if (b <= 0) break;
      const bool down = e.type == SDL_MOUSEBUTTONDOWN;
      // Compared with the old state, so it must come before buttonHeld is set; a second press
      // without a release adds no hit.
      if (down && !State.buttonHeld[b]) ++State.buttonHits[b];
      Record("button " + std::to_string(b) + (down ? " down" : " up"));
      State.buttonHeld[b] = down;
      break;
    }
    case SDL_JOYDEVICEADDED:
      // For an added device SDL gives a device index, for a removed one an instance id, hence the
      // different parameters.
      OpenJoystick(e.jdevice.which);
      break;
    case SDL_JOYDEVICEREMOVED:
      CloseJoystick(e.jdevice.which);
      break;
    case SDL_WINDOWEVENT:
      OnWindowEvent(e.window);
      break;
    case SDL_QUIT:
      if (!State.closeRequested) Record("close");
      State.closeRequested = true;
      break;
    default:
      break;
  }
}

// Pumps first, because pending events can open or close ports. For the same reason the pointer is
// good only until the next pump.
SDL_Joystick* Port(int32_t port) {
  PumpEvents();
  if (port < 0 || port >= static_cast<int32_t>(Ports.size())) return nullptr;
  return Ports[static_cast<size_t>(port)];
}

float Axis(int32_t port, int axis) {
  SDL_Joystick* j = Port(port);
  if (!j || SDL_JoystickNumAxes(j) <= axis) return 0;
  const Sint16 v = SDL_JoystickGetAxis(j, axis);
  // The raw range is -32768 to 32767, so each side has its own divisor and both ends reach exactly
  // -1 and 1.
  return v < 0 ? v / 32768.0f : v / 32767.0f;
}

}  // namespace

int32_t VirtualKeyOfScancode(int32_t scancode) {
  const TKeyMapping* m = MappingOfScancode(scancode);
  return m ? m->virtualKey : 0;
}

// The first matching row wins: 13 gives 40, not 88, and 17 gives 224, while 163 gives 228.
int32_t ScancodeOfVirtualKey(int32_t virtualKey) {
  for (const auto& m : KeyTable)
    if (m.virtualKey == virtualKey || m.alsoVirtualKey == virtualKey) return m.scancode;
  return 0;
}

void StartInput() {
  SDL_JoystickEventState(SDL_ENABLE);
  if (SDL_WasInit(SDL_INIT_JOYSTICK))
    for (int i = 0; i < SDL_NumJoysticks(); ++i) OpenJoystick(i);
}

// The pump must come before the closing loop, since it can still open a stick, and after the hook,
// so that events the hook queued are handled.
void StopInput() {
  if (InputSeam.onStop) InputSeam.onStop();
  PumpEvents();
  for (SDL_Joystick* j : Ports) SDL_JoystickClose(j);
  Ports.clear();
}

void SetMouseMapping(TWindowToLogical toLogical, TLogicalWarp warp) {
  ToLogical = std::move(toLogical);
  Warp = std::move(warp);
}

void PumpEvents() {
  if (!SDL_WasInit(SDL_INIT_EVENTS)) return;
  SDL_Event e;
  while (SDL_PollEvent(&e)) Handle(e);
}

// The hook runs before the pump, so events it queues take effect within this boundary.
void RunFrameBoundary() {
  ++InputSeam.boundaries;
  State.waitedSincePresent = true;
  if (InputSeam.boundaryHook) InputSeam.boundaryHook();
  PumpEvents();
  if (State.closeRequested && !State.closeHandled && CloseHandler) {
    // Set before the call, so a handler that reaches another boundary is not called again. Without
    // a handler it stays false, and one installed later is still told of the close.
    State.closeHandled = true;
    CloseHandler();
  }
}

// A program that runs its own boundary before presenting gets one per frame, not two; one that
// only presents gets its boundary here.
void OnFramePresented() {
  if (!State.waitedSincePresent)
    RunFrameBoundary();
  else
    PumpEvents();
  // Must come last, because RunFrameBoundary sets the flag to true.
  State.waitedSincePresent = false;
}

bool WindowCloseRequested() {
  PumpEvents();
  return State.closeRequested;
}

void SetWindowCloseHandler(std::function<void()> handler) {
  CloseHandler = std::move(handler);
}

bool IsKeyDown(int32_t virtualKey) {
  PumpEvents();
  if (virtualKey <= 0 || virtualKey >= KeyCount) return false;
  return State.held[virtualKey] > 0;
}

// Two presses since the last call give 2, and the next call gives 0.
int32_t KeyHitCount(int32_t virtualKey) {
  PumpEvents();
  if (virtualKey <= 0 || virtualKey >= KeyCount) return 0;
  return std::exchange(State.hits[virtualKey], 0);
}

std::vector<int32_t> TakeTypedKeys() {
  PumpEvents();
  return std::exchange(State.typed, {});
}

// Pumps first so that presses still in the queue are wiped too. Mouse state is left alone.
void ClearKeyStates() {
  PumpEvents();
  State.held.fill(0);
  State.hits.fill(0);
  State.typed.clear();
}

int32_t MousePosX() {
  PumpEvents();
  return State.mouseX;
}

int32_t MousePosY() {
  PumpEvents();
  return State.mouseY;
}

bool IsMouseDown(int32_t button) {
  PumpEvents();
  return button > 0 && button < ButtonCount && State.buttonHeld[button];
}

int32_t MouseHitCount(int32_t button) {
  PumpEvents();
  if (button <= 0 || button >= ButtonCount) return 0;
  return std::exchange(State.buttonHits[button], 0);
}

// Older motion events are handled first; left in the queue, they would overwrite the new position.
void SetMousePosition(int32_t x, int32_t y) {
  PumpEvents();
  State.mouseX = x;
  State.mouseY = y;
  if (Warp) Warp(x, y);
}

void HideMouseCursor() {
  if (SDL_WasInit(SDL_INIT_VIDEO)) SDL_ShowCursor(SDL_DISABLE);
}

void ShowMouseCursor() {
  if (SDL_WasInit(SDL_INIT_VIDEO)) SDL_ShowCursor(SDL_ENABLE);
}

int32_t JoystickCount() {
  PumpEvents();
  return static_cast<int32_t>(Ports.size());
}

float JoystickAxisX(int32_t port) {
  return Axis(port, 0);
}
float JoystickAxisY(int32_t port) {
  return Axis(port, 1);
}

// Buttons count from 0, unlike mouse buttons, which start at 1.
bool JoystickButtonDown(int32_t port, int32_t button) {
  SDL_Joystick* j = Port(port);
  if (!j || button < 0 || button >= SDL_JoystickNumButtons(j)) return false;
  return SDL_JoystickGetButton(j, button) != 0;
}

bool GetFocus() {
  PumpEvents();
  return State.focus;
}
