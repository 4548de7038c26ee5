// Effects on at most 16 channels, stale handles, volumes, and the music chain.
#include <chrono>
#include <thread>

#include "core_test_util.h"

namespace {

class Sound : public TCoreTest {
 protected:
  void SetUp() override {
    TCoreTest::SetUp();
    if (!StartMusicLibrary()) GTEST_SKIP() << "no audio device";
    CreateResources();
    WriteTestFile("Media/Sound/loop.ogg", SilentWav(200));
    WriteTestFile("Media/Sound/blip.ogg", SilentWav(20));
    Resources->AddSound("Media/Sound/loop.ogg", "engine", 1, "Game");
    Resources->AddSound("Media/Sound/blip.ogg", "blip", 0, "Game");
    Resources->LoadGroup("Game", 0);
    ASSERT_TRUE(Resources->GetSound("engine"));
  }
  void TearDown() override {
    StopAllSounds();
    StopMusic();
    MusicSampleUnloadAll();
    TCoreTest::TearDown();
  }
};

void WaitReal(int32_t ms) {
  std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

// At exit the resources outlive the mixer: closing it frees the chunks of every sound still held,
// so the sanitizer's leak check finds none, and a held sound then plays nothing.
TEST_F(Sound, SoundsHeldPastTheMixerAreFreedWithIt) {
  const SoundPtr held = Resources->GetSound("blip");
  ASSERT_TRUE(PlaySound("blip", 0));
  StopMusicLibrary();
  Resources.reset();
  EXPECT_EQ(CueSoundOnChannel(held), nullptr);
  ASSERT_TRUE(StartMusicLibrary());
}

TEST_F(Sound, VolumeIsTheSettingPlusTheOffsetWithin0And1) {
  Settings.soundSlider = 0.65f;
  EXPECT_FLOAT_EQ(EffectVolume(0.5f), 1.0f);
  EXPECT_FLOAT_EQ(EffectVolume(-1.0f), 0.0f);
  EXPECT_FLOAT_EQ(EffectVolume(-0.15f), 0.5f);
}

TEST_F(Sound, SixteenLiveChannelsIncludingPausedOnesAreTheLimit) {
  std::vector<ChannelPtr> held;
  for (int32_t i = 0; i < 8; ++i) held.push_back(CueSound("engine", 0));
  for (int32_t i = 0; i < 8; ++i) held.push_back(PlaySound("engine", 0));
  for (const ChannelPtr& c : held) ASSERT_TRUE(c);
  EXPECT_EQ(CanPlaySound(), 0);
  EXPECT_FALSE(PlaySound("engine", 0));
  EXPECT_FALSE(CueSound("engine", 0));
  ChannelStop(held[3]);
  EXPECT_EQ(CanPlaySound(), 1);
  EXPECT_TRUE(PlaySound("engine", 0));
  EXPECT_EQ(SoundChannelList.size(), 16u);
}

TEST_F(Sound, FinishedEffectsLeaveTheList) {
  for (int32_t i = 0; i < 16; ++i) ASSERT_TRUE(PlaySound("blip", 0));
  WaitReal(300);
  EXPECT_EQ(CanPlaySound(), 1);
  EXPECT_TRUE(SoundChannelList.empty());
}

TEST_F(Sound, MissingSoundsPlayNothing) {
  EXPECT_EQ(OutputOf([] { EXPECT_FALSE(PlaySound("nothing", 0)); }), "Not found nothing\n");
  EXPECT_TRUE(SoundChannelList.empty());
}

TEST_F(Sound, CuedChannelsWaitAndStaleHandlesAreInert) {
  const ChannelPtr cued = CueSound("engine", 0);
  ASSERT_TRUE(cued);
  EXPECT_TRUE(ChannelIsPlaying(cued));
  PauseAllSounds(0);
  ResumeAllSounds(0);
  EXPECT_TRUE(ChannelIsPlaying(cued));
  StopAllSounds();
  EXPECT_TRUE(SoundChannelList.empty());
  EXPECT_FALSE(ChannelIsPlaying(cued));
  // A new sound may take the same mixer channel; the old handle must not reach it.
  const ChannelPtr fresh = CueSound("engine", 0);
  ASSERT_TRUE(fresh);
  ChannelStop(cued);
  ChannelResume(cued);
  EXPECT_TRUE(ChannelIsPlaying(fresh));
  EXPECT_EQ(SoundChannelList.size(), 1u);
}

TEST_F(Sound, MissingTracksAreSkippedWithoutEndlessRestarts) {
  OutputOf([] { LoadMusicTracks(); });
  EXPECT_EQ(MusicSamples[1], 0);
  PlayMusic(0);
  EXPECT_EQ(MusicChannel, 0);
  for (int32_t i = 0; i < 5; ++i) UpdateMusic();
  EXPECT_EQ(MusicChannelStatus(MusicChannel), 0);
  PlayMusic(1);
  UpdateMusic();
  EXPECT_EQ(MusicChannel, 0);
}

// Waits, in real time, until the music stops or ms have passed.
bool WaitForMusicEnd(int32_t ms) {
  for (int32_t i = 0; i < ms / 20; ++i) {
    if (MusicChannelStatus(MusicChannel) == 0) return true;
    WaitReal(20);
  }
  return false;
}

TEST_F(Sound, GameTracksChainAndTheMenuThemeLoops) {
  // The music player reads Ogg only: borrow the game's shortest effect as a track.
  const std::vector<uint8_t> ogg =
      ReadTestFile(std::string(KORVALEN_GAME_DIR) + "/Media/Sound/button.ogg");
  if (ogg.empty()) GTEST_SKIP() << "no game sounds built";
  WriteTestFile("Media/1.ogg", ogg);
  WriteTestFile("Media/3.ogg", ogg);
  LoadMusicTracks();
  ASSERT_GT(MusicSamples[1], 0);
  EXPECT_EQ(MusicSamples[2], 0);
  ASSERT_GT(MusicSamples[3], 0);
  Settings.effectsSlider = 0.25f;
  PlayMusic(0);
  EXPECT_GT(MusicChannelStatus(MusicChannel), 0);
  EXPECT_FLOAT_EQ(ParticleDensity, 0.25f);
  EXPECT_TRUE(WaitForMusicEnd(2000));
  UpdateMusic();  // the ended track is followed by the one that loaded
  EXPECT_GT(MusicChannelStatus(MusicChannel), 0);

  PlayMusic(1);
  EXPECT_FALSE(WaitForMusicEnd(400));
  UpdateMusic();
  EXPECT_GT(MusicChannelStatus(MusicChannel), 0);
  PauseAllSounds(0);
  EXPECT_EQ(MusicChannelStatus(MusicChannel), 1);
  PauseAllSounds(1);
  EXPECT_EQ(MusicChannelStatus(MusicChannel), 2);
  ResumeAllSounds(1);
  EXPECT_EQ(MusicChannelStatus(MusicChannel), 1);
}

}  // namespace
