// Hostile and broken input: every case must end in swf_error with a message
// naming the problem, never in a crash, a hang or a silent success.
#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <string>

#include "sources/swf/swf_error.h"
#include "swf/rich_movie.h"
#include "swf/swf_test_util.h"

namespace pixora::swf_test {
namespace {

bytes with_tag(const bytes& t, std::uint16_t frames = 1) {
    movie_builder m;
    m.add(t);
    for (int i = 0; i < frames; ++i) {
        m.frame();
    }
    return m.build();
}

bytes one_byte_changed(bytes b, std::size_t at, std::uint8_t v) {
    b.at(at) = v;
    return b;
}

bytes compressed_header(char sig, std::uint32_t length, const bytes& payload) {
    bytes b = {static_cast<std::uint8_t>(sig), 'W', 'S', 10};
    for (int i = 0; i < 4; ++i) {
        b.push_back(static_cast<std::uint8_t>(length >> (8 * i)));
    }
    b.insert(b.end(), payload.begin(), payload.end());
    return b;
}

bytes shape_with_fill_type(std::uint8_t type) {
    bit_writer w;
    w.u16(1);
    write_rect(w, 0, 100, 0, 100);
    w.u8(1);
    w.u8(type);
    w.u8(0);
    w.u8(0);
    return tag(2, w.data());
}

bytes cut_tag_body(const bytes& t, std::size_t drop) {
    // Short header: the body follows the 2-byte code and length.
    bytes body(t.begin() + 2, t.end() - static_cast<std::ptrdiff_t>(drop));
    return tag(static_cast<std::uint16_t>((t[0] | (t[1] << 8)) >> 6), body);
}

bytes red_rect_shape() {
    shape_builder s;
    s.rect(0, 0, 500, 500, s.add_fill(solid(red)));
    return define_shape(1, s);
}

bytes mismatched_morph() {
    shape_builder start;
    start.rect(0, 0, 200, 200, 1u);
    shape_builder end;
    end.style(std::pair{0, 0}).line_to(100, 0);
    return define_morph(1, {{red, blue}}, start, end);
}

bytes unknown_filter() {
    bit_writer f;
    f.u8(1);
    f.u8(9);
    place p;
    p.character = 1;
    p.matrix = mat{};
    p.filters = f.data();
    movie_builder m;
    m.add(red_rect_shape()).add(place_object2(p)).frame();
    return m.build();
}

bytes font_with_bad_offset() {
    bit_writer w;
    w.u16(4);
    w.u16(4);    // two glyphs, the second said to start...
    w.u16(200);  // ...far past the end of the tag
    return tag(10, w.data());
}

struct corruption {
    const char* name;
    std::function<bytes()> make;
    const char* message;
};

TEST(Malformed, EveryCorruptionIsRefusedWithAClearMessage) {
    const bytes base = rich_movie();
    const corruption cases[] = {
        {"empty file", [] { return bytes{}; }, "too short"},
        {"not a movie", [&] { return one_byte_changed(base, 0, 'X'); }, "not a Flash movie"},
        {"header cut short", [&] { return bytes(base.begin(), base.begin() + 9); }, "truncated"},
        {"file length below the header",
         [&] { return one_byte_changed(one_byte_changed(base, 4, 4), 5, 0); }, "too small"},
        {"corrupt zlib", [] { return compressed_header('C', 1000, bytes(40, 0x55)); }, "corrupt"},
        {"zlib claiming 4 GiB", [] { return compressed_header('C', 0xffffffffu, bytes(40, 0)); },
         "more than"},
        {"corrupt LZMA", [] { return compressed_header('Z', 1000, bytes(40, 0xff)); }, "LZMA"},
        {"LZMA header cut", [] { return compressed_header('Z', 1000, bytes(5, 0)); }, "truncated"},
        {"file cut inside a tag", [&] { return bytes(base.begin(), base.end() - 12); }, "claims"},
        {"no End tag",
         [] {
             movie_builder m;
             m.frame();
             return m.build('F', false);
         },
         "End tag"},
        {"compressed file cut short",
         [] {
             const bytes c = rich_movie('C');
             return bytes(c.begin(), c.begin() + static_cast<std::ptrdiff_t>(c.size() / 2));
         },
         "SWF"},
        {"unknown fill style", [] { return with_tag(shape_with_fill_type(0x33)); },
         "unknown fill style type"},
        {"shape records cut short", [] { return with_tag(cut_tag_body(red_rect_shape(), 3)); },
         "truncated or corrupt"},
        {"bitmap data too short",
         [] { return with_tag(define_lossless(7, 1, 5, 4, 4, bytes(20, 1))); }, "shorter"},
        {"bitmap too large",
         [] { return with_tag(define_lossless(7, 1, 5, 10000, 10000, bytes(4, 0))); },
         "larger than allowed"},
        {"empty bitmap", [] { return with_tag(define_lossless(7, 1, 5, 0, 5, bytes(4, 0))); },
         "empty"},
        {"unknown bitmap format",
         [] { return with_tag(define_lossless(7, 2, 4, 1, 1, bytes(4, 0))); }, "not defined"},
        {"undecodable image", [] { return with_tag(define_bits_jpeg2(7, bytes(64, 0x42))); },
         "could not be decoded"},
        {"morph edge counts differ", [] { return with_tag(mismatched_morph()); }, "end edges"},
        {"unknown filter", [] { return unknown_filter(); }, "unknown filter type"},
        {"stage without area",
         [] {
             movie_builder m(0, 100);
             m.frame();
             return m.build();
         },
         "no area"},
        {"label without terminator",
         [] {
             return with_tag(tag(43, {'a', 'b'}));
         },
         "missing terminator"},
        {"font glyph outside the tag", [] { return with_tag(font_with_bad_offset()); },
         "offset outside the font"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        swf_player p;
        try {
            p.load_movie_data(c.make());
            ADD_FAILURE() << "accepted";
        } catch (const swf_error& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
        EXPECT_FALSE(p.is_loaded());
    }
}

// One shape with `edges` edges placed `copies` times, optionally blended.
bytes crowded_movie(int edges, int copies, std::optional<std::uint8_t> blend = {}) {
    shape_builder s;
    s.style(std::pair{0, 0}, s.add_fill(solid(red)));
    for (int i = 0; i < edges; ++i) {
        s.line_to(i % 2 == 0 ? 3 : -3, 1);
    }
    movie_builder m;
    m.add(define_shape(1, s));
    for (int d = 1; d <= copies; ++d) {
        place p;
        p.character = 1;
        p.depth = static_cast<std::uint16_t>(d);
        p.matrix = mat{};
        p.blend = blend;
        m.add(place_object2(p));
    }
    m.frame();
    return m.build();
}

TEST(Malformed, FramesBeyondTheDrawingLimitsAreRefusedWhenRendered) {
    struct {
        const char* name;
        bytes file;
        const char* message;
    } cases[] = {
        {"too many path elements", crowded_movie(60000, 200), "too complex"},
        {"too many layers", crowded_movie(4, 300, std::uint8_t{3}), "masks, blends and filters"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        swf_player p;
        p.load_movie_data(c.file);
        p.set_size(8, 8);
        try {
            p.render();
            ADD_FAILURE() << "rendered";
        } catch (const swf_error& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
    }
    EXPECT_NO_THROW(render_frame(crowded_movie(60000, 100), 8, 8));  // within the limit
}

// Loads what it can and renders every frame of it; anything else must be
// a clean swf_error.
void load_or_refuse(const bytes& data) {
    swf_player p;
    try {
        p.load_movie_data(data);
    } catch (const swf_error&) {
        return;
    }
    p.set_size(16, 12);
    for (int f = 0; f < std::min(p.total_frames(), 8); ++f) {
        p.goto_frame(f);
        p.render();
    }
}

TEST(Malformed, EveryTruncationLoadsOrIsRefused) {
    for (char compression : {'F', 'C', 'Z'}) {
        const bytes full = rich_movie(compression);
        for (std::size_t n = 0; n < full.size(); ++n) {
            SCOPED_TRACE(std::string(1, compression) + " cut at " + std::to_string(n));
            EXPECT_NO_THROW(
                load_or_refuse(bytes(full.begin(), full.begin() + static_cast<std::ptrdiff_t>(n))));
        }
    }
}

TEST(Malformed, RandomByteDamageLoadsOrIsRefused) {
    const bytes full = rich_movie();
    std::mt19937 rng(12345);
    std::uniform_int_distribution<std::size_t> pos(0, full.size() - 1);
    std::uniform_int_distribution<int> value(0, 255);
    for (int round = 0; round < 3000; ++round) {
        bytes damaged = full;
        const int changes = 1 + round % 4;
        for (int i = 0; i < changes; ++i) {
            damaged[pos(rng)] = static_cast<std::uint8_t>(value(rng));
        }
        SCOPED_TRACE("round " + std::to_string(round));
        EXPECT_NO_THROW(load_or_refuse(damaged));
    }
}

}  // namespace
}  // namespace pixora::swf_test
