// The fading splash pictures of the start-up.
#pragma once

#include <cstdint>

#include "platform/platform.h"

// Fades the image in on the clear colour (r, g, b), holds it about three seconds and fades it out;
// any key, joystick press or mouse click (or a close of the window) cuts it short. A Null image
// is skipped. Leaves alpha 1, scale 1 and a black clear colour.
void ShowSplash(const Image& image, int32_t r, int32_t g, int32_t b);
