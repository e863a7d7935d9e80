/*
 * Rewrites each complete three-byte group in place so that its byte i lands at place position[i],
 * and carries a trailing one or two bytes over to the caller's next chunk.
 */
#include "output/group_reorder.h"

#include <algorithm>

namespace pixora {

reorder_stream::reorder_stream(const colour_order& order)
    : identity_(order.position == std::array<std::uint8_t, 3>{0, 1, 2}),
      position_(order.position) {}

void reorder_stream::put_held(std::uint8_t* dst) const {
    std::copy_n(held_.begin(), held_count_, dst);
}

std::size_t reorder_stream::process(std::uint8_t* chunk, std::size_t n) {
    if (identity_) {
        return n;
    }
    // For example, n = 8 gives whole = 6: two groups move, and bytes 6 and 7 are held.
    const std::size_t whole = n - n % 3;
    for (std::size_t g = 0; g < whole; g += 3) {
        // Copied out first because the writes below overwrite bytes of this group that have not
        // been read yet.
        const std::uint8_t in[3] = {chunk[g], chunk[g + 1], chunk[g + 2]};
        chunk[g + position_[0]] = in[0];
        chunk[g + position_[1]] = in[1];
        chunk[g + position_[2]] = in[2];
    }
    held_count_ = n - whole;
    std::copy_n(chunk + whole, held_count_, held_.begin());
    return whole;
}

}  // namespace pixora
