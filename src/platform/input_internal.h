// Input plumbing shared by the platform's own files.
#pragma once

#include <cstdint>
#include <functional>

void StartInput();
void StopInput();

// Window pixels to the logical 1024 x 768 screen and back; the display sets these when it opens
// a window whose size differs from the logical screen. Without them positions pass unchanged.
using TWindowToLogical = std::function<void(int32_t wx, int32_t wy, int32_t* lx, int32_t* ly)>;
using TLogicalWarp = std::function<void(int32_t lx, int32_t ly)>;
void SetMouseMapping(TWindowToLogical toLogical, TLogicalWarp warp);
