// The game clock, frame pacing, focus handling and the display with the fonts it carries.
//
// GameMillisecs advances only when it is called, and only while GamePaused is 0; whoever wants a
// stretch of real time left out (the level start, the pause menu on closing, the focus wait)
// re-bases the clock with RebaseGameClock. Every modal loop waits once per frame on FrameTimer
// (40 ticks a second) and calls HandleFocusLoss once per frame.
#pragma once

#include <cstdint>
#include <functional>

#include "platform/platform.h"

extern int32_t GameClockMs;
// The real clock at the last sample; 0 until the first one.
extern uint32_t ClockLastSample;
extern int32_t GamePaused;
extern int32_t InLevel;
extern TickTimerPtr FrameTimer;

extern Font SmallFont;
extern Font NormalFont;
extern Font LargeFont;

// The pictures start-up loads outside the resource manager; Null when a file is missing.
extern Image DeveloperLogoImage;
extern Image PublisherSplashImage;
extern Image SiteLogoImage;
extern Image HelpBackgroundImage;
extern Image LoadingFrameImage;
extern Image LoadingBarImage;
extern Image TitlePlateImage;

inline constexpr int32_t SCREEN_WIDTH = 1024;
inline constexpr int32_t SCREEN_HEIGHT = 768;
inline constexpr int32_t FramesPerSecond = 40;

int32_t GameMillisecs();
// Leaves the real time since the last sample out of the game clock.
void RebaseGameClock();
float Distance(float x1, float y1, float x2, float y2);

// Loads "Media/font.ttf" at 14, 15 and 18 px into the three fonts and selects NormalFont; false
// when the font cannot be read.
bool LoadGameFonts();
// Opens the 1024 x 768 display at 75 Hz: a window when windowed is non-zero, else full screen.
bool OpenGameDisplay(int32_t windowed);

// Lets go of the fonts and start-up pictures before the display and font library close.
void ReleaseDisplayResources();

// Holds the game while the window has no focus, then brings display and sound back.
void HandleFocusLoss();
// Closes and re-opens the display as the windowed setting says, reloads the fonts; every image
// stays loaded.
void ResetGraphicsMode();

// Set by the owner of the level's alarm sign: after the focus returns inside a level every
// effect channel is resumed, and this pauses the alarm's loop again while the alarm is off.
extern std::function<void()> RepauseIdleAlarm;
