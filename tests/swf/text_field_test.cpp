// Text fields (DefineEditText): their initial text drawn from embedded
// glyphs or a system font, with alignment, margins, wrapping, leading, the
// HTML subset, clipping to the box, a border and password stars.
#include <gtest/gtest.h>

#include "swf/swf_test_util.h"

namespace pixora::swf_test {
namespace {

constexpr int em = 20480;  // DefineFont3 units
constexpr color ink{200, 30, 60};

// Font 5: 'A' a box half an EM wide and 0.75 EM high standing on the
// baseline, advance 0.6 EM; 'B' a bar; '*' a box; ' ' nothing, 0.3 EM.
bytes test_font() {
    shape_builder box;
    box.rect(0, -em * 3 / 4, em / 2, em * 3 / 4, 1u);
    shape_builder bar;
    bar.rect(0, -em * 3 / 4, em / 10, em * 3 / 4, 1u);
    shape_builder star = box;
    shape_builder space;
    font_options o;
    o.name = "Boxes";
    o.codes = u"AB* ";
    o.layout = font_layout{
        em * 4 / 5,
        em / 5,
        0,
        {static_cast<std::int16_t>(em * 3 / 5), static_cast<std::int16_t>(em / 5),
         static_cast<std::int16_t>(em * 3 / 5), static_cast<std::int16_t>(em * 3 / 10)}};
    return define_font23(5, 3, {box, bar, star, space}, o);
}

// A field of 20-pixel text in `ink` over the whole 100 x 100 stage unless
// the case changes it; embedded glyphs of the test font.
edit_text field(const std::string& text) {
    edit_text e;
    e.font = 5;
    e.height = 400;
    e.text_color = ink;
    e.use_outlines = true;
    e.text = text;
    return e;
}

QImage draw_field(const edit_text& e, bytes font = test_font()) {
    movie_builder m;
    m.add(font).add(define_edit_text(1, e));
    place p;
    p.character = 1;
    p.matrix = mat{};
    m.add(place_object2(p)).frame();
    return render_frame(m.build(), 100, 100);
}

// With a 2-pixel gutter, 20-pixel glyphs and an ascent of 16 pixels, the
// first baseline lies at y = 18: an 'A' covers 15 rows above it, 10 columns
// from where its line starts.
TEST(TextField, InitialTextIsLaidOutAsTheFieldSays) {
    struct {
        const char* name;
        edit_text e;
        std::vector<std::pair<int, int>> ink_at;
        std::vector<std::pair<int, int>> bare_at;
    } cases[] = {
        {"left", field("A"), {{7, 10}}, {{20, 10}, {7, 1}}},
        {"right",
         [] {
             auto e = field("A");
             e.align = 1;
             return e;
         }(),
         {{91, 10}},
         {{7, 10}}},
        {"centre",
         [] {
             auto e = field("A");
             e.align = 2;
             return e;
         }(),
         {{49, 10}},
         {{7, 10}}},
        {"margin and indent",
         [] {
             auto e = field("A");
             e.align = 0;
             e.left_margin = 200;
             e.indent = 100;
             return e;
         }(),
         {{22, 10}},
         {{10, 10}}},
        {"two characters, the second after the first's advance",
         field("AA"),
         {{19, 10}},
         {{13, 10}}},
        {"a line end starts the next line 20 pixels lower", field("A\rA"), {{7, 30}}, {{19, 10}}},
        {"leading adds to the line spacing",
         [] {
             auto e = field("A\rA");
             e.align = 0;
             e.leading = 200;
             return e;
         }(),
         {{7, 40}},
         {{7, 27}}},
        {"word wrap breaks after a space",
         [] {
             auto e = field("A A A");
             e.w_twips = 600;
             e.word_wrap = true;
             e.multiline = true;
             return e;
         }(),
         {{7, 30}, {7, 50}},
         {{19, 10}}},
        {"no wrap: text past the box is clipped",
         [] {
             auto e = field("AAAA");
             e.w_twips = 600;
             return e;
         }(),
         {{7, 10}},
         {{31, 10}, {43, 10}}},
        {"HTML paragraph alignment and colour",
         [] {
             auto e = field("<p align=\"right\"><font color=\"#00FF00\">A</font></p>");
             e.html = true;
             return e;
         }(),
         {},
         {{7, 10}}},
        {"password shows stars",
         [] {
             auto e = field("BB");
             e.password = true;
             return e;
         }(),
         {{9, 10}},
         {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QImage img = draw_field(c.e);
        for (const auto& [x, y] : c.ink_at) {
            EXPECT_TRUE(pixel_near(img, x, y, ink, 8));
        }
        for (const auto& [x, y] : c.bare_at) {
            EXPECT_TRUE(pixel_near(img, x, y, black, 8));
        }
    }
    auto e = field("<p align=\"right\"><font color=\"#00FF00\">A</font></p>");
    e.html = true;
    EXPECT_TRUE(pixel_near(draw_field(e), 91, 10, green, 8));
}

TEST(TextField, ABorderDrawsAWhiteBoxInAOnePixelFrame) {
    auto e = field("");
    e.w_twips = 1000;
    e.h_twips = 1000;
    e.border = true;
    const QImage img = draw_field(e);
    EXPECT_TRUE(pixel_near(img, 25, 25, white, 0));
    for (const auto& [x, y] : {std::pair{0, 25}, {50, 25}, {25, 0}, {25, 50}}) {
        EXPECT_TRUE(pixel_near(img, x, y, black, 0)) << x << "," << y;
    }
    EXPECT_TRUE(pixel_near(img, 1, 25, white, 0));
    EXPECT_TRUE(pixel_near(img, 49, 25, white, 0));
}

// Without outlines the field's text comes from a system font of the font's
// name; Chinese text comes out even where that font has no such characters.
TEST(TextField, SystemFontsDrawChineseText) {
    font_options named;
    named.name = "_sans";
    const bytes no_glyphs = define_font23(5, 2, {}, named);
    for (const bool outlines : {false, true}) {
        SCOPED_TRACE(outlines ? "outlines asked, but the font has none" : "system font");
        auto e = field("中文");
        e.height = 800;
        e.use_outlines = outlines;
        const QImage img = draw_field(e, no_glyphs);
        int inked = 0;
        for (int y = 0; y < 50; ++y) {
            for (int x = 0; x < 100; ++x) {
                inked += qRed(img.pixel(x, y)) > 150 && qGreen(img.pixel(x, y)) < 80 ? 1 : 0;
            }
        }
        EXPECT_GT(inked, 100);
        EXPECT_TRUE(pixel_near(img, 50, 90, black, 0));  // nothing below the line
    }
}

}  // namespace
}  // namespace pixora::swf_test
