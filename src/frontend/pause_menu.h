// The pause menu that Esc opens during play: a still picture of the battlefield in the menu frame,
// with back to the game, main menu, help and exit. While it runs the game clock stands still and
// the effect sounds are held; the music plays on.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "frontend/frontend.h"

class TPauseMenu {
 public:
  virtual ~TPauseMenu() = default;
  // Makes the six buttons and fetches the dialog frame.
  virtual void Init();
  // The still picture behind the menu; music and focus handling go on meanwhile.
  virtual void DrawBackground();
  // 1 back to the game, 2 to the main menu; a confirmed exit ends the program.
  virtual int32_t Run();
  virtual void MoveMouseToWidget(const TButton& button, int32_t dx);
  virtual void FadeIn();
  virtual void FadeOut();
  // 1 yes, 0 no. Entering it forgets keys pressed before.
  virtual int32_t AskYesNo(const std::string& line1, const std::string& line2);

  // One menu frame under a black veil of that alpha (the fades).
  void DrawFadeFrame(float alpha);

  int32_t click = 0;
  TButton backButton, mainMenuButton, exitButton, helpButton;
  int32_t focus = 0;
  Image yesNoImage;
  TButton yesButton, noButton;
  int32_t helpRequested = 0;
  // What a confirmed exit runs: the orderly shutdown, then the end of the program.
  std::function<void()> exitProgram;

 private:
  // The four menu buttons in focus order: back to game, main menu, help, exit.
  TButton* FocusedButton();
  void DrawButtonsWithoutClick();
  void DrawTopLayer();
  int32_t RunFrame(int32_t result);
  void Leave(int32_t result);
};

extern std::unique_ptr<TPauseMenu> PauseMenu;

// Start-up: makes and sets up PauseMenu, and lets the level reach it and the screens it borrows
// (the pause menu, the menu backdrop, shadowed text, the pointer, the any-input test). exitProgram
// runs when Exit is confirmed.
void CreatePauseMenu(std::function<void()> exitProgram);
