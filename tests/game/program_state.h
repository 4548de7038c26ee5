// What the program's start-up makes before the first level, without the menus: the mixer (for
// the sound effects), strings, presets, alarm, time-stop timer, the resource catalogue with the
// menu, tank and game groups loaded, the speech lines and the path finder. Shared by the whole
// level tests and the level benchmark; the current folder must see the game's Media and Speech.
#pragma once

#include "frontend/frontend.h"
#include "units/bonuses.h"
#include "units/units.h"

inline void LoadProgramState() {
  StartMusicLibrary();
  LoadStringTable();
  CreateBaseAlarm();
  CreateColourPresets();
  CreateTimeStopTimer();
  CreateResources();
  RegisterResourceCatalogue();
  ResetPakIndex();
  Speech.LoadAll();
  PathFinder = std::make_shared<TPathFinder>();
  Resources->LoadGroup("MENU", 0);
  SetAutoCenterHandle(true);
  Resources->LoadGroup("TANKS", 1);
  SetAutoCenterHandle(false);
  Resources->LoadGroup("Game", 0);
  HeadlightsImage = Resources->GetImage("Headlights");
  if (HeadlightsImage) CenterImageHandle(HeadlightsImage);
  FrameTimer = CreateTickTimer(FramesPerSecond);
}
