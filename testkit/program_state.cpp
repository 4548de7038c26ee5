/*
 * Runs the start-up steps in a fixed order: the resource store and its catalogue exist before the
 * three groups load, and the groups are in before the headlight image is fetched.
 */
#include "testkit/program_state.h"

#include "frontend/frontend.h"
#include "units/bonuses.h"
#include "units/units.h"

void LoadProgramState() {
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
  Resources->LoadGroup("MENU", HandlesAtCorner);
  // Automatic centring is switched on for the tank group alone and off again before the next load.
  SetAutoCenterHandle(true);
  Resources->LoadGroup("TANKS", HandlesCentred);
  SetAutoCenterHandle(false);
  Resources->LoadGroup("Game", HandlesAtCorner);
  HeadlightsImage = Resources->GetImage("Headlights");
  if (HeadlightsImage) CenterImageHandle(HeadlightsImage);
  FrameTimer = CreateTickTimer(FramesPerSecond);
}
