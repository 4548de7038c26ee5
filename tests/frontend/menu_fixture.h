// The main menu under test: made from plain rectangles of the sizes the art uses, on the
// headless display, with its campaign replaced by a recorder, in a fresh folder.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

#include "frontend/frontend.h"
#include "harness/screen_test.h"

// Records the campaigns the play page starts instead of playing them.
class TRecordingMenu : public TMainMenu {
 public:
  int32_t RunCampaign(int32_t continueGame) override {
    campaigns.push_back(continueGame);
    return 0;
  }
  // Runs once, inside the next menu picture: input that arrives in the middle of a frame.
  void Draw() override {
    if (onNextDraw) std::exchange(onNextDraw, nullptr)();
    TMainMenu::Draw();
  }
  std::vector<int32_t> campaigns;
  std::function<void()> onNextDraw;
};

// Where DrawParallaxShadow puts the shadow of a picture at (x, y) with the mouse at (mouseX,
// mouseY): pushed away from the mouse by depth times the distance.
inline std::pair<float, float> ParallaxShadowAt(float x, float y, float depth, float mouseX,
                                                float mouseY) {
  return {x + (x - mouseX) * depth, y + (y - mouseY) * depth};
}

class TMenuTest : public TScreenTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  TRecordingMenu& Menu() { return static_cast<TRecordingMenu&>(*MainMenu); }
  void Frames(int32_t n);
  // A press and release of mouse button 1 at (x, y), read by the next frame.
  static void ClickAt(int32_t x, int32_t y);
  static void TapKey(int32_t virtualKey);
  // The centre of a widget as drawn with the current panel offset.
  template <class Widget>
  static void ClickOn(const Widget& w) {
    const int32_t d = w.slides != 0 ? PanelOffset() : 0;
    ClickAt(w.x + d + w.width / 2, w.y + w.height / 2);
  }
  // Opens the page with its main button and waits until the panel rests open.
  void OpenPage(TButton& mainButton);
  // The frame number the next frame boundary starts.
  static int32_t NextFrame() { return FrameBoundaryCount() + 2; }

  TScratchFolder scratch_;
};
