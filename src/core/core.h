// Game core: clock, resources, sound and music, colours, texts, settings and score files.
#pragma once

#include "platform/platform.h"
