/*
 * Turns the raw state of two joystick ports into presses that menus can poll. Every direction and
 * button test passes through EdgeTest, where edge 0 asks whether the input is held now and another
 * value asks for one hit per press. Such a hit clears the port's entry in JoystickReady, which its
 * buttons and all four directions share. The port then stays silent until JoyRearm finds it at
 * rest, so a loop that polls must also call JoyRearm.
 */
#include "frontend/frontend.h"

std::array<int32_t, 2> JoystickReady = {1, 1};

namespace {

constexpr int32_t JoystickButtons = 32;
constexpr float CentreZone = 0.1f;

bool ValidPort(int32_t port) {
  return port == 0 || port == 1;
}

bool AnyButtonHeld(int32_t port) {
  for (int32_t button = 0; button < JoystickButtons; ++button) {
    if (JoystickButtonDown(port, button)) return true;
  }
  return false;
}

template <class Condition>
int32_t EdgeTest(int32_t edge, int32_t port, Condition condition) {
  // Joystick1Present gates both ports, and the port check keeps the index into JoystickReady
  // within its two entries.
  if (Joystick1Present == 0 || !ValidPort(port)) return 0;
  if (edge == 0) return condition() ? 1 : 0;
  if (JoystickReady[static_cast<size_t>(port)] == 0 || !condition()) return 0;
  JoystickReady[static_cast<size_t>(port)] = 0;
  return 1;
}

}  // namespace

void SetJoystickFlags(int32_t joystickCount) {
  Joystick1Present = joystickCount >= 1 ? 1 : 0;
  Joystick2Enabled = joystickCount >= 2 ? 1 : 0;
  JoystickReady = {1, 1};
  FrontEndHooks.joyRearm = JoyRearm;
  // The hooks take port before edge, the functions here edge before port, so each wrapper swaps
  // them.
  FrontEndHooks.joyUp = [](int32_t port, int32_t edge) { return JoyUpHit(edge, port) != 0; };
  FrontEndHooks.joyDown = [](int32_t port, int32_t edge) { return JoyDownHit(edge, port) != 0; };
  FrontEndHooks.joyLeft = [](int32_t port, int32_t edge) { return JoyLeftHit(edge, port) != 0; };
  FrontEndHooks.joyRight = [](int32_t port, int32_t edge) { return JoyRightHit(edge, port) != 0; };
  FrontEndHooks.joyButton = [](int32_t port, int32_t edge) {
    return JoyButtonHit(edge, port) != 0;
  };
}

int32_t JoyButtonHit(int32_t edge, int32_t port) {
  return EdgeTest(edge, port, [port] { return AnyButtonHeld(port); });
}

// Only an exact end of an axis counts, so a stick resting near the end never fires.
int32_t JoyDownHit(int32_t edge, int32_t port) {
  return EdgeTest(edge, port, [port] { return JoystickAxisY(port) == 1.0f; });
}

int32_t JoyUpHit(int32_t edge, int32_t port) {
  return EdgeTest(edge, port, [port] { return JoystickAxisY(port) == -1.0f; });
}

int32_t JoyLeftHit(int32_t edge, int32_t port) {
  return EdgeTest(edge, port, [port] { return JoystickAxisX(port) == -1.0f; });
}

int32_t JoyRightHit(int32_t edge, int32_t port) {
  return EdgeTest(edge, port, [port] { return JoystickAxisX(port) == 1.0f; });
}

void JoyRearm(int32_t port) {
  if (!ValidPort(port)) return;
  // Edge 0 looks at held buttons without touching the flag. An axis at 0.05 counts as centred, one
  // at 0.2 does not.
  if (AbsReal(JoystickAxisY(port)) < CentreZone && AbsReal(JoystickAxisX(port)) < CentreZone &&
      JoyButtonHit(0, port) == 0) {
    JoystickReady[static_cast<size_t>(port)] = 1;
  }
}

int32_t AnyInputHit() {
  // These tests spend the port's flag, while the keys below are tested as held and count on every
  // call.
  if (JoyButtonHit(1, 0) != 0 || JoyUpHit(1, 0) != 0 || JoyDownHit(1, 0) != 0 ||
      JoyLeftHit(1, 0) != 0 || JoyRightHit(1, 0) != 0) {
    return 1;
  }
  for (int32_t key = 1; key <= 191; ++key) {
    if (IsKeyDown(key)) return 1;
  }
  return 0;
}
