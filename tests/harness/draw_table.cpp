/*
 * Holds recorded draws against expected rows and words the failures. Both checks pass a draw and
 * its row to Differences, where an empty string means a match. DrawsAsRows pairs them by index,
 * while DrawsIncludeInOrder walks forward through the draws to find a partner for a row. Either
 * succeeds if no fault was gathered, and otherwise adds a Listing of the draws.
 */
#include "harness/draw_table.h"

#include <algorithm>
#include <cmath>
#include <sstream>

#include "core/core.h"

TRgb AppliedColour(const ColourRampPtr& ramp) {
  return {std::min(ramp->red, 254), std::min(ramp->green, 254), std::min(ramp->blue, 254)};
}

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
    out << "fill";
  else
    out << "image";
  out << " at (" << d.x - ownerX << ", " << d.y - ownerY << ") scale " << d.scaleX << " turn "
      << d.rotation << " colour " << d.r << "," << d.g << "," << d.b << " alpha " << d.alpha
      << " blend " << static_cast<int32_t>(d.blend) << " frame " << d.frame;
  return out.str();
}

// b is the expected value and sets the tolerance: slack plus a thousandth of |b|, taken as at
// least 1. With no slack, b = 400 allows about 0.4 and b = 0 allows 0.001.
bool Near(float a, float b, float slack) {
  return std::fabs(a - b) <= slack + 1e-3f * std::max(1.0f, std::fabs(b));
}

bool SamePicture(const TDrawRecord& d, const TDrawRow& row) {
  if (row.what == "fill") return d.kind == TDrawKind::Rect;
  // rfind from position 0 matches only at the start, and 5 is the length of the prefix: "text Go"
  // asks for the string "Go".
  if (row.what.rfind("text ", 0) == 0)
    return d.kind == TDrawKind::Text && d.text == row.what.substr(5);
  return d.kind == TDrawKind::Image && Resources && d.image == Resources->GetImage(row.what);
}

bool SamePlace(const TDrawRecord& d, const TDrawRow& row, float ownerX, float ownerY) {
  return Near(d.x, ownerX + row.x, row.slack) && Near(d.y, ownerY + row.y, row.slack);
}

// What differs between the draw and its row, as "; "-ended phrases.
std::string Differences(const TDrawRecord& d, const TDrawRow& row, float ownerX, float ownerY) {
  std::ostringstream wrong;
  if (!SamePicture(d, row)) wrong << " another picture;";
  if (!SamePlace(d, row, ownerX, ownerY))
    wrong << " position (" << d.x - ownerX << ", " << d.y - ownerY << ") off the owner, not ("
          << row.x << ", " << row.y << ");";
  // A row has one scale for both axes; for a rectangle it is not compared at all.
  if (d.kind != TDrawKind::Rect && (!Near(d.scaleX, row.scale, 0) || !Near(d.scaleY, row.scale, 0)))
    wrong << " scale " << d.scaleX << " x " << d.scaleY << ", not " << row.scale << ";";
  if (!Near(d.rotation, row.rotation, 0))
    wrong << " turn " << d.rotation << ", not " << row.rotation << ";";
  // A negative red leaves the whole colour open, whatever green and blue hold.
  if (row.colour.r >= 0 && (d.r != row.colour.r || d.g != row.colour.g || d.b != row.colour.b))
    wrong << " colour " << d.r << "," << d.g << "," << d.b << ", not " << row.colour.r << ","
          << row.colour.g << "," << row.colour.b << ";";
  if (row.alpha >= 0 && !Near(d.alpha, row.alpha, 0))
    wrong << " alpha " << d.alpha << ", not " << row.alpha << ";";
  if (d.blend != row.blend)
    wrong << " blend " << static_cast<int32_t>(d.blend) << ", not "
          << static_cast<int32_t>(row.blend) << ";";
  if (row.frame >= 0 && d.frame != row.frame)
    wrong << " frame " << d.frame << ", not " << row.frame << ";";
  return wrong.str();
}

std::string Listing(const std::vector<TDrawRecord>& draws, float ownerX, float ownerY) {
  std::ostringstream all;
  all << "drawn, relative to (" << ownerX << ", " << ownerY << "):\n";
  for (const TDrawRecord& d : draws) all << "  " << Describe(d, ownerX, ownerY) << "\n";
  return all.str();
}

}  // namespace

::testing::AssertionResult DrawsAsRows(const std::vector<TDrawRecord>& draws,
                                       std::span<const TDrawRow> rows, float ownerX, float ownerY) {
  std::ostringstream faults;
  if (draws.size() != rows.size())
    faults << draws.size() << " draws for " << rows.size() << " rows\n";
  // With unequal counts the common part is still compared: 5 draws for 3 rows give the count fault
  // and checks of draws 0 to 2.
  for (size_t i = 0; i < std::min(draws.size(), rows.size()); ++i) {
    const std::string wrong = Differences(draws[i], rows[i], ownerX, ownerY);
    if (!wrong.empty()) faults << "draw " << i << " (" << rows[i].what << "):" << wrong << "\n";
  }
  if (faults.str().empty()) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << faults.str() << Listing(draws, ownerX, ownerY);
}

::testing::AssertionResult DrawsIncludeInOrder(const std::vector<TDrawRecord>& draws,
                                               std::span<const TDrawRow> rows) {
  std::ostringstream faults;
  size_t from = 0;
  for (size_t k = 0; k < rows.size(); ++k) {
    size_t i = from;
    // Only picture and place pick the draw, so a wrong scale or colour is reported by Differences
    // instead of making the row look undrawn. The owner is (0, 0): rows give absolute positions
    // here.
    while (i < draws.size() &&
           !(SamePicture(draws[i], rows[k]) && SamePlace(draws[i], rows[k], 0, 0)))
      ++i;
    if (i == draws.size()) {
      faults << "row " << k << " (" << rows[k].what << " at " << rows[k].x << ", " << rows[k].y
             << ") not drawn after draw " << from << "\n";
      // from stays where it was, so one missing row does not make the rows after it fail too.
      continue;
    }
    const std::string wrong = Differences(draws[i], rows[k], 0, 0);
    if (!wrong.empty()) faults << "draw " << i << " (" << rows[k].what << "):" << wrong << "\n";
    // A matched draw is used up: two equal rows need two draws.
    from = i + 1;
  }
  if (faults.str().empty()) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << faults.str() << Listing(draws, 0, 0);
}

std::vector<std::vector<TDrawRecord>> SplitAfter(
    const std::vector<TDrawRecord>& draws, const std::function<bool(const TDrawRecord&)>& ends) {
  // One part is open from the start, so back() is valid for the first draw. With V ending a part,
  // A V B V C becomes {A, V}, {B, V}, {C}.
  std::vector<std::vector<TDrawRecord>> frames(1);
  for (const TDrawRecord& d : draws) {
    frames.back().push_back(d);
    if (ends(d)) frames.emplace_back();
  }
  // Drops the part opened after a final ending draw; with no draws at all the result is empty.
  if (frames.back().empty()) frames.pop_back();
  return frames;
}
