/*
 * Sorts a player's file into missing, unreadable or readable, and copies damaged bytes aside.
 * UnreadableSaid remembers the paths already reported, for the whole run, so repeated probes do
 * not repeat the message.
 */
#include "core/player_files.h"

#include <set>

#include "platform/platform.h"

namespace {

// Files already reported as unreadable, so that each is named once.
std::set<std::string, std::less<>> UnreadableSaid;

}  // namespace

std::string DamagedCopyPath(std::string_view path) {
  return StringConcat(path, ".damaged");
}

TPlayerFile ProbePlayerFile(std::string_view path) {
  if (PathKindOf(path) != 1) {
    // Forgotten here and on success, so that a later failure is reported again.
    UnreadableSaid.erase(std::string(path));
    return TPlayerFile::Missing;
  }
  if (OpenFileRead(path)) {
    UnreadableSaid.erase(std::string(path));
    return TPlayerFile::Readable;
  }
  // insert reports true only when the path was not yet in the set.
  if (UnreadableSaid.insert(std::string(path)).second)
    PrintLine(StringConcat("Cannot read ", path, ": it is left as it is and not written"));
  return TPlayerFile::Unreadable;
}

bool ReportDamagedPlayerFile(std::string_view path, std::string_view what) {
  const std::string copy = DamagedCopyPath(path);
  // A failed read or a failed write both give false, and the original is not touched in either
  // case.
  const std::optional<std::vector<uint8_t>> bytes = ReadWholeFile(path);
  const bool kept = bytes && WriteWholeFile(copy, *bytes);
  PrintLine(StringConcat("Damaged ", path, ": ", what,
                         kept ? StringConcat("; the damaged file is kept as ", copy)
                              : std::string("; no copy could be made, so it is left as it is")));
  return kept;
}
