// Morph shapes interpolated by ratio, static glyph text, and the blur,
// glow and drop-shadow filters.
#include <gtest/gtest.h>

#include "swf/swf_test_util.h"

namespace pixora::swf_test {
namespace {

// The start and end shapes of a full-height bar 500 twips wide that slides
// from x = 0 to x = 1500.
std::pair<shape_builder, shape_builder> sliding_bar() {
    shape_builder start;
    start.rect(0, 0, 500, 2000, 1u);
    shape_builder end;
    end.style(std::pair{1500, 0})
        .line_to(500, 0)
        .line_to(0, 2000)
        .line_to(-500, 0)
        .line_to(0, -2000);
    return {start, end};
}

// The sliding bar turning from red to blue.
bytes morph_movie(std::uint16_t ratio) {
    const auto [start, end] = sliding_bar();
    movie_builder m;
    m.add(define_morph(1, {{red, blue}}, start, end));
    place p;
    p.character = 1;
    p.matrix = mat{};
    p.ratio = ratio;
    m.add(place_object2(p)).frame();
    return m.build();
}

TEST(Morph, RatioInterpolatesEdgesAndColours) {
    struct {
        std::uint16_t ratio;
        int bar_x;  // a pixel inside the bar
        color c;
    } cases[] = {{0, 12, red}, {32768, 50, {127, 0, 128}}, {65535, 87, blue}};
    for (const auto& c : cases) {
        SCOPED_TRACE("ratio " + std::to_string(c.ratio));
        const QImage img = render_frame(morph_movie(c.ratio), 100, 100);
        EXPECT_TRUE(pixel_near(img, c.bar_x, 50, c.c, 2));
        for (int x : {12, 50, 87}) {
            if (x != c.bar_x) {
                EXPECT_TRUE(pixel_near(img, x, 50, black)) << "x " << x;
            }
        }
    }
}

TEST(Morph, ChangingTheRatioInALaterFrameMovesTheShape) {
    movie_builder m;
    const auto [start, end] = sliding_bar();
    m.add(define_morph(1, {{red, red}}, start, end));
    place p;
    p.character = 1;
    p.matrix = mat{};
    p.ratio = 0;
    m.add(place_object2(p)).frame();
    place later;
    later.depth = 1;
    later.move = true;
    later.ratio = 65535;
    m.add(place_object2(later)).frame();
    const bytes file = m.build();
    EXPECT_TRUE(pixel_near(render_frame(file, 100, 100, 0), 12, 50, red));
    EXPECT_TRUE(pixel_near(render_frame(file, 100, 100, 1), 87, 50, red));
    EXPECT_TRUE(pixel_near(render_frame(file, 100, 100, 1), 12, 50, black));
}

// Glyph 0 is a square filling the EM box above the baseline; glyph 1 a
// thin bar at the bottom left. DefineFont3 stores them 20 times larger.
std::vector<shape_builder> test_glyphs(int scale = 1) {
    shape_builder box;
    box.rect(0, -1024 * scale, 1024 * scale, 1024 * scale, 1u);
    shape_builder bar;
    bar.rect(0, -256 * scale, 256 * scale, 256 * scale, 1u);
    return {box, bar};
}

TEST(Text, GlyphsAreDrawnFromTheFontAtTheirSizeAndAdvance) {
    struct {
        int font_version;
        int text_version;
        bool stored_backwards;  // glyph offsets out of order, as some writers leave them
    } cases[] = {{1, 1, false}, {1, 2, false}, {2, 1, false}, {3, 2, false}, {3, 2, true}};
    for (const auto [font_version, version, backwards] : cases) {
        SCOPED_TRACE("DefineFont" + std::to_string(font_version) + ", DefineText" +
                     std::to_string(version) + (backwards ? ", glyphs stored backwards" : ""));
        font_options o;
        o.stored_backwards = backwards;
        movie_builder m;
        m.add(font_version == 1
                  ? define_font(5, test_glyphs())
                  : define_font23(5, font_version, test_glyphs(font_version == 3 ? 20 : 1), o));
        // 20 px high glyphs on the baseline y = 50 px, starting at x = 10 px,
        // the second one 30 px further.
        m.add(define_text(2, {}, {{5, green, 200, 1000, 400, {{0, 600}, {1, 600}}}}, version));
        place p;
        p.character = 2;
        p.matrix = mat{};
        m.add(place_object2(p)).frame();
        const QImage img = render_frame(m.build(), 100, 100);
        EXPECT_TRUE(pixel_near(img, 20, 40, green));  // first glyph, 10..30 x 30..50
        EXPECT_TRUE(pixel_near(img, 11, 31, green));
        EXPECT_TRUE(pixel_near(img, 20, 55, black));  // below the baseline
        EXPECT_TRUE(pixel_near(img, 42, 48, green));  // the bar, 40..45 x 45..50
        EXPECT_TRUE(pixel_near(img, 42, 40, black));
        EXPECT_TRUE(pixel_near(img, 35, 40, black));  // between the glyphs
    }
}

bytes filtered_square(const bytes& filter_list) {
    movie_builder m;
    shape_builder s;
    s.rect(800, 800, 400, 400, s.add_fill(solid(red)));  // pixels 40..60
    m.add(define_shape(1, s));
    place p;
    p.character = 1;
    p.matrix = mat{};
    p.filters = filter_list;
    m.add(place_object2(p)).frame();
    return m.build();
}

bytes filter_list(std::uint8_t id, const bytes& body) {
    bit_writer w;
    w.u8(1);
    w.u8(id);
    w.append(body);
    return w.data();
}

bytes shadow_body(color c, double blur, double angle, double distance, bool with_distance) {
    bit_writer w;
    write_color(w, c, true);
    w.fixed(blur);
    w.fixed(blur);
    if (with_distance) {
        w.fixed(angle);
        w.fixed(distance);
    }
    w.fixed8(1.0);
    w.u8(0x20 | 1);  // composite source, one pass
    return w.data();
}

TEST(Filters, BlurSpreadsTheObjectAndSoftensItsInside) {
    bit_writer w;
    w.fixed(9);
    w.fixed(9);
    w.u8(2 << 3);  // two passes
    const QImage img = render_frame(filtered_square(filter_list(1, w.data())), 100, 100);
    EXPECT_GT(qRed(img.pixel(38, 50)), 40);   // outside the square, reached by the blur
    EXPECT_LT(qRed(img.pixel(40, 50)), 200);  // the edge itself is softened
    EXPECT_TRUE(pixel_near(img, 50, 50, red, 3));
    EXPECT_TRUE(pixel_near(img, 20, 50, black));
}

TEST(Filters, GlowSurroundsAndDropShadowFollowsItsAngle) {
    const QImage glow =
        render_frame(filtered_square(filter_list(2, shadow_body(green, 8, 0, 0, false))), 100, 100);
    // The box (widened to 9 pixels to stay centred) reaches 3 of its pixels
    // into the square from here, on either side.
    EXPECT_NEAR(qGreen(glow.pixel(38, 50)), 85, 6);
    EXPECT_NEAR(qGreen(glow.pixel(61, 50)), 85, 6);
    EXPECT_TRUE(pixel_near(glow, 30, 50, black));
    EXPECT_TRUE(pixel_near(glow, 50, 50, red, 3));

    // Shadow 10 px to the right (angle 0), unblurred.
    const QImage shadow =
        render_frame(filtered_square(filter_list(0, shadow_body(blue, 1, 0, 10, true))), 100, 100);
    EXPECT_TRUE(pixel_near(shadow, 65, 50, blue, 3));
    EXPECT_TRUE(pixel_near(shadow, 35, 50, black));
    EXPECT_TRUE(pixel_near(shadow, 50, 50, red, 3));
}

TEST(Filters, FiltersTheRendererDoesNotDrawAreSkippedCleanly) {
    bit_writer list;
    list.u8(2);
    list.u8(6);  // colour matrix: 20 floats
    for (int i = 0; i < 20; ++i) {
        list.u32(0);
    }
    list.u8(1);  // then a blur that is drawn
    list.fixed(1);
    list.fixed(1);
    list.u8(1 << 3);
    const QImage img = render_frame(filtered_square(list.data()), 100, 100);
    EXPECT_TRUE(pixel_near(img, 50, 50, red, 3));
}

}  // namespace
}  // namespace pixora::swf_test
