// The world update draws its passes bottom to top: smoke, shots, the general effects, fly-overs,
// bombs and crates, then the aircraft over them, the screen flash over all of those and the
// speech bubbles on top. Each object draws a picture of its own here, so the order of the
// first draws tells the passes apart.
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "effects/aircraft_fixture.h"
#include "effects/effect_types.h"
#include "harness/draw_scene.h"
#include "harness/screen_test.h"

namespace {

using unittest::AircraftTest;

class WorldDrawOrderTest : public AircraftTest {
 protected:
  void SetUp() override {
    AircraftTest::SetUp();
    ASSERT_TRUE(OpenTestDisplay());
    Resources = std::make_unique<TResourceManager>();
    RegisterDistinctImages(Pictures, 10);
  }
  void TearDown() override {
    EffectList.Clear();
    SpeechBubbleList.Clear();
    BulletList.Clear();
    RocketList.Clear();
    Resources.reset();
    AircraftTest::TearDown();
  }
  static constexpr const char* Pictures[] = {
      "Smoke", "bullet", "rocket", "Explosion3", "Fighter", "Bomb", "Para", "BonusBomber", "Heli"};
};

TEST_F(WorldDrawOrderTest, PassesDrawBottomToTop) {
  auto tank = AddTank(3, 3);
  SpawnSmoke(100, 100, 1, 0, 0, 0, 5000, DustRamp, 1, 1, 0);
  SpawnBullet(200, 100, 0, 2, 0.16f, FireRamp, tank, 1);
  SpawnRocket(300, 100, 0, 2, 0.19f, FireRamp, tank, 0.6f, 1.4f, 0.02f);
  SpawnFireball(400, 100, 4, 3.0f, 0, FireballColour, 1);
  StartFlyOver(1);
  SpawnBomb(500, 300, 3000, 30, 10, FireRamp, 0, 0, 0);
  SpawnParaCrate(96, 144, 3, 3000, FireRamp);
  SpawnBonusBomber(60000, 5, 0);
  SpawnHelicopter(48 * 8, 48 * 8, 3);
  auto flash = std::make_shared<TScreenFlash>();
  flash->Init(1000);
  EffectList.Append(flash);
  auto bubble = std::make_shared<TSpeechBubble>();
  bubble->Init("Over here", tank, 2000, 500);
  SpeechBubbleList.Append(bubble);

  ClearRecordedDraws();
  StartDrawRecording();
  UpdateWorldObjects();
  StopDrawRecording();
  std::vector<std::string> order;
  auto seen = [&order](const std::string& what) {
    if (std::find(order.begin(), order.end(), what) == order.end()) order.push_back(what);
  };
  for (const TDrawRecord& d : RecordedDraws()) {
    if (d.kind == TDrawKind::Rect && d.width == static_cast<float>(ScreenWidth()) &&
        d.height == static_cast<float>(ScreenHeight()))
      seen("flash");
    if (d.kind == TDrawKind::Text && d.text == "Over here") seen("bubble");
    if (d.kind != TDrawKind::Image || !d.image) continue;
    for (const char* name : Pictures)
      if (d.image == Resources->GetImage(name)) seen(name);
  }
  ClearRecordedDraws();
  EXPECT_EQ(order,
            (std::vector<std::string>{"Smoke", "bullet", "rocket", "Explosion3", "Fighter", "Bomb",
                                      "Para", "BonusBomber", "Heli", "flash", "bubble"}));
}

}  // namespace
