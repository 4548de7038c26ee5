/*
 * Flies the bonus bomber and its falling bombs, and runs the update and clear-up passes over the
 * two airborne lists. SpawnBonusBomber puts a bomber into AircraftList; its Update drops bombs
 * through SpawnBomb into BombAndCrateList, and a bomb then times itself through Impact and
 * DamagePass until done is set and AirPass removes it. LiveBombCount links the two, since the
 * serial it hands a bomb decides which falls and ordinary blasts are heard. A bomb needs both Init
 * and SetPosition before its first Update, because SetPosition starts its clock.
 */
#include "effects/aircraft.h"

#include "effects/effect_internal.h"
#include "effects/helicopter.h"
#include "units/units.h"

ObjectList<TAirborne> BombAndCrateList;
ObjectList<TAirborne> AircraftList;
int32_t LiveBombCount = 0;

namespace aircraft {

// Copies are drawn in the order given, so a later one lies over an earlier one. With a step of (7,
// 0), a copy of 3 steps lands 21 px to the left of x.
void DrawFadingCopies(const Image& image, int32_t frame, float x, float y, float stepX, float stepY,
                      std::span<const TCopy> copies) {
  for (const TCopy& copy : copies) {
    SetDrawAlpha(copy.alpha);
    DrawImageAt(image, x - copy.steps * stepX, y - copy.steps * stepY, frame);
  }
  SetDrawAlpha(1.0f);
}

// Both ranges include the edge itself: size 1024 with range 256 gives -256..0 or 1024..1280.
int32_t OffScreenStart(int32_t size, int32_t range) {
  if (RandomIntRange(1, 2) == 1) return RandomIntRange(-range, 0);
  return RandomIntRange(size, size + range);
}

}  // namespace aircraft

namespace {

// The bomb of this serial sounds: the first of every four alive at once.
bool FirstOfFour(int32_t count) {
  // Counts 1, 5 and 9 pass, as (5 + 3) % 4 is 0; counts 2, 3 and 4 leave 1, 2 and 3.
  return (count + 3) % 4 == 0;
}

}  // namespace

// Bomber.

void SpawnBonusBomber(int32_t delayMs, int32_t bombCount, int32_t nukeFlag) {
  auto bomber = std::make_shared<TBonusBomber>();
  bomber->Init(delayMs, bombCount, nukeFlag);
  AircraftList.Append(bomber);
}

void TBonusBomber::Init(int32_t delay, int32_t count, int32_t nuke) {
  PlaySound("bomber_snd", 0);
  image = CentredImage("BonusBomber");
  delayMs = delay;
  bombCount = count;
  nukeFlag = nuke;
  bombIntervalMs = BombIntervalMs;
  speed = BomberSpeed;
  startX = x = aircraft::OffScreenStart(SCREEN_WIDTH, SCREEN_WIDTH / 4);
  startY = y = aircraft::OffScreenStart(SCREEN_HEIGHT, SCREEN_HEIGHT / 4);
  const float toCentre = Atan2Degrees(static_cast<float>(ScreenCentreY - startY),
                                      static_cast<float>(ScreenCentreX - startX));
  // The course is rolled once and kept, within about 10 degrees of the line to the centre:
  // toCentre 37.6 gives a whole heading from 27 to 47.
  heading = RandomIntRange(TruncToInt(toCentre - 10), TruncToInt(toCentre + 10));
  startTime = GameMillisecs();
}

void TBonusBomber::Release() {
  const int32_t now = GameMillisecs();
  // dropping latches, so a time stop that moves startTime later cannot close the release again.
  // For a strike of (500, 5, 0) the first bomb goes once 500 ms have passed, and the fifth at
  // least 4 * 450 = 1800 ms after the first.
  if (now > startTime + delayMs) dropping = 1;
  if (dropping == 0 || now <= lastBombTime + bombIntervalMs || bombsDropped >= bombCount) return;
  SpawnBomb(x, y, BombFallMs, BombRadius, BombDamage, FireRamp, heading, BombDriftSpeed, nukeFlag);
  // Read after SpawnBomb, the count already includes the new bomb and equals its serial, so an
  // ordinary bomb that whistles is also one that is heard exploding.
  if (FirstOfFour(LiveBombCount)) PlaySound("bomb_fall", -0.2f);
  ++bombsDropped;
  lastBombTime = GameMillisecs();
}

void TBonusBomber::Update() {
  // A stopped bomber is still drawn but neither moves, drops nor smokes. Restarting startTime here
  // means that a bomber which has not begun dropping waits its full delay after the stop.
  if (TimeStopActive != 0) {
    startTime = GameMillisecs();
  } else {
    if (gone != 0) return;
    Release();
    if (Distance(static_cast<float>(x), static_cast<float>(y), static_cast<float>(startX),
                 static_cast<float>(startY)) > AircraftLeaveDistance)
      gone = 1;
    // The position is kept in whole pixels and loses its fraction on each update: at heading 45
    // the step is about 4.95, so x goes from 100 to 104. Summing steps in floats would change the
    // flight path.
    x = TruncToInt(static_cast<float>(x) +
                   CosDegrees(static_cast<float>(heading)) * static_cast<float>(speed));
    y = TruncToInt(static_cast<float>(y) +
                   SinDegrees(static_cast<float>(heading)) * static_cast<float>(speed));
  }
  if (gone != 0) return;
  Draw();
  if (TimeStopActive == 0 && lastSmokeTime + 50 < GameMillisecs()) MakeEngineSmoke();
  SetDrawRotation(0);
}

void TBonusBomber::Draw() {
  const float fx = static_cast<float>(x), fy = static_cast<float>(y);
  SetBlendMode(TBlendMode::Alpha);
  ApplyColour(ShadowColour);
  // The picture is unturned at heading 90, straight down the screen, hence the 90 degrees taken
  // off. The shadow goes first so that the copies and the aircraft cover it.
  SetDrawRotation(static_cast<float>(heading - 90));
  SetDrawScale(0.4f, 0.4f);
  SetDrawAlpha(0.35f);
  DrawImageAt(image, fx + 50, fy + 40);
  ApplyColour(WhiteColour);
  SetDrawScale(0.8f, 0.8f);
  if (TimeStopActive != 0) {
    const float h = static_cast<float>(heading);
    aircraft::DrawFadingCopies(image, 0, fx, fy, CosDegrees(h) * static_cast<float>(speed),
                               SinDegrees(h) * static_cast<float>(speed),
                               {{1.5f, 0.4f}, {3, 0.3f}, {4, 0.2f}});
  }
  SetDrawAlpha(1.0f);
  DrawImageAt(image, fx, fy);
  SetDrawScale(1.0f, 1.0f);
  ApplyColour(AmbientColour);
}

// Four puffs across the wings, 10 px behind the centre, drifting back along the flight line.
void TBonusBomber::MakeEngineSmoke() {
  // (c, s) points along the flight and (s, -c) across it. At heading 0 the puffs start at x - 10,
  // at y - 70, y + 20, y - 20 and y + 70, and drift by (-2, 0).
  const float c = CosDegrees(static_cast<float>(heading));
  const float s = SinDegrees(static_cast<float>(heading));
  const float bx = static_cast<float>(x) - 10 * c, by = static_cast<float>(y) - 10 * s;
  for (const float across : {70.0f, -20.0f, 20.0f, -70.0f})
    SpawnSmoke(bx + across * s, by - across * c, 1.3f, -0.005f, -2 * c, -2 * s, 2000,
               EngineSmokeRamp, 0, 1, 0);
  lastSmokeTime = GameMillisecs();
}

// Bomb.

TBomb::TBomb() {
  // The serial is the count at birth, not a unique number: if one of two bombs goes, the next bomb
  // is again number 2.
  serial = ++LiveBombCount;
}

TBomb::~TBomb() {
  --LiveBombCount;
}

void SpawnBomb(int32_t x, int32_t y, int32_t fallMs, int32_t radius, int32_t damage,
               const ColourRampPtr& colour, int32_t angle, int32_t speed, int32_t nukeFlag) {
  auto bomb = std::make_shared<TBomb>();
  bomb->Init(fallMs, radius, damage, colour, angle, speed, nukeFlag);
  bomb->SetPosition(x, y);
  BombAndCrateList.Append(bomb);
}

void TBomb::Init(int32_t fallMs, int32_t blastRadius, int32_t blastDamage,
                 const ColourRampPtr& ringColour, int32_t driftAngle, int32_t driftSpeed,
                 int32_t nuke) {
  image = CentredImage("Bomb");
  frameCount = 10;
  frameMs = 100;
  // The 500 ms on top is the gap between impact and damage: a fallMs of 3000 makes fall 3500, with
  // Impact due after 3000 ms and DamagePass after 3500.
  fall = static_cast<float>(fallMs) + 500;
  radius = blastRadius;
  damage = blastDamage;
  colour = ringColour;
  angle = driftAngle;
  speed = driftSpeed;
  nukeFlag = nuke;
}

void TBomb::SetPosition(int32_t px, int32_t py) {
  x = static_cast<float>(px);
  y = static_cast<float>(py);
  start = createdAt = static_cast<float>(GameMillisecs());
}

int32_t TBomb::IsBrickAt(int32_t col, int32_t row) {
  // No map or no tile counts as no brick, which also lets the impact code use CurrentMap without a
  // null test once this has returned 1.
  const TTile* tile = CurrentMap ? CurrentMap->TileAt(col, row) : nullptr;
  return tile && tile->kind == TileKindBrick ? 1 : 0;
}

int32_t TBomb::CanCraterAt(int32_t col, int32_t row) {
  const TTile* tile = CurrentMap ? CurrentMap->TileAt(col, row) : nullptr;
  if (!tile) return 0;
  return tile->kind != TileKindBrick && tile->kind != TileKindWater && tile->kind != TileKindBlock
             ? 1
             : 0;
}

void TBomb::Update() {
  // Moving start along with the clock freezes the bomb's age. Released at 1000 and stopped at
  // 2000, a bomb has start 1600 when the clock reads 2600, so its age stays 1000 ms.
  if (TimeStopActive != 0) {
    // Only the stop in progress comes off the bomb's age: the shift starts again from the release
    // time, so an earlier stop's shift is not kept.
    start = createdAt + static_cast<float>(GameMillisecs() - TimeStopStart);
    lastFrameTime = GameMillisecs();
  } else {
    if (static_cast<float>(GameMillisecs()) > start + fall - 500 && exploded == 0) Impact();
    // The drift goes on between impact and damage, when the bomb is no longer drawn, so DamagePass
    // measures from a point further along than the crater.
    x += CosDegrees(static_cast<float>(angle)) * static_cast<float>(speed);
    y += SinDegrees(static_cast<float>(angle)) * static_cast<float>(speed);
    scale -= 0.007f;
    if (GameMillisecs() > lastFrameTime + frameMs) {
      ++frame;
      lastFrameTime = GameMillisecs();
      if (frame > frameCount) frame = 0;
    }
    if (done == 0 && static_cast<float>(GameMillisecs()) > start + fall) {
      DamagePass();
      return;
    }
  }
  // From impact on, the blast effects stand in for the bomb's picture.
  if (done != 0 || exploded != 0) return;
  Draw();
}

namespace {

struct TCell {
  int32_t dc, dr;
};
constexpr TCell PlusCells[] = {{0, 0}, {1, 0}, {-1, 0}, {0, 1}, {0, -1}};
constexpr TCell BlockCells[] = {{0, 0},   {1, 0}, {-1, 0}, {0, 1}, {0, -1},
                                {-1, -1}, {1, 1}, {-1, 1}, {1, -1}};

}  // namespace

void TBomb::Impact() {
  // Tiles are 48 px wide and high: a bomb at (500, 300) strikes column 10, row 6.
  const int32_t col = TruncToInt(x / 48);
  const int32_t row = TruncToInt(y / 48);
  if (nukeFlag != 0)
    ImpactNuke(col, row);
  else
    ImpactOrdinary(col, row);
  // Update tests this flag, so the walls are hit and the blast is spawned once per bomb although
  // the due time stays passed.
  exploded = 1;
}

void TBomb::ImpactOrdinary(int32_t col, int32_t row) {
  for (const TCell& cell : PlusCells)
    if (IsBrickAt(col + cell.dc, row + cell.dr) == 1)
      CurrentMap->HitTile(col + cell.dc, row + cell.dr, 10);
  // Tested after the wall hits, so the ground is judged as HitTile left it.
  if (CanCraterAt(col, row) == 1) {
    const char* crater = RandomIntRange(0, 1) == 0 ? "voronka" : "voronka2";
    SpawnFadeSprite(TruncToInt(x), TruncToInt(y), crater, TruncToInt(180000 * ParticleDensity),
                    RandomIntRange(0, 43), 1.0f);
  }
  SpawnExplosionRing(x, y, 0.7f, 600, 10, 10.0f, colour, 1, 0, 1, 0, nullptr, 0);
  SpawnExplosionRing(x, y, 0.12f, 900, 30, 9.0f, FireRamp, 0, 1, 1, 0, nullptr, 0);
  SpawnSparkDebris(TruncToInt(x), TruncToInt(y));
  SpawnFireball(x, y, 4, 4.0f, 0, FireballColour, 2);
  SpawnFireball(x, y, 3, 3.0f, 0, FireballColour, 1);
  StartScreenShake(7, 500);
  if (FirstOfFour(serial)) PlaySound("Explode2", 0);
}

void TBomb::ImpactNuke(int32_t col, int32_t row) {
  // The nuke strikes the full three by three block at twice the ordinary strength, and its burn
  // mark is laid whatever the tile is.
  for (const TCell& cell : BlockCells)
    if (IsBrickAt(col + cell.dc, row + cell.dr) == 1)
      CurrentMap->HitTile(col + cell.dc, row + cell.dr, 20);
  SpawnFadeSprite(TruncToInt(x), TruncToInt(y), "nukeexp", TruncToInt(180000 * ParticleDensity),
                  RandomIntRange(0, 43), 1.0f);
  const int32_t puffs = RandomIntRange(7, 14);
  for (int32_t i = 0; i < puffs; ++i) {
    const float px =
        static_cast<float>(TruncToInt(x + static_cast<float>(RandomIntRange(-30, 30))));
    const float py =
        static_cast<float>(TruncToInt(y + static_cast<float>(RandomIntRange(-30, 30))));
    const float puffScale = RandomRealRange(0.5f, 0.9f);
    const float growth = RandomRealRange(0.01f, 0.02f);
    // A third of a pixel a frame outward from the centre; straight down from the centre itself.
    const float away = Distance(x, y, px, py);
    const float dx = away > 0 ? (px - x) / away / 3 : 0.0f;
    const float dy = away > 0 ? (py - y) / away / 3 : 1.0f / 3;
    SpawnSmoke(px, py, puffScale, growth, dx, dy, RandomIntRange(7000, 25000), NukeSmokeRamp, 1, 0,
               1);
  }
  SpawnNukeBlast(x, y, 0.2f, 2000);
  PlaySound("Explode2", 0);
}

void TBomb::DamagePass() {
  // A radius of 300 reaches 600 for a nuke; a unit exactly at the limit is still hit.
  const float reach = static_cast<float>(nukeFlag != 0 ? 2 * radius : radius);
  for (const auto& unit : UnitList) {
    if (Distance(unit->x, unit->y, x, y) > reach || unit->shielded != 0) continue;
    SpawnExplosionRing(unit->x - 24, unit->y - 24, 0.12f, 300, 10, 10.0f, colour, 0, 1, 0, 0,
                       nullptr, 0);
    const bool player = unit == Player1Tank || unit == Player2Tank;
    // A nuke spares no player: damage 5 becomes 20 for everyone in reach. An ordinary bomb costs a
    // player 5 / 2 = 2 in whole numbers and other units 5.
    if (nukeFlag != 0)
      unit->TakeDamage(4 * damage);
    else
      unit->TakeDamage(player ? damage / 2 : damage);
  }
  // Lets AirPass take the bomb off the list right after this update.
  done = 1;
}

void TBomb::Draw() {
  const float now = static_cast<float>(GameMillisecs());
  // The shadow closes in as the bomb nears the ground: with fall 3500 its offset is 35 + 5 = 40 px
  // at release and 10 px at impact.
  const float r = (start + fall - now) / 100;
  // The shadow grows from nothing as the bomb comes down.
  const float s = fall > 0 ? scale * (now - start) / fall : scale;
  const float a = static_cast<float>(angle);
  SetBlendMode(TBlendMode::Alpha);
  ApplyColour(ShadowColour);
  SetDrawScale(s, s);
  SetDrawRotation(a);
  SetDrawAlpha(0.4f);
  DrawImageAt(image, x + r + 5, y + r + 5, frame);
  ApplyColour(AmbientColour);
  SetDrawScale(scale, scale);
  SetDrawAlpha(1.0f);
  DrawImageAt(image, x, y, frame);
  if (TimeStopActive != 0)
    aircraft::DrawFadingCopies(image, frame, x, y, CosDegrees(a) * static_cast<float>(speed),
                               SinDegrees(a) * static_cast<float>(speed),
                               {{1.5f, 0.3f}, {2, 0.2f}});
  SetDrawRotation(0);
  SetDrawScale(1.0f, 1.0f);
}

// Passes.

namespace {

// The lists hold mixed types, so a pass handles one type T at a time. An object is removed during
// the walk, straight after its own update, so ListIterate has to cope with losing the current
// entry.
template <class T, class Finished>
void AirPass(ObjectList<TAirborne>& list, Finished finished) {
  ListIterate<T>(list, [&](const std::shared_ptr<T>& object) {
    object->Update();
    if (finished(*object)) list.Remove(object.get());
  });
}

}  // namespace

void UpdateBombsAndCrates() {
  AirPass<TBomb>(BombAndCrateList, [](const TBomb& bomb) { return bomb.done != 0; });
  AirPass<TParaCrate>(BombAndCrateList, [](const TParaCrate& crate) { return crate.landed != 0; });
}

void UpdateAircraft() {
  // A bomber's update appends to BombAndCrateList, not to the list being walked here.
  AirPass<TBonusBomber>(AircraftList, [](const TBonusBomber& bomber) { return bomber.gone != 0; });
  AirPass<THelicopter>(AircraftList, [](const THelicopter& heli) { return heli.gone != 0; });
}

namespace {

template <class T>
void RemoveAll(ObjectList<TAirborne>& list) {
  ListIterate<T>(list, [&](const std::shared_ptr<T>& object) { list.Remove(object.get()); });
}

}  // namespace

void ClearAircraftLists() {
  // Dropping the bombs runs their destructors once nothing else holds them, which is what brings
  // LiveBombCount back down; nothing here resets it directly. The Clear after the typed passes
  // empties whatever they left.
  RemoveAll<TBomb>(BombAndCrateList);
  RemoveAll<TParaCrate>(BombAndCrateList);
  BombAndCrateList.Clear();
  RemoveAll<TBonusBomber>(AircraftList);
  RemoveAll<THelicopter>(AircraftList);
  AircraftList.Clear();
}
