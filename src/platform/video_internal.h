// Inside the platform layer only: the window and renderer behind draw.h, and the mapping
// between window pixels and the logical target that mouse positions use.
#pragma once

#include <cstdint>
#include <string>

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Window;

// Null while no display is open.
SDL_Renderer* VideoRenderer();
// The software renderer filters rotated and scaled sprites three times slower than it copies
// them unfiltered; as the fallback it draws unfiltered.
bool VideoFiltersTextures();
// An OpenGL renderer string (GL_RENDERER) names a rasteriser that draws on the CPU.
bool OpenGlDrawsOnCpu(const std::string& openGlRenderer);
// The renderer is SDL's software one.
bool VideoSoftware();
// The picture the software renderer draws into, ARGB8888 at the target's size, which the layer
// may also blend into once SDL's queued drawing is flushed; null for any other renderer.
SDL_Surface* VideoCanvas();
// Null while no window is open.
SDL_Window* VideoWindow();
// There is a renderer and a target or canvas it draws into.
bool VideoHasTarget();
// Counts renderer creations; a texture made under an older one is gone.
uint32_t VideoGeneration();

// The letterboxed rectangle of the target inside the window, in window coordinates.
struct TVideoViewport {
  float x = 0, y = 0, width = 1024, height = 768;
};
TVideoViewport VideoViewport();
// Window coordinates (as mouse events give them) to target coordinates and back.
void WindowToLogical(float windowX, float windowY, float& logicalX, float& logicalY);
void LogicalToWindow(float logicalX, float logicalY, float& windowX, float& windowY);
