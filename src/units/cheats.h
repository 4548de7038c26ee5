// The cheat console: letters typed during play collect in CheatBuffer, in the order they were
// typed, and a completed word acts at once. A buffer that begins no word shrinks to its last
// letter, so a word can start with the letter just typed.
#pragma once

#include <cstdint>
#include <string>

class TLevel;

// In the order the buffer is compared with them.
constexpr const char* CheatWords[] = {"defend", "strike", "nuke",    "star",  "repair",  "timestop",
                                      "live",   "level",  "showfps", "death", "tileset", "reset"};

// One frame: takes the letters typed since the last frame and runs the words they complete.
void UpdateCheatConsole(TLevel& level);
// 1 when text is not empty and word begins with it.
int32_t IsPrefix(const std::string& text, const std::string& word);
