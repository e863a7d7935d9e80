/*
 * Formats a screen rectangle's offset and size as texts and parses such texts back, throwing
 * video_error on bad input.
 */
#include "sources/video/screen_region.h"

#include <charconv>

#include "sources/video/video_error.h"
#include "sources/video/video_messages.h"

namespace pixora {

namespace {

// One whole number in [lo, hi] with nothing around it but spaces.
bool parse_number(std::string_view s, int lo, int hi, int& out) {
    // Only spaces are trimmed; from_chars accepts a leading minus but no plus, so " 12 " gives 12
    // while "+12" and "12a" fail.
    while (!s.empty() && s.front() == ' ') {
        s.remove_prefix(1);
    }
    while (!s.empty() && s.back() == ' ') {
        s.remove_suffix(1);
    }
    int v = 0;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    // The end check rejects trailing characters; the range check keeps v within [lo, hi].
    if (s.empty() || ec != std::errc{} || end != s.data() + s.size() || v < lo || v > hi) {
        return false;
    }
    out = v;
    return true;
}

bool parse_pair(std::string_view text, char sep, int lo, int hi, int& a, int& b) {
    // Splits at the first separator, so "1,2,3" fails because "2,3" is no number.
    const auto at = text.find(sep);
    if (at == std::string_view::npos) {
        return false;
    }
    int x = 0;
    int y = 0;
    if (!parse_number(text.substr(0, at), lo, hi, x) ||
        !parse_number(text.substr(at + 1), lo, hi, y)) {
        return false;
    }
    // Both outputs are written only after both numbers parsed, so a failed parse leaves the
    // rectangle untouched.
    a = x;
    b = y;
    return true;
}

}  // namespace

screen_rect region_of_window(int client_w, int client_h, int window_left, int window_top) {
    // A window at 50,80 gives a region starting at 51,81.
    return {window_left + 1, window_top + 1, client_w, client_h};
}

std::string offset_text(const screen_rect& r) {
    return std::to_string(r.left) + "," + std::to_string(r.top);
}

std::string size_text(const screen_rect& r) {
    return std::to_string(r.width) + "x" + std::to_string(r.height);
}

void parse_offset(std::string_view text, screen_rect& r) {
    if (!parse_pair(text, ',', 0, 65535, r.left, r.top)) {
        throw video_error(fill_all(video_text::bad_screen_position, {std::string(text)}));
    }
}

void parse_size(std::string_view text, screen_rect& r) {
    if (!parse_pair(text, 'x', 1, 16384, r.width, r.height)) {
        throw video_error(fill_all(video_text::bad_screen_size, {std::string(text)}));
    }
}

}  // namespace pixora
