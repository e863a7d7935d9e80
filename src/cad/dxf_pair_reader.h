// Reads an ASCII DXF file as group-code / value line pairs, one line at a
// time with a bound on the line length, so that a hostile file can neither
// exhaust memory nor make the reader lose track of where it failed.
#pragma once

#include <cstddef>
#include <cstdint>
#include <istream>
#include <optional>
#include <string>
#include <vector>

#include "project/language.h"

namespace pixora {

struct dxf_pair {
    int code = 0;
    std::string value;
    std::size_t line = 0;  // 1-based file line of the group code
};

class dxf_pair_reader {
  public:
    // `source` names the file in messages.
    dxf_pair_reader(std::istream& in, std::string source, language lang,
                    std::size_t max_line_length);

    // The next pair; false at the end of the file. Throws dxf_error on a
    // malformed group code, a missing value or an overlong line.
    bool next(dxf_pair& out);
    // The pair is returned again by the next call of next().
    void put_back(dxf_pair pair);

    std::uint64_t bytes_read() const { return consumed_; }
    language lang() const { return lang_; }

  private:
    bool read_line(std::string& out);
    bool refill();
    int parse_code(const std::string& text) const;

    std::istream& in_;
    std::string source_;
    language lang_;
    std::size_t max_line_length_;
    std::vector<char> buf_;
    std::size_t pos_ = 0;
    std::size_t end_ = 0;
    std::size_t line_no_ = 0;
    std::uint64_t consumed_ = 0;
    std::optional<dxf_pair> pushed_;
};

// A group value as a coordinate or size: decimal with a '.' separator,
// finite and at most kMaxDxfValue in size. Throws dxf_error naming the line.
constexpr double kMaxDxfValue = 1e12;
double dxf_number(const dxf_pair& pair, language lang);

}  // namespace pixora
