// PNG pictures of the preview for scripts and reports: 8-bit RGB, each pixel
// composited over black as the animation page shows its transparent preview.
#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

#include "layout/bitmap_view.h"

namespace pixora {

// Largest picture encoded: 256 Mi pixels, far beyond any screen.
inline constexpr std::uint64_t kMaxPngPixels = std::uint64_t{1} << 28;

// The whole PNG file. Throws frame_error for an empty picture or one above
// kMaxPngPixels.
std::vector<std::uint8_t> encode_png(const bitmap_view& bmp);

// Writes the PNG beside `file` first and renames it into place, so a failed
// write never leaves a truncated picture under the name.
void write_png_file(const std::filesystem::path& file, const bitmap_view& bmp);

}  // namespace pixora
