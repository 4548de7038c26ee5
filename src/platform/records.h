// What the platform writes down while a test has it record: the draw calls and the sound
// events. The switches that start and read the records are the test library's.
#pragma once

#include <cstdint>
#include <string>

#include "platform/draw.h"

enum class TDrawKind : int32_t { Image, Rect, Line, Tile, Text };

// One call as the game made it, with the state it drew in; recorded also when it showed
// nothing (Null image, alpha 0, off screen).
struct TDrawRecord {
  TDrawKind kind = TDrawKind::Image;
  Image image;
  std::string text;
  int32_t frame = 0;
  float x = 0, y = 0, width = 0, height = 0;
  TBlendMode blend = TBlendMode::Alpha;
  int32_t r = 255, g = 255, b = 255;
  float alpha = 1, scaleX = 1, scaleY = 1, rotation = 0, originX = 0, originY = 0;
  // The image's handle when it was drawn.
  float handleX = 0, handleY = 0;
};

// One sound effect event on a mixer channel: cued (loaded on a channel, paused), played (resumed),
// paused or stopped. name is the name the sound was loaded under; volume is the channel's, 0..1.
struct TSoundEvent {
  enum class TKind : uint8_t { Cue, Play, Pause, Stop };
  TKind kind;
  std::string name;
  float volume;
  int32_t channel;
};
