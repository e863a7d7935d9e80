// The 512-byte header that starts every controller file: a random offset O
// in byte 0, random filler, the fields at O+k, and a check byte in 511.
#pragma once

#include <array>
#include <cstdint>
#include <random>
#include <span>

#include "output/sd_format.h"

namespace pixora {

inline constexpr std::size_t kSdHeaderSize = 512;
using sd_header_bytes = std::array<std::uint8_t, kSdHeaderSize>;
using sd_random = std::mt19937_64;

// Byte 511 = (byte 509 + byte 510 + 0x5A) mod 256. Bytes 509 and 510 are
// filler, so the check differs from file to file; the added 0x5A keeps an
// all-zero block from passing. Every reader of these files applies this rule.
constexpr std::uint8_t sd_check_byte(std::uint8_t b509, std::uint8_t b510) {
    return static_cast<std::uint8_t>((b509 + b510 + 0x5A) & 0xFF);
}

// The values the header carries; counts are stored big-endian.
struct sd_header_fields {
    std::uint8_t icn = 0;            // O+2, low 8 bits of the IC code
    std::uint8_t ff_chip = 0;        // O+31, low 8 bits
    bool first_controller = true;    // O+4: 2 in the first file, 3 in the others
    std::uint32_t frame_count = 0;   // 24 bits: O+23 (23-16), O+6 (15-8), O+7 (7-0)
    std::uint16_t frame_bytes = 0;   // O+9, O+10: P*L*C
    std::uint16_t second_count = 0;  // O+11, O+12: P*L*C (byte), P*L (bit-plane)
    std::uint16_t units = 0;         // O+21, O+22: three-channel units per controller
    friend bool operator==(const sd_header_fields&, const sd_header_fields&) = default;
};

struct parsed_sd_header {
    int offset = 0;  // O, 1..63
    sd_header_fields fields;
};

// The fields for one controller file of a write. Throws sd_error when a count
// does not fit its header field (F above 16,777,215 frames, P*L*C or the unit
// count above 65,535), since a truncated count would make controllers misplay.
sd_header_fields make_header_fields(const sd_shape& shape, int icn, int ff_chip,
                                    std::int64_t frames, bool first_controller);

// Draws O and the filler from `rng`, places the fields, sets byte 511 last.
sd_header_bytes build_sd_header(const sd_header_fields& fields, sd_random& rng);

// Reads a header back; throws sd_error when it is short, its offset or markers
// are wrong, a fixed byte differs, or the check byte does not match.
parsed_sd_header parse_sd_header(std::span<const std::uint8_t> bytes);

}  // namespace pixora
