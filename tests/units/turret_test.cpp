/*
 * Checks the two kinds of turret: their setup, caption, spin, rate of fire and damage. Kind 0
 * fires paralysing bullets and kind 1 launches rockets. Most tests call one step directly, such as
 * Spin, Fire or TakeDamage, so that the rest of Update cannot disturb the result. Spin and Fire
 * involve chance, so their long runs are held to wide bounds instead of exact counts.
 */
#include "enemy_test_fixture.h"
#include "frontend/frontend.h"
#include "harness/screen_test.h"
#include "platform/draw_record.h"
#include "units/level_screens.h"

namespace {

class TurretTest : public EnemyTest {};

TEST_F(TurretTest, SetupGunByKind) {
  auto emp = Turret(3, 3, 0);
  auto rocket = Turret(5, 3, 1);
  EXPECT_EQ(emp->team, TeamTurrets);
  EXPECT_EQ(emp->paralysingShots, 1);
  EXPECT_EQ(emp->paralysisMs, 3000);
  EXPECT_EQ(emp->reloadMs, 700);
  EXPECT_EQ(emp->spin, 3.0f);
  EXPECT_EQ(rocket->bulletDamage, 10);
  EXPECT_EQ(rocket->reloadMs, 1000);
  EXPECT_EQ(rocket->spin, 1.0f);
  EXPECT_EQ(rocket->paralysingShots, 0);
  // The starting angle is checked by range, not by value; the other settings here are common to
  // both kinds.
  for (const auto& t : {emp, rocket}) {
    EXPECT_EQ(t->hp, 180);
    EXPECT_EQ(t->bulletRamp, ParalysisRamp);
    EXPECT_GE(t->angle, 0.0f);
    EXPECT_LE(t->angle, 359.0f);
    EXPECT_TRUE(UnitList.Contains(t.get()));
  }
  // Turret takes 0-based cells: column 3 starts at 144, and x is one cell further on, at 192.
  EXPECT_EQ(emp->x, 48.0f * 4);
}

// On the first level each turret is captioned in the front end's shadowed text.
// In the game's font, so that the caption's right end can be told from its left.
TEST_F(TurretTest, FirstLevelCaptionIsTheShadowedText) {
  TGameFonts fonts;
  ASSERT_TRUE(fonts.Loaded()) << "the game's font is not built";
  ASSERT_GT(MeasureTextWidth("Neutral Gun"), 40);
  LevelScreenHooks.drawTextShadowed = DrawTextShadowed;
  auto turret = Turret(3, 3, 0);
  for (const int32_t level : {1, 2}) {
    ChapterNumber = 1;
    LevelNumber = level;
    StartDrawRecording();
    ClearRecordedDraws();
    turret->DrawEffects();
    std::vector<TDrawRecord> captions;
    for (const auto& d : RecordedDraws())
      if (d.kind == TDrawKind::Text && d.text == "Neutral Gun") captions.push_back(d);
    StopDrawRecording();
    if (level == 2) {
      EXPECT_TRUE(captions.empty());
      continue;
    }
    // The shadow comes first, 2 px right and down at alpha 0.4, then the white text over it.
    ASSERT_EQ(captions.size(), 2u);
    // The caption ends 48 px left of the turret's x. With x = 192 and a text 80 px wide, it would
    // start at 64 and its shadow at 66.
    const float left = static_cast<float>(
        TruncToInt(turret->x - static_cast<float>(MeasureTextWidth("Neutral Gun")) - 48));
    EXPECT_EQ(captions[0].x, left + 2);
    EXPECT_EQ(captions[0].y, turret->y + 2);
    EXPECT_FLOAT_EQ(captions[0].alpha, 0.4f);
    EXPECT_EQ(captions[0].blend, TBlendMode::Alpha);
    EXPECT_EQ(captions[1].x, left);
    EXPECT_EQ(captions[1].y, turret->y);
    EXPECT_FLOAT_EQ(captions[1].alpha, 1.0f);
    EXPECT_EQ(captions[1].r + captions[1].g + captions[1].b, 3 * 255);
  }
  // The hooks are global, so the one set above is taken out again for later tests.
  LevelScreenHooks = {};
}

// Wrapping drops the overshoot: 358.5 + 3 passes 360 and becomes 0, and 1.5 - 3 falls below 0 and
// becomes 360. Landing exactly on 360 or 0 is not a wrap, so both values can occur.
TEST_F(TurretTest, SpinWrapsBothWaysAndStopsInATimeStop) {
  auto turret = Turret(3, 3, 0);
  struct Case {
    float angle;
    float reversed;
    float after;
  };
  // clang-format off
  const Case cases[] = {
      {358.5f, 0, 0},
      {357.0f, 0, 360},
      {100,    0, 103},
      {1.5f,   1, 360},
      {3.0f,   1, 0},
      {100,    1, 97},
  };
  // clang-format on
  for (const Case& c : cases) {
    turret->angle = c.angle;
    turret->spinReversed = c.reversed;
    // One in 130 frames reverses: retry on a reversal so the case is checked as written.
    float before = c.reversed;
    turret->Spin();
    if (turret->spinReversed != before) continue;
    EXPECT_EQ(turret->angle, c.after) << c.angle << " reversed " << c.reversed;
  }
  int32_t reversals = 0;
  float last = turret->spinReversed;
  for (int32_t i = 0; i < 13000; ++i) {
    turret->Spin();
    if (turret->spinReversed != last) ++reversals, last = turret->spinReversed;
  }
  // At one reversal in 130 frames, 13000 frames give about 100, with a spread near 10, so chance
  // rarely breaks these bounds.
  EXPECT_GT(reversals, 60);
  EXPECT_LT(reversals, 150);

  TimeStopActive = 1;
  const float held = turret->angle;
  turret->Update();
  EXPECT_EQ(turret->angle, held);
}

TEST_F(TurretTest, FiresBlindOnAboutHalfOfItsReloads) {
  for (const int32_t kind : {0, 1}) {
    auto turret = Turret(8, 8, kind);
    const int32_t bullets = BulletList.Length();
    const int32_t rockets = RocketList.Length();
    int32_t reloads = 0;
    for (int32_t frame = 0; frame < 4000; ++frame) {
      AddNow(25);
      const int32_t before = turret->lastShotTime;
      turret->Fire();
      // lastShotTime moves on at every reload, also when no shot is let off, which is how reloads
      // and shots can be counted apart.
      if (turret->lastShotTime != before) ++reloads;
    }
    // A launch adds two rockets, hence the halving. Nothing in the loop updates the projectiles,
    // so the lists keep every shot.
    const int32_t shots =
        kind == 0 ? BulletList.Length() - bullets : (RocketList.Length() - rockets) / 2;
    // The wait must exceed reloadMs: with 25 ms frames, 700 ms is still too early and 725 fires.
    // That gives about 137 reloads for kind 0 and 97 for kind 1.
    EXPECT_NEAR(reloads, 4000 * 25 / (turret->reloadMs + 25), 2);
    EXPECT_GT(shots, reloads * 2 / 5) << kind;
    EXPECT_LT(shots, reloads * 3 / 5) << kind;
    BulletList.Clear();
    RocketList.Clear();
  }
}

// Half of 180 is 90. At exactly 90 the intact images stay; at 89 both are swapped.
TEST_F(TurretTest, DamagedImagesBelowHalfAndDestructionLeavesTheList) {
  auto turret = Turret(3, 3, 1);
  const Image intactBase = CreateBlankImage(4, 4);
  const Image intactGun = CreateBlankImage(4, 4);
  turret->hullImage = intactBase;
  turret->baseHullImage = intactGun;
  turret->damageImage1 = CreateBlankImage(4, 4);
  turret->damageImage2 = CreateBlankImage(4, 4);
  EXPECT_EQ(turret->TakeDamage(89), 0);
  EXPECT_EQ(turret->hp, 91);
  EXPECT_EQ(turret->TakeDamage(1), 0);
  EXPECT_EQ(turret->hullImage, intactBase);
  EXPECT_EQ(turret->baseHullImage, intactGun);
  EXPECT_EQ(turret->TakeDamage(1), 0);
  EXPECT_EQ(turret->hullImage, turret->damageImage1);
  EXPECT_EQ(turret->baseHullImage, turret->damageImage2);
  EXPECT_TRUE(UnitList.Contains(turret.get()));
  EXPECT_EQ(turret->TakeDamage(89), 1);
  EXPECT_FALSE(UnitList.Contains(turret.get()));
  // A further hit on a destroyed turret still returns 1, and its hit points stay at 0.
  EXPECT_EQ(turret->TakeDamage(10), 1);
  EXPECT_EQ(turret->hp, 0);
}

}  // namespace
