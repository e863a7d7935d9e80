// A project folder with frame counters for the source tests, a view that
// records the refreshes, and helpers to read back the stored frames.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "frames/file_handle.h"
#include "frames/frame_counters.h"
#include "frames/frame_fixture.h"
#include "frames/frame_grid.h"
#include "frames/frame_io.h"
#include "frames/frame_paths.h"
#include "layout/records.h"
#include "sources/frame_target.h"
#include "support/temp_dir.h"

namespace pixora::test {

struct recording_view : frames_view {
    int refreshes = 0;
    std::string label;
    void set_slider_max(std::int64_t) override {}
    void set_total_label(const std::string& text) override { label = text; }
    void redraw_strip() override { ++refreshes; }
};

class source_project {
  public:
    source_project(int rows, int cols) : grid_(rows, cols), db_(counters_database(dir_ / "p.cc")) {}

    // A target bound to this project for as long as `open` is true.
    frame_target target(int mode) {
        return {dir_.path(),
                grid_,
                mode,
                &counters,
                &view,
                [this]() -> sqlite_db& { return db_; },
                [this] { return open; }};
    }
    // The counters as the project database holds them.
    frame_counters committed() { return read_frame_counters(db_); }
    frame_store store() { return {db_, dir_.path(), grid_}; }
    const frame_grid& grid() const { return grid_; }
    const std::filesystem::path& folder() const { return dir_.path(); }
    bool has_frame_file() const { return std::filesystem::exists(frame_file_path(folder())); }

    std::uint64_t frames_in_file() const {
        return has_frame_file()
                   ? std::filesystem::file_size(frame_file_path(folder())) / grid_.frame_bytes()
                   : 0;
    }
    std::vector<std::uint8_t> frame(std::int64_t k) const {
        const file_handle f(frame_file_path(folder()), file_handle::mode::read);
        std::vector<std::uint8_t> out(grid_.frame_bytes());
        read_frame(f, grid_, k, out);
        return out;
    }
    color_list_class cell(std::int64_t k, int r, int c) const {
        const std::vector<std::uint8_t> f = frame(k);
        const std::size_t i = (std::size_t(r) * std::size_t(grid_.w()) + std::size_t(c)) * 4;
        return {f[i], f[i + 1], f[i + 2], f[i + 3]};
    }
    // Writes `n` frames whose every cell is `fill`, as another source would have.
    void write_frames(std::int64_t n, color_list_class fill) {
        const file_handle f = open_frame_file_for_writing(folder());
        std::vector<std::uint8_t> bytes(grid_.frame_bytes());
        for (std::size_t i = 0; i < bytes.size(); i += 4) {
            bytes[i] = fill.R;
            bytes[i + 1] = fill.G;
            bytes[i + 2] = fill.B;
            bytes[i + 3] = fill.W;
        }
        for (std::int64_t k = 0; k < n; ++k) {
            write_frame(f, grid_, k, bytes);
        }
    }

    frame_counters counters;
    recording_view view;
    bool open = true;

  private:
    temp_dir dir_;
    frame_grid grid_;
    sqlite_db db_;
};

inline std::string str(color_list_class c) {
    return "(" + std::to_string(c.R) + "," + std::to_string(c.G) + "," + std::to_string(c.B) + "," +
           std::to_string(c.W) + ")";
}

}  // namespace pixora::test

namespace pixora {
// Lets EXPECT_EQ print colours.
inline void PrintTo(const color_list_class& c, std::ostream* os) {
    *os << test::str(c);
}
}  // namespace pixora
