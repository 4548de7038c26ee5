/*
 * Keeps the shared list of drawers and runs the per-cell ones. Registration only appends an entry;
 * nothing is drawn until that entry's draw is called. A per-cell drawer is stored as a strip
 * drawer whose lambda walks the cells, so both kinds share one entry type. The matcher compares
 * whole paths, not prefixes.
 */
#include "registry.h"

namespace art {

// A function-local static is built on first use, so registrations from static initialisers in
// other files find a live list whatever order they run in.
std::vector<TDrawerEntry>& Drawers() {
  static std::vector<TDrawerEntry> drawers;
  return drawers;
}

bool RegisterImage(const char* pattern, const char* source, TSizeFn size, TImageDrawer draw) {
  Drawers().push_back({pattern, source, false, 0, std::move(size), std::move(draw)});
  return true;
}

bool RegisterStrip(const char* pattern, const char* source, int columns, TImageDrawer draw) {
  Drawers().push_back({pattern, source, true, columns, {}, std::move(draw)});
  return true;
}

bool RegisterFrames(const char* pattern, const char* source, int columns, TFrameDrawer draw) {
  return RegisterStrip(pattern, source, columns,
                       [draw = std::move(draw)](TArtImage& img) { ForEachCell(img, draw); });
}

void ForEachCell(TArtImage& img, const TFrameDrawer& draw) {
  for (int i = 0; i < img.frames; ++i) {
    int x = (i % img.columns) * img.cellWidth, y = (i / img.columns) * img.cellHeight;
    cairo_save(img.cr);
    cairo_rectangle(img.cr, x, y, img.cellWidth, img.cellHeight);
    cairo_clip(img.cr);
    cairo_translate(img.cr, x, y);
    TArtFrame f{img, img.cr, i, img.frames, img.cellWidth, img.cellHeight, x, y};
    draw(f);
    cairo_restore(img.cr);
  }
}

bool PatternMatches(const std::string& pattern, const std::string& path) {
  size_t p = 0, s = 0, star = std::string::npos, mark = 0;
  while (s < path.size()) {
    if (p < pattern.size() && pattern[p] == '*') {
      star = p++;
      mark = s;
    } else if (p < pattern.size() && pattern[p] == path[s]) {
      ++p, ++s;
    } else if (star != std::string::npos) {
      // Let the last '*' take one more character and retry.
      p = star + 1;
      s = ++mark;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  return p == pattern.size();
}

}  // namespace art
