// What settings, scores and progress share about the player's own files: a file the game could
// not read is never written over, a damaged one is kept aside under a name never used before it
// is replaced, and none is read past the most its kind of file can hold.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/platform.h"

enum class TPlayerFile { Missing, Unreadable, Readable };

// Missing also for a folder of that name. A file that exists but cannot be opened is reported
// once, until it can be read again.
TPlayerFile ProbePlayerFile(std::string_view path);
// The first limit bytes of the file at most: a damaged giant is never read whole.
StreamPtr OpenPlayerFile(std::string_view path, int64_t limit);
// Larger than limit, the most an intact file of its kind holds, with room to spare.
bool PlayerFileTooLarge(std::string_view path, int64_t limit);
// Prints "Damaged " + path + ": " + what, and keeps the damaged file under the first free name of
// path + ".damaged", ".damaged.1" ...: a copy, or for a file larger than limit the file itself,
// moved aside unread. False when it could not be kept: the file must then stay as it is.
bool ReportDamagedPlayerFile(std::string_view path, std::string_view what, int64_t limit);
// The name the first damaged copy gets.
std::string DamagedCopyPath(std::string_view path);
