/*
 * Holds the lookup tables behind the SD formats and the checks that reject shapes a header cannot
 * describe. The model name picks a format, the format picks its list of IC codes, and rgb_ord and
 * rgb_class index the colour-order and channel tables. Every rejection throws an sd_error that
 * names the bad value.
 */
#include "output/sd_format.h"

#include <algorithm>
#include <string>

#include "output/sd_error.h"

namespace pixora {

namespace {

constexpr int kByteFormatIcs[] = {4, 13, 16, 17, 32, 52, 63};
constexpr int kBitPlaneIcs[] = {151, 152, 153, 154, 155, 158};

// Each position array gives the byte index in the lamp entry for R, G and B in turn. GBR {2, 0, 1}
// puts R at byte 2, G at byte 0 and B at byte 1.
constexpr colour_order kColourOrders[kColourOrderCount] = {
    {"RGB", {0, 1, 2}}, {"RBG", {0, 2, 1}}, {"GRB", {1, 0, 2}},
    {"GBR", {2, 0, 1}}, {"BRG", {1, 2, 0}}, {"BGR", {2, 1, 0}},
};

}  // namespace

sd_format format_for_model(std::string_view model_name) {
    return model_name == kBitPlaneModel ? sd_format::bit_plane : sd_format::byte_format;
}

std::span<const int> supported_ics(sd_format format) {
    if (format == sd_format::bit_plane) {
        return kBitPlaneIcs;
    }
    return kByteFormatIcs;
}

bool writes_data_for(sd_format format, int icn) {
    const auto ics = supported_ics(format);
    // A linear search is enough, since each list holds only six or seven codes.
    return std::find(ics.begin(), ics.end(), icn) != ics.end();
}

const colour_order& colour_order_at(int rgb_ord) {
    if (rgb_ord < 0 || rgb_ord >= kColourOrderCount) {
        throw sd_error("colour order " + std::to_string(rgb_ord) +
                       " is not one of the six orders (0 RGB to 5 BGR)");
    }
    return kColourOrders[rgb_ord];
}

int channels_of_lamp_type(int rgb_class) {
    switch (rgb_class) {
        case 0:
            return 3;
        case 1:
            return 4;
        case 2:
            return 1;
        default:
            throw sd_error("lamp type " + std::to_string(rgb_class) +
                           " is not RGB (0), RGBW (1) or W (2)");
    }
}

void check_shape(const sd_shape& shape) {
    if (shape.ports < 1 || shape.ports > 8) {
        throw sd_error("ports per controller must be 1 to 8, not " + std::to_string(shape.ports));
    }
    if (shape.slots < 1) {
        throw sd_error("pixel slots per port must be at least 1, not " +
                       std::to_string(shape.slots));
    }
    // Called only for its throw; the channel count is not needed here.
    channels_of_lamp_type(shape.rgb_class);
}

}  // namespace pixora
