// Shared set-up for the effect tests: the virtual clock, fresh colour presets, small stand-in
// images under the effects' resource names, empty lists and the draw recorder.
//
// The spawn functions share their names with stand-ins elsewhere, so calls whose arguments
// would also find those by argument lookup are written (Spawn...)(...).
#pragma once

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "effects/effect_types.h"
#include "harness/screen_test.h"
#include "units/units.h"

class EffectTest : public TScreenTest {
 protected:
  void SetUp() override {
    TScreenTest::SetUp();
    if (HasFatalFailure()) return;
    Resources = std::make_unique<TResourceManager>();
    for (const char* name : {"Smoke", "Circ2", "Shadow", "shoot", "Track", "Brick3", "voronka"})
      AddImage(name, 32, 32, 1);
    AddImage("Particle32", 32, 32, 11);
    AddImage("Oskolok", 16, 16, 11);
    AddImage("Iskra", 16, 16, 19);
    AddImage("Explosion", 64, 64, 26);
    AddImage("Explosion3", 64, 64, 11);
    AddImage("Paralize", 48, 48, 5);
    AddImage("Ahtung", 100, 100, 20);
    ClearLists();
    ParticleDensity = 1.0f;
    TimeStopActive = 0;
    TimeStopStart = 0;
    ChapterNumber = 2;
    LevelNumber = 3;
    GameMillisecs();
    StartDrawRecording();
    ClearRecordedDraws();
  }
  void TearDown() override {
    ClearLists();
    TScreenTest::TearDown();
  }

  static void ClearLists() {
    EffectList.Clear();
    FadeSpriteList.Clear();
    DecalList.Clear();
    TrackMarkList.Clear();
    SpeechBubbleList.Clear();
  }
  static void AddImage(const std::string& name, int32_t w, int32_t h, int32_t frames) {
    auto entry = std::make_shared<TResourceEntry>();
    entry->resource = CreateBlankImage(w, h, frames);
    Resources->Add("test/" + name, name, entry, "Test");
  }

  // One frame later on the game clock.
  static void Advance(int32_t ms = 25) { SleepMs(ms); }
  // The general effect pass of the world update: Update, then OnRemove and removal when dead.
  static void UpdateEffects() {
    for (const auto& effect : EffectList) {
      effect->Update();
      if (effect->dead != 0) {
        effect->OnRemove();
        EffectList.Remove(effect.get());
      }
    }
  }
  // Frames of 25 ms until the list is empty; the number of updates it took (limit + 1 if never).
  static int32_t FramesUntilEmpty(int32_t limit) {
    for (int32_t frame = 1; frame <= limit; ++frame) {
      UpdateEffects();
      if (EffectList.Length() == 0) return frame;
      Advance();
    }
    return limit + 1;
  }
  template <class T>
  static int32_t CountOf() {
    int32_t n = 0;
    for (const auto& effect : EffectList)
      if (std::dynamic_pointer_cast<T>(effect)) ++n;
    return n;
  }
  template <class T>
  static std::shared_ptr<T> FirstOf() {
    for (const auto& effect : EffectList)
      if (auto as = std::dynamic_pointer_cast<T>(effect)) return as;
    return nullptr;
  }
  static std::vector<TDrawRecord> DrawsOf(const std::string& name) {
    Image image = Resources->GetImage(name);
    std::vector<TDrawRecord> out;
    for (const auto& d : RecordedDraws())
      if (d.kind == TDrawKind::Image && d.image == image) out.push_back(d);
    return out;
  }
  static std::shared_ptr<TUnit> MakeUnit(float x, float y, float angle = 0) {
    auto unit = std::make_shared<TUnit>();
    unit->x = x, unit->y = y;
    unit->angle = angle;
    unit->hp = 10;
    return unit;
  }
};
