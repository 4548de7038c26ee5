/*
 * Checks game time, frame pacing and what losing the window's focus does to the clock and the
 * sounds, on a virtual clock that SleepMs advances, so the expected milliseconds are exact.
 * GameMillisecs adds the time since its last sample to a total unless the game is paused;
 * RebaseGameClock moves that sample to now without adding. The focus tests script the loss and the
 * return by frame, then call IsKeyDown to let the loss take effect before HandleFocusLoss waits it
 * out.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "core/core.h"
#include "harness/harness.h"

namespace fs = std::filesystem;

namespace {

class ClockTest : public THarnessTest {
 protected:
  // These globals outlive a test, so time or a pause left by an earlier case would shift the
  // totals expected here.
  void SetUp() override {
    THarnessTest::SetUp();
    GameClockMs = 0;
    ClockLastSample = 0;
    GamePaused = 0;
    InLevel = 0;
  }
  TScratchFolder scratch_;
};

TEST_F(ClockTest, CountsOnlyUnpausedTimeBetweenSamples) {
  EXPECT_EQ(GameMillisecs(), 0) << "the first sample adds nothing";
  SleepMs(40);
  EXPECT_EQ(GameMillisecs(), 40);
  GamePaused = 1;
  SleepMs(100);
  EXPECT_EQ(GameMillisecs(), 40);
  SleepMs(100);
  EXPECT_EQ(GameMillisecs(), 40) << "two samples 100 ms apart while paused";
  GamePaused = 0;
  SleepMs(7);
  RebaseGameClock();
  EXPECT_EQ(GameMillisecs(), 40) << "closing the pause menu re-bases";
  SleepMs(3000);
  RebaseGameClock();
  SleepMs(5);
  // The total is 40 + 5: the 200 ms spent paused and the 7 ms and 3000 ms before the re-bases are
  // left out.
  EXPECT_EQ(GameMillisecs(), 45) << "a re-base 5 ms ago adds 5 ms however long the gap";
}

TEST_F(ClockTest, RealClockWrapCostsNothing) {
  // This is 16 ms short of the 32-bit wrap, so 32 ms later the clock reads 16; unsigned
  // subtraction still gives 32.
  SetVirtualClock(0xFFFFFFF0u);
  GameMillisecs();
  SleepMs(32);
  EXPECT_EQ(MillisecondClock(), 0x10u);
  EXPECT_EQ(GameMillisecs(), 32);
}

TEST_F(ClockTest, TickWaitsPaceFramesWithoutCatchingUp) {
  const TickTimerPtr timer = CreateTickTimer(40);
  const uint32_t start = MillisecondClock();
  EXPECT_EQ(WaitTimerTicks(timer), 1);
  EXPECT_EQ(MillisecondClock() - start, 25u);
  SleepMs(10);
  EXPECT_EQ(WaitTimerTicks(timer), 1);
  EXPECT_EQ(MillisecondClock() - start, 50u) << "a short frame waits for the rest of its tick";
  SleepMs(80);  // a slow frame spans three ticks
  // A tick is 25 ms. The wait before ended at 50 ms and this one starts at 130, past the ticks at
  // 75, 100 and 125; the next is at 150, hence the 20 ms wait that follows.
  EXPECT_EQ(WaitTimerTicks(timer), 3);
  EXPECT_EQ(MillisecondClock() - start, 130u) << "a late frame does not wait at all";
  EXPECT_EQ(WaitTimerTicks(timer), 1);
  EXPECT_EQ(MillisecondClock() - start, 150u) << "and the missed ticks are not made up";
}

TEST_F(ClockTest, FocusLossHoldsTheGameClock) {
  GameMillisecs();
  Script().LoseFocus(1);
  IsKeyDown(0);
  ASSERT_FALSE(GetFocus());
  // Twenty 500 ms passes of the focus wait: ten seconds in the background.
  Script().GainFocus(21);
  const uint32_t before = MillisecondClock();
  HandleFocusLoss();
  EXPECT_TRUE(GetFocus());
  EXPECT_GE(MillisecondClock() - before, 10000u);
  SleepMs(5);
  EXPECT_EQ(GameMillisecs(), 5) << "only the time after the focus returned counts";

  const uint32_t now = MillisecondClock();
  HandleFocusLoss();
  EXPECT_EQ(MillisecondClock(), now) << "with the focus there it returns at once";
}

class FocusSoundTest : public ClockTest {
 protected:
  void SetUp() override {
    ClockTest::SetUp();
    ASSERT_GE(MusicLibraryInit(), 0);
    WriteSilentWav("loop.wav", 22050 * 5);
    sound_ = LoadSoundFile("loop.wav", true);
    for (ChannelPtr* ch : {&effect_, &alarm_}) {
      *ch = CueSoundOnChannel(sound_);
      ChannelResume(*ch);
      SoundChannelList.push_back(*ch);
    }
    ChannelPause(alarm_);
    // The hook counts its calls and captures this fixture, so TearDown has to clear it before the
    // object goes.
    RepauseIdleAlarm = [this] {
      ++repauses_;
      ChannelPause(alarm_);
    };
  }
  void TearDown() override {
    RepauseIdleAlarm = nullptr;
    SoundChannelList.clear();
    effect_ = alarm_ = nullptr;
    sound_ = nullptr;
    MusicLibraryFree();
    ClockTest::TearDown();
  }
  // The focus goes at frame 1 and comes back after `passes` passes of the focus wait; at the
  // second pass something else resumes the effect, as a sound started meanwhile would be.
  void LoseFocusFor(int32_t passes) {
    Script().LoseFocus(1);
    Script().At(3, [this] { ChannelResume(effect_); });
    Script().GainFocus(passes + 1);
    IsKeyDown(0);
    HandleFocusLoss();
  }
  SoundPtr sound_;
  ChannelPtr effect_, alarm_;
  int32_t repauses_ = 0;
};

// The scripted resume comes after the first pass, so pausing again on a later pass would silence
// the effect. InLevel is 0, so the return of focus does not resume it either; it can be playing
// only through that scripted resume.
TEST_F(FocusSoundTest, SoundsArePausedOnTheFirstPassOnly) {
  LoseFocusFor(4);
  EXPECT_FALSE(ChannelIsPaused(effect_));
}

TEST_F(FocusSoundTest, OutsideALevelEffectsStayPaused) {
  Script().LoseFocus(1);
  Script().GainFocus(3);
  IsKeyDown(0);
  HandleFocusLoss();
  EXPECT_TRUE(ChannelIsPaused(effect_));
  EXPECT_EQ(repauses_, 0);
}

TEST_F(FocusSoundTest, InALevelEffectsResumeButTheIdleAlarmStaysSilent) {
  InLevel = 1;
  // Paused by hand beforehand, the effect can be playing at the end only if the return of focus
  // resumed it.
  ChannelPause(effect_);
  Script().LoseFocus(1);
  Script().GainFocus(3);
  IsKeyDown(0);
  HandleFocusLoss();
  EXPECT_FALSE(ChannelIsPaused(effect_));
  EXPECT_TRUE(ChannelIsPaused(alarm_));
  EXPECT_EQ(repauses_, 1);
}

TEST_F(ClockTest, DistanceIsEuclidean) {
  EXPECT_EQ(Distance(0, 0, 3, 4), 5.0f);
  EXPECT_EQ(Distance(1, 1, 1, 1), 0.0f);
}

TEST_F(ClockTest, ResettingTheDisplayReloadsFontsAndKeepsImages) {
  const fs::path font = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
  if (!fs::exists(font)) GTEST_SKIP() << "no DejaVu font installed";
  fs::create_directories("Media");
  fs::copy_file(font, "Media/font.ttf", fs::copy_options::overwrite_existing);
  ASSERT_TRUE(OpenGameDisplay(1));
  ASSERT_TRUE(LoadGameFonts());
  const Font oldNormal = NormalFont;
  const Image image = CreateBlankImage(20, 10);
  InjectKeyDown(VkSpace);
  ResetGraphicsMode();
  EXPECT_TRUE(GraphicsModeOpen());
  EXPECT_NE(NormalFont, oldNormal) << "the fonts are loaded again";
  EXPECT_EQ(SelectedTextFont(), NormalFont);
  EXPECT_EQ(ImageWidthOf(image), 20);
  EXPECT_FALSE(IsKeyDown(VkSpace)) << "the key state is flushed";
  EXPECT_GT(MeasureTextWidth("Korvalen"), 0);
  ReleaseDisplayResources();
}

}  // namespace
