/*
 * Reads the stream in 64 KiB blocks; read_line cuts lines out of the block, and next joins a
 * group-code line with the value line after it into a dxf_pair. Every failure throws a dxf_error
 * whose text already names the file or the line, in the reader's language. put_back holds one pair
 * that next returns before reading on, and dxf_number turns a value into a bounded double.
 */
#include "cad/dxf_pair_reader.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <string_view>

#include "cad/dxf_error.h"
#include "cad/dxf_messages.h"

namespace pixora {

namespace {

constexpr std::size_t kBufferSize = std::size_t{1} << 16;
constexpr std::string_view kBinarySentinel = "AutoCAD Binary DXF";
constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";

// Only blanks and tabs are trimmed; an all-blank line gives an empty view, which both parsers then
// refuse.
std::string_view trimmed(std::string_view s) {
    const auto first = s.find_first_not_of(" \t");
    if (first == std::string_view::npos) {
        return {};
    }
    const auto last = s.find_last_not_of(" \t");
    return s.substr(first, last - first + 1);
}

// Keeps messages readable when a value line holds binary junk.
std::string shown(std::string_view s) {
    // Keeps 40 bytes and turns each byte below 0x20 into '?'; a 50-byte value becomes 40 bytes and
    // "...".
    std::string out(s.substr(0, 40));
    for (char& c : out) {
        if (static_cast<unsigned char>(c) < 0x20) {
            c = '?';
        }
    }
    return s.size() > 40 ? out + "..." : out;
}

}  // namespace

dxf_pair_reader::dxf_pair_reader(std::istream& in, std::string source, language lang,
                                 std::size_t max_line_length)
    : in_(in),
      source_(std::move(source)),
      lang_(lang),
      max_line_length_(max_line_length),
      buf_(kBufferSize) {}

// A short last block still returns its bytes, because end_ comes from gcount; only bad() throws,
// while end of file just ends the reading.
bool dxf_pair_reader::refill() {
    if (!in_) {
        return false;
    }
    in_.read(buf_.data(), static_cast<std::streamsize>(buf_.size()));
    end_ = static_cast<std::size_t>(in_.gcount());
    pos_ = 0;
    if (in_.bad()) {
        throw dxf_error(dxf_text::fill(dxf_text::kReadFailed, lang_, {source_}));
    }
    return end_ > 0;
}

// A line may span several blocks. `started` tells an empty last line from the end of the file:
// after a final "\n" no extra line is returned, while text without a final newline still gives its
// last line.
bool dxf_pair_reader::read_line(std::string& out) {
    out.clear();
    bool started = false;
    for (;;) {
        if (pos_ == end_ && !refill()) {
            break;
        }
        started = true;
        const char* begin = buf_.data() + pos_;
        const void* nl = std::memchr(begin, '\n', end_ - pos_);
        const std::size_t len =
            nl ? static_cast<std::size_t>(static_cast<const char*>(nl) - begin) : end_ - pos_;
        // The check comes before the append, so memory stays bounded even without any newline; the
        // extra 1 leaves room for a CRLF's '\r'. The line is not yet counted, hence line_no_ + 1.
        if (out.size() + len > max_line_length_ + 1) {
            throw dxf_error(dxf_text::at_line(
                lang_, line_no_ + 1,
                dxf_text::fill(dxf_text::kLineTooLong, lang_, {std::to_string(max_line_length_)})));
        }
        out.append(begin, len);
        pos_ += len;
        consumed_ += len;
        if (nl) {
            ++pos_;
            // The newline counts too, so bytes_read covers every byte taken from the stream.
            ++consumed_;
            break;
        }
    }
    if (!started) {
        return false;
    }
    if (!out.empty() && out.back() == '\r') {
        out.pop_back();
    }
    ++line_no_;
    if (line_no_ == 1 && out.starts_with(kUtf8Bom)) {
        out.erase(0, kUtf8Bom.size());
    }
    return true;
}

int dxf_pair_reader::parse_code(const std::string& text) const {
    const std::string_view t = trimmed(text);
    int code = 0;
    const auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), code);
    if (t.empty() || ec != std::errc{} || end != t.data() + t.size() || code < -9999 ||
        code > 9999) {
        // A binary DXF fails here on its first line, so it gets its own message instead of a bad
        // group code.
        if (line_no_ == 1 && text.starts_with(kBinarySentinel)) {
            throw dxf_error(dxf_text::fill(dxf_text::kBinary, lang_, {source_}));
        }
        throw dxf_error(dxf_text::at_line(
            lang_, line_no_, dxf_text::fill(dxf_text::kBadGroupCode, lang_, {shown(text)})));
    }
    return code;
}

bool dxf_pair_reader::next(dxf_pair& out) {
    // Only one pair is held; a second put_back replaces the first.
    if (pushed_) {
        out = std::move(*pushed_);
        pushed_.reset();
        return true;
    }
    std::string code_line;
    if (!read_line(code_line)) {
        return false;
    }
    out.code = parse_code(code_line);
    out.line = line_no_;
    // A group code on the last line is an error, not a clean end.
    if (!read_line(out.value)) {
        throw dxf_error(dxf_text::at_line(
            lang_, out.line,
            dxf_text::fill(dxf_text::kMissingValue, lang_, {std::to_string(out.code)})));
    }
    return true;
}

void dxf_pair_reader::put_back(dxf_pair pair) {
    pushed_ = std::move(pair);
}

// One leading '+' is removed because from_chars refuses it. A result that from_chars reports as
// out of range becomes HUGE_VAL and so fails the range check below; NaN counts as a bad number.
// Messages point at pair.line + 1, the value's own line.
double dxf_number(const dxf_pair& pair, language lang) {
    std::string_view t = trimmed(pair.value);
    if (t.starts_with('+')) {
        t.remove_prefix(1);
    }
    double v = 0;
    const auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
    const bool whole = !t.empty() && end == t.data() + t.size();
    if (ec == std::errc::result_out_of_range && whole) {
        v = HUGE_VAL;
    } else if (ec != std::errc{} || !whole || std::isnan(v)) {
        throw dxf_error(dxf_text::at_line(
            lang, pair.line + 1, dxf_text::fill(dxf_text::kBadNumber, lang, {shown(pair.value)})));
    }
    // The negated test also refuses infinity; "2e12" and "inf" both end here.
    if (!(std::abs(v) <= kMaxDxfValue)) {
        throw dxf_error(dxf_text::at_line(
            lang, pair.line + 1,
            dxf_text::fill(dxf_text::kOutOfRange, lang, {shown(pair.value), "1e12"})));
    }
    return v;
}

}  // namespace pixora
