// The help pages: texts and pictures at fixed places, one page per file "media/help" + n + ".dat",
// all read once at start-up, shown by a modal screen the main menu and the pause menu open.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/platform.h"

// One line of a help file: "type;text;x;y", type "t" a text, "i" the name of a registered image.
class THelpElement {
 public:
  virtual ~THelpElement() = default;

  // Reads one line of the stream and appends its element to HelpElementList. A text or image line
  // that lacks a field or has a coordinate that is not a number is reported and left out.
  static void ReadLine(const StreamPtr& stream, int32_t page);
  // Field n of the line, counted from 1: the text between the (n-1)-th and the n-th ";", or to
  // the end of the line for the last; "" when the line has fewer fields.
  static std::string Field(int32_t n, std::string_view line);

  std::string text;
  Image image;
  int32_t x = 0;
  int32_t y = 0;
  std::string type;
  int32_t page = 0;
};

extern ObjectList<THelpElement> HelpElementList;
