// Game core: the services every other subsystem stands on.
//
// - Resources: every image, strip and sound registered by name and group at start-up (the
//   catalogue), loaded a group at a time behind the loading screen, looked up by name.
// - The media pack: images and maps not present as loose files come from "media/media.pak".
// - Sound and music: effects on at most 16 channels, the menu theme and the game tracks.
// - Colour ramps: the shared tints every coloured draw goes through.
// - Texts: the numbered string table and the speech phrases.
// - Settings: the one live settings object the menu edits, with "config.cfg" and "save.dat".
// - Scores: the two tables of the best results and "scores.dat".
// - Screen pictures: F12 and F11 save BMP files into "Snapshot/".
// - The game clock and frame pacing.
//
// Everything runs on the program's one thread. Per frame, loops call UpdateMusic and
// HandleScreenshotKeys; everything else runs when asked.
#pragma once

#include "platform/platform.h"

#include "core/clock.h"
#include "core/colour_ramp.h"
#include "core/pack.h"
#include "core/resource_catalogue.h"
#include "core/resources.h"
#include "core/scores.h"
#include "core/screen_pictures.h"
#include "core/settings.h"
#include "core/sound.h"
#include "core/texts.h"
