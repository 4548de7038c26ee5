// Text through SDL2_ttf. A string is rendered once in white and kept as a texture; colour and
// alpha are applied when it is drawn, so one rendering serves every colour it is shown in.
#include <SDL.h>
#include <SDL_ttf.h>

#include <cstdio>
#include <list>
#include <memory>
#include <set>
#include <string>
#include <unordered_map>

#include "platform/draw.h"
#include "platform/draw_internal.h"
#include "platform/draw_record.h"
#include "platform/video_internal.h"

namespace {

constexpr size_t CacheLimit = 512;
// A rendered string costs memory by its width, so the cache is bounded by bytes too: a page of
// long lines must not keep hundreds of megabytes of them.
constexpr int64_t CacheByteLimit = 48 << 20;

// A text that could not be rendered is kept too, without a texture, so that the failure is
// reported once and not tried again on every frame that draws it.
struct TCachedText {
  std::string key;
  SDL_Texture* texture = nullptr;
  // The texels too on the software renderer, which then draws the text with the layer's own
  // copies; a shared owner, since list nodes are moved about.
  std::shared_ptr<SDL_Surface> pixels;
  int w = 0, h = 0;
  int64_t bytes = 0;
};

std::list<TCachedText> CacheOrder;  // most recently used first
std::unordered_map<std::string, std::list<TCachedText>::iterator> CacheIndex;
uint32_t CacheGeneration = 0;
int64_t CacheBytes = 0;
int64_t CacheHits = 0;
uint64_t NextFontId = 1;
// Never destroyed: fonts held by other files' globals may outlive this file's.
std::set<TFont*>& LiveFonts = *new std::set<TFont*>;
Font Selected;

std::string KeyOf(const TFont& font, const std::string& text) {
  return std::to_string(font.id) + '\n' + text;
}

void DropEntry(std::list<TCachedText>::iterator it) {
  if (it->texture && CacheGeneration == VideoGeneration() && VideoRenderer())
    SDL_DestroyTexture(it->texture);
  CacheBytes -= it->bytes;
  CacheIndex.erase(it->key);
  CacheOrder.erase(it);
}

const TCachedText* Rendered(TFont& font, const std::string& text) {
  if (CacheGeneration != VideoGeneration()) {
    // Textures of an earlier renderer are gone with it.
    CacheOrder.clear();
    CacheIndex.clear();
    CacheBytes = 0;
    CacheGeneration = VideoGeneration();
  }
  const std::string key = KeyOf(font, text);
  if (auto found = CacheIndex.find(key); found != CacheIndex.end()) {
    CacheOrder.splice(CacheOrder.begin(), CacheOrder, found->second);
    ++CacheHits;
    return found->second->texture ? &*found->second : nullptr;
  }
  const SDL_Color white{255, 255, 255, 255};
  SDL_Surface* surface = font.smooth ? TTF_RenderText_Blended(font.font, text.c_str(), white)
                                     : TTF_RenderText_Solid(font.font, text.c_str(), white);
  SDL_Texture* texture = nullptr;
  std::shared_ptr<SDL_Surface> pixels;
  int w = 0, h = 0;
  if (surface && VideoSoftware()) {
    // One layout for the texture and the texels the layer reads.
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(surface);
    surface = argb;
    if (argb) {
      SDL_SetSurfaceBlendMode(argb, SDL_BLENDMODE_BLEND);
      pixels = std::shared_ptr<SDL_Surface>(argb, SDL_FreeSurface);
    }
  }
  if (!surface) {
    std::printf("Text not rendered: %s\n", TTF_GetError());
  } else {
    texture = SDL_CreateTextureFromSurface(VideoRenderer(), surface);
    w = surface->w, h = surface->h;
    if (!pixels) SDL_FreeSurface(surface);
    if (!texture) ReportSdlError("text texture");
  }
  const SDL_ScaleMode scaling = VideoFiltersTextures() ? SDL_ScaleModeLinear : SDL_ScaleModeNearest;
  if (texture && SDL_SetTextureScaleMode(texture, scaling) != 0) ReportSdlError("text scale mode");
  // The texture and, on the software renderer, the texels beside it.
  const int64_t bytes = texture ? int64_t{w} * h * 4 * (pixels ? 2 : 1) : 0;
  while (!CacheOrder.empty() &&
         (CacheOrder.size() >= CacheLimit || CacheBytes + bytes > CacheByteLimit))
    DropEntry(std::prev(CacheOrder.end()));
  CacheBytes += bytes;
  CacheOrder.push_front(TCachedText{key, texture, texture ? pixels : nullptr, w, h, bytes});
  CacheIndex[key] = CacheOrder.begin();
  return texture ? &CacheOrder.front() : nullptr;
}

bool FontUsable(const Font& font) {
  return font && font->font && TTF_WasInit() != 0;
}

}  // namespace

TFont::~TFont() {
  LiveFonts.erase(this);
  if (font && TTF_WasInit() != 0) TTF_CloseFont(font);
}

void CloseAllFonts() {
  for (TFont* f : LiveFonts) {
    if (f->font && TTF_WasInit() != 0) TTF_CloseFont(f->font);
    f->font = nullptr;
  }
  ForgetTextTextures();
}

void ForgetTextTextures() {
  while (!CacheOrder.empty()) DropEntry(CacheOrder.begin());
}

Font LoadTextFont(const std::string& path, int32_t size, int32_t style) {
  if (size <= 0) return nullptr;
  if (TTF_WasInit() == 0 && TTF_Init() != 0) {
    std::printf("Font loader failed: %s\n", TTF_GetError());
    return nullptr;
  }
  TTF_Font* opened = TTF_OpenFont(ResolvePath(path).c_str(), size);
  if (!opened) {
    std::printf("Font %s not loaded: %s\n", path.c_str(), TTF_GetError());
    return nullptr;
  }
  auto font = std::make_shared<TFont>();
  font->font = opened;
  font->id = NextFontId++;
  font->smooth = (style & FontSmoothStyle) != 0;
  TTF_SetFontHinting(opened, font->smooth ? TTF_HINTING_LIGHT : TTF_HINTING_NORMAL);
  LiveFonts.insert(font.get());
  return font;
}

void SelectTextFont(const Font& font) {
  Selected = font;
}
Font SelectedTextFont() {
  return Selected;
}

void DrawTextAt(const std::string& text, float x, float y) {
  if (DrawRecording())
    RecordTextDraw(text, x, y, static_cast<float>(MeasureTextWidth(text)),
                   static_cast<float>(FontLineHeight()));
  if (text.empty() || !FontUsable(Selected) || !VideoRenderer()) return;
  const TCachedText* rendered = Rendered(*Selected, text);
  if (!rendered) return;
  DrawTextureRect(rendered->texture, SDL_Rect{0, 0, rendered->w, rendered->h}, 0, 0, x, y, false,
                  rendered->pixels.get());
}

int32_t MeasureTextWidth(const std::string& text) {
  if (text.empty() || !FontUsable(Selected)) return 0;
  int w = 0, h = 0;
  if (TTF_SizeText(Selected->font, text.c_str(), &w, &h) != 0) return 0;
  return w;
}

int32_t FontLineHeight() {
  return FontUsable(Selected) ? TTF_FontHeight(Selected->font) : 0;
}

int32_t TextCacheSize() {
  return static_cast<int32_t>(CacheOrder.size());
}
int64_t TextCacheBytes() {
  return CacheBytes;
}
int64_t TextCacheHits() {
  return CacheHits;
}
void ClearTextCache() {
  ForgetTextTextures();
}
