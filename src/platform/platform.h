// The platform layer: drawing, input, audio, timing, files and streams, strings, random numbers
// and object lists, over SDL2. Game code reaches the machine only through this header.
//
// Everything runs on the program's one thread. Window-system events are read whenever input is
// read, at every tick wait and at every present; a close request of the window is handed to the
// handler the program registers (SetWindowCloseHandler) at the next frame boundary.
#pragma once

#include "platform/audio.h"
#include "platform/draw.h"
#include "platform/files.h"
#include "platform/input.h"
#include "platform/object_list.h"
#include "platform/system.h"
#include "platform/timer.h"
#include "platform/util.h"
