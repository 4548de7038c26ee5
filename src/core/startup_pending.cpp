#include "core/startup_pending.h"

#include "core/core.h"

// Weak, so that the owning subsystem's definition takes over as soon as it is linked in.
#define PENDING __attribute__((weak))

PENDING void CreateBaseAlarm() {}
PENDING void CreateTimeStopTimer() {}
PENDING void CreateCursor() {}
PENDING void SetJoystickFlags(int32_t) {}
PENDING void JoyRearm(int32_t) {}
PENDING void ShowSplash(const Image&, int32_t, int32_t, int32_t) {}
PENDING void CreateFrontEndSingletons() {}

PENDING void RunMainMenu() {
  // What the menu does before its first frame: the files it edits are read, so that the
  // shutdown writes back what the player had.
  LoadScores();
  LoadSettings();
  InLevel = 0;
  const Image backdrop = Resources ? Resources->GetImage("BackImage") : nullptr;
  SetMenuBackdropSource([backdrop] { return backdrop; });
  PlayMusic(1);
  SetClearColor(12, 14, 18);
  while (KeyHitCount(VkEscape) == 0) {
    UpdateMusic();
    ClearScreen();
    SetBlendMode(TBlendMode::Solid);
    SetDrawColor(255, 255, 255);
    SetDrawAlpha(1);
    if (backdrop) {
      DrawImageAt(backdrop, 50, 0);
    } else {
      SelectTextFont(LargeFont);
      SetBlendMode(TBlendMode::Alpha);
      const std::string title = "Korvalen";
      DrawTextAt(title, (SCREEN_WIDTH - MeasureTextWidth(title)) / 2.0f, SCREEN_HEIGHT / 2.0f);
      SelectTextFont(NormalFont);
    }
    WaitTimerTicks(FrameTimer);
    HandleScreenshotKeys();
    PresentFrame(-1);
    HandleFocusLoss();
  }
}
