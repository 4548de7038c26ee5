/*
 * Checks speech bubbles, glows and the base alarm through the pictures and texts they draw.
 * ShowSpeech adds a bubble for a unit, and UpdateSpeechBubbles ages it, places it by the unit's
 * current position, draws it and drops it when its time is over. The helpers below pull the phrase
 * out of the recorded draws, which hold its outline first, so old recordings are cleared before
 * the update under test. The alarm is moved on by its own Draw, which also starts and pauses the
 * siren.
 */
#include <algorithm>
#include <cmath>

#include "effect_fixture.h"
#include "harness/screen_test.h"

namespace {

class SpeechTest : public EffectTest {};

std::vector<TDrawRecord> TextDraws() {
  std::vector<TDrawRecord> out;
  for (const auto& d : RecordedDraws())
    if (d.kind == TDrawKind::Text) out.push_back(d);
  return out;
}

// The phrase is drawn last, over its dark outline; the outline keeps to 1 px around it.
TDrawRecord PhraseDraw() {
  const auto texts = TextDraws();
  EXPECT_GE(texts.size(), 2u);
  // ASSERT macros cannot be used in a function that returns a value, so the check above reports an
  // empty list and this return keeps back() from being called on it.
  if (texts.empty()) return {};
  const TDrawRecord phrase = texts.back();
  for (size_t i = 0; i + 1 < texts.size(); ++i) {
    EXPECT_EQ(texts[i].text, phrase.text);
    EXPECT_EQ(texts[i].alpha, phrase.alpha);
    EXPECT_LE(std::max({texts[i].r, texts[i].g, texts[i].b}), 40);
    EXPECT_LE(std::fabs(texts[i].x - phrase.x), 1.0f);
    EXPECT_LE(std::fabs(texts[i].y - phrase.y), 1.0f);
  }
  return phrase;
}

TEST_F(SpeechTest, BubbleFadesInHoldsAndFadesOut) {
  auto tank = MakeUnit(480, 480);
  (ShowSpeech)("Forward!", tank);
  EXPECT_EQ(LastSpeechLine, "Forward!");
  // clang-format off
  struct {
    int32_t at;
    float alpha;
  } const points[] = {
      {500,  0.5f},
      {1000, 1.0f},
      {2500, 1.0f},
      {4000, 1.0f},
      {4500, 0.5f},
      {5000, 0.0f},
  };
  // clang-format on
  int32_t now = 0;
  for (const auto& p : points) {
    // The table holds ages since the bubble appeared, so the clock moves by the difference. The
    // phrase fades in over the first 1000 ms, holds until 4000 and is gone at 5000, which gives
    // 0.5 at 500 and at 4500.
    Advance(p.at - now);
    now = p.at;
    ClearRecordedDraws();
    UpdateSpeechBubbles();
    const TDrawRecord phrase = PhraseDraw();
    EXPECT_NEAR(phrase.alpha, p.alpha, 1e-5) << p.at;
    for (const auto& d : RecordedDraws()) {
      if (d.kind == TDrawKind::Rect) {
        EXPECT_NEAR(d.alpha, p.alpha * 0.5f, 1e-5) << p.at;
      }
    }
    // Light lettering, well apart from the dark box and outline.
    EXPECT_GE(std::min({phrase.r, phrase.g, phrase.b}), 200);
    EXPECT_EQ(phrase.text, "Forward!");
  }
  EXPECT_EQ(SpeechBubbleList.Length(), 1);
  // At exactly 5000 ms the bubble is still listed. The next update finds it expired, draws it once
  // more at alpha 0 and removes it.
  Advance(25);
  ClearRecordedDraws();
  UpdateSpeechBubbles();
  EXPECT_EQ(PhraseDraw().alpha, 0.0f);
  EXPECT_EQ(SpeechBubbleList.Length(), 0);
}

// Normally the phrase starts at the unit's x and 60 px above it. From x 874 on it moves 150 px
// left, as 900 becomes 750, while 873 stays; near the top it keeps the unit's height, so y 90
// stays 90 but 101 becomes 41.
TEST_F(SpeechTest, BubbleSitsBesideItsSpeakerAndFollowsIt) {
  // clang-format off
  struct {
    float x, y;
    float bx, by;
  } const cases[] = {
      {480, 480, 480, 420},
      {900, 480, 750, 420},
      {874, 90,  724, 90},
      {873, 101, 873, 41},
  };
  // clang-format on
  for (const auto& c : cases) {
    SpeechBubbleList.Clear();
    auto tank = MakeUnit(c.x, c.y);
    (ShowSpeech)("Hold", tank);
    ClearRecordedDraws();
    UpdateSpeechBubbles();
    const TDrawRecord phrase = PhraseDraw();
    EXPECT_EQ(phrase.x, c.bx) << c.x << "," << c.y;
    EXPECT_EQ(phrase.y, c.by) << c.x << "," << c.y;
    // The dark box frames the text by 5 px.
    const TDrawRecord* box = nullptr;
    for (const auto& d : RecordedDraws())
      if (d.kind == TDrawKind::Rect) box = &d;
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->x, c.bx - 5);
    EXPECT_EQ(box->width, static_cast<float>(MeasureTextWidth("Hold") + 10));
    EXPECT_LE(std::max({box->r, box->g, box->b}), 30);
  }
  auto tank = MakeUnit(480, 480);
  SpeechBubbleList.Clear();
  (ShowSpeech)("Moving", tank);
  tank->x = 528;
  ClearRecordedDraws();
  UpdateSpeechBubbles();
  EXPECT_EQ(PhraseDraw().x, 528.0f);
}

// In the game's font the box frames the measured phrase by 5 px on every side.
TEST_F(SpeechTest, TheBoxFramesTheMeasuredPhrase) {
  TGameFonts fonts;
  ASSERT_TRUE(fonts.Loaded()) << "the game's font is not built";
  auto tank = MakeUnit(480, 480);
  (ShowSpeech)("Hold the line", tank);
  Advance(2000);
  ClearRecordedDraws();
  UpdateSpeechBubbles();
  const int32_t width = MeasureTextWidth("Hold the line");
  const int32_t height = FontLineHeight();
  ASSERT_GT(width, 40);
  std::vector<TDrawRecord> boxes;
  for (const auto& d : RecordedDraws())
    if (d.kind == TDrawKind::Rect) boxes.push_back(d);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].x, 475.0f);
  EXPECT_EQ(boxes[0].y, 415.0f);
  EXPECT_EQ(boxes[0].width, static_cast<float>(width + 10));
  EXPECT_EQ(boxes[0].height, static_cast<float>(height + 10));
  EXPECT_EQ(PhraseDraw().x, 480.0f);
}

TEST_F(SpeechTest, NoBubbleOnTheFirstLevelAndTheLatestIsTheLastLine) {
  auto tank = MakeUnit(480, 480);
  ChapterNumber = 1;
  LevelNumber = 1;
  (ShowSpeech)("hint level", tank);
  EXPECT_EQ(SpeechBubbleList.Length(), 0);
  LevelNumber = 2;
  (ShowSpeech)("first", tank);
  (ShowSpeech)("second", tank);
  EXPECT_EQ(SpeechBubbleList.Length(), 2);
  EXPECT_EQ(LastSpeechLine, "second");
}

TEST_F(SpeechTest, ABubbleNeverRepeatsTheLineOfTheLastBubble) {
  auto tank = MakeUnit(480, 480);
  // A reference into the shared speech table, so the replaced lines have to be put back from kept
  // at the end; EXPECT rather than ASSERT in the loop lets a failed check still get there.
  std::vector<std::string>& lines = Speech.Category(SPEECH_STUPID).lines;
  const std::vector<std::string> kept = lines;
  lines = {"Where is it?", "Over there!", "Keep moving."};
  std::string previous;
  // With three lines, an even picker blind to the last one would get through the 29 comparisons
  // only about 8 times in a million.
  for (int32_t i = 0; i < 30; ++i) {
    (ShowSpeech)(RandomSpeechLine(SPEECH_STUPID), tank);
    const std::string shown = SpeechBubbleList.Last()->text;
    EXPECT_NE(shown, previous);
    EXPECT_EQ(LastSpeechLine, shown);
    previous = shown;
  }
  lines = kept;
}

TEST_F(SpeechTest, GlowsStayPutOrFollowTheirUnit) {
  auto tank = MakeUnit(240, 240);
  TGlow following;
  following.InitFollow(tank, Player1GlowColour, 1.5f);
  TGlow fixedGlow;
  fixedGlow.InitFixed(432, 720, RadarLightColour, 2.0f);
  for (int32_t i = 0; i < 3; ++i) {
    following.Draw(0.5f);
    fixedGlow.Draw(0.8f);
    tank->x += 48;
  }
  const auto draws = DrawsOf("Shadow");
  ASSERT_EQ(draws.size(), 6u);
  for (int32_t i = 0; i < 3; ++i) {
    // Even draws are the following glow, 24 px left of the unit (240 - 24 = 216); odd ones are the
    // fixed glow, drawn at the very coordinates it was given.
    EXPECT_EQ(draws[2 * i].x, 216.0f + 48 * i);
    EXPECT_EQ(draws[2 * i].alpha, 0.5f);
    EXPECT_EQ(draws[2 * i].scaleX, 1.5f);
    EXPECT_EQ(draws[2 * i].blend, TBlendMode::Light);
    EXPECT_EQ(draws[2 * i + 1].x, 432.0f);
    EXPECT_EQ(draws[2 * i + 1].y, 720.0f);
  }
  EXPECT_EQ(BlendMode(), TBlendMode::Alpha);
  EXPECT_EQ(DrawAlpha(), 1.0f);
  // A glow whose unit is gone stays where the unit was last drawn.
  tank.reset();
  ClearRecordedDraws();
  following.Draw(1.0f);
  // The unit had moved on to 384 after its last draw at 336, so 336 - 24 = 312 is expected, not
  // 360.
  EXPECT_EQ(DrawsOf("Shadow")[0].x, 216.0f + 48 * 2);
}

TEST_F(SpeechTest, AlarmPulseRisesJumpsAndFalls) {
  // Frame f gives 0.07 * (f + 1) up to 0.70 at frame 9, then 1 - 0.07 * (f - 9), from 0.93 at
  // frame 10 to 0.30 at 19.
  const float expected[20] = {0.07f, 0.14f, 0.21f, 0.28f, 0.35f, 0.42f, 0.49f, 0.56f, 0.63f, 0.70f,
                              0.93f, 0.86f, 0.79f, 0.72f, 0.65f, 0.58f, 0.51f, 0.44f, 0.37f, 0.30f};
  for (int32_t f = 0; f < 20; ++f) EXPECT_NEAR(TAlarmIndicator::Pulse(f), expected[f], 1e-5) << f;
}

TEST_F(SpeechTest, AlarmAnimatesWhileActiveThenFadesAndGoesQuiet) {
  CreateBaseAlarm();
  TAlarmIndicator& alarm = *BaseAlarm;
  alarm.Init(922, 568);
  alarm.active = 1;
  for (int32_t i = 0; i < 10; ++i) {
    Advance(49);
    alarm.Draw();
  }
  EXPECT_EQ(alarm.frame, 10);
  auto sign = DrawsOf("Ahtung");
  auto glow = DrawsOf("Shadow");
  ASSERT_EQ(sign.size(), 10u);
  EXPECT_EQ(sign[0].x, 922.0f);
  EXPECT_EQ(sign[0].alpha, 1.0f);
  EXPECT_EQ(glow[9].x, 972.0f);
  EXPECT_NEAR(glow[8].alpha, 0.70f, 1e-5);
  EXPECT_NEAR(glow[9].alpha, 0.93f, 1e-5);
  EXPECT_EQ(glow[9].scaleX, 0.7f);

  alarm.active = 0;
  ClearRecordedDraws();
  int32_t drawn = 0;
  for (int32_t i = 0; i < 120; ++i) {
    alarm.Draw();
    Advance();
  }
  sign = DrawsOf("Ahtung");
  drawn = static_cast<int32_t>(sign.size());
  // Once switched off, the sign starts at 0.4 and is invisible by 45 frames, 1125 ms, yet drawing
  // goes on for about 100 frames, 2500 ms, before it stops.
  EXPECT_NEAR(sign[0].alpha, 0.4f, 1e-5);
  EXPECT_EQ(sign[45].alpha, 0.0f);
  EXPECT_GE(drawn, 99);
  EXPECT_LE(drawn, 101);
}

TEST_F(SpeechTest, SirenLoopsWhileTheAlarmIsOnAndIsStoppedAtTheEnd) {
  TScratchFolder folder;
  if (!StartMusicLibrary()) GTEST_SKIP() << "no audio device";
  WriteSilentWav("alarm.wav", 22050);
  Resources->AddSound("alarm.wav", "Alarm", 1, "Siren");
  Resources->LoadGroup("Siren", 0);
  // Comes after the sound is loaded, since the alarm is expected to hold a channel at once, paused
  // until it is active.
  PlaceBaseAlarm(922, 568);
  ChannelPtr siren = BaseAlarm->channel;
  ASSERT_TRUE(siren);
  EXPECT_TRUE(ChannelIsPaused(siren));
  BaseAlarm->active = 1;
  BaseAlarm->Draw();
  EXPECT_TRUE(ChannelIsPlaying(siren));
  EXPECT_FALSE(ChannelIsPaused(siren));
  BaseAlarm->active = 0;
  BaseAlarm->Draw();
  EXPECT_TRUE(ChannelIsPaused(siren));
  // Focus coming back resumes every channel; the quiet alarm pauses its loop again.
  ChannelResume(siren);
  ASSERT_TRUE(RepauseIdleAlarm);
  RepauseIdleAlarm();
  EXPECT_TRUE(ChannelIsPaused(siren));
  StopBaseAlarmSound();
  EXPECT_FALSE(ChannelIsPlaying(siren));
  StopAllSounds();
  StopMusic();
  MusicSampleUnloadAll();
}

}  // namespace
