// The level's own screens: the side panel of every play frame, the message fade that ends a level
// and comes before the pause menu, the results panel with the name entry and the score-table
// insertion, and the story pages that hand out the chapter medals. They are TLevel methods; the
// pieces below are what they share and what tests drive frame by frame.
//
// The screens borrow a few things of the front end (the menu's backdrop picture, shadowed text,
// the pointer, the any-input test); the front end registers them in LevelScreenHooks at start-up.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "core/core.h"

// Rows of the tables last given a new entry; the statistics page highlights them.
extern int32_t LastScoreRowOnePlayer;
extern int32_t LastScoreRowTwoPlayer;

struct TLevelScreenHooks {
  // MainMenu's backImage: ShowMessage grabs the battlefield into it, the results panel draws it.
  std::function<Image()> menuBackdrop;
  std::function<void(const std::string& text, int32_t x, int32_t y, int32_t keepAlpha)>
      drawTextShadowed;
  std::function<int32_t()> anyInputHit;
  std::function<void()> drawCursorSpotlight;
  std::function<void()> drawCursor;
  // The results panel and the story pages wait for a key only when a player can answer: the
  // front end sets this. Level play driven without it (tests of play) passes them once shown.
  bool waitForPlayer = false;
};
extern TLevelScreenHooks LevelScreenHooks;

// The hooks, or their plain stand-ins when the front end registered none.
void ScreenTextShadowed(const std::string& text, int32_t x, int32_t y, int32_t keepAlpha);
int32_t ScreenAnyInputHit();
// A newly pressed button of joystick port 0.
int32_t ScreenJoyButtonHit();
void ScreenJoyRearm();

// The battlefield as a frame of play draws it, world moving, without the side panel; nothing
// without a map.
void DrawBattlefield();

// The table of the current mode and the total it is compared with.
TScoreTable& CurrentScoreTable();
int32_t CurrentScoreTotal();
// The best row (1..8) whose score the total beats; 0 when none. A tie does not beat a row.
int32_t HighScoreTargetRow(const TScoreTable& table, int32_t total);
// The entry goes in at row, the rows below move down one and the old row 8 drops out.
void InsertScoreRow(TScoreTable& table, int32_t row, const std::string& name, int32_t total);
// After a lost level, or after a chapter's last level on a map of tile set 4.
bool NameEntryOffered();

// The characters of one typed key by the Shift state; "" for a key the name does not take.
std::string NameCharOfKey(int32_t virtualKey, bool shifted);

// Story pages 10..14: the phrase category of their lines and the medal they award.
struct TStoryPage {
  int32_t page;
  int32_t category;
  const char* medalImage;  // nullptr: no medal
};
inline constexpr TStoryPage StoryPages[] = {
    {10, SPEECH_INTRO, nullptr},
    {11, SPEECH_CHAPTER1, "MedalChapter1"},
    {12, SPEECH_CHAPTER2, "MedalChapter2"},
    {13, SPEECH_CHAPTER3, "MedalChapter3"},
    {14, SPEECH_OUTRO, "MedalComplete"},
};
// The page's row; nullptr for a page number outside 10..14.
const TStoryPage* FindStoryPage(int32_t page);
// The settings flag the page's medal sets; nullptr for page 10 and unknown pages.
int32_t* MedalFlagOfPage(int32_t page);

class TLevel;

// The results panel as a screen of its own: it slides in from the left, shows the kills and
// totals over the darkened battlefield and runs the name entry when an entry is due.
class TResultsPanel {
 public:
  explicit TResultsPanel(TLevel& level);
  // Fetches the images and decides whether an entry is due.
  void Start();
  // One frame; true once the panel is to be left.
  bool Frame();

  TLevel& level;
  float x = -450.0f;
  float speed = 0.1f;
  int32_t entryDue = 0;
  int32_t targetRow = 0;
  Image tank2Image, tank3Image, tank4Image, nameImage, scoresImage;

 private:
  void DrawKills();
};
