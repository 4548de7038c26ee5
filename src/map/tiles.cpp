/*
 * Implements the terrain of the map: how each kind of tile draws itself, what it costs the path
 * finder, whether shots and units may enter, and what a hit does to it. MakeTileForCode turns a
 * level code into a tile, whose constructor sets its kind and picture. The base class answers for
 * whatever a kind does not override. Brick and radar lose hit points and set off their own
 * destruction effects, while ground and net pass a hit on to the unit standing there.
 */
#include "map/map.h"
#include "map/map_core.h"
#include "map/map_links.h"
#include "platform/util.h"

TTile::~TTile() {
  occupant.reset();
  light.reset();
}

void TTile::Draw(int32_t px, int32_t py) {}
int32_t TTile::ShotPassable() {
  return 0;
}
int32_t TTile::DrivePassable() {
  return 0;
}
void TTile::SetCost(int32_t newCost) {
  cost = newCost;
}
// The default ignores the hit. Overrides return 1 when the hit destroys the tile, leaving its
// removal from the map to the caller, and 0 otherwise.
int32_t TTile::Hit(int32_t px, int32_t py, int32_t amount) {
  return 0;
}
float TTile::SpeedModifier() {
  return 0.0f;
}

void TTile::DrawShadow(int32_t px, int32_t py, const Image& shadowImage, float alpha, float scale,
                       int32_t offset) {
  ApplyMapColour(TMapColour::Shadow);
  SetDrawAlpha(alpha);
  SetDrawScale(scale, scale);
  DrawImageAt(shadowImage, static_cast<float>(px + offset), static_cast<float>(py + offset), 0);
  // The picture is drawn right after its shadow and relies on finding ambient colour, scale 1 and
  // alpha 1 again.
  ApplyMapColour(TMapColour::Ambient);
  SetDrawScale(1, 1);
  SetDrawAlpha(1);
}

namespace {

// Ground, ice, swamp and net: free while nobody stands in the cell; a hit goes to the occupant.
int32_t FreeOfUnits(const TTile& tile) {
  return tile.occupant ? 0 : 1;
}

int32_t PassHitToOccupant(const TTile& tile) {
  if (tile.occupant) tile.occupant->OnTileHit();
  return 0;
}

}  // namespace

TGroundTile::TGroundTile() {
  kind = TileKindGround;
  cost = 15;
}
int32_t TGroundTile::ShotPassable() {
  return FreeOfUnits(*this);
}
int32_t TGroundTile::DrivePassable() {
  return FreeOfUnits(*this);
}
int32_t TGroundTile::Hit(int32_t px, int32_t py, int32_t amount) {
  return PassHitToOccupant(*this);
}

TIceTile::TIceTile() {
  kind = TileKindIce;
  cost = 10;
  hasEdgeVariants = 1;
  lightShadow = 1;
  image = MapImage("Ice");
}
void TIceTile::Draw(int32_t px, int32_t py) {
  DrawImageAt(image, static_cast<float>(px), static_cast<float>(py), edgeMask);
}
float TIceTile::SpeedModifier() {
  return 2.0f;
}

TSwampTile::TSwampTile() {
  kind = TileKindSwamp;
  cost = 30;
  hasEdgeVariants = 1;
  image = MapImage("Boloto");
}
void TSwampTile::Draw(int32_t px, int32_t py) {
  DrawImageAt(image, static_cast<float>(px), static_cast<float>(py), edgeMask);
}
float TSwampTile::SpeedModifier() {
  // Swamp with edgeMask 0 leaves the speed alone; with any other mask it returns -1.
  return edgeMask != 0 ? -1.0f : 0.0f;
}

TBrickTile::TBrickTile() {
  kind = TileKindBrick;
  // LinkNodes copies this cost: going by cost alone, six ground cells (90) beat one brick (100),
  // but seven (105) do not.
  cost = 100;
  topLayer = 1;
  bool variants = CurrentTileSet == 2 || CurrentTileSet == 4;
  // The random number is drawn just for the sets with a second picture, because && stops early.
  image = MapImage(variants && RandomIntRange(0, 1) == 0 ? "Brick_" : "Brick");
}

void TBrickTile::Draw(int32_t px, int32_t py) {
  DrawShadow(px, py, MapImage("rect"), 0.6f, 1.2f, 0);
  DrawImageAt(image, static_cast<float>(px), static_cast<float>(py), 0);
}

int32_t TBrickTile::Hit(int32_t px, int32_t py, int32_t amount) {
  // px and py are the cell's top left corner; the effects are placed at its centre.
  int32_t x = px + 24, y = py + 24;
  hitPoints -= amount;
  // A brick at 25 hit for 15 is left with 10, takes the damaged picture and returns 0. Another 10
  // brings it to 0 and the code below blows it up.
  if (hitPoints <= 10) {
    bool variants = CurrentTileSet >= 2 && CurrentTileSet <= 4;
    image = MapImage(variants && RandomIntRange(0, 1) == 0 ? "Brick2_" : "Brick2");
  }
  if (hitPoints > 0) return 0;
  bool live = TimeStopActive != 0;
  if (live) {
    SpawnLiveBrickDebris(x, y);
  } else {
    SpawnBrickDebris(x, y);
  }
  // The frozen rings stand still in a time stop; the live ones keep running.
  auto ring = live ? SpawnHitRing : SpawnExplosionRing;
  const float fx = static_cast<float>(x), fy = static_cast<float>(y);
  ring(fx, fy, 0.12f, RandomIntRange(500, 600), 30, 10.0f, FireRamp, 1, 0, 0, 0, nullptr, 2);
  ring(fx, fy, 0.08f, RandomIntRange(600, 700), 20, 8.0f, FireRamp, 0, 1, 0, 0, nullptr, 2);
  if (live) {
    StartScreenShake(5, 300);
  } else {
    StartScreenShake(4, 200);
  }
  MapPlaySound("Explode1", 0);
  // A density of 0.5 turns 60000 into 30000.
  SpawnFadeSprite(x, y, "Brick3", TruncToInt(60000.0f * ParticleDensity), RandomIntRange(0, 359),
                  1.0f);
  return 1;
}

TBlockTile::TBlockTile() {
  kind = TileKindBlock;
  cost = ImpassableCost;
  topLayer = 1;
  image = MapImage("Block");
}

void TBlockTile::Draw(int32_t px, int32_t py) {
  if (hidden) return;
  // Sets 3 and 4 cast the block's own shape shifted by 5 pixels; the others get an enlarged,
  // unshifted rectangle.
  if (CurrentTileSet == 3 || CurrentTileSet == 4) {
    DrawShadow(px, py, image, 0.35f, 1.0f, 5);
  } else {
    DrawShadow(px, py, MapImage("rect"), 0.6f, 1.2f, 0);
  }
  DrawImageAt(image, static_cast<float>(px), static_cast<float>(py), 0);
}

TNetTile::TNetTile() {
  kind = TileKindNet;
  topLayer = 1;
  image = MapImage("web");
}
void TNetTile::Draw(int32_t px, int32_t py) {
  // The net's shadow falls twice as far: (px + 5, py + 5) plus the offset 5.
  DrawShadow(px + 5, py + 5, image, 0.35f, 1.0f, 5);
  DrawImageAt(image, static_cast<float>(px), static_cast<float>(py), 0);
}
int32_t TNetTile::ShotPassable() {
  return FreeOfUnits(*this);
}
int32_t TNetTile::DrivePassable() {
  return FreeOfUnits(*this);
}
int32_t TNetTile::Hit(int32_t px, int32_t py, int32_t amount) {
  return PassHitToOccupant(*this);
}

THedgehogTile::THedgehogTile() {
  kind = TileKindHedgehog;
  topLayer = 1;
  image = MapImage("egik");
}
void THedgehogTile::Draw(int32_t px, int32_t py) {
  if (hidden) return;
  DrawShadow(px, py, image, 0.35f, 1.0f, 5);
  DrawImageAt(image, static_cast<float>(px), static_cast<float>(py), 0);
}
int32_t THedgehogTile::ShotPassable() {
  return 1;
}

TWaterTile::TWaterTile() {
  kind = TileKindWater;
  cost = ImpassableCost;
  hasEdgeVariants = 1;
  image = MapImage("Water");
}

void TWaterTile::Draw(int32_t px, int32_t py) {
  if (TimeStopActive == 0) {
    int32_t now = MapGameMillisecs();
    // A long gap advances a single step, since lastStepTime jumps to now instead of catching up.
    if (now > lastStepTime + stepMs) {
      step += 1;
      if (step >= stepCount) step = 0;
      lastStepTime = now;
    }
  }
  // Frames come in groups of 16, indexed by edge mask: step 2 with mask 5 is frame 2 * 16 + 5 =
  // 37.
  DrawImageAt(image, static_cast<float>(px), static_cast<float>(py), step * 16 + edgeMask);
}
int32_t TWaterTile::ShotPassable() {
  return 1;
}
int32_t TWaterTile::DrivePassable() {
  // Units may enter water with edgeMask 0, yet its impassable cost still keeps FindPath from
  // routing through it.
  return edgeMask == 0 ? 1 : 0;
}

TRadarTile::TRadarTile() {
  kind = TileKindRadar;
  // Cost 0 is below ImpassableCost, so FindPath accepts a radar cell as a goal.
  cost = 0;
  topLayer = 1;
  image = MapImage("Radar");
  markerImage = MapImage("Circle");
  // The marker is drawn at the cell centre, like the unit markers that share the image.
  CenterImageHandle(markerImage);
  light = std::make_shared<TGlow>();
}

// Unlike the base version it draws the current frame, so the shadow matches the animated picture.
void TRadarTile::DrawShadow(int32_t px, int32_t py, const Image& shadowImage, float alpha,
                            float scale, int32_t offset) {
  SetBlendMode(TBlendMode::Alpha);
  ApplyMapColour(TMapColour::Shadow);
  SetDrawAlpha(alpha);
  SetDrawScale(scale, scale);
  DrawImageAt(shadowImage, static_cast<float>(px + offset), static_cast<float>(py + offset), frame);
  ApplyMapColour(TMapColour::Ambient);
  SetDrawScale(1, 1);
  SetDrawAlpha(1);
}

void TRadarTile::Draw(int32_t px, int32_t py) {
  int32_t now = MapGameMillisecs();
  // Unlike water, this animation does not test TimeStopActive.
  if (now > lastFrameTime + frameMs) {
    frame += 1;
    lastFrameTime = now;
  }
  light->InitFixed(px + 24, py + 24, RadarLightColour, 1.0f);
  // Wrapped before the draws below, which use frame as an index.
  if (frame > lastFrame) frame = 0;
  DrawShadow(px, py, image, 0.35f, 1.0f, 5);
  if (ChapterNumber == 1 && LevelNumber == 1) {
    SetBlendMode(TBlendMode::Alpha);
    SetDrawAlpha(0.6f);
    DrawImageAt(markerImage, static_cast<float>(px + 24), static_cast<float>(py + 24), 0);
    SetDrawAlpha(1);
    SetDrawScale(1, 1);
  }
  ApplyMapColour(TMapColour::White);
  DrawImageAt(image, static_cast<float>(px), static_cast<float>(py), frame);
  light->Draw(0.4f);
}

int32_t TRadarTile::Hit(int32_t px, int32_t py, int32_t amount) {
  int32_t x = px + 24, y = py + 24;
  hitPoints -= amount;
  if (hitPoints > 0) return 0;
  float fx = static_cast<float>(x), fy = static_cast<float>(y);
  SpawnLiveWreckDebris(x, y);
  SpawnHitRing(fx, fy, 0.1f, 700, 30, 10.0f, FireRamp, 1, 0, 1, 0, nullptr, 1);
  SpawnHitRing(fx, fy, 0.02f, 1100, 50, 7.0f, FireRamp, 0, 1, 1, 0, nullptr, 1);
  SpawnLiveFireball(fx, fy, 4, 4.0f, 0, FireballColour, 2);
  SpawnLiveFireball(fx, fy, 3, 3.0f, 0, FireballColour, 1);
  StartScreenShake(7, 500);
  MapPlaySound("Explode2", 0.5f);
  const char* crater = RandomIntRange(0, 1) == 0 ? "voronka" : "voronka2";
  SpawnFadeSprite(x, y, crater, TruncToInt(180000.0f * ParticleDensity), RandomIntRange(0, 43),
                  1.0f);
  // Draw uses light without testing it, so a radar whose Hit returned 1 must leave the map before
  // the next draw.
  light.reset();
  if (CurrentMap) CurrentMap->radarDestroyed = 1;
  return 1;
}

// The caller owns the new tile. A code that is not listed becomes ground, so the result is not
// null.
std::unique_ptr<TTile> MakeTileForCode(uint8_t code) {
  switch (code) {
    case mapfile::CodeBrick:
      return std::make_unique<TBrickTile>();
    case mapfile::CodeBlock:
      return std::make_unique<TBlockTile>();
    case mapfile::CodeRadar:
      return std::make_unique<TRadarTile>();
    case mapfile::CodeWater:
      return std::make_unique<TWaterTile>();
    case mapfile::CodeIce:
      return std::make_unique<TIceTile>();
    case mapfile::CodeSwamp:
      return std::make_unique<TSwampTile>();
    case mapfile::CodeNet:
      return std::make_unique<TNetTile>();
    case mapfile::CodeHedgehog:
      return std::make_unique<THedgehogTile>();
    default:
      return std::make_unique<TGroundTile>();
  }
}
