/*
 * Turns a controller's shape and counts into header fields, writes them at a random offset inside
 * 512 bytes of random filler, and parses such a block back. make_header_fields does every range
 * check, so build_sd_header can narrow values without loss. The builder and parser share the
 * fixed-byte table and the field offsets, so a change to either applies to both directions.
 */
#include "output/sd_header.h"

#include <string>

#include "output/sd_error.h"

namespace pixora {

namespace {

constexpr int kMaxOffset = 63;
constexpr std::uint32_t kMaxFrames = 0xFFFFFF;
constexpr std::int64_t kMaxCount16 = 0xFFFF;

// Bytes at O+k that never change; written by the builder, checked by the parser.
struct fixed_byte {
    int at;
    std::uint8_t value;
};
constexpr fixed_byte kFixedBytes[] = {{0, 0x5A}, {1, 0x42}, {3, 1},  {5, 1},  {8, 0},
                                      {13, 0},   {14, 0},   {19, 1}, {24, 0}, {48, 0}};

// Offsets (from O) of the counted fields, shared by builder and parser.
enum : int {
    kIcn = 2,
    kFileKind = 4,
    kFramesMid = 6,
    kFramesLow = 7,
    kFrameBytes = 9,
    kSecondCount = 11,
    kUnits = 21,
    kFramesHigh = 23,
    kFfChip = 31,
};
constexpr std::uint8_t kFirstFile = 2;
constexpr std::uint8_t kOtherFile = 3;

std::uint16_t checked_count(std::int64_t value, const char* what) {
    if (value < 0 || value > kMaxCount16) {
        throw sd_error(std::string(what) + " " + std::to_string(value) +
                       " does not fit the SD header (at most 65535); use fewer ports or slots");
    }
    return static_cast<std::uint16_t>(value);
}

void put16(sd_header_bytes& h, int at, std::uint16_t v) {
    h[at] = static_cast<std::uint8_t>(v >> 8);
    h[at + 1] = static_cast<std::uint8_t>(v);
}

std::uint16_t get16(std::span<const std::uint8_t> h, int at) {
    return static_cast<std::uint16_t>(h[at] << 8 | h[at + 1]);
}

// Counts three-channel units from pl = ports × slots. RGB gives pl, RGBW gives 4*pl/3, and W gives
// pl/3, all with integer division. For example, 2 ports of 100 slots give 266 units for RGBW and
// 66 for W.
std::int64_t units_per_controller(const sd_shape& shape) {
    const std::int64_t pl = std::int64_t{shape.ports} * shape.slots;
    switch (shape.rgb_class) {
        case 1:
            return 4 * pl / 3;
        case 2:
            return pl / 3;
        default:
            return pl;
    }
}

}  // namespace

sd_header_fields make_header_fields(const sd_shape& shape, int icn, int ff_chip,
                                    std::int64_t frames, bool first_controller) {
    check_shape(shape);
    if (frames < 0 || frames > kMaxFrames) {
        throw sd_error("the SD header holds at most 16777215 frames; the show has " +
                       std::to_string(frames));
    }
    const std::int64_t pl = std::int64_t{shape.ports} * shape.slots;
    // 8 ports of 170 RGB slots give pl 1360 and frame_bytes 4080. 8 RGBW ports of 2048 slots would
    // give 65536 bytes, which checked_count refuses.
    const std::int64_t frame_bytes = pl * channels_of_lamp_type(shape.rgb_class);
    sd_header_fields f;
    f.icn = static_cast<std::uint8_t>(icn);
    f.ff_chip = static_cast<std::uint8_t>(ff_chip);
    f.first_controller = first_controller;
    f.frame_count = static_cast<std::uint32_t>(frames);
    f.frame_bytes = checked_count(frame_bytes, "data bytes per frame");
    // The bit-plane format stores the slot count itself, so that count gets its own 65535 check.
    f.second_count = shape.format == sd_format::bit_plane
                         ? checked_count(pl, "pixel slots per controller")
                         : f.frame_bytes;
    f.units = checked_count(units_per_controller(shape), "lamp units per controller");
    return f;
}

sd_header_bytes build_sd_header(const sd_header_fields& fields, sd_random& rng) {
    std::uniform_int_distribution<int> offset(1, kMaxOffset);
    std::uniform_int_distribution<int> filler(0, 254);
    sd_header_bytes h;
    h[0] = static_cast<std::uint8_t>(offset(rng));
    for (std::size_t i = 1; i < h.size(); ++i) {
        h[i] = static_cast<std::uint8_t>(filler(rng));
    }
    // O is read back from h[0], so the fields land where the parser will look. With O = 5, the
    // 0x5A marker lands at byte 5 and the IC code at byte 7.
    const int o = h[0];
    for (const auto& b : kFixedBytes) {
        h[o + b.at] = b.value;
    }
    h[o + kIcn] = fields.icn;
    h[o + kFileKind] = fields.first_controller ? kFirstFile : kOtherFile;
    // The 24-bit count is split into three bytes: 1,000,000 = 0x0F4240 stores 0x0F at O+23, 0x42
    // at O+6 and 0x40 at O+7.
    h[o + kFramesHigh] = static_cast<std::uint8_t>(fields.frame_count >> 16);
    h[o + kFramesMid] = static_cast<std::uint8_t>(fields.frame_count >> 8);
    h[o + kFramesLow] = static_cast<std::uint8_t>(fields.frame_count);
    put16(h, o + kFrameBytes, fields.frame_bytes);
    put16(h, o + kSecondCount, fields.second_count);
    put16(h, o + kUnits, fields.units);
    h[o + kFfChip] = fields.ff_chip;
    // O is at most 63 and the highest field is O+48, so fields reach at most byte 111. Bytes 509
    // and 510 are therefore always filler, and the check byte covers them.
    h[511] = sd_check_byte(h[509], h[510]);
    return h;
}

parsed_sd_header parse_sd_header(std::span<const std::uint8_t> h) {
    if (h.size() < kSdHeaderSize) {
        throw sd_error("SD file is shorter than its 512-byte header");
    }
    // The check byte is tested before O is trusted, then the offset range, the fixed bytes and the
    // file kind. Any failure throws.
    if (h[511] != sd_check_byte(h[509], h[510])) {
        throw sd_error("SD header check byte does not match: the file is damaged");
    }
    const int o = h[0];
    if (o < 1 || o > kMaxOffset) {
        throw sd_error("SD header offset " + std::to_string(o) + " is outside 1..63");
    }
    for (const auto& b : kFixedBytes) {
        if (h[o + b.at] != b.value) {
            throw sd_error("SD header byte O+" + std::to_string(b.at) + " is " +
                           std::to_string(h[o + b.at]) + ", expected " + std::to_string(b.value));
        }
    }
    // O+4 is not in the fixed table because it holds either 2 or 3; any other value is refused.
    const std::uint8_t kind = h[o + kFileKind];
    if (kind != kFirstFile && kind != kOtherFile) {
        throw sd_error("SD header byte O+4 is " + std::to_string(kind) + ", expected 2 or 3");
    }
    parsed_sd_header p;
    p.offset = o;
    p.fields.icn = h[o + kIcn];
    p.fields.ff_chip = h[o + kFfChip];
    p.fields.first_controller = kind == kFirstFile;
    p.fields.frame_count = std::uint32_t{h[o + kFramesHigh]} << 16 |
                           std::uint32_t{h[o + kFramesMid]} << 8 | h[o + kFramesLow];
    p.fields.frame_bytes = get16(h, o + kFrameBytes);
    p.fields.second_count = get16(h, o + kSecondCount);
    p.fields.units = get16(h, o + kUnits);
    return p;
}

}  // namespace pixora
