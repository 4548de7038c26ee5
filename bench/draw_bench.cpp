// Frame cost of the drawing layer: a busy frame of play and a worst case, in milliseconds per
// frame (median). The renderer comes from the first argument or SDL_RENDER_DRIVER; run it with
// SDL_VIDEODRIVER=offscreen for the CPU-only figures.
//   draw_bench [software|opengl|opengles2] [--frames n] [--png path]
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/draw.h"
#include "platform/draw_record.h"
#include "platform/system.h"

namespace {

// Each step is invertible on 32 bits (xor-shifts and odd multipliers), so different inputs never
// collide. The result depends on the input alone, which keeps textures and sprite positions the
// same from run to run.
uint32_t Mix(uint32_t v) {
  v ^= v >> 16;
  v *= 0x7feb352dU;
  v ^= v >> 15;
  v *= 0x846ca68bU;
  return v ^ (v >> 16);
}

// Calls pixel(x, y) once per pixel, row by row, and stores the result as one 32-bit word, so the
// locked view must have four-byte pixels. Rows are fetched through view.Row, so padding between
// them does no harm. A failed lock yields a null image.
template <typename F>
Image MakeImage(int32_t width, int32_t height, F pixel) {
  Image image = CreateBlankImage(width, height);
  const TPixelView view = LockImageFrame(image);
  if (!view.Valid()) return nullptr;
  for (int32_t y = 0; y < height; ++y) {
    auto* row = reinterpret_cast<uint32_t*>(view.Row(y));
    for (int32_t x = 0; x < width; ++x) row[x] = pixel(x, y);
  }
  UnlockImageFrame(image);
  return image;
}

// Clamps before shifting, so an out-of-range channel cannot spill into its neighbour: Argb(255,
// 300, -5, 0) gives 0xFFFF0000.
uint32_t Argb(int a, int r, int g, int b) {
  const auto c = [](int v) { return static_cast<uint32_t>(std::clamp(v, 0, 255)); };
  return c(a) << 24 | c(r) << 16 | c(g) << 8 | c(b);
}

struct TScene {
  Image background, tile, unit, sprite, glow, ring;
  Font font;
};

TScene MakeScene() {
  TScene s;
  s.background = MakeImage(1024, 768, [](int x, int y) {
    return Argb(255, 30 + x / 16, 60 + y / 16, 40 + static_cast<int>(Mix(x * 7 + y * 13) % 16));
  });
  // Noise n is 0 to 39, and a border three pixels wide is 40 darker: red runs from 120 to 159
  // inside and from 80 to 119 on the border.
  s.tile = MakeImage(48, 48, [](int x, int y) {
    const int n = static_cast<int>(Mix(x + y * 48) % 40);
    const int edge = (x < 3 || y < 3 || x > 44 || y > 44) ? 40 : 0;
    return Argb(255, 120 + n - edge, 100 + n - edge, 70 + n / 2 - edge);
  });
  // The hull fills rows 5 to 35 and the barrel rows 0 to 19, so the barrel shows above the hull in
  // rows 0 to 4. The rest is fully transparent.
  s.unit = MakeImage(40, 40, [](int x, int y) {
    const bool hull = x > 6 && x < 34 && y > 4 && y < 36;
    const bool barrel = x > 17 && x < 23 && y < 20;
    return hull || barrel ? Argb(255, 90, 110 + y, 70) : Argb(0, 0, 0, 0);
  });
  // Distance of the pixel's centre from the image's centre, in half-widths: near 0 in the middle,
  // 1 at the edge midpoints and about 1.4 in the corners. That is why the callers clamp 1 - d at
  // zero.
  const auto radial = [](int x, int y, int size) {
    const float dx = x + 0.5f - size / 2.0f, dy = y + 0.5f - size / 2.0f;
    return std::sqrt(dx * dx + dy * dy) / (size / 2.0f);
  };
  s.sprite = MakeImage(32, 32, [&](int x, int y) {
    const float d = radial(x, y, 32);
    return Argb(static_cast<int>(255 * std::max(0.0f, 1 - d)), 200, 180, 160);
  });
  // Made for additive blending: it fades to black, which adds nothing, so alpha can stay 255.
  // Green and blue fall off faster than red, so at d = 0.5 the colour is 127, 40, 7.
  s.glow = MakeImage(32, 32, [&](int x, int y) {
    const float d = std::max(0.0f, 1 - radial(x, y, 32));
    return Argb(255, static_cast<int>(255 * d), static_cast<int>(160 * d * d),
                static_cast<int>(60 * d * d * d));
  });
  s.ring = MakeImage(64, 64, [&](int x, int y) {
    const float d = radial(x, y, 64);
    // The band peaks at 0.85 of the radius and reaches zero 0.125 to either side, so both the
    // middle and the corners are black.
    const float band = std::max(0.0f, 1 - std::fabs(d - 0.85f) * 8);
    return Argb(255, static_cast<int>(255 * band), static_cast<int>(220 * band),
                static_cast<int>(150 * band));
  });
  // These turn or scale about their middle. The background and tile are left out because they are
  // laid out from their corners.
  for (const Image& i : {s.unit, s.sprite, s.glow, s.ring}) CenterImageHandle(i);
  for (const char* path :
       {KORVALEN_GAME_DIR "/Media/font.ttf", "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"}) {
    s.font = LoadTextFont(path, 15, FontSmoothStyle);
    if (s.font) break;
  }
  return s;
}

// Leaves the blend mode and the font alone, so callers set those themselves.
void ResetState() {
  SetDrawAlpha(1);
  SetDrawScale(1, 1);
  SetDrawRotation(0);
  SetDrawColor(255, 255, 255);
}

// Position, size and opacity come from the index and seed only; from frame to frame a sprite just
// turns by 3 degrees. Scale spans 0.5 to 1.49 and alpha 0.3 to 0.99. Different seeds keep the
// batches from landing on top of each other.
void DrawSprites(const TScene& s, int count, int seed, TBlendMode mode, int frame) {
  SetBlendMode(mode);
  const Image& image = mode == TBlendMode::Light ? s.glow : s.sprite;
  for (int i = 0; i < count; ++i) {
    const uint32_t h = Mix(static_cast<uint32_t>(i * 2654435761u + seed));
    const float x = static_cast<float>(h % 1024), y = static_cast<float>((h >> 10) % 768);
    SetDrawRotation(static_cast<float>((h >> 20) % 360 + frame * 3));
    const float scale = 0.5f + static_cast<float>((h >> 8) % 100) / 100.0f;
    SetDrawScale(scale, scale);
    SetDrawAlpha(0.3f + static_cast<float>((h >> 4) % 70) / 100.0f);
    DrawImageAt(image, x, y, 0);
  }
  ResetState();
}

void TypicalFrame(const TScene& s, int frame) {
  ClearScreen();
  ResetState();
  SetBlendMode(TBlendMode::Solid);
  DrawImageAt(s.background, 0, 0, 0);
  SetBlendMode(TBlendMode::Alpha);
  SetDrawColor(210, 210, 210);
  // 16 rows of 19 tiles make 304 and cover 912 by 768 pixels, leaving a strip on the right for the
  // text at x 920.
  for (int row = 0; row < 16; ++row)
    for (int col = 0; col < 19; ++col) DrawImageAt(s.tile, col * 48.0f, row * 48.0f, 0);
  SetDrawColor(255, 255, 255);
  for (int i = 0; i < 40; ++i) {
    SetDrawRotation(static_cast<float>((i * 37 + frame * 5) % 360));
    // The offset of 24 is half a tile, so units sit on tile centres. Unit 38 falls in column 0 of
    // the third row, at y 504.
    DrawImageAt(s.unit, 24.0f + (i % 19) * 48, 24.0f + (i / 19) * 240, 0);
  }
  DrawSprites(s, 500, 1, TBlendMode::Alpha, frame);
  DrawSprites(s, 500, 2, TBlendMode::Light, frame);
  SelectTextFont(s.font);
  SetBlendMode(TBlendMode::Alpha);
  // Each line is drawn twice, the translucent black shadow first so that the white text lies over
  // it.
  for (int i = 0; i < 20; ++i) {
    SetDrawColor(0, 0, 0);
    SetDrawAlpha(0.4f);
    const std::string text = "Score " + std::to_string(1000 + i * 25) + "  Lives 3";
    DrawTextAt(text, 922, 20.0f + i * 30);
    SetDrawColor(255, 255, 255);
    SetDrawAlpha(1);
    DrawTextAt(text, 920, 18.0f + i * 30);
  }
  ResetState();
}

void WorstFrame(const TScene& s, int frame) {
  TypicalFrame(s, frame);
  DrawSprites(s, 8000, 3, TBlendMode::Alpha, frame);
  DrawSprites(s, 4000, 4, TBlendMode::Light, frame);
  SetBlendMode(TBlendMode::Light);
  // At 62x the ring is 3968 pixels wide, so its square covers the whole screen in one blended
  // draw.
  SetDrawScale(62, 62);
  DrawImageAt(s.ring, 512, 384, 0);
  ResetState();
}

// Relies on the previous frame having ended in ResetState for full alpha and white.
void RingFrame(const TScene& s, int frame) {
  ClearScreen();
  SetBlendMode(TBlendMode::Light);
  SetDrawRotation(static_cast<float>(frame));
  SetDrawScale(62, 62);
  DrawImageAt(s.ring, 512, 384, 0);
  ResetState();
}

// Runs one extra frame and drops the first, which carries one-time costs. With an even count it
// takes the upper middle value: for 30 samples, the 16th smallest.
template <typename F>
double MedianMs(int frames, F drawFrame) {
  std::vector<double> times;
  for (int f = 0; f < frames + 1; ++f) {
    const auto start = std::chrono::steady_clock::now();
    drawFrame(f);
    PresentFrame(-1);
    ReadTargetPixel(0, 0);  // waits for the renderer to finish the frame
    const auto end = std::chrono::steady_clock::now();
    if (f > 0) times.push_back(std::chrono::duration<double, std::milli>(end - start).count());
  }
  std::sort(times.begin(), times.end());
  return times.empty() ? 0 : times[times.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  // Zero means not given; atoi also returns it for text that is no number, so the defaults apply
  // then too.
  int frames = 0;
  std::string png;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--frames" && i + 1 < argc)
      frames = std::atoi(argv[++i]);
    else if (arg == "--png" && i + 1 < argc)
      png = argv[++i];
    else
      SetRendererChoice(arg);
  }
  // Vsync would add the wait for the display to every figure; the cost of drawing is wanted.
  setenv("SDL_RENDER_VSYNC", "0", 0);
  StartPlatform();
  if (!OpenGraphicsMode(1024, 768, WindowDepth, GameRefreshHz, GameGraphicsFlags)) {
    std::printf("No display\n");
    return 1;
  }
  const TScene scene = MakeScene();
  const std::string renderer = RendererName();
  const bool slow = renderer == "software";
  const int typicalFrames = frames > 0 ? frames : 30;
  const int worstFrames = frames > 0 ? frames : (slow ? 3 : 10);

  const double typical = MedianMs(typicalFrames, [&](int f) { TypicalFrame(scene, f); });
  if (!png.empty()) {
    // Drawn again outside the timing and not presented, so the target still holds the picture when
    // it is saved.
    TypicalFrame(scene, 0);
    SaveTargetAsPng(png);
  }
  const double worst = MedianMs(worstFrames, [&](int f) { WorstFrame(scene, f); });
  const double ring = MedianMs(typicalFrames, [&](int f) { RingFrame(scene, f); });
  std::printf("renderer %s\n", renderer.c_str());
  std::printf("typical frame (background, 304 tiles, 40 units, 1000 sprites, 20 texts): %.2f ms\n",
              typical);
  std::printf("worst frame (typical + 8000 sprites + 4000 additive + 64 px ring at 62x): %.2f ms\n",
              worst);
  std::printf("ring frame (clear + 64 px ring at 62x, turning): %.2f ms\n", ring);
  ShutdownGraphics();
  StopPlatform();
  return 0;
}
