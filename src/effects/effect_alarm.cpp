/*
 * Shows the base's alarm sign with a pulsing glow and keeps its sound loop in step with it.
 * CreateBaseAlarm makes a blank indicator, PlaceBaseAlarm gives it images, a position and a
 * channel, and Draw then follows active, which this code only reads.
 */
#include "effects/effect_internal.h"

std::shared_ptr<TAlarmIndicator> BaseAlarm = std::make_shared<TAlarmIndicator>();

void CreateBaseAlarm() {
  BaseAlarm = std::make_shared<TAlarmIndicator>();
}

// The glow climbs from 0.07 at frame 0 to 0.7 at frame 9, jumps to 0.93 at frame 10 and sinks to
// 0.3 at frame 19.
float TAlarmIndicator::Pulse(int32_t signFrame) {
  if (signFrame <= 9) return static_cast<float>(signFrame + 1) * 0.07f;
  return 1.0f - static_cast<float>(signFrame - 9) * 0.07f;
}

void TAlarmIndicator::Init(int32_t px, int32_t py) {
  sign = NamedImage("Ahtung");
  if (sign) SetImageHandlePoint(sign, 0, 0);
  frameMs = 48;
  frameCount = 20;
  glow = CentredImage("Shadow");
  x = px, y = py;
  lastFrameTime = GameMillisecs();
  channel = CueSound("Alarm", 0);
}

void TAlarmIndicator::Draw() {
  auto stepFrame = [this]() {
    const int32_t now = GameMillisecs();
    if (now > lastFrameTime + frameMs) {
      ++frame;
      if (frame >= frameCount) frame = 0;
      lastFrameTime = now;
    }
  };
  auto drawSign = [this](float signAlpha, float glowAlpha) {
    SetDrawScale(1.0f, 1.0f);
    SetBlendMode(TBlendMode::Alpha);
    SetDrawAlpha(signAlpha);
    SetDrawColor(255, 255, 255);
    DrawImageAt(sign, static_cast<float>(x), static_cast<float>(y), frame);
    SetDrawScale(0.7f, 0.7f);
    ApplyColour(AlarmGlowColour);
    SetBlendMode(TBlendMode::Light);
    SetDrawAlpha(glowAlpha);
    DrawImageAt(glow, static_cast<float>(x + 50), static_cast<float>(y + 50), 0);
    SetDrawAlpha(1.0f);
    SetDrawScale(1.0f, 1.0f);
  };
  if (active == 1) {
    fade = 1.0f;
    if (channel) ChannelResume(channel);
    stepFrame();
    drawSign(1.0f, Pulse(frame));
    return;
  }
  if (channel) ChannelPause(channel);
  if (fade <= 0.0f) return;
  stepFrame();
  // The sign drops at once to 0.4 and is gone after about 40 draws, while the glow can last nearly
  // 100. The fade counts draws, not time.
  const float signAlpha = fade - 0.6f;
  const float glowAlpha = fade - (1.0f - Pulse(frame));
  drawSign(signAlpha > 0.0f ? signAlpha : 0.0f, glowAlpha > 0.0f ? glowAlpha : 0.0f);
  fade -= 0.01f;
}

void PlaceBaseAlarm(int32_t x, int32_t y) {
  BaseAlarm->Init(x, y);
  // Focus coming back resumes every channel; a quiet alarm's loop must stay paused.
  RepauseIdleAlarm = [] {
    if (BaseAlarm->active == 0 && BaseAlarm->channel) ChannelPause(BaseAlarm->channel);
  };
}

void StopBaseAlarmSound() {
  if (BaseAlarm->channel) ChannelStop(BaseAlarm->channel);
}
