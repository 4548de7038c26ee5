// The campaign driver: level after level through the chapters, then back to the menu.
#include <algorithm>
#include <functional>
#include <memory>
#include <string>

#include "core/core.h"
#include "frontend/frontend.h"

// What makes each level the campaign plays. Tests put their own maker here to decide every
// level's outcome without playing it; the game never changes it.
std::function<std::unique_ptr<TLevel>()> MakeCampaignLevel = [] {
  return std::make_unique<TLevel>();
};

namespace {

// Counts the chapter's maps into ChapterLevelCount, capped at what a chapter may hold.
int32_t CountLevelsOf(int32_t chapter) {
  ChapterNumber = chapter;
  CountChapterMaps();
  ChapterLevelCount = std::min(ChapterLevelCount, MaxChapterLevels);
  return ChapterLevelCount;
}

// The chapter is over: on to the next one that has maps, or the campaign is complete. Every
// chapter passed counts as reached, so the menu unlocks it.
void AdvanceChapter() {
  LevelNumber = 0;
  for (;;) {
    ChapterNumber += 1;
    ChapterProgress = ChapterNumber;
    if (ChapterNumber > LastChapter) {
      ChapterLevelCount = 0;
      GameOver = 1;
      return;
    }
    if (CountLevelsOf(ChapterNumber) > 0) return;
    PrintLine(StringConcat("No maps for chapter ", IntToString(ChapterNumber), ": skipped"));
  }
}

// Counts the next map's tile set afresh on the loading screen.
void RestartLoadingProgress() {
  if (!Resources) return;
  Resources->ResetProgress();
  Resources->CountGroup("TileSet1");
}

// One level from start to clear; false when it could not start (a bad map file).
bool PlayCampaignLevel() {
  std::unique_ptr<TLevel> level =
      MakeCampaignLevel ? MakeCampaignLevel() : std::make_unique<TLevel>();
  SetDrawOrigin(0, 0);
  level->StartLevel();
  const bool started = level->running == 1;
  level->PlayLevel();
  level->ClearLevel();
  return started;
}

}  // namespace

int32_t TMainMenu::RunCampaign(int32_t continueGame) {
  NewHighScore = 0;
  Player1UpgradeLevel = 0;
  Player2UpgradeLevel = 0;
  Player1TotalScore = 0;
  Player2TotalScore = 0;
  HideMouseCursor();

  click = 0;
  FadeOut();
  currentPage = PageNone;
  requestedPage = PageNone;
  panelPhase = 0;

  if (Resources) {
    Resources->ResetProgress();
    Resources->CountGroup("Game");
    Resources->CountGroup("TileSet1");
    Resources->LoadGroup("Game", HandlesAtCorner);
    HeadlightsImage = Resources->GetImage("Headlights");
    if (HeadlightsImage) CenterImageHandle(HeadlightsImage);
  }

  Lives = TwoPlayerMode != 0 ? 2 * START_LIVES : START_LIVES;
  LevelNumber = 0;
  ClearKeyStates();
  GameOver = 0;

  CountLevelsOf(std::clamp(ChapterNumber, 1, LastChapter));
  if (continueGame != 0) ReadSaveFile(LevelNumber, ChapterNumber, CountLevelsOf);

  while (GameOver == 0) {
    // A chapter without maps, or a level number pushed to the chapter's end: no map to load.
    if (LevelNumber >= ChapterLevelCount) {
      AdvanceChapter();
      continue;
    }
    LevelNumber += 1;
    if (!PlayCampaignLevel()) {
      GameOver = 1;
      break;
    }
    RestartLoadingProgress();
    // The chapter's last level unlocks the next chapter whatever its outcome.
    if (LevelNumber >= ChapterLevelCount) AdvanceChapter();
  }

  InLevel = 0;
  PlayMusic(MenuTrack);
  if (CurrentTileSet >= 1 && CurrentTileSet <= 4 && Resources)
    Resources->UnloadGroup("TileSet" + std::to_string(CurrentTileSet));
  CurrentTileSet = 0;

  panelX = PanelClosedX;
  panelCounter = 50;
  FadeIn();
  HeadlightsImage = nullptr;
  ClearKeyStates();
  if (NewHighScore != 0) requestedPage = PageStatistics;
  onePlayerTableBox.ticked = TwoPlayerMode != 0 ? 0 : 1;
  twoPlayerTableBox.ticked = TwoPlayerMode != 0 ? 1 : 0;
  return 0;
}
