// korvalen_art: draws every catalogue image at its path below the stage folder.
//   korvalen_art --stage DIR [--stamp FILE] [--contact DIR] [--only TEXT] [--jobs N]
//   [--allow-missing] [--list]
// Fails when a row has no drawer, two drawers claim a row, a size or file type is
// wrong, or an opaque format (JPEG, BMP) was left with transparent pixels.
#include <atomic>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "canvas.h"
#include "common/replace_file.h"
#include "contact.h"
#include "registry.h"
#include "rows.h"

namespace {

namespace fs = std::filesystem;
using art::TArtImage;
using art::TArtRow;
using art::TDrawerEntry;

// Lower-cases the extension and drops its dot, so "Media/GFX/Rect.PNG" gives "png". The cast to
// unsigned char matters because tolower is undefined for negative char values, and the empty case
// is split off because substr(1) on an empty string throws.
std::string Extension(const std::string& path) {
  std::string ext = fs::path(path).extension().string();
  for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return ext.empty() ? ext : ext.substr(1);
}

// Reads one digit straight after the prefix: "Media/TileSet3/a.png" gives 3, while any other path,
// or a digit outside 1 to 4, gives 0. The length test keeps the index inside the string.
int TileSetOf(const std::string& path) {
  const std::string prefix = "Media/TileSet";
  if (path.compare(0, prefix.size(), prefix) != 0 || path.size() <= prefix.size()) return 0;
  char c = path[prefix.size()];
  return (c >= '1' && c <= '4') ? c - '0' : 0;
}

// Holds its own copy of the row but only points at the drawer, so the drawer list must not change
// while jobs exist.
struct TJob {
  TArtRow row;
  const TDrawerEntry* drawer = nullptr;
};

// Draws, checks and writes one image; returns an error message or "".
std::string MakeImage(const TJob& job, const fs::path& stage) {
  const TArtRow& row = job.row;
  const TDrawerEntry& d = *job.drawer;
  TArtImage img;
  img.path = row.path;
  img.tileSet = TileSetOf(row.path);
  std::string ext = Extension(row.path);
  if (ext != "png" && ext != "jpg" && ext != "bmp")
    return row.path + ": unsupported file type '" + ext + "'";
  // Set before the drawer is asked for a size or called to draw, so both calls can see it; the
  // alpha check further down depends on it too.
  img.opaque = ext != "png";
  if (row.strip != d.strip)
    return row.path + ": catalogue says " + (row.strip ? "strip" : "image") + ", drawer " +
           d.source + " draws " + (d.strip ? "a strip" : "an image");
  if (row.strip) {
    if (row.cellWidth <= 0 || row.cellHeight <= 0 || row.frames <= 0)
      return row.path + ": bad cells in the catalogue";
    img.cellWidth = row.cellWidth;
    img.cellHeight = row.cellHeight;
    img.frames = row.frames;
    // A drawer with no column count, or with more columns than frames, gets a single row.
    // Otherwise the row count rounds up: 10 frames in 4 columns need (10 + 3) / 4 = 3 rows,
    // leaving two cells spare.
    img.columns = (d.columns <= 0 || d.columns > row.frames) ? row.frames : d.columns;
    int rows = (row.frames + img.columns - 1) / img.columns;
    img.width = img.columns * row.cellWidth;
    img.height = rows * row.cellHeight;
  } else {
    // The drawer picks the size of a plain image, at most 4096 a side. It can go by the path, tile
    // set and opacity, but the width and height are not set yet.
    art::TSize size = d.size(img);
    if (size.width <= 0 || size.height <= 0 || size.width > 4096 || size.height > 4096)
      return row.path + ": drawer " + d.source + " asks for size " + std::to_string(size.width) +
             "x" + std::to_string(size.height);
    img.width = img.cellWidth = size.width;
    img.height = img.cellHeight = size.height;
  }
  img.surface = art::NewSurface(img.width, img.height);
  img.cr = cairo_create(img.surface);
  d.draw(img);
  // Cairo keeps the first error in its context, so one check covers the whole drawing, provided it
  // is read before the context is destroyed.
  cairo_status_t status = cairo_status(img.cr);
  cairo_destroy(img.cr);
  img.cr = nullptr;
  // From here until the surface is released, failures are collected in this string instead of
  // returned, so each of them reaches the destroy call.
  std::string error;
  if (status != CAIRO_STATUS_SUCCESS)
    error = row.path + ": cairo: " + cairo_status_to_string(status);
  if (error.empty() && (cairo_image_surface_get_width(img.surface) != img.width ||
                        cairo_image_surface_get_height(img.surface) != img.height))
    error = row.path + ": surface size changed";
  if (error.empty() && img.opaque) {
    // Cairo may still hold pending drawing; the flush must come before the pixels are read
    // directly.
    cairo_surface_flush(img.surface);
    const unsigned char* data = cairo_image_surface_get_data(img.surface);
    int stride = cairo_image_surface_get_stride(img.surface);
    // Alpha is the top byte of each 32-bit pixel. Rows are stepped by the stride in bytes, which
    // may exceed width times 4.
    int clear = 0;
    for (int y = 0; y < img.height; ++y)
      for (int x = 0; x < img.width; ++x)
        if ((reinterpret_cast<const uint32_t*>(data + y * stride)[x] >> 24) < 255) ++clear;
    if (clear > 0)
      error = row.path + ": " + std::to_string(clear) + " pixels not opaque in a " + ext +
              " (paint the ground)";
  }
  fs::path out = stage / row.path;
  if (error.empty()) {
    tools::ReplaceFile(
        out,
        [&](const fs::path& tmp, std::string& why) {
          // The format is chosen by the extension of the final path, not by the temporary name.
          return ext == "png"   ? art::WritePng(img.surface, tmp.string(), why)
                 : ext == "jpg" ? art::WriteJpeg(img.surface, tmp.string(), 93, why)
                                : art::WriteBmp(img.surface, tmp.string(), why);
        },
        error);
  }
  cairo_surface_destroy(img.surface);
  if (!error.empty()) return error;
  std::string type;
  int w = 0, h = 0;
  // Reads the header back from disk, so the checks below test the file itself and not the surface
  // in memory.
  if (!art::ReadImageHeader(out.string(), type, w, h))
    return row.path + ": written file has no readable header";
  if (type != ext) return row.path + ": written as " + type + ", path says " + ext;
  if (w != img.width || h != img.height) return row.path + ": written size differs";
  if (row.strip && (w % row.cellWidth != 0 || h % row.cellHeight != 0 ||
                    (w / row.cellWidth) * (h / row.cellHeight) < row.frames))
    return row.path + ": strip does not hold its cells";
  return "";
}

}  // namespace

// Works in stages: arguments, matching rows to drawers, drawing in threads, then contact sheets
// and the stamp. Exit code 2 means bad usage, 1 a failed check or image, 0 success.
int main(int argc, char** argv) {
  fs::path stage, stamp, contact;
  std::string only;
  bool allowMissing = false, list = false;
  // hardware_concurrency may return 0 when the count is unknown, hence the floor of 1.
  unsigned jobs = std::max(1u, std::thread::hardware_concurrency());
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    // Moves i on to the value it returns, so the loop does not read that value as another option.
    auto value = [&]() -> std::string {
      if (i + 1 >= argc) {
        std::fprintf(stderr, "korvalen_art: %s needs a value\n", a.c_str());
        std::exit(2);
      }
      return argv[++i];
    };
    if (a == "--stage")
      stage = value();
    else if (a == "--stamp")
      stamp = value();
    else if (a == "--contact")
      contact = value();
    else if (a == "--only")
      only = value();
    else if (a == "--jobs")
      jobs = std::max(1, std::atoi(value().c_str()));
    else if (a == "--allow-missing")
      allowMissing = true;
    else if (a == "--list")
      list = true;
    else {
      std::fprintf(stderr, "korvalen_art: unknown argument %s\n", a.c_str());
      return 2;
    }
  }
  if (stage.empty() && !list) {
    std::fprintf(stderr,
                 "usage: korvalen_art --stage DIR [--stamp FILE] [--contact DIR] [--only TEXT] "
                 "[--jobs N] [--allow-missing] [--list]\n");
    return 2;
  }

  std::vector<std::string> errors, missing;
  std::vector<TJob> work;
  std::map<std::string, bool> seen;
  std::vector<int> used(art::Drawers().size(), 0);
  for (const TArtRow& row : art::CatalogueRows()) {
    // A path listed twice is handled once, by its first row; two jobs would otherwise write the
    // same file at the same time.
    if (seen.count(row.path)) continue;
    seen[row.path] = true;
    // Gathers all matches instead of stopping at the first, which is how a double claim is
    // noticed.
    std::vector<size_t> matches;
    for (size_t i = 0; i < art::Drawers().size(); ++i)
      if (art::PatternMatches(art::Drawers()[i].pattern, row.path)) matches.push_back(i);
    for (size_t i : matches) used[i] = 1;
    if (matches.size() > 1) {
      std::string msg = row.path + ": claimed by several drawers:";
      for (size_t i : matches)
        msg += " " + art::Drawers()[i].source + " (" + art::Drawers()[i].pattern + ")";
      errors.push_back(msg);
      continue;
    }
    if (matches.empty()) {
      if (row.required) missing.push_back(row.path);
      continue;
    }
    if (list)
      std::printf("%s <- %s\n", row.path.c_str(), art::Drawers()[matches[0]].source.c_str());
    // The filter is a case-sensitive substring test and comes after the checks, so a partial run
    // still reports gaps and double claims for the whole catalogue.
    if (only.empty() || row.path.find(only) != std::string::npos)
      work.push_back({row, &art::Drawers()[matches[0]]});
  }
  for (size_t i = 0; i < used.size(); ++i)
    if (!used[i])
      std::fprintf(stderr, "korvalen_art: warning: drawer %s (%s) matches no catalogue row\n",
                   art::Drawers()[i].pattern.c_str(), art::Drawers()[i].source.c_str());
  for (const std::string& m : missing) {
    if (list) std::printf("%s <- MISSING\n", m.c_str());
    if (!allowMissing) errors.push_back(m + ": no drawer registered");
  }
  if (list) return errors.empty() ? 0 : 1;

  std::mutex lock;
  std::atomic<size_t> next{0};
  // Each thread takes the next index atomically, so no image is drawn twice. Drawers therefore run
  // side by side and must not share changeable state; the lock covers only the error list.
  auto worker = [&]() {
    for (size_t i; (i = next++) < work.size();) {
      std::string e = MakeImage(work[i], stage);
      if (!e.empty()) {
        std::lock_guard<std::mutex> g(lock);
        errors.push_back(e);
      }
    }
  };
  std::vector<std::thread> threads;
  // Never more threads than images: 8 jobs for 3 images start 3, and an empty list starts none.
  for (unsigned t = 0; t < std::min<size_t>(jobs, work.size()); ++t) threads.emplace_back(worker);
  for (auto& t : threads) t.join();

  if (!missing.empty() && allowMissing)
    std::fprintf(stderr, "korvalen_art: warning: %zu images have no drawer yet (--allow-missing)\n",
                 missing.size());
  if (!errors.empty()) {
    // Threads finish in varying order; sorting keeps the report the same from run to run.
    std::sort(errors.begin(), errors.end());
    for (const std::string& e : errors)
      std::fprintf(stderr, "korvalen_art: error: %s\n", e.c_str());
    return 1;
  }
  if (!contact.empty()) {
    std::vector<std::string> paths;
    paths.reserve(work.size());
    for (const TJob& j : work) paths.push_back(j.row.path);
    std::string e = art::WriteContactSheets(stage, paths, contact);
    if (e.empty()) e = art::WriteScenes(stage, contact);
    if (!e.empty()) {
      std::fprintf(stderr, "korvalen_art: error: %s\n", e.c_str());
      return 1;
    }
  }
  // Written last, so a stamp appears only after drawing and any contact sheets have succeeded.
  // With a filter, the count covers just the chosen images.
  if (!stamp.empty()) {
    std::ofstream(stamp) << work.size() << " images\n";
  }
  return 0;
}
