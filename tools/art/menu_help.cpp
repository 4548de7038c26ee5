// Help-page pictures (480 x 330 JPEG): little battlefield scenes made from the
// game's own tiles, tanks, turrets and aircraft, with a few labels.
#include "registry.h"
#include "ui_common.h"
#include "ui_scene.h"

#include <cmath>

namespace art::ui {
namespace {

// Ten tiles of 48 pixels fill the width exactly. Seven rows make 336 pixels, slightly more than
// the height, so scenes shift the field by a few pixels.
constexpr int W = 480, H = 330;

// A tank with its shadow, centred at (cx, cy), facing `degrees` (0 up, 90 right).
void Tank(cairo_t* cr, TAssets& a, const std::string& path, double cx, double cy, double degrees,
          double alpha = 1) {
  // The shadow is drawn first and its offset does not turn with the tank, so tanks facing
  // different ways share one light direction.
  const TAsset& t = a.Get(path);
  DrawShadowAt(cr, t, 0, cx + 5, cy + 5, degrees, 1, 0.35 * alpha);
  DrawCellAt(cr, t, 0, cx, cy, degrees, 1, alpha);
}

// A glowing shell flying along `degrees` with a fading trail.
void Shell(cairo_t* cr, TAssets& a, double cx, double cy, double degrees, int trail = 6) {
  const TAsset& b = a.Get("Media/GFX/bullet.png");
  // Converts a heading, clockwise from up, into a unit step on a canvas whose y grows downward: 0
  // gives (0, -1) and 90 gives (1, 0).
  double dx = std::sin(degrees * M_PI / 180), dy = -std::cos(degrees * M_PI / 180);
  // Runs from the far end so that the head is drawn last. The trail count also picks cells 1 to
  // trail of the picture. With a trail of 6 the opacity falls from about 0.43 next to the shell to
  // 0.07 at 42 pixels behind it.
  for (int i = trail; i >= 1; --i)
    DrawCellAt(cr, b, i, cx - dx * i * 7, cy - dy * i * 7, degrees, 0.8,
               0.5 * (1 - i / (trail + 1.0)), TBlend::Add);
  DrawCellAt(cr, b, 0, cx, cy, degrees, 1.0, 1, TBlend::Add);
}

// A caption on a small dark plate.
void Tag(cairo_t* cr, const std::string& text, double cx, double y) {
  cairo_save(cr);
  // The width must be measured with the same size and weight that Label uses below, or the plate
  // will not fit its text. The 14 extra pixels leave 7 on each side, and save and restore keep the
  // font choice from leaking out.
  SelectFont(cr, 12, true);
  double w = TextWidth(cr, text) + 14;
  cairo_restore(cr);
  RoundedRect(cr, cx - w / 2, y, w, 19, 4);
  cairo_set_source_rgba(cr, 0.05, 0.06, 0.06, 0.78);
  cairo_fill_preserve(cr);
  cairo_set_line_width(cr, 1);
  SetSource(cr, WithAlpha(Brass, 0.8));
  cairo_stroke(cr);
  Label(cr, text, cx, y + 14, 12, true, {1, 1, 1, 1}, TAlign::Centre);
}

// A bold arrow from (x0, y0) to (x1, y1), dashed or solid.
void Arrow(cairo_t* cr, double x0, double y0, double x1, double y1, const TColour& c, bool dashed) {
  double a = std::atan2(y1 - y0, x1 - x0);
  cairo_save(cr);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  if (dashed) cairo_set_dash(cr, (const double[]){6, 6}, 2, 0);
  cairo_move_to(cr, x0, y0);
  // The shaft stops 9 pixels short of the tip, so its round cap stays hidden in the head, which is
  // about 11.7 pixels deep (13 times the cosine of 0.45).
  cairo_line_to(cr, x1 - 9 * std::cos(a), y1 - 9 * std::sin(a));
  cairo_set_line_width(cr, 5);
  cairo_set_source_rgba(cr, 0, 0, 0, 0.5);
  // The path is kept and stroked again 2 pixels narrower, which leaves a dark edge of 1 pixel on
  // both sides of the coloured line.
  cairo_stroke_preserve(cr);
  cairo_set_line_width(cr, 3);
  SetSource(cr, c);
  cairo_stroke(cr);
  // The head is outlined with a stroke too, so the dashes have to be off before it is drawn.
  cairo_set_dash(cr, nullptr, 0, 0);
  cairo_move_to(cr, x1, y1);
  cairo_line_to(cr, x1 - 13 * std::cos(a - 0.45), y1 - 13 * std::sin(a - 0.45));
  cairo_line_to(cr, x1 - 13 * std::cos(a + 0.45), y1 - 13 * std::sin(a + 0.45));
  cairo_close_path(cr);
  cairo_set_source_rgba(cr, 0, 0, 0, 0.6);
  cairo_set_line_width(cr, 2);
  cairo_stroke_preserve(cr);
  SetSource(cr, c);
  cairo_fill(cr);
  cairo_restore(cr);
}

// Covers everything drawn so far, so it belongs after the field and before the figures that should
// stay bright.
void Darken(cairo_t* cr, double amount) {
  cairo_set_source_rgba(cr, 0, 0, 0, amount);
  cairo_paint(cr);
}

}  // namespace

// The mission: the radar in a concrete fort with one door, enemy tanks closing in and
// one going round to the door.
ART_IMAGE(DrawHelp01, "Media/GFX/help01.jpg", W, H) {
  cairo_t* cr = img.cr;
  TAssets a;
  const char* rows[] = {"..........", "..#.......", "......#...", "....BBB...",
                        "....B.B...", "....B.B...", ".........."};
  // The field starts 12 pixels above the picture, so the middle of row r lies at 48 * r + 12 and
  // that of column c at 48 * c + 24. The player's tank at (264, 252) therefore stands in column 5,
  // row 5, the open doorway of the fort.
  DrawField(cr, a, 1, rows, 7, 0, -12);
  const TAsset& radar = a.Get("Media/GFX/Radar.png");
  DrawCellAt(cr, radar, 6, 48 * 5 + 24, 48 * 4 + 12 + 24 - 12, 0, 1.4);
  Tank(cr, a, "Media/TileSet1/tank2.png", 48 * 1 + 24, 24 + 6, 160);
  Tank(cr, a, "Media/TileSet1/tank3.png", 48 * 8 + 24, 48 * 3 + 24, 200);
  Arrow(cr, 48 * 8 + 10, 48 * 4 + 6, 48 * 6 + 10, 48 * 6 + 2, {1, 0.35, 0.25, 1}, true);
  Tank(cr, a, "Media/TileSet1/tank4.png", 48 * 5 + 24, 24 - 4, 180);
  Shell(cr, a, 48 * 5 + 24, 100, 180, 5);
  Tank(cr, a, "Media/GFX/tank.png", 48 * 5 + 24, 48 * 5 + 12, 180);
  Tank(cr, a, "Media/GFX/tank.png", 48 * 2 + 24, 48 * 5 + 12, 0);
  Shell(cr, a, 48 * 2 + 24, 48 * 3 + 20, 0);
  Tag(cr, "Hold the door", 48 * 2 + 24, 300);
  // The frame comes last so that no tile, tank or caption covers it.
  PictureFrame(cr, W, H);
}

// Controls: turning toward an arrow key, rolling one cell, firing ahead.
ART_IMAGE(DrawHelp02, "Media/GFX/help02.jpg", W, H) {
  cairo_t* cr = img.cr;
  TAssets a;
  const char* rows[] = {"..........", "..........", ".........#", ".........#",
                        ".........#", "..........", ".........."};
  DrawField(cr, a, 2, rows, 7, 0, -6);
  // The cell grid.
  cairo_set_line_width(cr, 1);
  cairo_set_source_rgba(cr, 1, 1, 1, 0.22);
  // The half pixel puts a 1-pixel line on a single column instead of smearing it over two. The
  // rows below start at 42.5 because the field is shifted up by 6.
  for (double x = 48.5; x < W; x += 48) {
    cairo_move_to(cr, x, 0);
    cairo_line_to(cr, x, H);
  }
  for (double y = 42.5; y < H; y += 48) {
    cairo_move_to(cr, 0, y);
    cairo_line_to(cr, W, y);
  }
  // One stroke for the whole grid keeps the crossings as faint as the lines; separate translucent
  // strokes would add up there.
  cairo_stroke(cr);
  const double row = 42 + 48 * 2 + 24;
  // Ghost: facing up before the turn; then the turn and one cell of travel.
  Tank(cr, a, "Media/GFX/tank.png", 48 * 2 + 24, row, 0, 0.4);
  // cairo_arc joins its start to any current point with a straight line, so the path is emptied
  // first. The arc then runs clockwise from just past up to just short of right, showing the
  // quarter turn.
  cairo_new_path(cr);
  cairo_arc(cr, 48 * 2 + 24, row, 34, -M_PI / 2 + 0.2, -0.25);
  cairo_set_line_width(cr, 3);
  SetSource(cr, Amber);
  cairo_stroke(cr);
  Arrow(cr, 48 * 2 + 24 + 34 * std::cos(-0.6), row + 34 * std::sin(-0.6), 48 * 2 + 24 + 34, row - 2,
        Amber, false);
  Arrow(cr, 48 * 2 + 50, row + 40, 48 * 4 - 2, row + 40, {1, 1, 1, 1}, true);
  Tank(cr, a, "Media/GFX/tank.png", 48 * 4 + 24, row, 90);
  Shell(cr, a, 48 * 7 + 10, row, 90, 7);
  // The keys.
  const TAsset& keys = a.Get("Media/GFX/p1buttons.png");
  DrawCellTopLeft(cr, keys, 0, 16, 14);
  // The key picture covers x from 16 to 201, and this caption, centred at 180, sits in the empty
  // space above its Space key.
  Tag(cr, "Arrow: turn, then roll", 140 + 40, 16);
  Tag(cr, "Space: fire", 48 * 7 + 10, row + 26);
  Tag(cr, "One cell", 48 * 3 + 8, row + 52);
  PictureFrame(cr, W, H);
}

// Enemy tanks: a column leaving a respawn point.
ART_IMAGE(DrawHelp03, "Media/GFX/help03.jpg", W, H) {
  cairo_t* cr = img.cr;
  TAssets a;
  const char* rows[] = {"......E...", "#.........", "#.....NN..", "...B......",
                        "..........", "..........", ".........."};
  DrawField(cr, a, 3, rows, 7, 0, 0);
  const TAsset& pad = a.Get("Media/GFX/respawn.png");
  DrawCellAt(cr, pad, 0, 48 * 1 + 24, 48 * 0 + 24, 0, 1, 0.7);
  const TAsset& ring = a.Get("Media/GFX/selection.png");
  Tank(cr, a, "Media/TileSet3/tank3.png", 48 * 1 + 24, 48 * 0 + 28, 180);
  Tank(cr, a, "Media/TileSet3/tank2.png", 48 * 1 + 24, 48 * 2 + 24, 180);
  Tank(cr, a, "Media/TileSet3/tank4.png", 48 * 2 + 24, 48 * 4 + 24, 90);
  Tank(cr, a, "Media/TileSet3/tank2.png", 48 * 4 + 24, 48 * 4 + 24, 90);
  Tank(cr, a, "Media/TileSet3/tank3.png", 48 * 6 + 24, 48 * 5 + 24, 135);
  // Uses the same centre as the tank4 picture above, so the ring and the caption below it mark
  // that tank; move all three together.
  DrawCellAt(cr, ring, 0, 48 * 2 + 24, 48 * 4 + 24, 20, 1.4, 0.8);
  Tag(cr, "Light", 48 * 6 + 24, 48 * 6 + 8);
  Tag(cr, "Heavy", 48 * 2 + 24, 48 * 5 + 14);
  Tag(cr, "Spawn point", 48 * 3 + 30, 14);
  PictureFrame(cr, W, H);
}

// Terrain: water with a shallow ford, swamp and ice side by side.
ART_IMAGE(DrawHelp04, "Media/GFX/help04.jpg", W, H) {
  cairo_t* cr = img.cr;
  TAssets a;
  const char* rows[] = {"WWW.SSS.II", "WWW.SSS.II", "WW..SSS.II", ".....SS.II",
                        "WW..SSS.II", "WWW.SSS.II", "WWW.SSS.II"};
  // With a shift of 9 the middle of row r is 48 * r + 15, which is where the tanks' y values come
  // from. Row 3 is the one without water, so the first tank stands in the ford at y = 159.
  // Changing the map means moving the tanks and captions as well.
  DrawField(cr, a, 2, rows, 7, 0, -9);
  Tank(cr, a, "Media/GFX/tank.png", 48 * 1 + 24, 48 * 3 + 15, 90);
  Tank(cr, a, "Media/GFX/medium.png", 48 * 5 + 24, 48 * 1 + 15, 180);
  Tank(cr, a, "Media/GFX/tank.png", 48 * 9 + 0, 48 * 4 + 15, 0);
  Tag(cr, "Water: only the ford", 72, 300);
  Tag(cr, "Swamp: slow", 48 * 5 + 24, 300);
  Tag(cr, "Ice: slides", 48 * 8 + 40, 300);
  PictureFrame(cr, W, H);
}

// Bonuses: a helicopter dropping a crate on a parachute.
ART_IMAGE(DrawHelp05, "Media/GFX/help05.jpg", W, H) {
  cairo_t* cr = img.cr;
  TAssets a;
  const char* rows[] = {"..........", "......#...", "......#...", "..........",
                        "..B.......", "..........", ".........."};
  DrawField(cr, a, 4, rows, 7, 0, 0);
  // These references are held while more assets are loaded, so Get has to return references that
  // stay valid across later calls.
  const TAsset& heli = a.Get("Media/GFX/Heli.png");
  const TAsset& para = a.Get("Media/GFX/Para.png");
  const TAsset& star = a.Get("Media/GFX/star.png");
  // Landed crate: the bonus icon with its glow.
  cairo_save(cr);
  // Additive drawing lets the glow brighten the ground instead of covering it; the restore brings
  // back normal drawing for the icon.
  cairo_set_operator(cr, CAIRO_OPERATOR_ADD);
  SoftGlow(cr, 48 * 7 + 24, 48 * 5 + 24, 36, {200 / 255.0, 238 / 255.0, 160 / 255.0, 0.5});
  cairo_restore(cr);
  DrawCellTopLeft(cr, star, 3, 48 * 7, 48 * 5);
  // The crate on its way down, and the helicopter flying on to the right.
  DrawShadowAt(cr, para, 4, 150 + 26, 220 + 26, 0, 0.9, 0.4);
  DrawCellAt(cr, para, 4, 150, 200, 0, 1.0);
  // The shadow lies 30 right and 60 down, farther off than the parachute's 26 and 46, and is drawn
  // smaller, so the helicopter looks higher. This picture needs -90 to face right, where the tanks
  // need 90.
  DrawShadowAt(cr, heli, 3, 300 + 30, 90 + 60, -90, 1.2 * 0.6, 0.35);
  DrawCellAt(cr, heli, 3, 300, 90, -90, 1.2);
  Arrow(cr, 370, 90, 440, 90, {1, 1, 1, 1}, true);
  Tag(cr, "Drive over the crate", 48 * 7 + 24, 48 * 6 + 10);
  PictureFrame(cr, W, H);
}

// The player tank models the star bonus climbs through.
ART_IMAGE(DrawHelp06, "Media/GFX/help06.jpg", W, H) {
  cairo_t* cr = img.cr;
  TAssets a;
  const char* rows[] = {"..........", "..........", "..........", "..........",
                        "..........", "..........", ".........."};
  DrawField(cr, a, 1, rows, 7, 0, 0);
  Darken(cr, 0.35);
  const char* tanks[] = {"Media/GFX/tank.png", "Media/GFX/medium.png", "Media/GFX/boss.png",
                         "Media/GFX/rockettank.png"};
  const char* names[] = {"Scout", "Medium", "Heavy", "Rocket"};
  const TAsset& star = a.Get("Media/GFX/star.png");
  for (int i = 0; i < 4; ++i) {
    // Four slots of 120 pixels fill the width, with centres at 60, 180, 300 and 420. The discs
    // have a radius of 40, so an arrow from cx + 40 to cx + 80 exactly spans the gap to the next
    // one, and the last tank gets none.
    double cx = 60 + i * 120, cy = 150;
    cairo_arc(cr, cx, cy, 40, 0, 2 * M_PI);
    cairo_set_source_rgba(cr, 0, 0, 0, 0.35);
    cairo_fill(cr);
    const TAsset& t = a.Get(tanks[i]);
    DrawShadowAt(cr, t, 0, cx + 6, cy + 6, 0, 1.5, 0.35);
    DrawCellAt(cr, t, 0, cx, cy, 0, 1.5);
    Tag(cr, names[i], cx, 208);
    if (i < 3) {
      Arrow(cr, cx + 40, cy, cx + 80, cy, Amber, false);
      DrawCellAt(cr, star, 0, cx + 60, cy - 40, 0, 0.6);
    }
  }
  Label(cr, "Each star: one step up", W / 2.0, 280, 16, true, {1, 1, 1, 1}, TAlign::Centre, 3,
        {0, 0, 0, 0.7});
  PictureFrame(cr, W, H);
}

// Turrets: the zapper and the rocket turret firing.
ART_IMAGE(DrawHelp07, "Media/GFX/help07.jpg", W, H) {
  cairo_t* cr = img.cr;
  TAssets a;
  const char* rows[] = {"..........", ".#........", ".#........", "..........",
                        "........B.", "......##..", ".........."};
  DrawField(cr, a, 2, rows, 7, 0, 0);
  // Draws base first and gun second, so the gun's shadow falls on the base. Only the gun turns by
  // degrees.
  auto turret = [&](const std::string& base, const std::string& gun, double cx, double cy,
                    double degrees) {
    const TAsset& b = a.Get(base);
    const TAsset& g = a.Get(gun);
    DrawShadowAt(cr, b, 0, cx + 5, cy + 5, 0, 1, 0.35);
    DrawCellAt(cr, b, 0, cx, cy);
    DrawShadowAt(cr, g, 0, cx + 5, cy + 5, degrees, 1, 0.35);
    DrawCellAt(cr, g, 0, cx, cy, degrees);
  };
  // Zapper on the left, its arc striking a tank.
  const double zx = 48 * 2 + 24, zy = 48 * 4 + 24, tx = 48 * 2 + 24, ty = 48 * 1 + 24;
  turret("Media/GFX/TurretBody.png", "Media/GFX/Turret.png", zx, zy, 0);
  Tank(cr, a, "Media/GFX/tank.png", tx, ty, 180);
  cairo_save(cr);
  cairo_set_operator(cr, CAIRO_OPERATOR_ADD);
  TRandom r(7707);
  // The first pass is a wide faint glow and the second a thin bright core. The random numbers run
  // on between them, so the two zigzags differ.
  for (int pass = 0; pass < 2; ++pass) {
    cairo_move_to(cr, zx, zy - 22);
    // Seven jagged points climb from y = 194 in steps of 13 to 103, and the last line ends at 88
    // on the tank. The sideways jitter is around zx, so the target has to be straight above the
    // turret.
    for (int i = 1; i < 8; ++i)
      cairo_line_to(cr, zx + r.Uniform(-7, 7), zy - 22 - (zy - ty - 40) * i / 8.0);
    cairo_line_to(cr, tx, ty + 16);
    cairo_set_line_width(cr, pass ? 1.5 : 5);
    cairo_set_source_rgba(cr, 50 / 255.0, 250 / 255.0, 150 / 255.0, pass ? 1 : 0.35);
    cairo_stroke(cr);
  }
  cairo_restore(cr);
  const TAsset& para = a.Get("Media/GFX/Paralize.png");
  DrawCellAt(cr, para, 1, tx, ty, 0, 1, 1, TBlend::Add);
  Tag(cr, "Zapper: freezes", zx, zy + 40);
  // Rocket turret on the right, a pair of rockets in flight.
  const double rx = 48 * 7 + 24, ry = 48 * 3 + 24;
  const double px0 = 48 * 4 + 24, py0 = 48 * 1 + 24;
  // Passing x first and the negated y second gives degrees clockwise from up, as the drawing calls
  // expect. The target lies 144 left and 96 up, which gives about -56.3.
  const double aim = std::atan2(px0 - rx, -(py0 - ry)) * 180 / M_PI;
  Tank(cr, a, "Media/GFX/medium.png", px0, py0, 90 + 180);
  turret("Media/GFX/rocketTurretBody.png", "Media/GFX/rocketTurret.png", rx, ry, aim);
  const TAsset& rocket = a.Get("Media/GFX/Rocket.png");
  const TAsset& flame = a.Get("Media/GFX/Rocket_Fire.png");
  const double ux = std::sin(aim * M_PI / 180), uy = -std::cos(aim * M_PI / 180);
  for (int i = 0; i < 2; ++i) {
    double along = 62 + i * 28, side = i ? 7 : -7;
    // Moves along the aim and then sideways by the vector at right angles to it, (-uy, ux). The
    // first rocket, 62 ahead and -7 to the side, lands near (304.5, 139.4); the second is 28
    // farther on, on the other side.
    double px = rx + ux * along - uy * side, py = ry + uy * along + ux * side;
    DrawShadowAt(cr, rocket, 0, px + 10, py + 10, aim, 0.45, 0.4);
    // The flame goes under the rocket, so its additive light does not wash out the body.
    DrawCellAt(cr, flame, 0, px, py, aim, 0.45, 1, TBlend::Add);
    DrawCellAt(cr, rocket, 0, px, py, aim, 0.45);
  }
  Tag(cr, "Rocket turret", rx, ry + 40);
  PictureFrame(cr, W, H);
}

}  // namespace art::ui
