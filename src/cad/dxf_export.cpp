/*
 * Writes the controllers' lamp layout as an R12 DXF, with circles for lamps, lines joining each
 * port's lamps in order, and a "p" label per port. write_r12 writes the prologue and then one
 * entity_writer pass set per controller, and closes the file with ENDSEC and EOF. A single
 * entity_writer serves every controller, so entity handles keep rising across all of them.
 * out_autocad writes to a ".part" file beside the target and renames it over the target only when
 * writing succeeded. On any failure it deletes the part file and throws dxf_error with the
 * system's reason.
 */
#include "cad/dxf_export.h"

#include <cerrno>
#include <fstream>
#include <optional>
#include <string>
#include <system_error>

#include "cad/dxf_error.h"
#include "cad/dxf_messages.h"
#include "cad/dxf_prologue.h"
#include "cad/dxf_r12_writer.h"
#include "editing/workspace.h"

namespace pixora {

namespace fs = std::filesystem;

namespace {

// AutoCAD colour index by (controller index + port) mod 4: red, green, blue, yellow.
int port_aci(std::size_t controller, int port) {
    // For example, controller 1, port 2 gives (1 + 2) % 4 = 3, which is colour 2.
    static constexpr int kColours[4] = {1, 3, 5, 2};
    return kColours[(controller + static_cast<std::size_t>(port)) % 4];
}

// Writes the entities of one controller in the five passes of the format.
class entity_writer {
  public:
    entity_writer(dxf_r12_writer& w, std::int32_t can_h) : w_(w), can_h_(can_h) {}

    void controller(const TController_Class& c, std::size_t index);

  private:
    std::int64_t x(const z_back_array_class& r) const { return r.dot_true.w; }
    // Rows are flipped so that row 0 is at the top; with can_h 10, row 0 is drawn at y 9.
    std::int64_t y(const z_back_array_class& r) const { return can_h_ - 1 - r.dot_true.h; }
    void head(const char* type, int step, std::optional<int> colour);
    void circles(const std::vector<z_back_array_class>& port, std::optional<int> colour);
    void lines(const std::vector<z_back_array_class>& port, int colour);
    void label(const z_back_array_class& first, int colour, std::int64_t number);

    dxf_r12_writer& w_;
    std::int32_t can_h_;
    // Each entity gets a new handle because head advances it before writing.
    std::int64_t handle_ = 200;
};

void entity_writer::head(const char* type, int step, std::optional<int> colour) {
    // The handle grows by 8 for a circle and by 1 for the other entities.
    handle_ += step;
    w_.text(0, type);
    w_.integer(5, handle_);
    w_.text(8, "0");
    if (colour) {
        w_.integer(62, *colour);
    }
}

void entity_writer::circles(const std::vector<z_back_array_class>& port,
                            std::optional<int> colour) {
    for (const auto& r : port) {
        // A port's lamps end at its first empty slot, and nothing after it is drawn.
        if (r.is_empty_slot()) {
            break;
        }
        head("CIRCLE", 8, colour);
        w_.integer(10, x(r));
        w_.integer(20, y(r));
        w_.text(30, "0.0");
        w_.text(40, "0.5");
    }
}

void entity_writer::lines(const std::vector<z_back_array_class>& port, int colour) {
    // Writing `k + 1 < size` rather than `k < size - 1` avoids unsigned wrap-around for an empty
    // port.
    for (std::size_t k = 0; k + 1 < port.size(); ++k) {
        const auto& a = port[k];
        const auto& b = port[k + 1];
        if (a.is_empty_slot() || b.is_empty_slot()) {
            break;
        }
        head("LINE", 1, colour);
        w_.integer(10, x(a));
        w_.integer(20, y(a));
        w_.text(30, "0.0");
        w_.integer(11, x(b));
        w_.integer(21, y(b));
        w_.text(31, "0.0");
    }
}

void entity_writer::label(const z_back_array_class& first, int colour, std::int64_t number) {
    // The label sits 1.5 left of and 0.5 above the first lamp, and a leader line joins the two.
    const double lx = static_cast<double>(x(first)) - 1.5;
    const double ly = static_cast<double>(y(first)) + 0.5;
    head("TEXT", 1, colour);
    w_.real(10, lx);
    w_.real(20, ly);
    w_.text(30, "0.0");
    w_.text(40, "1.0");
    w_.text(1, "p" + std::to_string(number));
    head("LINE", 1, colour);
    w_.real(10, lx);
    w_.real(20, ly);
    w_.text(30, "0.0");
    w_.integer(11, x(first));
    w_.integer(21, y(first));
    w_.text(31, "0.0");
}

void entity_writer::controller(const TController_Class& c, std::size_t index) {
    const int ports = c.get_port_n();
    for (int p = 0; p < ports; ++p) {
        circles(c.port(p), std::nullopt);
    }
    // Each port's lines are written in two identical passes.
    for (int pass = 0; pass < 2; ++pass) {
        for (int p = 0; p < ports; ++p) {
            lines(c.port(p), port_aci(index, p));
        }
    }
    // Labels carry the port's number across all controllers, as the import
    // reads them; an empty port is skipped without hiding the ports after it.
    for (int p = 0; p < ports; ++p) {
        const auto& port = c.port(p);
        if (!port.empty() && !port.front().is_empty_slot()) {
            // Port numbers keep counting across controllers; with 8 ports, controller 1, port 2 is
            // labelled p11.
            label(port.front(), port_aci(index, p),
                  static_cast<std::int64_t>(index) * ports + p + 1);
        }
    }
    for (int p = 0; p < ports; ++p) {
        circles(c.port(p), port_aci(index, p));
    }
}

}  // namespace

void write_r12(std::ostream& out, const controller_list& controllers, std::int32_t can_h) {
    dxf_r12_writer w(out);
    write_r12_prologue(w);
    entity_writer entities(w, can_h);
    for (std::size_t i = 0; i < controllers.size(); ++i) {
        entities.controller(*controllers[i], i);
    }
    w.text(0, "ENDSEC");
    w.text(0, "EOF");
    w.flush();
}

void out_autocad(const controller_list& controllers, std::int32_t can_h, const fs::path& file,
                 language lang) {
    fs::path part = file;
    part += ".part";
    // The system's reason, taken right where a step failed.
    const auto cause = [] {
        return std::error_code(errno != 0 ? errno : EIO, std::generic_category()).message();
    };
    std::string why;
    {
        // errno is cleared first so that a stale value from earlier is not reported as this
        // failure's cause.
        errno = 0;
        std::ofstream out(part, std::ios::binary | std::ios::trunc);
        if (!out) {
            why = cause();
        } else {
            try {
                write_r12(out, controllers, can_h);
                out.close();
            } catch (const std::ios_base::failure&) {
                // An exception is turned into a failed stream so both kinds of failure share the
                // check below.
                out.setstate(std::ios::failbit);  // told below, with the system's reason
            }
            if (!out) {
                why = cause();
            }
        }
    }
    std::error_code ec;
    if (why.empty()) {
        // The rename runs only when opening, writing and closing all succeeded.
        fs::rename(part, file, ec);
        why = ec ? ec.message() : std::string();
    }
    if (!why.empty()) {
        // The part file is removed whatever happened, and the error code from the removal is
        // ignored.
        fs::remove(part, ec);
        throw dxf_error(dxf_text::fill(dxf_text::kWriteFailed, lang, {file.string(), why}));
    }
}

void out_autocad(workspace& ws, const fs::path& file) {
    const z_canvas_class p_canvas = ws.design_surface().get_canvas();
    // The height used for flipping rows is the design canvas's can_h.
    out_autocad(ws.TController(), p_canvas.can_h, file, ws.ui_language());
}

}  // namespace pixora
