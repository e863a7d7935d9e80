// Upper bounds that keep a hostile or broken movie from exhausting memory or
// time. Real effect movies stay far below every one of them.
#pragma once

#include <cstddef>

namespace pixora::swf_limits {

inline constexpr std::size_t max_file_bytes = std::size_t{256} << 20;
inline constexpr std::size_t max_body_bytes = std::size_t{256} << 20;  // after decompression
inline constexpr std::size_t max_tags = 4'000'000;
inline constexpr std::size_t max_records_per_shape = 1'000'000;
inline constexpr std::size_t max_total_edges = 16'000'000;
inline constexpr std::size_t max_string_bytes = 65'536;
inline constexpr int max_bitmap_side = 8192;
inline constexpr std::size_t max_bitmap_pixels = std::size_t{4096} * 4096;
inline constexpr std::size_t max_total_bitmap_pixels = std::size_t{64} << 20;
inline constexpr std::size_t max_filters = 16;
inline constexpr int max_nesting = 16;                 // sprites inside sprites on the display list
inline constexpr std::size_t max_instances = 100'000;  // display objects alive at once
inline constexpr int max_goto_chain = 8;               // frame actions that jump again
inline constexpr double max_blur_pixels = 255.0;
inline constexpr int max_render_side = 8192;
// Work one frame may cost: path elements drawn, and full-size layers for
// masks, blend modes and filters.
inline constexpr std::size_t max_draw_elements_per_frame = 10'000'000;
inline constexpr int max_layers_per_frame = 256;
inline constexpr std::size_t lzma_memory_limit = std::size_t{512} << 20;

}  // namespace pixora::swf_limits
