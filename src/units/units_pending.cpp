// Stand-ins for the level screens, waves, soldiers, bonuses, cheats, time stop, alarm sign and
// the front end's globals. Weak, so that the owning part's definition takes over once linked in.
#include "units/units.h"

#define PENDING __attribute__((weak))

PENDING int32_t Joystick1Present = 0;
PENDING int32_t Joystick2Enabled = 0;
PENDING Image HeadlightsImage;

PENDING int32_t TLevel::DrawSidePanel() { return 0; }
PENDING int32_t TLevel::EnterName() { return 0; }
PENDING int32_t TLevel::InsertHighScore() { return 0; }
PENDING int32_t TLevel::ShowLevelResults() { return 0; }
PENDING int32_t TLevel::ShowMessage(const std::string&, float, int32_t) { return 0; }
PENDING int32_t TLevel::ShowStoryPage(int32_t) { return 0; }
PENDING int32_t TLevel::DrawStoryPage(int32_t) { return 0; }

PENDING void PopulateSoldiers() {}
PENDING void UpdateSoldiers() {}
PENDING void UpdateEnemyWaves() {}
PENDING int32_t SpawnOrderCount() { return 0; }
PENDING void SpawnBonus(const std::string&, int32_t, int32_t) {}
PENDING void UpdateCheatConsole(TLevel&) {}
PENDING void UpdateTimeStopTimer() {}
PENDING void ExplosionRingsKillSoldiers() {}
PENDING void PlaceBaseAlarm(int32_t, int32_t) {}
PENDING void StopBaseAlarmSound() {}
