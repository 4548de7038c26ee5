/*
 * Defines the state that the level loop, its screens and the units share, with its values at
 * program start. StartLevel sets the per-level part again, such as the enemy queue and the hint,
 * while lives and total scores carry over from one level to the next.
 */
#include "units/units.h"

int32_t Lives = START_LIVES;
int32_t GameOver = 0;
int32_t TwoPlayerMode = 0;
int32_t Player1TotalScore = 0, Player2TotalScore = 0;
int32_t Player1UpgradeLevel = 0, Player2UpgradeLevel = 0;
int32_t NewHighScore = 0;
int32_t ShowFps = 0;

std::shared_ptr<TPlayerTank> Player1Tank, Player2Tank;
int32_t EnemiesAliveKind1 = 0, EnemiesAliveKind2 = 0, EnemiesAliveKind3 = 0;
// StartLevel sets this to the sum of the three EnemiesLeft counts. A win needs it plus the spawn
// orders, and also ActiveEnemies, to be down to 0.
int32_t EnemiesToQueue = 0;
int32_t ActiveEnemies = 0;
int32_t LastSpawnTime = 0;
int32_t LevelStartTime = 0;
int32_t LevelStartCounter = 0;
int32_t ControlsHintShown = 0;
float ControlsHintAlpha = 0.0f;
int32_t BaseFortified = 0;
std::string CheatBuffer;
std::string HighScoreName;
int32_t BonusDroppedStar = 0, BonusDroppedStrike = 0, BonusDroppedDefend = 0,
        BonusDroppedRepair = 0, BonusDroppedTimeStop = 0, BonusDroppedLive = 0,
        BonusDroppedNuke = 0, BonusDroppedImmortal = 0, BonusDroppedMines = 0;

int32_t ChapterNumber = 1;
int32_t LevelNumber = 1;
int32_t Player1StartCol = 0;
int32_t Player1StartRow = 0;
int32_t Player2StartCol = 0;
int32_t Player2StartRow = 0;
int32_t EnemiesLeftKind1 = 0;
int32_t EnemiesLeftKind2 = 0;
int32_t EnemiesLeftKind3 = 0;
int32_t TargetQuotaPlayer1 = 0;
int32_t TargetQuotaPlayer2 = 0;
int32_t TargetQuotaTurrets = 0;
int32_t TargetQuotaRadar = 0;
int32_t BonusQuotaStar = 0;
int32_t BonusQuotaStrike = 0;
int32_t BonusQuotaDefend = 0;
int32_t BonusQuotaRepair = 0;
int32_t BonusQuotaTimeStop = 0;
int32_t BonusQuotaLive = 0;
int32_t BonusQuotaNuke = 0;
int32_t BonusQuotaImmortal = 0;
int32_t BonusQuotaMines = 0;
int32_t TimeStopActive = 0;

// Set at start-up from the joystick count; the player tanks and the menus read them.
int32_t Joystick1Present = 0;
int32_t Joystick2Enabled = 0;
Image HeadlightsImage;

ObjectList<TUnit> UnitList;
// A hook may be unset, so the level code tests each one before calling it.
TFrontEndHooks FrontEndHooks;
