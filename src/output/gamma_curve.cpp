/*
 * Builds 256-entry byte lookup tables: a power curve rounded to the nearest byte, or the identity.
 */
#include "output/gamma_curve.h"

#include <cmath>
#include <string>

#include "output/sd_error.h"

namespace pixora {

byte_table gamma_curve(double gamma) {
    // Written as a negation so that a NaN gamma, which fails both comparisons, is rejected too.
    if (!(gamma >= kGammaMin && gamma <= kGammaMax)) {
        throw sd_error("gamma " + std::to_string(gamma) + " is outside 0.1 .. 5.0");
    }
    byte_table t{};
    for (int v = 0; v < 256; ++v) {
        // For example, gamma 2.2 maps v = 128 to round(255 * 0.502^2.2) = 56.
        t[v] = static_cast<std::uint8_t>(std::lround(255.0 * std::pow(v / 255.0, gamma)));
    }
    return t;
}

byte_table identity_curve() {
    byte_table t{};
    for (int v = 0; v < 256; ++v) {
        t[v] = static_cast<std::uint8_t>(v);
    }
    return t;
}

}  // namespace pixora
