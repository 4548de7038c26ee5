// The generated images: every catalogue row and start-up picture decodes from the
// stage at its path with the size its cells need, and the pictures meet the needs of
// how the game draws them (seams, alpha silhouettes, additive edges, orientation).
#include <gtest/gtest.h>
#include <jpeglib.h>
#include <png.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/resource_catalogue.h"

namespace {

struct TPicture {
  int width = 0, height = 0;
  std::vector<uint8_t> rgba;  // straight alpha
  const uint8_t* At(int x, int y) const { return &rgba[(static_cast<size_t>(y) * width + x) * 4]; }
  double Alpha(int x, int y) const { return At(x, y)[3] / 255.0; }
  // What an additive draw adds at the pixel: brightest channel times alpha.
  double Light(int x, int y) const {
    const uint8_t* p = At(x, y);
    return std::max({p[0], p[1], p[2]}) / 255.0 * p[3] / 255.0;
  }
};

std::string StagePath(std::string_view path) {
  return std::string(KORVALEN_STAGE_DIR) + "/" + std::string(path);
}

std::string Extension(std::string_view path) {
  std::string ext(path.substr(path.rfind('.') + 1));
  for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return ext;
}

bool DecodePng(const std::string& file, TPicture& out) {
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, file.c_str())) return false;
  image.format = PNG_FORMAT_RGBA;
  out.width = image.width;
  out.height = image.height;
  out.rgba.resize(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, out.rgba.data(), 0, nullptr)) return false;
  return true;
}

struct TJpegError {
  jpeg_error_mgr mgr;
  bool failed = false;
};

std::vector<unsigned char> ReadFileBytes(const std::string& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

bool DecodeJpeg(const std::string& file, TPicture& out) {
  const std::vector<unsigned char> bytes = ReadFileBytes(file);
  if (bytes.size() < 4 || bytes[0] != 0xFF || bytes[1] != 0xD8) return false;
  jpeg_decompress_struct info;
  jpeg_error_mgr err;
  info.err = jpeg_std_error(&err);
  // Generated files are trusted; a corrupt one still only gives a warning-level failure here.
  jpeg_create_decompress(&info);
  jpeg_mem_src(&info, bytes.data(), bytes.size());
  if (jpeg_read_header(&info, TRUE) != JPEG_HEADER_OK) {
    jpeg_destroy_decompress(&info);
    return false;
  }
  info.out_color_space = JCS_RGB;
  jpeg_start_decompress(&info);
  out.width = info.output_width;
  out.height = info.output_height;
  out.rgba.assign(static_cast<size_t>(out.width) * out.height * 4, 255);
  std::vector<unsigned char> row(out.width * 3);
  while (info.output_scanline < info.output_height) {
    int y = info.output_scanline;
    JSAMPROW r = row.data();
    jpeg_read_scanlines(&info, &r, 1);
    for (int x = 0; x < out.width; ++x)
      for (int c = 0; c < 3; ++c)
        out.rgba[(static_cast<size_t>(y) * out.width + x) * 4 + c] = row[x * 3 + c];
  }
  jpeg_finish_decompress(&info);
  jpeg_destroy_decompress(&info);
  return true;
}

bool DecodeBmp(const std::string& file, TPicture& out) {
  const std::vector<unsigned char> b = ReadFileBytes(file);
  if (b.size() < 54 || b[0] != 'B' || b[1] != 'M') return false;
  auto le32 = [&](size_t i) {
    return static_cast<int>(b[i] | (b[i + 1] << 8) | (b[i + 2] << 16) | (b[i + 3] << 24));
  };
  int offset = le32(10), w = le32(18), h = le32(22), bits = b[28] | (b[29] << 8);
  if (bits != 24 || w <= 0 || h <= 0) return false;
  size_t rowBytes = (static_cast<size_t>(w) * 3 + 3) / 4 * 4;
  if (b.size() < offset + rowBytes * h) return false;
  out.width = w;
  out.height = h;
  out.rgba.assign(static_cast<size_t>(w) * h * 4, 255);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const unsigned char* p = &b[offset + (h - 1 - y) * rowBytes + x * 3];
      uint8_t* o = &out.rgba[(static_cast<size_t>(y) * w + x) * 4];
      o[0] = p[2], o[1] = p[1], o[2] = p[0];
    }
  return true;
}

// Decoded pictures, read once per test binary.
const TPicture* Load(std::string_view path) {
  static std::map<std::string, std::unique_ptr<TPicture>> cache;
  std::string key(path);
  auto it = cache.find(key);
  if (it != cache.end()) return it->second.get();
  auto pic = std::make_unique<TPicture>();
  std::string file = StagePath(path), ext = Extension(path);
  bool ok = ext == "png"   ? DecodePng(file, *pic)
            : ext == "jpg" ? DecodeJpeg(file, *pic)
                           : ext == "bmp" && DecodeBmp(file, *pic);
  TPicture* result = ok ? pic.get() : nullptr;
  cache[key] = ok ? std::move(pic) : nullptr;
  return result;
}

// Cell i of a strip laid out left to right, then top to bottom.
void CellOrigin(const TPicture& p, int cellW, int cellH, int index, int& x, int& y) {
  int columns = p.width / cellW;
  x = (index % columns) * cellW;
  y = (index / columns) * cellH;
}

TEST(Images, EveryCatalogueRowAndStartupPictureDecodesWithRoomForItsCells) {
  int checked = 0;
  for (const catalogue::TCatalogueRow& row : catalogue::ResourceCatalogue) {
    if (row.kind == catalogue::TResourceKind::Sound) continue;
    SCOPED_TRACE(std::string(row.path));
    const TPicture* p = Load(row.path);
    ASSERT_NE(p, nullptr) << "missing or undecodable " << StagePath(row.path);
    EXPECT_GT(p->width, 0);
    EXPECT_GT(p->height, 0);
    if (row.kind == catalogue::TResourceKind::Strip) {
      EXPECT_EQ(p->width % row.cellWidth, 0);
      EXPECT_EQ(p->height % row.cellHeight, 0);
      EXPECT_GE((p->width / row.cellWidth) * (p->height / row.cellHeight), row.frameCount);
    }
    ++checked;
  }
  for (const catalogue::TStartupPicture& pic : catalogue::StartupPictures) {
    SCOPED_TRACE(std::string(pic.path));
    EXPECT_NE(Load(pic.path), nullptr) << "missing or undecodable " << StagePath(pic.path);
  }
  EXPECT_GT(checked, 0);
}

TEST(Images, FileContentsMatchTheirExtensions) {
  for (const catalogue::TCatalogueRow& row : catalogue::ResourceCatalogue) {
    if (row.kind == catalogue::TResourceKind::Sound) continue;
    std::ifstream in(StagePath(row.path), std::ios::binary);
    unsigned char head[4] = {};
    in.read(reinterpret_cast<char*>(head), 4);
    std::string ext = Extension(row.path);
    bool ok = ext == "png"   ? head[0] == 0x89 && head[1] == 'P'
              : ext == "jpg" ? head[0] == 0xFF && head[1] == 0xD8
                             : head[0] == 'B' && head[1] == 'M';
    EXPECT_TRUE(ok) << row.path;
  }
}

double ColumnDifference(const TPicture& a, int ax, int ay, const TPicture& b, int bx, int by,
                        bool vertical) {
  double sum = 0;
  for (int i = 0; i < 48; ++i) {
    const uint8_t* p = vertical ? a.At(ax + i, ay) : a.At(ax, ay + i);
    const uint8_t* q = vertical ? b.At(bx + i, by) : b.At(bx, by + i);
    // Compare premultiplied, so two transparent pixels of any colour agree.
    for (int c = 0; c < 3; ++c) sum += std::fabs(p[c] * p[3] / 255.0 - q[c] * q[3] / 255.0);
    sum += std::fabs(p[3] - q[3]);
  }
  return sum / (48 * 4);
}

// Any two masks that can sit side by side agree along the edge they share: a cell's
// right-hand quadrant bits (2, 8) equal its right neighbour's left-hand bits (1, 4).
TEST(Images, EdgeMaskStripsMeetWithoutSeams) {
  const char* strips[] = {"water", "boloto", "ice"};
  for (int set = 1; set <= 4; ++set)
    for (const char* name : strips) {
      std::string base = "Media/TileSet" + std::to_string(set) + "/" + name;
      std::string path = base + (std::string(name) == "ice" || set == 1 ? ".png" : ".jpg");
      const TPicture* p = Load(path);
      ASSERT_NE(p, nullptr) << path;
      SCOPED_TRACE(path);
      double worst = 0;
      for (int a = 0; a < 16; ++a)
        for (int b = 0; b < 16; ++b) {
          int ax, ay, bx, by;
          CellOrigin(*p, 48, 48, a, ax, ay);
          CellOrigin(*p, 48, 48, b, bx, by);
          bool sideBySide = ((a >> 1) & 1) == (b & 1) && ((a >> 3) & 1) == ((b >> 2) & 1);
          if (sideBySide)
            worst = std::max(worst, ColumnDifference(*p, ax + 47, ay, *p, bx, by, false));
          bool stacked = ((a >> 2) & 1) == (b & 1) && ((a >> 3) & 1) == ((b >> 1) & 1);
          if (stacked) worst = std::max(worst, ColumnDifference(*p, ax, ay + 47, *p, bx, by, true));
        }
      // Water against bare ground (mask 15 beside mask 0) is what a seam looks like.
      int ox, oy, zx, zy;
      CellOrigin(*p, 48, 48, 15, ox, oy);
      CellOrigin(*p, 48, 48, 0, zx, zy);
      double seam = ColumnDifference(*p, ox + 47, oy, *p, zx, zy, false);
      EXPECT_LT(worst, 8.0);
      EXPECT_LT(worst, seam * 0.6) << "worst " << worst << " seam " << seam;
    }
}

// How far the kind reaches into a half-shore cell, per position along its shore: the
// first pixel, coming in from the dry side, that is mostly the kind's own.
std::vector<int> ShoreDepths(const TPicture& p, int ox, int oy, int mask) {
  std::vector<int> depths;
  for (int t = 0; t < 48; ++t) {
    int depth = 48;
    for (int s = 0; s < 48 && depth == 48; ++s) {
      // Mask 12 is wet below (dry side on top), 3 above, 10 on the right, 5 on the left.
      int x = mask == 12 || mask == 3 ? t : (mask == 10 ? s : 47 - s);
      int y = mask == 10 || mask == 5 ? t : (mask == 12 ? s : 47 - s);
      if (p.Alpha(ox + x, oy + y) > 0.5) depth = s;
    }
    depths.push_back(depth);
  }
  return depths;
}

// A long straight shore is a row of one half-shore cell. Its bank must run on across the
// cell edges without a notch of ground where two cells meet, and wander along the edge
// rather than run ruler-straight. The PNG strips show the shape by their alpha; the JPEG
// strips share the same shore geometry.
TEST(Images, StraightShoresRunOnAcrossCellEdgesAndWander) {
  std::vector<std::string> strips = {"Media/TileSet1/water.png"};
  for (int set = 1; set <= 4; ++set)
    strips.push_back("Media/TileSet" + std::to_string(set) + "/ice.png");
  for (const std::string& path : strips) {
    const TPicture* p = Load(path);
    ASSERT_NE(p, nullptr) << path;
    for (int mask : {12, 3, 10, 5}) {
      int ox, oy;
      CellOrigin(*p, 48, 48, mask, ox, oy);
      std::vector<int> depths = ShoreDepths(*p, ox, oy, mask);
      std::vector<int> sorted = depths;
      std::sort(sorted.begin(), sorted.end());
      const int median = sorted[24];
      EXPECT_LT(median, 24) << path << " mask " << mask;
      // No notch at the edges, and the bank leaves a cell where the next one takes it up.
      EXPECT_LE(std::abs(depths.front() - median), 8) << path << " mask " << mask;
      EXPECT_LE(std::abs(depths.front() - depths.back()), 2) << path << " mask " << mask;
      EXPECT_GE(sorted.back() - sorted.front(), 2) << path << " mask " << mask;
    }
  }
}

// The main menu draws the page plate under its frame; at rest the plate lies at
// (130, 355), and the frame must cover all of it there, rounded corners included.
TEST(Images, MenuFrameHidesThePagePlateAtRest) {
  const TPicture* frame = Load("Media/GFX/menu.png");
  const TPicture* plate = Load("Media/GFX/form.png");
  ASSERT_NE(frame, nullptr);
  ASSERT_NE(plate, nullptr);
  const int px = 130, py = 355;
  ASSERT_LE(px + plate->width, frame->width);
  ASSERT_LE(py + plate->height, frame->height);
  int open = 0;
  for (int y = py; y < py + plate->height; ++y)
    for (int x = px; x < px + plate->width; ++x)
      if (plate->Alpha(x - px, y - py) > 0.02 && frame->Alpha(x, y) < 0.98) ++open;
  EXPECT_EQ(open, 0) << "pixels of the resting page plate that show through the frame";
}

// The menu draws the medals with their top-left corners at fixed places, two of them 20 px
// higher; the pictures pad their medals so that all four hang alike: ribbons at one height,
// medals evenly spaced, each in the middle of an equal place of the case.
TEST(Images, MedalsHangAlikeInEqualPlacesOfTheirCase) {
  // clang-format off
  const struct { const char* file; int x, y; } medals[] = {
      {"Media/GFX/MedalChapter1.png", 50,  40},
      {"Media/GFX/MedalChapter2.png", 150, 40},
      {"Media/GFX/MedalChapter3.png", 250, 60},
      {"Media/GFX/MedalComplete.png", 360, 60},
  };
  // clang-format on
  std::vector<int> tops, centres;
  for (const auto& m : medals) {
    const TPicture* p = Load(m.file);
    ASSERT_NE(p, nullptr) << m.file;
    int top = p->height, left = p->width, right = -1;
    for (int y = 0; y < p->height; ++y)
      for (int x = 0; x < p->width; ++x)
        if (p->Alpha(x, y) > 0.5) {
          top = std::min(top, y);
          left = std::min(left, x);
          right = std::max(right, x);
        }
    ASSERT_GE(right, 0) << m.file;
    tops.push_back(m.y + top);
    centres.push_back(m.x + (left + right) / 2);
  }
  for (size_t i = 1; i < tops.size(); ++i) {
    EXPECT_NEAR(tops[i], tops[0], 1) << medals[i].file << ": ribbon top on screen";
    EXPECT_NEAR(centres[i] - centres[i - 1], centres[1] - centres[0], 1)
        << medals[i].file << ": spacing of the medals";
  }
  // The case's velvet, along a row below the medals, is parted by the dividers into places.
  const TPicture* frame = Load("Media/GFX/menu.png");
  ASSERT_NE(frame, nullptr);
  const int row = 194;
  std::vector<std::pair<int, int>> places;
  for (int x = 0; x < 484; ++x) {
    const uint8_t* px = frame->At(x, row);
    const bool velvet = px[0] > 30 && px[0] > 2 * px[1];
    if (!velvet) continue;
    if (places.empty() || places.back().second != x - 1)
      places.emplace_back(x, x);
    else
      places.back().second = x;
  }
  ASSERT_EQ(places.size(), 4u) << "velvet places along row " << row;
  const int width0 = places[0].second - places[0].first;
  for (size_t i = 0; i < places.size(); ++i) {
    EXPECT_NEAR(places[i].second - places[i].first, width0, 2) << "place " << i << " width";
    EXPECT_NEAR((places[i].first + places[i].second) / 2, centres[i], 2)
        << "medal " << i << " hangs in the middle of its place";
  }
  EXPECT_GE(tops[0] - 32, 20) << "room above the ribbons, below the case's upper edge";
}

// The results plate rests at x -10: its left edge must lie past the screen's edge so that a
// whole rim shows; the picture grabbed behind it is the whole screen.
TEST(Images, ResultsPlateShowsAWholeEdgeOverAWholeScreenGrab) {
  const TPicture* plate = Load("Media/GFX/scores.png");
  ASSERT_NE(plate, nullptr);
  const int restX = -10;
  int firstOpaque = plate->width;
  for (int y = 0; y < plate->height; ++y)
    for (int x = 0; x < plate->width; ++x)
      if (plate->Alpha(x, y) > 0.02) {
        firstOpaque = std::min(firstOpaque, x);
        break;
      }
  EXPECT_GE(firstOpaque + restX, 2) << "the plate's first column on screen";
  const TPicture* backdrop = Load("Media/GFX/backimage.jpg");
  ASSERT_NE(backdrop, nullptr);
  EXPECT_EQ(backdrop->width, 1024);
  EXPECT_EQ(backdrop->height, 768);
}

// Track prints are added to the ground in grey or red, one every 40-44 px, by day and by
// night. Strips of lit cleats with dark gaps read as a print in the ground; a strip lit
// end to end, or bright, joins into a glowing line across the field.
TEST(Images, TrackPrintsAreFaintSeparateCleatsThatFadeAtTheirEdges) {
  for (const char* path : {"Media/GFX/Track.png", "Media/GFX/Track90.png"}) {
    const TPicture* p = Load(path);
    ASSERT_NE(p, nullptr) << path;
    ASSERT_EQ(p->width, 48);
    ASSERT_EQ(p->height, 48);
    const bool vertical = std::string(path) == "Media/GFX/Track.png";
    auto light = [&](int along, int across) {
      return vertical ? p->Light(across, along) : p->Light(along, across);
    };
    double edge = 0, peak = 0, between = 0;
    for (int along = 0; along < 48; ++along)
      for (int across = 0; across < 48; ++across) {
        const double v = light(along, across);
        peak = std::max(peak, v);
        if (along == 0 || along == 47 || across == 0 || across == 47) edge = std::max(edge, v);
        if (across >= 18 && across <= 29) between = std::max(between, v);
      }
    EXPECT_LT(edge, 0.02) << path;
    EXPECT_LT(between, 0.02) << path << ": light between the strips";
    EXPECT_GT(peak, 0.1) << path;
    EXPECT_LT(peak, 0.4) << path;
    // Down the middle of each strip: cleats, each with a gap nearly dark on either side.
    for (int across : {10, 38}) {
      int cleats = 0;
      bool dark = true;
      for (int along = 0; along < 48; ++along) {
        const double v = light(along, across);
        if (dark && v > 0.4 * peak) ++cleats, dark = false;
        if (v < 0.12 * peak) dark = true;
      }
      EXPECT_GE(cleats, 5) << path << " strip at " << across;
    }
  }
}

TEST(Images, BackgroundTilesSeamlesslyAndWaterInteriorMatchesItselfInEveryStep) {
  for (int set = 1; set <= 4; ++set) {
    std::string dir = "Media/TileSet" + std::to_string(set) + "/";
    const TPicture* back = Load(dir + "back.jpg");
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->width % 48, 0);
    EXPECT_EQ(back->height % 48, 0);
    EXPECT_LT(ColumnDifference(*back, back->width - 1, 0, *back, 0, 0, false), 10.0) << dir;
    EXPECT_LT(ColumnDifference(*back, 0, back->height - 1, *back, 0, 0, true), 10.0) << dir;
    const TPicture* water = Load(dir + (set == 1 ? "water.png" : "water.jpg"));
    ASSERT_NE(water, nullptr);
    for (int step = 0; step < 4; ++step) {
      int x, y;
      CellOrigin(*water, 48, 48, step * 16 + 15, x, y);
      EXPECT_LT(ColumnDifference(*water, x + 47, y, *water, x, y, false), 10.0)
          << dir << " step " << step;
      EXPECT_LT(ColumnDifference(*water, x, y + 47, *water, x, y, true), 10.0)
          << dir << " step " << step;
    }
  }
}

// Walls run on across cells: a wall's right edge meets the left edge of the same or
// the other intact variant, and its bottom meets the top of the wall below.
TEST(Images, WallsContinueAcrossCells) {
  for (int set = 1; set <= 4; ++set) {
    std::string dir = "Media/TileSet" + std::to_string(set) + "/";
    const TPicture* brick = Load(dir + "brick.png");
    ASSERT_NE(brick, nullptr) << dir;
    std::vector<const TPicture*> next = {brick};
    if (set == 2 || set == 4) next.push_back(Load(dir + "brick_.png"));
    for (const TPicture* n : next) {
      ASSERT_NE(n, nullptr) << dir;
      EXPECT_LT(ColumnDifference(*brick, 47, 0, *n, 0, 0, false), 5.0) << dir;
      EXPECT_LT(ColumnDifference(*n, 47, 0, *brick, 0, 0, false), 5.0) << dir;
    }
    EXPECT_LT(ColumnDifference(*brick, 0, 47, *brick, 0, 0, true), 5.0) << dir;
  }
}

// A JPEG shore and structure paint the background's own ground at their edges, so
// they sit on the tiled background without a visible box.
TEST(Images, OpaqueTileEdgesMatchTheBackground) {
  for (int set = 2; set <= 4; ++set) {
    std::string dir = "Media/TileSet" + std::to_string(set) + "/";
    const TPicture* back = Load(dir + "back.jpg");
    ASSERT_NE(back, nullptr);
    for (const char* f : {"water.jpg", "boloto.jpg", "struct01.jpg", "struct02.jpg"}) {
      const TPicture* p = Load(dir + f);
      ASSERT_NE(p, nullptr) << dir << f;
      // The cell left of the tile's first cell, in the background, meets its left edge.
      double best = 1e9;
      for (int by = 0; by + 48 <= back->height; by += 48)
        best = std::min(best, ColumnDifference(*back, 47, by, *p, 0, 0, false));
      EXPECT_LT(best, 8.0) << dir << f;
    }
  }
}

struct TCoverage {
  double clear = 0, solid = 0;  // fractions of fully transparent and fully opaque pixels
};

TCoverage Coverage(const TPicture& p, int x0, int y0, int w, int h) {
  TCoverage c;
  for (int y = y0; y < y0 + h; ++y)
    for (int x = x0; x < x0 + w; ++x) {
      double a = p.Alpha(x, y);
      c.clear += a < 0.02;
      c.solid += a > 0.98;
    }
  c.clear /= w * h;
  c.solid /= w * h;
  return c;
}

// Images drawn as their own shadow need a solid body and clear ground round it.
TEST(Images, SilhouettesCastByTheirOwnImageHaveCleanAlpha) {
  std::vector<std::string> paths = {"Media/GFX/tank.png",         "Media/GFX/boss.png",
                                    "Media/GFX/medium_2.png",     "Media/GFX/rockettank.png",
                                    "Media/GFX/TurretBody.png",   "Media/GFX/Turret.png",
                                    "Media/GFX/rocketTurret.png", "Media/GFX/mine_img.png",
                                    "Media/GFX/man.png",          "Media/GFX/Rocket.png"};
  for (int set = 1; set <= 4; ++set) {
    std::string dir = "Media/TileSet" + std::to_string(set) + "/";
    for (const char* f : {"tank2.png", "tank3.png", "tank4_3.png", "egik.png", "web.png"})
      paths.push_back(dir + f);
    if (set >= 3) paths.push_back(dir + "block.png");
  }
  for (const std::string& path : paths) {
    const TPicture* p = Load(path);
    ASSERT_NE(p, nullptr) << path;
    int cw = p->width, ch = p->height;
    if (path.find("mine_img") != std::string::npos) cw = ch = 20;
    if (path.find("man.png") != std::string::npos) cw = ch = 18;
    TCoverage c = Coverage(*p, 0, 0, cw, ch);
    EXPECT_GT(c.clear, 0.05) << path;
    EXPECT_GT(c.solid, 0.05) << path;
  }
  for (const char* path : {"Media/GFX/Radar.png"}) {
    const TPicture* p = Load(path);
    ASSERT_NE(p, nullptr);
    for (int i = 0; i < 20; ++i) {
      int x, y;
      CellOrigin(*p, 48, 48, i, x, y);
      TCoverage c = Coverage(*p, x, y, 48, 48);
      EXPECT_GT(c.clear, 0.05) << path << " frame " << i;
      EXPECT_GT(c.solid, 0.3) << path << " frame " << i;
    }
  }
}

// Additive images must add nothing at the edges of each cell, or their box shows.
TEST(Images, AdditiveImagesFadeToNothingAtTheirCellEdges) {
  // clang-format off
  struct TCase {
    const char* path;
    int cellW, cellH, frames;
  } cases[] = {
      {"Media/GFX/Shadow.png",      128, 128, 1},
      {"Media/GFX/circ.bmp",        64,  64,  1},
      {"Media/GFX/circ2.png",       64,  64,  1},
      {"Media/GFX/Cupol.png",       48,  48,  11},
      {"Media/GFX/shoot.png",       48,  48,  1},
      {"Media/GFX/Paralize.png",    48,  48,  5},
      {"Media/GFX/bullet.png",      24,  24,  5},
      {"Media/GFX/iskra.png",       16,  16,  19},
      {"Media/GFX/Explosion3.png",  64,  64,  11},
      {"Media/GFX/HeadLights.png",  128, 192, 1},
      {"Media/GFX/Rocket_Fire.png", 24,  64,  1},
  };
  // clang-format on
  for (const TCase& k : cases) {
    const TPicture* p = Load(k.path);
    ASSERT_NE(p, nullptr) << k.path;
    for (int i = 0; i < k.frames; ++i) {
      int x0, y0;
      CellOrigin(*p, k.cellW, k.cellH, i, x0, y0);
      double edge = 0, peak = 0;
      for (int y = 0; y < k.cellH; ++y)
        for (int x = 0; x < k.cellW; ++x) {
          double v = p->Light(x0 + x, y0 + y);
          peak = std::max(peak, v);
          if (x == 0 || y == 0 || x == k.cellW - 1 || y == k.cellH - 1) edge = std::max(edge, v);
        }
      EXPECT_LT(edge, 0.06) << k.path << " frame " << i;
      // Cooling frames may be faint, but every frame shows something.
      EXPECT_GT(peak, i == 0 ? 0.5 : 0.05) << k.path << " frame " << i;
    }
  }
  // The muzzle flash's handle sits at (24, 34): nothing may show below it.
  const TPicture* shoot = Load("Media/GFX/shoot.png");
  ASSERT_NE(shoot, nullptr);
  for (int y = 34; y < shoot->height; ++y)
    for (int x = 0; x < shoot->width; ++x) EXPECT_LT(shoot->Light(x, y), 0.02) << x << "," << y;
}

// Tanks point up at rotation 0 with the barrel tip on the top edge.
TEST(Images, TankHullsPointUpWithTheBarrelAtTheTopEdge) {
  std::vector<std::string> paths;
  for (const catalogue::TCatalogueRow& row : catalogue::ResourceCatalogue) {
    std::string_view p = row.path;
    std::string_view file = p.substr(p.rfind('/') + 1);
    bool tank = file.starts_with("tank") || file.starts_with("boss") ||
                file.starts_with("medium") || file.starts_with("rockettank");
    if (tank && row.kind == catalogue::TResourceKind::Image) paths.emplace_back(p);
  }
  ASSERT_FALSE(paths.empty());
  for (const std::string& path : paths) {
    const TPicture* p = Load(path);
    ASSERT_NE(p, nullptr) << path;
    ASSERT_EQ(p->width, 48) << path;
    ASSERT_EQ(p->height, 48) << path;
    // Something solid in the top two rows within 8 px of the centre line, nothing in the top
    // corners.
    double tip = 0;
    for (int y = 0; y < 2; ++y)
      for (int x = 16; x < 32; ++x) tip = std::max(tip, p->Alpha(x, y));
    EXPECT_GT(tip, 0.9) << path;
    EXPECT_LT(p->Alpha(0, 0) + p->Alpha(47, 0), 0.05) << path;
  }
}

// Damaged stages keep the outline of the intact hull.
TEST(Images, DamagedTanksKeepTheIntactOutline) {
  const std::pair<const char*, const char*> pairs[] = {
      {"Media/GFX/tank.png", "Media/GFX/tank_.png"},
      {"Media/GFX/boss.png", "Media/GFX/boss_4.png"},
      {"Media/GFX/medium.png", "Media/GFX/medium_2.png"},
      {"Media/TileSet2/tank4.png", "Media/TileSet2/tank4_3.png"},
      {"Media/TileSet3/tank2.png", "Media/TileSet3/tank2_2.png"}};
  for (auto [intact, damaged] : pairs) {
    const TPicture* a = Load(intact);
    const TPicture* b = Load(damaged);
    ASSERT_TRUE(a && b) << intact;
    int differ = 0;
    for (int y = 0; y < 48; ++y)
      for (int x = 0; x < 48; ++x) differ += std::fabs(a->Alpha(x, y) - b->Alpha(x, y)) > 0.1;
    EXPECT_LT(differ, 20) << damaged;
  }
}

// JPEG structures and strips paint their own ground: no black left where nothing was drawn.
TEST(Images, OpaqueTilesPaintTheirGround) {
  for (int set = 1; set <= 4; ++set) {
    std::string dir = "Media/TileSet" + std::to_string(set) + "/";
    for (const char* f : {"struct01.jpg", "struct02.jpg"}) {
      const TPicture* p = Load(dir + f);
      ASSERT_NE(p, nullptr) << dir << f;
      EXPECT_EQ(p->width % 48, 0) << dir << f;
      EXPECT_EQ(p->height % 48, 0) << dir << f;
      int dark = 0;
      for (int y = 0; y < p->height; ++y)
        for (int x = 0; x < p->width; ++x)
          dark += std::max({p->At(x, y)[0], p->At(x, y)[1], p->At(x, y)[2]}) < 12;
      EXPECT_LT(dark, p->width * p->height / 50) << dir << f;
    }
  }
}

}  // namespace
