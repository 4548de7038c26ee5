// Inside the platform layer only: the window and renderer behind draw.h, and the mapping
// between window pixels and the logical target that mouse positions use.
#pragma once

#include <cstdint>
#include <string>

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Window;
class TCompositor;

// Null while no display is open.
SDL_Renderer* VideoRenderer();
// The renderer filters scaled and turned textures (any but SDL's software one).
bool VideoFiltersTextures();
// An OpenGL renderer string (GL_RENDERER) names a rasteriser that draws on the CPU.
bool OpenGlDrawsOnCpu(const std::string& openGlRenderer);
// Draws into the canvas, the picture the software renderer's frames are made in (ARGB8888 at
// the target's size); null for any other renderer. SDL draws only lines into the canvas and
// flushes each at once, so the two never overlap.
TCompositor* VideoCompositor();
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
