// Files the tools make are written to "<target>.tmp" beside the target and renamed over it once
// complete, so a failed or interrupted build never leaves a half-written file where the game or
// the next tool reads it.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace tools {

// write fills the temporary file it is given and returns false with error set when it cannot.
// The target's folder is made first; on any failure the temporary is removed, the target is left
// as it was and error says why.
bool ReplaceFile(
    const std::filesystem::path& target,
    const std::function<bool(const std::filesystem::path& temp, std::string& error)>& write,
    std::string& error);
bool ReplaceFileBytes(const std::filesystem::path& target, const std::vector<uint8_t>& bytes,
                      std::string& error);

}  // namespace tools
