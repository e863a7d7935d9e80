// A small wired project driven through pixora-cli, with show files of
// uniform pictures to import and a way to read the frames back.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "frames/frame_paths.h"
#include "support/delivered_files.h"
#include "support/project_snapshot.h"
#include "support/run_process.h"

namespace pixora::test {

class cli_show_project : public ::testing::Test {
  protected:
    // A project of rows x cols cells, every cell wired; a controller takes
    // 512 lamps.
    void make_project(int rows, int cols) {
        rows_ = rows;
        cols_ = cols;
        auto r = cli("new " + project() + " --rows " + std::to_string(rows) + " --cols " +
                     std::to_string(cols) + " --model QK-SD-1 --ic WS2801");
        ASSERT_EQ(r.status, 0) << r.out;
        r = cli("wire " + project() + " --pattern z-rows --corner lt --block 0,0," +
                std::to_string(rows - 1) + "," + std::to_string(cols - 1));
        ASSERT_EQ(r.status, 0) << r.out;
    }

    // The command line; the program finds the database key beside the
    // delivered files.
    static std::string command(const std::string& args) {
        return std::string(PIXORA_CLI) + " " + args;
    }
    static process_result cli(const std::string& args) { return run_process(command(args)); }

    std::filesystem::path cc() const { return dir / "show" / "show.cc"; }
    std::string project() const { return quoted(cc().string()); }
    std::filesystem::path folder() const { return cc().parent_path(); }

    // A ".qk" file of n 1 x 1 pictures whose bytes are first, first + 1, ...
    // (each shown as grey at twice its value).
    std::filesystem::path write_show(int n, int first) {
        const auto file = dir / ("show" + std::to_string(shows_++) + ".qk");
        std::string bytes = {0, 0, 0, char(n), 0, 1, 0, 1, 0, 0, 0, 0, 0, 0};
        for (int k = 0; k < n; ++k) {
            bytes += std::string(3, char(first + k));
        }
        std::ofstream(file, std::ios::binary) << bytes;
        return file;
    }

    std::size_t frame_bytes() const { return std::size_t(rows_) * std::size_t(cols_) * 4; }

    // Byte `channel` of the first cell of every frame in the file.
    std::vector<int> first_cells(int channel) const {
        const std::string bytes = file_text(frame_file_path(folder()));
        const std::size_t frame = frame_bytes();
        std::vector<int> out;
        for (std::size_t at = 0; at + frame <= bytes.size(); at += frame) {
            out.push_back(static_cast<unsigned char>(bytes[at + std::size_t(channel)]));
        }
        return out;
    }
    // The picture each frame was made from (its red level halved).
    std::vector<int> pictures() const {
        std::vector<int> out = first_cells(0);
        for (int& v : out) {
            v /= 2;
        }
        return out;
    }
    std::vector<int> white_levels() const { return first_cells(3); }

    delivered_files files;
    temp_dir dir;

  private:
    int rows_ = 0;
    int cols_ = 0;
    int shows_ = 0;
};

}  // namespace pixora::test
