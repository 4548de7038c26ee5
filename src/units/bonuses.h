// Bonuses lying on the battlefield, the base fortification of the "defend" bonus and the time
// stop.
//
// A bonus lies in BonusList for 20 s, fading over the second half, and acts at once on the
// player tank that comes within 40 px of its cell. UpdateBonuses runs in the map's top pass,
// after every unit has moved and marked its cells this frame, so the fortification's tile
// replacement sees this frame's occupants. The time-stop timer is ticked last in the world
// update; TimeStopActive is the flag everything frozen reads.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/core.h"

class TPlayerTank;
class TUnit;

enum class TBonusEffect : int32_t {
  Defend,
  Strike,
  Star,
  TimeStop,
  Repair,
  Live,
  Nuke,
  Immortal,
  Mines
};

// Bonuses dropped by helicopter this level, per kind, and the level's quota of each.
extern int32_t BonusDroppedStar, BonusDroppedStrike, BonusDroppedDefend, BonusDroppedRepair,
    BonusDroppedTimeStop, BonusDroppedLive, BonusDroppedNuke, BonusDroppedImmortal,
    BonusDroppedMines;
extern int32_t BonusQuotaStar, BonusQuotaStrike, BonusQuotaDefend, BonusQuotaRepair,
    BonusQuotaTimeStop, BonusQuotaLive, BonusQuotaNuke, BonusQuotaImmortal, BonusQuotaMines;

struct TBonusKind {
  int32_t number;  // the crate kind
  const char* name;
  TBonusEffect effect;
  int32_t* dropped;
  int32_t* quota;
};
// The nine kinds, in crate-kind order.
constexpr TBonusKind BonusKinds[] = {
    {1, "defend", TBonusEffect::Defend, &BonusDroppedDefend, &BonusQuotaDefend},
    {2, "strike", TBonusEffect::Strike, &BonusDroppedStrike, &BonusQuotaStrike},
    {3, "star", TBonusEffect::Star, &BonusDroppedStar, &BonusQuotaStar},
    {4, "timestop", TBonusEffect::TimeStop, &BonusDroppedTimeStop, &BonusQuotaTimeStop},
    {5, "repair", TBonusEffect::Repair, &BonusDroppedRepair, &BonusQuotaRepair},
    {6, "live", TBonusEffect::Live, &BonusDroppedLive, &BonusQuotaLive},
    {7, "nuke", TBonusEffect::Nuke, &BonusDroppedNuke, &BonusQuotaNuke},
    {8, "immort", TBonusEffect::Immortal, &BonusDroppedImmortal, &BonusQuotaImmortal},
    {9, "mines", TBonusEffect::Mines, &BonusDroppedMines, &BonusQuotaMines},
};
// The kind of a crate (1..9); nullptr for any other number.
const TBonusKind* BonusKindOf(int32_t number);

constexpr int32_t BonusLifeMs = 20000;
constexpr int32_t BonusPickupRange = 40;
constexpr int32_t FortificationMs = 20000;
constexpr int32_t TimeStopBonusMs = 7000;
constexpr int32_t NukeShieldMs = 7000;
constexpr int32_t ImmortalShieldMs = 15000;
constexpr int32_t MinesPerBonus = 5;

class TBonus {
 public:
  virtual ~TBonus() = default;
  virtual void Init(int32_t x, int32_t y, const std::string& kindName);
  virtual void Update();
  virtual void CheckPickup();

  int32_t x = 0, y = 0;
  Image image;
  int32_t frameCount = 30;
  float frame = 0;
  int32_t frameMs = 100;
  int32_t lastFrameTime = 0;
  std::string kindName;
  int32_t birth = 0;
  int32_t lifeMs = BonusLifeMs;
  Image glowImage;

 private:
  // Removes the bonus and acts for the tank; false when the tank is out of reach.
  bool TakenBy(const std::shared_ptr<TPlayerTank>& tank, bool firstPlayer);
};

extern ObjectList<TBonus> BonusList;

void SpawnBonus(const std::string& kindName, int32_t x, int32_t y);
// Draws every bonus (each tests its pick-up) and ends a fortification whose time is up.
void UpdateBonuses();
// Applies a bonus kind for a taker (Null: the effects that need a tank do nothing); a name
// outside the nine does nothing. The cheat words share these effects.
void ApplyBonusEffect(const std::string& kindName, const std::shared_ptr<TPlayerTank>& taker);
// Each player tank present is shielded for durationMs.
void ShieldPlayers(int32_t durationMs);
void RepairTank(TPlayerTank& tank);

extern int32_t BaseFortifiedUntil;
// Concrete around every radar tile for 20 s; a unit in a replaced cell takes 100 damage, once
// per call however many of its cells are replaced.
void FortifyBase();
// The same cells back to new brick walls.
void UnfortifyBase();
// 0-based cell; kind 1 brick wall, 2 concrete block. Outside the grid nothing happens; radar
// tiles are kept, so two touching radar tiles never wall each other over. A unit in the cell
// takes 100 damage unless it is already in damaged, the units one walling has hit so far.
void ReplaceTile(int32_t col, int32_t row, int32_t kind,
                 std::vector<const TUnit*>* damaged = nullptr);

class TTimeStopTimer {
 public:
  virtual ~TTimeStopTimer() = default;
  virtual void Start(int32_t durationMs);
  virtual void Update();

  int32_t start = 0;
  int32_t durationMs = 0;
  int32_t active = 0;
};

extern std::shared_ptr<TTimeStopTimer> TimeStopTimer;
extern int32_t TimeStopStart;
void CreateTimeStopTimer();
void UpdateTimeStopTimer();
// Starts a time stop of durationMs, or lengthens the one running by as much.
void BeginTimeStop(int32_t durationMs);
