/*
 * Checks the R12 DXF writer both byte for byte and through a short summary of each entity.
 * Controllers are filled with lamps on grid cells and exported through write_r12 or out_autocad.
 * The output is compared with an expected prologue, rebuilt from the shared header strings,
 * followed by hand-written entity pairs. pair_lines expands a "code value" shorthand into a
 * CRLF-terminated group pair. entity_summary reduces the entity section to one line per entity, so
 * that table cases compare as lists.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <locale>
#include <sstream>

#include "cad/dxf_error.h"
#include "cad/dxf_export.h"
#include "r12_prologue_text.h"
#include "support/temp_dir.h"
#include "support/throws.h"

namespace pixora {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

// Splits on every occurrence of by and always returns at least one piece. For example, split("a;
// b", "; ") gives {"a", "b"}, a text without the separator gives itself, and a trailing separator
// leaves an empty last piece.
std::vector<std::string> split(const std::string& s, const std::string& by) {
    std::vector<std::string> out;
    std::size_t from = 0;
    for (std::size_t at; (at = s.find(by, from)) != std::string::npos; from = at + by.size()) {
        out.push_back(s.substr(from, at - from));
    }
    out.push_back(s.substr(from));
    return out;
}

// "code value" as the file holds it.
std::string pair_lines(const std::string& code_and_value) {
    const auto space = code_and_value.find(' ');
    const int code = std::stoi(code_and_value.substr(0, space));
    std::string value = code_and_value.substr(space + 1);
    if (value == "(empty)") {
        value.clear();
    }
    // These ranges hold integer group codes, which the expected text right-aligns in six columns.
    // For example, "62 1" becomes " 62\r\n     1\r\n", as in the entity strings below.
    const bool wide = (code >= 60 && code <= 79) || (code >= 170 && code <= 179);
    std::string c = std::to_string(code);
    if (wide && value.size() < 6) {
        value.insert(0, 6 - value.size(), ' ');
    }
    // The code is right-aligned in three characters, so "0 SECTION" becomes "  0\r\nSECTION\r\n".
    return std::string(3 - c.size(), ' ') + c + "\r\n" + value + "\r\n";
}

std::string expected_prologue() {
    // Entries are separated by "; ". Each entry starts with a variable name, written as a group 9
    // pair, followed by its own ", "-separated "code value" pairs.
    std::string out = pair_lines("0 SECTION") + pair_lines("2 HEADER");
    for (const auto& variable : split(test::kHeaderVariables, "; ")) {
        const auto space = variable.find(' ');
        out += pair_lines("9 " + variable.substr(0, space));
        for (const auto& p : split(variable.substr(space + 1), ", ")) {
            out += pair_lines(p);
        }
    }
    // The header section is closed once: the closing pair that ends the
    // variable list is the first pair of the text that follows it.
    for (const auto& p : split(test::kAfterHeader, "; ")) {
        out += pair_lines(p);
    }
    return out;
}

// A controller with the given lamps (grid cells) in its ports.
std::unique_ptr<TController_Class> controller(
    int number, int ports, const std::vector<std::vector<std::pair<int, int>>>& lamps) {
    auto c = std::make_unique<TController_Class>(ports, 8, 8);
    for (int p = 0; p < static_cast<int>(lamps.size()); ++p) {
        for (int k = 0; k < static_cast<int>(lamps[p].size()); ++k) {
            z_back_array_class rec;
            rec.has_cir = true;
            // The pair is (row, column). The expectations below place row r at y = height - 1 - r,
            // so with height 10, lamp {1, 1} is drawn at (1, 8).
            rec.dot_true = {lamps[p][k].first, lamps[p][k].second};
            c->set_fill_cursor(number, p, k);
            EXPECT_TRUE(c->item(rec));
        }
    }
    return c;
}

std::string exported(const controller_list& list, int can_h) {
    std::ostringstream out;
    write_r12(out, list, can_h);
    return out.str();
}

// One lamp at row 0, column 0, with height 100. The export writes a plain circle at (0, 99), the
// label p1 at (-1.5, 99.5), a line from the label to the lamp, and the circle again. The last
// three carry colour 1.
TEST(DxfExport, ASingleLampByteForByte) {
    controller_list list;
    list.push_back(controller(1, 4, {{{0, 0}}}));
    const std::string entities =
        "  0\r\nCIRCLE\r\n  5\r\n208\r\n  8\r\n0\r\n 10\r\n0\r\n 20\r\n99\r\n 30\r\n0.0\r\n"
        " 40\r\n0.5\r\n"
        "  0\r\nTEXT\r\n  5\r\n209\r\n  8\r\n0\r\n 62\r\n     1\r\n 10\r\n-1.5\r\n 20\r\n99.5\r\n"
        " 30\r\n0.0\r\n 40\r\n1.0\r\n  1\r\np1\r\n"
        "  0\r\nLINE\r\n  5\r\n210\r\n  8\r\n0\r\n 62\r\n     1\r\n 10\r\n-1.5\r\n 20\r\n99.5\r\n"
        " 30\r\n0.0\r\n 11\r\n0\r\n 21\r\n99\r\n 31\r\n0.0\r\n"
        "  0\r\nCIRCLE\r\n  5\r\n218\r\n  8\r\n0\r\n 62\r\n     1\r\n 10\r\n0\r\n 20\r\n99\r\n"
        " 30\r\n0.0\r\n 40\r\n0.5\r\n"
        "  0\r\nENDSEC\r\n  0\r\nEOF\r\n";
    EXPECT_EQ(exported(list, 100), expected_prologue() + entities);
}

TEST(DxfExport, AnEmptyLayoutIsThePrologueAlone) {
    const std::string text = exported({}, 100);
    EXPECT_EQ(text, expected_prologue() + "  0\r\nENDSEC\r\n  0\r\nEOF\r\n");
    const auto count = [&](const std::string& what) {
        std::size_t n = 0;
        for (auto at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) {
            ++n;
        }
        return n;
    };
    EXPECT_EQ(count("  0\r\nSECTION\r\n"), count("  0\r\nENDSEC\r\n"))
        << "every section is closed exactly once";
}

// The entities as "TYPE handle colour x y [text]" lines, for the cases below.
std::vector<std::string> entity_summary(const std::string& file) {
    // Pairs after the prologue are read, and handles, layers, z values, radii and line ends are
    // dropped. So "0 CIRCLE, 5 208, 8 0, 10 0, 20 9" becomes "CIRCLE 0 9", and a LINE shows only
    // its start.
    auto lines = split(file.substr(expected_prologue().size()), "\r\n");
    std::vector<std::string> out;
    // The bound skips the empty piece left by the final CRLF.
    for (std::size_t i = 0; i + 1 < lines.size(); i += 2) {
        const std::string code = lines[i];
        const std::string& value = lines[i + 1];
        if (code == "  0") {
            if (value == "ENDSEC" || value == "EOF") {
                break;
            }
            out.push_back(value);
        } else if (code == " 62" || code == " 10" || code == " 20" || code == "  1") {
            out.back() += " " + value.substr(value.find_first_not_of(' '));
        }
    }
    return out;
}

TEST(DxfExport, WiringLabelsAndColours) {
    struct export_case {
        const char* what;
        std::vector<std::unique_ptr<TController_Class>> (*make)();
        std::vector<std::string> entities;
    };
    const export_case cases[] = {
        {"three lamps: two segments, each twice",
         [] {
             std::vector<std::unique_ptr<TController_Class>> l;
             l.push_back(controller(1, 4, {{{0, 0}, {0, 1}, {1, 1}}}));
             return l;
         },
         {"CIRCLE 0 9", "CIRCLE 1 9", "CIRCLE 1 8", "LINE 1 0 9", "LINE 1 1 9", "LINE 1 0 9",
          "LINE 1 1 9", "TEXT 1 -1.5 9.5 p1", "LINE 1 -1.5 9.5", "CIRCLE 1 0 9", "CIRCLE 1 1 9",
          "CIRCLE 1 1 8"}},
        {"second controller: green, numbered after the first one's ports",
         [] {
             std::vector<std::unique_ptr<TController_Class>> l;
             l.push_back(controller(1, 4, {}));
             // The first controller's four ports come first, so port 0 of controller 2 is labelled
             // p5. Its lamp at row 2, column 3 lies at (3, 7), and its label at (1.5, 7.5).
             l.push_back(controller(2, 4, {{{2, 3}}}));
             return l;
         },
         {"CIRCLE 3 7", "TEXT 3 1.5 7.5 p5", "LINE 3 1.5 7.5", "CIRCLE 3 3 7"}},
        {"an empty port hides no label",
         [] {
             std::vector<std::unique_ptr<TController_Class>> l;
             // Port 1 is empty, yet ports 0 and 2 are labelled p1 and p3, so the empty port still
             // takes its number.
             l.push_back(controller(1, 4, {{{0, 0}}, {}, {{4, 4}}}));
             return l;
         },
         {"CIRCLE 0 9", "CIRCLE 4 5", "TEXT 1 -1.5 9.5 p1", "LINE 1 -1.5 9.5", "TEXT 5 2.5 5.5 p3",
          "LINE 5 2.5 5.5", "CIRCLE 1 0 9", "CIRCLE 5 4 5"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(entity_summary(exported(c.make(), 10)), c.entities);
    }
}

TEST(DxfExport, HandlesCountEightPerCircleAndOnePerLineOrText) {
    controller_list list;
    list.push_back(controller(1, 4, {{{0, 0}, {0, 1}}}));
    const auto lines = split(exported(list, 10).substr(expected_prologue().size()), "\r\n");
    std::vector<std::string> handles;
    for (std::size_t i = 0; i + 1 < lines.size(); i += 2) {
        if (lines[i] == "  5") {
            handles.push_back(lines[i + 1]);
        }
    }
    EXPECT_THAT(handles, ElementsAre("208", "216", "217", "218", "219", "220", "228", "236"));
}

// Formats numbers with a decimal comma, as some system locales do.
struct comma_decimal : std::numpunct<char> {
    char do_decimal_point() const override { return ','; }
};

TEST(DxfExport, DecimalPointWhateverTheLocale) {
    // std::locale takes ownership of the new facet, and the old global locale is kept so it can be
    // restored.
    const std::locale previous =
        std::locale::global(std::locale(std::locale::classic(), new comma_decimal));
    controller_list list;
    list.push_back(controller(1, 4, {{{0, 0}}}));
    const std::string file = exported(list, 100);
    // The locale is restored before any check, so a failing check cannot leave the comma locale in
    // place for later tests.
    std::locale::global(previous);
    EXPECT_THAT(file, HasSubstr("\r\n-1.5\r\n 20\r\n99.5\r\n"));
    EXPECT_THAT(file, ::testing::Not(HasSubstr("1,5")));
}

TEST(DxfExport, AFailedExportLeavesNoFileBehind) {
    test::temp_dir dir;
    controller_list list;
    list.push_back(controller(1, 4, {{{0, 0}}}));
    const auto target = dir / "missing" / "out.dxf";
    EXPECT_TRUE(test::throws<dxf_error>(
        [&] { out_autocad(list, 100, target, language::en); },
        ::testing::HasSubstr("Cannot write the DXF file " + target.string() +
                             ": No such file or directory")));
    // The failed export creates neither the missing directory nor the file.
    EXPECT_FALSE(std::filesystem::exists(dir / "missing"));
    const auto good = dir / "out.dxf";
    out_autocad(list, 100, good, language::en);
    // A successful out_autocad writes exactly as many bytes as write_r12 gives for the same list
    // and height.
    EXPECT_EQ(std::filesystem::file_size(good), exported(list, 100).size());
    EXPECT_FALSE(std::filesystem::exists(dir / "out.dxf.part"));
}

}  // namespace
}  // namespace pixora
