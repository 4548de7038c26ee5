// Drawing: one window whose contents are a 1024 x 768 target. Every draw of a frame goes into
// that target with the global drawing state (blend mode, colour, alpha, rotation, scale,
// origin); PresentFrame scales it, letterboxed, to the window. Images keep their pixels on the
// CPU as well as in a texture, so grabs, locks and a display re-open never lose them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "platform/files.h"

// Display.

struct TGraphicsDriver {
  const char* name;
};

// The one driver there is; never Null here.
const TGraphicsDriver* GetDX7Draw2DDriver();
void SelectGraphicsDriver(const TGraphicsDriver* driver, int32_t flags);
void SetAppTitle(const std::string& title);
// depth 0 opens a window, any other depth full screen on the desktop. Re-opening after
// CloseGraphicsMode keeps the window, renderer and every texture, so a mode switch costs nothing.
bool OpenGraphicsMode(int32_t width, int32_t height, int32_t depth, int32_t hz, int32_t flags);
// What the game opens its display with besides the size. The refresh rate and the graphics flags
// (the driver's drawing mode, also given to SelectGraphicsDriver) are taken and not read: SDL
// picks the driver, and vsync, where there is one, paces at the display's own rate.
inline constexpr int32_t WindowDepth = 0;
inline constexpr int32_t GameRefreshHz = 75;
inline constexpr int32_t GameGraphicsFlags = 2;
void CloseGraphicsMode();
bool GraphicsModeOpen();
// Destroys window and renderer for good (end of the program, tests).
void ShutdownGraphics();
int32_t ScreenWidth();
int32_t ScreenHeight();
void SetClearColor(int32_t r, int32_t g, int32_t b);
void ClearScreen();
// Shows the target and processes pending window events. The argument is the pacing the game
// asks for (-1: the display's own); vsync, where the renderer has it, does the pacing.
void PresentFrame(int32_t pace = -1);

// Drawing state.

enum class TBlendMode : int32_t { Mask = 1, Solid = 2, Alpha = 3, Light = 4, Shade = 5 };

void SetBlendMode(TBlendMode mode);
// The game's numbering (1 mask .. 5 shade); other numbers are ignored.
void SetBlendMode(int32_t mode);
TBlendMode BlendMode();
void SetDrawColor(int32_t r, int32_t g, int32_t b);
int32_t DrawColorRed();
int32_t DrawColorGreen();
int32_t DrawColorBlue();
// Clamped to 0..1; NaN is kept and draws nothing until the next SetDrawAlpha.
void SetDrawAlpha(float alpha);
float DrawAlpha();
// Degrees clockwise about the image handle.
void SetDrawRotation(float degrees);
float DrawRotation();
// A scale of zero or less on either axis draws nothing.
void SetDrawScale(float x, float y);
float DrawScaleX();
float DrawScaleY();
void SetDrawOrigin(float x, float y);
float DrawOriginX();
float DrawOriginY();

// Images.

class TImage;
using Image = std::shared_ptr<TImage>;

constexpr int32_t ImageMaskFlag = 1;
constexpr int32_t ImageFilteredFlag = 2;
constexpr int32_t ImageMipmapFlag = 4;
constexpr int32_t ImageDynamicFlag = 8;
constexpr int32_t ImageDefaultFlags = -1;

// All images convert to ARGB8888 at load. Null on failure (Null stream, not an image).
Image LoadImageFile(const StreamPtr& stream, int32_t flags = ImageDefaultFlags);
// Cells are cut left to right, top to bottom, starting at cell firstFrame; a count beyond the
// cells the picture holds is cut down to them. Cells of 0 x 0 take the whole picture as one frame.
Image LoadImageStrip(const StreamPtr& stream, int32_t cellWidth, int32_t cellHeight,
                     int32_t firstFrame, int32_t frameCount, int32_t flags = ImageDefaultFlags);
// Transparent black frames of width x height.
Image CreateBlankImage(int32_t width, int32_t height, int32_t frameCount = 1,
                       int32_t flags = ImageDefaultFlags);

// Frame size for strips; 0 for Null.
int32_t ImageWidthOf(const Image& image);
int32_t ImageHeightOf(const Image& image);
int32_t ImageFrameCount(const Image& image);
void SetImageHandlePoint(const Image& image, float x, float y);
void CenterImageHandle(const Image& image);
float ImageHandleX(const Image& image);
float ImageHandleY(const Image& image);
// Images loaded or created while this is on get their handle at their centre.
void SetAutoCenterHandle(bool on);
bool AutoCenterHandle();

// Copies the target rectangle at (x, y) of the frame's size into the frame.
void GrabScreenToImage(const Image& image, int32_t x, int32_t y, int32_t frame = 0);

enum class TPixelFormat : int32_t { Argb8888, Bgr888, Rgb888 };

struct TPixelView {
  uint8_t* pixels = nullptr;
  int32_t width = 0;
  int32_t height = 0;
  int32_t pitch = 0;
  TPixelFormat format = TPixelFormat::Argb8888;
  bool Valid() const { return pixels != nullptr; }
  uint8_t* Row(int32_t y) const { return pixels + static_cast<ptrdiff_t>(y) * pitch; }
};

// CPU access to one frame; changes show once the frame is unlocked. An invalid view for Null,
// a bad frame or a frame already locked.
TPixelView LockImageFrame(const Image& image, int32_t frame = 0);
void UnlockImageFrame(const Image& image, int32_t frame = 0);
// Converts count pixels between formats (ARGB8888 is one native 32-bit value per pixel).
void ConvertPixelRow(const uint8_t* source, TPixelFormat sourceFormat, uint8_t* target,
                     TPixelFormat targetFormat, int32_t count);

// Draw operations. All take the drawing state; positions are in target pixels plus the origin.

// Frame of the image with its handle at (x, y). Null, a bad frame, alpha 0, scale 0 or a
// place wholly off the target draw nothing.
void DrawImageAt(const Image& image, float x, float y, int32_t frame = 0);
// Colour, alpha, blend, scale and origin apply; rotation does not.
void FillRectAt(float x, float y, float width, float height);
void DrawLineSegment(float x1, float y1, float x2, float y2);
// The frame repeated over the whole target, one copy's top-left at (x, y) plus the origin;
// colour, alpha and blend apply, scale and rotation do not.
void TileImageOverViewport(const Image& image, float x, float y, int32_t frame = 0);

// Layers that a later opaque one covers need not be drawn where it covers them: with a clip set,
// draws change only target pixels inside the box (target pixels, origin not added); an empty box
// makes them change nothing. Draws are recorded as before.
struct TPixelBox {
  int32_t x = 0, y = 0, width = 0, height = 0;
  bool Empty() const { return width <= 0 || height <= 0; }
};
void SetDrawClip(const TPixelBox& box);
void ClearDrawClip();
// The smallest box around the frame's texels with alpha below 255, in frame pixels from its
// top-left; empty for a wholly opaque frame.
TPixelBox SeeThroughBox(const Image& image, int32_t frame = 0);

// Text.

class TFont;
using Font = std::shared_ptr<TFont>;

constexpr int32_t FontSmoothStyle = 4;

// A TrueType file (path matched without regard to case) at a pixel size; style 4 draws
// smoothed glyphs. Null on failure.
Font LoadTextFont(const std::string& path, int32_t size, int32_t style = FontSmoothStyle);
void SelectTextFont(const Font& font);
Font SelectedTextFont();
// Text is 8-bit, one character per byte. Its top-left is at (x, y); the drawing state applies
// with the text's top-left as the handle.
void DrawTextAt(const std::string& text, float x, float y);
int32_t MeasureTextWidth(const std::string& text);
int32_t FontLineHeight();
