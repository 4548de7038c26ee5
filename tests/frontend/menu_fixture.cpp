/*
 * Builds and drives the main menu for the tests: SetUp fills the resources with plain pictures,
 * resets the settings and starts a recording menu, and TearDown takes it down again. ClickAt and
 * TapKey only queue input; the menu reacts once Frames runs it, so a test injects first and then
 * steps. OpenPage joins both, clicking a main button and stepping until the panel rests open.
 */
#include "menu_fixture.h"

#include <string>

#include "platform/draw_record.h"

namespace {

// clang-format off
constexpr TSolidImage MenuImages[] = {
    {"Button",       200, 40},
    {"Play",         180, 28},
    {"Options",      180, 28},
    {"Statistics",   180, 28},
    {"Credits",      180, 28},
    {"HelpB",        180, 28},
    {"Exit",         180, 28},
    {"Default",      180, 28},
    {"StartText",    150, 32},
    {"ContinueGame", 150, 32},
    {"Yes",          80,  28},
    {"No",           80,  28},
    {"YesNo",        310, 170},
    {"marker01",     16,  16},
    {"marker02",     16,  16},
    {"Line",         95,  10},
    {"Mark",         10,  20},
    {"Zamok",        22,  26},
    {"jungle",       54,  46},
    {"city",         54,  46},
    {"winter",       54,  46},
    {"desert",       54,  46},
    {"PanelBut",     350, 310},
    {"MenuBack",     64,  64},
    {"BackImage",    64,  64},
    {"CreditsImg",   250, 270},
    {"cursor",       32,  32},
    {"Shad1",        64,  64},
    {"Shad2",        64,  64},
};
// clang-format on

}  // namespace

void TMenuTest::SetUp() {
  TScreenTest::SetUp();
  // A fatal failure in the base set-up leaves only that function, so it has to be checked here
  // before anything is built on it.
  if (HasFatalFailure()) return;
  Resources = std::make_unique<TResourceManager>();
  AddSolidImages(MenuImages, Argb(255, 180, 190, 200));
  Settings = TSettings{};
  SetJoystickFlags(JoystickCount());
  CreateCursor();
  MainMenu = std::make_unique<TRecordingMenu>();
  MainMenu->StartRun();
  ResetFrameBoundaryCount();
}

void TMenuTest::TearDown() {
  MainMenu.reset();
  TScreenTest::TearDown();
}

void TMenuTest::Frames(int32_t n) {
  for (int32_t i = 0; i < n; ++i) MainMenu->RunFrame();
}

void TMenuTest::ClickAt(int32_t x, int32_t y) {
  InjectMouseMove(x, y);
  InjectMouseButton(1, true);
  InjectMouseButton(1, false);
}

void TMenuTest::TapKey(int32_t virtualKey) {
  InjectKeyDown(virtualKey);
  InjectKeyUp(virtualKey);
}

void TMenuTest::OpenPage(TButton& mainButton) {
  ClickOn(mainButton);
  // The limit turns a panel that never opens into a failed assertion instead of an endless loop.
  for (int32_t i = 0; i < 100 && !(MainMenu->panelPhase == 4 && MainMenu->panelX == PanelOpenX);
       ++i)
    Frames(1);
  ASSERT_EQ(MainMenu->panelPhase, 4);
  // Away from every widget, so that nothing glows or hovers by accident.
  InjectMouseMove(900, 100);
}
