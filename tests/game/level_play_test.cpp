/*
 * Plays campaign levels from start to outcome under three kinds of player, patrolling, idle and
 * cheating, and then checks that a recorded session can be replayed exactly. The outcome tests go
 * through Play, which compares the game's counters with its lists after each frame. The replay
 * test steps the level itself, because it needs a snapshot of each frame and the final pixels.
 */
#include <filesystem>
#include <set>

#include "game/game_fixture.h"
#include "platform/draw_record.h"

namespace gametest {
namespace {

constexpr int32_t FrameCap = 40000;

class LevelPlayTest : public GameTest {
 protected:
  // Plays until decided, checking the counters after every frame; the wave counters stop
  // holding once the "level" cheat wiped them.
  TOutcome Play(const bool& waveCountsHold = true) {
    // Only the first five faulty frames are reported, so a fault that persists does not flood the
    // output with thousands of messages.
    int32_t faultyFrames = 0;
    std::vector<int32_t> before = CountEnemiesByKind();
    // waveCountsHold is a reference all the way down, so a scripted action can change it in the
    // middle of the run; a copy would keep its first value.
    return PlayUntilDecided(FrameCap, [&](int32_t frame) {
      const std::string faults = CheckCounters(before, waveCountsHold);
      if (!faults.empty() && faultyFrames++ < 5)
        ADD_FAILURE() << "frame " << frame << ": " << faults;
      // Taken after the check, this becomes the state before the next frame.
      before = CountEnemiesByKind();
    });
  }
};

TEST_F(LevelPlayTest, APatrollingPlayerPlaysTheFirstLevelToItsEnd) {
  StartCampaignLevel(1, 1);
  ASSERT_EQ(level_.running, 1) << "the first map of chapter 1 loads from the pack";
  const int32_t enemies = EnemiesToQueue;
  ASSERT_GT(enemies, 0);
  ScriptPatrol(1, FrameCap);
  const TOutcome outcome = Play();
  ASSERT_NE(outcome, TOutcome::Undecided)
      << "neither won nor lost in " << framesPlayed_ << " frames";
  EXPECT_GT(framesPlayed_, 100);
  // Both outcomes pass, so the test report records which one it was.
  RecordProperty("outcome", outcome == TOutcome::Won ? "won" : "lost");
  RecordProperty("frames", framesPlayed_);
  if (outcome == TOutcome::Won) {
    EXPECT_EQ(EnemiesToQueue, 0);
    EXPECT_EQ(CountEnemiesByKind()[1] + CountEnemiesByKind()[2] + CountEnemiesByKind()[3], 0);
    EXPECT_EQ(GameOver, 0);
  } else {
    EXPECT_EQ(GameOver, 1);
  }
  EXPECT_EQ(InLevel, 0);
}

TEST_F(LevelPlayTest, AnIdlePlayerLosesTheLevel) {
  // Not the first level: its enemies wait until the player touches a key.
  StartCampaignLevel(1, 2);
  ASSERT_EQ(level_.running, 1);
  EXPECT_EQ(Play(), TOutcome::Lost) << "after " << framesPlayed_ << " frames";
  EXPECT_EQ(GameOver, 1);
  EXPECT_TRUE(CurrentMap->radarDestroyed == 1 || Lives < 1);
  EXPECT_FALSE(std::filesystem::exists("save.dat")) << "a lost level saves no progress";
}

TEST_F(LevelPlayTest, TheLevelCheatWinsAfterAFightStarted) {
  StartCampaignLevel(1, 2, 1);
  ASSERT_EQ(level_.running, 1);
  // The second patrol below needs a second tank to drive.
  ASSERT_TRUE(Player2Tank);
  ScriptPatrol(1, 400);
  ScriptPatrol(1, 400, 'W', 'A', 'S', 'D', VkTab);
  // One key a frame: L at 400, E at 401, V at 402, E at 403 and the last L at 404, inside the 400
  // to 419 window expected below.
  Script().TypeKeys(400, {'L', 'E', 'V', 'E', 'L'});
  bool waveCountsHold = true;
  Script().At(400, [&] { waveCountsHold = false; });
  const TOutcome outcome = Play(waveCountsHold);
  EXPECT_EQ(outcome, TOutcome::Won);
  EXPECT_GE(framesPlayed_, 400);
  EXPECT_LT(framesPlayed_, 420) << "the cheat ends the level in the frame it is typed";
  EXPECT_EQ(GameOver, 0);
  EXPECT_TRUE(std::filesystem::exists("save.dat"));
}

// A recorded session replayed from the same seed on a fresh level repeats every frame, and its
// last frame puts the same pixels on the target.
class ReplayTest : public GameTest {
 protected:
  void SetUp() override {
    if (!OpenDisplayOnce())
      GTEST_SKIP() << "needs a process of its own: the display opens before the resources";
    GameTest::SetUp();
  }
  struct TRun {
    std::vector<TFrameState> frames;
    std::vector<uint32_t> pixels;
  };
  // A frame in which PlayFrame returns false is not captured, so frames may hold fewer entries
  // than asked for. The pixels are read once, after the last frame played.
  TRun PlayFor(int32_t frames) {
    TRun run;
    while (framesPlayed_ < frames && level_.running == 1) {
      ++framesPlayed_;
      if (!level_.PlayFrame()) break;
      run.frames.push_back(CaptureFrameState());
    }
    run.pixels = ReadTarget();
    return run;
  }
};

TEST_F(ReplayTest, AReplayedSessionRepeatsEveryFrameAndTheLastPicture) {
  constexpr int32_t frames = 60;
  StartCampaignLevel(1, 1);
  ASSERT_EQ(level_.running, 1);
  // Recording starts before the patrol is scheduled, because the key for frame 1 is injected at
  // once rather than at a boundary.
  RecordInput(true);
  ScriptPatrol(1, frames);
  const TRun first = PlayFor(frames);
  const std::string recording = RecordedInput();
  RecordInput(false);
  ASSERT_FALSE(recording.empty());
  ASSERT_EQ(first.pixels.size(), 1024u * 768u);

  // This start also clears the script, so the second run gets its input from the recording alone.
  StartCampaignLevel(1, 1);
  ASSERT_TRUE(Script().Replay(recording));
  const TRun second = PlayFor(frames);
  // Equal lengths must hold before the loop indexes both lists. The loop stops at the first frame
  // that differs, which is where the runs part.
  ASSERT_EQ(second.frames.size(), first.frames.size());
  for (size_t i = 0; i < first.frames.size(); ++i) {
    ASSERT_EQ(second.frames[i].counters, first.frames[i].counters) << "frame " << i + 1;
    ASSERT_EQ(second.frames[i].unitXy, first.frames[i].unitXy) << "frame " << i + 1;
  }
  // Two blank pictures would also match, so the first must have many distinct colours.
  std::set<uint32_t> colours(first.pixels.begin(), first.pixels.end());
  EXPECT_GT(colours.size(), 50u) << "the last frame shows the level, not a cleared target";
  // Differences are summed to give one message instead of up to 786432.
  size_t differing = 0;
  for (size_t i = 0; i < first.pixels.size(); ++i)
    differing += first.pixels[i] != second.pixels[i] ? 1 : 0;
  EXPECT_EQ(differing, 0u);
}

}  // namespace
}  // namespace gametest
