// The W-lamp reorder of the byte format. W-lamp controllers treat every three
// consecutive data bytes as one unit and apply the colour order to it, so the
// writer moves the byte at place i of each group to place position[i] of the
// order beforehand. Groups count from the first data byte and run on across
// slots and frames; a last group of fewer than three bytes stays as written
// (moving it would land bytes past the end of the file).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "output/sd_format.h"

namespace pixora {

// Applies the reorder to data arriving in chunks of any length: the bytes of
// an unfinished group are held back and belong in front of the next chunk.
class reorder_stream {
  public:
    // An identity stream passes every byte straight through.
    reorder_stream() = default;
    explicit reorder_stream(const colour_order& order);

    // Bytes held back from the last chunk; copy them to `dst` in front of the next one.
    std::size_t held() const { return held_count_; }
    void put_held(std::uint8_t* dst) const;

    // `chunk` starts with the held bytes. Reorders its whole groups in place
    // and returns how many bytes from its start are final; the rest is held.
    std::size_t process(std::uint8_t* chunk, std::size_t n);

  private:
    bool identity_ = true;
    std::array<std::uint8_t, 3> position_{0, 1, 2};
    std::array<std::uint8_t, 2> held_{};
    std::size_t held_count_ = 0;
};

}  // namespace pixora
