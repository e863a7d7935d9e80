// An FSEQ version 2 reader for the tests, written from the format's public
// description: 32-byte little-endian header ("PSEQ", data offset, minor and
// major version, variable-header offset, channels, frames, step, compression
// type and block count, sparse range count, unique id), the block index,
// sparse ranges (24-bit start, 24-bit count), variables (16-bit length, two
// letters, data) and frames, raw or zstd-compressed in blocks.
#pragma once

#include <zstd.h>

#include <cstdint>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

namespace pixora::test {

// Parses an FSEQ version 2 byte image into an fseq_file. read_fseq checks the magic and the fixed
// header, then walks the compression block index, the sparse ranges and the variable headers in
// that order with one running offset. It then gathers the channel data, either raw or by
// decompressing each zstd block in turn, and slices it into one vector of channels bytes per
// frame. le does every multi-byte little-endian read past the fixed header with a bounds check,
// and each inconsistency raises std::runtime_error.
struct fseq_file {
    int major = 0;
    int minor = 0;
    std::uint32_t channels = 0;
    std::uint32_t frames = 0;
    int step_ms = 0;
    int compression = 0;                                          // 0 none, 1 zstd, 2 zlib
    std::vector<std::pair<std::uint32_t, std::uint32_t>> sparse;  // start, count
    std::map<std::string, std::string> variables;
    std::vector<std::vector<std::uint8_t>> frame_data;  // channels bytes each
};

// Builds the value from the highest byte down, shifting left each step; for bytes 0x02 0x01 at at,
// v becomes 0x01 and then 0x0102. Callers pass 2, 3 or 4, so the result fits in 32 bits, and a
// read that would run past the buffer throws instead.
inline std::uint32_t le(const std::vector<std::uint8_t>& b, std::size_t at, int bytes) {
    if (at + bytes > b.size()) {
        throw std::runtime_error("FSEQ file cut short");
    }
    std::uint32_t v = 0;
    for (int i = bytes - 1; i >= 0; --i) {
        v = v << 8 | b[at + i];
    }
    return v;
}

inline fseq_file read_fseq(const std::vector<std::uint8_t>& b) {
    // The 32-byte minimum covers every fixed field read directly below without le.
    if (b.size() < 32 || std::string(b.begin(), b.begin() + 4) != "PSEQ") {
        throw std::runtime_error("not an FSEQ v2 file");
    }
    fseq_file f;
    const std::uint32_t data_offset = le(b, 4, 2);
    f.minor = b[6];
    f.major = b[7];
    const std::uint32_t var_offset = le(b, 8, 2);
    f.channels = le(b, 10, 4);
    f.frames = le(b, 14, 4);
    f.step_ms = b[18];
    f.compression = b[20] & 0x0F;
    // The block count is 12 bits: the high nibble of byte 20 supplies bits 8 to 11 and byte 21 the
    // low eight. For example, byte 20 = 0x21 and byte 21 = 0x05 give compression 1 and 0x205 = 517
    // blocks.
    const std::uint32_t blocks = ((b[20] & 0xF0u) << 4) | b[21];
    const std::uint32_t ranges = b[22];
    std::size_t at = 32;
    std::vector<std::pair<std::uint32_t, std::uint32_t>> index;  // first frame, length
    // Only compressed files carry index entries, 8 bytes each; an uncompressed file is read as if
    // it had no blocks.
    if (f.compression != 0) {
        for (std::uint32_t i = 0; i < blocks; ++i, at += 8) {
            index.emplace_back(le(b, at, 4), le(b, at + 4, 4));
        }
    }
    for (std::uint32_t i = 0; i < ranges; ++i, at += 6) {
        f.sparse.emplace_back(le(b, at, 3), le(b, at + 3, 3));
    }
    // The index and the ranges must end exactly where the variables begin, so counts and offsets
    // that disagree are caught here.
    if (at != var_offset) {
        throw std::runtime_error("variable headers do not start where the header says");
    }
    // A length under 4 cannot hold the length and the two-letter name, so it is taken as padding.
    // This also stops the loop on a zero length.
    while (at + 4 <= data_offset) {
        const std::uint32_t length = le(b, at, 2);
        if (length < 4) {
            break;  // padding before the data
        }
        std::string value(b.begin() + at + 4, b.begin() + at + length);
        // Only one trailing NUL is removed.
        if (!value.empty() && value.back() == '\0') {
            value.pop_back();
        }
        f.variables[std::string(b.begin() + at + 2, b.begin() + at + 4)] = value;
        at += length;
    }
    std::vector<std::uint8_t> raw;
    if (f.compression == 0) {
        raw.assign(b.begin() + data_offset, b.end());
    } else if (f.compression == 1) {
        std::size_t from = data_offset;
        // Blocks must follow one another from data_offset, and each must start at the frame where
        // the output so far ends, checked as first × channels == raw.size(). Empty entries are
        // skipped.
        for (const auto& [first, length] : index) {
            if (length == 0) {
                continue;
            }
            if (first * std::size_t{f.channels} != raw.size() || from + length > b.size()) {
                throw std::runtime_error("compression block out of place");
            }
            // The output size is read from the zstd frame header, so a block written without a
            // content size is rejected rather than guessed.
            const auto size = ZSTD_getFrameContentSize(b.data() + from, length);
            if (size == ZSTD_CONTENTSIZE_ERROR || size == ZSTD_CONTENTSIZE_UNKNOWN) {
                throw std::runtime_error("block without a zstd frame size");
            }
            const std::size_t before = raw.size();
            raw.resize(before + size);
            if (ZSTD_decompress(raw.data() + before, size, b.data() + from, length) != size) {
                throw std::runtime_error("zstd block does not decompress");
            }
            from += length;
        }
        if (from != b.size()) {
            throw std::runtime_error("bytes after the last block");
        }
    } else {
        throw std::runtime_error("compression type the tests do not read");
    }
    // Both paths must yield exactly channels × frames bytes. For example, 3 frames of 12 channels
    // need 36, and this keeps the slicing below in range.
    if (raw.size() != std::size_t{f.channels} * f.frames) {
        throw std::runtime_error("channel data is not frames x channels bytes");
    }
    for (std::uint32_t k = 0; k < f.frames; ++k) {
        f.frame_data.emplace_back(raw.begin() + std::size_t{k} * f.channels,
                                  raw.begin() + std::size_t{k + 1} * f.channels);
    }
    return f;
}

}  // namespace pixora::test
