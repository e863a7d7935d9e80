#include "cad/dxf_labels.h"

#include <charconv>

namespace pixora {

namespace {

// A whole 32-bit number, optionally signed, with leading blanks allowed.
std::optional<std::int32_t> whole_number(std::string_view s) {
    const auto first = s.find_first_not_of(" \t");
    if (first == std::string_view::npos) {
        return std::nullopt;
    }
    s.remove_prefix(first);
    if (s.starts_with('+')) {
        s.remove_prefix(1);
        if (s.starts_with('-')) {
            return std::nullopt;
        }
    }
    std::int32_t v = 0;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (s.empty() || ec != std::errc{} || end != s.data() + s.size()) {
        return std::nullopt;
    }
    return v;
}

// 1-based position of the last of the two letters; 0 when there is none.
std::size_t last_of(std::string_view s, char lower, char upper) {
    const char letters[] = {lower, upper};
    const auto at = s.find_last_of(std::string_view(letters, 2));
    return at == std::string_view::npos ? 0 : at + 1;
}

}  // namespace

std::optional<dxf_label_numbers> parse_label(std::string_view text) {
    dxf_label_numbers n;
    const std::size_t ci = last_of(text, 'c', 'C');
    const std::size_t pi = last_of(text, 'p', 'P');
    if (pi != 0) {
        const auto p = whole_number(text.substr(pi));
        if (!p) {
            return std::nullopt;
        }
        n.p = *p;
    }
    if (ci != 0) {
        // (position of 'p' - 2) characters from just after the 'c'.
        const std::size_t count = pi >= 2 ? pi - 2 : 0;
        const auto c = whole_number(ci < text.size() ? text.substr(ci, count) : std::string_view{});
        if (!c) {
            return std::nullopt;
        }
        n.c = *c;
    }
    return n;
}

}  // namespace pixora
