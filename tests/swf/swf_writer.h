// A small SWF writer for building test movies: tag builders and whole
// FWS/CWS/ZWS files on top of the bit and shape writers. It writes what the
// reader must understand, field by field, so tests can state the exact
// bytes a case is about.
#pragma once

#include <lzma.h>
#include <zlib.h>

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "swf_bits_writer.h"
#include "swf_shape_writer.h"

namespace pixora::swf_test {

// ---- tags -------------------------------------------------------------

inline bytes tag(std::uint16_t code, const bytes& body, bool force_long = false) {
    // A short header packs the code into the top ten bits and the length into the low six. Length
    // 0x3f marks the long form with a 32-bit length. For example, code 9 with a 3-byte body gives
    // (9 << 6) | 3 = 0x0243.
    bit_writer w;
    if (body.size() < 63 && !force_long) {
        w.u16(static_cast<std::uint16_t>((code << 6) | body.size()));
    } else {
        w.u16(static_cast<std::uint16_t>((code << 6) | 0x3f));
        w.u32(static_cast<std::uint32_t>(body.size()));
    }
    w.append(body);
    return w.data();
}

inline bytes show_frame() {
    return tag(1, {});
}

// The background colour is always written as RGB, without alpha.
inline bytes set_background(color c) {
    bit_writer w;
    write_color(w, c, false);
    return tag(9, w.data());
}

// DefineShape (version 1..4) with the given bounds in twips.
inline bytes define_shape(std::uint16_t id, const shape_builder& s, int version = 3,
                          std::int32_t w_twips = 2000, std::int32_t h_twips = 2000,
                          bool nonzero = false) {
    // Version 4 adds a second bounds rectangle and a flags byte, with 0x04 set when nonzero is
    // true, before the shape data.
    bit_writer w;
    w.u16(id);
    write_rect(w, 0, w_twips, 0, h_twips);
    if (version == 4) {
        write_rect(w, 0, w_twips, 0, h_twips);
        w.u8(nonzero ? 0x04 : 0x00);
    }
    w.append(s.with_styles());
    // Indexed by version: 1 gives 2, 2 gives 22, 3 gives 32 and 4 gives 83. Entry 0 is never meant
    // to be used, so version must be 1 to 4.
    const std::uint16_t codes[] = {0, 2, 22, 32, 83};
    return tag(codes[version], w.data());
}

// Each optional field that has a value sets its flag bit and writes its data; unset fields write
// nothing.
struct place {
    std::uint16_t depth = 1;
    bool move = false;
    std::optional<std::uint16_t> character;
    std::optional<mat> matrix;
    std::optional<cxform> cx;
    std::optional<std::uint16_t> ratio;
    std::optional<std::string> name;
    std::optional<std::uint16_t> clip_depth;
    std::optional<std::uint8_t> blend;      // PlaceObject3 only
    bytes filters;                          // PlaceObject3 only: a FILTERLIST
    std::optional<bool> visible;            // PlaceObject3 only
    bool has_image = false;                 // PlaceObject3 only: the flag Flash sets for bitmaps
    std::optional<std::string> class_name;  // PlaceObject3 only
};

inline bool needs_place3(const place& p) {
    return p.blend || !p.filters.empty() || p.visible || p.has_image || p.class_name;
}

// Bit order follows PlaceObject2: move, character, matrix, cxform, ratio, name and clip depth from
// bit 0 up.
inline std::uint8_t place_flags(const place& p) {
    return static_cast<std::uint8_t>(
        (p.move ? 0x01 : 0) | (p.character ? 0x02 : 0) | (p.matrix ? 0x04 : 0) | (p.cx ? 0x08 : 0) |
        (p.ratio ? 0x10 : 0) | (p.name ? 0x20 : 0) | (p.clip_depth ? 0x40 : 0));
}

// PlaceObject2, or PlaceObject3 when a field only it has is set.
inline bytes place_object2(const place& p) {
    bit_writer w;
    const bool v3 = needs_place3(p);
    w.u8(place_flags(p));
    if (v3) {
        // has_image only sets flag 0x10 and adds no data. visible sets 0x20 whenever it holds a
        // value, even false.
        w.u8(static_cast<std::uint8_t>((p.filters.empty() ? 0 : 0x01) | (p.blend ? 0x02 : 0) |
                                       (p.class_name ? 0x08 : 0) | (p.has_image ? 0x10 : 0) |
                                       (p.visible ? 0x20 : 0)));
    }
    // Fields follow in flag order after the depth: class name, character, matrix, cxform, ratio,
    // name, clip depth, then the PlaceObject3 extras.
    w.u16(p.depth);
    if (p.class_name) {
        w.str(*p.class_name);
    }
    if (p.character) {
        w.u16(*p.character);
    }
    if (p.matrix) {
        write_matrix(w, *p.matrix);
    }
    if (p.cx) {
        write_cxform(w, *p.cx, true);
    }
    if (p.ratio) {
        w.u16(*p.ratio);
    }
    if (p.name) {
        w.str(*p.name);
    }
    if (p.clip_depth) {
        w.u16(*p.clip_depth);
    }
    if (v3) {
        // The filter bytes are appended unchanged, so the caller supplies a complete FILTERLIST
        // including its count.
        w.append(p.filters);
        if (p.blend) {
            w.u8(*p.blend);
        }
        if (p.visible) {
            w.u8(*p.visible ? 1 : 0);
        }
    }
    return tag(v3 ? 70 : 26, w.data());
}

inline bytes place_object1(std::uint16_t id, std::uint16_t depth, const mat& m,
                           std::optional<cxform> cx = {}) {
    bit_writer w;
    w.u16(id);
    w.u16(depth);
    write_matrix(w, m);
    if (cx) {
        // PlaceObject has no flag for the colour transform; it is present only when bytes remain
        // in the tag. It is written without alpha.
        write_cxform(w, *cx, false);
    }
    return tag(4, w.data());
}

inline bytes remove_object1(std::uint16_t id, std::uint16_t depth) {
    bit_writer w;
    w.u16(id);
    w.u16(depth);
    return tag(5, w.data());
}

inline bytes remove_object2(std::uint16_t depth) {
    bit_writer w;
    w.u16(depth);
    return tag(28, w.data());
}

inline bytes frame_label(const std::string& name) {
    bit_writer w;
    w.str(name);
    return tag(43, w.data());
}

// Action records: stop (0x07), play (0x06), goto (0x81 frame),
// goto label (0x8c), anything else raw.
struct action {
    // payload is written only for codes 0x80 and above, preceded by its 16-bit length. Lower codes
    // ignore it.
    std::uint8_t code;
    bytes payload;
};
inline action act_stop() {
    return {0x07, {}};
}
inline action act_play() {
    return {0x06, {}};
}
inline action act_goto(std::uint16_t frame) {
    // The frame number goes low byte first, for example frame 258 gives {0x02, 0x01}.
    return {0x81, {static_cast<std::uint8_t>(frame), static_cast<std::uint8_t>(frame >> 8)}};
}
inline action act_goto_label(const std::string& label) {
    // The label bytes get a terminating zero byte appended.
    bytes b(label.begin(), label.end());
    b.push_back(0);
    return {0x8c, b};
}

inline bytes do_action(const std::vector<action>& actions) {
    bit_writer w;
    for (const auto& a : actions) {
        w.u8(a.code);
        if (a.code >= 0x80) {
            w.u16(static_cast<std::uint16_t>(a.payload.size()));
            w.append(a.payload);
        }
    }
    // A zero byte ends the action list.
    w.u8(0);
    return tag(12, w.data());
}

// frames is written as given, not counted from the control tags, and an end tag is appended after
// them.
inline bytes define_sprite(std::uint16_t id, std::uint16_t frames,
                           const std::vector<bytes>& control_tags) {
    bit_writer w;
    w.u16(id);
    w.u16(frames);
    for (const auto& t : control_tags) {
        w.append(t);
    }
    w.append(tag(0, {}));
    return tag(39, w.data());
}

// ---- whole files --------------------------------------------------------

inline bytes zlib_compress(const bytes& in) {
    // compressBound gives the worst-case size. compress updates len to the real output size, and
    // the buffer is trimmed to it.
    uLongf len = compressBound(static_cast<uLong>(in.size()));
    bytes out(len);
    if (compress(out.data(), &len, in.data(), static_cast<uLong>(in.size())) != Z_OK) {
        throw std::runtime_error("zlib compress failed");
    }
    out.resize(len);
    return out;
}

// A .lzma ("alone") stream: 5 property bytes, 8 size bytes, then data.
inline bytes lzma_alone_compress(const bytes& in) {
    lzma_options_lzma opt;
    // The buffer allows 1.5 times the input plus 1024 bytes. If the output needs more, lzma_code
    // does not reach LZMA_STREAM_END and the function throws.
    lzma_lzma_preset(&opt, 6);
    lzma_stream s = LZMA_STREAM_INIT;
    if (lzma_alone_encoder(&s, &opt) != LZMA_OK) {
        throw std::runtime_error("lzma encoder failed");
    }
    bytes out(in.size() + in.size() / 2 + 1024);
    s.next_in = in.data();
    s.avail_in = in.size();
    s.next_out = out.data();
    s.avail_out = out.size();
    const lzma_ret rc = lzma_code(&s, LZMA_FINISH);
    // total_out is read before lzma_end frees the encoder state.
    out.resize(s.total_out);
    lzma_end(&s);
    if (rc != LZMA_STREAM_END) {
        throw std::runtime_error("lzma compress failed");
    }
    return out;
}

class movie_builder {
  public:
    movie_builder(int width_px = 100, int height_px = 100, int version = 10)
        : w_(width_px), h_(height_px), version_(version) {}
    movie_builder& add(const bytes& t) {
        tags_.insert(tags_.end(), t.begin(), t.end());
        return *this;
    }
    // Only frames added through frame() are counted; a show_frame tag passed to add() is not.
    movie_builder& frame() {
        ++frames_;
        return add(show_frame());
    }
    // Overrides the frame count written in the header.
    movie_builder& declare_frames(std::uint16_t n) {
        declared_ = n;
        return *this;
    }
    // file_length is the body plus the 8-byte header (signature, version and length), that is the
    // uncompressed size, for every compression.
    bytes build(char compression = 'F', bool end_tag = true) const {
        bit_writer body;
        write_rect(body, 0, w_ * 20, 0, h_ * 20);
        // 24 << 8 is 0x1800, which as 8.8 fixed is 24.0 frames per second.
        body.u16(24 << 8);
        body.u16(declared_ ? *declared_ : frames_);
        body.append(tags_);
        if (end_tag) {
            body.append(tag(0, {}));
        }
        const bytes& plain = body.data();
        bytes out = {static_cast<std::uint8_t>(compression), 'W', 'S',
                     static_cast<std::uint8_t>(version_)};
        const auto file_length = static_cast<std::uint32_t>(plain.size() + 8);
        for (int i = 0; i < 4; ++i) {
            out.push_back(static_cast<std::uint8_t>(file_length >> (8 * i)));
        }
        // Only the bytes after the 8-byte header are compressed; the header itself stays plain.
        if (compression == 'C') {
            const bytes z = zlib_compress(plain);
            out.insert(out.end(), z.begin(), z.end());
        } else if (compression == 'Z') {
            const bytes z = lzma_alone_compress(plain);
            const auto data_len = static_cast<std::uint32_t>(z.size() - 13);
            for (int i = 0; i < 4; ++i) {
                out.push_back(static_cast<std::uint8_t>(data_len >> (8 * i)));
            }
            out.insert(out.end(), z.begin(), z.begin() + 5);
            out.insert(out.end(), z.begin() + 13, z.end());
        } else {
            out.insert(out.end(), plain.begin(), plain.end());
        }
        return out;
    }

  private:
    int w_;
    int h_;
    int version_;
    bytes tags_;
    // The count of frame() calls, which goes into the header unless declare_frames set declared_.
    std::uint16_t frames_ = 0;
    std::optional<std::uint16_t> declared_;
};

}  // namespace pixora::swf_test
