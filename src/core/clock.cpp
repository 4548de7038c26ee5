/*
 * Keeps a game clock that can be paused, and sets up and releases the display, fonts and shared
 * images. GameMillisecs adds the real time since the last sample unless GamePaused is set, but
 * moves the sample on either way, so paused time is never caught up. HandleFocusLoss blocks until
 * focus returns, discarding that time as well, and in full screen rebuilds the display through
 * ResetGraphicsMode.
 */
#include "core/clock.h"

#include <cmath>

#include "core/settings.h"
#include "core/sound.h"

int32_t GameClockMs = 0;
uint32_t ClockLastSample = 0;
int32_t GamePaused = 0;
int32_t InLevel = 0;
TickTimerPtr FrameTimer;

Font SmallFont;
Font NormalFont;
Font LargeFont;

Image DeveloperLogoImage;
Image PublisherSplashImage;
Image SiteLogoImage;
Image HelpBackgroundImage;
Image LoadingFrameImage;
Image LoadingBarImage;
Image TitlePlateImage;

std::function<void()> RepauseIdleAlarm;

namespace {

constexpr int32_t FullScreenDepth = 16;  // 16-bit colour
constexpr int32_t FocusWaitMs = 500;

}  // namespace

int32_t GameMillisecs() {
  if (ClockLastSample == 0) ClockLastSample = MillisecondClock();
  const uint32_t now = MillisecondClock();
  // Unsigned subtraction survives the counter's wrap: from 4294967290 to 4 the step is 10.
  if (GamePaused == 0)
    GameClockMs =
        static_cast<int32_t>(static_cast<uint32_t>(GameClockMs) + (now - ClockLastSample));
  ClockLastSample = now;
  return GameClockMs;
}

// Drops the time since the last sample: with a sample at 1000 and the clock at 4000, those 3000 ms
// never reach GameClockMs.
void RebaseGameClock() {
  ClockLastSample = MillisecondClock();
}

float Distance(float x1, float y1, float x2, float y2) {
  const float dx = x2 - x1;
  const float dy = y2 - y1;
  return SquareRoot(dx * dx + dy * dy);
}

bool LoadGameFonts() {
  SmallFont = LoadTextFont("Media/font.ttf", 14, FontSmoothStyle);
  NormalFont = LoadTextFont("Media/font.ttf", 15, FontSmoothStyle);
  LargeFont = LoadTextFont("Media/font.ttf", 18, FontSmoothStyle);
  SelectTextFont(NormalFont);
  return SmallFont && NormalFont && LargeFont;
}

bool OpenGameDisplay(int32_t windowed) {
  return OpenGraphicsMode(SCREEN_WIDTH, SCREEN_HEIGHT, windowed ? WindowDepth : FullScreenDepth,
                          GameRefreshHz, GameGraphicsFlags);
}

void ReleaseDisplayResources() {
  // Deselected first, so the released font is no longer the current one.
  SelectTextFont(nullptr);
  SmallFont = NormalFont = LargeFont = nullptr;
  for (Image* image :
       {&DeveloperLogoImage, &PublisherSplashImage, &SiteLogoImage, &HelpBackgroundImage,
        &LoadingFrameImage, &LoadingBarImage, &TitlePlateImage})
    *image = nullptr;
}

void ResetGraphicsMode() {
  CloseGraphicsMode();
  if (!OpenGameDisplay(Settings.windowedBox)) PrintLine("Could not re-open the display");
  HideMouseCursor();
  LoadGameFonts();
  ClearKeyStates();
}

void HandleFocusLoss() {
  bool lost = false;
  while (!GetFocus()) {
    if (!lost) PauseAllSounds(1);
    lost = true;
    SleepMs(FocusWaitMs);
    IsKeyDown(0);
    // Keeps the half second just slept out of game time.
    ClockLastSample = MillisecondClock();
    // A close request while hidden still ends the game in order.
    RunFrameBoundary();
  }
  if (!lost) return;
  if (!Settings.windowedBox) ResetGraphicsMode();
  if (InLevel == 1) {
    ResumeAllSounds(1);
    if (RepauseIdleAlarm) RepauseIdleAlarm();
  }
  if (MusicChannelStatus(MusicChannel) > 0) MusicChannelPause(MusicChannel, false);
}
