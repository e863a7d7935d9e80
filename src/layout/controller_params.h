// The project's controller parameters and its chosen driver chip.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace pixora {

enum class lamp_type : std::int32_t { rgb = 0, rgbw = 1, w = 2 };

// The project keys of the channel ceilings R, G, B, W.
inline constexpr std::array<const char*, 4> kCeilingKeys = {"maxr", "maxg", "maxb", "maxw"};

struct project_params {
    std::int32_t port_c = 0;          // scratch: carries a port count while rebuilding
    std::int32_t slots_per_port = 0;  // slots per port
    std::int32_t port_n = 0;          // ports per controller
    std::int32_t port_nmax = 0;       // model maximum per port after lamp-type adjustment
    std::int32_t lamp_kind = 0;       // lamp_type
    std::array<std::int32_t, 4> ceilings{255, 255, 255, 255};  // R, G, B, W: 0..255
    std::int32_t rgb_ord = 0;
    friend bool operator==(const project_params&, const project_params&) = default;
};

struct controller_class_ic_c {
    std::int32_t ff_chip = 0;
    std::string ic_type_name;
    std::int32_t icn = 0;
    std::int32_t ic_id = 0;
    std::int32_t controller_id = 0;
    friend bool operator==(const controller_class_ic_c&, const controller_class_ic_c&) = default;
};

}  // namespace pixora
