// Screen tests: the headless display opened, fresh colour presets and the frame timer, with the
// draw recorder, resources and drawing state cleared again afterwards.
#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <span>
#include <string>

#include "core/core.h"

#include "harness/draw_scene.h"
#include "harness/harness.h"
#include "platform/draw_record.h"

class TScreenTest : public THarnessTest {
 protected:
  // Fixtures that derive from this return when it fails (HasFatalFailure).
  void SetUp() override;
  void TearDown() override;
};

// The game's own fonts in SmallFont, NormalFont and LargeFont, loaded as the game loads them, for
// the object's life: where a placement depends on measured text, a stand-in that measures 0
// cannot tell a centred block from a misplaced one. Needs the built game data.
class TGameFonts {
 public:
  TGameFonts();
  ~TGameFonts();
  TGameFonts(const TGameFonts&) = delete;
  TGameFonts& operator=(const TGameFonts&) = delete;
  bool Loaded() const { return loaded_; }

 private:
  Font small_, normal_, large_;
  bool loaded_ = false;
};

// Puts image in the resource manager under name, loaded, in the "Menu" group.
Image RegisterImage(const std::string& name, Image image);
// Registers a size x size solid picture under each name, each a step redder than the one before
// (from 10), so that recorded draws and pixels tell the pictures apart.
void RegisterDistinctImages(std::span<const char* const> names, uint32_t step, int32_t size = 8);
inline void RegisterDistinctImages(std::initializer_list<const char*> names, uint32_t step,
                                   int32_t size = 8) {
  RegisterDistinctImages(std::span<const char* const>(names.begin(), names.size()), step, size);
}

// A stand-in image: a plain rectangle of one colour, made when the entry loads.
class TSolidImageEntry : public TResourceEntry {
 public:
  TSolidImageEntry(int32_t w, int32_t h, uint32_t colour) : width(w), height(h), argb(colour) {}
  void Load() override { resource = MakeSolidImage(width, height, argb); }
  int32_t width;
  int32_t height;
  uint32_t argb;
};

struct TSolidImage {
  const char* name;
  int32_t width;
  int32_t height;
};

// Adds each image, loaded, as "fake/<name>" in the "Menu" group of Resources.
void AddSolidImages(std::span<const TSolidImage> images, uint32_t argb);

// Runs a screen and checks that every frame it showed waited for FrameTimer: on the virtual
// clock a tick wait moves time on to the next tick, a present alone does not move it at all.
void ExpectEveryFrameWaitsATick(const std::function<void()>& screen);
