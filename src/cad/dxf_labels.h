// Port labels: the controller and port numbers a text of the drawing names.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace pixora {

struct dxf_label_numbers {
    std::int32_t c = -1;  // -1: the text has no 'c'
    std::int32_t p = -1;  // -1: the text has no 'p'
    friend bool operator==(const dxf_label_numbers&, const dxf_label_numbers&) = default;
};

// The port number is everything after the last 'p' (or 'P'); the controller
// number is what follows the last 'c' (or 'C') up to the character before the
// 'p' when the text starts with the 'c' (as in "c1p2"). Nothing when either
// part the text has is not a whole number: "Cp", "c2", "p1c2", "pump".
std::optional<dxf_label_numbers> parse_label(std::string_view text);

}  // namespace pixora
