/*
 * Plays the splash picture from start to finish and judges it by the alphas it was drawn at and
 * the milliseconds that passed. ShowSplash returns only when the picture is done or skipped, so
 * input is scripted before the call.
 */
#include <gtest/gtest.h>

#include "core/core.h"
#include "frontend/splash.h"
#include "harness/draw_scene.h"
#include "harness/harness.h"
#include "platform/draw_record.h"

namespace {

class SplashTest : public THarnessTest {
 protected:
  void SetUp() override {
    THarnessTest::SetUp();
    ASSERT_TRUE(OpenTestDisplay());
    ResetDrawState();
    FrameTimer = CreateTickTimer(FramesPerSecond);
    picture_ = MakeSolidImage(200, 100, Argb(255, 250, 200, 40));
    StartDrawRecording();
  }
  void TearDown() override {
    StopDrawRecording();
    ClearRecordedDraws();
    FrameTimer.reset();
    ResetDrawState();
    THarnessTest::TearDown();
  }
  // The alphas the splash picture was drawn at, one per frame.
  std::vector<float> SplashAlphas() const {
    std::vector<float> alphas;
    for (const auto& draw : RecordedDraws())
      if (draw.kind == TDrawKind::Image && draw.image == picture_) alphas.push_back(draw.alpha);
    return alphas;
  }
  Image picture_;
};

TEST_F(SplashTest, FadesInHoldsAndFadesOutWithoutInput) {
  const uint32_t start = MillisecondClock();
  ShowSplash(picture_, 52, 123, 177);
  const std::vector<float> alphas = SplashAlphas();
  // The hold draws nothing, so the 50 entries are all fade frames. The alpha moves by 0.04 a
  // frame: entry 24 is 24 * 0.04 = 0.96, and the fade-out starts at 1 and ends at 1 - 24 * 0.04 =
  // 0.04.
  ASSERT_EQ(alphas.size(), 50u) << "25 frames in, 25 frames out";
  EXPECT_FLOAT_EQ(alphas[0], 0.0f);
  EXPECT_NEAR(alphas[24], 0.96f, 1e-5);
  EXPECT_FLOAT_EQ(alphas[25], 1.0f);
  EXPECT_NEAR(alphas[49], 0.04f, 1e-5);
  const uint32_t elapsed = MillisecondClock() - start;
  // Less the 3 s hold, the bounds leave 1200 to 1300 ms for 50 frames, or 24 to 26 ms each.
  EXPECT_GE(elapsed, 4200u) << "about 25 frames + 3 s + 25 frames";
  EXPECT_LE(elapsed, 4300u);
  const auto& first = RecordedDraws().front();
  // The 200 by 100 picture is centred on (512, 384).
  EXPECT_EQ(first.x, 512 - 100);
  EXPECT_EQ(first.y, 384 - 50);
  EXPECT_FLOAT_EQ(DrawAlpha(), 1.0f);
  ClearScreen();
  EXPECT_TRUE(PixelNear(5, 5, 0, 0, 0)) << "the clear colour is black again";
}

TEST_F(SplashTest, AKeyHeldInTheFirstFrameSkipsIt) {
  Script().HoldKey(1, VkSpace);
  const uint32_t start = MillisecondClock();
  ShowSplash(picture_, 0, 0, 0);
  EXPECT_EQ(SplashAlphas().size(), 1u);
  EXPECT_LT(MillisecondClock() - start, 100u);
}

TEST_F(SplashTest, AClickCutsTheFadeShort) {
  Script().Click(10, 2);
  ShowSplash(picture_, 0, 0, 0);
  const size_t frames = SplashAlphas().size();
  EXPECT_GE(frames, 9u);
  EXPECT_LE(frames, 10u);
}

TEST_F(SplashTest, AKeyPressedDuringTheHoldEndsIt) {
  // Input of frame 27 arrives at the last fade-in tick wait, so the hold sees it.
  Script().HoldKey(27, VkEnter);
  const uint32_t start = MillisecondClock();
  ShowSplash(picture_, 0, 0, 0);
  // The whole fade-in and no fade-out: the key ends the splash at once, well before the 3 s hold
  // is over.
  EXPECT_EQ(SplashAlphas().size(), 25u);
  EXPECT_LT(MillisecondClock() - start, 1000u);
}

TEST_F(SplashTest, ANullPictureIsSkipped) {
  const uint32_t start = MillisecondClock();
  ShowSplash(nullptr, 52, 123, 177);
  EXPECT_TRUE(RecordedDraws().empty());
  // Not even one frame tick may be waited for.
  EXPECT_EQ(MillisecondClock() - start, 0u);
}

}  // namespace
