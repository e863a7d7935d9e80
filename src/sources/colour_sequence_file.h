// Colour-sequence files ("*.cli"): the colour sequence of the colour-effect
// generator saved to disk and read back.
//
// The format is UTF-8 text, one record per line, lines ending in LF or CRLF:
//
//     pixora-colour-sequence 1
//     # red green blue white
//     255 0 0 0
//     255 37 0 0
//
// The first line names the format and its version (this reader knows
// version 1). Every further line holds one colour as four decimal numbers
// 0-255 (R, G, B, W) separated by spaces or tabs, in sequence order. Blank
// lines and lines starting with '#' are ignored. A file with no colour lines
// is an empty sequence.
#pragma once

#include <cstddef>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "layout/records.h"

namespace pixora {

inline constexpr std::string_view kColourFileMagic = "pixora-colour-sequence";
inline constexpr int kColourFileVersion = 1;
// A full sequence takes well under 20 MiB of text; anything larger is not ours.
inline constexpr std::size_t kMaxColourFileBytes = std::size_t{32} << 20;

std::string format_colour_sequence(std::span<const color_list_class> colours);

// Throws source_error naming `name` and the line for malformed text.
std::vector<color_list_class> parse_colour_sequence(std::string_view text, const std::string& name);

// Writes beside the file, then renames over it, so an interrupted save never
// leaves a half-written colour file. Throws on failure.
void save_colour_sequence(const std::filesystem::path& file,
                          std::span<const color_list_class> colours);

// Throws frame_error for a file that cannot be opened or read and
// source_error for one that is oversized or malformed.
std::vector<color_list_class> load_colour_sequence(const std::filesystem::path& file);

}  // namespace pixora
