// Buttons and captions. Captions are white letters on transparent ground (the menu
// tints them by multiplying); solid buttons paint a whole rectangle (JPEG).
#include "registry.h"
#include "ui_common.h"

#include <cmath>

namespace art::ui {
namespace {

// A caption row: bold white letters with a dark halo for contrast on any plate.
void Caption(TArtImage& img, const std::string& text) {
  cairo_t* cr = img.cr;
  double size = FitSize(cr, text, img.width - 10, 18, true);
  // Soft drop shadow first, then the halo and the letters.
  cairo_surface_t* shadow = NewSurface(img.width, img.height);
  cairo_t* sc = cairo_create(shadow);
  LabelInBox(sc, text, 1, 2, img.width, img.height, size, true, {0, 0, 0, 1}, 3, {0, 0, 0, 1});
  cairo_destroy(sc);
  Blur(shadow, 2.5);
  cairo_set_source_surface(cr, shadow, 0, 0);
  cairo_paint_with_alpha(cr, 0.6);
  cairo_surface_destroy(shadow);
  LabelInBox(cr, text, 0, 0, img.width, img.height, size, true, {1, 1, 1, 1}, 2.4,
             {0.05, 0.06, 0.08, 0.85});
}

// Steel plate of a solid button filling the whole image, with its text.
void SolidButton(TArtImage& img, const std::string& text, const TColour& body,
                 const TColour& ground, double size) {
  cairo_t* cr = img.cr;
  SetSource(cr, ground);
  cairo_paint(cr);
  BevelPlate(cr, 1, 1, img.width - 2, img.height - 2, 4, body, 2, 0.4);
  Grain(img.surface, 2, 2, img.width - 4, img.height - 4, 91 + img.width, 0.25);
  double fitted = FitSize(cr, text, img.width - 16, size, true);
  LabelInBox(cr, text, 0, 0, img.width, img.height, fitted, true, {1, 1, 1, 1}, 2.5,
             {0.05, 0.05, 0.03, 0.8});
}

// The menu's own frame colour, on which solid page buttons sit.
const TColour PanelGround = {0.17, 0.19, 0.17, 1};
// The help bar colour, on which its buttons sit.
const TColour BarGround = {0.10, 0.12, 0.13, 1};

}  // namespace

ART_IMAGE(DrawButton, "Media/GFX/button.png", 200, 40) {
  cairo_t* cr = img.cr;
  BevelPlate(cr, 0, 0, 200, 40, 7, Olive, 2.5, 0.38);
  Grain(img.surface, 2, 2, 196, 36, 311, 0.35);
  // A faint sunk channel behind the caption and a rivet at each end.
  Recess(cr, 18, 8, 164, 24, 5, Scale(Olive, 0.8), 1.5);
  Rivet(cr, 9, 20, 3.0);
  Rivet(cr, 191, 20, 3.0);
}

ART_IMAGE(DrawPlayCaption, "Media/GFX/playgame.png", 180, 28) {
  Caption(img, "Play game");
}
ART_IMAGE(DrawOptionsCaption, "Media/GFX/options.png", 180, 28) {
  Caption(img, "Options");
}
ART_IMAGE(DrawStatisticsCaption, "Media/GFX/statistics.png", 180, 28) {
  Caption(img, "Statistics");
}
ART_IMAGE(DrawCreditsCaption, "Media/GFX/credits.png", 180, 28) {
  Caption(img, "Credits");
}
ART_IMAGE(DrawHelpCaption, "Media/GFX/help.png", 180, 28) {
  Caption(img, "Help");
}
ART_IMAGE(DrawExitCaption, "Media/GFX/exit.png", 180, 28) {
  Caption(img, "Exit");
}
ART_IMAGE(DrawDefaultCaption, "Media/GFX/default.png", 180, 28) {
  Caption(img, "Default");
}
ART_IMAGE(DrawBackToGameCaption, "Media/GFX/bactogame.png", 180, 28) {
  Caption(img, "Back to game");
}
ART_IMAGE(DrawMainMenuCaption, "Media/GFX/mainmenu.png", 180, 28) {
  Caption(img, "Main menu");
}
ART_IMAGE(DrawMoreGamesCaption, "Media/GFX/moregames.png", 180, 28) {
  Caption(img, "More games");
}

namespace {

// Yes and No carry their own small plate: they have no background image.
void AnswerButton(TArtImage& img, const std::string& text) {
  cairo_t* cr = img.cr;
  BevelPlate(cr, 0, 0, img.width, img.height, 6, Scale(Olive, 1.1), 2, 0.35);
  Grain(img.surface, 2, 2, img.width - 4, img.height - 4, 57, 0.25);
  LabelInBox(cr, text, 0, 0, img.width, img.height, 17, true, {1, 1, 1, 1}, 2.4,
             {0.05, 0.06, 0.05, 0.85});
}

}  // namespace

ART_IMAGE(DrawYes, "Media/GFX/yes.png", 114, 30) {
  AnswerButton(img, "Yes");
}
ART_IMAGE(DrawNo, "Media/GFX/no.png", 114, 30) {
  AnswerButton(img, "No");
}

ART_IMAGE(DrawStartText, "Media/GFX/startgame_text.jpg", 150, 32) {
  SolidButton(img, "Start game", {0.55, 0.40, 0.14, 1}, PanelGround, 16);
}
ART_IMAGE(DrawContinueGame, "Media/GFX/ContinueGame.jpg", 170, 32) {
  SolidButton(img, "Continue game", {0.55, 0.40, 0.14, 1}, PanelGround, 16);
}
ART_IMAGE(DrawSendScores, "Media/GFX/sendscores.jpg", 180, 28) {
  SolidButton(img, "Send scores", Olive, PanelGround, 15);
}
ART_IMAGE(DrawMaybeLater, "Media/GFX/maybe.jpg", 180, 28) {
  SolidButton(img, "Maybe later", Olive, PanelGround, 15);
}
ART_IMAGE(DrawNow, "Media/GFX/Now.jpg", 180, 28) {
  SolidButton(img, "Now", Olive, PanelGround, 15);
}

ART_IMAGE(DrawNextB, "Media/GFX/next.jpg", 114, 28) {
  SolidButton(img, "Next", Gunmetal, BarGround, 15);
}
ART_IMAGE(DrawBackB, "Media/GFX/back.jpg", 114, 28) {
  SolidButton(img, "Back", Gunmetal, BarGround, 15);
}
ART_IMAGE(DrawCloseB, "Media/GFX/close.jpg", 114, 28) {
  SolidButton(img, "Close", Gunmetal, BarGround, 15);
}

// The help viewer's bar along the bottom: the buttons sit 8 px in, the page caption
// is printed at x 340..740, so the middle stays plain.
ART_IMAGE(DrawHelpBar, "Media/GFX/nextback.jpg", 1024, 44) {
  cairo_t* cr = img.cr;
  cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, 0, 44);
  AddStop(p, 0, {0.22, 0.25, 0.26, 1});
  AddStop(p, 0.08, {0.14, 0.16, 0.17, 1});
  AddStop(p, 1, {0.07, 0.08, 0.09, 1});
  cairo_set_source(cr, p);
  cairo_paint(cr);
  cairo_pattern_destroy(p);
  cairo_set_source_rgba(cr, 0.75, 0.62, 0.30, 0.9);
  cairo_rectangle(cr, 0, 0, 1024, 2);
  cairo_fill(cr);
  Grain(img.surface, 0, 2, 1024, 42, 4404, 0.2);
  // Sunk seats behind the three buttons.
  Recess(cr, 9, 5, 122, 35, 6, BarGround, 2);
  Recess(cr, 744, 5, 122, 35, 6, BarGround, 2);
  Recess(cr, 893, 5, 122, 35, 6, BarGround, 2);
  for (double x : {150.0, 300.0, 724.0}) Rivet(cr, x, 22, 2.5);
}

}  // namespace art::ui
