// Start-up steps, shutdown steps and clock services whose owning subsystem is not built yet.
// Each is a no-op (or the plain platform call) that the owning subsystem replaces by its own
// function; the calls in startup.cpp and clock.cpp then move to that subsystem's header.
#pragma once

#include <cstdint>
#include <string>

#include "platform/platform.h"

// World: the alarm sign and the time-stop timer.
void CreateBaseAlarm();
void CreateTimeStopTimer();
// Front end.
void CreateCursor();
void SetJoystickFlags(int32_t joystickCount);
void JoyRearm(int32_t port);
void ShowSplash(const Image& image, int32_t r, int32_t g, int32_t b);
void CreateFrontEndSingletons();
// Until the main menu exists: shows the menu backdrop (or the title on a dark screen) until Esc
// or a close of the window.
void RunMainMenu();
