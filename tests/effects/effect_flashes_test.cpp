/*
 * Steps shakes, flashes and paralysis marks through single updates and compares the recorded
 * draws, the draw origin and the list length with fixed values. Ages come from the virtual clock,
 * which moves only through Advance, so updates and advances must stay in the order written. A
 * shake is the exception, as its length is counted in updates.
 */
#include "effect_fixture.h"

namespace {

class FlashTest : public EffectTest {};

TEST_F(FlashTest, ShakeOffsetsDampOverTwentyStepsThenTheOriginIsRestored) {
  // A strength of 7 starts at 7, swings to -4 and dies away. The clock stands still in this test,
  // so the damping goes by updates, not milliseconds.
  const int32_t offsets[] = {7, 5, 3, 0, -1, -3, -4, -4, -3, -1, 0, 1, 2, 2, 2, 1, 0, 0, -1, -1};
  for (const int32_t signX : {-1, 1}) {
    EffectList.Clear();
    auto shake = std::make_shared<TScreenShake>();
    shake->Init(7, 500);
    shake->signX = signX;
    shake->signY = 1;
    EffectList.Append(shake);
    for (int32_t step = 0; step < 20; ++step) {
      UpdateEffects();
      EXPECT_EQ(DrawOriginX(), static_cast<float>(signX * offsets[step])) << step;
      EXPECT_EQ(DrawOriginY(), static_cast<float>(offsets[step])) << step;
      EXPECT_EQ(EffectList.Length(), 1);
    }
    // The 21st update removes the shake and clears the last offset, which would otherwise displace
    // all later drawing.
    UpdateEffects();
    EXPECT_EQ(EffectList.Length(), 0);
    EXPECT_EQ(DrawOriginX(), 0.0f);
    EXPECT_EQ(DrawOriginY(), 0.0f);
  }
}

TEST_F(FlashTest, EveryShakeLastsTwentyOneFramesAndTheLaterOneWins) {
  for (const int32_t ms : {200, 300, 500, 1400}) {
    EffectList.Clear();
    StartScreenShake(4, ms);
    EXPECT_EQ(FramesUntilEmpty(100), 21) << ms;
  }
  EffectList.Clear();
  StartScreenShake(8, 1400);
  for (int32_t i = 0; i < 10; ++i) UpdateEffects();
  auto late = std::make_shared<TScreenShake>();
  late->Init(5, 300);
  late->signX = late->signY = 1;
  // Appended last, so it is updated after the older shake and leaves its own first offset, 5, as
  // the origin.
  EffectList.Append(late);
  UpdateEffects();
  EXPECT_EQ(DrawOriginX(), 5.0f);
  EXPECT_EQ(DrawOriginY(), 5.0f);
}

TEST_F(FlashTest, ShakeMovesWhatIsDrawnAfterIt) {
  StartScreenShake(7, 500);
  auto shake = FirstOf<TScreenShake>();
  shake->signX = -1;
  shake->signY = 1;
  UpdateEffects();
  DrawImageAt(Resources->GetImage("Smoke"), 100, 100);
  const auto& d = RecordedDraws().back();
  EXPECT_EQ(d.originX, -7.0f);
  EXPECT_EQ(d.originY, 7.0f);
}

TEST_F(FlashTest, ScreenFlashCoversTheScreenFadingLinearly) {
  auto flash = std::make_shared<TScreenFlash>();
  flash->Init(2000);
  EffectList.Append(flash);
  UpdateEffects();
  Advance(1000);
  UpdateEffects();
  // The age becomes 2001, one past the life. The linear value 1 - 2001 / 2000 would be just below
  // zero, yet the last draw must have alpha 0.
  Advance(1001);
  UpdateEffects();
  std::vector<TDrawRecord> rects;
  for (const auto& d : RecordedDraws())
    if (d.kind == TDrawKind::Rect) rects.push_back(d);
  ASSERT_EQ(rects.size(), 3u);
  EXPECT_FLOAT_EQ(rects[0].alpha, 1.0f);
  EXPECT_FLOAT_EQ(rects[1].alpha, 0.5f);
  EXPECT_FLOAT_EQ(rects[2].alpha, 0.0f);
  EXPECT_EQ(rects[0].width, 1024.0f);
  EXPECT_EQ(rects[0].height, 768.0f);
  EXPECT_EQ(rects[0].blend, TBlendMode::Light);
  EXPECT_EQ(EffectList.Length(), 0);
}

TEST_F(FlashTest, MuzzleFlashFollowsItsTankAndFadesOut) {
  auto tank = MakeUnit(96, 96, 90);
  (SpawnMuzzleFlash)(tank, 500, MuzzleColour, 24, 34, 1.0f);
  auto flash = FirstOf<TMuzzleFlash>();
  EXPECT_EQ(ImageHandleX(flash->image), 24.0f);
  EXPECT_EQ(ImageHandleY(flash->image), 34.0f);
  UpdateEffects();
  // The tank changes between updates to show that each draw reads it afresh: x goes from 96 - 24 =
  // 72 to 144 - 24 = 120.
  tank->x = 144;
  tank->angle = 180;
  Advance(250);
  UpdateEffects();
  Advance(251);
  UpdateEffects();
  const auto draws = DrawsOf("shoot");
  ASSERT_EQ(draws.size(), 3u);
  EXPECT_FLOAT_EQ(draws[0].alpha, 1.0f);
  EXPECT_EQ(draws[0].x, 72.0f);
  EXPECT_EQ(draws[0].rotation, 90.0f);
  EXPECT_FLOAT_EQ(draws[1].alpha, 0.5f);
  EXPECT_EQ(draws[1].x, 120.0f);
  EXPECT_EQ(draws[1].rotation, 180.0f);
  EXPECT_EQ(draws[2].alpha, 0.0f);
  EXPECT_EQ(draws[2].blend, TBlendMode::Light);
  EXPECT_EQ(EffectList.Length(), 0);
  EXPECT_EQ(flash->colour, nullptr);
}

TEST_F(FlashTest, ParalysisMarkShowsTwoFramesAndEndsWithTheParalysis) {
  auto tank = MakeUnit(240, 240);
  tank->paralysed = 1;
  tank->paralysisMs = 3000;
  Advance(200);
  (SpawnParalyzeEffect)(tank);
  (SpawnParalyzeEffect)(tank);
  UpdateEffects();
  const auto draws = DrawsOf("Paralize");
  // Two spawns on one tank give two marks of two draws each; the first mark's pair comes first.
  ASSERT_EQ(draws.size(), 4u);
  EXPECT_EQ(draws[0].frame, 1);
  EXPECT_EQ(draws[1].frame, 2);
  EXPECT_EQ(draws[0].x, 216.0f);
  EXPECT_EQ(draws[0].blend, TBlendMode::Light);

  // The frames cycle 0..4 with the one after on top.
  auto mark = FirstOf<TParalyzeEffect>();
  // Set by hand so that the next step wraps: 4 steps to 0, drawn with 1 on top.
  mark->frame = 4;
  Advance(101);
  ClearRecordedDraws();
  UpdateEffects();
  EXPECT_EQ(DrawsOf("Paralize")[0].frame, 0);
  EXPECT_EQ(DrawsOf("Paralize")[1].frame, 1);

  mark->frame = 3;
  Advance(101);
  ClearRecordedDraws();
  UpdateEffects();
  EXPECT_EQ(DrawsOf("Paralize")[0].frame, 4);
  EXPECT_EQ(DrawsOf("Paralize")[1].frame, 0);

  struct {
    const char* why;
    void (*end)(TUnit&);
  } const endings[] = {
      {"paralysis over", [](TUnit& u) { u.paralysed = 0; }},
      {"destroyed", [](TUnit& u) { u.hp = 0; }},
  };
  for (const auto& e : endings) {
    SCOPED_TRACE(e.why);
    EffectList.Clear();
    // The previous ending changed the tank, so both fields are restored or the new mark would end
    // at once.
    tank->paralysed = 1;
    tank->hp = 10;
    (SpawnParalyzeEffect)(tank);
    UpdateEffects();
    EXPECT_EQ(EffectList.Length(), 1);
    e.end(*tank);
    UpdateEffects();
    EXPECT_EQ(EffectList.Length(), 0);
  }
  tank->paralysed = 1;
  tank->hp = 10;
  (SpawnParalyzeEffect)(tank);
  // The tank stays paralysed with hp left, so only paralysisMs can end the mark: alive at 3000 ms,
  // gone at 3001.
  Advance(3000);
  UpdateEffects();
  EXPECT_EQ(EffectList.Length(), 1);
  Advance(1);
  UpdateEffects();
  EXPECT_EQ(EffectList.Length(), 0);
}

}  // namespace
