// A small project made with pixora-cli in a temporary folder, and what tests
// of writing commands need around it: the project as a writer finds it when
// it opens it next, and a copy to put back before each run.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "editing/workspace.h"
#include "support/delivered_files.h"
#include "support/project_snapshot.h"
#include "support/run_process.h"

namespace pixora::test {

inline process_result cli(const std::string& args) {
    return run_process(std::string(PIXORA_CLI) + " " + args);
}

// Opens the project for writing, as the next program to open it would (which
// finishes a step a crash cut short), closes it without saving, and takes
// its snapshot.
inline project_snapshot reopened_snapshot(const std::filesystem::path& cc) {
    workspace ws;
    ws.open_p(cc);
    return snapshot_project(cc, ws.project_db().db());
}

class cli_project : public ::testing::Test {
  protected:
    delivered_files files;
    std::filesystem::path folder = files / "hall";
    std::filesystem::path cc = folder / "hall.cc";
    std::filesystem::path pristine = files / "pristine";

    std::string project() const { return quoted(cc.string()); }

    // A 6 x 8 project of a four-port model with a few lamps wired.
    void make_project(const std::string& model = "QK-SD-4") {
        ASSERT_EQ(
            cli("new " + project() + " --rows 6 --cols 8 --model " + model + " --ic WS2811/2812")
                .status,
            0);
        ASSERT_EQ(cli("wire " + project() + " --pattern s-rows --corner lt --block 0,0,1,7").status,
                  0);
    }
    // Keeps the project as it is now, to be put back by restore().
    void keep() {
        std::filesystem::remove_all(pristine);
        std::filesystem::copy(folder, pristine, std::filesystem::copy_options::recursive);
    }
    void restore() const {
        std::filesystem::remove_all(folder);
        std::filesystem::copy(pristine, folder, std::filesystem::copy_options::recursive);
    }
};

}  // namespace pixora::test
