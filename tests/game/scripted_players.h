// Scripted players that hold player 1's arrow keys and fire as a person would, deciding once a
// frame from what the level shows: the defender stays by the base, the hunter goes out after the
// enemy. Both aim, fire and drive through the same helpers; they differ only in where they go.
#pragma once

#include <cstdint>
#include <vector>

#include "units/units.h"

namespace gametest {

// 0-based cell of a unit's pixel coordinate (units stand at their cell's bottom-right corner).
int32_t CellOf(float px);

class TScriptedPlayer {
 public:
  virtual ~TScriptedPlayer() = default;
  // Presses and releases keys for this frame; call after every frame of the level.
  void Step();
  // The cell the player keeps: player 1's start, in the door of the base.
  void SetHome(int32_t col, int32_t row);

 protected:
  struct THeading {
    int32_t key, angle, dx, dy;
  };
  static const THeading Headings[4];

  virtual void Decide(const TUnit& tank, std::vector<int32_t>& want) = 0;

  // Turns to the nearest enemy standing in line with a clear shot and fires once facing it;
  // false when no enemy stands so.
  static bool AimAtEnemyInLine(const TUnit& tank, std::vector<int32_t>& want);
  // The path finder's way, around the cells guns face; or the first open cell that gets closer.
  enum class TRoute { PathFinder, Straight };
  // One step from a resting tank toward (col, row): turn, drive, or shoot the brick in the way.
  // False when there is no way or the tank is there.
  static bool DriveTowards(const TUnit& tank, int32_t col, int32_t row, TRoute route,
                           std::vector<int32_t>& want);
  // The path finder's number of steps from the tank's cell to (col, row), or -1.
  static int32_t StepsTo(const TUnit& tank, int32_t col, int32_t row);
  static bool Facing(const TUnit& tank, const THeading& heading);
  // Waiting at home: face the longest open lane, the way an enemy must come to reach the gate.
  static const THeading& LongestLane(int32_t col, int32_t row);

  int32_t frame_ = 0;
  int32_t homeCol_ = 0, homeRow_ = 0;

 private:
  std::vector<int32_t> held_;
};

// A careful new player at the base: from its start, shoots what comes in line, faces the longest
// open lane and now and then steps out along it and back.
class TDefender : public TScriptedPlayer {
 protected:
  void Decide(const TUnit& tank, std::vector<int32_t>& want) override;

 private:
  static constexpr int32_t ShuffleFrames = 100;
  int32_t lastShuffle_ = 0;
};

// A player who leaves the base: drives by the path finder toward the nearest enemy, shoots
// whatever comes in line, and falls back to the door while the base alarm sounds.
class THunter : public TScriptedPlayer {
 protected:
  void Decide(const TUnit& tank, std::vector<int32_t>& want) override;

 private:
  static constexpr int32_t BonusDetourSteps = 6;
};

}  // namespace gametest
