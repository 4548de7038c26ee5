/*
 * Tests the player tanks: steering by keys and joystick, death and respawn, upgrades, camping, and
 * the shield with its blink timer. Input is injected and then read by the tank's update inside
 * UnitFrame. Lives, the upgrade levels and the Player1Tank and Player2Tank slots are globals
 * shared by the tanks, so a test sets them before acting. Upgrades and the loss of them are
 * requests in pendingChange, carried out by a later update.
 */
#include "units/units_fixture.h"

namespace {

using unittest::UnitsTest;

TEST_F(UnitsTest, TheLastDirectionKeyTestedWinsAndFireIsHeld) {
  auto tank = AddPlayer1(5, 5);
  InjectKeyDown(VkUp);
  InjectKeyDown(VkRight);
  UnitFrame();
  EXPECT_EQ(tank->targetAngle, 90) << "up and right together steer right";
  InjectKeyUp(VkUp);
  InjectKeyUp(VkRight);
  InjectKeyDown(VkDown);
  InjectKeyDown(VkLeft);
  UnitFrame();
  EXPECT_EQ(tank->targetAngle, 270) << "left is tested after down";
  InjectKeyUp(VkDown);
  InjectKeyUp(VkLeft);

  // Setting the angle to the target ends the turn at once, so the shot does not depend on how many
  // frames turning takes.
  tank->angle = 270;
  Advance(600);
  InjectKeyDown(VkSpace);
  UnitFrame();
  EXPECT_EQ(BulletList.Length(), 1);
  InjectKeyUp(VkSpace);
}

TEST_F(UnitsTest, PlayerTwoSteersWithLettersAndTab) {
  AddPlayer1(3, 3);
  AddPlayerTank(Player2Tank, 8, 8);
  // The second key is the one for right, as the 90 below shows. Player 1 is in the same list and
  // must not react to it.
  Player2Tank->SetKeys('A', 'D', 'W', 'S', VkTab);
  InjectKeyDown('D');
  UnitFrame();
  EXPECT_EQ(Player2Tank->targetAngle, 90);
  EXPECT_EQ(Player1Tank->targetAngle, 0);
  InjectKeyUp('D');
}

TEST_F(UnitsTest, JoystickHeldTheWayTheTankTurnsBeatsOtherReadings) {
  auto tank = AddPlayer1(5, 1);
  tank->UseJoystick();
  bool up = true, right = true;
  // The hooks capture up and right by reference and both stay true. The two halves therefore
  // differ only in targetAngle: 0 matches the held up and is kept, 180 matches neither and gives
  // way to right.
  FrontEndHooks.joyUp = [&](int32_t, int32_t) { return up; };
  FrontEndHooks.joyRight = [&](int32_t, int32_t) { return right; };
  tank->targetAngle = 0;
  UnitFrame();
  EXPECT_EQ(tank->targetAngle, 0) << "up is held and the tank turns up";
  tank->targetAngle = 180;
  UnitFrame();
  EXPECT_EQ(tank->targetAngle, 90) << "otherwise right is read last";
}

TEST_F(UnitsTest, AParalysedPlayerReadsNoKeysButKeepsSampling) {
  auto tank = AddPlayer1(5, 5);
  tank->paralysed = 1;
  tank->paralysisStart = GameMillisecs();
  // Far longer than the 1001 ms that pass, so the tank is still paralysed when the camping sample
  // falls due.
  tank->paralysisMs = 100000;
  InjectKeyDown(VkRight);
  Advance(1001);
  UnitFrame();
  EXPECT_EQ(tank->targetAngle, 0);
  EXPECT_EQ(tank->SampleCount(), 1);
  InjectKeyUp(VkRight);
}

TEST_F(UnitsTest, DeathWithTwoLivesRespawnsShieldedAtTheStartCell) {
  auto tank = AddPlayer1(5, 5);
  UnitFrame();  // records the respawn point
  tank->SetPosition(48 * 7, 48 * 5);
  // The tank is made with a shield, which has to be off for the damage to count. The same is done
  // again before the second death.
  tank->shielded = 0;
  Player1UpgradeLevel = 2;
  Lives = 2;
  // A death that costs a spare life returns 0 and keeps the tank in UnitList. Position, hit points
  // and shield are restored inside this call, while the drop to the first stage waits as
  // pendingChange 2 for the next update.
  EXPECT_EQ(tank->TakeDamage(100), 0);
  EXPECT_EQ(Lives, 1);
  EXPECT_FLOAT_EQ(tank->x, 240.0f);
  EXPECT_FLOAT_EQ(tank->y, 240.0f);
  EXPECT_EQ(tank->hp, tank->maxHp);
  EXPECT_EQ(tank->angle, 0.0f);
  EXPECT_EQ(tank->shielded, 1);
  EXPECT_EQ(tank->shieldTimer.durationMs, 5000);
  EXPECT_EQ(tank->pendingChange, 2);
  EXPECT_TRUE(UnitList.Contains(tank.get()));
  UnitFrame();
  EXPECT_EQ(Player1UpgradeLevel, 0) << "a death makes a first-stage tank again";
  EXPECT_EQ(tank->maxHp, 20);
  EXPECT_EQ(tank->destroyed, 0);
  tank->shielded = 0;
  EXPECT_EQ(tank->TakeDamage(100), 0);
  EXPECT_EQ(Lives, 0) << "a respawned tank can die again";
}

TEST_F(UnitsTest, DeathOnTheLastLifeTakesBothTanksOutOfTheList) {
  auto tank = AddPlayer1(5, 5);
  AddPlayerTank(Player2Tank, 8, 8);
  UnitFrame();
  Lives = 1;
  tank->TakeDamage(100);
  EXPECT_EQ(Lives, 0);
  EXPECT_FALSE(UnitList.Contains(tank.get()));
  EXPECT_FALSE(UnitList.Contains(Player2Tank.get()));
  EXPECT_FALSE(tank->shieldGlow) << "the dying tank is disposed";
  EXPECT_TRUE(Player2Tank->shieldGlow) << "the other is not";
  // The test still holds the tank although it has left the list, so a late hit remains possible;
  // Lives must stay at 0 and not go negative.
  tank->TakeDamage(100);
  EXPECT_EQ(Lives, 0) << "a tank out of play loses no further life";
}

TEST_F(UnitsTest, StarsClimbTheLadderAndStopAtTheRocketTank) {
  auto tank = AddPlayer1(5, 5);
  struct TStage {
    int32_t maxHp, damage, reload, mode;
  };
  // One row per star. The last repeats the one before: a fourth star repairs the rocket tank but
  // changes nothing else, and the level stays at 3.
  const TStage stages[] = {{30, 10, 500, WeaponHeavy},
                           {50, 5, 450, WeaponDouble},
                           {30, 8, 500, WeaponRockets},
                           {30, 8, 500, WeaponRockets}};
  for (const TStage& s : stages) {
    tank->hp = 3;
    tank->pendingChange = 1;
    UnitFrame();
    EXPECT_EQ(tank->maxHp, s.maxHp);
    EXPECT_EQ(tank->hp, s.maxHp) << "an upgrade repairs";
    EXPECT_EQ(tank->bulletDamage, s.damage);
    EXPECT_EQ(tank->reloadMs, s.reload);
    EXPECT_EQ(tank->weaponMode, s.mode);
    EXPECT_EQ(tank->speed, 4);
    EXPECT_EQ(tank->pendingChange, 0);
  }
  EXPECT_EQ(Player1UpgradeLevel, 3);
  std::shared_ptr<TPlayerTank> stranger;
  // This tank lives in a local slot, so Upgrade finds it in neither player's slot and leaves it
  // alone.
  MakeLevelTank(stranger, 2, 2, Player1RingRamp);
  stranger->maxHp = 20;
  stranger->Upgrade();
  EXPECT_EQ(stranger->maxHp, 20) << "a tank that is neither player's stays as it is";
}

TEST_F(UnitsTest, CampingAfterTwentyStillSamplesAndAgainThreeSecondsAfterOneMove) {
  auto tank = AddPlayer1(5, 5);
  for (int32_t s = 1; s <= 20; ++s) {
    Advance(1001);
    tank->TrackCamping();
    EXPECT_EQ(tank->camping, s == 20 ? 1 : 0) << "sample " << s;
  }
  tank->SetPosition(48 * 6, 48 * 5);
  // The jump of 48 pixels is first measured as 32, and each later sample is two thirds of the one
  // before with the fraction dropped: 21, 14, 9. Below 10 counts as camping again, on the third
  // sample after the first.
  const int32_t expected[] = {32, 21, 14, 9};
  for (int32_t m : expected) {
    Advance(1001);
    tank->TrackCamping();
    EXPECT_EQ(tank->moveMeasure, m);
    EXPECT_EQ(tank->camping, m < 10 ? 1 : 0);
  }
  // 24 samples were taken by now, but the count stops at CAMP_SAMPLES.
  EXPECT_EQ(tank->SampleCount(), CAMP_SAMPLES);
}

TEST_F(UnitsTest, ShieldOutlastsATimeStopAndThenRunsItsFullDuration) {
  auto tank = AddPlayer1(5, 5);
  tank->Shield(5000);
  Advance(4000);
  TimeStopActive = 1;
  Advance(3000);
  // Drawing during the stop keeps the shield although 7000 ms have passed. The full 5000 ms then
  // run from this draw, so it holds at 4999 and is gone at 5001.
  tank->DrawEffects();
  EXPECT_EQ(tank->shielded, 1);
  TimeStopActive = 0;
  Advance(4999);
  tank->DrawEffects();
  EXPECT_EQ(tank->shielded, 1);
  Advance(2);
  tank->DrawEffects();
  EXPECT_EQ(tank->shielded, 0);
}

TEST_F(UnitsTest, BlinkTimerPulsesAsATriangleAndFadesToAHalf) {
  TBlinkTimer timer;
  // A pulse period of 1000 ms over a life of 5000 ms. The pulse is 0.25 on the way up at 250 ms
  // and again on the way down at 750 ms.
  timer.Start(1000, 5000);
  timer.active = 1;
  timer.Update();
  Advance(250);
  timer.Update();
  EXPECT_FLOAT_EQ(timer.pulse, 0.25f);
  Advance(500);
  timer.Update();
  EXPECT_FLOAT_EQ(timer.pulse, 0.25f);
  Advance(4251);
  timer.Update();
  EXPECT_EQ(timer.active, 0);
  EXPECT_NEAR(timer.fade, 0.5f, 0.001f);
  // An update of the expired timer sets the pulse to full, so whatever is scaled by it no longer
  // blinks.
  timer.Update();
  EXPECT_FLOAT_EQ(timer.pulse, 1.0f);
}

TEST_F(UnitsTest, FirstLevelTanksStartUnshielded) {
  ChapterNumber = 1;
  LevelNumber = 1;
  auto tank = AddPlayer1(5, 5);
  EXPECT_EQ(tank->shielded, 1);
  // No time passes here: on this level the first draw of the effects takes the shield off.
  tank->DrawEffects();
  EXPECT_EQ(tank->shielded, 0);
}

}  // namespace
