#include "enemy_test_fixture.h"

namespace {

using Choice = TTargetChoice;

class EnemyTargetTest : public EnemyTest {
 protected:
  // The radar is moved off the field's reach unless a case wants it: no radar candidates.
  void NoRadar() {
    mapfile::TMapFileData m = maptest::PlainMap();
    m.Code(9, 15) = mapfile::CodeGround;
    LoadMap(m);
    ResetGlobals();
  }
};

TEST_F(EnemyTargetTest, EqualScoresKeepTheEarlierCandidate) {
  NoRadar();
  // Kind 3 weighs turrets and players alike: both 4 cells away score 2.
  auto tank = Enemy(5, 5, 3);
  Turret(5, 1);
  Player(9, 5);
  TTargetPick pick = tank->ChooseTarget(0, 0);
  EXPECT_EQ(pick.choice, Choice::Turret);
  EXPECT_EQ(pick.category, SPEECH_EMP_TURRET);
  EXPECT_EQ(TargetCountTurrets, 1);
  EXPECT_EQ(TargetCountPlayer1, 0);
}

TEST_F(EnemyTargetTest, PlayerAndRadarTieKeepsThePlayer) {
  // Kind 3: player 4 cells at weight 2 and radar 6 cells at weight 3 both score 2.
  auto tank = Enemy(9, 9, 3);
  Player(13, 9);
  EXPECT_EQ(tank->ChooseTarget(0, 0).choice, Choice::Player1);
  // One cell nearer, the radar wins.
  auto nearer = Enemy(9, 10, 3);
  TTargetPick pick = nearer->ChooseTarget(0, 0);
  EXPECT_EQ(pick.choice, Choice::Radar);
  EXPECT_EQ(pick.col, 9);
  EXPECT_EQ(pick.row, 15);
}

TEST_F(EnemyTargetTest, QuotasPassTheTargetOnAndRunOutToNoTarget) {
  NoRadar();
  TargetQuotaTurrets = 1;
  TargetQuotaPlayer1 = 1;
  TargetQuotaPlayer2 = 0;
  Turret(2, 2, 1);
  Player(10, 10);
  auto first = Enemy(3, 3, 2);
  auto second = Enemy(3, 4, 2);
  auto third = Enemy(3, 5, 2);
  TTargetPick a = first->ChooseTarget(0, 0);
  EXPECT_EQ(a.choice, Choice::Turret);
  EXPECT_EQ(a.category, SPEECH_ROCKET_TURRET);
  EXPECT_EQ(second->ChooseTarget(0, 0).choice, Choice::Player1);
  TTargetPick c = third->ChooseTarget(0, 0);
  EXPECT_EQ(c.choice, Choice::NoTarget);
  EXPECT_EQ(c.category, SPEECH_STUPID);
  EXPECT_EQ(third->randomMode, 1);
}

TEST_F(EnemyTargetTest, ShieldedPlayersAreSkippedAndTheTankWanders) {
  NoRadar();
  Player(4, 4, 1)->shielded = 1;
  Player(6, 6, 2)->shielded = 1;
  auto tank = Enemy(5, 5, 1);
  TTargetPick pick = tank->ChooseTarget(0, 0);
  EXPECT_EQ(pick.choice, Choice::None);
  EXPECT_EQ(pick.category, SPEECH_CAMPING);
  EXPECT_EQ(tank->randomMode, 0);
  EXPECT_GE(pick.col, 0);
  EXPECT_LT(pick.col, CurrentMap->width);
  EXPECT_GE(pick.row, 0);
  EXPECT_LT(pick.row, CurrentMap->height);
  // The wander goal is taken at most every 6000 ms.
  tank->StepMode(1, pick);
  EXPECT_EQ(tank->pathGoalCol, static_cast<float>(pick.col));
  const float keptCol = tank->pathGoalCol;
  AddNow(3000);
  TTargetPick again = tank->ChooseTarget(0, 0);
  again.col = (pick.col + 1) % CurrentMap->width;
  tank->StepMode(1, again);
  EXPECT_EQ(tank->pathGoalCol, keptCol);
  AddNow(3001);
  tank->StepMode(1, again);
  EXPECT_EQ(tank->pathGoalCol, static_cast<float>(again.col));
}

TEST_F(EnemyTargetTest, DifficultyOneOverwritesTheQuotas) {
  Settings.difficulty = 1;
  Player(5, 6);
  Turret(1, 1);
  std::vector<Choice> choices;
  for (int32_t i = 0; i < 7; ++i) {
    auto tank = Enemy(5 + (i % 3), 8 + i / 3, 1);
    tank->difficultyCopy = 1;
    choices.push_back(tank->ChooseTarget(0, 0).choice);
  }
  EXPECT_EQ(TargetQuotaPlayer1, 0);
  EXPECT_EQ(TargetQuotaPlayer2, 0);
  EXPECT_EQ(TargetQuotaTurrets, 2);
  EXPECT_EQ(TargetQuotaRadar, 3);
  EXPECT_EQ(std::count(choices.begin(), choices.end(), Choice::Player1), 0);
  EXPECT_EQ(std::count(choices.begin(), choices.end(), Choice::Turret), 2);
  EXPECT_EQ(std::count(choices.begin(), choices.end(), Choice::Radar), 3);
  EXPECT_EQ(std::count(choices.begin(), choices.end(), Choice::NoTarget), 2);
}

TEST_F(EnemyTargetTest, CampingThreats) {
  auto player = Player(2, 3);
  player->camping = 1;
  Turret(2, 1);
  auto tank = Enemy(12, 3, 2);
  // Camping 2 cells from a turret: turrets drop out and the player weight rises to 6.
  EXPECT_EQ(tank->CampThreatPlayer1(), 1);
  EXPECT_EQ(tank->CampThreatPlayer2(), 0);
  // Without the threat the turret at 10.2 cells / 1 loses to the player at 10 / 2 anyway; with
  // a nearer turret the camping rule still keeps it out.
  Turret(11, 3);
  EXPECT_EQ(tank->ChooseTarget(1, 0).choice, Choice::Player1);
  EXPECT_EQ(TargetCountTurrets, 0);
  // A camper by the radar removes the radar from the candidates.
  player->SetPosition(48 * 10, 48 * 16);
  EXPECT_EQ(tank->CampThreatPlayer1(), 2);
  player->camping = 0;
  EXPECT_EQ(tank->CampThreatPlayer1(), 0);
}

}  // namespace
