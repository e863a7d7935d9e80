// Feeds arbitrary bytes to the lamp-grid file reader and the controller rebuild.
#include <unistd.h>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "layout/lamp_grid.h"

namespace {

struct host : pixora::grid_controller_host {
    pixora::controller_list list;
    pixora::project_params p{0, 16, 4, 16, 0, 255, 255, 255, 255, 0};
    pixora::controller_list& controllers() override { return list; }
    const pixora::project_params& params() const override { return p; }
    void append_controller() override {
        list.push_back(pixora::TController_Class::Create_2(static_cast<int>(list.size()), false, 0,
                                                           16, 16, 4, nullptr));
    }
    void remove_controller(int index) override { list.erase(list.begin() + index); }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The path is computed once per process, and the process id keeps parallel fuzz workers from
    // sharing a file; each input truncates and rewrites it.
    static const auto file = std::filesystem::temp_directory_path() /
                             ("pixora-grid-fuzz-" + std::to_string(::getpid()) + ".bin");
    {
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    pixora::z_canvas_class c;
    c.h = 8;
    c.w = 8;
    c.w_width = 200;
    c.w_height = 200;
    pixora::lamp_grid grid;
    grid.set_p_zcanvas(c);
    grid.set_bakdot();
    host h;
    // Loading starts with one controller already in the host's list.
    h.append_controller();
    // Only runtime_error is caught here; any other exception escapes to the fuzzer and counts as a
    // finding.
    try {
        grid.load_to_file(file, h);
    } catch (const std::runtime_error&) {
        // A refused file is a correct outcome.
    }
    return 0;
}
