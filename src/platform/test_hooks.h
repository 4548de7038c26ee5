// Switches that let tests run the platform without a person in front of it: a virtual clock,
// input injected as real window-system events, a fixed random generator, a recorded shell and
// forced start-up failures. They are the test library's (platform_testing, built from
// src/platform/testing), which tests, testkit and the benchmarks link and the shipped game does
// not; they reach the platform through platform/seam.h.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/records.h"

// Makes OpenGL draw the frames itself at the next display opening, even where it rasterises on
// the CPU and the software renderer would draw them for it.
void ForceGpuDrawing(bool on);
// Takes a GPU to be present or absent whatever the machine's device files say (empty: they decide).
void AssumeGpu(std::optional<bool> present);
// GL_RENDERER of the last OpenGL renderer the display created ("" when it made none).
std::string LastOpenGlRenderer();

// The window's own pixels (0xRRGGBB) as the last present left them, and its size; empty where
// the renderer presents through OpenGL and the window has no pixels to read.
std::vector<uint32_t> ReadWindowPixels(int32_t& width, int32_t& height);
// Resizes the window as a person dragging its edge does.
void ResizeWindow(int32_t width, int32_t height);

// With the virtual clock nothing sleeps: SleepMs(n) advances it by n and a tick wait advances it
// to the timer's next tick (25 ms at 40 Hz when nothing else moved it).
void UseVirtualClock(bool on);
void SetVirtualClock(uint32_t ms);

// Runs at every frame boundary (each tick wait, and each present not preceded by a wait), before
// pending events are read, so that what it injects arrives in that frame.
void SetFrameBoundaryHook(std::function<void()> hook);
// Number of frame boundaries passed since start (or since the last reset).
int32_t FrameBoundaryCount();
void ResetFrameBoundaryCount();

// Injected input, queued as window-system events and read like real ones.
void InjectKeyDown(int32_t virtualKey);
void InjectKeyUp(int32_t virtualKey);
void InjectText(const std::string& text);
void InjectMouseMove(int32_t logicalX, int32_t logicalY);
void InjectMouseButton(int32_t button, bool down);
void InjectWindowClose();
void InjectFocus(bool gained);
// A virtual joystick with two axes and 32 buttons; returns its port or -1.
int32_t AttachVirtualJoystick();
void DetachVirtualJoysticks();
void SetVirtualJoystickAxis(int32_t port, int32_t axis, int16_t value);
void SetVirtualJoystickButton(int32_t port, int32_t button, bool down);
// Forgets every held key, hit, typed key and button, and gives the window the focus.
void ResetInputState();

// Records every key, mouse, focus and close event read, one text line each, by the frame it was
// read in (frames counted as the harness counts them: 1 + the frame boundaries passed). A
// recording played back through the harness's script repeats the session; joysticks are not
// recorded.
void RecordInput(bool on);
std::string RecordedInput();

// Replaces the generator with a source of 32-bit values (empty restores it).
void SetRandomSource(std::function<uint32_t()> source);
// Makes SeedRandom ignore its argument and use this seed (empty restores it).
void ForceRandomSeed(std::optional<int32_t> seed);

// The shell is never started while recording is on; the paths asked for are kept instead.
void RecordShellOpens(bool on);
const std::vector<std::string>& RecordedShellOpens();

// Captures DebugLogHook lines while on.
void RecordDebugLog(bool on);
const std::vector<std::string>& RecordedDebugLog();

// Records every cue, play, pause and stop of a live channel while on; turning it on or off clears
// the record.
void RecordSounds(bool on);
const std::vector<TSoundEvent>& RecordedSounds();
void ClearRecordedSounds();

// Makes the music library report that it cannot start.
void ForceMusicInitFailure(bool fail);

// Calls of OpenGraphicsMode since start, and whether the window is full screen now, for tests
// of a mode switch.
int32_t GraphicsModeOpenCount();
bool DisplayFullScreen();

// Number of windows the window system has open, for tests that a start-up opened none.
int32_t OpenWindowCount();
