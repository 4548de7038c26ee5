/*
 * Drives the frame counter through scripted frames and checks the number it shows, the text it
 * draws and where, and that the number holds while GamePaused is set. Each test gets a new global
 * FpsCounter, made once the display is open and dropped before the harness is torn down.
 */
#include <gtest/gtest.h>

#include "core/core.h"
#include "frontend/fps_counter.h"
#include "harness/draw_scene.h"
#include "harness/harness.h"
#include "platform/draw_record.h"

namespace {

class FpsCounterTest : public THarnessTest {
 protected:
  void SetUp() override {
    THarnessTest::SetUp();
    ASSERT_TRUE(OpenTestDisplay());
    CreateFpsCounter();
  }
  void TearDown() override {
    StopDrawRecording();
    ClearRecordedDraws();
    FpsCounter.reset();
    THarnessTest::TearDown();
  }
};

TEST_F(FpsCounterTest, ShowsFortyOneAtASteadyFortyFramesASecond) {
  RunFrames(200, [](int32_t) { FpsCounter->Draw(0, 10); });
  EXPECT_EQ(FpsCounter->shownValue, 41) << "41 frames of 25 ms pass before more than 1001 ms";
  // Recording starts only now, so the 200 frames before leave no entries and the one Draw below
  // must be the single record.
  StartDrawRecording();
  FpsCounter->Draw(0, 10);
  ASSERT_EQ(RecordedDraws().size(), 1u);
  EXPECT_EQ(RecordedDraws()[0].text, "FPS: 41");
  EXPECT_EQ(RecordedDraws()[0].x, 0);
  EXPECT_EQ(RecordedDraws()[0].y, 10);
}

TEST_F(FpsCounterTest, StandsStillWhileTheGameClockIsStopped) {
  RunFrames(100, [](int32_t) { FpsCounter->Draw(0, 10); });
  const int32_t shown = FpsCounter->shownValue;
  GamePaused = 1;
  RunFrames(200, [](int32_t) { FpsCounter->Draw(0, 10); });
  EXPECT_EQ(FpsCounter->shownValue, shown);
  EXPECT_GT(FpsCounter->frameCount, 200) << "frames still count; only the period stands";
}

}  // namespace
