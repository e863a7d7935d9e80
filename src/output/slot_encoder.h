// Turns frames into one controller's data bytes: per pixel slot the lamps of
// all ports, each channel clipped to its ceiling, optionally PWM-inverted,
// then placed by the byte format (colour order, bit reversal) or by the
// bit-plane format (eight bytes per channel, one bit per port).
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "layout/controller.h"
#include "output/sd_format.h"

namespace pixora {

// Per-channel ceilings (R, G, B, W; clamped to 0..255), PWM inversion and
// the gamma curve applied after the ceilings (unset: none).
struct sd_levels {
    std::array<int, 4> ceiling{255, 255, 255, 255};
    bool pwm = false;
    std::optional<double> gamma;
};

// Frame geometry: H rows, W columns, 4 bytes (R, G, B, W) per cell.
struct frame_shape {
    std::int32_t rows = 0;
    std::int32_t cols = 0;
    std::int64_t frame_bytes() const { return std::int64_t{rows} * cols * 4; }
};
// Throws sd_error unless both sides are positive and a frame stays below 1 GiB.
void check_frame_shape(const frame_shape& grid);

class slot_encoder {
  public:
    // Reads the lamp positions of `controller` (number `controller_index` + 1,
    // used in messages). Throws sd_error for a lamp outside the grid.
    slot_encoder(const TController_Class& controller, int controller_index, const sd_shape& shape,
                 const sd_levels& levels, int rgb_ord, const frame_shape& grid);

    // Data bytes one frame becomes.
    std::size_t frame_bytes() const { return frame_bytes_; }
    // Encodes one frame (grid.frame_bytes() bytes) into frame_bytes() bytes.
    void encode(const std::uint8_t* frame, std::uint8_t* out) const;

  private:
    // Channel selectors: 0..3 read R, G, B, W; kLampBrightness is the W-lamp rule.
    static constexpr std::uint8_t kLampBrightness = 4;
    static constexpr std::int32_t kEmptySlot = -1;  // no lamp: reads a black cell

    void read_lamps(const TController_Class& controller, int controller_index,
                    const frame_shape& grid);
    void build_tables(const sd_levels& levels);
    void gather_slot(const std::uint8_t* frame, const std::int32_t* cells, std::uint8_t* dst) const;
    void build_gather_table();
    void gather_all(const std::uint8_t* frame, std::uint8_t* dst) const;
    void encode_by_slot(const std::uint8_t* frame, std::uint8_t* out) const;
    template <bool Identity>
    void encode_planes(const std::uint8_t* frame, std::uint8_t* out) const;

    // A value the gather table cannot read from the frame: an empty slot's
    // black. (A port the controller lacks is masked out of the bit planes.)
    struct fixed_value {
        std::uint32_t at;
        std::uint8_t value;
    };

    sd_shape shape_;
    int lanes_ = 0;         // ports per slot in the table: P, or 8 for bit planes
    int active_lanes_ = 0;  // lanes read from the frame; the rest are ports the controller lacks
    std::vector<std::int32_t> cells_;     // slot * lanes_ + port -> byte offset of the cell
    std::vector<std::uint8_t> channels_;  // channel selectors in output order
    std::array<std::array<std::uint8_t, 256>, 3> clip_{};  // R, G, B: min(v, ceiling)
    std::array<std::uint8_t, 256> finish_{};  // gamma, PWM inversion, bit reversal (byte format)
    std::array<std::array<std::uint8_t, 256>, 4> out_{};  // per channel: finish_ of the clip
    std::size_t frame_bytes_ = 0;
    // Colour lamps: per value in output order (channel-major within a slot,
    // lanes_ values per channel), the frame byte it is read from; the values
    // not read from the frame follow in fixed_. Empty for W lamps, whose rule
    // reads four bytes per value.
    std::vector<std::uint32_t> gather_;
    std::vector<fixed_value> fixed_;
    bool one_table_ = false;       // every channel goes through the same byte table
    bool identity_ = false;        // ... and that table changes no value
    std::uint64_t lane_mask_ = 0;  // bit planes: the bytes of the ports read from the frame
};

}  // namespace pixora
