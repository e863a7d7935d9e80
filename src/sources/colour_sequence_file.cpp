/*
 * Reads and writes the colour-sequence text format. load_colour_sequence checks the file size,
 * reads the whole file and hands the text to parse_colour_sequence. The parser drops a UTF-8 byte
 * order mark and checks the header line. It then turns each remaining line that is not blank or a
 * comment into one colour, stopping with source_error at the first bad line or past kMaxColours
 * entries. Saving formats the whole sequence first, then writes it to a sibling file that is
 * renamed over the target.
 */
#include "sources/colour_sequence_file.h"

#include <charconv>
#include <system_error>

#include "frames/file_handle.h"
#include "sources/colour_sequence.h"
#include "sources/source_error.h"
#include "sources/source_messages.h"

namespace pixora {

namespace {

// Splits a line at spaces and tabs.
std::vector<std::string_view> fields_of(std::string_view line) {
    std::vector<std::string_view> out;
    std::size_t i = 0;
    while (i < line.size()) {
        const std::size_t start = line.find_first_not_of(" \t", i);
        if (start == std::string_view::npos) {
            break;
        }
        // When the last field runs to the end of the line, find_first_of returns npos, and min
        // turns that into line.size().
        const std::size_t end = std::min(line.find_first_of(" \t", start), line.size());
        out.push_back(line.substr(start, end - start));
        i = end;
    }
    return out;
}

bool parse_int(std::string_view s, int& out) {
    const char* end = s.data() + s.size();
    // from_chars takes an optional minus but no plus sign or spaces. Requiring ptr == end rejects
    // trailing characters such as "12x", and a value too large for int fails with an error code.
    const auto r = std::from_chars(s.data(), end, out);
    return r.ec == std::errc{} && r.ptr == end;
}

// The next line of `text` from `pos`, without its line ending.
std::string_view next_line(std::string_view text, std::size_t& pos) {
    // For a last line with no newline, find gives npos and end is text.size(). pos then passes the
    // end, which stops the caller's loop. A text ending in '\n' likewise yields no empty extra
    // line.
    const std::size_t end = std::min(text.find('\n', pos), text.size());
    std::string_view line = text.substr(pos, end - pos);
    pos = end + 1;
    if (!line.empty() && line.back() == '\r') {
        line.remove_suffix(1);
    }
    return line;
}

std::string shown(std::string_view line) {
    // A line longer than 40 characters is cut and marked with "...", so one huge line cannot flood
    // the message.
    constexpr std::size_t kMaxShown = 40;
    return "\"" + std::string(line.substr(0, kMaxShown)) +
           (line.size() > kMaxShown ? "...\"" : "\"");
}

void check_header(std::string_view line, const std::string& name) {
    const std::vector<std::string_view> f = fields_of(line);
    int version = 0;
    // A header needs exactly two fields: the magic word and an integer of at least 1. Anything
    // else is reported as not a colour file, while a well-formed header with another version gets
    // its own message.
    if (f.size() != 2 || f[0] != kColourFileMagic || !parse_int(f[1], version) || version < 1) {
        throw source_error(fill_all(
            source_text::colour_not_a_file,
            {name, std::string(kColourFileMagic) + " " + std::to_string(kColourFileVersion)}));
    }
    if (version != kColourFileVersion) {
        throw source_error(
            fill_all(source_text::colour_newer,
                     {name, std::to_string(version), std::to_string(kColourFileVersion)}));
    }
}

color_list_class parse_colour(std::string_view line, std::size_t line_no, const std::string& name) {
    const std::vector<std::string_view> f = fields_of(line);
    int v[4] = {};
    bool ok = f.size() == 4;
    for (std::size_t i = 0; ok && i < 4; ++i) {
        // The loop stops at the first bad field. A value outside 0..255 rejects the line rather
        // than being cut into range.
        ok = parse_int(f[i], v[i]) && v[i] >= 0 && v[i] <= 255;
    }
    if (!ok) {
        throw source_error(
            fill_all(source_text::colour_bad_line, {name, std::to_string(line_no), shown(line)}));
    }
    return {std::uint8_t(v[0]), std::uint8_t(v[1]), std::uint8_t(v[2]), std::uint8_t(v[3])};
}

bool is_blank_or_comment(std::string_view line) {
    const std::size_t first = line.find_first_not_of(" \t");
    // Only a '#' as the first non-space character makes a comment. A '#' after the numbers adds
    // fields, so the line is reported as malformed.
    return first == std::string_view::npos || line[first] == '#';
}

}  // namespace

std::string format_colour_sequence(std::span<const color_list_class> colours) {
    std::string out = std::string(kColourFileMagic) + " " + std::to_string(kColourFileVersion) +
                      "\n# red green blue white\n";
    // "255 255 255 255\n" is 16 bytes, the longest a line can be, so this reserve covers the worst
    // case.
    out.reserve(out.size() + colours.size() * 16);
    for (const color_list_class& c : colours) {
        out += std::to_string(c.R) + " " + std::to_string(c.G) + " " + std::to_string(c.B) + " " +
               std::to_string(c.W) + "\n";
    }
    return out;
}

std::vector<color_list_class> parse_colour_sequence(std::string_view text,
                                                    const std::string& name) {
    constexpr std::string_view kBom = "\xEF\xBB\xBF";
    if (text.starts_with(kBom)) {
        text.remove_prefix(kBom.size());
    }
    std::size_t pos = 0;
    check_header(next_line(text, pos), name);
    std::vector<color_list_class> colours;
    for (std::size_t line_no = 2; pos < text.size(); ++line_no) {
        const std::string_view line = next_line(text, pos);
        if (is_blank_or_comment(line)) {
            continue;
        }
        // Checked before push_back, so at most kMaxColours colours come back, which is what
        // colour_sequence::assign accepts.
        if (colours.size() >= colour_sequence::kMaxColours) {
            throw source_error(fill_all(source_text::colour_too_many,
                                        {name, std::to_string(colour_sequence::kMaxColours)}));
        }
        colours.push_back(parse_colour(line, line_no, name));
    }
    return colours;
}

void save_colour_sequence(const std::filesystem::path& file,
                          std::span<const color_list_class> colours) {
    const std::string text = format_colour_sequence(colours);
    // The text goes to a sibling file named by appending ".saving" to the full path, so the rename
    // stays within one folder.
    std::filesystem::path beside = file;
    beside += ".saving";
    try {
        file_handle out(beside, file_handle::mode::replace);
        out.write_at(0, std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
        out.sync();
        out.close();
        std::filesystem::rename(beside, file);
    } catch (...) {
        // Any failure removes the sibling with the overload that does not throw, so the original
        // exception is the one rethrown.
        std::error_code ignored;
        std::filesystem::remove(beside, ignored);
        throw;
    }
}

std::vector<color_list_class> load_colour_sequence(const std::filesystem::path& file) {
    const std::string name = file.string();
    file_handle in(file, file_handle::mode::read);
    const std::uint64_t size = in.size();
    // Checked before the buffer is allocated, so an oversized file costs no memory.
    if (size > kMaxColourFileBytes) {
        throw source_error(
            fill_all(source_text::colour_too_long,
                     {name, std::to_string(size), std::to_string(kMaxColourFileBytes)}));
    }
    std::string text(std::size_t(size), '\0');
    const std::size_t got =
        in.read_at(0, std::span(reinterpret_cast<std::uint8_t*>(text.data()), text.size()));
    // The text is cut to the count read_at returns, so a short read leaves no trailing zero bytes
    // for the parser.
    text.resize(got);
    return parse_colour_sequence(text, name);
}

}  // namespace pixora
