/*
 * Draws the screens around level play and applies what they decide: a score-table entry or a
 * chapter medal. DrawBattlefield both draws and advances the world, so any screen that uses it
 * also moves the units. ShowMessage fades the scene to black and leaves a picture of the
 * battlefield in the menu backdrop, which TResultsPanel then draws darkened. The panel loops over
 * Frame until it may be left, and Frame runs the name entry through TLevel. After a chapter is
 * won, the story page awards its medal while drawing itself. Totals must be final before the
 * results are shown.
 */
#include "units/level_screens.h"

#include "units/unit_internal.h"

int32_t LastScoreRowOnePlayer = 0;
int32_t LastScoreRowTwoPlayer = 0;
TLevelScreenHooks LevelScreenHooks;

namespace {

constexpr int32_t PromptEntry = 1;
constexpr int32_t LevelLabelEntry = 31;
constexpr int32_t Player1TitleEntry = 32;
constexpr int32_t Player2TitleEntry = 33;
constexpr int32_t TotalLabelEntry = 34;
constexpr int32_t MedalLabelEntry = 35;
constexpr int32_t LivesLabelEntry = 36;

// The medal sits beside this text, measured in the page's font.
constexpr const char* MedalCaption = "Rewarded with medal:";

// A key is accepted while the name has at most this many characters, so a finished name can hold
// nine.
constexpr int32_t LongestNameBeforeKey = 8;
constexpr float PanelRestX = -10.0f;
// Typing is accepted once the panel has passed this x, before it comes to rest at PanelRestX.
constexpr float NameEntryFromX = -200.0f;

// One enemy row of the side panel. The two pointers refer to the live counters, so the constant
// table still shows current numbers.
struct TPanelKind {
  const char* image;
  float shadowX, shadowY, shadowAlpha;
  float x, y;
  int32_t textX, textY;
  const int32_t* left;
  const int32_t* alive;
};
constexpr TPanelKind PanelKinds[] = {
    {"Tank2", 985, 205, 0.4f, 980, 200, 940, 190, &EnemiesLeftKind1, &EnemiesAliveKind1},
    {"Tank3", 985, 265, 0.35f, 980, 260, 940, 250, &EnemiesLeftKind2, &EnemiesAliveKind2},
    {"Tank4", 985, 325, 0.35f, 980, 320, 940, 310, &EnemiesLeftKind3, &EnemiesAliveKind3},
};

// Keys other than the letters, as typed unshifted and with Shift held.
struct TNameKey {
  // alsoCode is a second key for the same character, here the numeric keypad's digits; 0 means
  // there is none.
  int32_t code;
  int32_t alsoCode;
  char plain;
  char shifted;
};
constexpr TNameKey NameKeys[] = {
    {49, 97, '1', '!'},  {50, 98, '2', '@'},   {51, 99, '3', '#'},     {52, 100, '4', '$'},
    {53, 101, '5', '%'}, {54, 102, '6', '^'},  {55, 103, '7', '&'},    {56, 104, '8', '*'},
    {57, 105, '9', '('}, {48, 96, '0', ')'},   {219, 0, '[', '{'},     {221, 0, ']', '}'},
    {191, 0, '/', '?'},  {226, 0, '\\', '|'},  {188, 0, ',', '<'},     {190, 0, '.', '>'},
    {186, 0, ';', ':'},  {222, 0, '\'', '\''}, {VkSpace, 0, ' ', ' '},
};

// Upper end of the scan in AnyKeyHeld. Some keys that type into a name, such as 219 and 222, lie
// above it and so do not dismiss a screen.
constexpr int32_t HighestKeyCode = 191;

void SetWhite() {
  SetDrawColor(255, 255, 255);
}

void DrawBlackVeil(float alpha) {
  SetBlendMode(TBlendMode::Alpha);
  SetDrawColor(0, 0, 0);
  SetDrawAlpha(alpha);
  FillRectAt(-50, -50, static_cast<float>(ScreenWidth() + 100),
             static_cast<float>(ScreenHeight() + 100));
}

void DrawCentredText(const std::string& text, int32_t keepAlpha) {
  ScreenTextShadowed(text, ScreenWidth() / 2 - MeasureTextWidth(text) / 2,
                     ScreenHeight() / 2 - FontLineHeight() / 2, keepAlpha);
}

// A string-table entry centred on the screen width.
int32_t CentredX(const std::string& text) {
  return ScreenWidth() / 2 - MeasureTextWidth(text) / 2;
}

bool AnyKeyHeld() {
  for (int32_t key = 1; key <= HighestKeyCode; ++key)
    if (IsKeyDown(key)) return true;
  return false;
}

Image ScreenImage(const char* name) {
  return Resources ? Resources->GetImage(name) : nullptr;
}

void StopUnitEngines() {
  for (const auto& unit : UnitList) {
    if (!unit->engineChannel) continue;
    ChannelStop(unit->engineChannel);
    // Resetting the handle lets the engines be stopped again later without touching the same
    // channel twice.
    unit->engineChannel.reset();
  }
}

int32_t TruncX(float x) {
  return TruncToInt(x);
}

}  // namespace

void DrawBattlefield() {
  if (!CurrentMap) return;
  CurrentMap->DrawGround();
  // Occupancy is settled before the units move, and the map's top layer is drawn after them so
  // that it covers them. Each call is a full step of the world, so calling this twice in a frame
  // would move everything twice.
  OccupyAndCountUnits();
  UpdateUnitsAndWaves();
  CurrentMap->DrawTop();
  DrawUnitEffects();
  UpdateWorldObjects();
}

void ScreenTextShadowed(const std::string& text, int32_t x, int32_t y, int32_t keepAlpha) {
  if (LevelScreenHooks.drawTextShadowed) {
    LevelScreenHooks.drawTextShadowed(text, x, y, keepAlpha);
    return;
  }
  DrawTextAt(text, static_cast<float>(x), static_cast<float>(y));
}

int32_t ScreenAnyInputHit() {
  if (LevelScreenHooks.anyInputHit) return LevelScreenHooks.anyInputHit();
  return AnyKeyHeld() ? 1 : 0;
}

int32_t ScreenJoyButtonHit() {
  return FrontEndHooks.joyButton && FrontEndHooks.joyButton(0, 1) ? 1 : 0;
}

void ScreenJoyRearm() {
  if (FrontEndHooks.joyRearm) FrontEndHooks.joyRearm(0);
}

TScoreTable& CurrentScoreTable() {
  return TwoPlayerMode == 1 ? TwoPlayerScores : OnePlayerScores;
}

int32_t CurrentScoreTotal() {
  return TwoPlayerMode == 1 ? Player1TotalScore + Player2TotalScore : Player1TotalScore;
}

int32_t HighScoreTargetRow(const TScoreTable& table, int32_t total) {
  int32_t target = 0;
  // Walking upwards from row 8 lets each better row overwrite the last, so the smallest matching
  // row remains. With 900, 700 and 500 on top and lower scores below, a total of 800 beats rows 8
  // to 2 and the result is 2.
  for (int32_t row = 8; row >= 1; --row)
    if (StrToInt(table[row][2]) < total) target = row;
  return target;
}

void InsertScoreRow(TScoreTable& table, int32_t row, const std::string& name, int32_t total) {
  // Row 0, the answer for a total that beats nothing, is turned away here along with anything past
  // 8.
  if (row < 1 || row > 8) return;
  // Copies from the bottom up, so each row is moved before it is overwritten; the other direction
  // would repeat one row all the way down. For row 8 nothing moves and the old entry is simply
  // replaced.
  for (int32_t i = 7; i >= row; --i) table[i + 1] = table[i];
  table[row][1] = name;
  table[row][2] = IntToString(total);
}

bool NameEntryOffered() {
  return GameOver == 1 || (LevelNumber == ChapterLevelCount && CurrentTileSet == 4);
}

std::string NameCharOfKey(int32_t virtualKey, bool shifted) {
  // Letter key codes equal the capital letters, so B is 66 and becomes 'b' without Shift. Code 97
  // is not the letter 'a' but the keypad's 1, which the table below handles.
  if (virtualKey >= 'A' && virtualKey <= 'Z')
    return std::string(1, static_cast<char>(shifted ? virtualKey : virtualKey - 'A' + 'a'));
  // Codes missing from the table, such as Enter, give an empty string, so appending the result
  // leaves the name unchanged.
  for (const TNameKey& key : NameKeys)
    if (virtualKey == key.code || (key.alsoCode != 0 && virtualKey == key.alsoCode))
      return std::string(1, shifted ? key.shifted : key.plain);
  return "";
}

const TStoryPage* FindStoryPage(int32_t page) {
  for (const TStoryPage& story : StoryPages)
    if (story.page == page) return &story;
  return nullptr;
}

int32_t* MedalFlagOfPage(int32_t page) {
  // Every page that has a medal image in StoryPages needs a case here, because DrawStoryPage
  // writes through the result without testing it for null.
  switch (page) {
    case 11:
      return &MedalChapter1Earned;
    case 12:
      return &MedalChapter2Earned;
    case 13:
      return &MedalChapter3Earned;
    case 14:
      return &MedalCompleteEarned;
    default:
      return nullptr;
  }
}

int32_t TLevel::DrawSidePanel() {
  SetBlendMode(TBlendMode::Alpha);
  SetDrawScale(1, 1);
  // The shadow is the same image drawn first, 5 pixels to the right and down, so the panel covers
  // most of it.
  ApplyRamp(ShadowColour);
  SetDrawAlpha(0.4f);
  DrawImageAt(panelImage, 901, 5);
  SetWhite();
  SetDrawAlpha(1);
  DrawImageAt(panelImage, 896, 0);

  SetDrawRotation(0);
  for (const TPanelKind& kind : PanelKinds) {
    const Image image = UnitImage(kind.image);
    ApplyRamp(ShadowColour);
    SetDrawAlpha(kind.shadowAlpha);
    DrawImageAt(image, kind.shadowX, kind.shadowY);
    ApplyRamp(WhiteColour);
    SetDrawAlpha(1);
    DrawImageAt(image, kind.x, kind.y);
    // Enemies still to come plus those in the field, so the number falls when a tank is destroyed
    // and not when one appears.
    ScreenTextShadowed(IntToString(*kind.left + *kind.alive), kind.textX, kind.textY, 0);
  }

  SetWhite();
  const std::string levelText = StringTable[LevelLabelEntry] + IntToString(LevelNumber);
  // Right-aligned 10 pixels from the edge of a 1024 pixel wide layout: a text 80 pixels wide
  // starts at 934.
  ScreenTextShadowed(levelText, 1024 - MeasureTextWidth(levelText) - 10, 105, 0);
  const std::string livesText = StringTable[LivesLabelEntry] + IntToString(Lives);
  ScreenTextShadowed(livesText, 1024 - MeasureTextWidth(livesText) - 10, 125, 0);

  if (BaseAlarm) BaseAlarm->Draw();
  return 0;
}

int32_t TLevel::ShowMessage(const std::string& text, float fadeStep, int32_t holdMs) {
  if (!(fadeStep > 0)) fadeStep = 1.0f;  // a step of zero would never finish the fade
  float alpha = 0;
  // The scene is redrawn under an ever darker veil, and the world moves on with it. A step of 0.01
  // takes about a hundred frames.
  while (alpha < 1) {
    alpha += fadeStep;
    DrawScene();
    DrawBlackVeil(alpha);
    DrawCentredText(text, 0);
    PresentFrame(-1);
    WaitTimerTicks(FrameTimer);
  }

  // Presents one fully black frame with the text. It stays visible through the work below, since
  // nothing further is presented before the hold is over.
  ClearScreen();
  SetDrawOrigin(0, 0);
  DrawBlackVeil(1);
  DrawCentredText(text, 0);
  PresentFrame(-1);

  SetWhite();
  SetDrawAlpha(1);
  // Redrawn only to be grabbed, without the veil or the text. This is one more step of the world.
  DrawBattlefield();
  // The side panel too: the picture is grabbed across the whole screen, and the results
  // panel shows it all, darkened.
  DrawSidePanel();
  SetWhite();
  SetDrawAlpha(1);
  if (LevelScreenHooks.menuBackdrop) {
    if (const Image backdrop = LevelScreenHooks.menuBackdrop())
      GrabScreenToImage(backdrop, 0, 0, 0);
  }
  // Wipes the grabbed scene from the drawing surface, so that it does not show through in what is
  // drawn next.
  ClearScreen();
  SleepMs(holdMs);
  return 0;
}

// The panel keeps a reference, so the level must outlive it. Start has to run before the first
// Frame, as it fetches the images and sets entryDue.
TResultsPanel::TResultsPanel(TLevel& level) : level(level) {}

void TResultsPanel::Start() {
  x = -450.0f;
  speed = 0.1f;
  tank2Image = UnitImage("Tank2");
  tank3Image = UnitImage("Tank3");
  tank4Image = UnitImage("Tank4");
  nameImage = ScreenImage("Name");
  scoresImage = ScreenImage("Scores");
  // Decided once from the totals as they stand, so the level score must already have been added.
  // Row 0 means no entry is due.
  targetRow = NameEntryOffered() ? HighScoreTargetRow(CurrentScoreTable(), CurrentScoreTotal()) : 0;
  entryDue = targetRow > 0 ? 1 : 0;
}

void TResultsPanel::DrawKills() {
  // One whole-pixel offset is shared by everything on the panel, so its parts slide together
  // without drifting apart.
  const int32_t dx = TruncX(x);
  struct TColumn {
    const TPlayerTank* tank;
    int32_t titleEntry, titleX, killsX, totalX;
    int32_t total;
  };
  const TColumn columns[] = {
      {Player1Tank.get(), Player1TitleEntry, 350, 380, 330, Player1TotalScore},
      {Player2Tank.get(), Player2TitleEntry, 510, 540, 480, Player2TotalScore},
  };
  const int32_t shown = TwoPlayerMode == 1 ? 2 : 1;
  for (int32_t i = 0; i < shown; ++i) {
    const TColumn& column = columns[i];
    SetWhite();
    ScreenTextShadowed(StringTable[column.titleEntry], column.titleX + dx, 150, 0);
    // A player without a tank shows zero kills, while the total still comes from the global score.
    const int32_t kills[] = {column.tank ? column.tank->killsKind1 : 0,
                             column.tank ? column.tank->killsKind2 : 0,
                             column.tank ? column.tank->killsKind3 : 0};
    for (int32_t k = 0; k < 3; ++k)
      ScreenTextShadowed(IntToString(kills[k]), column.killsX + dx, 200 + 60 * k, 0);
  }
  for (int32_t i = 0; i < shown; ++i)
    ScreenTextShadowed(StringTable[TotalLabelEntry] + " " + IntToString(columns[i].total),
                       columns[i].totalX + dx, 370, 0);
  SetWhite();
  SetDrawAlpha(1);
  DrawImageAt(tank2Image, static_cast<float>(460 + dx), 200);
  DrawImageAt(tank3Image, static_cast<float>(460 + dx), 260);
  DrawImageAt(tank4Image, static_cast<float>(460 + dx), 320);
}

bool TResultsPanel::Frame() {
  ClearScreen();
  // The slide speeds up: x goes from -450 to -448.5, then to -445.65, and reaches its rest after
  // about 25 frames. The clamp below stores exactly PanelRestX, which is why the later tests with
  // >= hold from then on.
  x += 15.0f * speed;
  speed += 0.09f;
  x = std::min(x, PanelRestX);
  const int32_t dx = TruncX(x);

  SetBlendMode(TBlendMode::Alpha);
  SetDrawScale(1, 1);
  SetDrawAlpha(1);
  SetDrawColor(100, 100, 100);
  // The draw colour of 100 set above dims the backdrop, so the white text and images stand out on
  // it.
  if (LevelScreenHooks.menuBackdrop) DrawImageAt(LevelScreenHooks.menuBackdrop(), 0, 0);

  SetWhite();
  DrawImageAt(scoresImage, static_cast<float>(dx), 50);
  DrawKills();

  bool leave = false;
  if (x >= PanelRestX && entryDue == 0) ScreenTextShadowed(StringTable[PromptEntry], 320, 400, 0);
  if (entryDue != 0) {
    NewHighScore = 1;
    SetWhite();
    DrawImageAt(nameImage, static_cast<float>(dx + 261), 443);
    DrawTextAt(HighScoreName + "|", static_cast<float>(dx + 420), 480);
    // While an entry is due, only Enter confirms it and other keys go into the name. An empty name
    // is accepted as well.
    if (x > NameEntryFromX && level.EnterName() == 1) {
      level.InsertHighScore();
      leave = true;
    }
  } else if ((AnyKeyHeld() || ScreenJoyButtonHit() != 0) && x >= PanelRestX) {
    leave = true;
  }
  // When nobody is there to answer, the panel leaves as soon as it rests, even with an entry due;
  // in that case no row is written.
  if (!LevelScreenHooks.waitForPlayer && x >= PanelRestX) leave = true;

  if (LevelScreenHooks.drawCursorSpotlight) LevelScreenHooks.drawCursorSpotlight();
  if (LevelScreenHooks.drawCursor) LevelScreenHooks.drawCursor();
  ScreenJoyRearm();
  HandleScreenshotKeys();
  PresentFrame(-1);
  HandleFocusLoss();
  WaitTimerTicks(FrameTimer);
  return leave;
}

int32_t TLevel::ShowLevelResults() {
  StopUnitEngines();
  // Cleared before and after the panel, so that keys from play do not dismiss it and the key that
  // closes it does not carry over to the next screen.
  ClearKeyStates();
  TResultsPanel panel(*this);
  panel.Start();
  while (!panel.Frame()) {
  }
  ClearKeyStates();
  // Only a won tenth level leads on to a story page: chapter 2 shows page 12. The chapter range
  // keeps the page within 11 to 14.
  if (GameOver == 0 && LevelNumber == 10 && ChapterNumber >= 1 && ChapterNumber <= 4)
    ShowStoryPage(10 + ChapterNumber);
  return 0;
}

int32_t TLevel::EnterName() {
  // Shift is read once and applies to all keys taken in this frame. Enter is read here too, before
  // an erase can clear the key states below.
  const bool shifted = IsKeyDown(VkShift);
  const bool enter = KeyHitCount(VkEnter) > 0;
  bool erased = false;
  // Keys struck together go in the order they were pressed, each under the length limit.
  for (const int32_t key : TakeTypedKeys()) {
    if (key == VkBackspace) {
      if (!HighScoreName.empty()) HighScoreName.pop_back();
      erased = true;
    } else if (static_cast<int32_t>(HighScoreName.size()) <= LongestNameBeforeKey) {
      HighScoreName += NameCharOfKey(key, shifted);
    }
  }
  if (erased) ClearKeyStates();
  // Applied on every call, so the first letter is a capital again even after the name was erased
  // and retyped.
  if (!HighScoreName.empty())
    HighScoreName = StringToUpperCase(HighScoreName.substr(0, 1)) + HighScoreName.substr(1);
  return enter ? 1 : 0;
}

int32_t TLevel::InsertHighScore() {
  // The row is worked out afresh from the current table and total. The chosen row is also
  // remembered per mode, and the table is saved at once.
  const int32_t row = HighScoreTargetRow(CurrentScoreTable(), CurrentScoreTotal());
  if (row == 0) return 0;
  PlayMusic(MenuTrack);
  InsertScoreRow(CurrentScoreTable(), row, HighScoreName, CurrentScoreTotal());
  (TwoPlayerMode == 1 ? LastScoreRowTwoPlayer : LastScoreRowOnePlayer) = row;
  SaveScores();
  return 0;
}

namespace {

// One frame of a story page at alpha a; true when input cut it short.
bool StoryPageFrame(TLevel& level, int32_t page, float alpha) {
  ClearScreen();
  SetBlendMode(TBlendMode::Alpha);
  SetDrawScale(1, 1);
  SetDrawAlpha(alpha);
  SetWhite();
  DrawImageAt(HelpBackgroundImage, 0, 0);
  // The text runs half a step ahead of the background: while the picture goes from 0 to 0.5, the
  // text goes from 0.5 to 1.
  SetDrawAlpha(alpha + 0.5f);
  level.DrawStoryPage(page);
  const std::string& prompt = StringTable[PromptEntry];
  ScreenTextShadowed(prompt, CentredX(prompt), ScreenHeight() - 40, 1);
  if (ScreenAnyInputHit() != 0 || ScreenJoyButtonHit() != 0 || MouseHitCount(1) > 0 ||
      MouseHitCount(2) > 0) {
    // The page is left without presenting this frame. Alpha and font are restored here because
    // ShowStoryPage returns straight away and skips its own clean-up.
    SetDrawAlpha(1);
    SelectTextFont(NormalFont);
    return true;
  }
  ScreenJoyRearm();
  PresentFrame(-1);
  WaitTimerTicks(FrameTimer);
  return false;
}

}  // namespace

int32_t TLevel::ShowStoryPage(int32_t page) {
  // The large font must be selected before the first frame, since the page is laid out by
  // measuring the current font.
  SelectTextFont(LargeFont);
  // Input during the fade skips the whole page, the wait and fade-out included. A medal is still
  // awarded, because the first frame has already drawn the page.
  for (float alpha = 0.0f; alpha <= 0.5f; alpha += 0.01f)
    if (StoryPageFrame(*this, page, alpha)) return 0;

  ClearKeyStates();
  // Polled once a tick, so the window keeps answering and a close request is served.
  while (LevelScreenHooks.waitForPlayer && ScreenAnyInputHit() == 0 && ScreenJoyButtonHit() == 0) {
    ScreenJoyRearm();
    WaitTimerTicks(FrameTimer);
  }

  for (float alpha = 0.5f; alpha >= 0.0f; alpha -= 0.01f)
    if (StoryPageFrame(*this, page, alpha)) return 0;
  ClearKeyStates();
  ScreenJoyRearm();
  SelectTextFont(NormalFont);
  return 0;
}

int32_t TLevel::DrawStoryPage(int32_t page) {
  const TStoryPage* story = FindStoryPage(page);
  if (!story) return 0;
  const std::vector<std::string>& lines = Speech.Lines(story->category);
  const int32_t total = static_cast<int32_t>(lines.size()) * FontLineHeight();
  // Centres the block of lines vertically; a long text gets a negative y and starts above the
  // screen.
  int32_t y = ScreenHeight() / 2 - total / 2;
  for (const std::string& line : lines) {
    // Lines past the screen's edges cannot show; a page of hundreds would each be rendered.
    if (y < ScreenHeight() && y + 2 * FontLineHeight() > 0) ScreenTextShadowed(line, 180, y, 1);
    y += 20;
  }
  // Page 10 ends here, having no medal. For the others, the label and medal are placed below the
  // last line, wherever y has ended up.
  if (!story->medalImage) return 0;
  const std::string& label = StringTable[MedalLabelEntry];
  ScreenTextShadowed(label, CentredX(label) - 30, y + 100, 0);
  const Image medal = ScreenImage(story->medalImage);
  *MedalFlagOfPage(page) = 1;
  // The offset is measured from the fixed caption and not from the label drawn above, so the
  // label's length does not move the medal. On a 1024 pixel screen, a caption 200 pixels wide
  // gives 512 - 100 + 190 = 602.
  const int32_t medalX = ScreenWidth() / 2 - MeasureTextWidth(MedalCaption) / 2 + 190;
  DrawImageAt(medal, static_cast<float>(medalX), static_cast<float>(y + 60));
  return 0;
}
