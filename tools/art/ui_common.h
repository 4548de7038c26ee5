// Shared look of the interface pictures: the steel-and-olive plates, rivets,
// stencilled lettering and the text helpers every menu, splash and icon uses.
#pragma once

#include "canvas.h"

#include <initializer_list>
#include <string>
#include <utility>

namespace art::ui {

// The house palette of the front end.
inline const TColour Gunmetal = {0.20, 0.22, 0.23, 1};
inline const TColour Olive = {0.33, 0.37, 0.22, 1};
inline const TColour Khaki = {0.70, 0.64, 0.45, 1};
inline const TColour Brass = {0.80, 0.64, 0.30, 1};
inline const TColour Amber = {1.00, 0.72, 0.20, 1};
inline const TColour Ink = {0.06, 0.07, 0.07, 1};

enum class TAlign { Left, Centre, Right };

// Sets the DejaVu Sans face (toy text API) at a pixel size.
void SelectFont(cairo_t* cr, double size, bool bold);
double TextWidth(cairo_t* cr, const std::string& text);
// Adds the text outline to the path with its baseline at y; x is the anchor for the alignment.
void TextPath(cairo_t* cr, const std::string& text, double x, double y,
              TAlign align = TAlign::Left);
// Filled text with an optional dark halo (width 0 for none), baseline at y.
void Label(cairo_t* cr, const std::string& text, double x, double y, double size, bool bold,
           const TColour& fill, TAlign align = TAlign::Left, double haloWidth = 0,
           const TColour& halo = {0, 0, 0, 0.8});
// Text centred (both axes, by its ink extents) in a box.
void LabelInBox(cairo_t* cr, const std::string& text, double x, double y, double w, double h,
                double size, bool bold, const TColour& fill, double haloWidth = 0,
                const TColour& halo = {0, 0, 0, 0.8});
// The largest size, up to maxSize, at which the text fits the width.
double FitSize(cairo_t* cr, const std::string& text, double maxWidth, double maxSize, bool bold);

// A bevelled plate: gradient body, a light upper-left rim and a dark lower-right rim.
void BevelPlate(cairo_t* cr, double x, double y, double w, double h, double radius,
                const TColour& base, double bevel = 2.0, double contrast = 0.35);
// The same shape sunk into the surface (dark rim top-left, light bottom-right).
void Recess(cairo_t* cr, double x, double y, double w, double h, double radius, const TColour& base,
            double depth = 2.0);
// A domed rivet head.
void Rivet(cairo_t* cr, double x, double y, double r, const TColour& base = {0.55, 0.56, 0.55, 1});
// Rivets along the inside of a rectangle, about `step` px apart.
void RivetRow(cairo_t* cr, double x, double y, double w, double h, double inset, double step,
              double r);
// Noise grain and fine brushing over a region; strength 0..1. It only lightens or
// darkens what is there: alpha is kept, transparent pixels stay transparent.
void Grain(cairo_surface_t* s, int x, int y, int w, int h, uint32_t seed, double strength);
// Multiplies every pixel's alpha (and colour) by the coverage of the path `shape` adds.
void MaskToShape(cairo_surface_t* s, const std::function<void(cairo_t*)>& shape);
// Diagonal hazard stripes clipped to a rectangle.
void HazardStripes(cairo_t* cr, double x, double y, double w, double h, double band,
                   const TColour& a, const TColour& b);
// A closed polygon path through the points.
void PolygonPath(cairo_t* cr, std::initializer_list<std::pair<double, double>> points);
// SoftGlow stretched into an ellipse of radii rx, ry.
void EllipseGlow(cairo_t* cr, double cx, double cy, double rx, double ry, const TColour& inner,
                 double power = 2.0);
// A five-pointed star path centred at (cx, cy).
void StarPath(cairo_t* cr, double cx, double cy, double outer, double inner, double rotation = 0);

// Where the parts of a campaign medal lie in its w x h picture; the medal case of the
// main menu sinks the same outline where each medal will hang.
struct TMedalShape {
  double cx, ribbonW, ribbonH, r, cy;
  bool grand;
};
TMedalShape MedalShape(double w, double h, bool grand);
// Adds the ribbon and the body (disc, or star burst for the grand medal, at radius rr)
// to the path, offset by (x, y).
void MedalRibbonPath(cairo_t* cr, const TMedalShape& m, double x, double y);
void MedalBodyPath(cairo_t* cr, const TMedalShape& m, double x, double y, double rr);

// The four places of the medal case. The menu draws each medal's picture at a fixed corner
// (drawX, drawY), two of them 20 px higher than the others; each picture pads its medal so
// that every medal hangs at the centre of an equal place with its ribbon at one height.
struct TMedalPlace {
  const char* file;
  double drawX, drawY;    // where the menu draws the picture
  double medalW, medalH;  // the medal itself, ribbon to rim
  bool grand;
};
inline constexpr double MedalPlaceWidth = 104;
inline constexpr double MedalFirstCentreX = 103;
inline constexpr double MedalRibbonTopY = 62;
inline constexpr TMedalPlace MedalPlaces[] = {
    // clang-format off
    {"Media/GFX/MedalChapter1.png", 50,  40, 90,  120, false},
    {"Media/GFX/MedalChapter2.png", 150, 40, 90,  120, false},
    {"Media/GFX/MedalChapter3.png", 250, 60, 90,  120, false},
    {"Media/GFX/MedalComplete.png", 360, 60, 110, 130, true},
    // clang-format on
};
// The medal's top-left corner inside its picture, and the picture's size.
struct TMedalFrame {
  double medalX, medalY;
  int width, height;
};
TMedalFrame MedalFrame(int place);
}  // namespace art::ui
