// What the player sees must not change when the drawing gets cheaper, and the canvas must draw
// what the GPU draws: the real program, started as a player starts it, is driven on the virtual
// clock with a fixed seed through the main menu (panel sliding), the play page, level 1_2 with
// two players, the same level just after "strike" and "nuke", and the pause menu. Each scripted
// frame is compared pixel by pixel with pictures recorded earlier, beside this file: reference/
// holds the canvas's own, reference/opengl/ those OpenGL drew (over llvmpipe where there is no
// GPU) from the same script. The pictures are kept at half size (each pixel the mean of a 2 x 2
// block), which still shows a sprite out of place, a layer gone or a copy left unfiltered.
//
// Re-record both sets (after art, maps or the drawing were changed on purpose, and the new
// pictures looked at): KORVALEN_RECORD_PICTURES=1 build/tests/pictures_tests
// A failing comparison leaves the frame it saw in the test's work folder as <name>.actual.png.
// KORVALEN_PICTURE_FULL=<folder> also saves every frame at full size there.
// To hold another renderer to its own pictures, name it and a folder for them:
// KORVALEN_PICTURE_RENDERER=opengl KORVALEN_PICTURE_DIR=/tmp/gl (record there first).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "core/core.h"
#include "core/settings.h"
#include "frontend/frontend.h"
#include "frontend/pause_menu.h"
#include "harness/harness.h"
#include "platform/draw_record.h"
#include "platform/system.h"
#include "platform/test_hooks.h"
#include "startup.h"
#include "testkit/drive_players.h"
#include "units/units.h"

namespace fs = std::filesystem;

namespace {

fs::path ReferenceFolder() {
  const char* dir = std::getenv("KORVALEN_PICTURE_DIR");
  if (dir && *dir) return dir;
  return fs::path(KORVALEN_SOURCE_DIR) / "tests" / "pictures" / "reference";
}
const fs::path ReferenceDir = ReferenceFolder();
const fs::path OpenGlDir = ReferenceDir / "opengl";

std::string EnvOr(const char* name, const std::string& otherwise) {
  const char* v = std::getenv(name);
  return v && *v ? v : otherwise;
}

bool Recording() {
  const char* v = std::getenv("KORVALEN_RECORD_PICTURES");
  return v && *v && std::string(v) != "0";
}

// A pixel differs when one channel is off by more than this; a few such pixels are allowed
// (filtering and rounding may land a step apart when the same picture is drawn another way).
constexpr int32_t ChannelTolerance = 12;
constexpr double DifferingShare = 0.002;

constexpr int32_t Half = 2;

// Each 2 x 2 block of the target as its mean.
std::vector<uint32_t> HalfSize(const std::vector<uint32_t>& full) {
  const int32_t w = ScreenWidth(), h = ScreenHeight();
  std::vector<uint32_t> half;
  half.reserve(static_cast<size_t>(w / Half) * (h / Half));
  for (int32_t y = 0; y + 1 < h; y += Half)
    for (int32_t x = 0; x + 1 < w; x += Half) {
      uint32_t out = 0xFF000000u;
      for (const int shift : {0, 8, 16}) {
        uint32_t sum = 2;
        for (const int32_t dy : {0, 1})
          for (const int32_t dx : {0, 1})
            sum += (full[static_cast<size_t>(y + dy) * w + x + dx] >> shift) & 0xFF;
        out |= (sum / 4) << shift;
      }
      half.push_back(out);
    }
  return half;
}

struct TCapture {
  std::string name;
  std::vector<uint32_t> pixels;
};

std::vector<uint32_t> LoadReference(const fs::path& path) {
  const Image image = LoadImageFile(OpenFileRead(path.string()), 0);
  if (!image) return {};
  const TPixelView view = LockImageFrame(image);
  std::vector<uint32_t> pixels;
  if (view.pixels && view.width == ScreenWidth() / Half && view.height == ScreenHeight() / Half) {
    for (int32_t y = 0; y < view.height; ++y) {
      const auto* row = reinterpret_cast<const uint32_t*>(view.pixels + y * view.pitch);
      pixels.insert(pixels.end(), row, row + view.width);
    }
  }
  UnlockImageFrame(image);
  return pixels;
}

// Pixels whose largest channel difference is beyond the tolerance; alpha is not shown.
int64_t CountDiffering(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b) {
  int64_t count = 0;
  for (size_t i = 0; i < a.size(); ++i) {
    int32_t worst = 0;
    for (const int shift : {0, 8, 16}) {
      const int32_t ca = static_cast<int32_t>((a[i] >> shift) & 0xFF);
      const int32_t cb = static_cast<int32_t>((b[i] >> shift) & 0xFF);
      worst = std::max(worst, std::abs(ca - cb));
    }
    if (worst > ChannelTolerance) ++count;
  }
  return count;
}

// The script: one step at every frame boundary, in stages like a person's session.
class TSession {
 public:
  std::vector<TCapture> captures;
  bool finished = false;
  fs::path work;
  // Where recorded frames go.
  fs::path into = ReferenceDir;
  // The renderer that drew each captured frame.
  std::vector<std::string> drawnBy;

  void Step() {
    ++frame_;
    ++stageFrame_;
    const int32_t f = stageFrame_;
    // A stage that waits on the game (the menu up, its panel open, the level started) ends within
    // this many frames, or the run ends with what it was waiting for.
    if (f > StageFrames[stage_]) {
      ADD_FAILURE() << "stage " << stage_ << " still waiting for " << StageNames[stage_];
      EndProgram(RunLimitExitCode);
    }
    switch (stage_) {
      case 0:  // splashes: any key skips one
        if (f % 4 == 0) InjectKeyDown(VkEscape);
        if (f % 4 == 2) InjectKeyUp(VkEscape);
        if (MainMenu) Next();
        break;
      case 1:  // main menu: Options opens the panel; caught mid-slide
        if (f == 2) InjectMouseMove(700, 300);
        if (f == 20) Click(MainMenu->optionsButton, 0);
        if (f == 32) Capture("menu");
        if (f == 40) Click(MainMenu->optionsButton, 0);
        if (f == 80) Click(MainMenu->playButton, 0);
        if (f > 82 && MainMenu->panelPhase >= 4) Next();
        break;
      case 2:  // the play page, two players, continue to level 1_2
        if (f == 2) InjectMouseMove(640, 250);
        if (f == 6) Capture("play");
        if (f == 8) Click(MainMenu->twoPlayerBox, PanelOffset());
        if (f == 12) Click(MainMenu->continueButton, PanelOffset());
        if (f > 12 && InLevel == 1) Next();
        break;
      case 3:  // the level, both players moving and firing
        DriveBothPlayers(f);
        if (f == 60) Capture("level");
        if (f > 60 && f <= 80) TypeLetter("STRIKENUKE", f - 61);
        // The nuke's bomber drops it some seven seconds later; its ring is then over the field.
        if (f == 330) Capture("nuke");
        if (f == 340) {
          Release();
          InjectKeyDown(VkEscape);
        }
        if (f == 341) InjectKeyUp(VkEscape);
        if (f == 380) {
          Capture("pause");
          Next();
        }
        break;
      default:
        if (f == 1) InjectWindowClose();
        finished = true;
        break;
    }
    Script().At(FrameBoundaryCount() + 2, [this] { Step(); });
  }

 private:
  void Next() {
    ++stage_;
    stageFrame_ = 0;
  }
  // The frame as drawn, before its present; saved as the reference when recording, else beside
  // the test's work folder for a look when it fails.
  void Capture(const std::string& name) {
    const fs::path saved = Recording() ? into / (name + ".png") : work / (name + ".actual.png");
    if (Recording()) fs::create_directories(into);
    const std::vector<uint32_t> full = ReadTarget();
    if (const std::string dir = EnvOr("KORVALEN_PICTURE_FULL", ""); !dir.empty()) {
      fs::create_directories(dir);
      SavePixelsAsPng(full, ScreenWidth(), ScreenHeight(),
                      (fs::path(dir) / (RendererName() + "-" + name + ".png")).string());
    }
    std::vector<uint32_t> half = HalfSize(full);
    SavePixelsAsPng(half, ScreenWidth() / Half, ScreenHeight() / Half, saved.string());
    captures.push_back({name, std::move(half)});
    drawnBy.push_back(RendererName());
  }
  template <class Widget>
  void Click(const Widget& w, int32_t offset) {
    InjectMouseMove(w.x + offset + w.width / 2, w.y + w.height / 2);
    InjectMouseButton(1, true);
    Script().At(FrameBoundaryCount() + 3, [] { InjectMouseButton(1, false); });
  }
  static void TypeLetter(const std::string& word, int32_t i) {
    if (i / 2 >= static_cast<int32_t>(word.size())) return;
    if (i % 2 == 0)
      InjectKeyDown(word[i / 2]);
    else
      InjectKeyUp(word[i / 2]);
  }
  static void Release() {
    for (const int32_t key : {VkUp, VkLeft, VkRight, VkDown, VkSpace, VkTab, int32_t{'W'},
                              int32_t{'A'}, int32_t{'S'}, int32_t{'D'}})
      InjectKeyUp(key);
  }

  // Each stage takes some 120 frames (the level's loading screen counts), the level 380.
  static constexpr int32_t StageFrames[] = {400, 400, 400, 450, 10};
  static constexpr const char* StageNames[] = {
      "the main menu after the splashes", "the play page to open", "the level to start",
      "the pause menu's capture", "the close request to end the program"};
  size_t stage_ = 0;
  int32_t stageFrame_ = 0;
  int32_t frame_ = 0;
};

class PictureTest : public THarnessTest {
 protected:
  void SetUp() override {
    THarnessTest::SetUp();
    ResetProgramForTest();
    // The game's own folder, seen through links, with no settings, scores or save of its own.
    for (const auto& entry : fs::directory_iterator(KORVALEN_GAME_DIR)) {
      const std::string name = entry.path().filename().string();
      if (name != "config.cfg" && name != "save.dat" && name != "scores.dat" && name != "Snapshot")
        fs::create_symlink(entry.path(), scratch_.Path() / name);
    }
    // Chapter 1's first level is won, so Continue starts level 1_2.
    ASSERT_TRUE(WriteSaveFile(1, 1, 10));
  }
  void TearDown() override {
    THarnessTest::TearDown();
    ResetProgramForTest();
    ForceGpuDrawing(false);
    SetRendererChoice("software");
  }
  // The whole script under the named renderer; OpenGL draws even where it rasterises on the CPU.
  TSession Run(const std::string& renderer, const fs::path& into) {
    SetRendererChoice(renderer);
    ForceGpuDrawing(renderer != "software");
    TSession session;
    session.work = fs::current_path().parent_path().parent_path();
    session.into = into;
    Script().At(2, [&session] { session.Step(); });
    EXPECT_EQ(RunProgramWithin(1500, 60.0, "the scripted session to end"), 0);
    EXPECT_TRUE(session.finished) << "the session did not reach its end";
    EXPECT_EQ(session.captures.size(), 5u);
    for (const std::string& drawer : session.drawnBy) EXPECT_EQ(drawer, renderer);
    return session;
  }
  // Every frame within the tolerance of its reference in folder.
  static void ExpectLike(const TSession& session, const fs::path& folder) {
    for (const TCapture& c : session.captures) {
      const fs::path reference = folder / (c.name + ".png");
      const std::vector<uint32_t> expected = LoadReference(reference);
      ASSERT_EQ(expected.size(), c.pixels.size()) << reference << " missing or of another size";
      const int64_t differing = CountDiffering(expected, c.pixels);
      const auto allowed =
          static_cast<int64_t>(DifferingShare * static_cast<double>(expected.size()));
      EXPECT_LE(differing, allowed) << reference << ": " << differing << " pixels differ";
      std::printf("%s: %lld of %zu pixels differ\n", reference.string().c_str(),
                  static_cast<long long>(differing), expected.size());
    }
  }
  TScratchFolder scratch_;
};

TEST_F(PictureTest, MenuLevelAndNukeLookAsRecordedAndAsOpenGlDrawsThem) {
  const std::string renderer = EnvOr("KORVALEN_PICTURE_RENDERER", "software");
  // OpenGL records its references in a process of its own: a program run leaves state behind.
  if (Recording() && renderer == "software" && !std::getenv("KORVALEN_PICTURE_DIR")) {
    const std::string self = fs::read_symlink("/proc/self/exe").string();
    const std::string command = "KORVALEN_PICTURE_RENDERER=opengl KORVALEN_PICTURE_DIR='" +
                                OpenGlDir.string() + "' '" + self +
                                "' --gtest_filter=PictureTest.MenuLevelAndNukeLook*";
    ASSERT_EQ(std::system(command.c_str()), 0) << "OpenGL could not record its references";
  }
  const TSession session = Run(renderer, ReferenceDir);
  ASSERT_EQ(session.captures.size(), 5u);
  if (Recording()) GTEST_SKIP() << "recorded into " << ReferenceDir;
  ExpectLike(session, ReferenceDir);
  if (renderer == "software") ExpectLike(session, OpenGlDir);
}

}  // namespace
