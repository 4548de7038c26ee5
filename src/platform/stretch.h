// Linear scaling of a 32-bit picture, for presenting a frame into a window of another size.
#pragma once

#include <cstdint>

// Scales sw x sh pixels (rows srcPitch pixels apart) to dw x dh (rows dstPitch pixels apart),
// each output pixel sampled at its centre and filtered between its four nearest source pixels.
// All four bytes of a pixel are filtered alike.
void StretchLinear(const uint32_t* src, int32_t sw, int32_t sh, int32_t srcPitch, uint32_t* dst,
                   int32_t dw, int32_t dh, int32_t dstPitch);
