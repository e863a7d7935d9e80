// Feeds arbitrary bytes to the DXF reader and, when the drawing passes the
// diameter check, to the conversion. A refusal (dxf_error) is an expected
// outcome; anything else escaping, a crash or a hang is a fault.
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

#include "cad/dxf_class.h"
#include "cad/dxf_error.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace pixora;
    std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
    project_params params;
    params.port_n = 8;
    params.slots_per_port = 512;
    params.port_nmax = 1024;
    try {
        DXF_Class dxf(language::en);
        dxf.read(in, "fuzz.dxf");
        if (dxf.diameter_ok()) {
            const dxf_plan plan = dxf.parse_dxf(params);
            for (const auto& port : plan.ports) {
                for (const auto& lamp : port.lamps) {
                    if (lamp.x < 0 || lamp.y < 0 || lamp.x >= plan.cols || lamp.y >= plan.rows) {
                        __builtin_trap();
                    }
                }
            }
        }
    } catch (const dxf_error&) {
    }
    return 0;
}
