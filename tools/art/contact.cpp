/*
 * Turns a folder of generated art into overview PNGs: contact sheets of the given images, mock
 * battlefields for the tile sets, and enlarged sheets of units and effects. Files are decoded into
 * cairo surfaces through LoadImageFile, composed on a larger surface and handed to WritePng.
 * Whoever loads a surface must destroy it, and the drawing helpers only borrow theirs. The scene
 * and zoom code treats an image that fails to load as a gap, while the contact sheets stop with an
 * error. The writers return an empty string on success and the error text otherwise.
 */
#include "contact.h"

#include <jpeglib.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <vector>

#include "canvas.h"

namespace art {

namespace fs = std::filesystem;

namespace {

// Returns null only when the file cannot be opened. The caller owns the surface. JPEG has no
// alpha, so the pixels come out fully opaque.
cairo_surface_t* LoadJpeg(const std::string& path) {
  FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return nullptr;
  jpeg_decompress_struct info;
  jpeg_error_mgr err;
  // The error handler has to be in place before jpeg_create_decompress, which may already report
  // through it.
  info.err = jpeg_std_error(&err);
  jpeg_create_decompress(&info);
  jpeg_stdio_src(&info, f);
  jpeg_read_header(&info, TRUE);
  // This must sit between reading the header, which picks a default output colour space, and
  // starting the decoder, which fixes it. Asking for RGB guarantees the three bytes per pixel that
  // the row buffer and the packing loop count on.
  info.out_color_space = JCS_RGB;
  jpeg_start_decompress(&info);
  // The output size is only settled once jpeg_start_decompress has run.
  int w = info.output_width, h = info.output_height;
  cairo_surface_t* s = NewSurface(w, h);
  unsigned char* data = cairo_image_surface_get_data(s);
  int stride = cairo_image_surface_get_stride(s);
  std::vector<unsigned char> row(w * 3);
  while (info.output_scanline < info.output_height) {
    // The row number is taken before the read, because jpeg_read_scanlines advances
    // output_scanline.
    int y = info.output_scanline;
    JSAMPROW r = row.data();
    jpeg_read_scanlines(&info, &r, 1);
    auto* out = reinterpret_cast<uint32_t*>(data + y * stride);
    for (int x = 0; x < w; ++x)
      out[x] = 0xFF000000u | (row[3 * x] << 16) | (row[3 * x + 1] << 8) | row[3 * x + 2];
  }
  jpeg_finish_decompress(&info);
  jpeg_destroy_decompress(&info);
  std::fclose(f);
  // Cairo has to be told that the pixels were written behind its back, or it may draw from stale
  // cached content.
  cairo_surface_mark_dirty(s);
  return s;
}

// Reads the whole file into memory, then converts bottom-up BGR rows of three bytes per pixel into
// top-down opaque pixels. A file that cannot be opened, is shorter than the 54 bytes of headers,
// has a width or height that is not positive, or ends before its last row gives null.
cairo_surface_t* LoadBmp(const std::string& path) {
  FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return nullptr;
  std::vector<unsigned char> b;
  unsigned char buf[65536];
  for (size_t n; (n = std::fread(buf, 1, sizeof buf, f)) > 0;) b.insert(b.end(), buf, buf + n);
  std::fclose(f);
  // This check comes before le32, which indexes the buffer without testing bounds.
  if (b.size() < 54) return nullptr;
  auto le32 = [&](size_t i) {
    return static_cast<int>(b[i] | (b[i + 1] << 8) | (b[i + 2] << 16) | (b[i + 3] << 24));
  };
  int off = le32(10), w = le32(18), h = le32(22);
  // BMP rows are padded to a multiple of four bytes: a width of 5 needs 15 bytes, and (15 + 3) / 4
  // * 4 gives 16.
  int rowBytes = (w * 3 + 3) / 4 * 4;
  if (w <= 0 || h <= 0 || b.size() < static_cast<size_t>(off) + static_cast<size_t>(rowBytes) * h)
    return nullptr;
  cairo_surface_t* s = NewSurface(w, h);
  unsigned char* data = cairo_image_surface_get_data(s);
  int stride = cairo_image_surface_get_stride(s);
  for (int y = 0; y < h; ++y) {
    // The file stores the bottom row first, so with h = 4 the output row 0 is read from stored row
    // 3.
    const unsigned char* in = b.data() + off + static_cast<size_t>(h - 1 - y) * rowBytes;
    auto* out = reinterpret_cast<uint32_t*>(data + y * stride);
    for (int x = 0; x < w; ++x)
      out[x] = 0xFF000000u | (in[3 * x + 2] << 16) | (in[3 * x + 1] << 8) | in[3 * x];
  }
  cairo_surface_mark_dirty(s);
  return s;
}

}  // namespace

// The decoder is chosen by the type that ReadImageHeader reports, not by the file extension here.
// Whatever is neither "png" nor "jpg" goes to the BMP reader. The caller must destroy the returned
// surface.
cairo_surface_t* LoadImageFile(const std::string& path) {
  std::string type;
  int w, h;
  if (!ReadImageHeader(path, type, w, h)) return nullptr;
  if (type == "png") {
    cairo_surface_t* s = cairo_image_surface_create_from_png(path.c_str());
    // Cairo never returns a null pointer here; failure comes back as a surface in an error state,
    // which is turned into the null that callers test for.
    if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS) {
      cairo_surface_destroy(s);
      return nullptr;
    }
    return s;
  }
  return type == "jpg" ? LoadJpeg(path) : LoadBmp(path);
}

// Works in two passes per group: the first loads the images and assigns them positions in rows and
// pages, the second draws each page at the height it turned out to need. The surfaces stay alive
// between the passes, inside TPlaced.
std::string WriteContactSheets(const fs::path& stage, const std::vector<std::string>& paths,
                               const fs::path& dir) {
  std::error_code ec;
  fs::create_directories(dir, ec);
  // One sheet per folder; Media/GFX is split by page height.
  std::map<std::string, std::vector<std::string>> groups;
  // The key is just the last folder name, so folders with the same name under different parents
  // share a group. It also becomes the start of the output file name.
  for (const std::string& p : paths)
    groups[fs::path(p).parent_path().filename().string()].push_back(p);
  const int sheetWidth = 2048, pad = 12, label = 14, maxPage = 2400;
  for (auto& [group, list] : groups) {
    // Sorting makes the layout independent of the order in which the paths were passed in.
    std::sort(list.begin(), list.end());
    struct TPlaced {
      cairo_surface_t* s;
      std::string name;
      double x, y, scale;
      int w, h;
    };
    std::vector<std::vector<TPlaced>> pages(1);
    double x = pad, y = pad, rowHeight = 0;
    for (const std::string& p : list) {
      cairo_surface_t* s = LoadImageFile((stage / p).string());
      if (!s) return "contact sheet: cannot read " + (stage / p).string();
      int w = cairo_image_surface_get_width(s), h = cairo_image_surface_get_height(s);
      double scale = 1.0;
      // Small icons are doubled, and anything wider than 2024 px or taller than 800 px is shrunk
      // to fit. A 48x48 image is drawn at 96x96. A 2048x1024 image first gets 2024 / 2048 = 0.988,
      // which is still 1012 px high, so the scale drops to 800 / 1024 = 0.78 and it is drawn at
      // 1600x800.
      if (w <= 64 && h <= 64) scale = 2.0;
      if (w * scale > sheetWidth - 2 * pad) scale = (sheetWidth - 2.0 * pad) / w;
      if (h * scale > 800) scale = std::min(scale, 800.0 / h);
      // A cell is at least 120 px wide, to leave room for the caption under a narrow image.
      double cw = std::max(w * scale, 120.0), ch = h * scale + label;
      if (x + cw > sheetWidth - pad) {
        x = pad;
        y += rowHeight + pad;
        rowHeight = 0;
      }
      // A new page can also start in the middle of a row, when a taller image joins it, so x is
      // reset along with y. The test for an empty page keeps a blank page from being emitted.
      if (y + ch > maxPage && !pages.back().empty()) {
        pages.emplace_back();
        x = pad, y = pad, rowHeight = 0;
      }
      pages.back().push_back({s, fs::path(p).filename().string(), x, y, scale, w, h});
      x += cw + pad;
      rowHeight = std::max(rowHeight, ch);
    }
    for (size_t pi = 0; pi < pages.size(); ++pi) {
      double height = pad;
      // The sheet is cut to its lowest caption plus the margin, so a sparsely filled page does not
      // take the full 2400 px.
      for (auto& e : pages[pi]) height = std::max(height, e.y + e.h * e.scale + label + pad);
      cairo_surface_t* sheet = NewSurface(sheetWidth, static_cast<int>(height));
      cairo_t* cr = cairo_create(sheet);
      cairo_set_source_rgb(cr, 0.16, 0.16, 0.18);
      cairo_paint(cr);
      for (auto& e : pages[pi]) {
        double w = e.w * e.scale, h = e.h * e.scale;
        // The squares are 8 px on the sheet whatever the image scale, and the last ones are
        // trimmed: a 20 px wide image gets columns of 8, 8 and 4.
        for (int cy = 0; cy * 8 < h; ++cy)
          for (int cx = 0; cx * 8 < w; ++cx) {
            double v = ((cx + cy) & 1) ? 0.30 : 0.38;
            cairo_set_source_rgb(cr, v, v, v);
            cairo_rectangle(cr, e.x + cx * 8, e.y + cy * 8, std::min(8.0, w - cx * 8),
                            std::min(8.0, h - cy * 8));
            cairo_fill(cr);
          }
        // The scaling is confined to this save and restore, because the caption below is placed in
        // sheet pixels.
        cairo_save(cr);
        cairo_translate(cr, e.x, e.y);
        cairo_scale(cr, e.scale, e.scale);
        cairo_set_source_surface(cr, e.s, 0, 0);
        // The filter belongs to the pattern that cairo_set_source_surface has just created, so it
        // must be set after that call. Enlarged pixels stay crisp, while shrunk images are
        // smoothed.
        cairo_pattern_set_filter(cairo_get_source(cr),
                                 e.scale > 1 ? CAIRO_FILTER_NEAREST : CAIRO_FILTER_GOOD);
        cairo_paint(cr);
        cairo_restore(cr);
        cairo_set_source_rgb(cr, 0.85, 0.85, 0.8);
        cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL,
                               CAIRO_FONT_WEIGHT_NORMAL);
        cairo_set_font_size(cr, 11);
        cairo_move_to(cr, e.x, e.y + h + 11);
        cairo_show_text(cr,
                        (e.name + " " + std::to_string(e.w) + "x" + std::to_string(e.h)).c_str());
        cairo_surface_destroy(e.s);
      }
      cairo_destroy(cr);
      // A group with one page is named plainly, such as TileSet1.png; with more pages they are
      // numbered from 1, as in GFX_1.png and GFX_2.png.
      std::string name = group + (pages.size() > 1 ? "_" + std::to_string(pi + 1) : "") + ".png";
      std::string error;
      bool ok = WritePng(sheet, (dir / name).string(), error);
      cairo_surface_destroy(sheet);
      if (!ok) return error;
    }
  }
  return "";
}

namespace {

// A small battlefield of each tile set, drawn the way the map draws it, to judge
// seams, shores and shadows together.
const char* const SceneMap[] = {
    "................", ".WWWW....SSSS...", ".WWWWW...SSSS.I.", ".WW.WW...S..S.I.",
    ".WWWW..B..#.IIII", "..W....BB.#..II.", "...#####.....N..", ".W..EE....W.NN..",
    ".WW.......WW....", "....W.W.........", "................",
};

// Returns the letter for the three terrains that join up with their neighbours, and 0 for
// everything else. Positions outside the map also give 0, so terrain at the border gets an edge
// instead of an out-of-range read.
int KindAt(int x, int y) {
  int rows = sizeof SceneMap / sizeof SceneMap[0];
  if (y < 0 || y >= rows || x < 0 || x >= 16) return 0;
  char c = SceneMap[y][x];
  return (c == 'W' || c == 'S' || c == 'I') ? c : 0;
}

int MaskAt(int x, int y) {
  int k = KindAt(x, y);
  auto same = [&](int a, int b, int c, int d, int e, int f) {
    return KindAt(a, b) == k && KindAt(c, d) == k && KindAt(e, f) == k;
  };
  return (same(x - 1, y - 1, x, y - 1, x - 1, y) ? 1 : 0) |
         (same(x, y - 1, x + 1, y - 1, x + 1, y) ? 2 : 0) |
         (same(x - 1, y, x - 1, y + 1, x, y + 1) ? 4 : 0) |
         (same(x, y + 1, x + 1, y + 1, x + 1, y) ? 8 : 0);
}

// Draws one 48 px frame with its top left corner at x, y. Frames are counted left to right, then
// down: in a strip 192 px wide, frame 7 is at column 3, row 1, so fx = 144 and fy = 48. The strip
// must be at least 48 px wide, because the frame number is divided by the column count. A null
// strip draws nothing.
void DrawCell(cairo_t* cr, cairo_surface_t* strip, int frame, double x, double y,
              double alpha = 1) {
  if (!strip) return;
  int cols = cairo_image_surface_get_width(strip) / 48;
  int fx = (frame % cols) * 48, fy = (frame / cols) * 48;
  cairo_save(cr);
  // The whole strip is shifted so that the wanted frame lands on the cell, and the clip hides the
  // neighbouring frames.
  cairo_rectangle(cr, x, y, 48, 48);
  cairo_clip(cr);
  cairo_set_source_surface(cr, strip, x - fx, y - fy);
  cairo_paint_with_alpha(cr, alpha);
  cairo_restore(cr);
}

// Uses the image's alpha as a stencil for translucent black, so the shadow has the exact outline
// of the art. Here x, y is the top left corner, whereas DrawAt takes the centre.
void DrawShadowOf(cairo_t* cr, cairo_surface_t* s, double x, double y, double alpha,
                  double scale = 1) {
  if (!s) return;
  cairo_save(cr);
  cairo_translate(cr, x, y);
  cairo_scale(cr, scale, scale);
  cairo_set_source_rgba(cr, 0, 0, 0, alpha);
  cairo_mask_surface(cr, s, 0, 0);
  cairo_restore(cr);
}

// Centres the image on x, y and turns it by an angle in degrees, clockwise because y grows
// downward.
void DrawAt(cairo_t* cr, cairo_surface_t* s, double x, double y, double angle = 0) {
  if (!s) return;
  int w = cairo_image_surface_get_width(s), h = cairo_image_surface_get_height(s);
  cairo_save(cr);
  cairo_translate(cr, x, y);
  cairo_rotate(cr, angle * M_PI / 180);
  cairo_set_source_surface(cr, s, -w / 2.0, -h / 2.0);
  cairo_paint(cr);
  cairo_restore(cr);
}

// A trail of track prints as the game lays them: one every 42 px along the path, tinted
// grey (or red after a crushed soldier) and added to the ground, the oldest the faintest.
void DrawTrackTrail(cairo_t* cr, cairo_surface_t* track, double x, double y, double angle,
                    int count, int bloody) {
  if (!track) return;
  int w = cairo_image_surface_get_width(track), h = cairo_image_surface_get_height(track);
  // The draw colour multiplies the colour channels and keeps the alpha.
  auto tinted = [&](double r, double g, double b) {
    // Cairo stores colour channels already multiplied by alpha, so none may exceed it. The factors
    // used are at most 1, which keeps that true with the alpha copied unchanged.
    cairo_surface_t* t = NewSurface(w, h);
    // Pending drawing has to reach memory before the pixels are read directly.
    cairo_surface_flush(track);
    const int from = cairo_image_surface_get_stride(track), to = cairo_image_surface_get_stride(t);
    const unsigned char* src = cairo_image_surface_get_data(track);
    unsigned char* dst = cairo_image_surface_get_data(t);
    for (int py = 0; py < h; ++py)
      for (int px = 0; px < w; ++px) {
        uint32_t v = reinterpret_cast<const uint32_t*>(src + py * from)[px];
        auto ch = [&](int shift, double k) {
          return static_cast<uint32_t>(((v >> shift) & 0xFF) * k + 0.5) << shift;
        };
        reinterpret_cast<uint32_t*>(dst + py * to)[px] =
            (v & 0xFF000000u) | ch(16, r) | ch(8, g) | ch(0, b);
      }
    cairo_surface_mark_dirty(t);
    return t;
  };
  const double grey = 150 / 255.0;
  cairo_surface_t* greyPrint = tinted(grey, grey, grey);
  cairo_surface_t* redPrint = tinted(200 / 255.0, 0, 0);
  for (int i = 0; i < count; ++i) {
    // With nine prints the opacity climbs from 1/9 for the first to 1 for the last.
    double age = 1.0 - static_cast<double>(count - 1 - i) / count;
    // The last prints of the trail are the red ones: count 9 and bloody 3 colour indices 6, 7 and
    // 8, and bloody 0 leaves all of them grey.
    bool red = i >= count - bloody;
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_rotate(cr, angle * M_PI / 180);
    cairo_set_source_surface(cr, red ? redPrint : greyPrint, -w / 2.0, -h / 2.0);
    cairo_set_operator(cr, CAIRO_OPERATOR_ADD);
    cairo_paint_with_alpha(cr, age);
    cairo_restore(cr);
    // Angle 0 points up the picture, hence sine for x and minus cosine for y. Starting at 76
    // degrees, the first step moves about 41 px right and 10 px up; the 4 degrees added per print
    // then bend the trail over and downward.
    x += std::sin(angle * M_PI / 180) * 42;
    y -= std::cos(angle * M_PI / 180) * 42;
    angle += 4;
  }
  cairo_surface_destroy(greyPrint);
  cairo_surface_destroy(redPrint);
}

}  // namespace

// Every tank hull at three times size with its game shadow, to judge the detail.
std::string WriteZoom(const fs::path& stage, const fs::path& dir) {
  std::vector<std::string> names = {"GFX/tank.png",         "GFX/tank_.png",
                                    "GFX/medium.png",       "GFX/medium_.png",
                                    "GFX/medium_2.png",     "GFX/boss.png",
                                    "GFX/boss_.png",        "GFX/boss_2.png",
                                    "GFX/boss_3.png",       "GFX/boss_4.png",
                                    "GFX/rockettank.png",   "GFX/rockettank_.png",
                                    "GFX/rockettank_2.png", "GFX/TurretBody.png",
                                    "GFX/Turret.png",       "GFX/rocketTurretBody.png",
                                    "GFX/rocketTurret.png", "GFX/TurretBody_.png",
                                    "GFX/Turret_.png",      "GFX/rocketTurretBody_.png",
                                    "GFX/rocketTurret_.png"};
  for (int set = 1; set <= 4; ++set)
    for (const char* t : {"tank2.png", "tank2_.png", "tank2_2.png", "tank3.png", "tank3_.png",
                          "tank4.png", "tank4_.png", "tank4_2.png", "tank4_3.png"})
      names.push_back("TileSet" + std::to_string(set) + "/" + t);
  const int cell = 64 * 3, perRow = 10;
  // Rounds up to whole rows: 21 fixed names plus 9 for each of the 4 sets make 57, and (57 + 9) /
  // 10 gives 6 rows.
  int rows = (static_cast<int>(names.size()) + perRow - 1) / perRow;
  cairo_surface_t* out = NewSurface(cell * perRow, cell * rows);
  cairo_t* cr = cairo_create(out);
  cairo_set_source_rgb(cr, 0.55, 0.53, 0.48);
  cairo_paint(cr);
  for (size_t i = 0; i < names.size(); ++i) {
    cairo_surface_t* s = LoadImageFile((stage / "Media" / names[i]).string());
    // The position comes from the index in the list, so a missing image leaves its own cell empty
    // and the others keep their places.
    if (!s) continue;
    int w = cairo_image_surface_get_width(s), h = cairo_image_surface_get_height(s);
    const int col = static_cast<int>(i) % perRow, row = static_cast<int>(i) / perRow;
    double x = col * cell + cell / 2.0, y = row * cell + cell / 2.0;
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_scale(cr, 3, 3);
    cairo_set_source_rgba(cr, 0, 0, 0, 0.35);
    // The offset is in image pixels inside the scaled space, so 5 becomes 15 px on the sheet.
    cairo_mask_surface(cr, s, -w / 2.0 + 5, -h / 2.0 + 5);
    cairo_set_source_surface(cr, s, -w / 2.0, -h / 2.0);
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_NEAREST);
    cairo_paint(cr);
    cairo_restore(cr);
    cairo_surface_destroy(s);
  }
  cairo_destroy(cr);
  std::string error;
  bool ok = WritePng(out, (dir / "zoom_units.png").string(), error);
  cairo_surface_destroy(out);
  return ok ? "" : error;
}

// The name is relative to Media/GFX. The flag selects both the backing colour and the blend
// operator, so an opaque image with a black background can be shown as it looks when added.
struct TZoomEntry {
  const char* name;
  bool additive;
};

// Images enlarged: additive ones added onto black, the others over grey.
std::string WriteZoomSheet(const fs::path& stage, const std::vector<TZoomEntry>& entries,
                           double scale, const fs::path& file) {
  const double width = 3400;
  // This list and the list of positions are filled together and read by the same index. An image
  // that fails to load is skipped before either grows, so later ones close the gap.
  std::vector<std::pair<cairo_surface_t*, bool>> images;
  double x = 0, y = 0, rowH = 0;
  std::vector<std::pair<double, double>> at;
  for (const TZoomEntry& e : entries) {
    cairo_surface_t* s = LoadImageFile((stage / "Media/GFX" / e.name).string());
    if (!s) continue;
    double w = cairo_image_surface_get_width(s) * scale,
           h = cairo_image_surface_get_height(s) * scale;
    if (w > width) w = width;
    if (x + w > width) x = 0, y += rowH + 8, rowH = 0;
    at.push_back({x, y});
    images.push_back({s, e.additive});
    x += w + 8;
    rowH = std::max(rowH, h);
  }
  // The height is known only after everything has been placed, which is why loading and drawing
  // are separate loops. The extra 8 px also keep the height above zero when nothing loaded.
  cairo_surface_t* out = NewSurface(static_cast<int>(width), static_cast<int>(y + rowH + 8));
  cairo_t* cr = cairo_create(out);
  cairo_set_source_rgb(cr, 0.2, 0.2, 0.2);
  cairo_paint(cr);
  for (size_t i = 0; i < images.size(); ++i) {
    auto [s, additive] = images[i];
    double w = cairo_image_surface_get_width(s), h = cairo_image_surface_get_height(s);
    // Repeats the width limit of the placement loop: an image 2000 px wide at scale 2 would need
    // 4000 px, so it is drawn at 3400 / 2000 = 1.7.
    double sc = std::min(scale, width / w);
    cairo_save(cr);
    cairo_translate(cr, at[i].first, at[i].second);
    cairo_scale(cr, sc, sc);
    cairo_rectangle(cr, 0, 0, w, h);
    if (additive)
      cairo_set_source_rgb(cr, 0, 0, 0);
    else
      cairo_set_source_rgb(cr, 0.5, 0.48, 0.42);
    cairo_fill(cr);
    cairo_set_source_surface(cr, s, 0, 0);
    // Adding starts only after the backing is filled. Black added to the grey sheet would change
    // nothing, and the image would then be added onto grey.
    if (additive) cairo_set_operator(cr, CAIRO_OPERATOR_ADD);
    cairo_paint(cr);
    cairo_restore(cr);
    cairo_surface_destroy(s);
  }
  cairo_destroy(cr);
  std::string error;
  bool ok = WritePng(out, file.string(), error);
  cairo_surface_destroy(out);
  return ok ? "" : error;
}

// Writes a broad selection at double size, then a few of the smallest images at six times, and
// stops at the first error.
std::string WriteEffectsZoom(const fs::path& stage, const fs::path& dir) {
  std::string e = WriteZoomSheet(
      stage, {{"Explosion.png", false}, {"Explosion2.png", false}, {"Explosion3.png", true},
              {"Cupol.png", true},      {"Paralize.png", true},    {"bullet.png", true},
              {"iskra.png", true},      {"Particle32.png", false}, {"Oskolok.png", false},
              {"mine_img.png", false},  {"man.png", false},        {"Radar.png", false},
              {"Shadow.png", true},     {"HeadLights.png", false}, {"shoot.png", true},
              {"circ.bmp", true},       {"circ2.png", true},       {"smokespr.png", false},
              {"Track.png", true},      {"Track90.png", true},     {"blood.png", false},
              {"nukeexp.png", false},   {"Rocket.png", false},     {"Rocket_Fire.png", true}},
      2, dir / "zoom_effects.png");
  if (!e.empty()) return e;
  return WriteZoomSheet(stage,
                        {{"man.png", false},
                         {"mine_img.png", false},
                         {"Oskolok.png", false},
                         {"bullet.png", true},
                         {"Cupol.png", true},
                         {"Radar.png", false}},
                        6, dir / "zoom_small.png");
}

// Paints each scene from the ground up, so the order of the loops decides what covers what:
// background, swamp and ice, decorations, water, structures, tracks, tanks, and finally blocks and
// objects with their shadows. The zoom sheets follow once all four scenes are written.
std::string WriteScenes(const fs::path& stage, const fs::path& dir) {
  std::error_code ec;
  fs::create_directories(dir, ec);
  for (int set = 1; set <= 4; ++set) {
    std::string base = (stage / ("Media/TileSet" + std::to_string(set))).string() + "/";
    auto load = [&](const std::string& name) { return LoadImageFile(base + name); };
    auto gfx = [&](const std::string& name) {
      return LoadImageFile((stage / "Media/GFX" / name).string());
    };
    cairo_surface_t* back = load("back.jpg");
    cairo_surface_t* water = load(set == 1 ? "water.png" : "water.jpg");
    cairo_surface_t* swamp = load(set == 1 ? "boloto.png" : "boloto.jpg");
    cairo_surface_t* ice = load("ice.png");
    cairo_surface_t* brick = load("brick.png");
    cairo_surface_t* brick2 = load("brick2.png");
    cairo_surface_t* block = load("block.png");
    cairo_surface_t* web = load("web.png");
    cairo_surface_t* egik = load("egik.png");
    cairo_surface_t* rect = gfx("rect.png");
    cairo_surface_t* s1 = load("struct01.jpg");
    cairo_surface_t* s2 = load("struct02.jpg");
    const int rows = sizeof SceneMap / sizeof SceneMap[0];
    // The map takes 16 cells and the structures 7 more columns on the right, which makes 1104 by
    // 528 px for the 11 rows.
    const int sceneW = 16 * 48 + 7 * 48, sceneH = rows * 48;
    cairo_surface_t* out = NewSurface(sceneW, sceneH);
    cairo_t* cr = cairo_create(out);
    if (back) {
      cairo_set_source_surface(cr, back, 0, 0);
      cairo_pattern_set_extend(cairo_get_source(cr), CAIRO_EXTEND_REPEAT);
      cairo_paint(cr);
    }
    for (int y = 0; y < rows; ++y)
      for (int x = 0; x < 16; ++x) {
        char c = SceneMap[y][x];
        if (c == 'S') DrawCell(cr, swamp, MaskAt(x, y), 48 * x, 48 * y);
        if (c == 'I') DrawCell(cr, ice, MaskAt(x, y), 48 * x, 48 * y);
      }
    const char* envs[] = {"env01.png", "env02.png", "env03.png", "env04.png", "env05.png"};
    for (int i = 0; i < 5; ++i) {
      cairo_surface_t* e = load(envs[i]);
      DrawAt(cr, e, 100 + i * 130, 480 + (i % 2) * 20, i * 70);
      if (e) cairo_surface_destroy(e);
    }
    // Water has its own pass after the decorations, so it covers those that reach into it.
    for (int y = 0; y < rows; ++y)
      for (int x = 0; x < 16; ++x)
        if (SceneMap[y][x] == 'W') DrawCell(cr, water, MaskAt(x, y), 48 * x, 48 * y);
    // The two structures to the right of the map.
    if (s1) {
      cairo_set_source_surface(cr, s1, 16 * 48 + 8, 0);
      cairo_paint(cr);
    }
    if (s2) {
      cairo_set_source_surface(cr, s2, 16 * 48 + 8, 5 * 48);
      cairo_paint(cr);
    }
    cairo_surface_t* track = gfx("Track.png");
    // Along the open bottom row, below the tanks: one grey trail, one turning red.
    DrawTrackTrail(cr, track, 24, 48 * 10 + 28, 76, 9, 0);
    DrawTrackTrail(cr, track, 48 * 8 + 24, 48 * 10 + 28, 76, 9, 3);
    if (track) cairo_surface_destroy(track);
    const char* tanks[] = {"tank2.png", "tank3.png", "tank4.png", "tank2_2.png", "tank4_3.png"};
    for (int i = 0; i < 5; ++i) {
      cairo_surface_t* t = load(tanks[i]);
      double tx = 48 * (6 + i * 2) + 24, ty = 48 * 9 + 24;
      // The shadow helper wants a corner and DrawAt a centre, so 24 is subtracted, half of a 48 px
      // cell. The 5 px push the shadow down and to the right.
      DrawShadowOf(cr, t, tx - 24 + 5, ty - 24 + 5, 0.35);
      DrawAt(cr, t, tx, ty, i * 45);
      if (t) cairo_surface_destroy(t);
    }
    // Shadows reach right and down, into cells that this scan visits later, so a neighbouring
    // block is painted over the shadow instead of being darkened by it.
    for (int y = 0; y < rows; ++y)
      for (int x = 0; x < 16; ++x) {
        double px = 48 * x, py = 48 * y;
        char c = SceneMap[y][x];
        if (c == '#') {
          DrawShadowOf(cr, rect, px, py, 0.6, 1.2);
          // Every third diagonal uses the second brick: in the wall on row 6, the cells at x = 3
          // and x = 6 have sums 9 and 12 and get brick2.
          DrawCell(cr, (x + y) % 3 ? brick : brick2, 0, px, py);
        } else if (c == 'B') {
          // Sets 3 and 4 cast the block's own outline, while sets 1 and 2 use the shared rect
          // image enlarged by 1.2.
          if (set >= 3)
            DrawShadowOf(cr, block, px + 5, py + 5, 0.35);
          else
            DrawShadowOf(cr, rect, px, py, 0.6, 1.2);
          DrawCell(cr, block, 0, px, py);
        } else if (c == 'E') {
          DrawShadowOf(cr, egik, px + 5, py + 5, 0.35);
          DrawCell(cr, egik, 0, px, py);
        } else if (c == 'N') {
          DrawShadowOf(cr, web, px + 10, py + 10, 0.35);
          DrawCell(cr, web, 0, px, py);
        }
      }
    cairo_destroy(cr);
    for (cairo_surface_t* s :
         {back, water, swamp, ice, brick, brick2, block, web, egik, rect, s1, s2})
      if (s) cairo_surface_destroy(s);
    std::string error;
    bool ok =
        WritePng(out, (dir / ("scene_TileSet" + std::to_string(set) + ".png")).string(), error);
    cairo_surface_destroy(out);
    if (!ok) return error;
  }
  // These come last because they write into dir without creating it; the directory is made at the
  // top of this function.
  std::string e = WriteZoom(stage, dir);
  return e.empty() ? WriteEffectsZoom(stage, dir) : e;
}

}  // namespace art
