// The fixed tables of the SD-card data formats: the two writers and the IC
// codes each one drives, the colour orders, lamp types, and the byte rules
// (bit reversal) shared by the writer and its readers.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

namespace pixora {

// Byte format for every model but one; bit-plane format for the older
// eight-port model.
enum class sd_format { byte_format, bit_plane };

inline constexpr std::string_view kBitPlaneModel = "QK-SD-8";

// Exactly "QK-SD-8" selects the bit-plane writer; anything else the byte writer.
sd_format format_for_model(std::string_view model_name);

// IC codes (`icn`) for which a writer emits frame data; for any other code
// the files hold their header alone.
std::span<const int> supported_ics(sd_format format);
bool writes_data_for(sd_format format, int icn);

// Where R, G and B go in a lamp's 4-byte entry (W always stays at 3).
struct colour_order {
    std::string_view name;
    std::array<std::uint8_t, 3> position;
};
inline constexpr int kColourOrderCount = 6;
// Indexed by `rgb_ord`, in the order of the dialog's list.
const colour_order& colour_order_at(int rgb_ord);

// Channels per lamp in the data-per-frame count: 3 (RGB), 4 (RGBW), 1 (W).
int channels_of_lamp_type(int rgb_class);

// What every controller file of one write shares: format, ports per
// controller P, pixel slots per port L and lamp type (`lamp_kind`).
struct sd_shape {
    sd_format format = sd_format::byte_format;
    int ports = 0;
    int slots = 0;
    int rgb_class = 0;
};
// Throws sd_error unless P is 1..8, L is at least 1 and the lamp type is known.
void check_shape(const sd_shape& shape);

// Bit 0 becomes bit 7, bit 1 bit 6, and so on.
constexpr std::uint8_t reverse_bits(std::uint8_t v) {
    v = static_cast<std::uint8_t>((v & 0xF0) >> 4 | (v & 0x0F) << 4);
    v = static_cast<std::uint8_t>((v & 0xCC) >> 2 | (v & 0x33) << 2);
    return static_cast<std::uint8_t>((v & 0xAA) >> 1 | (v & 0x55) << 1);
}

}  // namespace pixora
