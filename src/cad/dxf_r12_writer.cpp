/*
 * Builds DXF group-code and value lines in an in-memory buffer and hands the buffer to the stream
 * in large chunks. integer and real turn their numbers into text with std::to_chars, so the locale
 * plays no part. Both then go through text, which always writes the code line before the value
 * line. value_line flushes once the buffer reaches 1 MiB, and anything below that stays buffered
 * until flush is called.
 */
#include "cad/dxf_r12_writer.h"

#include <charconv>
#include <ios>
#include <stdexcept>

namespace pixora {

namespace {

constexpr std::size_t kFlushAt = std::size_t{1} << 20;

// Pads with spaces on the left up to `width`. A string already that wide or wider is appended
// unchanged, and width 0 adds nothing. For example, "8" at width 3 becomes "  8".
void right_aligned(std::string& out, std::string_view s, std::size_t width) {
    if (s.size() < width) {
        out.append(width - s.size(), ' ');
    }
    out.append(s);
}

}  // namespace

void dxf_r12_writer::code_line(int code) {
    char digits[16];
    // An int needs at most 11 characters, so the 16-byte array always fits and the result code
    // needs no check.
    const auto r = std::to_chars(digits, digits + sizeof digits, code);
    right_aligned(buf_, std::string_view(digits, r.ptr - digits), 3);
    buf_ += "\r\n";
}

void dxf_r12_writer::value_line(int code, std::string_view value) {
    // Code 70 with the value "1" gives "     1". Values of all other codes are written as given.
    right_aligned(buf_, value, dxf_wide_integer_code(code) ? 6 : 0);
    buf_ += "\r\n";
    // The size check runs only after a complete value line, so each chunk handed to the stream
    // ends on a code/value pair.
    if (buf_.size() >= kFlushAt) {
        flush();
    }
}

void dxf_r12_writer::text(int code, std::string_view value) {
    code_line(code);
    value_line(code, value);
}

void dxf_r12_writer::integer(int code, std::int64_t value) {
    char digits[24];
    const auto r = std::to_chars(digits, digits + sizeof digits, value);
    text(code, std::string_view(digits, r.ptr - digits));
}

void dxf_r12_writer::real(int code, double value) {
    char digits[64];
    // Fixed format without a precision gives the shortest digits that read back as the same
    // double, never with an exponent. A magnitude such as 1e300 needs about 301 digits and fails
    // here.
    const auto r = std::to_chars(digits, digits + sizeof digits, value, std::chars_format::fixed);
    if (r.ec != std::errc{}) {
        throw std::invalid_argument("dxf_r12_writer: value too large to write");
    }
    text(code, std::string_view(digits, r.ptr - digits));
}

void dxf_r12_writer::flush() {
    // The buffer is emptied before the stream state is checked, so bytes that failed are not
    // written again by a later flush.
    out_.write(buf_.data(), static_cast<std::streamsize>(buf_.size()));
    buf_.clear();
    if (!out_) {
        throw std::ios_base::failure("writing the DXF file failed");
    }
}

}  // namespace pixora
