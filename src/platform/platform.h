// The platform layer: drawing, input, audio, timing, files and streams, strings, random numbers
// and object lists, over SDL2. Game code reaches the machine only through this header.
#pragma once

#include "platform/object_list.h"
