/*
 * Runs sound effects and music through the mixer against silent files the tests write themselves.
 * The fixture opens the library and loads one shared effect. Effect tests cue it on a channel,
 * which gives a handle, and then act on that handle; music tests work with plain integer ids,
 * where 0 means failure. Refusals are checked through the return value and the message on stderr.
 * The mixer and the sound recorder are shared state, so a test that changes their mode depends on
 * the order of its calls.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "../../tools/sound/audio_file.h"
#include "harness/harness.h"

namespace {

class AudioTest : public THarnessTest {
 protected:
  void SetUp() override {
    THarnessTest::SetUp();
    // A fatal failure here skips the test body, but gtest still calls TearDown.
    ASSERT_GE(MusicLibraryInit(), 0) << "the dummy audio driver opens";
    // At 22050 samples a second this is five seconds of silence.
    WriteSilentWav("silence.wav", 22050 * 5);
    // The upper-case name must find the lower-case file, and the recorder later reports it as
    // spelled here.
    sound_ = LoadSoundFile("SILENCE.WAV", true);
    ASSERT_NE(sound_, nullptr);
  }
  void TearDown() override {
    // Undoes SetUp in reverse: the sound is let go while the library is still open.
    sound_.reset();
    MusicLibraryFree();
    THarnessTest::TearDown();
  }
  TScratchFolder scratch_;
  SoundPtr sound_;
};

TEST_F(AudioTest, CuedChannelsWaitPausedAndCountAsPlaying) {
  const ChannelPtr ch = CueSoundOnChannel(sound_);
  ASSERT_NE(ch, nullptr);
  EXPECT_TRUE(ChannelIsPlaying(ch));
  EXPECT_TRUE(ChannelIsPaused(ch));
  ChannelSetVolume(ch, 2.0f);
  ChannelResume(ch);
  EXPECT_FALSE(ChannelIsPaused(ch));
  ChannelPause(ch);
  EXPECT_TRUE(ChannelIsPlaying(ch)) << "a paused channel counts as playing";
  ChannelStop(ch);
  EXPECT_FALSE(ChannelIsPlaying(ch));
  EXPECT_EQ(CueSoundOnChannel(nullptr), nullptr);
}

// A handle stands for one cued sound, not for the mixer channel it sat on.
TEST_F(AudioTest, StaleHandlesAreInertAfterReuse) {
  const ChannelPtr first = CueSoundOnChannel(sound_);
  ChannelStop(first);
  const ChannelPtr second = CueSoundOnChannel(sound_);
  // Without the reuse, the checks below would pass even if old handles still acted on their
  // channel.
  ASSERT_EQ(second->mixChannel, first->mixChannel) << "the freed mixer channel is reused";
  ChannelResume(first);
  EXPECT_TRUE(ChannelIsPaused(second)) << "the old handle does not touch the new sound";
  ChannelStop(first);
  EXPECT_TRUE(ChannelIsPlaying(second));
  EXPECT_FALSE(ChannelIsPlaying(first));
}

TEST_F(AudioTest, EveryChannelCanBeTakenThenNoMore) {
  std::vector<ChannelPtr> held;
  // Cued sounds wait paused, so none can run out and free its channel during the loop.
  for (int32_t i = 0; i < MixerChannelCount(); ++i) held.push_back(CueSoundOnChannel(sound_));
  EXPECT_GE(held.size(), 16u);
  EXPECT_EQ(std::count(held.begin(), held.end(), nullptr), 0);
  EXPECT_EQ(CueSoundOnChannel(sound_), nullptr);
}

TEST_F(AudioTest, TheRecorderHearsLiveChannelsOnly) {
  const SoundPtr named = LoadSoundFile("silence.wav", false, "hush");
  ASSERT_NE(named, nullptr);
  ClearRecordedSounds();
  const ChannelPtr a = CueSoundOnChannel(named);
  ChannelSetVolume(a, 0.25f);
  ChannelResume(a);
  ChannelPause(a);
  ChannelStop(a);
  ChannelResume(a);  // stale: nothing plays, nothing is heard
  const ChannelPtr b = CueSoundOnChannel(sound_);
  ChannelResume(b);
  // Six lines from eight channel calls: the volume change and the stale resume leave none. A sound
  // loaded without a name goes by its file name.
  EXPECT_EQ(RecordedSoundLines(),
            (std::vector<std::string>{"cue hush", "play hush", "pause hush", "stop hush",
                                      "cue SILENCE.WAV", "play SILENCE.WAV"}));
  const std::vector<TSoundEvent>& events = RecordedSounds();
  ASSERT_EQ(events.size(), 6u);
  // Each event keeps the volume of its own moment: the cue came before the change to 0.25, the
  // play after it.
  EXPECT_FLOAT_EQ(events[0].volume, 1.0f);
  EXPECT_FLOAT_EQ(events[1].volume, 0.25f);
  EXPECT_EQ(events[1].channel, a->mixChannel);
  EXPECT_EQ(events[5].channel, b->mixChannel);
  RecordSounds(false);
  ChannelStop(b);
  // Switching the recorder off also drops the six events already held.
  EXPECT_TRUE(RecordedSounds().empty()) << "nothing is kept while the recorder is off";
}

// Status is 1 while playing, 2 while paused and 0 once ended; the id 0 of a failed play also reads
// as 0.
TEST_F(AudioTest, MusicChannelsReportTheirState) {
  const int32_t sample = MusicSampleLoadFile("silence.wav");
  ASSERT_GT(sample, 0);
  EXPECT_EQ(MusicSampleLoadFile("missing.ogg"), 0);
  // Only one sample has loaded, so this id was never handed out.
  EXPECT_EQ(MusicSamplePlay(sample + 5, true), 0);
  const int32_t first = MusicSamplePlay(sample, true);
  EXPECT_EQ(MusicChannelStatus(first), 1);
  MusicChannelPause(first, true);
  EXPECT_EQ(MusicChannelStatus(first), 2);
  MusicChannelPause(first, false);
  MusicChannelSetVolume(first, 65);
  const int32_t second = MusicSamplePlay(sample, false);
  EXPECT_NE(second, first);
  EXPECT_EQ(MusicChannelStatus(first), 0) << "a replaced track's channel has ended";
  MusicChannelStop(second);
  EXPECT_EQ(MusicChannelStatus(second), 0);
  EXPECT_EQ(MusicChannelStatus(0), 0);
  MusicSampleUnloadAll();
  // Unloading makes the old sample id as useless as an unknown one.
  EXPECT_EQ(MusicSamplePlay(sample, true), 0);
}

// An effect is decoded whole into memory, so its length is bounded before it is decoded; a small
// Ogg file can hold hours of silence.
TEST_F(AudioTest, EffectsPastTheLengthBoundAreRefused) {
  const auto ogg = [](const char* path, int32_t seconds, int channels) {
    audio::TPcm pcm;
    pcm.channels = channels;
    // The count covers all channels together, so the 29 s stereo file holds 58 s worth of samples
    // and must still load: the bound is on playing time.
    pcm.samples.assign(static_cast<size_t>(audio::SampleRate * seconds * channels), 0.0f);
    std::string error;
    EXPECT_TRUE(audio::WriteOggVorbis(path, pcm, 0.0f, 0.0f, error)) << error;
  };
  ogg("short.ogg", MaxEffectSeconds - 1, 2);
  ogg("long.ogg", MaxEffectSeconds + 1, 1);
  WriteSilentWav("short.wav", 22050 * (MaxEffectSeconds - 1));
  WriteSilentWav("long.wav", 22050 * (MaxEffectSeconds + 1));
  // A writer that streams leaves the data chunk's size at its most: the file says how long it is.
  WriteSilentWav("unsized.wav", 22050);
  // In a plain 44-byte WAV header the data size sits at byte 40. Opening for both reading and
  // writing keeps the rest of the file. Taken at its word, the size would be about 4 GB; the file
  // really holds one second, so it loads.
  std::fstream("unsized.wav", std::ios::in | std::ios::out | std::ios::binary)
      .seekp(40)
      .write("\xFF\xFF\xFF\xFF", 4);
  std::ofstream("noise.ogg") << "neither Ogg nor WAV";
  struct TCase {
    const char* path;
    const char* said;  // "" when it loads
  };
  // clang-format off
  const TCase cases[] = {
      {"short.ogg", ""},
      {"long.ogg", "Could not load sound long.ogg: 31 s long, longer than the 30 s an effect may last"},
      {"short.wav", ""},
      {"long.wav", "Could not load sound long.wav: 31 s long, longer than the 30 s an effect may last"},
      {"unsized.wav", ""},
      {"noise.ogg", "Could not load sound noise.ogg: not an Ogg Vorbis or WAV sound"},
  };
  // clang-format on
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.path);
    testing::internal::CaptureStderr();
    const SoundPtr sound = LoadSoundFile(c.path, false);
    const std::string out = testing::internal::GetCapturedStderr();
    EXPECT_EQ(sound != nullptr, !*c.said);
    if (*c.said) EXPECT_NE(out.find(c.said), std::string::npos) << out;
  }
}

// A track streams, but its headers are read whole, so a file past the size bound is not opened.
TEST_F(AudioTest, MusicPastTheSizeBoundIsRefused) {
  WriteSilentWav("huge.wav", 22050);
  // Growing the file past its real sound is enough, as the refusal goes by file size alone.
  std::filesystem::resize_file("huge.wav", MaxMusicBytes + 1);
  testing::internal::CaptureStderr();
  EXPECT_EQ(MusicSampleLoadFile("huge.wav"), 0);
  const std::string out = testing::internal::GetCapturedStderr();
  EXPECT_NE(out.find("Could not load music huge.wav: 33554433 bytes, more than the 33554432"),
            std::string::npos)
      << out;
  // One byte less is exactly the bound, which is still allowed.
  std::filesystem::resize_file("huge.wav", MaxMusicBytes);
  EXPECT_GT(MusicSampleLoadFile("huge.wav"), 0);
}

TEST_F(AudioTest, ForcedFailureKeepsTheMixerShut) {
  // SetUp has already opened the library, so it is shut first to make the next call open it
  // afresh.
  MusicLibraryFree();
  ForceMusicInitFailure(true);
  EXPECT_LT(MusicLibraryInit(), 0);
  EXPECT_EQ(LoadSoundFile("silence.wav", false), nullptr);
  // The forced failure lasts until it is cleared; left on, it would make the reopening below fail
  // too.
  ForceMusicInitFailure(false);
  EXPECT_GE(MusicLibraryInit(), 0);
}

}  // namespace
