// A small project for SD-output tests: controllers with lamps at chosen
// cells, a frame file built cell by cell, and a job pointing at both.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <vector>

#include "output/channel_map.h"
#include "output/sd_header.h"
#include "output/sd_writer.h"
#include "support/temp_dir.h"

namespace pixora::test {

using bytes = std::vector<std::uint8_t>;
using rgbw = std::array<std::uint8_t, 4>;

// Places one lamp at a port and slot of a controller and ties it to a grid cell by row and column.
struct lamp_at {
    int port;
    int slot;
    int row;
    int col;
};

inline std::unique_ptr<TController_Class> controller_with(int ports, int slots,
                                                          const std::vector<lamp_at>& lamps) {
    // The slot count is passed twice, in the places where sd_project also sets both slots_per_port
    // and port_nmax to the same value.
    auto c = std::make_unique<TController_Class>(ports, slots, slots);
    for (const auto& l : lamps) {
        z_back_array_class rec;
        // Each listed lamp becomes a record marked has_cir, with dot_true holding its grid cell.
        rec.has_cir = true;
        rec.dot_true = {l.row, l.col};
        c->set_item(l.port, l.slot, rec);
    }
    return c;
}

// The channel layout of `ports` x `slots` lamps of a type and colour order.
inline channel_layout layout_of(int ports, int slots, int rgb_class = 0, int rgb_ord = 0) {
    channel_layout l;
    l.ports = ports;
    l.slots = slots;
    l.rgb_class = rgb_class;
    l.rgb_ord = rgb_ord;
    return l;
}

inline bytes read_all(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return bytes(std::istreambuf_iterator<char>(in), {});
}

// Truncates any old content; an empty vector leaves an empty file that still exists.
inline void write_all(const std::filesystem::path& p, const bytes& data) {
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data.data()),
              static_cast<std::streamsize>(data.size()));
}

class sd_project {
  public:
    // One controller of `ports` x `slots`, grid rows x cols, F frames of black.
    sd_project(int ports, int slots, int rows, int cols, std::int64_t frames)
        : rows_(rows), cols_(cols) {
        // Points at this object's own list, so a copy of the project would still aim at the
        // source's controllers.
        job.controllers = &controllers;
        job.params.port_n = ports;
        job.params.slots_per_port = slots;
        job.params.port_nmax = slots;
        // IC 4 with model QK-SD-4 selects the byte-format writer, for which IC 4 is a supported
        // code.
        job.ic.icn = 4;
        job.ic.ff_chip = 7;
        job.model_name = "QK-SD-4";
        job.frame_count = frames;
        job.grid_rows = rows;
        job.grid_cols = cols;
        job.frame_file = dir / "data.bin";
        // The writer turns card/0.bin into a folder card/0 holding one numbered folder per
        // controller.
        job.output_file = dir / "card" / "0.bin";
        // A fixed seed makes the header filler repeat from run to run.
        job.random_seed = 42;
        // Four bytes per cell (R, G, B, W) for every frame; zero is black. For example, 2 frames
        // of a 2 × 2 grid take 32 bytes.
        frames_.assign(static_cast<std::size_t>(frames * rows * cols * 4), 0);
    }

    void add_controller(const std::vector<lamp_at>& lamps) {
        // Uses the job's current port and slot counts, so changing them later does not reshape
        // controllers already added.
        controllers.push_back(controller_with(job.params.port_n, job.params.slots_per_port, lamps));
    }
    void set_cell(std::int64_t frame, int row, int col, rgbw value) {
        // The offset is ((frame × rows + row) × cols + col) × 4; for a 2 × 2 grid, frame 1, row 1,
        // col 1 gives 28. The caller must keep all three inside the grid.
        const auto at = static_cast<std::size_t>((frame * rows_ * cols_ + row * cols_ + col) * 4);
        std::copy(value.begin(), value.end(), frames_.begin() + static_cast<std::ptrdiff_t>(at));
    }
    // Edits stay in memory until this call, and the writer reads only the file.
    void save_frames() const { write_all(job.frame_file, frames_); }

    std::filesystem::path output(int controller_index) const {
        // The index is zero-based while the folder name starts at 1, matching the layout the
        // writer uses.
        return dir / "card" / "0" / std::to_string(controller_index + 1) / "0.bin";
    }
    bytes file(int controller_index) const { return read_all(output(controller_index)); }
    bytes data(int controller_index) const {
        const bytes all = file(controller_index);
        // Removes the header; a file shorter than the header gives no data.
        return all.size() < kSdHeaderSize ? bytes{} : bytes(all.begin() + kSdHeaderSize, all.end());
    }
    sd_header_fields header(int controller_index) const {
        // parse_sd_header throws sd_error when the header is damaged.
        return parse_sd_header(file(controller_index)).fields;
    }

    // These are public so tests can change the job and controllers directly before writing.
    temp_dir dir;
    controller_list controllers;
    sd_write_job job;

  private:
    int rows_;
    int cols_;
    bytes frames_;
};

}  // namespace pixora::test
