// The outer layer of a SWF file: the FWS/CWS/ZWS signature, decompression
// of the body under a size limit, the movie header (stage rectangle, frame
// rate, frame count) and the stream of tags that follows it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "sources/swf/swf_types.h"

namespace pixora {

struct swf_header {
    char compression = 'F';  // 'F' none, 'C' zlib, 'Z' LZMA
    std::uint8_t version = 0;
    std::uint32_t file_length = 0;
    swf_rect frame_size;
    double frame_rate = 0;  // frames per second
    std::uint16_t frame_count = 0;
};

struct swf_file {
    swf_header header;
    std::vector<std::uint8_t> body;  // every byte after the 8-byte prefix, decompressed
    std::size_t tags_offset = 0;     // where the first tag starts in `body`
    std::span<const std::uint8_t> tags() const {
        return std::span<const std::uint8_t>(body).subspan(tags_offset);
    }
};

// Throws swf_error for an unknown signature, corrupt compressed data, a
// body larger than the limit or a header that does not fit.
swf_file decode_swf(std::span<const std::uint8_t> file);

struct swf_tag {
    std::uint16_t code = 0;
    std::span<const std::uint8_t> data;
    std::size_t offset = 0;  // of the tag header, for messages
};

// Walks the tags of a movie or sprite. next() returns nothing once the data
// is used up; a tag that claims more bytes than are left throws.
class swf_tag_stream {
  public:
    explicit swf_tag_stream(std::span<const std::uint8_t> data) : data_(data) {}
    std::optional<swf_tag> next();

  private:
    std::span<const std::uint8_t> data_;
    std::size_t pos_ = 0;
    std::size_t count_ = 0;
};

}  // namespace pixora
