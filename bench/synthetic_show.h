// A synthetic show for the output benchmarks: a frame file of varying bytes
// and controllers with one lamp per grid cell, wired in reading order.
#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <vector>

#include "layout/renumber.h"

namespace pixora::bench {

inline void write_synthetic_frames(const std::filesystem::path& file, int rows, int cols,
                                   std::int64_t frames) {
    std::vector<std::uint8_t> frame(std::size_t(rows) * std::size_t(cols) * 4);
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    for (std::int64_t f = 0; f < frames; ++f) {
        for (std::size_t i = 0; i < frame.size(); ++i) {
            frame[i] = static_cast<std::uint8_t>(i * 7 + f);
        }
        out.write(reinterpret_cast<const char*>(frame.data()),
                  static_cast<std::streamsize>(frame.size()));
    }
}

// `count` controllers of ports x slots lamps, filling the cells of a grid
// `cols` wide one after the other.
inline controller_list wired_in_reading_order(int count, int ports, int slots, int cols) {
    controller_list list;
    for (int j = 0, cell = 0; j < count; ++j) {
        auto c = std::make_unique<TController_Class>(ports, slots, slots);
        for (int p = 0; p < ports; ++p) {
            for (int n = 0; n < slots; ++n, ++cell) {
                z_back_array_class rec;
                rec.has_cir = true;
                rec.dot_true = {cell / cols, cell % cols};
                c->set_item(p, n, rec);
            }
        }
        list.push_back(std::move(c));
    }
    return list;
}

}  // namespace pixora::bench
