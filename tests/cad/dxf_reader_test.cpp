/*
 * Tests the DXF reader through read_dxf, which fills DXF_Class from text. Lines, circles and
 * labels are gathered in file order, together with the last circle's radius. The tests cover
 * entity kinds and sections, tolerance of CRLF line ends, a byte-order mark and unpadded codes,
 * and errors that name the failing line in the chosen language. They also cover limits on counts
 * and text bytes from dxf_limits, mirrored and closed entities, and a block that inserts itself.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "cad/dxf_error.h"
#include "dxf_fixture.h"
#include "support/throws.h"

namespace pixora {
namespace {

using test::circle;
using test::drawing;
using test::ellipse;
using test::line;
using test::read_dxf;
using test::text;
using ::testing::HasSubstr;

// The lines of the entity section's first entity start at line 11 of drawing().
constexpr int kFirstEntityLine = 11;

std::string every_kind() {
    return "  0\nSECTION\n  2\nBLOCKS\n" + text(5, 6, "p2") +
           "  0\nENDSEC\n  0\nSECTION\n  2\nENTITIES\n"
           // A layer named like an entity starts no entity; a 2D line has no 30/31.
           "  0\nLINE\n  8\nCIRCLE\n 10\n1\n 20\n2\n 11\n3\n 21\n4\n" +
           circle(7, 8, 0.75) + ellipse(9, 10) + "  0\nARC\n 10\n1\n 20\n1\n 40\n9\n" +
           text(11, 12, "c1p1") + "  0\nMTEXT\n 10\n13\n 20\n14\n  3\nc1\n  1\np3\n" +
           circle(15, 16, 0.6) + "  0\nENDSEC\n  0\nEOF\n" + circle(99, 99, 5);
}

TEST(DxfReader, ReadsEveryEntityKindInFileOrder) {
    const DXF_Class d = read_dxf(every_kind());
    ASSERT_EQ(d.d_line().size(), 1u);
    EXPECT_EQ(d.d_line()[0].x1, 1);
    EXPECT_EQ(d.d_line()[0].y1, 2);
    EXPECT_EQ(d.d_line()[0].x2, 3);
    EXPECT_EQ(d.d_line()[0].y2, 4);
    ASSERT_EQ(d.d_cir().size(),
              3u);  // the ellipse's centre counts, the arc and the circle after EOF do not
    // Index 1 is the ellipse at (9, 10), between the circles at (7, 8) and (15, 16).
    EXPECT_EQ(d.d_cir()[1].x, 9);
    EXPECT_EQ(d.d_cir()[2].y, 16);
    EXPECT_EQ(d.circu_banjing(), 0.6);  // the last circle's radius
    ASSERT_EQ(d.d_txt().size(), 3u);
    EXPECT_EQ(d.d_txt()[0].txt, "p2");  // a text ahead of the entity section is a label too
    EXPECT_EQ(d.d_txt()[0].source_line, 5u);
    EXPECT_EQ(d.d_txt()[1].txt, "c1p1");
    EXPECT_EQ(d.d_txt()[1].x, 11);
    EXPECT_EQ(d.d_txt()[2].txt, "c1p3");  // MTEXT chunks come before the final part
    EXPECT_EQ(d.d_txt()[2].y, 14);
}

std::string with_crlf(const std::string& s) {
    std::string out;
    for (char c : s) {
        out += c == '\n' ? std::string("\r\n") : std::string(1, c);
    }
    return out;
}

// Even-numbered lines, counted from zero, are group codes and lose their leading spaces; values
// are kept as they are.
std::string codes_unpadded(const std::string& s) {
    std::istringstream in(s);
    std::string out;
    std::string l;
    for (int n = 0; std::getline(in, l); ++n) {
        out += (n % 2 == 0 ? l.substr(l.find_first_not_of(' ')) : l) + "\n";
    }
    return out;
}

TEST(DxfReader, LineEndsBomAndCodePaddingDoNotMatter) {
    const std::string base = drawing(circle(1, 2) + line(1, 2, 3, 4) + text(0, 0, "p1"));
    const DXF_Class want = read_dxf(base);
    // The three bytes EF BB BF are the UTF-8 byte-order mark.
    for (const std::string& variant :
         {with_crlf(base), "\xEF\xBB\xBF" + base, codes_unpadded(base)}) {
        const DXF_Class got = read_dxf(variant);
        ASSERT_EQ(got.d_cir().size(), 1u);
        EXPECT_EQ(got.d_cir()[0].y, want.d_cir()[0].y);
        ASSERT_EQ(got.d_line().size(), 1u);
        EXPECT_EQ(got.d_line()[0].x2, 3);
        ASSERT_EQ(got.d_txt().size(), 1u);
        EXPECT_EQ(got.d_txt()[0].txt, "p1");
        EXPECT_EQ(got.circu_banjing(), 0.5);
    }
}

std::string circle_with_x(const std::string& x) {
    return drawing("  0\nCIRCLE\n  8\n0\n 10\n" + x + "\n 20\n0\n 40\n0.5\n");
}

TEST(DxfReader, MalformedFilesNameTheFailingLine) {
    struct bad_case {
        const char* what;
        std::string file;
        std::string expect;
    };
    const int x_line = kFirstEntityLine + 5;
    const std::string at_x = "line " + std::to_string(x_line) + ": ";
    const bad_case cases[] = {
        {"comma decimal", circle_with_x("1,5"), at_x + "\"1,5\" is not a valid number"},
        {"empty number", circle_with_x(""), at_x + "\"\" is not a valid number"},
        {"not a number", circle_with_x("nan"), at_x + "\"nan\" is not a valid number"},
        {"infinite", circle_with_x("inf"), at_x + "the value inf is out of range"},
        {"absurd", circle_with_x("1e300"), at_x + "the value 1e300 is out of range"},
        {"overflowing", circle_with_x("1e999"), at_x + "the value 1e999 is out of range"},
        {"group code", drawing("  X\nCIRCLE\n"),
         "line 11: a group code (a whole number) was expected, found \"  X\""},
        {"no value", "  0\nSECTION\n  2\nENTITIES\n 10\n",
         "line 5: the file ends after group code 10"},
        {"no radius", drawing("  0\nCIRCLE\n 10\n1\n 20\n1\n"),
         "line 11: the CIRCLE lacks group code 40"},
        {"line without end", drawing("  0\nLINE\n 10\n1\n 20\n1\n 11\n2\n"),
         "line 11: the LINE lacks group code 21"},
        {"overlong line", drawing(text(0, 0, std::string(70000, 'x'))),
         "line 24: the line is longer than 65536 characters"},
        {"binary", std::string("AutoCAD Binary DXF\r\n\x1a\0\x00\x01", 24),
         "test.dxf is a binary DXF file"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_TRUE(
            test::throws<dxf_error>([&] { read_dxf(c.file); }, ::testing::HasSubstr(c.expect)));
    }
}

TEST(DxfReader, MessagesFollowTheLanguage) {
    EXPECT_TRUE(test::throws<dxf_error>([&] { read_dxf(circle_with_x("x"), language::cn); },
                                        ::testing::HasSubstr("第 16 行：“x”不是有效的数值")));
}

TEST(DxfReader, CountsAndSizesAreBounded) {
    struct limit_case {
        const char* what;
        dxf_limits limits;
        std::string file;
        std::string expect;
    };
    dxf_limits two_circles;
    two_circles.max_circles = 2;
    dxf_limits one_line;
    one_line.max_lines = 1;
    dxf_limits one_text;
    one_text.max_labels = 1;
    dxf_limits ten_bytes;
    ten_bytes.max_text_bytes = 10;
    const std::string chunks = "  0\nMTEXT\n 10\n0\n 20\n0\n  3\n123456\n  3\n123456\n  1\nx\n";
    const std::string lamp_block =
        "  0\nSECTION\n  2\nBLOCKS\n  0\nBLOCK\n  2\nL\n 10\n0\n 20\n0\n" + circle(0, 0) +
        "  0\nENDBLK\n  0\nENDSEC\n";
    const std::string array_insert = "  0\nINSERT\n  2\nL\n 10\n0\n 20\n0\n 70\n3\n 71\n1\n";
    // The ellipse counts as a circle, giving 3 against a limit of 2. The texts need 5 + 6 = 11
    // bytes and the MTEXT chunks 6 + 6 + 1 = 13, both over 10. The INSERT repeats block L in 3
    // columns and 1 row, which gives three circles. Three polyline vertices make two segments.
    const limit_case cases[] = {
        {"circles", two_circles, drawing(circle(0, 0) + ellipse(1, 1) + circle(2, 2)),
         "the drawing holds more circles than 2"},
        {"lines", one_line, drawing(line(0, 0, 1, 1) + line(1, 1, 2, 2)),
         "the drawing holds more lines than 1"},
        {"texts", one_text, drawing(text(0, 0, "a") + text(0, 0, "b")),
         "the drawing holds more texts than 1"},
        {"text bytes", ten_bytes, drawing(text(0, 0, "12345") + text(0, 0, "123456")),
         "the texts of the drawing exceed 10 bytes"},
        {"mtext chunks", ten_bytes, drawing(chunks), "the texts of the drawing exceed 10 bytes"},
        {"inserted circles", two_circles,
         lamp_block + "  0\nSECTION\n  2\nENTITIES\n" + array_insert + "  0\nENDSEC\n  0\nEOF\n",
         "the drawing holds more circles than 2"},
        {"polyline segments", one_line,
         drawing("  0\nLWPOLYLINE\n 90\n3\n 10\n0\n 20\n0\n 10\n1\n 20\n0\n 10\n2\n 20\n0\n"),
         "the drawing holds more lines than 1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_TRUE(test::throws<dxf_error>([&] { read_dxf(c.file, language::en, c.limits); },
                                            ::testing::HasSubstr(c.expect)));
    }
}

// Entities whose extrusion points down are mirrored in x; a closed polyline
// runs back to its first vertex; a block that holds itself is refused.
TEST(DxfReader, MirroredClosedAndSelfHoldingEntities) {
    // Group 230 holds -1.0, so the circle's x of 2 is read as -2.
    const std::string mirrored_circle = "  0\nCIRCLE\n 10\n2\n 20\n1\n 40\n0.5\n230\n-1.0\n";
    const std::string closed =
        "  0\nLWPOLYLINE\n 70\n1\n 10\n0\n 20\n0\n 10\n1\n 20\n0\n 10\n1\n 20\n1\n";
    const DXF_Class d = read_dxf(drawing(mirrored_circle + closed));
    ASSERT_EQ(d.d_cir().size(), 1u);
    EXPECT_EQ(d.d_cir()[0].x, -2);
    // The closed flag on three vertices adds a third line from (1, 1) back to (0, 0).
    ASSERT_EQ(d.d_line().size(), 3u);
    EXPECT_EQ(d.d_line()[2].x1, 1);
    EXPECT_EQ(d.d_line()[2].y1, 1);
    EXPECT_EQ(d.d_line()[2].x2, 0);
    EXPECT_EQ(d.d_line()[2].y2, 0);

    // Block B holds an INSERT of B, so its nesting has no end, and the read is refused with the
    // depth message.
    const std::string self = "  0\nSECTION\n  2\nBLOCKS\n  0\nBLOCK\n  2\nB\n" + circle(0, 0) +
                             "  0\nINSERT\n  2\nB\n 10\n1\n 20\n0\n  0\nENDBLK\n  0\nENDSEC\n" +
                             "  0\nSECTION\n  2\nENTITIES\n  0\nINSERT\n  2\nB\n 10\n0\n 20\n0\n" +
                             "  0\nENDSEC\n  0\nEOF\n";
    EXPECT_TRUE(test::throws<dxf_error>(
        [&] { read_dxf(self); }, ::testing::HasSubstr("the block B nests more than 16 deep")));
}

}  // namespace
}  // namespace pixora
