// The gamma curve of the SD output: a byte-to-byte table applied after the
// channel ceilings, so that LED brightness follows the eye.
#pragma once

#include <array>
#include <cstdint>

namespace pixora {

using byte_table = std::array<std::uint8_t, 256>;

inline constexpr double kGammaMin = 0.1;
inline constexpr double kGammaMax = 5.0;

// v -> round(255 * (v / 255) ^ gamma); 0 stays 0 and 255 stays 255. Throws
// sd_error for a gamma outside kGammaMin .. kGammaMax.
byte_table gamma_curve(double gamma);

// v -> v: the output with the curve turned off.
byte_table identity_curve();

}  // namespace pixora
