// The input switches of platform/test_hooks.h: events injected as the window system would send
// them, virtual joysticks, the frame boundary hook and the input recorder.
#include <SDL.h>

#include <string>
#include <vector>

#include "platform/input.h"
#include "platform/input_internal.h"
#include "platform/seam.h"
#include "platform/test_hooks.h"

namespace {

// Instance ids of the attached sticks. SDL's device indexes shift when a device leaves, while
// these ids stay the same.
std::vector<SDL_JoystickID> VirtualSticks;

// Buttons 2 and 3 swap meaning on the way: here 2 is right and 3 is middle, while SDL numbers
// middle 2 and right 3.
Uint8 SdlButton(int32_t button) {
  switch (button) {
    case 1:
      return SDL_BUTTON_LEFT;
    case 2:
      return SDL_BUTTON_RIGHT;
    case 3:
      return SDL_BUTTON_MIDDLE;
    default:
      return static_cast<Uint8>(button);
  }
}

void PushKey(int32_t virtualKey, bool down) {
  const int32_t scancode = ScancodeOfVirtualKey(virtualKey);
  // Scancode 0 is SDL's unknown key, so a virtual key without a counterpart injects nothing.
  if (scancode == 0) return;
  // Zeroing the event leaves the repeat field at 0, so a second key down without a key up between
  // still arrives as a fresh press.
  SDL_Event e{};
  e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
  e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
  e.key.keysym.scancode = static_cast<SDL_Scancode>(scancode);
  e.key.keysym.sym = SDL_GetKeyFromScancode(e.key.keysym.scancode);
  SDL_PushEvent(&e);
}

void PushWindowEvent(Uint8 what) {
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.event = what;
  SDL_PushEvent(&e);
}

}  // namespace

void SetFrameBoundaryHook(std::function<void()> hook) {
  InputSeam.boundaryHook = std::move(hook);
}
int32_t FrameBoundaryCount() {
  return InputSeam.boundaries;
}
void ResetFrameBoundaryCount() {
  InputSeam.boundaries = 0;
}

void InjectKeyDown(int32_t virtualKey) {
  PushKey(virtualKey, true);
}
void InjectKeyUp(int32_t virtualKey) {
  PushKey(virtualKey, false);
}

void InjectText(const std::string& text) {
  SDL_Event e{};
  e.type = SDL_TEXTINPUT;
  // The event holds a fixed buffer and the copy is cut to fit it with its terminator, so long text
  // needs several calls, split between characters.
  SDL_strlcpy(e.text.text, text.c_str(), sizeof e.text.text);
  SDL_PushEvent(&e);
}

void InjectMouseMove(int32_t logicalX, int32_t logicalY) {
  SDL_Event e{};
  e.type = SDL_MOUSEMOTION;
  // The mouse id marks the event as injected; the logical coordinates go in unscaled.
  e.motion.which = InjectedMouse;
  e.motion.x = logicalX;
  e.motion.y = logicalY;
  SDL_PushEvent(&e);
}

void InjectMouseButton(int32_t button, bool down) {
  SDL_Event e{};
  e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
  e.button.which = InjectedMouse;
  e.button.button = SdlButton(button);
  e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
  SDL_PushEvent(&e);
}

void InjectWindowClose() {
  PushWindowEvent(SDL_WINDOWEVENT_CLOSE);
}

void InjectFocus(bool gained) {
  PushWindowEvent(gained ? SDL_WINDOWEVENT_FOCUS_GAINED : SDL_WINDOWEVENT_FOCUS_LOST);
}

int32_t AttachVirtualJoystick() {
  if (!SDL_WasInit(SDL_INIT_JOYSTICK)) return -1;
  const int device = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, 2, 32, 0);
  if (device < 0) return -1;
  // Set only once a stick exists, this gives the platform's stop the way to detach it.
  InputSeam.onStop = DetachVirtualJoysticks;
  // Three numberings meet here: the device index, good only until the device list changes, the
  // lasting instance id, and the port, which is a position in JoystickPorts.
  VirtualSticks.push_back(SDL_JoystickGetDeviceInstanceID(device));
  OpenJoystick(device);
  PumpEvents();
  for (size_t i = 0; i < JoystickPorts.size(); ++i)
    if (SDL_JoystickInstanceID(JoystickPorts[i]) == VirtualSticks.back())
      return static_cast<int32_t>(i);
  // The stick is attached but has no port. Its id stays in VirtualSticks, so
  // DetachVirtualJoysticks still removes it.
  return -1;
}

void DetachVirtualJoysticks() {
  // The stick is closed before it is detached, and its index is looked up afresh for each id: with
  // sticks at 0 and 1, detaching the first moves the second to 0.
  for (SDL_JoystickID id : VirtualSticks) {
    CloseJoystick(id);
    for (int i = 0; i < SDL_NumJoysticks(); ++i) {
      if (SDL_JoystickGetDeviceInstanceID(i) == id) {
        SDL_JoystickDetachVirtual(i);
        break;
      }
    }
  }
  VirtualSticks.clear();
  PumpEvents();
}

void SetVirtualJoystickAxis(int32_t port, int32_t axis, int16_t value) {
  // Unknown ports are ignored, including the -1 of a failed attach.
  if (port < 0 || port >= static_cast<int32_t>(JoystickPorts.size())) return;
  // SDL applies the value at its next joystick update, which reading events brings about, so it is
  // not visible at once.
  SDL_JoystickSetVirtualAxis(JoystickPorts[static_cast<size_t>(port)], axis, value);
}

void SetVirtualJoystickButton(int32_t port, int32_t button, bool down) {
  if (port < 0 || port >= static_cast<int32_t>(JoystickPorts.size())) return;
  SDL_JoystickSetVirtualButton(JoystickPorts[static_cast<size_t>(port)], button, down ? 1 : 0);
}

void ResetInputState() {
  // Events still queued are read first and then wiped with the rest; in the other order they would
  // land in the fresh state.
  PumpEvents();
  InputState = TInputState{};
}

void RecordInput(bool on) {
  InputSeam.recordInput = on;
  // Switching off clears the record too, so read RecordedInput before that.
  InputSeam.recorded.clear();
}

std::string RecordedInput() {
  return InputSeam.recorded;
}
