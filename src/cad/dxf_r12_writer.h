// Group-code / value lines as AutoCAD R12 writes them: CRLF line ends, the
// code right-aligned in three characters, integer values of the codes 60-79
// and 170-179 right-aligned in six. Numbers never depend on the locale.
#pragma once

#include <cstdint>
#include <ostream>
#include <string>
#include <string_view>

namespace pixora {

class dxf_r12_writer {
  public:
    explicit dxf_r12_writer(std::ostream& out) : out_(out) {}
    dxf_r12_writer(const dxf_r12_writer&) = delete;
    dxf_r12_writer& operator=(const dxf_r12_writer&) = delete;
    // Whatever was not flushed is dropped, so a failed export never looks complete.

    void text(int code, std::string_view value);
    void integer(int code, std::int64_t value);
    // Shortest decimal form with a '.' separator: 10.5, -1.5.
    void real(int code, double value);
    // Writes what is buffered; throws std::ios_base::failure when the stream fails.
    void flush();

  private:
    void code_line(int code);
    void value_line(int code, std::string_view value);

    std::ostream& out_;
    std::string buf_;
};

// True for the codes whose integer values are written six characters wide.
constexpr bool dxf_wide_integer_code(int code) {
    return (code >= 60 && code <= 79) || (code >= 170 && code <= 179);
}

}  // namespace pixora
