// Shared set-up for the bomber, helicopter and fly-over tests: the unit fixture's open map with
// empty air lists, the game clock well past its start and no time stop.
#pragma once

#include <memory>
#include <utility>
#include <vector>

#include "effects/flyovers.h"
#include "effects/helicopter.h"
#include "harness/draw_table.h"
#include "platform/draw_record.h"
#include "units/units_fixture.h"

namespace unittest {

class AircraftTest : public UnitsTest {
 protected:
  void SetUp() override {
    UnitsTest::SetUp();
    ClearAircraftLists();
    TimeStopActive = 0;
    TimeStopStart = 0;
    Advance(10000);
  }
  void TearDown() override {
    ClearAircraftLists();
    TimeStopActive = 0;
    UnitsTest::TearDown();
  }

  // World update steps 9 and 10 of one 25 ms frame.
  static void Frame() {
    Advance(25);
    UpdateBombsAndCrates();
    UpdateAircraft();
  }
  static void Frames(int32_t n) {
    for (int32_t i = 0; i < n; ++i) Frame();
  }
  static void StartTimeStop() {
    TimeStopActive = 1;
    TimeStopStart = GameMillisecs();
  }

  // The image draws one call makes.
  template <class F>
  static std::vector<TDrawRecord> DrawsOf(F&& call) {
    std::vector<TDrawRecord> draws = PictureDrawsOf(std::forward<F>(call));
    std::erase_if(draws, [](const TDrawRecord& d) { return d.kind != TDrawKind::Image; });
    return draws;
  }
  static std::vector<float> AlphasOf(const std::vector<TDrawRecord>& draws) {
    std::vector<float> alphas;
    for (const TDrawRecord& d : draws) alphas.push_back(d.alpha);
    return alphas;
  }

  template <class T>
  static std::vector<std::shared_ptr<T>> AllOf(ObjectList<TAirborne>& list) {
    std::vector<std::shared_ptr<T>> found;
    ListIterate<T>(list, [&](const std::shared_ptr<T>& object) { found.push_back(object); });
    return found;
  }
};

}  // namespace unittest
