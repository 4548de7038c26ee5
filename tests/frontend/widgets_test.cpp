/*
 * Checks the menu's widgets by placing the pointer, calling Draw and looking at the result, since
 * one Draw call both paints a widget and handles its input. Hit tests read the return value or a
 * changed slider value; looks are read from recorded draws. Menu(), Settings, the pointer and the
 * held button are shared state, so each test sets what it needs before drawing, and widgets on the
 * sliding panel are tested at x shifted by panelX - 450.
 */
#include <algorithm>
#include <functional>
#include <vector>

#include "harness/draw_table.h"
#include "menu_fixture.h"

namespace {

using WidgetsTest = TMenuTest;

struct TBox {
  int32_t x, y, width, height;
};

// Pointer positions on and just inside each edge of the box drawn at (x + d, y).
void ExpectStrictEdges(const char* what, const TBox& box, int32_t d,
                       const std::function<bool()>& over) {
  const int32_t left = box.x + d;
  const int32_t midX = left + box.width / 2;
  const int32_t midY = box.y + box.height / 2;
  // Both edges are outside, so a box of width w reacts on w - 1 columns. For the play button at x
  // 195, 200 wide: 195 misses, 196 and 394 hit, 395 misses.
  const struct {
    int32_t x, y;
    bool inside;
  } points[] = {
      {left, midY, false},
      {left + 1, midY, true},
      {left + box.width - 1, midY, true},
      {left + box.width, midY, false},
      {midX, box.y, false},
      {midX, box.y + 1, true},
      {midX, box.y + box.height - 1, true},
      {midX, box.y + box.height, false},
  };
  for (const auto& p : points) {
    SetMousePosition(p.x, p.y);
    EXPECT_EQ(over(), p.inside) << what << " d=" << d << " at (" << p.x << ", " << p.y << ")";
  }
}

TEST_F(WidgetsTest, HitTestsAreStrictAndFollowThePanel) {
  TMainMenu& m = Menu();
  InjectMouseButton(1, true);  // the slider reacts only to a held button
  PumpEvents();
  for (const int32_t panelX : {PanelClosedX, PanelOpenX}) {
    m.panelX = panelX;
    const int32_t d = panelX - 450;
    ExpectStrictEdges("default button", {m.defaultButton.x, m.defaultButton.y, 200, 40}, d,
                      [&] { return m.defaultButton.Draw(1, 0, nullptr) == 1; });
    ExpectStrictEdges("speech box", {m.speechBox.x, m.speechBox.y, 16, 16}, d,
                      [&] { return m.speechBox.Draw(1) == 1; });
    ExpectStrictEdges("city tile", {m.cityTile.x, m.cityTile.y, 54, 46}, d,
                      [&] { return m.cityTile.Draw(1, 0) == 1; });
    ExpectStrictEdges("music slider", {m.musicSlider.x, m.musicSlider.y, 85, 20}, d, [&] {
      // The slider's hit is seen by its value changing, not by a return value. A drag sets a
      // fraction of the 85 pixel width, so -1 cannot be mistaken for a result, and it must be set
      // again before each point.
      m.musicSlider.value = -1.0f;
      m.musicSlider.Draw();
      return m.musicSlider.value != -1.0f;
    });
    // A main button does not slide.
    ExpectStrictEdges("play button", {195, 390, 200, 40}, 0,
                      [&] { return m.playButton.Draw(1, 0, nullptr) == 1; });
  }
}

TEST_F(WidgetsTest, SlidersDragTheLiveSettingWithinTheStrictRange) {
  TMainMenu& m = Menu();
  m.panelX = PanelOpenX;
  const int32_t left = m.soundSlider.x - 50;
  InjectMouseButton(1, true);
  PumpEvents();
  // Row order matters: the two edge rows expect the value left by the row before them, because a
  // pointer on the edge changes nothing. 85 keeps 84/85, 0 keeps 1/85, and 17 gives 17/85 = 0.2.
  const struct {
    int32_t mouseX;
    float value;
  } drags[] = {{left + 84, 84 / 85.0f},
               {left + 85, 84 / 85.0f},
               {left + 1, 1 / 85.0f},
               {left, 1 / 85.0f},
               {left + 17, 0.2f}};
  for (const auto& drag : drags) {
    SetMousePosition(drag.mouseX, m.soundSlider.y + 10);
    m.soundSlider.Draw();
    EXPECT_FLOAT_EQ(Settings.soundSlider, drag.value) << drag.mouseX;
  }
  InjectMouseButton(1, false);
  PumpEvents();
  SetMousePosition(left + 60, m.soundSlider.y + 10);
  m.soundSlider.Draw();
  EXPECT_FLOAT_EQ(Settings.soundSlider, 0.2f) << "only a held button drags";
}

TEST_F(WidgetsTest, ButtonGlowRisesUnderThePointerAndFadesAfter) {
  TButton& b = Menu().playButton;
  SetMousePosition(b.x + 10, b.y + 10);
  // The caption's tint of each frame: the glow ramp at the whole part of the glow, which rises
  // by 1.8 a frame under the pointer (2 up, 0.2 down) from 0 to its cap of 10.
  std::vector<int32_t> tints;
  std::vector<int32_t> reds;
  StartDrawRecording();
  for (int32_t i = 0; i < 8; ++i) {
    // The glow is read before Draw because Draw changes it for the next frame. It needs the clamp
    // since the stored value can pass the cap: 9.0 becomes 10.8, which still tints as 10.
    tints.push_back(TruncToInt(std::clamp(b.glow, 0.0f, 10.0f)));
    ClearRecordedDraws();
    b.Draw(0, 0, nullptr);
    reds.push_back(RecordedDraws().back().r);
  }
  EXPECT_EQ(tints, (std::vector<int32_t>{0, 1, 3, 5, 7, 9, 10, 10}));
  ASSERT_EQ(reds.size(), tints.size());
  for (size_t i = 0; i < tints.size(); ++i) {
    // Interpolate leaves its result in the shared ramp, so red has to be read before the next
    // call.
    ButtonGlowRamp->Interpolate(tints[i], 10);
    EXPECT_EQ(reds[i], ButtonGlowRamp->red) << "frame " << i + 1 << " is drawn in its glow's tint";
  }
  EXPECT_EQ(reds.front(), 200) << "the base tint";
  EXPECT_EQ(reds.back(), 254) << "the full glow (ramps stop at 254)";
  EXPECT_FLOAT_EQ(b.glow, 10.0f - 0.2f + 2.0f) << "left at 11.8 after hovering";
  SetMousePosition(10, 10);
  int32_t frames = 0;
  int32_t red = 255;
  // The first frame is drawn at the capped 10 and each later one 0.2 lower, so frame k shows 10 -
  // 0.2 * (k - 1). Frame 46 is at 1.0, frame 47 at 0.8, whose whole part is 0: red 200. The limit
  // of 100 ends the loop if the tint never gets there.
  do {
    ClearRecordedDraws();
    b.Draw(0, 0, nullptr);
    EXPECT_LE(RecordedDraws().back().r, red) << "the glow only fades away from the pointer";
    red = RecordedDraws().back().r;
    ++frames;
  } while (red != 200 && frames < 100);
  StopDrawRecording();
  EXPECT_EQ(frames, 47) << "back at its base tint on the 47th frame";
}

TEST_F(WidgetsTest, ChapterTilesTakeOnlyASingleClickWhenOpen) {
  TChapterTile& tile = Menu().winterTile;
  Menu().panelX = PanelOpenX;
  SetMousePosition(tile.x - 50 + 20, tile.y + 20);
  EXPECT_EQ(tile.Draw(1, 0), 1);
  EXPECT_EQ(tile.hovered, 1);
  EXPECT_EQ(tile.Draw(2, 0), 0) << "a double click in one frame";
  EXPECT_EQ(tile.Draw(1, 1), 0) << "a locked tile";
  EXPECT_EQ(Menu().defaultButton.Draw(2, 0, nullptr), 0) << "not under the pointer";
}

TEST_F(WidgetsTest, SpotlightFollowsBrightnessAndTilesAroundThePointer) {
  // The expected alphas fit 1 - 1.5 * brightness: 0.4 gives 0.4 and 0 gives 1. From a brightness
  // of 2/3 up nothing is left to darken, so neither spot nor tiles are drawn.
  const struct {
    float brightness;
    int32_t mx, my;
    float alpha;
    size_t tiles;
  } cases[] = {
      {0.4f, 0, 0, 0.4f, 8},      // i = 0..2, j = 0..2 without the spot itself
      {0.0f, 512, 384, 1.0f, 8},  // L = R = 1, U = D = 1
      {1.0f, 300, 300, 0.0f, 0},
      {2.0f / 3.0f, 300, 300, 0.0f, 0},
  };
  for (const auto& c : cases) {
    Settings.brightnessSlider = c.brightness;
    SetMousePosition(c.mx, c.my);
    StartDrawRecording();
    ClearRecordedDraws();
    Cursor->DrawSpotlight();
    StopDrawRecording();
    const auto& draws = RecordedDraws();
    if (c.tiles == 0) {
      EXPECT_TRUE(draws.empty()) << c.brightness;
    } else {
      ASSERT_EQ(draws.size(), c.tiles + 1) << c.brightness;
      EXPECT_NEAR(draws[0].alpha, c.alpha, 1e-5);
      EXPECT_EQ(draws[0].image, Cursor->spotImage);
      for (size_t i = 1; i < draws.size(); ++i) {
        EXPECT_EQ(draws[i].image, Cursor->shadowTileImage);
        EXPECT_FALSE(draws[i].x == c.mx && draws[i].y == c.my);
      }
    }
    EXPECT_EQ(DrawAlpha(), 1.0f);
  }
}

// A button's caption centred on its background in the base tint; a hovered tile zoomed with its
// shadow and its lock at the same scale, and the scale put back after it.
TEST_F(WidgetsTest, ButtonAndHoveredTileDrawAsTheirRowsSay) {
  Menu().panelX = PanelOpenX;
  SetMousePosition(10, 10);
  // clang-format off
  const TDrawRow button[] = {
      {"Button", 195, 390, 1, 0, Plain, 1},
      {"Play", 195 + 100 - 90, 390 + 20 - 14, 1, 0, {200, 200, 254}, 1},
  };
  // 615 is the tile's x with the open panel's shift of -50 applied; 27 and 23 are half of its 54
  // by 46, so positions are taken from the centre. The shadow lies 3 further right and down.
  const TDrawRow tile[] = {
      {"winter", 615 + 27 + 3, 465 + 23 + 3, 1.1f, 0, Black, 0.35f},
      {"winter", 615 + 27, 465 + 23, 1.1f, 0, Plain, 1},
      {"Zamok", 615 + 27 - 5, 465 + 23 - 10, 1.1f, 0, Plain, 1},
  };
  // clang-format on
  EXPECT_TRUE(
      DrawsAsRows(PictureDrawsOf([this] { Menu().playButton.Draw(0, 0, nullptr); }), button));
  TChapterTile& winter = Menu().winterTile;
  SetMousePosition(winter.x - 50 + 20, winter.y + 20);
  EXPECT_TRUE(DrawsAsRows(PictureDrawsOf([&] { winter.Draw(0, 1); }), tile));
  EXPECT_FLOAT_EQ(DrawScaleX(), 1.0f);
}

}  // namespace
