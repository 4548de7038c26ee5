// The computer-driven tanks of team 1: each frame a tank picks a target (turret, player, radar
// or none) by distance over a per-kind weight under the per-frame quotas, steers toward it along
// the path finder's path or by a random heading through the same move keys a player presses,
// fires when stuck or at random, and speaks now and then. The thinking stops during a time stop
// or paralysis; the common unit update still runs.
#pragma once

#include <cstdint>

#include "units/units.h"

// Enemies that chose each kind of target this frame; cleared once per frame after the units.
extern int32_t TargetCountPlayer1, TargetCountPlayer2, TargetCountTurrets, TargetCountRadar;
// 0-based cell of the last bonus-helicopter target; never reset, as the first drop expects.
extern int32_t LastDropCol, LastDropRow;

enum class TTargetChoice : int32_t { None, NoTarget, Turret, Player1, Player2, Radar };

struct TTargetWeights {
  int32_t turret;
  int32_t player;
  int32_t radar;
};
// Rows for enemy kinds 1..3; a larger weight makes that target more attractive.
constexpr TTargetWeights EnemyTargetWeights[3] = {
    {2, 5, 3},
    {1, 2, 5},
    {2, 2, 3},
};

struct TTargetPick {
  TTargetChoice choice = TTargetChoice::None;
  int32_t col = 0, row = 0;
  int32_t category = 0;
};

class TEnemyTank : public TUnit {
 public:
  TEnemyTank();

  int32_t TakeDamage(int32_t amount) override;
  void Update() override;
  void Draw() override;
  void DrawEffects() override;
  virtual void AdvanceWaypoint();
  // 1 when a camping player is nearest to a turret within 5 cells, 2 when a radar cell is nearer.
  virtual int32_t CampThreatPlayer1();
  virtual int32_t CampThreatPlayer2();

  // The numbered steps of Update, each usable on its own.
  // Chooses and books this frame's target; c1, c2 are the camping threats.
  TTargetPick ChooseTarget(int32_t c1, int32_t c2);
  // The mode step: roll r (0 pushes toward random driving) and the goal update.
  void StepMode(int32_t roll, const TTargetPick& pick);
  // The roll of the mode step by difficulty; difficulty 4 never gives 0.
  static int32_t ModeRoll(int32_t difficulty);
  // Turns the random heading after 1000 ms without progress and presses its key.
  void DriveRandomly();
  // The move key for a waypoint next to the tank's cell, 0 for any other.
  int32_t WaypointKey() const;
  // Progress tracking, the firing rule, the turning test and the speech roll.
  void TrackProgressAndFire(int32_t category);
  // 0-based cell of the tank.
  int32_t Col() const;
  int32_t Row() const;

  int32_t difficultyCopy = 0;
  int32_t lastIntX = 0, lastIntY = 0;
  int32_t lastProgressTime = 0;
  int32_t lastWanderPick = 0;
  int32_t lastModeSwitch = 0;
  int32_t randomMode = 0;
  int32_t pathMode = 0;
  int32_t randomHeading = 0;

 private:
  void Think();
  void MakeDust();
  void MakeDamageSmoke();
  void SendBonusHelicopter();
};

// The key of a random heading: 0 up, 90 right, 180 down, 270 left.
int32_t HeadingKey(int32_t heading);
// The heading a pick of RandomIntRange(1, 4) gives.
int32_t PickedHeading(int32_t pick);
// A heading turned by 90 degrees times the sign of turn, kept in 0..359.
int32_t TurnedHeading(int32_t heading, int32_t turn);
// A camping threat for one player tank (0, 1 or 2).
int32_t CampThreat(const std::shared_ptr<TPlayerTank>& player);
