/*
 * Sorts a player's file into missing, unreadable or readable, and sets a damaged one aside before
 * its owner writes over it. UnreadableSaid lasts between probes, which keeps repeated probes of
 * one bad file quiet. A caller such as LoadScores probes first, reads up to its limit, then
 * reports any damage.
 */
#include "core/player_files.h"

#include <set>

namespace {

// Files already reported as unreadable, so that each is named once.
std::set<std::string, std::less<>> UnreadableSaid;

}  // namespace

std::string DamagedCopyPath(std::string_view path) {
  return StringConcat(path, ".damaged");
}

TPlayerFile ProbePlayerFile(std::string_view path) {
  if (PathKindOf(path) != 1) {
    UnreadableSaid.erase(std::string(path));
    return TPlayerFile::Missing;
  }
  if (OpenFileRead(path)) {
    UnreadableSaid.erase(std::string(path));
    return TPlayerFile::Readable;
  }
  // The insertion succeeds just for a path not yet in the set; the erasures above let a later
  // failure be named again.
  if (UnreadableSaid.insert(std::string(path)).second)
    PrintLine(StringConcat("Cannot read ", path, ": it is left as it is and not written"));
  return TPlayerFile::Unreadable;
}

StreamPtr OpenPlayerFile(std::string_view path, int64_t limit) {
  return OpenFileRange(path, 0, limit);
}

bool PlayerFileTooLarge(std::string_view path, int64_t limit) {
  return FileSizeAt(path) > limit;
}

bool ReportDamagedPlayerFile(std::string_view path, std::string_view what, int64_t limit) {
  const std::string base = DamagedCopyPath(path);
  const bool move = PlayerFileTooLarge(path, limit);
  std::string kept;
  std::string why;
  if (move) {
    kept = MoveFileAside(path, base);
  } else {
    StreamPtr in = OpenPlayerFile(path, limit);
    std::vector<uint8_t> bytes(static_cast<size_t>(StreamSize(in)));
    // A short read counts as a failure, so a partial copy is not kept as if it were whole.
    if (in && StreamReadBytes(in, bytes.data(), StreamSize(in)) == StreamSize(in))
      kept = WriteNewFile(base, bytes);
    else
      why = "it could not be read again";
  }
  // An empty reason here means the move or the write failed; a failed read has already set its
  // own.
  if (kept.empty() && why.empty()) why = FileWriteProblem();
  std::string outcome;
  if (kept.empty()) {
    outcome = StringConcat("; no copy could be made (", why, "), so it is left as it is");
  } else {
    outcome = StringConcat(
        move ? "; the damaged file is moved aside unread as " : "; the damaged file is kept as ",
        kept);
  }
  PrintLine(StringConcat("Damaged ", path, ": ", what, outcome));
  // On false, LoadScores sets ScoresLeftAlone, which stops SaveScores from overwriting the file.
  return !kept.empty();
}
