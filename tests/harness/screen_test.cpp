/*
 * Sets up and clears the display state that screen tests share, and fills Resources and the font
 * globals for them. TScreenTest wraps the harness's own set-up, which must come first, and undoes
 * its part before the harness tears down. The image helpers need Resources to exist already.
 */
#include "harness/screen_test.h"

#include <filesystem>
#include <memory>
#include <string>

void TScreenTest::SetUp() {
  THarnessTest::SetUp();
  // A failed assertion returns from SetUp here, leaving presets and FrameTimer uncreated.
  ASSERT_TRUE(OpenTestDisplay());
  ResetDrawState();
  CreateColourPresets();
  FrameTimer = CreateTickTimer(FramesPerSecond);
}

void TScreenTest::TearDown() {
  StopDrawRecording();
  ClearRecordedDraws();
  Resources.reset();
  FrameTimer.reset();
  ResetDrawState();
  THarnessTest::TearDown();
}

TGameFonts::TGameFonts() : small_(SmallFont), normal_(NormalFont), large_(LargeFont) {
  // The game loads its fonts from its own folder; a test may be in a scratch folder.
  std::error_code error;
  const std::filesystem::path here = std::filesystem::current_path(error);
  if (!error) std::filesystem::current_path(KORVALEN_GAME_DIR, error);
  // The game folder could not be entered: Loaded() stays false and the font globals keep their
  // values.
  if (error) return;
  loaded_ = LoadGameFonts();
  std::filesystem::current_path(here, error);
}

TGameFonts::~TGameFonts() {
  SmallFont = small_;
  NormalFont = normal_;
  LargeFont = large_;
  SelectTextFont(NormalFont);
}

Image RegisterImage(const std::string& name, Image image) {
  auto entry = std::make_shared<TImageEntry>();
  Resources->Add(name + ".png", name, entry, "Menu");
  entry->resource = image;
  return image;
}

void RegisterDistinctImages(std::span<const char* const> names, uint32_t step, int32_t size) {
  // With a step of 20 the reds are 10, 30, 50; keep the last one within 255.
  uint32_t shade = 10;
  for (const char* name : names) {
    RegisterImage(name, MakeSolidImage(size, size, Argb(255, shade, 100, 100)));
    shade += step;
  }
}

void AddSolidImages(std::span<const TSolidImage> images, uint32_t argb) {
  for (const TSolidImage& image : images) {
    auto entry = std::make_shared<TSolidImageEntry>(image.width, image.height, argb);
    Resources->Add(std::string("fake/") + image.name, image.name, entry, "Menu");
    entry->Load();
  }
}

void ExpectEveryFrameWaitsATick(const std::function<void()>& screen) {
  const int32_t framesBefore = FrameBoundaryCount();
  const uint32_t start = MillisecondClock();
  screen();
  const int32_t frames = FrameBoundaryCount() - framesBefore;
  const uint32_t elapsed = MillisecondClock() - start;
  // Whole ticks only, rounded down: 10 ticks allow at most 11 frames below.
  const auto ticks = static_cast<int32_t>(elapsed * FramesPerSecond / 1000);
  // A screen that returned at once would pass the tick check without proving anything.
  EXPECT_GE(frames, 4) << "the screen should have run a few frames";
  // The first wait may start part-way through a tick.
  EXPECT_GE(ticks + 1, frames) << frames << " frames took " << elapsed
                               << " ms: some were presented without waiting for the timer";
}
