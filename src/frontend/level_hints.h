// What the level shows to a new player: the controls hint over the first frames of a level 1 and
// the intro that points out the enemy tanks on chapter 1, level 1. The level calls both through
// FrontEndHooks.
#pragma once

#include <cstdint>

class TLevel;

// Darkens the scene and shows the keys and the players' tanks at ControlsHintAlpha; the first
// input of any kind starts its fade (0.01 a frame). Does nothing once the alpha is 0.
void DrawControlsHint();
// On chapter 1, level 1, once LevelStartCounter has passed 40: darkens the running level, marks
// the enemy tanks and the player's tank, and waits for any input. Runs at most once a level.
void ShowFirstLevelIntro(TLevel& level);
// Hands both to the level (start-up).
void RegisterLevelHintHooks();
