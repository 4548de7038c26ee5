/*
 * Shows a phrase beside a unit for a limited time. ShowSpeech fills in a bubble and appends it to
 * SpeechBubbleList; UpdateSpeechBubbles then has each bubble draw itself and removes those whose
 * Draw has set dead. Each bubble shares ownership of its unit, so the position can be read for as
 * long as the bubble exists.
 */
#include "effects/effect_internal.h"

ObjectList<TSpeechBubble> SpeechBubbleList;

void TSpeechBubble::Init(const std::string& phrase, const std::shared_ptr<TUnit>& speaker,
                         int32_t show, int32_t fade) {
  start = GameMillisecs();
  showMs = show;
  fadeMs = fade;
  unit = speaker;
  text = phrase;
  LastSpeechLine = phrase;
}

void TSpeechBubble::Draw() {
  const int32_t now = GameMillisecs();
  if (now > start + showMs) dead = 1;
  SetBlendMode(TBlendMode::Alpha);
  ApplyColour(AmbientColour);
  const int32_t age = now - start;
  float a = 1.0f;
  // With 5000 ms shown and 1000 ms fades, an age of 500 gives 0.5, ages 1000 to 4000 give 1, and
  // 4500 gives 0.5 again. A fade of 0 or less is handled apart, as it cannot be divided by.
  if (fadeMs <= 0) {
    a = age <= showMs ? 1.0f : 0.0f;
  } else if (age <= fadeMs) {
    a = static_cast<float>(age) / static_cast<float>(fadeMs);
  } else if (age >= showMs - fadeMs) {
    a = static_cast<float>(showMs - age) / static_cast<float>(fadeMs);
  }
  // The speaker's cell corner, read anew so the bubble follows the tank.
  const float ux = unit ? unit->x : 0.0f;
  const float uy = unit ? unit->y : 0.0f;
  // Near the right edge the box moves 150 px left: on a screen 800 wide, 700 becomes 550.
  const int32_t bx =
      ux >= static_cast<float>(ScreenWidth() - 150) ? TruncToInt(ux - 150.0f) : TruncToInt(ux);
  const int32_t by = uy <= 100.0f ? TruncToInt(uy) : TruncToInt(uy - 60.0f);
  // A near-black box and warm white lettering with a dark outline: the box alone at
  // half alpha turns mid-grey over snow, so the outline keeps the text readable there.
  SetDrawAlpha(a * 0.5f);
  SetDrawColor(12, 14, 20);
  FillRectAt(static_cast<float>(bx - 5), static_cast<float>(by - 5),
             static_cast<float>(MeasureTextWidth(text) + 10),
             static_cast<float>(FontLineHeight() + 10));
  SetDrawAlpha(a);
  SetDrawColor(0, 0, 0);
  static constexpr int32_t kOutline[][2] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}, {1, 1}};
  for (const auto& o : kOutline)
    DrawTextAt(text, static_cast<float>(bx + o[0]), static_cast<float>(by + o[1]));
  SetDrawColor(255, 248, 226);
  DrawTextAt(text, static_cast<float>(bx), static_cast<float>(by));
  SetDrawAlpha(1.0f);
}

void ShowSpeech(const std::string& text, const std::shared_ptr<TUnit>& unit) {
  if (ChapterNumber == 1 && LevelNumber == 1) return;
  auto bubble = std::make_shared<TSpeechBubble>();
  bubble->Init(text, unit, 5000, 1000);
  SpeechBubbleList.Append(bubble);
}

void UpdateSpeechBubbles() {
  for (const auto& bubble : SpeechBubbleList) {
    bubble->Draw();
    if (bubble->dead != 0) SpeechBubbleList.Remove(bubble.get());
  }
}
