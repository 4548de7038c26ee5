/*
 * Keeps a registry of pictures, strips and sounds whose resource stays empty until their group is
 * loaded. RegisterResourceCatalogue fills it through Add, which also records each entry's position
 * under its name for Get. Before loading, ResetProgress and then CountGroup for the coming groups
 * set the total; LoadGroup turns that total into a marker step and draws one loading frame ahead
 * of each entry's Load. Names and groups are stored in lower case, so the methods that search by
 * them lower-case their argument first.
 */
#include "core/resources.h"

#include "core/clock.h"
#include "core/colour_ramp.h"
#include "core/pack.h"
#include "core/resource_catalogue.h"
#include "core/texts.h"

std::unique_ptr<TResourceManager> Resources;
std::string LoadingCaption;

namespace {

void ReportUnreadable(const std::string& path) {
  PrintLine(StringConcat("Cannot load ", path));
}

// Relies on LoadGroup having selected the large font, since the caption is measured and drawn
// without naming one. It also moves manager.progress on by step, so one call stands for one entry.
void DrawLoadingFrame(TResourceManager& manager, float step) {
  // Positions of the pictures' top-left corners, in whole pixels as the layout gives them.
  constexpr int32_t midX = SCREEN_WIDTH / 2;
  constexpr int32_t midY = SCREEN_HEIGHT / 2;
  const int32_t captionX = midX - MeasureTextWidth(LoadingCaption) / 2;
  auto at = [](const Image& image, int32_t x, int32_t y) {
    DrawImageAt(image, static_cast<float>(x), static_cast<float>(y));
  };
  ClearScreen();
  SetDrawColor(255, 255, 255);
  SetBlendMode(TBlendMode::Alpha);
  SetDrawAlpha(1.0f);
  // The shadow pass comes first: plate and frame shifted 5 pixels right and down, the caption 2,
  // so the full-strength pass below covers all but their edges.
  if (ShadowColour) {
    ShadowColour->Apply();
  } else {
    SetDrawColor(0, 0, 0);
  }
  SetDrawAlpha(0.35f);
  at(LoadingFrameImage, midX - 145, midY + 125);
  at(TitlePlateImage, midX - 205, midY - 145);
  DrawTextAt(LoadingCaption, static_cast<float>(captionX + 2), 602.0f);
  SetDrawColor(255, 255, 255);
  SetDrawAlpha(1.0f);
  at(TitlePlateImage, midX - 210, midY - 150);
  at(LoadingFrameImage, midX - 150, midY + 120);
  // The marker moves in whole steps of 12.2 pixels: a progress of 7.9 is cut to 7 and puts it 85.4
  // pixels right of its start.
  DrawImageAt(
      LoadingBarImage,
      static_cast<float>(midX - 114) + static_cast<float>(TruncToInt(manager.progress)) * 12.2f,
      static_cast<float>(midY + 160));
  manager.progress += step;
  SetDrawColor(255, 255, 255);
  DrawTextAt(LoadingCaption, static_cast<float>(captionX), 600.0f);
  // Wraps once progress reaches 19, not 18, so a counted load that ends at 18, or a rounding error
  // above it, does not throw the marker back to the start.
  if (TruncToInt(manager.progress) > 18) manager.progress = 0.0f;
  if (SiteLogoImage) {
    at(SiteLogoImage, midX - ImageWidthOf(SiteLogoImage) / 2,
       SCREEN_HEIGHT - ImageHeightOf(SiteLogoImage) - 50);
  }
  PresentFrame(-1);
}

}  // namespace

void TImageEntry::Load() {
  StreamPtr stream = OpenResourceStream(path);
  Image image = LoadImageFile(stream, ImageFilteredFlag);
  if (!image) ReportUnreadable(path);
  // Loaded() looks at which alternative is held, not at the pointer, so a null image stored here
  // would pass as loaded. An empty TResource keeps the entry counted as missing.
  resource = image ? TResource(image) : TResource();
}

void TAnimImageEntry::Load() {
  StreamPtr stream = OpenResourceStream(path);
  Image image = LoadImageStrip(stream, cellWidth, cellHeight, 0, frameCount, ImageDefaultFlags);
  if (!image) ReportUnreadable(path);
  resource = image ? TResource(image) : TResource();
}

void TSoundEntry::Load() {
  // A repeated LoadGroup keeps the sound it already has, whereas the image entries read their file
  // again and replace theirs.
  if (Loaded()) return;
  SoundPtr sound = LoadSoundFile(path, loopFlag != 0, name);
  if (!sound) ReportUnreadable(path);
  resource = sound ? TResource(sound) : TResource();
}

// Call this before the first CountGroup of a new load, because the counts add up from one call to
// the next.
void TResourceManager::ResetProgress() {
  total = 0;
  progress = 0.0f;
}

int32_t TResourceManager::GroupSize(std::string_view group) const {
  const std::string key = StringToLowerCase(group);
  int32_t n = 0;
  for (const auto& entry : entries) {
    if (entry->group == key) ++n;
  }
  return n;
}

// Entries already loaded are counted too, which matches LoadGroup: it draws a frame for those as
// well. When several groups are counted, the last caption picked is the one shown.
void TResourceManager::CountGroup(std::string_view group) {
  LoadingCaption = RandomSpeechLine(SPEECH_LOADING);
  total += GroupSize(group);
}

void TResourceManager::Add(std::string_view path, std::string_view name,
                           std::shared_ptr<TResourceEntry> entry, std::string_view group) {
  entry->path = StringToLowerCase(path);
  entry->name = StringToLowerCase(name);
  entry->group = StringToLowerCase(group);
  std::vector<size_t>& same = byName[entry->name];
  for (const size_t i : same) {
    // One loaded entry of this name, in whatever group, is enough to refuse the new one. Unloaded
    // namesakes do not matter, which lets several groups share a name.
    if (entries[i]->Loaded()) {
      DebugLogHook(StringConcat("File already loaded ", entry->path));
      return;
    }
  }
  // The size before the push is the index the new entry is about to get, so this line must stay
  // ahead of the next. The stored indexes hold as long as entries is neither reordered nor erased
  // from.
  same.push_back(entries.size());
  entries.push_back(std::move(entry));
}

// With 36 entries counted the step is 0.5, and the marker has covered its 18 steps after the last
// of them. Progress is not reset here, so groups counted together share one sweep.
void TResourceManager::LoadGroup(std::string_view group, int32_t midHandle) {
  const std::string key = StringToLowerCase(group);
  // Loading after ResetProgress with nothing counted keeps the marker still.
  const float step = total > 0 ? 18.0f / static_cast<float>(total) : 0.0f;
  SetDrawColor(255, 255, 255);
  SelectTextFont(LargeFont);
  for (size_t i = 0; i < entries.size(); ++i) {
    const std::shared_ptr<TResourceEntry> entry = entries[i];
    if (entry->group != key) continue;
    DrawLoadingFrame(*this, step);
    entry->midHandle = midHandle;
    entry->Load();
  }
  SelectTextFont(NormalFont);
}

// Tells of failures only after LoadGroup; before it, the whole group counts as missing.
int32_t TResourceManager::MissingInGroup(std::string_view group) const {
  const std::string key = StringToLowerCase(group);
  int32_t n = 0;
  for (const auto& entry : entries) {
    if (entry->group == key && !entry->Loaded()) ++n;
  }
  return n;
}

// The entries stay registered with their paths, so a later LoadGroup can read them again.
void TResourceManager::UnloadGroup(std::string_view group) {
  const std::string key = StringToLowerCase(group);
  for (const auto& entry : entries) {
    if (entry->group == key) entry->Unload();
  }
}

TResource TResourceManager::Get(std::string_view name) {
  const std::string key = StringToLowerCase(name);
  const auto found = byName.find(key);
  if (found != byName.end()) {
    for (const size_t i : found->second) {
      // If a name stands at positions 4 and 9 and just the group of 9 is loaded, entry 4 is passed
      // over and the resource of 9 is returned.
      if (entries[i]->Loaded()) return entries[i]->resource;
    }
  }
  PrintLine(StringConcat("Not found ", key));
  return {};
}

void TResourceManager::AddImage(std::string_view path, std::string_view name,
                                std::string_view group) {
  Add(path, name, std::make_shared<TImageEntry>(), group);
}

void TResourceManager::AddAnimImage(std::string_view path, std::string_view name, int32_t cellWidth,
                                    int32_t cellHeight, int32_t frameCount,
                                    std::string_view group) {
  auto entry = std::make_shared<TAnimImageEntry>();
  entry->cellWidth = cellWidth;
  entry->cellHeight = cellHeight;
  entry->frameCount = frameCount;
  Add(path, name, std::move(entry), group);
}

void TResourceManager::AddSound(std::string_view path, std::string_view name, int32_t loopFlag,
                                std::string_view group) {
  auto entry = std::make_shared<TSoundEntry>();
  entry->loopFlag = loopFlag;
  Add(path, name, std::move(entry), group);
}

Image TResourceManager::GetImage(std::string_view name) {
  TResource r = Get(name);
  // Null covers both an empty result and a name that holds a sound; in the second case Get has
  // found an entry, so nothing is printed.
  Image* image = std::get_if<Image>(&r);
  return image ? *image : nullptr;
}

SoundPtr TResourceManager::GetSound(std::string_view name) {
  TResource r = Get(name);
  SoundPtr* sound = std::get_if<SoundPtr>(&r);
  return sound ? *sound : nullptr;
}

TResourceManager& CreateResources() {
  if (!Resources) Resources = std::make_unique<TResourceManager>();
  return *Resources;
}

namespace {

void RegisterRow(TResourceManager& manager, const catalogue::TCatalogueRow& row) {
  switch (row.kind) {
    case catalogue::TResourceKind::Image:
      manager.AddImage(row.path, row.name, row.group);
      break;
    case catalogue::TResourceKind::Strip:
      manager.AddAnimImage(row.path, row.name, row.cellWidth, row.cellHeight, row.frameCount,
                           row.group);
      break;
    case catalogue::TResourceKind::Sound:
      manager.AddSound(row.path, row.name, row.loopFlag, row.group);
      break;
  }
}

}  // namespace

// Run this once: Add refuses just the names that are loaded, so a second run before loading would
// register the rows twice.
void RegisterResourceCatalogue() {
  TResourceManager& manager = CreateResources();
  for (const catalogue::TCatalogueRow& row : catalogue::ResourceCatalogue)
    RegisterRow(manager, row);
  for (const catalogue::TCatalogueRow& row : catalogue::IceStrips) RegisterRow(manager, row);
}
