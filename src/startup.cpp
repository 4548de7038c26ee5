/*
 * Brings the program up step by step, hands control to the main menu and takes everything down
 * again. The start-up sequence runs inside one try block, so a failed sound or display start, a
 * window close and the menu's return all leave the same way: EndProgram throws TEndProgram, and
 * its code becomes the exit code. Saving is kept apart from that teardown: a run that ends before
 * the menu releases its libraries but writes no settings or scores.
 */
#include "startup.h"

#include <iterator>

#include "core/core.h"
#include "effects/effects.h"
#include "frontend/frontend.h"
#include "units/units.h"

int32_t ProgramStarted = 0;
std::vector<std::string> StartupTrace;

namespace {

int32_t ModuleEntered = 0;
bool ShutdownDone = false;
bool FrontEndStarted = false;
// Exit codes beyond the orderly end: the sound or the display would not start.
constexpr int32_t ExitNoSound = 1;
constexpr int32_t ExitNoDisplay = 2;

// Called before the work it names, so when start-up ends early the last entry is the step that
// ended it: a failed sound start leaves "StartMusicLibrary" last.
void Step(const char* name) {
  StartupTrace.emplace_back(name);
}

void OnWindowClose() {
  if (FrontEndStarted) {
    Shutdown();
  } else {
    StopMusicLibrary();
  }
  EndProgram(0);
}

void StartMusic() {
  Step("StartMusicLibrary");
  if (!StartMusicLibrary()) {
    PrintLine("Error Init Sound");
    EndProgram(ExitNoSound);
  }
  Step("LoadMusicTracks");
  LoadMusicTracks();
}

void OpenDisplay() {
  Step("SelectGraphicsDriver");
  const TGraphicsDriver* driver = GetDX7Draw2DDriver();
  // A null driver is only reported; failing to open the display below ends the program with code
  // 2.
  if (!driver) PrintLine("ERROR - NO DX MODE");
  SelectGraphicsDriver(driver, GameGraphicsFlags);
  Step("OpenGraphicsMode");
  if (!OpenGameDisplay(TMainMenu::ReadWindowedSetting())) {
    PrintLine("Could not open the 1024 x 768 display");
    EndProgram(ExitNoDisplay);
  }
  Step("HideMouseCursor");
  HideMouseCursor();
  Step("CountJoysticks");
  SetJoystickFlags(JoystickCount());
}

void LoadStartupPictures() {
  Image* const globals[] = {&DeveloperLogoImage,  &PublisherSplashImage, &SiteLogoImage,
                            &HelpBackgroundImage, &LoadingFrameImage,    &LoadingBarImage,
                            &TitlePlateImage};
  // Pictures pair with globals by index, and this checks the count, not the order: reordering
  // either list alone would put a picture in the wrong global.
  static_assert(std::size(globals) == catalogue::StartupPictures.size());
  for (size_t i = 0; i < std::size(globals); ++i) {
    const auto& picture = catalogue::StartupPictures[i];
    const StreamPtr stream = OpenResourceStream(picture.path);
    *globals[i] =
        (stream && !StreamFailed(stream)) ? LoadImageFile(stream, picture.imageFlags) : nullptr;
    if (!*globals[i]) PrintLine("Not found " + std::string(picture.path));
  }
}

void ShowSplashScreens() {
  Step("ShowSplashScreens");
  ClearKeyStates();
  JoyRearm(0);
  ShowSplash(DeveloperLogoImage, 0, 0, 0);
  ShowSplash(PublisherSplashImage, 52, 123, 177);
  SetDrawAlpha(1);
  SetDrawScale(1, 1);
}

void LoadMenuResources() {
  Step("LoadMenuResources");
  Resources->ResetProgress();
  // Both groups are counted before either loads, so the progress total covers the whole load.
  Resources->CountGroup("Menu");
  Resources->CountGroup("Tanks");
  Resources->LoadGroup("MENU", HandlesAtCorner);
  if (Resources->MissingInGroup("MENU") > 0) PrintLine(DamagedGameDataMessage);
  // On for the tank group alone; left on, it would also affect images loaded later.
  SetAutoCenterHandle(true);
  Resources->LoadGroup("TANKS", HandlesCentred);
  SetAutoCenterHandle(false);
}

}  // namespace

int ModuleEntry() {
  if (ModuleEntered) return 0;
  ModuleEntered = 1;
  int32_t code = 0;
  try {
    ProgramMain();
  } catch (const TEndProgram& end) {
    code = end.code;
  }
  // Taken off first: a close during the teardown would otherwise throw outside the try block.
  SetWindowCloseHandler(nullptr);
  // What holds textures, fonts and sounds goes before the libraries behind them close.
  Resources.reset();
  SoundChannelList.clear();
  ReleaseDisplayResources();
  ShutdownGraphics();
  StopPlatform();
  return code;
}

void ProgramMain() {
  if (ProgramStarted) return;
  ProgramStarted = 1;
  Step("StartPlatform");
  StartPlatform();
  SetWindowCloseHandler(OnWindowClose);
  Step("SetAppTitle");
  SetAppTitle("Korvalen");
  Step("LoadStringTable");
  LoadStringTable();
  Step("CreateBaseAlarm");
  CreateBaseAlarm();
  Step("CreateColourPresets");
  CreateColourPresets();
  StartMusic();
  Step("CreateCursor");
  CreateCursor();
  Step("CreateTimeStopTimer");
  CreateTimeStopTimer();
  Step("CreateResources");
  CreateResources();
  Step("RegisterResourceCatalogue");
  RegisterResourceCatalogue();
  Step("ResetPakIndex");
  ResetPakIndex();
  Step("SeedRandom");
  SeedRandom(static_cast<int32_t>(MillisecondClock()));
  OpenDisplay();
  Step("LoadSpeechLines");
  Speech.LoadAll();
  Step("LoadGameFonts");
  if (!LoadGameFonts()) PrintLine("Not found Media/font.ttf");
  Step("CreateFrameTimer");
  FrameTimer = CreateTickTimer(FramesPerSecond);
  Step("LoadStartupPictures");
  LoadStartupPictures();
  ShowSplashScreens();
  LoadMenuResources();
  Step("CreateFrontEndSingletons");
  CreateFrontEndSingletons();
  Step("CreatePathFinder");
  PathFinder = std::make_shared<TPathFinder>();
  Step("RunMainMenu");
  HideMouseCursor();
  // Set just before the menu, so a close during the splash screens or loading still skips
  // Shutdown.
  FrontEndStarted = true;
  RunMainMenu();
  Shutdown();
  EndProgram(0);
}

void Shutdown() {
  if (ShutdownDone) return;
  // Set before the work, so a call arriving midway cannot save twice.
  ShutdownDone = true;
  Step("StopMusic");
  StopMusic();
  Step("SaveSettings");
  SaveSettings();
  Step("SaveScores");
  SaveScores();
  Step("StopMusicLibrary");
  StopMusicLibrary();
  // The logo is null when its start-up picture failed to load, and then no page opens.
  if (SiteLogoImage && PathKindOf("play.url") != 0) {
    Step("OpenPlayUrl");
    OpenUrlInShell("play.url");
  }
}

// ShutdownDone is cleared too, or a second run would end without saving.
void ResetProgramForTest() {
  ProgramStarted = 0;
  ModuleEntered = 0;
  ShutdownDone = false;
  FrontEndStarted = false;
  StartupTrace.clear();
}
