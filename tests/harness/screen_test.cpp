/*
 * Brings a test's drawing state up and down and puts ready images into Resources. SetUp returns at
 * once when the display fails to open, so the presets and FrameTimer are made only after that
 * check. Neither image helper creates Resources; it must exist before they are called.
 */
#include "harness/screen_test.h"

#include <memory>

void TScreenTest::SetUp() {
  THarnessTest::SetUp();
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

Image RegisterImage(const std::string& name, Image image) {
  auto entry = std::make_shared<TImageEntry>();
  Resources->Add(name + ".png", name, entry, "Menu");
  entry->resource = image;
  return image;
}

void AddSolidImages(std::span<const TSolidImage> images, uint32_t argb) {
  for (const TSolidImage& image : images) {
    auto entry = std::make_shared<TSolidImageEntry>(image.width, image.height, argb);
    Resources->Add(std::string("fake/") + image.name, image.name, entry, "Menu");
    entry->Load();
  }
}
