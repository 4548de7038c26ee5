/*
 * Checks shadowed text and the footer through recorded draw calls, and the any-input query through
 * injected keys and a virtual joystick. In the recordings the order matters: a shadow comes before
 * its text, and the logo before the footer line. Fonts, logo and alpha are globals that the
 * drawing code reads, so each test sets them before it records.
 */
#include <string>
#include <vector>

#include "menu_fixture.h"

namespace {

using FooterTest = TMenuTest;

// Returns a copy, so a result stays valid when the next recording clears the list.
std::vector<TDrawRecord> Recorded(const std::function<void()>& draw) {
  StartDrawRecording();
  ClearRecordedDraws();
  draw();
  StopDrawRecording();
  return RecordedDraws();
}

TEST_F(FooterTest, ShadowedTextKeepsOrSetsItsAlpha) {
  SetDrawAlpha(0.7f);
  // The last argument 0 makes the call choose its own alphas, 0.4 for the shadow and 1 for the
  // text. The 0.7 set before matches neither. The shadow lies 2 px right and down: 100, 50 becomes
  // 102, 52.
  auto draws = Recorded([] { DrawTextShadowed("Hello", 100, 50, 0); });
  ASSERT_EQ(draws.size(), 2u);
  EXPECT_EQ(draws[0].x, 102);
  EXPECT_EQ(draws[0].y, 52);
  EXPECT_EQ(draws[0].r, 0);
  EXPECT_FLOAT_EQ(draws[0].alpha, 0.4f);
  EXPECT_FLOAT_EQ(draws[1].alpha, 1.0f) << "whatever alpha was set before";
  EXPECT_EQ(draws[1].r, 255);

  SetBlendMode(TBlendMode::Light);
  SetDrawAlpha(0.3f);
  draws = Recorded([] { DrawTextShadowed("Hello", 100, 50, 1); });
  ASSERT_EQ(draws.size(), 2u);
  EXPECT_FLOAT_EQ(draws[0].alpha, 0.3f) << "shadow and text share the caller's alpha";
  EXPECT_FLOAT_EQ(draws[1].alpha, 0.3f);
  EXPECT_EQ(draws[1].blend, TBlendMode::Light);
}

TEST_F(FooterTest, FooterCentresItsLineAndPlacesTheSiteLogo) {
  // The game's own fonts, so that the small one measures differently from the normal one.
  const std::string font = std::string(KORVALEN_GAME_DIR) + "/Media/font.ttf";
  const Font keptSmall = SmallFont, keptNormal = NormalFont;
  SmallFont = LoadTextFont(font, 14, FontSmoothStyle);
  NormalFont = LoadTextFont(font, 15, FontSmoothStyle);
  ASSERT_TRUE(SmallFont && NormalFont) << font;
  // Measuring uses the selected font, so the small one is selected before width and height are
  // taken.
  SelectTextFont(SmallFont);
  const int32_t width = MeasureTextWidth(FooterText);
  const int32_t height = FontLineHeight();
  SelectTextFont(NormalFont);
  // With equal widths, the centring check could not tell which font was used.
  EXPECT_NE(width, MeasureTextWidth(FooterText)) << "the fonts tell apart";

  SiteLogoImage = MakeSolidImage(100, 40, Argb(255, 1, 2, 3));
  const auto draws = Recorded(DrawFooter);
  SiteLogoImage = nullptr;
  // Read before the fonts are put back, since that step selects the normal font itself. The
  // restoring comes before the asserts, so a failure there cannot leave the test's fonts in place.
  const bool normalAgain = SelectedTextFont() == NormalFont;
  SmallFont = keptSmall;
  NormalFont = keptNormal;
  SelectTextFont(NormalFont);
  ASSERT_EQ(draws.size(), 2u);
  // The logo is 100 by 40 and keeps 30 px from the right and bottom edges.
  EXPECT_EQ(draws[0].x, SCREEN_WIDTH - 100 - 30);
  EXPECT_EQ(draws[0].y, SCREEN_HEIGHT - 40 - 30);
  EXPECT_EQ(draws[1].text, FooterText);
  // Centred and 10 px above the bottom, measured in the small font it is drawn in.
  EXPECT_EQ(draws[1].x, static_cast<float>(SCREEN_WIDTH / 2 - width / 2));
  EXPECT_EQ(draws[1].y, static_cast<float>(SCREEN_HEIGHT - height - 10));
  EXPECT_TRUE(normalAgain) << "the normal font is selected again";
}

TEST_F(FooterTest, AnyInputCountsHeldKeysButEachJoystickPressOnce) {
  EXPECT_EQ(AnyInputHit(), 0);
  InjectKeyDown(VkSpace);
  EXPECT_EQ(AnyInputHit(), 1);
  EXPECT_EQ(AnyInputHit(), 1) << "a key counts while held";
  InjectKeyUp(VkSpace);
  EXPECT_EQ(AnyInputHit(), 0);

  const int32_t port = AttachVirtualJoystick();
  ASSERT_EQ(port, 0);
  SetJoystickFlags(JoystickCount());
  // The button stays down for both calls below, so the second 0 shows that the press counts, not
  // the held state.
  SetVirtualJoystickButton(port, 1, true);
  EXPECT_EQ(AnyInputHit(), 1);
  EXPECT_EQ(AnyInputHit(), 0) << "a joystick press counts once";
}

}  // namespace
