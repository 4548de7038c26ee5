// Stand-ins for what the campaign driver and the level's screens will provide. Weak, so
// that their owners' definitions take over as soon as they are linked in.
#include "frontend/frontend.h"

#define FRONTEND_PENDING __attribute__((weak))

FRONTEND_PENDING int32_t LastScoreRowOnePlayer = 0;
FRONTEND_PENDING int32_t LastScoreRowTwoPlayer = 0;

// Until the campaign driver exists: plays chapter 1, level 1 alone, then brings the menu back.
FRONTEND_PENDING int32_t TMainMenu::RunCampaign(int32_t continueGame) {
  click = 0;
  FadeOut();
  currentPage = PageNone;
  requestedPage = PageNone;
  panelPhase = 0;
  PlayLevelForTesting(1, 1);
  PlayMusic(1);
  panelX = PanelClosedX;
  panelCounter = 50;
  FadeIn();
  ClearKeyStates();
  return 0;
}
