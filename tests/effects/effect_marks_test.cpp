/*
 * Checks how ground marks are laid, drawn and dropped, along with sprites that fade in place. Each
 * test spawns its objects, moves the test clock with Advance, runs the matching update or draw
 * function and reads the recorded pictures back by image name. Life and colour of a track mark are
 * settled when it is laid, so the density and the unit's blood count must be set before the spawn.
 */
#include "effect_fixture.h"

namespace {

class MarkTest : public EffectTest {};

TEST_F(MarkTest, FadeSpriteFadesAndIsDrawnOnceMoreWhenItExpires) {
  AmbientColour->SetRGB(100, 110, 120);
  (SpawnFadeSprite)(50, 60, "voronka", 1000, 30, 1.5f);
  std::vector<float> alphas;
  int32_t frames = 0;
  while (FadeSpriteList.Length() > 0 && frames < 100) {
    UpdateFadeSprites();
    ++frames;
    Advance(100);
  }
  // Drawn at 0, 100, .., 1000 ms, and at 1100 ms, when it is found expired.
  EXPECT_EQ(frames, 12);
  const auto draws = DrawsOf("voronka");
  ASSERT_EQ(draws.size(), 12u);
  EXPECT_FLOAT_EQ(draws[0].alpha, 1.0f);
  // Draw 5 falls at 500 of 1000 ms, so half the opacity is left; draw 11 falls at 1100 ms, where
  // the alpha has to stop at 0 instead of going to -0.1.
  EXPECT_FLOAT_EQ(draws[5].alpha, 0.5f);
  EXPECT_EQ(draws[11].alpha, 0.0f);
  EXPECT_EQ(draws[0].rotation, 30.0f);
  EXPECT_EQ(draws[0].scaleX, 1.5f);
  EXPECT_EQ(draws[0].r, 100);
  EXPECT_EQ(draws[0].b, 120);
}

TEST_F(MarkTest, ZeroLifeFadeSpriteShowsNothing) {
  (SpawnFadeSprite)(50, 60, "voronka", 0, 0, 1.0f);
  UpdateFadeSprites();
  Advance();
  UpdateFadeSprites();
  EXPECT_EQ(FadeSpriteList.Length(), 0);
  for (const auto& d : DrawsOf("voronka")) EXPECT_EQ(d.alpha, 0.0f);
}

TEST_F(MarkTest, TrackMarkLifeFollowsTheDensity) {
  auto tank = MakeUnit(96, 144, 270);
  // clang-format off
  struct {
    float density;
    int32_t life;
  } const cases[] = {
      {1.0f, 10000},
      {0.5f, 5000},
      {0.0f, 0},
  };
  // clang-format on
  for (const auto& c : cases) {
    TrackMarkList.Clear();
    ParticleDensity = c.density;
    (SpawnTrackMark)(tank, 10000);
    if (c.life == 0) {
      EXPECT_EQ(TrackMarkList.Length(), 0);
      continue;
    }
    ASSERT_EQ(TrackMarkList.Length(), 1);
    EXPECT_EQ(TrackMarkList.First()->durationMs, c.life);
  }
  ParticleDensity = 0.5f;
  TrackMarkList.Clear();
  (SpawnTrackMark)(tank, 10000);
  UpdateTrackMarks();
  // At density 0.5 the mark lives 5000 ms. It is still listed at exactly 5000 and goes at 5001,
  // and the update that removes it draws it too, which makes four draws.
  Advance(2500);
  UpdateTrackMarks();
  Advance(2500);
  UpdateTrackMarks();
  EXPECT_EQ(TrackMarkList.Length(), 1);
  Advance(1);
  UpdateTrackMarks();
  EXPECT_EQ(TrackMarkList.Length(), 0);
  const auto draws = DrawsOf("Track");
  ASSERT_EQ(draws.size(), 4u);
  EXPECT_FLOAT_EQ(draws[1].alpha, 0.5f);
  EXPECT_EQ(draws[0].x, 72.0f);
  EXPECT_EQ(draws[0].y, 120.0f);
  EXPECT_EQ(draws[0].rotation, 270.0f);
  EXPECT_EQ(draws[0].blend, TBlendMode::Light);
  // Grey, added to the ground, whatever the day-and-night tint.
  EXPECT_EQ(draws[0].r, 150);
}

TEST_F(MarkTest, ACrushedSoldierLeavesThreeRedMarksPerSoldier) {
  auto tank = MakeUnit(96, 96);
  tank->bloodTracks = 3;
  for (int32_t i = 0; i < 4; ++i) (SpawnTrackMark)(tank, 10000);
  // The fourth mark above found the count at 0 and came out grey. Two more soldiers at three marks
  // each give six red ones before the seventh is grey again.
  tank->bloodTracks += 6;
  for (int32_t i = 0; i < 7; ++i) (SpawnTrackMark)(tank, 10000);
  std::string bloody;
  for (const auto& mark : TrackMarkList) bloody += mark->bloody ? 'r' : 'g';
  EXPECT_EQ(bloody, "rrrgrrrrrrg");
  EXPECT_EQ(tank->bloodTracks, 0);
  UpdateTrackMarks();
  const auto draws = DrawsOf("Track");
  EXPECT_EQ(draws[0].r, 200);
  EXPECT_EQ(draws[0].g, 0);

  // At effects detail 0 no mark is laid, but the blood runs out all the same.
  TrackMarkList.Clear();
  tank->bloodTracks = 3;
  ParticleDensity = 0;
  for (int32_t i = 0; i < 2; ++i) (SpawnTrackMark)(tank, 10000);
  EXPECT_EQ(TrackMarkList.Length(), 0);
  // Two spawns took the count from 3 to 1, so at full density only the next mark is red.
  EXPECT_EQ(tank->bloodTracks, 1);
  ParticleDensity = 1;
  for (int32_t i = 0; i < 2; ++i) (SpawnTrackMark)(tank, 10000);
  bloody.clear();
  for (const auto& mark : TrackMarkList) bloody += mark->bloody ? 'r' : 'g';
  EXPECT_EQ(bloody, "rg");
}

TEST_F(MarkTest, DecalsLieAtRandomAnglesAndStay) {
  for (int32_t i = 0; i < 8; ++i) SpawnDecal("Brick3", 48 * i, 100);
  std::vector<int32_t> angles;
  for (const auto& decal : DecalList) {
    EXPECT_GE(decal->rotation, 0);
    EXPECT_LE(decal->rotation, 359);
    angles.push_back(decal->rotation);
  }
  // unique drops only neighbouring equals, hence the sort. Some of the eight random angles may
  // coincide, but five different ones are required.
  std::sort(angles.begin(), angles.end());
  EXPECT_GT(std::unique(angles.begin(), angles.end()) - angles.begin(), 4);
  SetDrawColor(10, 20, 30);
  for (int32_t i = 0; i < 3; ++i) {
    DrawDecals();
    Advance(100000);
  }
  EXPECT_EQ(DecalList.Length(), 8);
  const auto draws = DrawsOf("Brick3");
  ASSERT_EQ(draws.size(), 24u);
  EXPECT_EQ(draws[0].r, 10);
  EXPECT_EQ(draws[0].rotation, static_cast<float>(DecalList.First()->rotation));
  EXPECT_EQ(DrawRotation(), 0.0f);
}

}  // namespace
