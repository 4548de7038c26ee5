/*
 * Runs one campaign level from set-up to teardown. StartLevel loads the map, builds the player
 * tanks and sets the enemy counts; PlayLevel needs that map and repeats PlayFrame while running is
 * 1. A frame moves the world, then judges defeat, cheats and victory in that order. Defeat and
 * quitting are finished inside PlayFrame, which returns false, while victory only drops running to
 * 0 and leaves WonEnd to PlayLevel. ClearLevel empties the shared lists and tanks.
 */
#include "units/bonuses.h"
#include "units/level_screens.h"
#include "units/mines.h"
#include "units/soldiers.h"
#include "units/unit_internal.h"
#include "units/waves.h"

int32_t LevelDecided = 0;

namespace {

constexpr int32_t LevelWonEntry = 38;
constexpr int32_t LevelLostEntry = 39;

struct TScriptedBonus {
  int32_t chapter;
  int32_t level;
  const char* kind;
  int32_t x, y;
};
// Positions are in pixels and sit on multiples of 48, the step used for tank cells: 432 is 9 * 48.
// A level may own several rows, as level 6 of chapter 1 does, and each matching row spawns its
// bonus.
constexpr TScriptedBonus ScriptedBonuses[] = {
    {1, 6, "strike", 432, 0},     {1, 6, "strike", 432, 720}, {1, 10, "defend", 336, 336},
    {1, 10, "defend", 528, 432},  {3, 10, "nuke", 432, 336},  {3, 5, "strike", 480, 432},
    {3, 3, "live", 864, 720},     {2, 8, "nuke", 432, 528},   {4, 5, "defend", 624, 192},
    {4, 8, "timestop", 432, 624},
};

struct TPlayerRing {
  float size;
  float sparkSpeed;
};
constexpr TPlayerRing AppearanceRings[] = {{9.0f, 6.0f}, {7.0f, 5.0f}, {6.0f, 4.0f}};

constexpr float DifficultyFactors[] = {0.5f, 1.1f, 1.6f, 2.0f};

// The level frame draws the controls hint on a level 1 of tile set 2.
bool ControlsHintDrawn() {
  // The hook is part of the test, so a true result also means that PlayFrame can call it.
  return LevelNumber == 1 && CurrentTileSet == 2 && FrontEndHooks.drawControlsHint;
}

int32_t ScaledQuota(int32_t quota, float factor) {
  // The fraction is dropped: a quota of 3 at factor 1.5 gives 4, and a quota of 1 stays 1.
  return TruncToInt(static_cast<float>(quota) * factor);
}

int32_t ScoreWithTimeBonus(int32_t score, int32_t withTimeBonus, int32_t seconds) {
  // The bonus shrinks with time and is added before the difficulty factor, so it is scaled too. A
  // score of 500 after 50 seconds becomes 500 + 200 = 700, and difficulty 1 halves that to 350.
  // Seconds must not be 0; AddLevelScore keeps it at 1 or more.
  if (withTimeBonus != 0)
    score = TruncToInt(static_cast<float>(score) + 10000.0f / static_cast<float>(seconds));
  if (Difficulty >= 1 && Difficulty <= 4)
    score = TruncToInt(static_cast<float>(score) * DifficultyFactors[Difficulty - 1]);
  return score;
}

void StopEngines() {
  for (const auto& unit : UnitList) {
    if (unit->engineChannel) {
      ChannelStop(unit->engineChannel);
      unit->engineChannel.reset();
    }
  }
  // Reaches a player tank that is not in UnitList at this moment. One that was in the list has
  // already had its channel reset and is passed over.
  for (const auto* tank : {Player1Tank.get(), Player2Tank.get()})
    if (tank && tank->engineChannel) ChannelStop(tank->engineChannel);
}

void EndOfLevel() {
  InLevel = 0;
  StopEngines();
}

}  // namespace

// Replaces the tank in slot and returns it, but does not put it in UnitList; StartLevel appends it
// once the controls are set. Cells count from 1 and the position is the cell's far corner, so
// column 10 gives x = 480 and the rings are centred 24 pixels back, at 456.
std::shared_ptr<TPlayerTank> MakeLevelTank(std::shared_ptr<TPlayerTank>& slot, int32_t col,
                                           int32_t row, const ColourRampPtr& ringRamp) {
  slot = std::make_shared<TPlayerTank>();
  slot->Attach();
  slot->Setup("Tank1", 2, 4.0f, 15, 550, 20, PlayerBulletRamp, 10, 0);
  slot->SetPosition(48 * col, 48 * row);
  slot->hp = 20;
  for (const TPlayerRing& ring : AppearanceRings)
    SpawnHitRing(static_cast<float>(48 * col - 24), static_cast<float>(48 * row - 24), ring.size,
                 2400, 30, ring.sparkSpeed, ringRamp, 1, 0, 0, 1, slot, 0);
  return slot;
}

int32_t TLevel::StartLevel() {
  LastSpawnTime = 0;
  ActiveEnemies = 0;
  RebaseGameClock();
  BonusDroppedStar = BonusDroppedStrike = BonusDroppedDefend = BonusDroppedRepair = 0;
  BonusDroppedTimeStop = BonusDroppedLive = 0;
  CheatBuffer.clear();
  HighScoreName.clear();
  LevelStartCounter = 0;
  LevelDecided = 0;

  CurrentMap = std::make_shared<TMap>();
  if (!CurrentMap->Load(LevelNumber)) {
    // A bad map file sends the campaign back to the menu.
    CurrentMap.reset();
    // PlayLevel returns at once without a map, so neither WonEnd nor LostEnd runs after a failed
    // load.
    running = 0;
    GameOver = 1;
    return 0;
  }
  if (ChapterNumber == 1 && LevelNumber == 1) ShowStoryPage(10);

  RebaseGameClock();
  ControlsHintShown = 1;
  // Only a drawn hint fades itself out, and enemies wait for it: one never drawn starts at 0.
  ControlsHintAlpha = ControlsHintDrawn() ? 1.0f : 0.0f;

  EnemiesToQueue = EnemiesLeftKind1 + EnemiesLeftKind2 + EnemiesLeftKind3;
  running = 1;
  BaseFortified = 0;
  MakeLevelTank(Player1Tank, Player1StartCol, Player1StartRow, Player1RingRamp);
  if (Joystick1Present != 0) Player1Tank->UseJoystick();
  Player1Tank->SetKeys(VkLeft, VkRight, VkUp, VkDown, VkSpace);
  UnitList.Append(Player1Tank);

  PlaceBaseAlarm(922, 568);

  if (TwoPlayerMode == 1) {
    for (int32_t* quota : {&BonusQuotaStar, &BonusQuotaStrike, &BonusQuotaDefend, &BonusQuotaRepair,
                           &BonusQuotaTimeStop, &BonusQuotaLive, &BonusQuotaImmortal})
      *quota = ScaledQuota(*quota, 1.5f);
    // Each kind is scaled and truncated on its own, so the total has to be summed again from the
    // results. Three kinds of 5 become 8 each, 24 in all, where scaling the sum of 15 would give
    // 25 and the level could wait for an enemy that is never queued.
    EnemiesLeftKind1 = ScaledQuota(EnemiesLeftKind1, 1.7f);
    EnemiesLeftKind2 = ScaledQuota(EnemiesLeftKind2, 1.7f);
    EnemiesLeftKind3 = ScaledQuota(EnemiesLeftKind3, 1.7f);
    EnemiesToQueue = EnemiesLeftKind1 + EnemiesLeftKind2 + EnemiesLeftKind3;
    MakeLevelTank(Player2Tank, Player2StartCol, Player2StartRow, Player2RingRamp);
    if (Joystick2Enabled != 0) Player2Tank->UseJoystick();
    Player2Tank->SetKeys('A', 'D', 'W', 'S', VkTab);
    UnitList.Append(Player2Tank);
  }

  if (Player1Tank && Player1UpgradeLevel != 0) {
    // The tank was just built from scratch, so a kept upgrade is passed to it as a pending change
    // while the counter drops by one: 3 becomes 2 with one change pending.
    Player1UpgradeLevel -= 1;
    Player1Tank->pendingChange = 1;
  }
  if (Player2Tank && Player2UpgradeLevel != 0) {
    Player2UpgradeLevel -= 1;
    Player2Tank->pendingChange = 1;
  }

  PlayMusic(GameTrack);
  panelImage = Resources ? Resources->GetImage("Panel") : nullptr;
  RegisterCostSources();
  PopulateSoldiers();
  LevelStartTime = GameMillisecs();
  RebaseGameClock();
  for (const TScriptedBonus& bonus : ScriptedBonuses)
    if (bonus.chapter == ChapterNumber && bonus.level == LevelNumber)
      SpawnBonus(bonus.kind, bonus.x, bonus.y);
  // Set last, so a level whose map failed to load never counts as being in play.
  InLevel = 1;
  return 0;
}

void TLevel::LostEnd() {
  Settings.soldiersBox = SoldiersChoice;
  TimeStopActive = 0;
  EndOfLevel();
  // The score has to be added before the results, which show the totals and compare them with the
  // high-score table. A lost level gets no time bonus, yet the difficulty factor still applies.
  AddLevelScore(0);
  ShowMessage(StringTable[LevelLostEntry], 0.01f, 300);
  ShowLevelResults();
  PlayMusic(MenuTrack);
}

void TLevel::WonEnd() {
  EndOfLevel();
  ShowMessage(StringTable[LevelWonEntry], 0.01f, 300);
  AddLevelScore(1);
  WriteSaveFile(LevelNumber, ChapterNumber, ChapterLevelCount);
  ShowLevelResults();
}

// Returns false when the level has ended here by defeat or by quitting. After a victory it still
// returns true, and the loop in PlayLevel stops because running is 0.
bool TLevel::PlayFrame() {
  ClearScreen();
  DrawBattlefield();
  // Tested before the cheat console, so a word that sets Lives to 0 ends the level on the next
  // frame, not on this one.
  if ((CurrentMap && CurrentMap->radarDestroyed == 1) || Lives < 1) GameOver = 1;
  UpdateCheatConsole(*this);
  if (GameOver == 1) {
    LostEnd();
    return false;
  }
  UpdateMusic();
  // Victory needs all three to be used up: enemies not yet queued, pending spawn orders and
  // enemies in the field. A cheat may also have set running to 0 above. The rest of the frame is
  // drawn either way.
  if (EnemiesToQueue + SpawnOrderCount() <= 0 && ActiveEnemies <= 0) running = 0;
  if (running == 0) {
    TimeStopActive = 0;
    LevelDecided = 1;
  }
  DrawSidePanel();
  if (ShowFps != 0 && FrontEndHooks.drawFpsCounter) FrontEndHooks.drawFpsCounter();
  if (FrontEndHooks.joyRearm) {
    if (Joystick1Present != 0) FrontEndHooks.joyRearm(0);
    if (Joystick2Enabled != 0) FrontEndHooks.joyRearm(1);
  }
  WaitTimerTicks(FrameTimer);
  UpdateDayNight();
  HandleScreenshotKeys();
  if (ControlsHintDrawn()) FrontEndHooks.drawControlsHint();
  PresentFrame(-1);
  if (FrontEndHooks.showFirstLevelIntro) FrontEndHooks.showFirstLevelIntro(*this);
  if (KeyHitCount(VkEscape) > 0) {
    // An empty message darkens the scene in about five frames and leaves a picture of the
    // battlefield as the menu backdrop.
    ShowMessage("", 0.2f, 0);
    // Result 2 quits without adding a score or showing results. Any other result, including the 1
    // used when no menu is registered, fades the scene back in and play goes on.
    const int32_t result = FrontEndHooks.runPauseMenu ? FrontEndHooks.runPauseMenu() : 1;
    if (result == 2) {
      EndOfLevel();
      PlayMusic(MenuTrack);
      GameOver = 1;
      return false;
    }
    FadeInScene();
  }
  HandleFocusLoss();
  return true;
}

int32_t TLevel::PlayLevel() {
  if (!CurrentMap) return 0;
  ClearKeyStates();
  if (FrontEndHooks.joyRearm) FrontEndHooks.joyRearm(0);
  while (running == 1) {
    if (!PlayFrame()) return 0;
  }
  WonEnd();
  return 0;
}

// Call this once per level end: the scaled score is written back to the tank before it joins the
// total, so a second call would scale and add it again. A missing tank adds nothing.
int32_t TLevel::AddLevelScore(int32_t withTimeBonus) {
  int32_t seconds = 1;
  if (withTimeBonus != 0) {
    seconds = std::max((GameMillisecs() - LevelStartTime) / 1000, 1);
    LevelStartTime = seconds;
  }
  if (Player1Tank) {
    Player1Tank->levelScore = ScoreWithTimeBonus(Player1Tank->levelScore, withTimeBonus, seconds);
    Player1TotalScore += Player1Tank->levelScore;
  }
  if (TwoPlayerMode == 1 && Player2Tank) {
    Player2Tank->levelScore = ScoreWithTimeBonus(Player2Tank->levelScore, withTimeBonus, seconds);
    Player2TotalScore += Player2Tank->levelScore;
  }
  return 0;
}

int32_t TLevel::FadeInScene() {
  for (float alpha = 1.0f; alpha >= 0; alpha -= 0.05f) {
    // The world keeps moving during these twenty or so frames, because DrawScene updates the units
    // as it draws them.
    DrawScene();
    SetBlendMode(TBlendMode::Alpha);
    SetDrawColor(0, 0, 0);
    SetDrawAlpha(alpha);
    FillRectAt(-50, -50, static_cast<float>(ScreenWidth() + 100),
               static_cast<float>(ScreenHeight() + 100));
    PresentFrame(-1);
    WaitTimerTicks(FrameTimer);
  }
  SetDrawAlpha(1);
  return 0;
}

int32_t TLevel::DrawScene() {
  ClearScreen();
  SetDrawAlpha(1);
  if (!CurrentMap) return 0;
  DrawBattlefield();
  DrawSidePanel();
  return 0;
}

int32_t TLevel::ClearLevel() {
  StopBaseAlarmSound();
  // Engines are stopped while UnitList and the player tanks still hold their channels; once those
  // are cleared there would be no handle left to stop.
  StopEngines();
  Player1Tank.reset();
  Player2Tank.reset();
  UnitList.Clear();
  ClearSpawnOrders();
  StructureList.Clear();
  BulletList.Clear();
  RespawnPointList.Clear();
  RespawnPointCount = 0;
  EffectList.Clear();
  RocketList.Clear();
  MineList.Clear();
  ClearEffectLists();
  // The radar cells belong to the map, so they are emptied before the map is released.
  if (CurrentMap) BankSetSize(CurrentMap->radarCells, 0);
  CurrentMap.reset();
  TimeStopActive = 0;
  BonusList.Clear();
  SoldierList.Clear();
  SetDrawOrigin(0, 0);
  StopAllSounds();
  InLevel = 0;
  return 0;
}
