// What the program's start-up makes before the first level, without the menus: the mixer (for
// the sound effects), strings, presets, alarm, time-stop timer, the resource catalogue with the
// menu, tank and game groups loaded, the speech lines and the path finder. Shared by the whole
// level tests and the benchmarks; the current folder must see the game's Media and Speech.
#pragma once

void LoadProgramState();
