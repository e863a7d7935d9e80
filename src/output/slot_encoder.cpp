#include "output/slot_encoder.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <string>

#include "output/channel_map.h"
#include "output/gamma_curve.h"
#include "output/sd_error.h"

namespace pixora {

namespace {

constexpr std::int64_t kMaxFrameBytes = std::int64_t{1} << 30;

// Byte i of `word` goes to out[i], in one store where the machine allows.
inline void store_word(std::uint64_t word, std::uint8_t* out) {
    if constexpr (std::endian::native == std::endian::little) {
        std::memcpy(out, &word, 8);
    } else {
        for (int i = 0; i < 8; ++i) {
            out[i] = static_cast<std::uint8_t>(word >> (8 * i));
        }
    }
}

// The eight plane bytes of eight port values, value p in byte p of `x`: byte
// i of the result holds bit (7 - i) of every value, port p in bit p. An 8 x 8
// bit transpose (three exchanges of bit blocks), its bytes then reversed so
// that bit 7 comes first.
inline std::uint64_t plane_bytes(std::uint64_t x) {
    std::uint64_t t = (x ^ (x >> 7)) & 0x00AA00AA00AA00AAULL;
    x ^= t ^ (t << 7);
    t = (x ^ (x >> 14)) & 0x0000CCCC0000CCCCULL;
    x ^= t ^ (t << 14);
    t = (x ^ (x >> 28)) & 0x00000000F0F0F0F0ULL;
    x ^= t ^ (t << 28);
    return __builtin_bswap64(x);
}

inline std::uint64_t plane_bytes(const std::uint8_t* values) {
    std::uint64_t x = 0;
    for (int p = 0; p < 8; ++p) {
        x |= std::uint64_t{values[p]} << (8 * p);
    }
    return plane_bytes(x);
}

// Eight values read through the gather table, value p in byte p.
template <bool Identity>
[[gnu::always_inline]] inline std::uint64_t gather_word(const std::uint8_t* frame,
                                                        const std::uint32_t* src,
                                                        const std::uint8_t* lut) {
    // Written out so that the eight loads issue side by side rather than as
    // a loop-carried chain (the compiler does not unroll this at -O2).
    const auto at = [&](int p) -> std::uint64_t {
        const std::uint8_t v = frame[src[p]];
        return std::uint64_t{Identity ? v : lut[v]} << (8 * p);
    };
    return (at(0) | at(1)) | (at(2) | at(3)) | ((at(4) | at(5)) | (at(6) | at(7)));
}

// What an empty slot reads: black yields the empty-slot value through the tables.
constexpr std::uint8_t kBlackCell[4] = {};

}  // namespace

void check_frame_shape(const frame_shape& grid) {
    if (grid.rows < 1 || grid.cols < 1 || grid.frame_bytes() > kMaxFrameBytes) {
        throw sd_error("grid of " + std::to_string(grid.rows) + " rows and " +
                       std::to_string(grid.cols) + " columns is not a usable frame size");
    }
}

slot_encoder::slot_encoder(const TController_Class& controller, int controller_index,
                           const sd_shape& shape, const sd_levels& levels, int rgb_ord,
                           const frame_shape& grid)
    : shape_(shape) {
    check_shape(shape);
    check_frame_shape(grid);
    const bool planes = shape.format == sd_format::bit_plane;
    const int channels = channels_of_lamp_type(shape.rgb_class);
    if (channels == 1) {
        channels_ = {kLampBrightness};
    } else {
        // Byte c of a colour-ordered entry holds the channel whose position is c.
        const auto& order = colour_order_at(rgb_ord);
        channels_.assign(static_cast<std::size_t>(channels), 3);
        for (std::uint8_t ch = 0; ch < 3; ++ch) {
            channels_[planes ? ch : order.position[ch]] = ch;
        }
    }
    lanes_ = planes ? 8 : shape.ports;
    frame_bytes_ = static_cast<std::size_t>(shape.slots) * channels * (planes ? 8 : shape.ports);
    read_lamps(controller, controller_index, grid);
    build_tables(levels);
    build_gather_table();
}

void slot_encoder::read_lamps(const TController_Class& controller, int controller_index,
                              const frame_shape& grid) {
    // The byte format pads all P ports with empty slots; bit planes give a
    // port the controller lacks 0 bits, so only its present ports are read.
    const int present = std::min(shape_.ports, controller.get_port_n());
    active_lanes_ = shape_.format == sd_format::bit_plane ? present : shape_.ports;
    cells_ = lamp_cells(controller, controller_index, shape_.ports, shape_.slots, lanes_, grid);
}

void slot_encoder::build_tables(const sd_levels& levels) {
    const bool reverse = shape_.format == sd_format::byte_format;
    const byte_table curve = levels.gamma ? gamma_curve(*levels.gamma) : identity_curve();
    for (int v = 0; v < 256; ++v) {
        const int c = curve[v];
        const auto inverted = static_cast<std::uint8_t>(levels.pwm ? 255 - c : c);
        finish_[v] = reverse ? reverse_bits(inverted) : inverted;
    }
    for (int ch = 0; ch < 4; ++ch) {
        const int ceiling = std::clamp(levels.ceiling[ch], 0, 255);
        for (int v = 0; v < 256; ++v) {
            const auto clipped = static_cast<std::uint8_t>(std::min(v, ceiling));
            if (ch < 3) {
                clip_[ch][v] = clipped;
            }
            out_[ch][v] = finish_[clipped];
        }
    }
}

// Every channel of every read lane of one slot, channel-major:
// dst[k * lanes_ + p]. Each cell is located once for all its channels; an
// empty slot reads a black cell, which yields the empty-slot value.
void slot_encoder::gather_slot(const std::uint8_t* frame, const std::int32_t* cells,
                               std::uint8_t* dst) const {
    // Locals, not members, in the loops: the byte stores could alias members.
    const int lanes = active_lanes_;
    const std::uint8_t* px[8];
    for (int p = 0; p < lanes; ++p) {
        px[p] = cells[p] >= 0 ? frame + cells[p] : kBlackCell;
    }
    if (channels_.front() == kLampBrightness) {
        // W lamps take the W byte when it is lit, else the brightest of R, G
        // and B: shows captured into either layer then drive the lamps.
        const std::uint8_t* w = out_[3].data();
        const std::uint8_t* r = clip_[0].data();
        const std::uint8_t* g = clip_[1].data();
        const std::uint8_t* b = clip_[2].data();
        const std::uint8_t* finish = finish_.data();
        for (int p = 0; p < lanes; ++p) {
            const std::uint8_t* c = px[p];
            dst[p] = c[3] != 0 ? w[c[3]] : finish[std::max({r[c[0]], g[c[1]], b[c[2]]})];
        }
        return;
    }
    const std::size_t count = channels_.size();
    const int stride = lanes_;
    for (std::size_t k = 0; k < count; ++k) {
        const std::uint8_t at = channels_[k];
        const std::uint8_t* lut = out_[at].data();
        std::uint8_t* d = dst + k * stride;
        for (int p = 0; p < lanes; ++p) {
            d[p] = lut[px[p][at]];
        }
    }
}

void slot_encoder::build_gather_table() {
    if (channels_.front() == kLampBrightness) {
        return;
    }
    const std::size_t count = channels_.size();
    const auto slots = static_cast<std::size_t>(shape_.slots);
    gather_.assign(slots * count * static_cast<std::size_t>(lanes_), 0);
    fixed_.clear();
    std::uint32_t i = 0;
    for (std::size_t n = 0; n < slots; ++n) {
        const std::int32_t* cells = cells_.data() + n * static_cast<std::size_t>(lanes_);
        for (std::size_t k = 0; k < count; ++k) {
            const std::uint8_t at = channels_[k];
            for (int p = 0; p < lanes_; ++p, ++i) {
                if (p >= active_lanes_) {
                    continue;  // masked to 0 (bit planes only)
                }
                if (cells[p] == kEmptySlot) {
                    fixed_.push_back({i, out_[at][0]});
                } else {
                    gather_[i] = static_cast<std::uint32_t>(cells[p]) + at;
                }
            }
        }
    }
    lane_mask_ = 0;
    for (int p = 0; p < std::min(active_lanes_, 8); ++p) {
        lane_mask_ |= std::uint64_t{0xFF} << (8 * p);
    }
    one_table_ = std::all_of(channels_.begin(), channels_.end(),
                             [&](std::uint8_t at) { return out_[at] == out_[channels_[0]]; });
    identity_ = one_table_;
    for (int v = 0; v < 256; ++v) {
        identity_ = identity_ && out_[channels_[0]][v] == v;
    }
}

// Every value of the frame in output order; the loop over the whole table is
// the hot path of an SD write, so the common case of one byte table for all
// channels is a single pass without branches.
void slot_encoder::gather_all(const std::uint8_t* frame, std::uint8_t* dst) const {
    const std::uint32_t* src = gather_.data();
    const std::size_t total = gather_.size();
    if (one_table_) {
        const std::uint8_t* lut = out_[channels_.front()].data();
        std::size_t i = 0;
        for (; i + 8 <= total; i += 8) {
            store_word(gather_word<false>(frame, src + i, lut), dst + i);
        }
        for (; i < total; ++i) {
            dst[i] = lut[frame[src[i]]];
        }
    } else {
        const std::size_t count = channels_.size();
        const auto lanes = static_cast<std::size_t>(lanes_);
        for (std::size_t i = 0; i < total;) {
            for (std::size_t k = 0; k < count; ++k) {
                const std::uint8_t* lut = out_[channels_[k]].data();
                for (std::size_t p = 0; p < lanes; ++p, ++i) {
                    dst[i] = lut[frame[src[i]]];
                }
            }
        }
    }
    for (const fixed_value& f : fixed_) {
        dst[f.at] = f.value;
    }
}

// Bit planes straight from the frame: eight ports' values of a channel are
// gathered into one word and transposed; the few groups holding a value not
// read from the frame are done again with it.
template <bool Identity>
void slot_encoder::encode_planes(const std::uint8_t* frame, std::uint8_t* out) const {
    const std::uint32_t* src = gather_.data();
    const std::size_t count = channels_.size();
    const auto slots = static_cast<std::size_t>(shape_.slots);
    std::uint8_t* dst = out;
    for (std::size_t n = 0; n < slots; ++n) {
        for (std::size_t k = 0; k < count; ++k, src += 8, dst += 8) {
            const std::uint8_t* lut = out_[channels_[k]].data();
            const std::uint64_t x = gather_word<Identity>(frame, src, lut) & lane_mask_;
            store_word(plane_bytes(x), dst);
        }
    }
    for (auto it = fixed_.begin(); it != fixed_.end();) {
        const std::size_t group = it->at / 8;
        const std::uint8_t* lut = out_[channels_[group % count]].data();
        std::uint64_t x = gather_word<false>(frame, gather_.data() + group * 8, lut) & lane_mask_;
        for (; it != fixed_.end() && it->at / 8 == group; ++it) {
            const int shift = 8 * static_cast<int>(it->at % 8);
            x = (x & ~(std::uint64_t{0xFF} << shift)) | (std::uint64_t{it->value} << shift);
        }
        store_word(plane_bytes(x), out + group * 8);
    }
}

void slot_encoder::encode(const std::uint8_t* frame, std::uint8_t* out) const {
    if (gather_.empty()) {
        encode_by_slot(frame, out);
    } else if (shape_.format == sd_format::byte_format) {
        gather_all(frame, out);
    } else if (identity_) {
        encode_planes<true>(frame, out);
    } else {
        encode_planes<false>(frame, out);
    }
}

void slot_encoder::encode_by_slot(const std::uint8_t* frame, std::uint8_t* out) const {
    const std::size_t count = channels_.size();
    const int lanes = lanes_;
    const int slots = shape_.slots;
    const std::int32_t* cells = cells_.data();
    if (shape_.format == sd_format::byte_format) {
        for (int n = 0; n < slots; ++n, cells += lanes, out += count * lanes) {
            gather_slot(frame, cells, out);
        }
        return;
    }
    // Ports the controller lacks stay 0 in every plane.
    std::uint8_t v[4 * 8] = {};
    for (int n = 0; n < slots; ++n, cells += lanes) {
        gather_slot(frame, cells, v);
        for (std::size_t k = 0; k < count; ++k, out += 8) {
            store_word(plane_bytes(v + k * 8), out);
        }
    }
}

}  // namespace pixora
