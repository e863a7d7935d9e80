// The confirm step of the new-project dialog, without the dialog: checks the
// choices, creates the project folder and database and sets up the workspace.
#pragma once

#include <filesystem>
#include <string>

#include "editing/workspace.h"
#include "project/catalog.h"

namespace pixora {

struct new_project_request {
    int rows = 32;
    int cols = 32;
    std::string model = "QK-SD-1";
    double port_points = 512;  // truncated to an integer
    int lamp_type = 0;         // 0 RGB, 1 RGBW, 2 W
    std::string rate = "800K";
    std::string ic_text;         // the chosen IC as the catalog tree shows it
    std::filesystem::path path;  // the project file NAME.cc
    std::string note;
    bool replace = false;  // the user agreed to replace an existing folder
};

struct new_project_result {
    bool ok = false;
    bool folder_exists = false;  // refused because the folder holds something
    std::string message;         // in the workspace's language, for the UI to show
};

// The rate labels of the dialog's slider, positions 0..3.
const char* rate_label(int position);
bool is_rate_label(const std::string& label);

// The lamp-type message of the dialog: "端口最大数量：" + trunc(3 * max / 4) for
// RGBW, + 3 * max for W; empty for RGB.
std::string lamp_type_message(int lamp_type, int port_points_max, language lang);

// Whether `model` can drive a grid of rows x cols (a single-port model takes
// no more lamps than its port does).
bool model_takes_grid(const std::string& model, int rows, int cols, int port_points);

new_project_result confirm_new_project(workspace& ws, catalog& cat, const new_project_request& req);

}  // namespace pixora
