// What settings, scores and progress share about the player's own files: a file the game could
// not read is never written over, and a damaged one is copied aside before anything replaces it.
#pragma once

#include <string>
#include <string_view>

enum class TPlayerFile { Missing, Unreadable, Readable };

// Missing also for a folder of that name. A file that exists but cannot be opened is reported
// once, until it can be read again.
TPlayerFile ProbePlayerFile(std::string_view path);
// Prints "Damaged " + path + ": " + what, and keeps the damaged bytes as path + ".damaged"
// (replacing an older copy). False when no copy could be made: the file must then stay as it is.
bool ReportDamagedPlayerFile(std::string_view path, std::string_view what);
// The name the damaged copy gets.
std::string DamagedCopyPath(std::string_view path);
