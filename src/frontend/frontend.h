// Front end: the main menu with its sliding panel of pages, the yes/no dialog, the menu widgets
// and cursor, joystick navigation, the footer, and the screens the level borrows (splash, help,
// frame counter).
//
// Once start-up is done, TMainMenu::Run is the program's outermost loop: one frame per 40 Hz
// tick it draws the backdrop, the panel with its page, the six main buttons, the footer, the
// spotlight, the title plate and the cursor, then acts on the frame's click. Widgets are
// immediate-mode: each is drawn and polled in one call per frame. The options page's sliders and
// boxes are bound to the live Settings object of the core, so what the player drags is what
// sound, music, drawing and map code read that same frame. Keyboard and joystick drive the menu
// by moving the pointer onto a widget; Enter or a joystick button then clicks what is under it.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "effects/effects.h"
#include "frontend/fps_counter.h"
#include "frontend/help_viewer.h"
#include "frontend/level_hints.h"
#include "frontend/splash.h"
#include "map/map.h"
#include "units/units.h"

// Widgets. A widget that slides is drawn and hit-tested PanelOffset() pixels right of its x.

// MainMenu.panelX - 450: -50 with the panel open, -320 closed; 0 without a main menu.
int32_t PanelOffset();
// The pointer strictly inside the box: its border pixels do not count.
bool PointerOver(int32_t x, int32_t y, int32_t width, int32_t height);

class TButton {
 public:
  virtual ~TButton() = default;
  // Offsets given as 0 centre the caption on the background.
  virtual void Init(const std::string& captionName, int32_t x, int32_t y, int32_t id,
                    int32_t captionDx, int32_t captionDy, int32_t hasBackground, int32_t slides,
                    const std::string& backgroundName, int32_t tag);
  // Draws the button with its hover glow; 1 when the pointer is over it and click is not 0.
  virtual int32_t Draw(int32_t click, int32_t spare, const ColourRampPtr& glowRamp);

  Image captionImage;
  int32_t x = 0;
  int32_t y = 0;
  int32_t width = 0;
  int32_t height = 0;
  int32_t id = 0;
  Image backgroundImage;
  int32_t captionDx = 0;
  int32_t captionDy = 0;
  int32_t hasBackground = 0;
  float glow = 0.0f;
  int32_t slides = 0;
  int32_t tag = 0;
};

class TChapterTile {
 public:
  virtual ~TChapterTile() = default;
  virtual void Init(const std::string& imageName, int32_t x, int32_t y, int32_t slides);
  // Zooms under the pointer and shows the lock; 1 for a single click on an open tile.
  virtual int32_t Draw(int32_t click, int32_t locked);

  Image image;
  int32_t x = 0;
  int32_t y = 0;
  int32_t width = 0;
  int32_t height = 0;
  int32_t slides = 0;
  int32_t hovered = 0;
  Image lockImage;
};

// A slider edits the real it is bound to (a live setting), or its own value when unbound.
class TSlider {
 public:
  explicit TSlider(float* setting = nullptr) : value(setting ? *setting : ownValue) {}
  TSlider(const TSlider&) = delete;
  TSlider& operator=(const TSlider&) = delete;
  virtual ~TSlider() = default;
  virtual void Init(int32_t x, int32_t y, float initialValue, int32_t slides);
  // Follows the pointer while mouse button 1 is held over it.
  virtual void Draw();

 private:
  float ownValue = 0.0f;

 public:
  float& value;
  Image lineImage;
  Image knobImage;
  int32_t width = 85;
  int32_t height = 20;
  int32_t x = 0;
  int32_t y = 0;
  int32_t slides = 0;
};

// A check box or radio button over the flag it is bound to (a live setting), or its own flag.
class TCheckBox {
 public:
  explicit TCheckBox(int32_t* setting = nullptr) : ticked(setting ? *setting : ownTicked) {}
  TCheckBox(const TCheckBox&) = delete;
  TCheckBox& operator=(const TCheckBox&) = delete;
  virtual ~TCheckBox() = default;
  virtual void Init(int32_t x, int32_t y, int32_t initialTicked, int32_t slides);
  // 1 when the pointer is over it and click is not 0; the caller decides what the click does.
  virtual int32_t Draw(int32_t click);

 private:
  int32_t ownTicked = 0;

 public:
  Image onImage;
  Image offImage;
  int32_t& ticked;
  int32_t x = 0;
  int32_t y = 0;
  int32_t width = 0;
  int32_t height = 0;
  int32_t slides = 0;
};

// The menu pointer, and the spotlight that darkens the screen around it by the brightness setting.
class TCursor {
 public:
  virtual ~TCursor() = default;
  virtual void Init(const std::string& cursorName, const std::string& spotName,
                    const std::string& tileName);
  virtual void DrawSpotlight();
  virtual void Draw();

  Image cursorImage;
  Image spotImage;
  Image shadowTileImage;
};

extern std::unique_ptr<TCursor> Cursor;
void CreateCursor();

// A black shadow of the image that falls away from the pointer, as if the light stood there.
void DrawParallaxShadow(const Image& image, float x, float y, int32_t frame, float depth);
void DrawParallaxShadowTwin(const Image& image, float x, float y, int32_t frame, float depth);
// The image over its parallax shadow, at alpha 1 in white.
void DrawShadowedIcon(const Image& image, int32_t x, int32_t y);
// The medals earned so far, on the shelf of the main and pause menus.
void DrawEarnedMedals();

// Joystick navigation. With edge 1 a test fires once, then the port stays silent until JoyRearm
// sees the stick centred with no button held; all five tests of a port share that flag. With
// edge 0 a test reports the held state. Every test gives 0 when no joystick was found.

extern int32_t Joystick1Present;
extern int32_t Joystick2Enabled;
extern std::array<int32_t, 2> JoystickReady;

// Start-up: the joystick count sets the two presence flags and arms both ports; the level's
// joystick hooks are registered here too.
void SetJoystickFlags(int32_t joystickCount);
int32_t JoyButtonHit(int32_t edge, int32_t port);
int32_t JoyUpHit(int32_t edge, int32_t port);
int32_t JoyDownHit(int32_t edge, int32_t port);
int32_t JoyLeftHit(int32_t edge, int32_t port);
int32_t JoyRightHit(int32_t edge, int32_t port);
void JoyRearm(int32_t port);
// A newly pressed joystick button or direction of port 0, or any held key from 1 to 191.
int32_t AnyInputHit();

// The footer of the menu screens: the site logo and FooterText, in the caller's colour and alpha.
extern std::string FooterText;
void DrawFooter();
// The text over a black shadow 2 px down and right; keepAlpha 0 uses alpha 0.4 and 1 and
// leaves alpha blending at alpha 1, otherwise both share the caller's blending and alpha.
void DrawTextShadowed(const std::string& text, int32_t x, int32_t y, int32_t keepAlpha);
// The shadow preset, or black before start-up has made the presets.
void ApplyShadowColour();
// The named image of the loaded media, or none when no resources are loaded.
Image MenuImage(const std::string& name);
// Where a cover image drawn at (x, y) at full alpha lets what lies under it show, in target
// pixels: the whole target without a cover. Layers under it are clipped to this box.
TPixelBox UncoveredBox(const Image& cover, float x, float y);
// Whether the box lies wholly inside the image's rectangle drawn at (x, y).
bool ImageCovers(const Image& image, float x, float y, const TPixelBox& box);

// The score-table rows the level inserted last (owned by the level's screens).
extern int32_t LastScoreRowOnePlayer;
extern int32_t LastScoreRowTwoPlayer;

// The help viewer, opened by the Help buttons of the main and pause menus.
void RunHelpViewer();

// The main menu.

inline constexpr int32_t PanelClosedX = 130;
inline constexpr int32_t PanelOpenX = 400;

enum TMenuPage : int32_t {
  PageNone = 0,
  PageOptions = 1,
  PageStatistics = 2,
  PagePlaySetup = 3,
  PageCredits = 4
};

class TMainMenu {
 public:
  TMainMenu();
  TMainMenu(const TMainMenu&) = delete;
  TMainMenu& operator=(const TMainMenu&) = delete;
  virtual ~TMainMenu() = default;

  // One menu picture without the main buttons, footer, cursor or title plate.
  virtual void Draw();
  static int32_t ReadWindowedSetting();
  // The front-end loop; never returns (Exit confirmed ends the program inside it).
  virtual void Run();
  // Run's set-up: files read, widgets made, menu music on.
  virtual void StartRun();
  // One frame of Run.
  virtual void RunFrame();
  virtual void FocusButton();
  // Puts the pointer on the widget's centre as stored, without the panel offset.
  template <class Widget>
  void MoveMouseToWidget(const Widget& widget) {
    SetMousePosition(widget.x + widget.width / 2, widget.y + widget.height / 2);
  }
  virtual void UpdateMainButtons();
  virtual void DrawOptionsPage();
  virtual void DrawPlaySetupPage();
  virtual void DrawStatisticsPage();
  virtual void DrawCreditsPage();
  virtual void FadeOut();
  virtual void FadeIn();
  // The modal question; 1 for yes, 0 for no. Entering it forgets keys pressed before.
  virtual int32_t AskYesNo(const std::string& text);
  // Plays a whole game from the play page; continueGame 1 reads "save.dat" when there is one.
  virtual int32_t RunCampaign(int32_t continueGame);

  // The six main buttons drawn and polled with this click.
  void DrawMainButtons(int32_t withClick);
  // The panel's slide, once per frame after the buttons.
  void MovePanel();
  // One frame of the fades: the menu under a black veil of alpha a.
  void DrawFadeFrame(float a);

  Image menuBackImage;
  Image panelImage;
  Image backImage;
  TButton playButton, exitButton, optionsButton, creditsButton, helpButton, statisticsButton;
  int32_t pressedButton = 0;
  int32_t currentPage = PageNone;
  int32_t click = 0;
  TCheckBox onePlayerBox, twoPlayerBox;
  TCheckBox difficultyBox1, difficultyBox2, difficultyBox3, difficultyBox4;
  TCheckBox onePlayerTableBox, twoPlayerTableBox;
  TButton defaultButton;
  TCheckBox soldiersBox, speechBox, windowedBox;
  TSlider musicSlider, soundSlider, brightnessSlider, effectsSlider;
  int32_t requestedPage = PageNone;
  int32_t panelX = PanelClosedX;
  int32_t panelSpeed = 0;
  int32_t panelCounter = 0;
  int32_t panelPhase = 0;
  int32_t focusIndex = 0;
  int32_t tileIndex = 0;
  TButton startButton, continueButton;
  TChapterTile jungleTile, cityTile, winterTile, desertTile;
  Image yesNoImage;
  TButton yesButton, noButton;
  int32_t exitRequested = 0;
  int32_t helpRequested = 0;

 private:
  void CreateWidgets();
  void ActOnExitRequest();
  void MovePlaySelection();
};

extern std::unique_ptr<TMainMenu> MainMenu;
// Start-up: makes the one main menu (before Run).
void CreateMainMenu();
// Start-up makes the frame counter, the main menu, the help viewer and the pause menu here.
void CreateFrontEndSingletons();
// What start-up hands control to: the main menu's loop (made first when there is none yet).
void RunMainMenu();
// The program's orderly shutdown, which the menu's Exit and the pause menu's quit run before the
// program ends. The program defines it beside main, where every subsystem meets.
void Shutdown();

#include "frontend/pause_menu.h"
