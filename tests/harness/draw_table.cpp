#include "harness/draw_table.h"

#include <algorithm>
#include <cmath>
#include <sstream>

#include "core/core.h"

std::vector<TDrawRecord> RecordedPictureDraws() {
  std::vector<TDrawRecord> draws;
  for (const TDrawRecord& d : RecordedDraws())
    if (d.kind == TDrawKind::Image || d.kind == TDrawKind::Rect || d.kind == TDrawKind::Text)
      draws.push_back(d);
  return draws;
}

namespace {

std::string Describe(const TDrawRecord& d, float ownerX, float ownerY) {
  std::ostringstream out;
  if (d.kind == TDrawKind::Text)
    out << "text \"" << d.text << "\"";
  else if (d.kind == TDrawKind::Rect)
    out << "rect";
  else
    out << "image";
  out << " at (" << d.x - ownerX << ", " << d.y - ownerY << ") scale " << d.scaleX << " turn " << d.rotation
      << " colour " << d.r << "," << d.g << "," << d.b << " alpha " << d.alpha << " blend "
      << static_cast<int32_t>(d.blend) << " frame " << d.frame;
  return out.str();
}

bool Near(float a, float b, float slack) {
  return std::fabs(a - b) <= slack + 1e-3f * std::max(1.0f, std::fabs(b));
}

}  // namespace

::testing::AssertionResult DrawsAsRows(const std::vector<TDrawRecord>& draws,
                                       std::span<const TDrawRow> rows, float ownerX, float ownerY) {
  std::ostringstream faults;
  if (draws.size() != rows.size())
    faults << draws.size() << " draws for " << rows.size() << " rows\n";
  for (size_t i = 0; i < std::min(draws.size(), rows.size()); ++i) {
    const TDrawRecord& d = draws[i];
    const TDrawRow& row = rows[i];
    std::ostringstream wrong;
    if (row.what == "rect") {
      if (d.kind != TDrawKind::Rect) wrong << " not a rectangle;";
    } else if (row.what.rfind("text ", 0) == 0) {
      if (d.kind != TDrawKind::Text || d.text != row.what.substr(5)) wrong << " not that text;";
    } else if (d.kind != TDrawKind::Image || !Resources ||
               d.image != Resources->GetImage(row.what)) {
      wrong << " another image;";
    }
    if (!Near(d.x, ownerX + row.x, row.slack) || !Near(d.y, ownerY + row.y, row.slack))
      wrong << " position (" << d.x - ownerX << ", " << d.y - ownerY << ") off the owner, not ("
            << row.x << ", " << row.y << ");";
    if (d.kind != TDrawKind::Rect &&
        (!Near(d.scaleX, row.scale, 0) || !Near(d.scaleY, row.scale, 0)))
      wrong << " scale " << d.scaleX << " x " << d.scaleY << ", not " << row.scale << ";";
    if (!Near(d.rotation, row.rotation, 0))
      wrong << " turn " << d.rotation << ", not " << row.rotation << ";";
    if (d.r != row.colour.r || d.g != row.colour.g || d.b != row.colour.b)
      wrong << " colour " << d.r << "," << d.g << "," << d.b << ", not " << row.colour.r << ","
            << row.colour.g << "," << row.colour.b << ";";
    if (!Near(d.alpha, row.alpha, 0)) wrong << " alpha " << d.alpha << ", not " << row.alpha << ";";
    if (d.blend != row.blend)
      wrong << " blend " << static_cast<int32_t>(d.blend) << ", not "
            << static_cast<int32_t>(row.blend) << ";";
    if (row.frame >= 0 && d.frame != row.frame)
      wrong << " frame " << d.frame << ", not " << row.frame << ";";
    if (!wrong.str().empty())
      faults << "draw " << i << " (" << row.what << "):" << wrong.str() << "\n";
  }
  if (faults.str().empty()) return ::testing::AssertionSuccess();
  std::ostringstream all;
  for (const TDrawRecord& d : draws) all << "  " << Describe(d, ownerX, ownerY) << "\n";
  return ::testing::AssertionFailure()
         << faults.str() << "drawn, relative to (" << ownerX << ", " << ownerY << "):\n"
         << all.str();
}
