// Hostile and broken input: every case must end in swf_error with a message
// naming the problem, never in a crash, a hang or a silent success.
#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <string>

#include "sources/swf/movie.h"
#include "sources/swf/swf_error.h"
#include "support/throws.h"
#include "swf/rich_movie.h"
#include "swf/swf_test_util.h"

namespace pixora::swf_test {
namespace {

// Copies the file and overwrites the byte at `at`, which must lie inside it.
bytes one_byte_changed(bytes b, std::size_t at, std::uint8_t v) {
    b.at(at) = v;
    return b;
}

// Writes the signature byte, 'W', 'S' and version 10, then the declared uncompressed length in
// little-endian order (1000 becomes e8 03 00 00). `payload` follows as the compressed body.
bytes compressed_header(char sig, std::uint32_t length, const bytes& payload) {
    bytes b = {static_cast<std::uint8_t>(sig), 'W', 'S', 10};
    for (int i = 0; i < 4; ++i) {
        b.push_back(static_cast<std::uint8_t>(length >> (8 * i)));
    }
    b.insert(b.end(), payload.begin(), payload.end());
    return b;
}

// A tag with code 2 for character 1, with a 100-twip bounds rectangle and a fill style whose type
// byte is `type`.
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
    // The code sits in the top 10 bits of the little-endian header word: 0x0085 gives 0x85 >> 6 =
    // 2 with length 5. This holds only when `t` uses the short header.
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
    // The start outline is a four-edge rectangle and the end a single edge, so the start and end
    // edge counts differ.
    return define_morph(1, {{red, blue}}, start, end);
}

// PlaceObject3 of character 50 at depth 2 with a filter of unknown type.
bytes unknown_filter_placement() {
    bit_writer f;
    // A filter list with one filter of type 9, which the reader does not know.
    f.u8(1);
    f.u8(9);
    place p = placed(50, 2);
    p.filters = f.data();
    return place_object2(p);
}

bytes font_with_bad_offset() {
    bit_writer w;
    w.u16(4);
    w.u16(4);    // two glyphs, the second said to start...
    w.u16(200);  // ...far past the end of the tag
    return tag(10, w.data());
}

// One broken input: how to build it, and a fragment the resulting message must contain.
struct corruption {
    const char* name;
    std::function<bytes()> make;
    const char* message;
};

TEST(Malformed, AFileWithoutADrawableFrameIsRefusedWithAClearMessage) {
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
        {"stage without area",
         [] {
             // A zero width gives a stage with no area, even though a frame exists.
             movie_builder m(0, 100);
             m.frame();
             return m.build();
         },
         "no area"},
        {"cut inside the first tag", [&] { return bytes(base.begin(), base.begin() + 40); },
         "no frame of the movie can be drawn"},
        {"nothing but junk after the header",
         [] {
             // build('F', false) leaves out the End tag, so the junk bytes follow the header
             // directly and are read as tags.
             bytes junk = movie_builder().build('F', false);
             junk.insert(junk.end(), {0xff, 0xff, 0xff, 0xff, 0xff, 0x7f});
             return junk;
         },
         "no frame of the movie can be drawn"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        swf_player p;
        // Each refusal must be an swf_error whose message holds the case's fragment.
        EXPECT_TRUE(test::throws<swf_error>([&] { p.load_movie_data(c.make()); },
                                            ::testing::HasSubstr(c.message)));
        // A refused load must leave the player without a movie.
        EXPECT_FALSE(p.is_loaded());
    }
}

// PlaceObject2 whose matrix is cut off after its first byte.
bytes place_cut_short() {
    bytes p = place_object2(placed(50, 3, scale_translate(2, 2, 100, 100)));
    return cut_tag_body(p, 4);
}

// A damaged element costs that element alone: the red square placed after
// it is drawn, and the movie says what it skipped.
TEST(Malformed, ADamagedElementIsSkippedAndTheRestIsDrawn) {
    const corruption cases[] = {
        {"unknown fill style", [] { return shape_with_fill_type(0x33); },
         "unknown fill style type"},
        {"shape records cut short", [] { return cut_tag_body(red_rect_shape(), 3); },
         "truncated or corrupt"},
        {"bitmap data too short", [] { return define_lossless(7, 1, 5, 4, 4, bytes(20, 1)); },
         "shorter"},
        {"bitmap too large", [] { return define_lossless(7, 1, 5, 10000, 10000, bytes(4, 0)); },
         "larger than allowed"},
        {"empty bitmap", [] { return define_lossless(7, 1, 5, 0, 5, bytes(4, 0)); }, "empty"},
        {"unknown bitmap format", [] { return define_lossless(7, 2, 4, 1, 1, bytes(4, 0)); },
         "not defined"},
        {"undecodable image", [] { return define_bits_jpeg2(7, bytes(64, 0x42)); },
         "could not be decoded"},
        {"empty JPEG in DefineBitsJPEG4", [] { return define_bits_jpeg3(7, {}, {}, 4); },
         "DefineBitsJPEG4"},
        {"morph edge counts differ", [] { return mismatched_morph(); }, "end edges"},
        {"unknown filter", [] { return unknown_filter_placement(); }, "unknown filter type"},
        {"placement cut short", [] { return place_cut_short(); }, "PlaceObject2"},
        {"label without terminator",
         [] {
             return tag(43, {'a', 'b'});
         },
         "missing terminator"},
        {"font glyph outside the tag", [] { return font_with_bad_offset(); },
         "offset outside the font"},
        {"sprite with a damaged placement",
         [] {
             // The damaged placement sits inside sprite 8, so the recorded problem must name the
             // sprite.
             return define_sprite(8, 1, {place_cut_short(), show_frame()});
         },
         "in sprite 8"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        shape_builder s;
        s.rect(0, 0, 2000, 2000, s.add_fill(solid(red)));
        movie_builder m(100, 100);
        // The broken tag comes first, so parsing must recover after it. Only then does it reach
        // shape 50 and its placement at depth 1, a red square over the whole 100 x 100 stage.
        m.add(c.make()).add(define_shape(50, s, 3, 2000, 2000)).add(place_object2(placed(50, 1)));
        m.frame();
        swf_player p;
        ASSERT_NO_THROW(p.load_movie_data(m.build()));
        // Loading succeeds but must record at least one problem, and the first one names the
        // case's fault.
        ASSERT_FALSE(p.current_movie()->problems().empty());
        EXPECT_NE(p.current_movie()->problems().front().find(c.message), std::string::npos)
            << p.current_movie()->problems().front();
        p.set_size(100, 100);
        // The centre pixel shows that the square after the damage was still drawn.
        EXPECT_TRUE(pixel_near(p.render(), 50, 50, red));
    }
}

TEST(Malformed, AMovieCutShortKeepsTheFramesBeforeTheCut) {
    struct {
        const char* name;
        bytes file;
        int frames_read;
    } cases[] = {
        {"no End tag",
         [] {
             movie_builder m;
             m.frame().frame();
             // Two ShowFrames and no End tag; both frames must be kept.
             return m.build('F', false);
         }(),
         2},
        {"cut inside the last tag",
         [] {
             const bytes whole = rich_movie();
             // Dropping the last 6 bytes cuts inside the final tag, and two frames are expected
             // before it.
             return bytes(whole.begin(), whole.end() - 6);
         }(),
         2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // movie::parse keeps the frames read before the cut and lists the cut among its problems
        // instead of throwing.
        const movie m = movie::parse(c.file);
        EXPECT_EQ(m.root().frames.size(), std::size_t(c.frames_read));
        EXPECT_FALSE(m.problems().empty());
    }
}

// One shape with `edges` edges placed `copies` times, optionally blended.
bytes crowded_movie(int edges, int copies, std::optional<std::uint8_t> blend = {}) {
    shape_builder s;
    s.style(std::pair{0, 0}, s.add_fill(solid(red)));
    for (int i = 0; i < edges; ++i) {
        // A zig-zag: x alternates +3 and -3 twips while y climbs one twip per edge. The path grows
        // with `edges` while its area stays small.
        s.line_to(i % 2 == 0 ? 3 : -3, 1);
    }
    movie_builder m;
    m.add(define_shape(1, s));
    for (int d = 1; d <= copies; ++d) {
        place p;
        p.character = 1;
        p.depth = static_cast<std::uint16_t>(d);
        p.matrix = mat{};
        // With `blend` set, every copy carries that blend mode.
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
    // 60000 edges × 200 copies = 12 million path elements must be refused, while the final check's
    // 100 copies (6 million) must render. The 300 copies with blend mode 3 must trip the layer
    // message.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        swf_player p;
        // Loading must not throw, since the refusal is expected only at render time; the 8 x 8
        // size keeps each render small.
        p.load_movie_data(c.file);
        p.set_size(8, 8);
        EXPECT_TRUE(test::throws<swf_error>([&] { p.render(); }, ::testing::HasSubstr(c.message)));
    }
    EXPECT_NO_THROW(render_frame(crowded_movie(60000, 100), 8, 8));  // within the limit
}

// Loads what it can and renders every frame of it; anything else must be
// a clean swf_error.
void load_or_refuse(const bytes& data) {
    swf_player p;
    try {
        // Only an swf_error from loading counts as a refusal. Any other exception, or any
        // exception thrown while rendering, escapes to the caller's EXPECT_NO_THROW.
        p.load_movie_data(data);
    } catch (const swf_error&) {
        return;
    }
    p.set_size(16, 12);
    // Renders at most the first 8 frames of whatever loaded.
    for (int f = 0; f < std::min(p.total_frames(), 8); ++f) {
        p.goto_frame(f);
        p.render();
    }
}

TEST(Malformed, EveryTruncationLoadsOrIsRefused) {
    // Tries every prefix of the rich movie, from the empty file to one byte short, in each
    // encoding: uncompressed, zlib and LZMA.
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
    // The fixed seed makes every round and its damage the same on each run.
    std::mt19937 rng(12345);
    std::uniform_int_distribution<std::size_t> pos(0, full.size() - 1);
    std::uniform_int_distribution<int> value(0, 255);
    for (int round = 0; round < 3000; ++round) {
        bytes damaged = full;
        // Rounds change 1, 2, 3, 4, 1, ... bytes in turn, and positions may repeat within a round.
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
