// Text through SDL2_ttf. A string is rendered once in white and kept as a texture; colour and
// alpha are applied when it is drawn, so one rendering serves every colour it is shown in.
#include <SDL.h>
#include <SDL_ttf.h>

#include <cstdio>
#include <cstring>
#include <list>
#include <memory>
#include <set>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/draw.h"
#include "platform/draw_internal.h"
#include "platform/seam.h"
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
  // On the canvas the texels instead, straight and premultiplied.
  std::vector<uint32_t> straight, premultiplied;
  int w = 0, h = 0;
  bool Drawable() const { return texture || !straight.empty(); }
  TSource Texels() {
    return TSource{TPicture{straight.data(), w, h, w * 4},
                   TPicture{premultiplied.data(), w, h, w * 4}, true};
  }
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

TCachedText* Rendered(TFont& font, const std::string& text) {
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
    return found->second->Drawable() ? &*found->second : nullptr;
  }
  const SDL_Color white{255, 255, 255, 255};
  SDL_Surface* surface = font.smooth ? TTF_RenderText_Blended(font.font, text.c_str(), white)
                                     : TTF_RenderText_Solid(font.font, text.c_str(), white);
  TCachedText made;
  made.key = key;
  if (surface && VideoCompositor()) {
    // The canvas draws from the texels themselves, in one layout.
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
    if (argb) {
      made.w = argb->w, made.h = argb->h;
      const size_t count = static_cast<size_t>(argb->w) * argb->h;
      made.straight.resize(count);
      made.premultiplied.resize(count);
      const TPicture texels = PictureOf(argb);
      for (int y = 0; y < argb->h; ++y)
        std::memcpy(made.straight.data() + static_cast<size_t>(y) * argb->w, texels.Row(y),
                    static_cast<size_t>(argb->w) * 4);
      PremultiplyPixels(made.straight.data(), made.premultiplied.data(),
                        static_cast<int32_t>(count));
      SDL_FreeSurface(argb);
    } else {
      ReportSdlError("text conversion");
    }
  } else if (surface) {
    made.texture = SDL_CreateTextureFromSurface(VideoRenderer(), surface);
    made.w = surface->w, made.h = surface->h;
    if (!made.texture) ReportSdlError("text texture");
    const SDL_ScaleMode scaling =
        VideoFiltersTextures() ? SDL_ScaleModeLinear : SDL_ScaleModeNearest;
    if (made.texture && SDL_SetTextureScaleMode(made.texture, scaling) != 0)
      ReportSdlError("text scale mode");
  } else {
    std::printf("Text not rendered: %s\n", TTF_GetError());
  }
  if (surface) SDL_FreeSurface(surface);
  const bool drawable = made.Drawable();
  // The texture, or on the canvas the two copies of the texels.
  made.bytes = drawable ? int64_t{made.w} * made.h * 4 * (made.texture ? 1 : 2) : 0;
  while (!CacheOrder.empty() &&
         (CacheOrder.size() >= CacheLimit || CacheBytes + made.bytes > CacheByteLimit))
    DropEntry(std::prev(CacheOrder.end()));
  CacheBytes += made.bytes;
  CacheOrder.push_front(std::move(made));
  CacheIndex[key] = CacheOrder.begin();
  return drawable ? &CacheOrder.front() : nullptr;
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
  if (DrawSeam.recording)
    RecordTextDraw(text, x, y, static_cast<float>(MeasureTextWidth(text)),
                   static_cast<float>(FontLineHeight()));
  if (text.empty() || !FontUsable(Selected) || !VideoRenderer()) return;
  TCachedText* rendered = Rendered(*Selected, text);
  if (!rendered) return;
  const TSource texels = rendered->Texels();
  DrawTextureRect(rendered->texture, rendered->texture ? nullptr : &texels,
                  SDL_Rect{0, 0, rendered->w, rendered->h}, 0, 0, x, y, false);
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

int32_t TextCacheEntries() {
  return static_cast<int32_t>(CacheOrder.size());
}
int64_t TextCacheByteTotal() {
  return CacheBytes;
}
int64_t TextCacheHitTotal() {
  return CacheHits;
}
