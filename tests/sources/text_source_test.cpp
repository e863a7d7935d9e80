/*
 * Tests that text renders as pure white pixels on a flat background, the font helpers, the
 * scrolling rule, the sampling of rendered pixels into cell colours and cell bytes, and capture of
 * ticks into a project's frame file. lit_cells and shifted turn a picture into a set of exactly
 * white pixel positions and move such a set, so two renderings compare pixel for pixel. The
 * TextCapture fixture prepares a 30 by 20 source, opens a matching project and starts capture on
 * its target 0 before every test. Each tick then may append or fill a frame and count it, and only
 * pausing commits those counts.
 */
#include "sources/text_source.h"

#include <gtest/gtest.h>

#include <QColor>
#include <set>
#include <utility>

#include "source_fixture.h"
#include "sources/source_error.h"

namespace pixora {
namespace {

using c4 = color_list_class;
using cell_set = std::set<std::pair<int, int>>;

const argb kWhite = make_argb(255, 255, 255);
const argb kBlack = make_argb(0, 0, 0);
const argb kRed = make_argb(255, 0, 0);

// DejaVu Sans, which the font list test checks is installed, so pixel positions do not depend on a
// fallback font.
text_style latin(int size = 15) {
    return {QStringLiteral("DejaVu Sans"), size, false};
}

// Only exact white counts, so any smoothed edge pixel would be missed; the first test checks that
// none exist.
cell_set lit_cells(const QImage& img) {
    cell_set out;
    for (int y = 0; y < img.height(); ++y) {
        for (int x = 0; x < img.width(); ++x) {
            if (img.pixel(x, y) == QColor(255, 255, 255).rgb()) {
                out.insert({x, y});
            }
        }
    }
    return out;
}

// Moves every position by (dx, dy), so a rendering at one point can be compared with one at
// another.
cell_set shifted(const cell_set& cells, int dx, int dy) {
    cell_set out;
    for (const auto& [x, y] : cells) {
        out.insert({x + dx, y + dy});
    }
    return out;
}

TEST(TextRender, DrawsUnsmoothedWhiteTextAtItsTopLeft) {
    const argb bg = make_argb(10, 20, 30);
    const QImage a = render_text("Hi", latin(), QPoint(5, 2), QSize(40, 40), bg);
    const cell_set lit = lit_cells(a);
    // At least 20 lit pixels, so the checks below cannot pass on an empty picture.
    ASSERT_GT(lit.size(), 20u);
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y);
            // Each pixel is either pure white or exactly the background: no smoothing shades in
            // between.
            EXPECT_TRUE(p == QColor(255, 255, 255).rgb() || p == QRgb(bg)) << x << "," << y;
        }
    }
    for (const auto& [x, y] : lit) {
        EXPECT_GE(x, 5);
        EXPECT_GE(y, 2);
        // With text_pixel_size(15) at 20, every lit pixel lies above row 2 + 20 + 4 = 26.
        EXPECT_LT(y, 2 + text_pixel_size(15) + 4) << "within one line of the top";
    }
    // Moving the position moves the very same pixels.
    EXPECT_EQ(lit_cells(render_text("Hi", latin(), QPoint(4, 9), QSize(40, 40), bg)),
              shifted(lit, -1, 7));
}

TEST(TextRender, FontListSkipsRepeatsOfTheNameBefore) {
    // A name goes only when it repeats the name just before it, ignoring case: "arial" and "ARIAL"
    // follow "Arial" and go, while the later "Arial" follows "Sans" and stays.
    EXPECT_EQ(font_family_list({"Arial", "arial", "ARIAL", "Sans", "Arial", "sans"}),
              (QStringList{"Arial", "Sans", "Arial", "sans"}));
    EXPECT_TRUE(installed_font_families().contains("DejaVu Sans"));
    EXPECT_EQ(text_pixel_size(15), 20);
    EXPECT_EQ(text_pixel_size(8), 11);
    // Both CRLF and a lone LF become a single space.
    EXPECT_EQ(one_line("one\r\ntwo\nthree"), "one two three");
}

TEST(TextRender, TheDefaultFamilyDrawsChineseAndIsASans) {
    const QStringList chinese{"Noto Sans CJK SC", "WenQuanYi Micro Hei", "WenQuanYi Micro Hei Mono",
                              "AR PL UMing CN"};
    // Stands in for the check of whether a family can draw Chinese: only the four names above
    // answer yes.
    const auto draws = [&](const QString& f) { return chinese.contains(f); };
    const struct {
        QStringList families;
        int want;
    } cases[] = {
        {{"DejaVu Sans", "WenQuanYi Micro Hei Mono", "WenQuanYi Micro Hei"}, 2},
        {{"AR PL UMing CN", "WenQuanYi Micro Hei Mono", "DejaVu Serif"}, 1},
        {{"DejaVu Sans", "AR PL UMing CN"}, 1},
        {{"DejaVu Serif", "DejaVu Sans Mono", "DejaVu Sans"}, 2},  // no Chinese: a sans
        {{"Liberation Serif"}, 0},
        {{}, -1},
    };
    // A Chinese-capable family wins over DejaVu Sans (case three picks UMing); without one a sans
    // wins over serif and mono (index 2); a lone family is taken anyway; an empty list gives -1.
    for (const auto& c : cases) {
        EXPECT_EQ(default_text_family(c.families, draws), c.want)
            << c.families.join(", ").toStdString();
    }
}

// Each tick moves the text one column left; once left has reached minus the width minus 10 (-60
// for the 50 pixels of ABCDE, -10 for empty text) it restarts at column 39.
TEST(TextScroll, RestartsAtTheRightEdgeOnceTheTextHasLeft) {
    struct Case {
        QString text;
        int left_before;
        int left_after;
    };
    // Size 10 on a 40-column grid; 5 characters reach 50 pixels.
    const Case cases[] = {
        {"ABCDE", -60, 39}, {"ABCDE", -59, -60}, {"ABCDE", 0, -1}, {"", -10, 39}, {"", -9, -10},
    };
    // The project's 10 by 40 grid matches the prepared source.
    test::source_project p(10, 40);
    for (const Case& t : cases) {
        text_source src;
        src.prepare(40, 10);
        src.set_left(t.left_before);
        text_settings s;
        s.text = t.text;
        s.style = latin(10);
        src.tick(s, 0);
        EXPECT_EQ(src.left(), t.left_after) << t.text.toStdString() << " " << t.left_before;
    }
    text_source src;
    src.prepare(60, 10);
    EXPECT_EQ(src.top_min(), -20);
    EXPECT_EQ(src.top_max(), 10);
}

TEST(TextScroll, WideGlyphsLeaveCompletelyBeforeTheRestart) {
    const text_style cjk{QStringLiteral("WenQuanYi Micro Hei"), 10, false};
    const QString text = QString::fromUtf8("你好你好你好");
    // Guards that the glyphs are wider than 65 pixels, so a restart worked out from the character
    // count would cut the last glyph off.
    ASSERT_GT(text_extent(text, cjk), 6 * 10 + 5);
    test::source_project p(14, 40);
    text_source src;
    src.prepare(40, 14);
    src.set_left(-72);  // six characters times size 10 would say the text is gone
    text_settings s;
    s.text = text;
    s.style = cjk;
    const text_tick t = src.tick(s, 0);
    // Not restarted: only moved one column left.
    EXPECT_EQ(src.left(), -73);
    EXPECT_FALSE(lit_cells(t.word_bmp).empty()) << "the last glyph is still on the grid";
}

TEST(TextSampling, CellsTakeTheFontColourWhereAllChannelsReach151) {
    QImage rendered(4, 1, QImage::Format_RGB32);
    rendered.setPixel(0, 0, qRgb(255, 255, 255));
    rendered.setPixel(1, 0, qRgb(151, 151, 151));
    rendered.setPixel(2, 0, qRgb(150, 255, 255));
    rendered.setPixel(3, 0, qRgb(255, 255, 0));
    struct Case {
        argb font;
        argb background;
        int mode;
        c4 lit;
        c4 unlit;
    };
    // Pixels 0 and 1 are lit and 2 and 3 are not. Mode 0 copies the colour into the first three
    // bytes; mode 1 writes only the fourth byte, the grey level of a grey colour (255, 100, 50)
    // and 0 for red; mode 2 writes zeros.
    const Case cases[] = {
        {kRed, kBlack, 0, {255, 0, 0, 0}, {0, 0, 0, 0}},
        {kWhite, make_argb(50, 50, 50), 1, {0, 0, 0, 255}, {0, 0, 0, 50}},
        {kRed, kBlack, 1, {0, 0, 0, 0}, {0, 0, 0, 0}},
        {make_argb(100, 100, 100), kBlack, 1, {0, 0, 0, 100}, {0, 0, 0, 0}},
        {kRed, make_argb(1, 2, 3), 2, {0, 0, 0, 0}, {0, 0, 0, 0}},
    };
    for (const Case& t : cases) {
        const cell_picture colours = choose_cell_colours(rendered, t.font, t.background);
        EXPECT_EQ(colours.at(0, 0),
                  (c4{argb_red(t.font), argb_green(t.font), argb_blue(t.font), 0}));
        EXPECT_EQ(colours.at(2, 0), (c4{argb_red(t.background), argb_green(t.background),
                                        argb_blue(t.background), 0}));
        const std::vector<std::uint8_t> cells = text_cells(colours, t.mode);
        for (int x = 0; x < 4; ++x) {
            const c4 got{cells[x * 4], cells[x * 4 + 1], cells[x * 4 + 2], cells[x * 4 + 3]};
            EXPECT_EQ(got, x < 2 ? t.lit : t.unlit) << "mode " << t.mode << " pixel " << x;
        }
    }
}

// Every channel of this background is at least 151, so every pixel counts as lit, drawn by the
// text or not.
TEST(TextSampling, ALightBackgroundLightsEveryCell) {
    const QImage img =
        render_text("x", latin(), QPoint(0, 0), QSize(6, 3), make_argb(151, 200, 255));
    const cell_picture colours = choose_cell_colours(img, kRed, make_argb(151, 200, 255));
    for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < 6; ++x) {
            EXPECT_EQ(colours.at(x, y), (c4{255, 0, 0, 0}));
        }
    }
}

class TextCapture : public ::testing::Test {
  protected:
    text_tick tick(int mode) { return src.tick(settings, mode); }
    void SetUp() override {
        src.prepare(30, 20);
        settings.style = latin();
        // Starts the text near the left edge so it is visible from the first tick.
        src.set_left(3);
        src.start_capture(p.target(0));
    }
    test::source_project p{20, 30};
    text_source src;
    text_settings settings;
};

TEST_F(TextCapture, StoresNothingUntilCapturingStarts) {
    src.pause_capture();
    const int refreshed = p.view.refreshes;
    const text_tick t = tick(0);
    EXPECT_FALSE(t.stored);
    EXPECT_FALSE(p.has_frame_file());
    // Even when nothing is stored, a tick still returns the whole grid: 20 rows, 30 columns, 4
    // bytes each.
    EXPECT_EQ(t.cells.size(), 20u * 30u * 4u);
    EXPECT_EQ(p.view.refreshes, refreshed);
}

TEST_F(TextCapture, EachTickAppendsTheShownCells) {
    settings.font_colour = kRed;
    for (int i = 1; i <= 3; ++i) {
        const text_tick t = tick(0);
        ASSERT_TRUE(t.stored);
        // A mode 0 tick raises the first counter and the last, the total.
        EXPECT_EQ(p.counters, (frame_counters{i, 0, 0, i}));
        EXPECT_EQ(p.frame(i - 1), t.cells) << "the file holds what the view shows";
        EXPECT_FALSE(lit_cells(t.word_bmp).empty());
    }
    EXPECT_EQ(p.frames_in_file(), 3u);
    EXPECT_NE(p.frame(0), p.frame(1)) << "the text moved between ticks";
}

TEST_F(TextCapture, FillsTheColourLayerOfFramesAnotherLayerMade) {
    // Three frames already made through another layer; the tick fills frame 0 instead of appending
    // a fourth.
    p.write_frames(3, {9, 9, 9, 77});
    p.counters = {0, 3, 0, 3};
    const text_tick t = tick(0);
    EXPECT_EQ(p.counters, (frame_counters{1, 3, 0, 3}));
    EXPECT_EQ(p.frames_in_file(), 3u);
    const std::vector<std::uint8_t> f = p.frame(0);
    for (std::size_t i = 0; i < f.size(); i += 4) {
        EXPECT_EQ(f[i], t.cells[i]);
        EXPECT_EQ(f[i + 3], 77) << "the white layer is kept";
    }
}

TEST_F(TextCapture, WhiteLayerCountsEveryFrameWhateverTheLastCellShows) {
    // A grey test would fail here: mode 1 must store and count the frame even when the corner cell
    // is red.
    settings.background = make_argb(200, 0, 0);  // the bottom-right cell is not grey
    const text_tick t = tick(1);
    EXPECT_TRUE(t.stored);
    EXPECT_EQ(p.counters, (frame_counters{0, 1, 0, 1}));
    const c4 corner = p.cell(0, 19, 29);
    EXPECT_EQ(corner, (c4{0, 0, 0, 0}));
    std::size_t white = 0;
    for (std::size_t i = 3; i < t.cells.size(); i += 4) {
        white += t.cells[i] == 255 ? 1 : 0;
    }
    EXPECT_GT(white, 0u);
    EXPECT_EQ(p.frame(0), t.cells);
}

TEST_F(TextCapture, YLayerStoresADarkFrameAndCountsIt) {
    EXPECT_TRUE(tick(2).stored);
    EXPECT_EQ(p.counters, (frame_counters{0, 0, 1, 1}));
    // Mode 2 stores a frame of frame_bytes zeros and raises the third counter.
    EXPECT_EQ(p.frame(0), std::vector<std::uint8_t>(p.grid().frame_bytes(), 0));
}

TEST_F(TextCapture, AGridOfAnotherSizeIsRefused) {
    // 31 columns against the project's 30, so start_capture throws.
    src.prepare(31, 20);
    EXPECT_THROW(src.start_capture(p.target(0)), source_error);
    EXPECT_FALSE(src.capturing());
    tick(0);
    EXPECT_FALSE(p.has_frame_file());
}

TEST_F(TextCapture, PausingCommitsTheCountersOfWhatWasStored) {
    tick(0);
    tick(0);
    // Counters reach the database only when capture pauses, not once per tick.
    EXPECT_EQ(p.committed(), frame_counters{}) << "not one database write per tick";
    src.pause_capture();
    EXPECT_EQ(p.committed(), (frame_counters{2, 0, 0, 2}));
    EXPECT_FALSE(tick(0).stored);
}

// Once the project the capture started in is no longer open, the next tick
// stores nothing, anywhere, and the capture ends.
TEST_F(TextCapture, AProjectClosedUnderTheCaptureEndsIt) {
    ASSERT_TRUE(tick(0).stored);
    p.open = false;
    // Throws from the tick that finds the project closed, leaving the one stored frame and its
    // counts untouched.
    EXPECT_THROW(tick(0), source_error);
    EXPECT_FALSE(src.capturing());
    EXPECT_EQ(p.frames_in_file(), 1u);
    EXPECT_EQ(p.counters, (frame_counters{1, 0, 0, 1}));
    EXPECT_FALSE(tick(0).stored);
}

}  // namespace
}  // namespace pixora
