// Drawing tests as tables: what a piece of the game draws, one row for each call in drawing
// order, held against the numbers it must draw with.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "core/colour_ramp.h"
#include "platform/draw.h"
#include "platform/draw_record.h"

struct TRgb {
  int32_t r, g, b;
};
constexpr TRgb Black{0, 0, 0};
// WhiteColour as a colour ramp applies it (255 is clamped to 254); Plain is the drawing default.
constexpr TRgb White{254, 254, 254};
constexpr TRgb Plain{255, 255, 255};
// AmbientColour as the presets create it, before any day or night.
constexpr TRgb Ambient{140, 140, 140};
// A colour ramp's present colour as applying it draws it.
TRgb AppliedColour(const ColourRampPtr& ramp);
// A colour or an alpha that the row leaves open: "in the caller's colour".
constexpr TRgb AnyColour{-1, -1, -1};
constexpr float AnyAlpha = -1;

// One expected draw. what is a resource name (looked up in Resources), "fill" for a filled
// rectangle, or "text " and the string drawn; x and y are relative to the owner given to
// DrawsAsRows, within slack pixels.
struct TDrawRow {
  std::string what;
  float x = 0, y = 0;
  float scale = 1;
  float rotation = 0;
  TRgb colour = Plain;
  float alpha = 1;
  TBlendMode blend = TBlendMode::Alpha;
  int32_t frame = -1;  // -1: any frame
  float slack = 0;
};

// The image, rectangle and text draws recorded so far (lines and tiles left out).
std::vector<TDrawRecord> RecordedPictureDraws();
// The draws one call makes, recorded afresh.
template <class F>
std::vector<TDrawRecord> PictureDrawsOf(F&& call) {
  ClearRecordedDraws();
  StartDrawRecording();
  call();
  StopDrawRecording();
  std::vector<TDrawRecord> draws = RecordedPictureDraws();
  ClearRecordedDraws();
  return draws;
}

// Every draw against its row, in order; each difference is named with the row it broke.
::testing::AssertionResult DrawsAsRows(const std::vector<TDrawRecord>& draws,
                                       std::span<const TDrawRow> rows, float ownerX = 0,
                                       float ownerY = 0);
// The rows among the draws, in this order, with others between them: each row is the first
// later draw of its picture at its place, and must match it in everything else.
::testing::AssertionResult DrawsIncludeInOrder(const std::vector<TDrawRecord>& draws,
                                               std::span<const TDrawRow> rows);
// The draws split after each one that is like the last row of a frame (a full-screen veil):
// one part per frame, the veil last.
std::vector<std::vector<TDrawRecord>> SplitAfter(
    const std::vector<TDrawRecord>& draws, const std::function<bool(const TDrawRecord&)>& ends);
