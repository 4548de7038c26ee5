// The help pages: texts and pictures at fixed places, one page per file "media/help" + n + ".dat",
// all read once at start-up, shown by a modal screen the main menu and the pause menu open.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "core/core.h"

// One line of a help file: "type;text;x;y", type "t" a text, "i" the name of a registered image.
class THelpElement {
 public:
  virtual ~THelpElement() = default;

  // Appends the line's element to HelpElementList when its type is "t" or "i" (any case), and says
  // whether it did; x and y are the leading numbers of fields 3 and 4 (0 without digits).
  static bool AddLine(std::string_view line, int32_t page);
  // Field n of the line, counted from 1: the text between the (n-1)-th and the n-th ";", or to
  // the end of the line when no ";" follows. A line with fewer separators wraps round: its
  // search starts again at the line's beginning.
  static std::string Field(int32_t n, std::string_view line);

  std::string text;
  Image image;
  int32_t x = 0;
  int32_t y = 0;
  std::string type;
  int32_t page = 0;
};

extern ObjectList<THelpElement> HelpElementList;

// The game ships 7 pages of at most 25 lines. Every element of the page shown is drawn each
// frame, and every page stays in memory, so both are bounded.
inline constexpr int32_t MaxHelpPages = 64;
inline constexpr int32_t MaxHelpPageElements = 256;

class TButton;

class THelpViewer {
 public:
  THelpViewer();
  virtual ~THelpViewer() = default;
  // Reads every help file into HelpElementList and makes the buttons; once, at start-up.
  virtual void Load();
  // The modal help screen, from page 1; returns when it is closed (Esc, the close button, a
  // joystick button, or a close of the window).
  virtual void Run();

  // Reads "media/help1.dat", "media/help2.dat", ... up to the first number without a file, and
  // sets pageCount; the buttons are left alone. Each file is bounded like every text file.
  void LoadPages();
  // Below 1 becomes 1, then above pageCount becomes pageCount (so 0 with no pages).
  void ClampPage();

  int32_t currentPage = 0;
  int32_t pageCount = 0;
  Image barImage;
  std::shared_ptr<TButton> nextButton;
  std::shared_ptr<TButton> backButton;
  std::shared_ptr<TButton> closeButton;

 private:
  void DrawPage();
  // One frame's input and buttons; true when the screen is to be left after this frame.
  bool HandlePageInput();
};

extern std::unique_ptr<THelpViewer> HelpViewer;

// Makes HelpViewer and loads it (start-up).
void CreateHelpViewer();
// The Help buttons of the main and pause menus.
void RunHelpViewer();
