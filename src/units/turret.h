// The stationary guns of team 2, hostile to everyone: they spin slowly, now and then fire
// along the gun without aiming, and leave UnitList through their own TakeDamage.
#pragma once

#include <cstdint>
#include <string>

#include "units/units.h"

constexpr int32_t TurretParalysing = 0;
constexpr int32_t TurretRocket = 1;

class TTurret : public TUnit {
 public:
  int32_t TakeDamage(int32_t amount) override;
  void Fire() override;
  void Update() override;
  void SetPosition(int32_t x, int32_t y) override;
  void Draw() override;
  void DrawEffects() override;
  virtual void SetupGun(const std::string& imageName, int32_t kind);

  // Turns the gun by one frame's spin, reversing at random; wraps above 360 to 0, below 0 to 360.
  void Spin();

  float spin = 0;
  float spinReversed = 0;
  float gunFlashAlpha = 0;
  Image gunFlashImage;
};

// The map loader's turret: SetupGun, SetPosition at the pixel, appended to UnitList.
std::shared_ptr<TTurret> PlaceTurret(const std::string& imageName, int32_t kind, int32_t x,
                                     int32_t y);
