// An SDL_RWops over one of our streams, for the image, font and sound loaders. The RWops keeps the
// stream alive until it is closed. Only platform .cpp files include this.
#pragma once

#include <SDL.h>

#include "platform/files.h"

SDL_RWops* StreamToRWops(const StreamPtr& stream);
