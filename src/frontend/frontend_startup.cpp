#include "frontend/frontend.h"
#include "frontend/pause_menu.h"

// The front end's singletons, in the order start-up makes them: the frame counter, the main
// menu, the help viewer (loaded at once) and the pause menu.
void CreateFrontEndSingletons() {
  CreateFpsCounter();
  CreateMainMenu();
  CreateHelpViewer();
  CreatePauseMenu([] {
    Shutdown();
    EndProgram(0);
  });
  RegisterLevelHintHooks();
}
