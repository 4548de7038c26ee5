// Contact sheets: every generated image laid out with its path, on a checkerboard
// (alpha shows) in a few large PNGs, for looking over the art at a glance.
#pragma once

#include <cairo.h>

#include <filesystem>
#include <string>
#include <vector>

namespace art {

// Decodes a PNG, JPEG or 24-bit BMP into a new ARGB surface, or nullptr.
cairo_surface_t* LoadImageFile(const std::string& path);

// Writes sheets named after the images' folders into dir; returns an error or "".
std::string WriteContactSheets(const std::filesystem::path& stage,
                               const std::vector<std::string>& paths,
                               const std::filesystem::path& dir);

// Writes scene_TileSetN.png: a small battlefield of each set from the staged images.
std::string WriteScenes(const std::filesystem::path& stage, const std::filesystem::path& dir);

}  // namespace art
