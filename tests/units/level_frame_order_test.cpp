// A frame of the level draws its layers bottom to top: the ground, its decals and water, the
// marks and mines on it, the soldiers and units, the tall tiles and the bonuses, the units' lights,
// the world's effects and last the side panel. Each kind draws a picture of its own here, so the
// order of the first draws of the pictures tells the layers apart.
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "effects/effect_base.h"
#include "effects/effect_types.h"
#include "harness/draw_scene.h"
#include "harness/screen_test.h"
#include "units/bonus_fixture.h"

namespace {

using unittest::BonusTest;

class LevelFrameOrderTest : public BonusTest {
 protected:
  void SetUp() override {
    BonusTest::SetUp();
    ASSERT_TRUE(OpenTestDisplay());
    Resources = std::make_unique<TResourceManager>();
    RegisterDistinctImages(Pictures, 10);
    // The map takes its tile pictures when it loads.
    CurrentTileSet = 0;
    LoadRows({"", "", "", "", "..#~"});
    DayPhase = DayPhaseNight;
    HeadlightsImage = Resources->GetImage("Headlights");
  }
  void TearDown() override {
    HeadlightsImage = nullptr;
    DayPhase = 0;
    FadeSpriteList.Clear();
    DecalList.Clear();
    TrackMarkList.Clear();
    Resources.reset();
    BonusTest::TearDown();
  }
  static constexpr const char* Pictures[] = {"Sand1",      "Decal", "Water", "voronka", "mine",
                                             "Track",      "man",   "Tank2", "Brick",   "star",
                                             "Headlights", "Smoke", "Panel"};
};

TEST_F(LevelFrameOrderTest, LayersDrawBottomToTop) {
  SpawnDecal("Decal", 300, 300);
  SpawnFadeSprite(200, 200, "voronka", 60000, 0, 1.0f);
  SpawnMine(96, 96, 10);
  auto tank = AddTank(6, 6);
  SpawnTrackMark(tank, 10000);
  SpawnSoldier(480, 480);
  SpawnBonus("star", 400, 100);
  SpawnSmoke(500, 500, 1, 0, 0, 0, 5000, DustRamp, 1, 1, 0);
  TLevel level;
  level.panelImage = Resources->GetImage("Panel");
  if (BaseAlarm) BaseAlarm->active = 0, BaseAlarm->fade = 0;

  ClearRecordedDraws();
  StartDrawRecording();
  level.DrawScene();
  StopDrawRecording();
  std::vector<std::string> order;
  for (const TDrawRecord& d : RecordedDraws()) {
    // The ground's background is tiled over the screen.
    if ((d.kind != TDrawKind::Image && d.kind != TDrawKind::Tile) || !d.image) continue;
    for (const char* name : Pictures)
      if (d.image == Resources->GetImage(name) &&
          std::find(order.begin(), order.end(), name) == order.end())
        order.emplace_back(name);
  }
  EXPECT_EQ(order,
            (std::vector<std::string>{"Sand1", "Decal", "Water", "voronka", "mine", "Track", "man",
                                      "Tank2", "Brick", "star", "Headlights", "Smoke", "Panel"}));
}

}  // namespace
