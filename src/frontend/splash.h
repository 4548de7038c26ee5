// The fading splash pictures of the start-up.
#pragma once

#include <cstdint>
#include <string>

#include "platform/platform.h"

// Fades the image in on the clear colour (r, g, b), holds it about three seconds and fades it out;
// any key, joystick press or mouse click (or a close of the window) cuts it short. A Null image
// is skipped. Leaves alpha 1, scale 1 and a black clear colour.
void ShowSplash(const Image& image, int32_t r, int32_t g, int32_t b);

// Input tests and text drawing shared by the front end's screens.
int32_t JoyButtonHit(int32_t edge, int32_t port);
int32_t JoyUpHit(int32_t edge, int32_t port);
int32_t JoyDownHit(int32_t edge, int32_t port);
int32_t JoyLeftHit(int32_t edge, int32_t port);
int32_t JoyRightHit(int32_t edge, int32_t port);
void JoyRearm(int32_t port);
// 1 when a joystick press of port 0 or a held key came.
int32_t AnyInputHit();
void DrawTextShadowed(const std::string& text, int32_t x, int32_t y, int32_t keepAlpha);
