/*
 * Turns a whole SWF file into a header and an uncompressed body, then hands out tags from that
 * body one at a time. decode_swf checks the signature and declared length and picks raw, zlib or
 * LZMA handling from the first byte. The body begins with the frame rect, rate and count, and
 * tags_offset marks where the tags start. swf_tag_stream::next splits a short or long tag header
 * and returns the tag's bytes as a subspan of the data it reads from.
 */
#include "sources/swf/swf_file.h"

#include <lzma.h>
#include <zlib.h>

#include <algorithm>
#include <array>
#include <string>

#include "sources/swf/swf_error.h"
#include "sources/swf/swf_limits.h"
#include "sources/swf/swf_tags.h"

namespace pixora {

namespace {

constexpr std::size_t prefix_size = 8;  // signature, version, FileLength

// Output grows as data arrives, so a tiny file that merely claims a huge
// length costs no more memory than it really expands to.
std::size_t next_capacity(std::size_t have, std::size_t in_size, std::size_t expected) {
    // The first step is four times the input or 64 KiB, whichever is larger, then the size doubles
    // each time, always capped at expected. For 10 KB of input and 1 MB expected: 64 KiB, 128 KiB,
    // and so on up to 1 MB.
    const std::size_t want = have == 0 ? std::max<std::size_t>(in_size * 4, 1 << 16) : have * 2;
    return std::min(want, expected);
}

// Owns one zlib inflate state for the length of a decompression.
class inflater {
  public:
    inflater() {
        if (inflateInit(&zs_) != Z_OK) {
            throw swf_error("SWF: cannot start zlib decompression");
        }
    }
    inflater(const inflater&) = delete;
    inflater& operator=(const inflater&) = delete;
    ~inflater() { inflateEnd(&zs_); }
    z_stream* operator->() { return &zs_; }
    z_stream* get() { return &zs_; }

  private:
    z_stream zs_{};
};

// Inflates at most `expected` bytes. A stream that stops early (a truncated
// file) keeps what it produced; the tag reader then reports the cut.
std::vector<std::uint8_t> inflate_body(std::span<const std::uint8_t> in, std::size_t expected) {
    inflater zs;
    std::vector<std::uint8_t> out;
    // zlib takes a non-const input pointer, hence the cast.
    zs->next_in = const_cast<Bytef*>(in.data());
    zs->avail_in = static_cast<uInt>(in.size());
    while (out.size() < expected) {
        // Resizing may move the vector's storage, so next_out is rebuilt each round from the new
        // data pointer plus the bytes already written.
        const std::size_t done = zs->total_out;
        out.resize(next_capacity(out.size(), in.size(), expected));
        zs->next_out = out.data() + done;
        zs->avail_out = static_cast<uInt>(out.size() - done);
        const int rc = inflate(zs.get(), Z_NO_FLUSH);
        if (rc == Z_DATA_ERROR || rc == Z_NEED_DICT || rc == Z_MEM_ERROR) {
            throw swf_error(std::string("SWF: the zlib-compressed movie data is corrupt (") +
                            (zs->msg != nullptr ? zs->msg : "bad data") + ")");
        }
        // The loop stops at the stream end, or when the input is used up and either output room
        // remains or no progress is possible. A full buffer with input left loops again to grow
        // it.
        if (rc == Z_STREAM_END || (rc == Z_BUF_ERROR && zs->avail_in == 0) ||
            (zs->avail_out != 0 && zs->avail_in == 0)) {
            break;
        }
    }
    // Trims the output to the bytes produced, which can be fewer than expected.
    out.resize(zs->total_out);
    return out;
}

// Owns one liblzma decoder state for the length of a decompression.
class lzma_decoder {
  public:
    lzma_decoder() {
        // The memory limit makes a stream that asks for too large a dictionary fail with
        // LZMA_MEMLIMIT_ERROR.
        if (lzma_alone_decoder(&ls_, swf_limits::lzma_memory_limit) != LZMA_OK) {
            throw swf_error("SWF: cannot start LZMA decompression");
        }
    }
    lzma_decoder(const lzma_decoder&) = delete;
    lzma_decoder& operator=(const lzma_decoder&) = delete;
    ~lzma_decoder() { lzma_end(&ls_); }
    lzma_stream* operator->() { return &ls_; }
    lzma_stream* get() { return &ls_; }

  private:
    lzma_stream ls_ = LZMA_STREAM_INIT;
};

// ZWS stores a 4-byte compressed length and the 5 LZMA property bytes, then
// raw LZMA data; liblzma's .lzma reader wants the properties followed by
// the 8-byte uncompressed size, so that header is rebuilt here.
std::vector<std::uint8_t> lzma_alone_stream(std::span<const std::uint8_t> in,
                                            std::size_t expected) {
    if (in.size() < 9) {
        throw swf_error("SWF: the LZMA header is truncated");
    }
    // The result is the 13-byte .lzma header plus the data after the input's 9-byte header, so 109
    // input bytes give 113.
    std::vector<std::uint8_t> src(13 + in.size() - 9);
    std::copy_n(in.begin() + 4, 5, src.begin());
    for (int i = 0; i < 8; ++i) {
        // The uncompressed size is written little-endian, low byte first.
        src[5 + i] = static_cast<std::uint8_t>((std::uint64_t{expected} >> (8 * i)) & 0xff);
    }
    std::copy(in.begin() + 9, in.end(), src.begin() + 13);
    return src;
}

std::vector<std::uint8_t> unlzma_body(std::span<const std::uint8_t> in, std::size_t expected) {
    const std::vector<std::uint8_t> src = lzma_alone_stream(in, expected);
    lzma_decoder ls;
    std::vector<std::uint8_t> out;
    ls->next_in = src.data();
    ls->avail_in = src.size();
    while (out.size() < expected) {
        const std::size_t done = ls->total_out;
        out.resize(next_capacity(out.size(), src.size(), expected));
        ls->next_out = out.data() + done;
        ls->avail_out = out.size() - done;
        const lzma_ret rc = lzma_code(ls.get(), LZMA_RUN);
        if (rc == LZMA_MEMLIMIT_ERROR) {
            throw swf_error("SWF: the LZMA dictionary is larger than allowed");
        }
        if (rc != LZMA_OK && rc != LZMA_STREAM_END && rc != LZMA_BUF_ERROR) {
            throw swf_error("SWF: the LZMA-compressed movie data is corrupt (code " +
                            std::to_string(static_cast<int>(rc)) + ")");
        }
        // Any code but LZMA_OK ends the loop. So does LZMA_OK with the input used up and output
        // room left, since no more output can come.
        if (rc != LZMA_OK || (ls->avail_in == 0 && ls->avail_out != 0)) {
            break;
        }
    }
    out.resize(ls->total_out);
    return out;
}

std::vector<std::uint8_t> body_of(std::span<const std::uint8_t> file, char compression,
                                  std::uint32_t file_length) {
    // The declared length includes the 8-byte prefix, so anything smaller cannot hold a body;
    // subtracting the prefix gives the body size.
    if (file_length < prefix_size) {
        throw swf_error("SWF: the header gives a file length of " + std::to_string(file_length) +
                        " bytes, too small for a movie");
    }
    const std::size_t expected = file_length - prefix_size;
    // This is checked before decompression, so neither decoder grows its output beyond this limit.
    if (expected > swf_limits::max_body_bytes) {
        throw swf_error("SWF: the movie declares " + std::to_string(file_length) +
                        " bytes, more than the " +
                        std::to_string(swf_limits::max_body_bytes >> 20) + " MiB allowed");
    }
    const auto rest = file.subspan(prefix_size);
    switch (compression) {
        case 'C':
            return inflate_body(rest, expected);
        case 'Z':
            return unlzma_body(rest, expected);
        default:
            // Some writers put a wrong length in uncompressed files; the
            // bytes actually present are what counts.
            return {rest.begin(), rest.end()};
    }
}

}  // namespace

swf_file decode_swf(std::span<const std::uint8_t> file) {
    if (file.size() < prefix_size) {
        throw swf_error("SWF: the file is only " + std::to_string(file.size()) +
                        " bytes long, too short for a movie header");
    }
    const char sig = static_cast<char>(file[0]);
    if ((sig != 'F' && sig != 'C' && sig != 'Z') || file[1] != 'W' || file[2] != 'S') {
        throw swf_error("SWF: not a Flash movie (the file does not start with FWS, CWS or ZWS)");
    }
    swf_file f;
    f.header.compression = sig;
    f.header.version = file[3];
    // FileLength is little-endian; the top byte is widened to uint32 first, so shifting it by 24
    // stays unsigned.
    f.header.file_length = static_cast<std::uint32_t>(file[4] | (file[5] << 8) | (file[6] << 16) |
                                                      (std::uint32_t{file[7]} << 24));
    f.body = body_of(file, sig, f.header.file_length);

    swf_reader r(f.body, "SWF header");
    f.header.frame_size = read_rect(r);
    // The frame rate is 8.8 fixed, so 0x1800 gives 24.0.
    f.header.frame_rate = r.u16() / 256.0;
    f.header.frame_count = r.u16();
    f.tags_offset = r.pos();
    return f;
}

std::optional<swf_tag> swf_tag_stream::next() {
    if (pos_ >= data_.size()) {
        return std::nullopt;
    }
    // The count is checked before the header is read, so at most max_tags tags are returned.
    if (++count_ > swf_limits::max_tags) {
        throw swf_limit_error("SWF: more than " + std::to_string(swf_limits::max_tags) + " tags");
    }
    swf_reader r(data_.subspan(pos_), "SWF tag header");
    swf_tag tag;
    tag.offset = pos_;
    const std::uint16_t code_len = r.u16();
    // The top ten bits are the tag code and the low six the length, where 0x3f means a 32-bit
    // length follows. For example, 0x0043 gives code 1 and length 3.
    tag.code = code_len >> 6;
    std::size_t len = code_len & 0x3f;
    if (len == 0x3f) {
        len = r.u32();
    }
    // remaining() is measured after the 2- or 6-byte header, so the tag's data must fit in what is
    // left of the data.
    if (len > r.remaining()) {
        throw swf_error("SWF: " + swf_tag_name(tag.code) + " at byte " + std::to_string(pos_) +
                        " claims " + std::to_string(len) + " bytes but only " +
                        std::to_string(r.remaining()) + " are left (file truncated or corrupt)");
    }
    tag.data = data_.subspan(pos_ + r.pos(), len);
    // Advances past both the header and the data, so the next call starts at the following tag.
    pos_ += r.pos() + len;
    return tag;
}

}  // namespace pixora
