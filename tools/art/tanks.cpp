// Tank hulls, 48 x 48, nose up, centred; lit from the top-left. The barrel tip
// touches the top edge (shots leave 24 px ahead of the centre). Damaged stages keep
// the intact outline and add scorch, scratches and fire damage inside it.
#include <cmath>
#include <vector>

#include "battlefield.h"
#include "registry.h"

namespace art {
namespace {

struct TBarrel {
  double x;      // centre line, px from the hull's centre line (+ right)
  double width;  // tube width
  // Keep it below the mantlet's top edge, turretY - turretRadius - 1.5, or a gap would show
  // between gun and turret. For turretY 27 and radius 9.5 that edge is y 16, and the base is 19.
  double base;   // y where the tube leaves the turret
};

// The spec functions below fill this by position, so moving a field silently shifts the numbers.
// Lengths are px in the 48 x 48 picture; half widths and spans are measured from the centre line
// at x 24.
struct TTankSpec {
  double hullHalfWidth, hullTop, hullBottom;  // hull body between the tracks
  // trackHalfSpan reaches to a track's own centre line. With 14.5 and width 8 the right track
  // covers x 34.5..42.5, so a hull half width of 11 overlaps its inner edge by 0.5 px.
  double trackHalfSpan, trackWidth, trackTop, trackBottom;
  double turretRadius, turretY;
  std::vector<TBarrel> barrels;
  std::vector<double> rockets;  // rocket tube centre lines
  TColour body, camo;
  uint32_t seed;
};

// The result depends only on the spec and the position, so the intact and damaged pictures of one
// tank carry the same blotches. The narrow step from 0.52 to 0.58 gives the patches fairly crisp
// edges.
TColour Camo(const TTankSpec& s, double x, double y) {
  double n = TNoise(s.seed).Fractal(x, y, 10, 3);
  double fine = TNoise(s.seed + 1).Fractal(x, y, 2, 2);
  TColour c = Mix(s.body, s.camo, SmoothStep(0.52, 0.58, n));
  return Scale(c, 0.93 + 0.14 * fine);
}

void Tracks(TArtImage& img, const TTankSpec& s) {
  for (int side = -1; side <= 1; side += 2) {
    double cx = 24 + side * s.trackHalfSpan;
    double x0 = cx - s.trackWidth / 2;
    Relief(
        img.surface, 0, 0, 48, 48, 1.6,
        [&](cairo_t* c) {
          RoundedRect(c, x0, s.trackTop, s.trackWidth, s.trackBottom - s.trackTop, 2.5);
          cairo_fill(c);
        },
        [&](double x, double y, double light, double) {
          // Tread plates every 3 px with a lit leading edge, guide horns in the middle.
          double ph = std::fmod(y - s.trackTop, 3.0);
          // ph is the distance into the current 3 px plate. With trackTop 7, y 7.5 gives 0.5 (lit
          // edge), y 8.5 gives 1.5 (plain) and y 9.5 gives 2.5 (dark gap).
          double plate = ph < 0.9 ? 1.35 : (ph < 2.2 ? 1.0 : 0.65);
          double horn = std::fabs(x - cx) < 0.8 ? 0.7 : 1.0;
          return Scale(Rgb(74, 72, 66), light * plate * horn);
        });
  }
}

void Hull(TArtImage& img, const TTankSpec& s) {
  double x0 = 24 - s.hullHalfWidth, w = 2 * s.hullHalfWidth;
  Relief(
      img.surface, 0, 0, 48, 48, 2.4,
      [&](cairo_t* c) {
        // Bevelled glacis at the front, straight rear.
        double t = s.hullTop, b = s.hullBottom;
        // The front corners are cut 4 px in and 5 px back, the rear ones by 1.5 px. For half width
        // 11, x0 is 13 and the front edge runs from x 17 to 31.
        cairo_move_to(c, x0 + 4, t);
        cairo_line_to(c, x0 + w - 4, t);
        cairo_line_to(c, x0 + w, t + 5);
        cairo_line_to(c, x0 + w, b - 1.5);
        cairo_line_to(c, x0 + w - 1.5, b);
        cairo_line_to(c, x0 + 1.5, b);
        cairo_line_to(c, x0, b - 1.5);
        cairo_line_to(c, x0, t + 5);
        cairo_close_path(c);
        cairo_fill(c);
      },
      [&](double x, double y, double light, double) { return Scale(Camo(s, x, y), light); });
  cairo_t* cr = img.cr;
  // Engine deck: grille slats at the rear.
  double gy = s.hullBottom - 8;
  for (int i = 0; i < 4; ++i) {
    cairo_set_source_rgba(cr, 0, 0, 0, 0.45);
    cairo_rectangle(cr, 24 - s.hullHalfWidth * 0.55, gy + i * 1.8, s.hullHalfWidth * 1.1, 0.8);
    cairo_fill(cr);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.15);
    cairo_rectangle(cr, 24 - s.hullHalfWidth * 0.55, gy + i * 1.8 + 0.8, s.hullHalfWidth * 1.1,
                    0.5);
    cairo_fill(cr);
  }
  // Headlamps at the front corners.
  for (int side = -1; side <= 1; side += 2) {
    double lx = 24 + side * (s.hullHalfWidth - 3), ly = s.hullTop + 2.5;
    cairo_set_source_rgb(cr, 0.95, 0.93, 0.8);
    cairo_arc(cr, lx, ly, 1.3, 0, 2 * M_PI);
    cairo_fill(cr);
  }
}

void RocketPods(TArtImage& img, const TTankSpec& s) {
  // An empty list draws no pods. Pods go on before the turret, which then covers whatever they
  // overlap.
  for (double rx : s.rockets) {
    double cx = 24 + rx;
    Relief(
        img.surface, 0, 0, 48, 48, 1.5,
        [&](cairo_t* c) {
          RoundedRect(c, cx - 3.5, s.turretY - 12, 7, 18, 1.5);
          cairo_fill(c);
        },
        [&](double x, double y, double light, double) { return Scale(Scale(s.body, 0.8), light); });
    cairo_t* cr = img.cr;
    for (int i = 0; i < 2; ++i) {
      double ty = s.turretY - 10 + i * 3.6;
      cairo_set_source_rgb(cr, 0.08, 0.08, 0.08);
      cairo_arc(cr, cx, ty, 1.5, 0, 2 * M_PI);
      cairo_fill(cr);
      cairo_set_source_rgb(cr, 0.85, 0.25, 0.15);
      cairo_arc(cr, cx, ty - 0.3, 0.7, 0, 2 * M_PI);
      cairo_fill(cr);
    }
  }
}

void Barrels(TArtImage& img, const TTankSpec& s) {
  cairo_t* cr = img.cr;
  for (const TBarrel& b : s.barrels) {
    double cx = 24 + b.x, hw = b.width / 2;
    cairo_pattern_t* g = cairo_pattern_create_linear(cx - hw, 0, cx + hw, 0);
    AddStop(g, 0, Scale(s.body, 1.35));
    AddStop(g, 0.35, Scale(s.body, 1.1));
    AddStop(g, 1, Scale(s.body, 0.45));
    // Tube, then the muzzle brake at the tip (top edge) and a fume extractor.
    cairo_rectangle(cr, cx - hw, 2, b.width, b.base - 2);
    cairo_rectangle(cr, cx - hw - 0.8, 0, b.width + 1.6, 3.5);
    cairo_rectangle(cr, cx - hw - 0.6, b.base - 9, b.width + 1.2, 4);
    // One fill for three overlapping rectangles: they wind the same way, so cairo's default
    // winding rule leaves no holes, and one gradient lights them as a single piece.
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
    cairo_set_source_rgba(cr, 0, 0, 0, 0.6);
    cairo_rectangle(cr, cx - hw + 0.6, 0, b.width - 1.2, 0.8);
    cairo_fill(cr);
  }
}

// Cast turret: round front, a bustle behind; also the outline of its shadow.
void TurretShape(cairo_t* c, const TTankSpec& s) {
  double r = s.turretRadius, ty = s.turretY;
  // The scale squashes the circle to 92% of its height. Restoring before the fill does not undo
  // that, because cairo transforms points as they are added to the path.
  cairo_save(c);
  cairo_translate(c, 24, ty);
  cairo_scale(c, 1.0, 0.92);
  cairo_arc(c, 0, 0, r, 0, 2 * M_PI);
  cairo_restore(c);
  cairo_fill(c);
  RoundedRect(c, 24 - r * 0.78, ty, r * 1.56, r * 1.12, 2.5);
  cairo_fill(c);
}

// The turret and guns throw a short shadow onto the hull (kept inside the outline).
void TurretShadow(TArtImage& img, const TTankSpec& s) {
  cairo_save(img.cr);
  // ATOP paints only where something is already drawn and keeps its alpha, so no shadow spills
  // onto the transparent background. This must run before Turret, or the shadow would darken the
  // turret itself.
  cairo_set_operator(img.cr, CAIRO_OPERATOR_ATOP);
  BakedShadow(img.cr, 48, 48, 2.5, 2.5, 1.6, 0.5, [&](cairo_t* c) {
    TurretShape(c, s);
    for (const TBarrel& b : s.barrels)
      cairo_rectangle(c, 24 + b.x - b.width / 2, 0, b.width, b.base);
    cairo_fill(c);
  });
  cairo_restore(img.cr);
}

void Turret(TArtImage& img, const TTankSpec& s) {
  double r = s.turretRadius, ty = s.turretY;
  Relief(
      img.surface, 0, 0, 48, 48, 2.6, [&](cairo_t* c) { TurretShape(c, s); },
      [&](double x, double y, double light, double) {
        // The offset samples the noise elsewhere, so the turret's blotches do not simply run on
        // from the hull's.
        return Scale(Camo(s, x + 5, y + 3), light * 1.05);
      });
  cairo_t* cr = img.cr;
  // Commander's hatch and a periscope.
  double hx = 24 + r * 0.3, hy = ty + r * 0.25;
  cairo_pattern_t* g = cairo_pattern_create_radial(hx - 0.8, hy - 0.8, 0.3, hx, hy, r * 0.38);
  AddStop(g, 0, Scale(s.body, 1.4));
  AddStop(g, 1, Scale(s.body, 0.55));
  cairo_set_source(cr, g);
  cairo_arc(cr, hx, hy, r * 0.36, 0, 2 * M_PI);
  cairo_fill(cr);
  cairo_pattern_destroy(g);
  cairo_set_source_rgba(cr, 0.1, 0.12, 0.14, 0.9);
  cairo_rectangle(cr, 24 - r * 0.55, ty - r * 0.35, 2.5, 1.8);
  cairo_fill(cr);
  // Mantlet where the guns leave the turret.
  double left = 1e9, right = -1e9;
  // Each gun claims its full width on both sides of its centre line. For guns at 4 and -6, width
  // 3.8, left is -9.8 and right 7.8, so one plate spans x 13.2..32.8.
  for (const TBarrel& b : s.barrels)
    left = std::min(left, b.x - b.width), right = std::max(right, b.x + b.width);
  if (!s.barrels.empty()) {
    cairo_rectangle(cr, 24 + left - 1, ty - r - 1.5, right - left + 2, 4);
    cairo_pattern_t* m = cairo_pattern_create_linear(0, ty - r - 1.5, 0, ty - r + 2.5);
    AddStop(m, 0, Scale(s.body, 1.25));
    AddStop(m, 1, Scale(s.body, 0.6));
    cairo_set_source(cr, m);
    cairo_fill(cr);
    cairo_pattern_destroy(m);
  }
}

// Damage inside the outline only (ATOP keeps the alpha as it is).
void Damage(TArtImage& img, int level, uint32_t seed) {
  if (level <= 0) return;
  cairo_t* cr = img.cr;
  cairo_save(cr);
  cairo_set_operator(cr, CAIRO_OPERATOR_ATOP);
  // All marks come from one random sequence, so adding, removing or moving a Uniform call changes
  // the marks after it. Separate declarations fix the order of the draws; as function arguments
  // their order would be unspecified.
  TRandom r(seed);
  // Level 1 gives 4 scorches of up to 6.5 px radius, level 4 gives 10 of up to 11 px, and they
  // darken as the level rises.
  for (int i = 0; i < 2 + level * 2; ++i) {
    double x = r.Uniform(10, 38), y = r.Uniform(8, 44), rad = r.Uniform(3, 5 + level * 1.5);
    SoftGlow(cr, x, y, rad, {0.04, 0.03, 0.02, 0.55 + 0.1 * level}, 1.2);
  }
  // Bright scratches and dents.
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  for (int i = 0; i < 2 + level * 2; ++i) {
    double x = r.Uniform(8, 40), y = r.Uniform(8, 44), a = r.Uniform(0, 2 * M_PI),
           l = r.Uniform(2, 6);
    cairo_move_to(cr, x, y);
    cairo_line_to(cr, x + std::cos(a) * l, y + std::sin(a) * l);
    cairo_set_source_rgba(cr, 0.85, 0.82, 0.75, 0.55);
    cairo_set_line_width(cr, 0.8);
    cairo_stroke(cr);
  }
  for (int i = 0; i < level; ++i) {
    double x = r.Uniform(12, 36), y = r.Uniform(12, 42);
    cairo_set_source_rgba(cr, 0.05, 0.05, 0.05, 0.9);
    cairo_arc(cr, x, y, 1.6, 0, 2 * M_PI);
    cairo_fill(cr);
    cairo_set_source_rgba(cr, 0.9, 0.9, 0.85, 0.4);
    cairo_arc(cr, x, y, 2.4, M_PI, 1.5 * M_PI);
    cairo_set_line_width(cr, 0.7);
    cairo_stroke(cr);
  }
  // Levels 3 and 4 get two and three embers; they come last so that no scorch covers them.
  if (level >= 3) {
    // Burning through: glowing embers in the worst scorch.
    for (int i = 0; i < level - 1; ++i) {
      double x = r.Uniform(14, 34), y = r.Uniform(16, 40);
      SoftGlow(cr, x, y, 3.5, {1.0, 0.45, 0.08, 0.8}, 1.5);
    }
  }
  cairo_restore(cr);
}

// Painted from the ground up: later parts cover earlier ones, so the order matters. Damage comes
// last, because its ATOP painting needs the finished outline.
void DrawTank(TArtImage& img, const TTankSpec& s, int damage) {
  Tracks(img, s);
  Hull(img, s);
  RocketPods(img, s);
  TurretShadow(img, s);
  Turret(img, s);
  Barrels(img, s);
  // Each stage gets its own layout rather than adding to the previous one. Damage stops at 4, so
  // the second term is at most 28, less than 31, and tanks with different seeds do not share a
  // damage seed.
  Damage(img, damage, s.seed * 31 + damage * 7);
}

const TColour PlayerSteel = Rgb(118, 126, 110), PlayerCamo = Rgb(92, 100, 86);

TTankSpec PlayerLight() {
  // In field order: hull half width 11, y 10..44; tracks 14.5 out, 8 wide, y 7..45; turret radius
  // 9.5 at y 27; one 3.6 px gun on the centre line, ending at y 19; no rockets.
  return {11, 10, 44, 14.5, 8, 7, 45, 9.5, 27, {{0, 3.6, 19}}, {}, PlayerSteel, PlayerCamo, 601};
}
TTankSpec PlayerMedium() {
  return {
      12, 9, 45, 15.5, 8.5, 6, 46, 10.5, 27, {{0, 5, 18}}, {}, Rgb(110, 120, 104), Rgb(84, 94, 80),
      602};
}
TTankSpec PlayerBoss() {
  return {13.5,
          7,
          46,
          17.5,
          9.5,
          4,
          47,
          12,
          27,
          {{4, 3.8, 17}, {-6, 3.8, 17}},
          {},
          Rgb(104, 114, 100),
          Rgb(76, 84, 74),
          603};
}
TTankSpec PlayerRocket() {
  // The pods cover x 29.5..36.5 and 9.5..16.5; the right one sits 2 px closer in, so the turret
  // hides more of it.
  return {12,
          9,
          45,
          15.5,
          8.5,
          6,
          46,
          9.5,
          28,
          {{0, 3.8, 19}},
          {9, -11},
          Rgb(112, 122, 108),
          Rgb(86, 96, 82),
          604};
}

ART_IMAGE(DrawTank1, "Media/GFX/tank.png", 48, 48) {
  DrawTank(img, PlayerLight(), 0);
}
ART_IMAGE(DrawTank1Hit, "Media/GFX/tank_.png", 48, 48) {
  DrawTank(img, PlayerLight(), 2);
}
ART_IMAGE(DrawMedium, "Media/GFX/medium.png", 48, 48) {
  DrawTank(img, PlayerMedium(), 0);
}
ART_IMAGE(DrawMediumHit, "Media/GFX/medium_.png", 48, 48) {
  DrawTank(img, PlayerMedium(), 1);
}
ART_IMAGE(DrawMediumHit2, "Media/GFX/medium_2.png", 48, 48) {
  DrawTank(img, PlayerMedium(), 3);
}
ART_IMAGE(DrawBoss, "Media/GFX/boss.png", 48, 48) {
  DrawTank(img, PlayerBoss(), 0);
}
ART_IMAGE(DrawBossHit, "Media/GFX/boss_.png", 48, 48) {
  DrawTank(img, PlayerBoss(), 1);
}
ART_IMAGE(DrawBossHit2, "Media/GFX/boss_2.png", 48, 48) {
  DrawTank(img, PlayerBoss(), 2);
}
ART_IMAGE(DrawBossHit3, "Media/GFX/boss_3.png", 48, 48) {
  DrawTank(img, PlayerBoss(), 3);
}
ART_IMAGE(DrawBossHit4, "Media/GFX/boss_4.png", 48, 48) {
  DrawTank(img, PlayerBoss(), 4);
}
ART_IMAGE(DrawRocketTank, "Media/GFX/rockettank.png", 48, 48) {
  DrawTank(img, PlayerRocket(), 0);
}
ART_IMAGE(DrawRocketTankHit, "Media/GFX/rockettank_.png", 48, 48) {
  DrawTank(img, PlayerRocket(), 1);
}
ART_IMAGE(DrawRocketTankHit2, "Media/GFX/rockettank_2.png", 48, 48) {
  DrawTank(img, PlayerRocket(), 3);
}

// Enemy hulls wear the set's colours.
TTankSpec EnemyTwin(int set) {
  const TTilePalette& p = Palette(set);
  // The unsigned literal keeps 700u + set unsigned; a plain int would be a narrowing conversion,
  // which braces reject. Sets 1..4 give seeds 701..704.
  return {12.5, 9,          45,           16,        9,
          5,    46,         10.5,         28,        {{5, 3.4, 19}, {-5, 3.4, 19}},
          {},   p.tankBody, p.tankAccent, 700u + set};
}
TTankSpec EnemyLight(int set) {
  const TTilePalette& p = Palette(set);
  return {9.5,          12,        42, 13,           7,  10,
          43,           8.5,       28, {{0, 3, 20}}, {}, Scale(p.tankBody, 1.05),
          p.tankAccent, 710u + set};
}
TTankSpec EnemyHeavy(int set) {
  const TTilePalette& p = Palette(set);
  // Sets 3 and 4 trade the big gun for rockets: turret radius 10 instead of 12, a 3.6 px gun
  // instead of 5.4, and a pod 10 px out on either side.
  if (set >= 3)
    return {13.5,         8,         46, 17.5,           9.5,       5,
            47,           10,        29, {{0, 3.6, 19}}, {10, -10}, Scale(p.tankBody, 0.92),
            p.tankAccent, 720u + set};
  return {13.5,         8,         46, 17.5,           9.5, 5,
          47,           12,        28, {{0, 5.4, 17}}, {},  Scale(p.tankBody, 0.92),
          p.tankAccent, 720u + set};
}

ART_IMAGE(DrawEnemyTwin, "Media/TileSet*/tank2.png", 48, 48) {
  DrawTank(img, EnemyTwin(img.tileSet), 0);
}
ART_IMAGE(DrawEnemyTwinHit, "Media/TileSet*/tank2_.png", 48, 48) {
  DrawTank(img, EnemyTwin(img.tileSet), 1);
}
ART_IMAGE(DrawEnemyTwinHit2, "Media/TileSet*/tank2_2.png", 48, 48) {
  DrawTank(img, EnemyTwin(img.tileSet), 3);
}
ART_IMAGE(DrawEnemyLight, "Media/TileSet*/tank3.png", 48, 48) {
  DrawTank(img, EnemyLight(img.tileSet), 0);
}
ART_IMAGE(DrawEnemyLightHit, "Media/TileSet*/tank3_.png", 48, 48) {
  // This hull has one damaged picture, so it goes straight to level 3, embers included.
  DrawTank(img, EnemyLight(img.tileSet), 3);
}
ART_IMAGE(DrawEnemyHeavy, "Media/TileSet*/tank4.png", 48, 48) {
  DrawTank(img, EnemyHeavy(img.tileSet), 0);
}
ART_IMAGE(DrawEnemyHeavyHit, "Media/TileSet*/tank4_.png", 48, 48) {
  DrawTank(img, EnemyHeavy(img.tileSet), 1);
}
ART_IMAGE(DrawEnemyHeavyHit2, "Media/TileSet*/tank4_2.png", 48, 48) {
  DrawTank(img, EnemyHeavy(img.tileSet), 2);
}
ART_IMAGE(DrawEnemyHeavyHit3, "Media/TileSet*/tank4_3.png", 48, 48) {
  // The last stage jumps from level 2 to 4: ten scorches, four holes and three embers.
  DrawTank(img, EnemyHeavy(img.tileSet), 4);
}

}  // namespace
}  // namespace art
