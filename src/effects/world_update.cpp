/*
 * Advances the battlefield by one frame in a fixed order of steps. Smoke goes first, then bullets
 * and rockets of different teams destroy each other on contact, and the projectiles left in the
 * lists move. The remaining effects, bombs, aircraft and timers follow. Effects share one list,
 * where skipThisFrame keeps a type with its own pass from being updated again by the general one.
 */
#include "effects/effects.h"

#include "units/units.h"

ObjectList<TEffect> EffectList;

namespace {

// An unowned object counts as team -1, so two unowned projectiles never meet.
int32_t TeamOf(const std::shared_ptr<TUnit>& unit) {
  return unit ? unit->team : -1;
}

// The zone is a square, not a circle: each axis must differ by strictly less than MeetDistance.
// The team test also rejects an object paired with itself, which the loops that walk one list
// twice depend on.
template <class A, class B>
bool Meet(const A& a, const B& b) {
  return AbsReal(a->x - b->x) < MeetDistance && AbsReal(a->y - b->y) < MeetDistance &&
         TeamOf(a->owner) != TeamOf(b->owner);
}

// The ring of a destroyed rocket sits behind it, against its direction.
void RocketBurst(const TRocket& rocket) {
  SpawnSparkBurst(rocket.x - 24 * SignReal(rocket.dirX), rocket.y - 24 * SignReal(rocket.dirY),
                  rocket.colour);
}

// The outer projectile stays the outer one after a meeting, so it can take out several of
// another team in one frame.
void BulletMeetings() {
  for (const auto& a : BulletList) {
    for (const auto& b : BulletList) {
      if (!Meet(a, b)) continue;
      SpawnSparkBurst(b->x, b->y, b->colour);
      BulletList.Remove(a.get());
      BulletList.Remove(b.get());
    }
  }
}

void RocketMeetings() {
  for (const auto& a : RocketList) {
    for (const auto& b : RocketList) {
      if (!Meet(a, b)) continue;
      SpawnLiveFireball(b->x, b->y, 2, 0.5f, 0, FireballColour, 0);
      SpawnLiveRedDebris(TruncToInt(b->x), TruncToInt(b->y));
      RocketBurst(*b);
      RocketList.Remove(a.get());
      RocketList.Remove(b.get());
    }
  }
}

void RocketBulletMeetings() {
  for (const auto& r : RocketList) {
    for (const auto& b : BulletList) {
      if (!Meet(r, b)) continue;
      // While time is stopped the sparks, fireball and debris are left out, but both projectiles
      // are still removed.
      if (TimeStopActive == 0) {
        SpawnSparkBurst(b->x, b->y, b->colour);
        SpawnLiveFireball(r->x, r->y, 2, 0.5f, 0, FireballColour, 0);
        SpawnLiveRedDebris(TruncToInt(r->x), TruncToInt(r->y));
        RocketBurst(*r);
      }
      RocketList.Remove(r.get());
      BulletList.Remove(b.get());
    }
  }
}

template <class U>
void EffectPass() {
  ListIterate<U>(EffectList, [](const std::shared_ptr<U>& effect) {
    effect->Update();
    if (effect->dead != 0) EffectList.Remove(effect.get());
  });
}

}  // namespace

void UpdateWorldObjects() {
  ListIterate<TSmoke>(EffectList, [](const std::shared_ptr<TSmoke>& smoke) {
    smoke->Update();
    smoke->skipThisFrame = 1;
    if (smoke->dead != 0) EffectList.Remove(smoke.get());
  });

  // Meetings come before the projectile updates, so they compare positions from before this
  // frame's movement.
  BulletMeetings();
  RocketMeetings();
  RocketBulletMeetings();

  for (const auto& bullet : BulletList) {
    bullet->Update();
    if (bullet->dead != 0) BulletList.Remove(bullet.get());
  }
  for (const auto& rocket : RocketList) {
    rocket->Update();
    if (rocket->dead != 0) RocketList.Remove(rocket.get());
  }

  // Both types are updated by EffectPass further down, fly-overs before the aircraft and flashes
  // after them; without this mark they would advance twice in a frame.
  for (const auto& effect : EffectList)
    if (DowncastOrNull<TScreenFlash>(effect) || DowncastOrNull<TFlyOver>(effect))
      effect->skipThisFrame = 1;
  for (const auto& effect : EffectList) {
    if (effect->skipThisFrame != 0) {
      effect->skipThisFrame = 0;
      continue;
    }
    effect->Update();
    if (effect->dead != 0) {
      // This loop alone calls OnRemove; smoke and the EffectPass types leave the list without it.
      effect->OnRemove();
      EffectList.Remove(effect.get());
    }
  }

  EffectPass<TFlyOver>();
  ExplosionRingsKillSoldiers();
  UpdateBombsAndCrates();
  UpdateAircraft();
  EffectPass<TScreenFlash>();
  UpdateFlyOverScheduler();
  UpdateSpeechBubbles();
  UpdateTimeStopTimer();
}

void ClearEffectLists() {
  SpeechBubbleList.Clear();
  FadeSpriteList.Clear();
  ClearAircraftLists();
  DecalList.Clear();
  TrackMarkList.Clear();
}
