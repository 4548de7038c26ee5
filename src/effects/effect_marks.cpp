#include "effects/effect_internal.h"

ObjectList<TFadeSprite> FadeSpriteList;
ObjectList<TDecal> DecalList;
ObjectList<TTrackMark> TrackMarkList;

void TFadeSprite::Init(int32_t px, int32_t py, const std::string& imageName, int32_t duration,
                       int32_t angle, float spriteScale) {
  x = px, y = py;
  durationMs = duration;
  rotation = angle;
  scale = spriteScale;
  image = CentredImage(imageName);
  start = GameMillisecs();
}

// The blend mode is the ground pass's alpha blending.
void TFadeSprite::Draw() {
  const int32_t now = GameMillisecs();
  ApplyColour(AmbientColour);
  SetDrawAlpha(FadeAlpha(now - start, durationMs));
  SetDrawScale(scale, scale);
  SetDrawRotation(static_cast<float>(rotation));
  DrawImageAt(image, static_cast<float>(x), static_cast<float>(y), 0);
  if (start + durationMs < now) dead = 1;
  SetDrawRotation(0.0f);
  SetDrawAlpha(1.0f);
  SetDrawScale(1.0f, 1.0f);
}

void SpawnFadeSprite(int32_t x, int32_t y, const std::string& imageName, int32_t durationMs,
                     int32_t rotation, float scale) {
  auto sprite = std::make_shared<TFadeSprite>();
  sprite->Init(x, y, imageName, durationMs, rotation, scale);
  FadeSpriteList.Append(sprite);
}

void UpdateFadeSprites() {
  for (const auto& sprite : FadeSpriteList) {
    sprite->Draw();
    if (sprite->dead != 0) FadeSpriteList.Remove(sprite.get());
  }
  UpdateMines();
}

void TDecal::Init(const std::string& imageName, int32_t px, int32_t py) {
  image = CentredImage(imageName);
  rotation = RandomIntRange(0, 359);
  x = px, y = py;
}

// Drawn in the colour the ground pass has applied.
void TDecal::Draw() {
  SetBlendMode(TBlendMode::Alpha);
  SetDrawRotation(static_cast<float>(rotation));
  DrawImageAt(image, static_cast<float>(x), static_cast<float>(y), 0);
  SetDrawRotation(0.0f);
}

void SpawnDecal(const std::string& imageName, int32_t x, int32_t y) {
  auto decal = std::make_shared<TDecal>();
  decal->Init(imageName, x, y);
  DecalList.Append(decal);
}

void DrawDecals() {
  for (const auto& decal : DecalList) decal->Draw();
}

namespace {

// Every mark the unit lays, drawn or not, uses up one of its bloody ones.
bool TakeBloodyTrack(TUnit& unit) {
  if (unit.bloodTracks <= 0) return false;
  --unit.bloodTracks;
  return true;
}

}  // namespace

void TTrackMark::Init(const std::shared_ptr<TUnit>& unit, int32_t duration) {
  if (unit) {
    x = DrawnCentreX(*unit);
    y = DrawnCentreY(*unit);
    angle = TruncToInt(unit->angle);
    if (TakeBloodyTrack(*unit)) bloody = 1;
  }
  start = GameMillisecs();
  durationMs = duration;
  image = CentredImage("Track");
}

void TTrackMark::Draw() {
  const int32_t now = GameMillisecs();
  SetBlendMode(TBlendMode::Light);
  ApplyColour(bloody == 1 ? BloodyTrackColour : TrackColour);
  SetDrawRotation(static_cast<float>(angle));
  SetDrawAlpha(FadeAlpha(now - start, durationMs));
  DrawImageAt(image, x, y, 0);
  SetDrawRotation(0.0f);
  SetDrawScale(1.0f, 1.0f);
  SetDrawAlpha(1.0f);
  if (now > start + durationMs) dead = 1;
}

void SpawnTrackMark(const std::shared_ptr<TUnit>& unit, int32_t ms) {
  const int32_t life = TruncToInt(static_cast<float>(ms) * ParticleDensity);
  // With the effects detail at 0 there are no marks: a life of 0 would have no fade to draw. The
  // blood is still used up, so raising the detail later does not paint old blood.
  if (life <= 0) {
    if (unit) TakeBloodyTrack(*unit);
    return;
  }
  auto mark = std::make_shared<TTrackMark>();
  mark->Init(unit, life);
  TrackMarkList.Append(mark);
}

void UpdateTrackMarks() {
  for (const auto& mark : TrackMarkList) {
    mark->Draw();
    if (mark->dead != 0) TrackMarkList.Remove(mark.get());
  }
}
