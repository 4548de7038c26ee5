// The resource manager: every image, animation strip and sound effect is registered by name and
// group at start-up without reading a file; whole groups are loaded behind the loading screen
// and unloaded again, and drawing and sound code looks resources up by name when it needs them.
// A name may be registered in several groups (the four tile sets); a look-up finds the first
// loaded entry of that name.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <variant>
#include <vector>

#include "platform/platform.h"

using TResource = std::variant<std::monostate, Image, SoundPtr>;

class TResourceEntry {
 public:
  virtual ~TResourceEntry() = default;
  virtual void Load() {}
  virtual void Unload() { resource = std::monostate{}; }
  bool Loaded() const { return !std::holds_alternative<std::monostate>(resource); }

  TResource resource;
  std::string path;
  std::string name;
  std::string group;
  int32_t midHandle = 0;
};

class TImageEntry : public TResourceEntry {
 public:
  // Always reads anew, from a loose file or the media pack, filtered.
  void Load() override;
};

class TAnimImageEntry : public TResourceEntry {
 public:
  void Load() override;
  int32_t cellWidth = 0;
  int32_t cellHeight = 0;
  int32_t frameCount = 0;
};

class TSoundEntry : public TResourceEntry {
 public:
  // Only while not loaded; from the loose file only.
  void Load() override;
  int32_t loopFlag = 0;
};

// LoadGroup's second argument: whether the caller loads the group with its handles centred
// (by SetAutoCenterHandle around the call). Each entry keeps it; no loader reads it.
inline constexpr int32_t HandlesAtCorner = 0;
inline constexpr int32_t HandlesCentred = 1;

class TResourceManager {
 public:
  virtual ~TResourceManager() = default;

  virtual void ResetProgress();
  // Picks a new loading caption and adds the group's entries to the count the marker sweeps.
  virtual void CountGroup(std::string_view group);
  // Refused, with a debug-log line, while an entry of that name is loaded.
  virtual void Add(std::string_view path, std::string_view name,
                   std::shared_ptr<TResourceEntry> entry, std::string_view group);
  // Loads every entry of the group in registration order, one loading-screen frame each.
  // midHandle: HandlesAtCorner or HandlesCentred.
  virtual void LoadGroup(std::string_view group, int32_t midHandle);
  virtual void UnloadGroup(std::string_view group);
  // The resource of the first loaded entry of that name; prints "Not found " + name otherwise.
  virtual TResource Get(std::string_view name);
  virtual void AddImage(std::string_view path, std::string_view name, std::string_view group);
  virtual void AddAnimImage(std::string_view path, std::string_view name, int32_t cellWidth,
                            int32_t cellHeight, int32_t frameCount, std::string_view group);
  // Null when missing or not an image.
  virtual Image GetImage(std::string_view name);
  virtual void AddSound(std::string_view path, std::string_view name, int32_t loopFlag,
                        std::string_view group);
  virtual SoundPtr GetSound(std::string_view name);

  // Entries of the group, loaded or not.
  int32_t GroupSize(std::string_view group) const;
  // Entries of the group that did not load.
  int32_t MissingInGroup(std::string_view group) const;
  const std::vector<std::shared_ptr<TResourceEntry>>& Entries() const { return entries; }

  std::vector<std::shared_ptr<TResourceEntry>> entries;
  float progress = 0.0f;
  int32_t total = 0;

 private:
  // Entry positions by lower-cased name, in registration order, so a look-up does not walk
  // every entry.
  std::unordered_map<std::string, std::vector<size_t>> byName;
};

extern std::unique_ptr<TResourceManager> Resources;
extern std::string LoadingCaption;

// Printed once at start-up when the menu's pictures cannot be loaded: without them the menu is
// a black screen, so the player learns what is wrong and how to mend it.
inline constexpr const char* DamagedGameDataMessage =
    "The game's data is damaged: the menu's pictures cannot be loaded from media/media.pak. "
    "Run ./run.sh in the game's source folder to build the data again.";

// Makes Resources when there is none.
TResourceManager& CreateResources();
// Registers every row of the resource catalogue with Resources, in its order.
void RegisterResourceCatalogue();
