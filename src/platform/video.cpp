// The display: one window, one renderer and the logical target everything is drawn into.
#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "platform/compositor.h"
#include "platform/draw.h"
#include "platform/draw_internal.h"
#include "platform/input.h"
#include "platform/input_internal.h"
#include "platform/seam.h"
#include "platform/video_internal.h"

namespace {

constexpr int32_t DefaultWidth = 1024;
constexpr int32_t DefaultHeight = 768;

struct TDisplay {
  SDL_Window* window = nullptr;
  SDL_Renderer* renderer = nullptr;
  SDL_Texture* target = nullptr;
  // The software renderer draws into this picture of our own, which the present scales into the
  // window's; null when it draws into the window itself.
  SDL_Surface* canvas = nullptr;
  uint32_t generation = 0;
  bool open = false;
  bool software = false;
  bool fullScreen = false;
  int32_t width = DefaultWidth;
  int32_t height = DefaultHeight;
  std::string title = "Korvalen";
  // The target is presented unfiltered (it fills the window texel for texel).
  bool presentExact = false;
  uint8_t clearR = 0, clearG = 0, clearB = 0;
};

// Never destroyed: images held by other files' globals ask it for the generation at exit.
TDisplay& Display = *new TDisplay;
// Draws into Display.canvas while there is one.
TCompositor& Compositor = *new TCompositor;

const TGraphicsDriver TheDriver{"SDL2"};

std::string ChosenRenderer() {
  if (VideoSeam.rendererChoice) return *VideoSeam.rendererChoice;
  const char* env = std::getenv("KORVALEN_RENDERER");
  return env ? std::string(env) : std::string();
}

bool StartVideo() {
  if (SDL_WasInit(SDL_INIT_VIDEO) == 0 && SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
    return ReportSdlError("SDL video start");
  const int wanted = IMG_INIT_PNG | IMG_INIT_JPG;
  if ((IMG_Init(wanted) & wanted) != wanted) std::printf("Image loaders: %s\n", IMG_GetError());
  return true;
}

// The OpenGL renderer's own name for itself ("" for any other renderer); Mesa's llvmpipe,
// softpipe and swrast draw on the CPU.
std::string OpenGlRendererName(SDL_Renderer* renderer) {
  SDL_RendererInfo info;
  if (SDL_GetRendererInfo(renderer, &info) != 0 || std::string(info.name) != "opengl") return "";
  using TGetString = const unsigned char* (*)(unsigned int);
  auto getString = reinterpret_cast<TGetString>(SDL_GL_GetProcAddress("glGetString"));
  const unsigned int glRendererName = 0x1F01;
  const unsigned char* name = getString ? getString(glRendererName) : nullptr;
  return name ? reinterpret_cast<const char*>(name) : "";
}

SDL_Renderer* CreateSoftwareRenderer(SDL_Window* window) {
  // Else SDL shows a software renderer's window through an OpenGL texture, which without a
  // GPU puts every present on all cores; the window system takes the pixels itself.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  // Drawn into a picture of our own, the frame is scaled into the window in one pass at the
  // present, not drawn into a target texture and converted on the way; and the layer can blend
  // into it directly.
  Display.canvas = SDL_CreateRGBSurfaceWithFormat(0, Display.width, Display.height, 32,
                                                  SDL_PIXELFORMAT_ARGB8888);
  if (Display.canvas) {
    SDL_SetSurfaceBlendMode(Display.canvas, SDL_BLENDMODE_NONE);
    if (SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(Display.canvas)) {
      Compositor.Attach(PictureOf(Display.canvas));
      return renderer;
    }
    SDL_FreeSurface(Display.canvas);
    Display.canvas = nullptr;
  }
  // By index, since a driver named in the hints wins over the flags.
  for (int i = 0; i < SDL_GetNumRenderDrivers(); ++i) {
    SDL_RendererInfo info;
    if (SDL_GetRenderDriverInfo(i, &info) == 0 && std::string(info.name) == "software")
      return SDL_CreateRenderer(window, i, SDL_RENDERER_SOFTWARE);
  }
  return SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
}

// Every GPU driver on Linux shows itself as a device file. Without one any OpenGL draws on the
// CPU, and making it only to find that out costs an OpenGL context: a third of a second under an
// X server.
bool MachineHasGpu() {
  if (VideoSeam.assumedGpu) return *VideoSeam.assumedGpu;
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator("/dev/dri", error)) {
    const std::string name = entry.path().filename().string();
    if (name.rfind("card", 0) == 0 || name.rfind("renderD", 0) == 0) return true;
  }
  return std::filesystem::exists("/dev/nvidia0", error);
}

// OpenGL over a rasteriser on the CPU spends three to ten times the processor time of SDL's
// software renderer on the same frame, with its own threads on every core; such an OpenGL is no
// acceleration, and the software renderer draws instead. Null when the wanted renderer cannot
// be made.
SDL_Renderer* CreateAcceleratedRenderer(SDL_Window* window, Uint32 flags) {
  VideoSeam.lastOpenGlName.clear();
  if (VideoSeam.gpuDrawingForced || MachineHasGpu()) {
    SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, flags);
    if (!renderer) return nullptr;
    VideoSeam.lastOpenGlName = OpenGlRendererName(renderer);
    if (VideoSeam.gpuDrawingForced || !OpenGlDrawsOnCpu(VideoSeam.lastOpenGlName)) return renderer;
    SDL_DestroyRenderer(renderer);
  }
  std::printf("No GPU draws here; the software renderer draws instead.\n");
  return CreateSoftwareRenderer(window);
}

SDL_Renderer* CreateRenderer(SDL_Window* window) {
  // Batching is off by default once a driver is named, and it saves OpenGL a call per draw.
  SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
  const std::string choice = ChosenRenderer();
  if (!choice.empty()) {
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, choice.c_str());
    SDL_Renderer* renderer = choice == "software"
                                 ? CreateSoftwareRenderer(window)
                                 : CreateAcceleratedRenderer(window, SDL_RENDERER_PRESENTVSYNC);
    if (!renderer) ReportSdlError("renderer");
    return renderer;
  }
  SDL_Renderer* renderer =
      CreateAcceleratedRenderer(window, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
  if (!renderer) renderer = CreateSoftwareRenderer(window);
  if (!renderer) ReportSdlError("renderer");
  return renderer;
}

void FreeCanvas() {
  Compositor.Attach(TPicture{});
  if (Display.canvas) SDL_FreeSurface(Display.canvas);
  Display.canvas = nullptr;
}

bool CreateTarget() {
  if (Display.canvas) {
    ClearScreen();
    return true;
  }
  if (Display.target) SDL_DestroyTexture(Display.target);
  Display.target = SDL_CreateTexture(Display.renderer, SDL_PIXELFORMAT_ARGB8888,
                                     SDL_TEXTUREACCESS_TARGET, Display.width, Display.height);
  if (!Display.target) return ReportSdlError("draw target");
  if (SDL_SetTextureBlendMode(Display.target, SDL_BLENDMODE_NONE) != 0)
    ReportSdlError("target blend mode");
  if (SDL_SetTextureScaleMode(Display.target, SDL_ScaleModeLinear) != 0)
    ReportSdlError("target scale mode");
  Display.presentExact = false;
  if (SDL_SetRenderTarget(Display.renderer, Display.target) != 0)
    return ReportSdlError("select draw target");
  ClearScreen();
  return true;
}

bool ApplyFullScreen(bool fullScreen) {
  const Uint32 mode = fullScreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0;
  if (SDL_SetWindowFullscreen(Display.window, mode) != 0) return ReportSdlError("full screen");
  if (!fullScreen) SDL_SetWindowSize(Display.window, Display.width, Display.height);
  Display.fullScreen = fullScreen;
  return true;
}

bool CreateDisplay(bool fullScreen) {
  Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (fullScreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  Display.window = SDL_CreateWindow(Display.title.c_str(), SDL_WINDOWPOS_CENTERED,
                                    SDL_WINDOWPOS_CENTERED, Display.width, Display.height, flags);
  if (!Display.window) return ReportSdlError("window");
  Display.renderer = CreateRenderer(Display.window);
  if (!Display.renderer) {
    FreeCanvas();
    SDL_DestroyWindow(Display.window);
    Display.window = nullptr;
    return false;
  }
  Display.generation++;
  Display.fullScreen = fullScreen;
  SDL_RendererInfo info;
  Display.software =
      SDL_GetRendererInfo(Display.renderer, &info) == 0 && std::string(info.name) == "software";
  SetMouseMapping(
      [](int32_t wx, int32_t wy, int32_t* lx, int32_t* ly) {
        float x = 0, y = 0;
        WindowToLogical(static_cast<float>(wx), static_cast<float>(wy), x, y);
        *lx = static_cast<int32_t>(std::floor(x));
        *ly = static_cast<int32_t>(std::floor(y));
      },
      [](int32_t lx, int32_t ly) {
        float x = 0, y = 0;
        LogicalToWindow(static_cast<float>(lx), static_cast<float>(ly), x, y);
        if (Display.window)
          SDL_WarpMouseInWindow(Display.window, static_cast<int>(std::lround(x)),
                                static_cast<int>(std::lround(y)));
      });
  if (!CreateTarget()) {
    ShutdownGraphics();
    return false;
  }
  return true;
}

SDL_Rect LetterboxIn(int32_t outWidth, int32_t outHeight) {
  const double scale = std::min(static_cast<double>(outWidth) / Display.width,
                                static_cast<double>(outHeight) / Display.height);
  const int w = static_cast<int>(std::lround(Display.width * scale));
  const int h = static_cast<int>(std::lround(Display.height * scale));
  return SDL_Rect{(outWidth - w) / 2, (outHeight - h) / 2, w, h};
}

// The canvas into the window's own picture: copied where it fits texel for texel, else scaled
// with bilinear filtering as the GPU scales its target, with black bars round it.
bool PresentCanvas() {
  if (SDL_RenderFlush(Display.renderer) != 0) return false;
  SDL_Surface* out = SDL_GetWindowSurface(Display.window);
  if (!out) return false;
  SDL_Rect dst = LetterboxIn(out->w, out->h);
  if (dst.w <= 0 || dst.h <= 0) return true;
  const std::array<SDL_Rect, 4> bars{SDL_Rect{0, 0, out->w, dst.y},
                                     SDL_Rect{0, dst.y + dst.h, out->w, out->h - dst.y - dst.h},
                                     SDL_Rect{0, dst.y, dst.x, dst.h},
                                     SDL_Rect{dst.x + dst.w, dst.y, out->w - dst.x - dst.w, dst.h}};
  for (const SDL_Rect& bar : bars)
    if (bar.w > 0 && bar.h > 0 && SDL_FillRect(out, &bar, SDL_MapRGB(out->format, 0, 0, 0)) != 0)
      return false;
  const bool exact = dst.w == Display.width && dst.h == Display.height;
  // A window of the canvas's own layout (its unused byte aside) takes the pixels as they are;
  // any other goes through SDL's converting blits.
  const SDL_PixelFormat* f = out->format;
  const bool sameLayout = f->BytesPerPixel == 4 && f->Rmask == 0x00FF0000u &&
                          f->Gmask == 0x0000FF00u && f->Bmask == 0x000000FFu;
  bool ok = false;
  if (sameLayout) {
    ScalePicture(PictureOf(Display.canvas), PictureOf(out), TBox{dst.x, dst.y, dst.w, dst.h});
    ok = true;
  } else {
    ok = exact ? SDL_BlitSurface(Display.canvas, nullptr, out, &dst) == 0
               : SDL_BlitScaled(Display.canvas, nullptr, out, &dst) == 0;
  }
  return ok && SDL_UpdateWindowSurface(Display.window) == 0;
}

}  // namespace

TVideoSeam VideoSeam;

bool ReportSdlError(const char* what) {
  std::printf("%s failed: %s\n", what, SDL_GetError());
  return false;
}

const TGraphicsDriver* GetDX7Draw2DDriver() {
  return &TheDriver;
}

void SelectGraphicsDriver(const TGraphicsDriver*, int32_t) {}

void SetAppTitle(const std::string& title) {
  Display.title = title;
  if (Display.window) SDL_SetWindowTitle(Display.window, title.c_str());
}

bool OpenGraphicsMode(int32_t width, int32_t height, int32_t depth, int32_t hz, int32_t flags) {
  ++VideoSeam.graphicsModeOpens;
  if (width <= 0 || height <= 0) return false;
  if (!StartVideo()) return false;
  const bool fullScreen = depth != 0;
  const bool resized = width != Display.width || height != Display.height;
  Display.width = width;
  Display.height = height;
  if (!Display.window) {
    Display.open = CreateDisplay(fullScreen);
    return Display.open;
  }
  if (fullScreen != Display.fullScreen) ApplyFullScreen(fullScreen);
  SDL_ShowWindow(Display.window);
  if (resized && Display.canvas) {
    // The software renderer is bound to its canvas; a new size takes a new pair, and textures
    // made under the old renderer are made again.
    SDL_DestroyRenderer(Display.renderer);
    FreeCanvas();
    Display.renderer = CreateSoftwareRenderer(Display.window);
    Display.generation++;
    if (!Display.renderer) {
      ReportSdlError("renderer");
      return Display.open = false;
    }
  }
  if (resized && !CreateTarget()) return Display.open = false;
  Display.open = true;
  return true;
}

void CloseGraphicsMode() {
  Display.open = false;
}

bool GraphicsModeOpen() {
  return Display.open && Display.renderer;
}

void ShutdownGraphics() {
  CloseAllFonts();
  SetMouseMapping(nullptr, nullptr);
  if (Display.target) SDL_DestroyTexture(Display.target);
  if (Display.renderer) SDL_DestroyRenderer(Display.renderer);
  FreeCanvas();
  if (Display.window) SDL_DestroyWindow(Display.window);
  Display.target = nullptr;
  Display.renderer = nullptr;
  Display.window = nullptr;
  // Textures made under the old renderer died with it.
  Display.generation++;
  Display.open = false;
}

int32_t ScreenWidth() {
  return Display.width;
}
int32_t ScreenHeight() {
  return Display.height;
}

void SetClearColor(int32_t r, int32_t g, int32_t b) {
  Display.clearR = static_cast<uint8_t>(std::clamp(r, 0, 255));
  Display.clearG = static_cast<uint8_t>(std::clamp(g, 0, 255));
  Display.clearB = static_cast<uint8_t>(std::clamp(b, 0, 255));
}

void ClearScreen() {
  if (!Display.renderer) return;
  if (Display.canvas) {
    Compositor.Clear(Display.clearR, Display.clearG, Display.clearB);
    return;
  }
  if (SDL_SetRenderDrawColor(Display.renderer, Display.clearR, Display.clearG, Display.clearB,
                             255) != 0 ||
      SDL_RenderClear(Display.renderer) != 0)
    ReportSdlError("clear");
}

void PresentFrame(int32_t) {
  if (Display.renderer && Display.canvas) {
    if (!PresentCanvas()) ReportSdlError("present");
    // Draws nothing for a canvas, but a present is still a present to whoever watches SDL's
    // (the bench times its frames by it).
    SDL_RenderPresent(Display.renderer);
  } else if (Display.renderer && Display.target) {
    SDL_Renderer* r = Display.renderer;
    int outW = 0, outH = 0;
    bool ok =
        SDL_SetRenderTarget(r, nullptr) == 0 && SDL_GetRendererOutputSize(r, &outW, &outH) == 0;
    if (ok) {
      const SDL_Rect dst = LetterboxIn(outW, outH);
      // At the target's own size filtering cannot change a pixel, and unfiltered is far cheaper
      // without a GPU; a picture that fills the window leaves no bars to clear.
      const bool exact = dst.w == Display.width && dst.h == Display.height;
      if (exact != Display.presentExact) {
        Display.presentExact = exact;
        if (SDL_SetTextureScaleMode(Display.target,
                                    exact ? SDL_ScaleModeNearest : SDL_ScaleModeLinear) != 0)
          ReportSdlError("target scale mode");
      }
      const bool bars = dst.x > 0 || dst.y > 0 || dst.w < outW || dst.h < outH;
      ok = SDL_SetRenderDrawColor(r, 0, 0, 0, 255) == 0 && (!bars || SDL_RenderClear(r) == 0) &&
           SDL_RenderCopy(r, Display.target, nullptr, &dst) == 0;
      SDL_RenderPresent(r);
    }
    if (!ok) ReportSdlError("present");
    if (SDL_SetRenderTarget(r, Display.target) != 0) ReportSdlError("select draw target");
  }
  OnFramePresented();
}

SDL_Renderer* VideoRenderer() {
  return Display.renderer;
}
TCompositor* VideoCompositor() {
  return Display.renderer && Display.canvas ? &Compositor : nullptr;
}
SDL_Window* VideoWindow() {
  return Display.window;
}
bool VideoHasTarget() {
  return Display.renderer && (Display.target || Display.canvas);
}
uint32_t VideoGeneration() {
  return Display.generation;
}
bool VideoFiltersTextures() {
  return !Display.software;
}

TVideoViewport VideoViewport() {
  TVideoViewport view;
  view.width = static_cast<float>(Display.width);
  view.height = static_cast<float>(Display.height);
  if (!Display.window) return view;
  int w = 0, h = 0;
  SDL_GetWindowSize(Display.window, &w, &h);
  if (w <= 0 || h <= 0) return view;
  const SDL_Rect box = LetterboxIn(w, h);
  return TVideoViewport{static_cast<float>(box.x), static_cast<float>(box.y),
                        static_cast<float>(box.w), static_cast<float>(box.h)};
}

void WindowToLogical(float windowX, float windowY, float& logicalX, float& logicalY) {
  const TVideoViewport view = VideoViewport();
  logicalX = (windowX - view.x) * Display.width / view.width;
  logicalY = (windowY - view.y) * Display.height / view.height;
}

void LogicalToWindow(float logicalX, float logicalY, float& windowX, float& windowY) {
  const TVideoViewport view = VideoViewport();
  windowX = view.x + logicalX * view.width / Display.width;
  windowY = view.y + logicalY * view.height / Display.height;
}

bool OpenGlDrawsOnCpu(const std::string& openGlRenderer) {
  for (const char* cpu : {"llvmpipe", "softpipe", "swrast", "Software Rasterizer"})
    if (openGlRenderer.find(cpu) != std::string::npos) return true;
  return false;
}
