// Start and end of the platform, diagnostics and the one call out to the desktop shell.
#pragma once

#include <cstdint>
#include <string>

// Starts the window system, audio, joysticks and the image and font loaders. A subsystem that
// does not start is reported and left off; its users then fail in their own way.
void StartPlatform();
void StopPlatform();

// A line on standard output, flushed at once.
void PrintLine(const std::string& text);
// A line on the debug log (standard error).
void DebugLogHook(const std::string& text);

// Thrown by EndProgram and caught only by the program's entry, so that the stack unwinds in order.
struct TEndProgram {
  int32_t code;
};
[[noreturn]] void EndProgram(int32_t code = 0);

// Opens a regular file with the desktop's default application, without waiting for it. Relative
// paths become "file:" + full path. Anything that is not a regular file is refused.
bool OpenUrlInShell(const std::string& path);
