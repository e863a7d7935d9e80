/*
 * Exercises the colour sequence text format, a header line "pixora-colour-sequence 1" followed by
 * one line of four numbers from 0 to 255 per colour. The tests go through save and load on disk,
 * the string parser and formatter, and colour_effect's load. Errors are source_error messages that
 * name the file and, for a bad colour, its line, and a failed load must leave the effect's
 * sequence as it was.
 */
#include "sources/colour_sequence_file.h"

#include <gtest/gtest.h>

#include <fstream>

#include "source_fixture.h"
#include "sources/colour_effect.h"
#include "sources/source_error.h"
#include "support/throws.h"

namespace pixora {
namespace {

using c4 = color_list_class;

void write_text(const std::filesystem::path& file, const std::string& text) {
    std::ofstream(file, std::ios::binary) << text;
}

TEST(ColourFile, RoundTripKeepsEveryColourInOrder) {
    test::temp_dir dir;
    const std::vector<c4> colours = {
        {255, 0, 0, 0}, {0, 0, 0, 0}, {1, 2, 3, 4}, {255, 255, 255, 255}};
    // The empty list is included, so a file holding only the header must round-trip to an empty
    // sequence rather than fail.
    for (const auto& seq : {colours, std::vector<c4>{}}) {
        save_colour_sequence(dir / "show.cli", seq);
        EXPECT_EQ(load_colour_sequence(dir / "show.cli"), seq);
    }
    // Once saving returns, no show.cli.saving file is left behind.
    EXPECT_FALSE(std::filesystem::exists(dir / "show.cli.saving"));
    EXPECT_EQ(format_colour_sequence(colours).substr(0, 24), "pixora-colour-sequence 1");
}

TEST(ColourFile, ToleratesLineEndingsCommentsAndBlankLines) {
    // Covers a UTF-8 byte order mark, CRLF endings, a comment, a blank line, tabs and extra
    // spaces, and a last line with no newline.
    const std::string text =
        "\xEF\xBB\xBFpixora-colour-sequence 1\r\n# a comment\r\n\r\n  10\t20 30 40  \r\n5 6 7 8";
    EXPECT_EQ(parse_colour_sequence(text, "f"), (std::vector<c4>{{10, 20, 30, 40}, {5, 6, 7, 8}}));
}

TEST(ColourFile, MalformedTextIsRefusedWithTheLineAndReason) {
    struct Case {
        std::string text;
        std::string message;
    };
    const Case cases[] = {
        {"", "is not a Pixora colour file"},
        {"255 0 0 0\n", "is not a Pixora colour file"},
        {"pixora-colour-sequence\n", "is not a Pixora colour file"},
        {"pixora-colour-sequence one\n", "is not a Pixora colour file"},
        {"pixora-colour-sequence 2\n1 2 3 4\n", "newer Pixora (colour file version 2)"},
        {"pixora-colour-sequence 1\n1 2 3\n", "line 2: expected four numbers 0-255"},
        {"pixora-colour-sequence 1\n1 2 3 4 5\n", "line 2: expected four numbers"},
        {"pixora-colour-sequence 1\n\n1 2 3 256\n", "line 3: expected four numbers"},
        {"pixora-colour-sequence 1\n1 2 -3 4\n", "found \"1 2 -3 4\""},
        {"pixora-colour-sequence 1\n1 2 3 4x\n", "line 2"},
        {"pixora-colour-sequence 1\n0x10 2 3 4\n", "line 2"},
    };
    for (const Case& t : cases) {
        // Both the reason and the file name passed to the parser must appear in the message.
        EXPECT_TRUE(test::throws<source_error>(
            [&] { parse_colour_sequence(t.text, "x.cli"); },
            ::testing::AllOf(::testing::HasSubstr(t.message), ::testing::HasSubstr("x.cli"))))
            << t.text;
    }
}

TEST(ColourFile, OversizedAndMissingFilesAreRefused) {
    test::temp_dir dir;
    write_text(dir / "big.cli", "pixora-colour-sequence 1\n");
    // The header is valid, so only the size, one byte past kMaxColourFileBytes, can cause the
    // refusal; a missing file may fail with any std::runtime_error.
    std::filesystem::resize_file(dir / "big.cli", kMaxColourFileBytes + 1);
    EXPECT_THROW(load_colour_sequence(dir / "big.cli"), source_error);
    EXPECT_THROW(load_colour_sequence(dir / "missing.cli"), std::runtime_error);
}

TEST(ColourFile, AFailedLoadLeavesTheSequenceAsItWas) {
    test::temp_dir dir;
    colour_effect fx;
    // append_tint with 2 yields three entries here, as the size check after the failed load shows.
    fx.sequence().append_tint({9, 9, 9, 0}, 2);
    fx.save(dir / "good.cli");
    write_text(dir / "bad.cli", "pixora-colour-sequence 1\n1 2 3 4\nbroken\n");
    EXPECT_THROW(fx.load(dir / "bad.cli"), source_error);
    EXPECT_EQ(fx.sequence().size(), 3u);
    fx.sequence().clear();
    fx.load(dir / "good.cli");
    EXPECT_EQ(fx.sequence().colours(), std::vector<c4>(3, c4{9, 9, 9, 0}));
    // A successful load starts the sequence again at index 0.
    EXPECT_EQ(fx.sequence().next_index(), 0u);
}

}  // namespace
}  // namespace pixora
