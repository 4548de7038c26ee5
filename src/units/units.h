// Units and level play: the tanks and turrets, their movement, firing and damage, the players'
// tanks, and the level object that starts a level, runs its frame loop and clears it.
//
// Every unit is a std::shared_ptr<TUnit> in UnitList. Per frame the level marks every unit's
// cells (OccupyCells, list order: the earlier unit wins a contested cell), then updates each
// unit (which also draws it), then draws the unit overlays (DrawEffects). A unit leaves
// UnitList only in its own TakeDamage or when the level is cleared, and it is destroyed once:
// later damage does nothing. The level globals below are the shared state of the campaign and
// of the running level; subsystems 3 and 4 read them.
//
// The level reaches the front end (pause menu, hints, intro, frame counter) only through
// FrontEndHooks, which the front end fills in at start-up.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "core/core.h"
#include "effects/effects.h"
#include "map/map.h"

constexpr int32_t TeamPlayers = 0;
constexpr int32_t TeamEnemies = 1;
constexpr int32_t TeamTurrets = 2;

constexpr int32_t WeaponSingle = 0;
constexpr int32_t WeaponDouble = 1;
constexpr int32_t WeaponHeavy = 2;
constexpr int32_t WeaponRockets = 3;

class TUnit : public TPathResult, public std::enable_shared_from_this<TUnit> {
 public:
  TUnit();
  virtual ~TUnit() = default;

  // 1 straight ahead along the facing, -1 straight behind, 0 otherwise (0-based cell).
  virtual int32_t LineOfFire(int32_t col, int32_t row);
  // 1 when the unit has no hit points left after the call.
  virtual int32_t TakeDamage(int32_t amount);
  virtual int32_t OnTileHit();
  virtual void OccupyCells();
  // 37 left, 38 up, 39 right, 40 down: turns first, moves one cell once facing that way.
  virtual void HandleMoveKey(int32_t key);
  virtual void Fire();
  virtual void Setup(const std::string& imageName, int32_t imageCount, float speed,
                     int32_t turnStep, int32_t reloadMs, int32_t maxHp,
                     const ColourRampPtr& bulletRamp, int32_t bulletDamage, int32_t spawnRings);
  virtual void Update();
  virtual void SetPosition(int32_t x, int32_t y);
  virtual void Draw();
  virtual void DrawEffects();
  virtual void Dispose();

  // The step length of this frame: speed plus the terrain of the cell being left, kept a
  // divisor of 48.
  int32_t StepLength();
  bool IsPlayer() const;

  int32_t bloodTracks = 0;
  Image flashImage;
  int32_t markerSpin = 0;
  int32_t kind = 0;
  int32_t waypointCol = 0, waypointRow = 0;
  int32_t lastSpeechTime = 0;
  int32_t weaponMode = 0;
  Image hullImage;
  Image baseHullImage;
  Image damageImage1, damageImage2, damageImage3, damageImage4;
  int32_t levelScore = 0;
  float x = 0, y = 0;
  float angle = 0;
  float destX = 0, destY = 0;
  int32_t drawOffsetX = 24, drawOffsetY = 24;
  int32_t speed = 0;
  int32_t targetAngle = 0;
  int32_t turnStep = 0;
  int32_t lastShotTime = 0;
  int32_t lastRocketTime = 0;
  int32_t reloadMs = 0;
  int32_t movedThisFrame = 0;
  int32_t paralysingShots = 0;
  int32_t paralysed = 0;
  int32_t paralysisMs = 0;
  int32_t paralysisStart = 0;
  ChannelPtr engineChannel;
  std::shared_ptr<TGlow> glow;
  std::shared_ptr<TGlow> shieldGlow;
  int32_t hp = 0, maxHp = 0;
  int32_t team = 0;
  int32_t cellCol = 0, cellRow = 0;
  ColourRampPtr bulletRamp;
  int32_t bulletDamage = 0;
  float fadeIn = 0;
  float flashAlpha = 0;
  int32_t killsKind1 = 0, killsKind2 = 0, killsKind3 = 0;
  int32_t playsShotSounds = 0;
  int32_t shielded = 0;
  int32_t trackDistance = 0;
  int32_t lastSmokeTime = 0;
  int32_t lastDustTime = 0;
  Image markerImage;
  ColourRampPtr markerColour;
  // Set by the destruction; a destroyed unit takes no more damage until it is respawned.
  int32_t destroyed = 0;
};

extern ObjectList<TUnit> UnitList;

struct TFireballPuffs {
  int32_t count;
  float scale;
};
// Debris, rings, fireballs, shake, "Explode2" and a crater at a destroyed unit's cell centre.
void SpawnWreckEffects(float cx, float cy, TFireballPuffs first, TFireballPuffs second,
                       float soundOffset);

// The hull image a hit leaves, by maximum and remaining hit points (the last rule that holds wins).
Image DamageStageImage(const TUnit& unit);
// Resources->GetImage with a centred handle; Null without resources.
Image UnitImage(const std::string& name);

class TBlinkTimer {
 public:
  virtual ~TBlinkTimer() = default;
  virtual void Start(int32_t periodMs, int32_t durationMs);
  virtual void Update();

  int32_t active = 0;
  int32_t periodMs = 0;
  int32_t periodStart = 0;
  int32_t durationMs = 0;
  int32_t startTime = 0;
  float pulse = 0;
  float fade = 0;
};

constexpr int32_t CAMP_SAMPLES = 20;
constexpr int32_t ShieldMsOnStart = 5000;

class TPlayerTank : public TUnit {
 public:
  TPlayerTank();
  // Cues the engine loop, makes the shield glow and starts the start-of-level shield; needs the
  // tank to be owned by a shared_ptr.
  void Attach();

  int32_t TakeDamage(int32_t amount) override;
  void Update() override;
  void Draw() override;
  void DrawEffects() override;
  virtual void SetKeys(int32_t left, int32_t right, int32_t up, int32_t down, int32_t fire);
  virtual void UseJoystick();
  virtual void TrackCamping();
  virtual void Upgrade();
  virtual void ResetToBasic();

  // shielded, the timer started for durationMs and made active.
  void Shield(int32_t durationMs);
  int32_t SampleCount() const;

  Image shieldImage;
  int32_t shieldFrameCount = 11;
  int32_t shieldFrame = 0;
  int32_t shieldFrameTime = 0;
  int32_t shieldFrameMs = 100;
  int32_t pendingChange = 0;
  int32_t joystickControl = 0;
  TBlinkTimer shieldTimer;
  int32_t camping = 0;
  int32_t lastSampleTime = 0;
  int32_t samplePeriod = 1000;
  BankPtr positionSamples = BankCreate(0);
  int32_t moveMeasure = 0;
  int32_t keyUp = VkUp, keyLeft = VkLeft, keyRight = VkRight, keyDown = VkDown, keyFire = VkSpace;
  int32_t respawnX = -1, respawnY = -1;

 private:
  void ReadControls();
  void MakeDust();
  void MakeDamageSmoke();
  int32_t& UpgradeLevelOfThis();
};

// A player tank as the level start makes it, kept in slot: set up, on the 1-based cell, with the
// rings it appears in. The level adds it to UnitList.
std::shared_ptr<TPlayerTank> MakeLevelTank(std::shared_ptr<TPlayerTank>& slot, int32_t col,
                                           int32_t row, const ColourRampPtr& ringRamp);

// The upgrade ladder of the "star" bonus, rows 0..3.
struct TUpgradeRow {
  const char* image;
  int32_t imageCount;
  int32_t maxHp;
  int32_t bulletDamage;
  int32_t reloadMs;
  int32_t weaponMode;
};
constexpr TUpgradeRow UpgradeLadder[4] = {
    {"Tank1", 2, 20, 10, 550, WeaponSingle},
    {"medium", 3, 30, 10, 500, WeaponHeavy},
    {"boss", 5, 50, 5, 450, WeaponDouble},
    {"rockettank", 3, 30, 8, 500, WeaponRockets},
};

// Campaign globals.
constexpr int32_t START_LIVES = 3;
extern int32_t Lives;
extern int32_t GameOver;
extern int32_t LevelNumber;
extern int32_t ChapterNumber;
extern int32_t TwoPlayerMode;
extern int32_t Player1TotalScore, Player2TotalScore;
extern int32_t Player1UpgradeLevel, Player2UpgradeLevel;
extern int32_t NewHighScore;
extern int32_t ShowFps;

// Level globals.
extern std::shared_ptr<TPlayerTank> Player1Tank, Player2Tank;
extern int32_t Player1StartCol, Player1StartRow, Player2StartCol, Player2StartRow;
extern int32_t EnemiesLeftKind1, EnemiesLeftKind2, EnemiesLeftKind3;
extern int32_t EnemiesAliveKind1, EnemiesAliveKind2, EnemiesAliveKind3;
extern int32_t EnemiesToQueue;
extern int32_t ActiveEnemies;
extern int32_t LastSpawnTime;
extern int32_t LevelStartTime;
extern int32_t LevelStartCounter;
extern int32_t ControlsHintShown;
extern float ControlsHintAlpha;
extern int32_t BaseFortified;
extern std::string CheatBuffer;
extern std::string HighScoreName;
extern int32_t TargetQuotaPlayer1, TargetQuotaPlayer2, TargetQuotaTurrets, TargetQuotaRadar;
extern int32_t TimeStopActive;
// 1 once the level is won: its closing fades keep the world running but cost no lives.
extern int32_t LevelDecided;

// Set at start-up from the joysticks found and the options.
extern int32_t Joystick1Present;
extern int32_t Joystick2Enabled;
// The campaign's headlight sprite; Null draws nothing.
extern Image HeadlightsImage;

class TLevel;

// The front end's side of the level: it registers these at start-up. Empty ones do nothing
// (pause returns 1, back to the game).
struct TFrontEndHooks {
  std::function<int32_t()> runPauseMenu;
  std::function<void()> drawControlsHint;
  std::function<void(TLevel&)> showFirstLevelIntro;
  std::function<void()> drawFpsCounter;
  std::function<void(int32_t port)> joyRearm;
  // Held directions and buttons of a joystick port (edge 0: held state).
  std::function<bool(int32_t port, int32_t edge)> joyUp, joyDown, joyLeft, joyRight, joyButton;
};
extern TFrontEndHooks FrontEndHooks;

class TLevel {
 public:
  virtual ~TLevel() = default;
  virtual int32_t StartLevel();
  virtual int32_t PlayLevel();
  virtual int32_t AddLevelScore(int32_t withTimeBonus);
  virtual int32_t DrawSidePanel();
  virtual int32_t EnterName();
  virtual int32_t InsertHighScore();
  virtual int32_t ShowLevelResults();
  virtual int32_t FadeInScene();
  virtual int32_t DrawScene();
  virtual int32_t ShowMessage(const std::string& text, float fadeStep, int32_t holdMs);
  virtual int32_t ShowStoryPage(int32_t page);
  virtual int32_t DrawStoryPage(int32_t page);
  virtual int32_t ClearLevel();

  // One frame of the loop; false when PlayLevel should return at once (lost or left).
  bool PlayFrame();
  // The loss test then the win test of one frame, as the loop runs them.
  void WonEnd();
  void LostEnd();

  int32_t running = 0;
  Image panelImage;
};

// The unit passes of a frame.
void OccupyAndCountUnits();
void UpdateUnitsAndWaves();
void DrawUnitEffects();
// The cost map's view of the units (line of fire of the player tanks, units in list order).
void RegisterCostSources();

#include "units/bonuses.h"
#include "units/cheats.h"
#include "units/enemy_tank.h"
#include "units/level_screens.h"
#include "units/mines.h"
#include "units/soldiers.h"
#include "units/turret.h"
#include "units/waves.h"
