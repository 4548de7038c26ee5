/*
 * Decides what an enemy tank does in a frame and what follows when it is destroyed. Think scores
 * the possible targets by distance and weight, chooses between following a path and wandering, and
 * turns the outcome into arrow-key codes for HandleMoveKey. Target counts and quotas are shared by
 * all enemy tanks, so one tank's pick limits what the next may choose. Timers on the tank damp the
 * mode changes and detect that it is stuck. A destroyed tank may send a helicopter carrying a
 * bonus whose quota is not yet used up.
 */
#include "units/enemy_tank.h"

#include <vector>

#include "units/unit_internal.h"

// Picks made so far per target category; ChooseTarget raises them and skips a category whose count
// has reached its quota.
int32_t TargetCountPlayer1 = 0, TargetCountPlayer2 = 0, TargetCountTurrets = 0,
        TargetCountRadar = 0;
// The cell of the last helicopter drop; the next drop avoids its whole column and its whole row.
int32_t LastDropCol = 0, LastDropRow = 0;

namespace {

constexpr int32_t KeyForHeading[4] = {VkUp, VkRight, VkDown, VkLeft};
constexpr int32_t HeadingForPick[4] = {180, 90, 270, 0};
constexpr int32_t ModeSwitchMs = 6000;
constexpr int32_t WanderRepickMs = 6000;
// Both limits run from lastProgressTime: a stalled tank begins to fire steadily after 200 ms and
// to try other headings after 1000 ms, so it shoots at what blocks it before it turns away.
constexpr int32_t StuckFireMs = 200;
constexpr int32_t StuckTurnMs = 1000;
constexpr int32_t SpeechPauseMs = 10000;
constexpr int32_t CampReach = 5;

// A kind outside 1 to 3 gets the first row instead of reading past the table.
const TTargetWeights& WeightsOfKind(int32_t kind) {
  return EnemyTargetWeights[kind >= 1 && kind <= 3 ? kind - 1 : 0];
}

// Distances to units use their real cell; target cells are truncated.
float UnitCol(const TUnit& unit) {
  // Unit coordinates lie one cell beyond the cell's corner, hence the minus 1: x = 288 is column 5
  // and x = 300 is 5.25.
  return unit.x / 48 - 1;
}
float UnitRow(const TUnit& unit) {
  return unit.y / 48 - 1;
}

// Zero without a map, so loops bounded by it never touch a null CurrentMap.
int32_t RadarCount() {
  return CurrentMap ? CurrentMap->RadarCellCount() : 0;
}

bool PlayerTargetable(const std::shared_ptr<TPlayerTank>& player) {
  return player && player->shielded == 0;
}

}  // namespace

int32_t HeadingKey(int32_t heading) {
  switch (heading) {
    case 0:
      return KeyForHeading[0];
    case 90:
      return KeyForHeading[1];
    case 180:
      return KeyForHeading[2];
    case 270:
      return KeyForHeading[3];
    default:
      return 0;
  }
}

int32_t PickedHeading(int32_t pick) {
  return pick >= 1 && pick <= 4 ? HeadingForPick[pick - 1] : 0;
}

int32_t TurnedHeading(int32_t heading, int32_t turn) {
  // The remainder of a negative number is negative in C++, which the next line corrects: heading 0
  // turned left gives -90 and then 270. Heading 270 turned right gives 360 and then 0. A turn of 0
  // keeps the heading.
  int32_t h = (heading + 90 * SignInt(turn)) % 360;
  if (h < 0) h += 360;
  return h;
}

// Tells what a camping player is guarding: 1 for a turret, 2 for a radar cell, 0 for neither
// within 5 cells. The nearest one decides, and a tie goes to the turret because turrets are
// scanned first and the comparison is strict. A turret 4 cells away and a radar 3 cells away give
// 2.
int32_t CampThreat(const std::shared_ptr<TPlayerTank>& player) {
  if (!player || player->camping == 0) return 0;
  const float pc = static_cast<float>(TruncToInt(player->x / 48) - 1);
  const float pr = static_cast<float>(TruncToInt(player->y / 48) - 1);
  float best = 9999;
  int32_t result = 0;
  for (const auto& unit : UnitList) {
    if (unit->team != TeamTurrets) continue;
    const float d = Distance(UnitCol(*unit), UnitRow(*unit), pc, pr);
    if (d < best && d < CampReach) best = d, result = 1;
  }
  if (TargetCountRadar < TargetQuotaRadar && BaseFortified == 0) {
    for (int32_t i = 0; i < RadarCount(); ++i) {
      const float d = Distance(static_cast<float>(CurrentMap->RadarCellX(i)),
                               static_cast<float>(CurrentMap->RadarCellY(i)), pc, pr);
      if (d < best && d < CampReach) best = d, result = 2;
    }
  }
  return result;
}

TEnemyTank::TEnemyTank() {
  team = TeamEnemies;
  markerImage = UnitImage("Circle");
}

int32_t TEnemyTank::Col() const {
  // The column changes when x reaches the next multiple of 48: 335 is still column 5, 336 is
  // column 6.
  return TruncToInt(x / 48) - 1;
}
int32_t TEnemyTank::Row() const {
  return TruncToInt(y / 48) - 1;
}

int32_t TEnemyTank::CampThreatPlayer1() {
  return CampThreat(Player1Tank);
}
int32_t TEnemyTank::CampThreatPlayer2() {
  return CampThreat(Player2Tank);
}

// Returns the candidate with the smallest distance divided by weight, so a heavy target wins from
// farther off: weight 4 at 8 cells scores 2 and beats weight 1 at 3 cells. The call has side
// effects: it raises the count of the chosen category and may switch the tank to wandering. The
// arguments are the CampThreat results for the two players.
TTargetPick TEnemyTank::ChooseTarget(int32_t c1, int32_t c2) {
  // A copy, because the next line changes it and the table is shared by all tanks of the kind.
  TTargetWeights w = WeightsOfKind(kind);
  if (c1 != 0 || c2 != 0) w.player += 4;
  // Overwrites the shared quotas before they are read below; with player quotas of 0, neither
  // player is chosen on this difficulty.
  if (difficultyCopy == 1) {
    TargetQuotaPlayer1 = 0;
    TargetQuotaPlayer2 = 0;
    TargetQuotaTurrets = 2;
    TargetQuotaRadar = 3;
  }
  const float col = static_cast<float>(Col());
  const float row = static_cast<float>(Row());
  float best = 9999;
  TTargetPick pick;
  auto consider = [&](float tc, float tr, int32_t weight, TTargetChoice choice, int32_t category) {
    const float score = Distance(tc, tr, col, row) / static_cast<float>(weight);
    // Written as a negation so that NaN is rejected too. A weight of 0 gives infinity, or NaN at
    // distance 0, and so rules the target out.
    if (!(score < best)) return;
    best = score;
    pick.choice = choice;
    pick.col = TruncToInt(tc);
    pick.row = TruncToInt(tr);
    pick.category = category;
  };

  // When a camper guards a turret, turrets are dropped as targets, which together with the raised
  // player weight draws the tank to the camper.
  if (TargetCountTurrets < TargetQuotaTurrets && c1 != 1 && c2 != 1) {
    for (const auto& unit : UnitList) {
      if (unit->team != TeamTurrets) continue;
      consider(UnitCol(*unit), UnitRow(*unit), w.turret, TTargetChoice::Turret,
               unit->kind == 0 ? SPEECH_EMP_TURRET : SPEECH_ROCKET_TURRET);
    }
  }
  if (PlayerTargetable(Player1Tank) && TargetCountPlayer1 < TargetQuotaPlayer1)
    consider(UnitCol(*Player1Tank), UnitRow(*Player1Tank), w.player, TTargetChoice::Player1,
             SPEECH_PLAYER);
  if (PlayerTargetable(Player2Tank) && TargetCountPlayer2 < TargetQuotaPlayer2)
    consider(UnitCol(*Player2Tank), UnitRow(*Player2Tank), w.player, TTargetChoice::Player2,
             SPEECH_PLAYER);
  // The same rule for a guarded radar; a fortified base is not attacked at all.
  if (TargetCountRadar < TargetQuotaRadar && BaseFortified == 0 && c1 != 2 && c2 != 2) {
    for (int32_t i = 0; i < RadarCount(); ++i)
      consider(static_cast<float>(CurrentMap->RadarCellX(i)),
               static_cast<float>(CurrentMap->RadarCellY(i)), w.radar, TTargetChoice::Radar,
               SPEECH_RADAR);
  }
  // Nothing scored and a player's quota is used up. A quota of 0 counts as used up from the start.
  if (pick.choice == TTargetChoice::None && TargetCountPlayer1 >= TargetQuotaPlayer1)
    pick.choice = TTargetChoice::NoTarget;
  if (pick.choice == TTargetChoice::None && TargetCountPlayer2 >= TargetQuotaPlayer2)
    pick.choice = TTargetChoice::NoTarget;

  switch (pick.choice) {
    case TTargetChoice::Player1:
      ++TargetCountPlayer1;
      break;
    case TTargetChoice::Player2:
      ++TargetCountPlayer2;
      break;
    case TTargetChoice::Radar:
      ++TargetCountRadar;
      break;
    case TTargetChoice::Turret:
      ++TargetCountTurrets;
      break;
    case TTargetChoice::NoTarget:
      pick.category = SPEECH_STUPID;
      randomMode = 1;
      break;
    case TTargetChoice::None: {
      pick.category = SPEECH_CAMPING;
      // Clamped below, so a missing or empty map yields cell 0 rather than a reversed random
      // range.
      const int32_t w1 = CurrentMap ? CurrentMap->width - 1 : 0;
      const int32_t h1 = CurrentMap ? CurrentMap->height - 1 : 0;
      pick.col = RandomIntRange(0, w1 < 0 ? 0 : w1);
      pick.row = RandomIntRange(0, h1 < 0 ? 0 : h1);
      const bool camper =
          (Player1Tank && Player1Tank->camping != 0) || (Player2Tank && Player2Tank->camping != 0);
      const int32_t now = GameMillisecs();
      if (camper && now > lastWanderPick + WanderRepickMs) lastWanderPick = now;
      break;
    }
  }
  return pick;
}

// A result of 0 sends the tank wandering, any other lets it follow a path. The chance of 0 is 1 in
// 3 on difficulty 1, 1 in 51 on 2 and 1 in 181 on 3; on 4 it cannot occur, and for other values it
// is certain.
int32_t TEnemyTank::ModeRoll(int32_t difficulty) {
  switch (difficulty) {
    case 1:
      return RandomIntRange(0, 2);
    case 2:
      return RandomIntRange(0, 50);
    case 3:
      return RandomIntRange(0, 180);
    case 4:
      return RandomIntRange(1, 900);
    default:
      return 0;
  }
}

// Keeps randomMode and pathMode in step with the roll. A tank that is wandering goes back to its
// path, and one on a path starts to wander, only when more than 6 seconds have passed since the
// last switch; without that delay the roll could flip the mode from frame to frame.
void TEnemyTank::StepMode(int32_t roll, const TTargetPick& pick) {
  const int32_t now = GameMillisecs();
  auto goalUpdate = [&] {
    if (pick.choice == TTargetChoice::None) {
      // A random goal is held for 6 seconds; replaced on each call, it would have the tank chase a
      // different cell every frame.
      if (!(now > lastWanderPick + WanderRepickMs)) return;
      lastWanderPick = now;
    }
    pathGoalCol = static_cast<float>(pick.col);
    pathGoalRow = static_cast<float>(pick.row);
  };
  auto pickHeading = [&] {
    randomHeading = PickedHeading(RandomIntRange(1, 4));
    // Gives the new heading its full second before DriveRandomly may turn away from it.
    lastProgressTime = now;
  };
  const bool switchDue = now > lastModeSwitch + ModeSwitchMs;
  if (roll != 0) {
    if (randomMode == 0) {
      goalUpdate();
      // Following a path counts as progress, so the stall timer is held back as long as the rolls
      // stay nonzero.
      lastProgressTime = now;
      pathMode = 1;
    } else if (switchDue) {
      goalUpdate();
      lastProgressTime = now;
      lastModeSwitch = now;
      pathMode = 1;
      randomMode = 0;
    }
  } else if (pathMode == 0) {
    randomMode = 1;
    if (switchDue) {
      if (RandomIntRange(1, 20) == 1) pickHeading();
      lastModeSwitch = now;
    }
  } else if (switchDue) {
    randomMode = 1;
    pathMode = 0;
    lastModeSwitch = now;
    if (RandomIntRange(1, 100) == 1) pickHeading();
  }
}

// Once the tank has been stalled for over a second, each call turns it left, right or not at all,
// until movement or turning renews lastProgressTime.
void TEnemyTank::DriveRandomly() {
  if (GameMillisecs() - lastProgressTime > StuckTurnMs)
    randomHeading = TurnedHeading(randomHeading, RandomIntRange(-1, 1));
  HandleMoveKey(HeadingKey(randomHeading));
}

// Gives a key just for a waypoint in one of the four adjoining cells. Standing on it, or with it
// diagonal or farther away, the result is 0 and Think presses nothing.
int32_t TEnemyTank::WaypointKey() const {
  const int32_t col = Col();
  const int32_t row = Row();
  if (waypointCol == col && waypointRow == row - 1) return VkUp;
  if (waypointCol == col && waypointRow == row + 1) return VkDown;
  if (waypointCol == col - 1 && waypointRow == row) return VkLeft;
  if (waypointCol == col + 1 && waypointRow == row) return VkRight;
  return 0;
}

// waypointIndex is the next step to read, so the current waypoint is step waypointIndex - 1. For a
// path of 3, the first call loads step 0 and sets the index to 1; reaching that cell loads step 1,
// then step 2 with index 3, after which the first test returns. If step 0 is the tank's own cell,
// the same call moves on to step 1.
void TEnemyTank::AdvanceWaypoint() {
  if (waypointIndex >= pathLength) return;
  if (waypointIndex == 0) {
    waypointIndex = 1;
    waypointCol = PathStepX(0);
    waypointRow = PathStepY(0);
  }
  // Standing on the last step leaves the waypoint there rather than reading past the path.
  if (waypointIndex < pathLength && TruncToInt(x / 48) == waypointCol + 1 &&
      TruncToInt(y / 48) == waypointRow + 1) {
    waypointCol = PathStepX(waypointIndex);
    waypointRow = PathStepY(waypointIndex);
    ++waypointIndex;
  }
}

void TEnemyTank::TrackProgressAndFire(int32_t category) {
  const int32_t now = GameMillisecs();
  if (x != static_cast<float>(lastIntX) || y != static_cast<float>(lastIntY)) {
    lastProgressTime = now;
    lastIntX = TruncToInt(x);
    lastIntY = TruncToInt(y);
  }
  if (RandomIntRange(1, 20) == 1 || now - lastProgressTime > StuckFireMs) Fire();
  // Turning towards targetAngle also counts as progress, so a tank that is rotating on the spot is
  // not taken for a stuck one.
  if (angle != static_cast<float>(targetAngle)) lastProgressTime = now;
  if (RandomIntRange(1, 200) == 1 && now > lastSpeechTime + SpeechPauseMs) {
    if (Settings.speechBox != 0) ShowSpeech(RandomSpeechLine(category), shared_from_this());
    // The pause starts anew even when the speech box is switched off.
    lastSpeechTime = now;
  }
}

// The order matters: the difficulty copy is read by ChooseTarget and ModeRoll, the camp threats
// feed the target choice, and StepMode settles the goal and the mode before FindPath is given this
// tank.
void TEnemyTank::Think() {
  if (PathFinder) {
    PathFinder->Reset();
    PathFinder->LinkNodes();
  }
  difficultyCopy = Difficulty;
  pathStartCol = static_cast<float>(Col());
  pathStartRow = static_cast<float>(Row());
  const int32_t c1 = CampThreatPlayer1();
  const int32_t c2 = CampThreatPlayer2();
  const TTargetPick pick = ChooseTarget(c1, c2);
  StepMode(ModeRoll(difficultyCopy), pick);

  int32_t category = pick.category;
  if (randomMode == 1) {
    category = SPEECH_STUPID;
    DriveRandomly();
  } else {
    if (PathFinder) PathFinder->FindPath(*this);
    if (pathStatus == PathStatusFailed) {
      // Wanders in this same frame instead of standing still, and stays in random mode for the
      // next. The path branch below is skipped because the status is not Found.
      randomMode = 1;
      category = SPEECH_STUPID;
      DriveRandomly();
    }
    if (pathMode == 1 && pathStatus == PathStatusFound) {
      AdvanceWaypoint();
      const int32_t key = WaypointKey();
      if (key != 0) HandleMoveKey(key);
    }
  }
  TrackProgressAndFire(category);
}

void TEnemyTank::Update() {
  // Driving onto player 1's cell exactly ends this tank. Destroyed once, so the unit update's
  // second destruction below never comes: the count is not put back here.
  if (Player1Tank && Player1Tank->x == x && Player1Tank->y == y) TakeDamage(100);
  // A time stop or paralysis suspends decisions, while the base update still runs.
  if (TimeStopActive == 0 && paralysed == 0) Think();
  TUnit::Update();
  MakeDust();
  if (TimeStopActive == 0) MakeDamageSmoke();
}

void TEnemyTank::MakeDust() {
  if (destX == x && destY == y) return;
  const int32_t now = GameMillisecs();
  const bool snow = CurrentTileSet == 3;
  const int32_t interval = snow ? 150 : speed < 4 ? 300 : 200;
  if (!(now > lastDustTime + interval)) return;
  lastDustTime = now;
  const float d = snow ? 28.0f : 20.0f;
  // The tank's centre is at x - 24, y - 24, and the offset points backwards. At x = y = 288 and
  // angle 0, which faces up, dust appears near 264, 284, below the tank, give or take 5 px.
  const float px = x - 24 - d * SinDegrees(angle) + static_cast<float>(RandomIntRange(-5, 5));
  const float py = y - 24 + d * CosDegrees(angle) + static_cast<float>(RandomIntRange(-5, 5));
  if (snow) {
    SpawnSmoke(px, py, 0.9f, 0.03f, 0, 0, 500, SnowDustRamp, 1, 1, 0);
  } else {
    const int32_t life =
        CurrentTileSet == 4 ? RandomIntRange(1700, 2000) : RandomIntRange(1300, 1700);
    SpawnSmoke(px, py, 0.8f, 0.03f, 0, 0, life, DustRamp, 1, 1, 0);
  }
}

void TEnemyTank::MakeDamageSmoke() {
  if (hp > 10) return;
  const bool moving = destX != x || destY != y;
  // A moving tank smokes more often than a standing one, and a fast one more often than a slow
  // one.
  const int32_t interval = speed < 4 ? (moving ? 60 : 200) : (moving ? 40 : 150);
  const int32_t now = GameMillisecs();
  if (!(now > lastSmokeTime + interval)) return;
  lastSmokeTime = now;
  // The drift is opposite to the heading: at angle 90, facing right, it is 2 to the left.
  SpawnSmoke(x - 24, y - 24, 0.2f, 0.03f, -2 * SinDegrees(angle), 2 * CosDegrees(angle), 500,
             DarkSmokeRamp, 0, 1, 0);
}

// A nonzero result from the base marks the tank as destroyed. The result here is 0 either way, so
// callers cannot learn of the destruction from it.
int32_t TEnemyTank::TakeDamage(int32_t amount) {
  if (TUnit::TakeDamage(amount) == 0) return 0;
  --ActiveEnemies;
  Dispose();
  // Drops the list's hold on the tank; a caller that goes on using it needs a shared_ptr of its
  // own, as ReplaceTile has.
  UnitList.Remove(this);
  // Tanks destroyed during a time stop bring no bonus; otherwise one in three does.
  if (TimeStopActive != 0) return 0;
  if (RandomIntRange(1, 3) == 1) SendBonusHelicopter();
  return 0;
}

void TEnemyTank::SendBonusHelicopter() {
  if (!CurrentMap) return;
  // Drawn from the qualifying cells, so a map without one sends nothing.
  std::vector<std::pair<int32_t, int32_t>> cells;
  for (int32_t c = 0; c < CurrentMap->width; ++c) {
    if (c == LastDropCol) continue;
    for (int32_t r = 0; r < CurrentMap->height; ++r) {
      if (r == LastDropRow) continue;
      const TTile* tile = CurrentMap->TileAt(c, r);
      // Only tiles of kind 6 and above can receive a drop.
      if (!tile || tile->kind < 6) continue;
      bool turret = false;
      for (const auto& unit : UnitList)
        if (unit->team == TeamTurrets && UnitCol(*unit) == static_cast<float>(c) &&
            UnitRow(*unit) == static_cast<float>(r))
          turret = true;
      if (!turret) cells.emplace_back(c, r);
    }
  }
  if (cells.empty()) return;
  const auto [col, row] = cells[RandomIntRange(0, static_cast<int32_t>(cells.size()) - 1)];
  // Recorded before the quotas are checked, so the last cell moves on even when no bonus is left
  // to send.
  LastDropCol = col;
  LastDropRow = row;

  std::vector<int32_t> open;
  // Kinds still below their quota are equally likely, however much of it remains. The dropped
  // counts are read here, not raised.
  for (const TBonusKind& kind : BonusKinds)
    if (*kind.dropped < *kind.quota) open.push_back(kind.number);
  if (open.empty()) return;
  const int32_t bonusKind = open[RandomIntRange(0, static_cast<int32_t>(open.size()) - 1)];
  SpawnHelicopter(48 * col, 48 * row, bonusKind);
}

void TEnemyTank::Draw() {
  if (ChapterNumber == 1 && LevelNumber == 1) {
    SetDrawRotation(static_cast<float>(markerSpin));
    SetBlendMode(TBlendMode::Alpha);
    SetDrawAlpha(0.5f);
    SetDrawScale(1.3f, 1.3f);
    markerColour = EnemyMarkerColour;
    ApplyRamp(markerColour);
    DrawImageAt(markerImage, x - static_cast<float>(drawOffsetX),
                y - static_cast<float>(drawOffsetY));
    // Scale, alpha and rotation are put back before the base draws the tank, or it would inherit
    // the marker's.
    SetDrawScale(1, 1);
    SetDrawAlpha(1);
    SetDrawRotation(0);
    // The marker turns one degree per draw, so its speed follows the frame rate and not the clock.
    if (++markerSpin >= 360) markerSpin = 0;
  }
  TUnit::Draw();
}

void TEnemyTank::DrawEffects() {
  TUnit::DrawEffects();
}
