// The conversion of a read drawing into a layout plan: the grid from the
// circles' extent, the port labels, the chains and the lamps of every port.
#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "cad/dxf_class.h"
#include "cad/dxf_error.h"
#include "cad/dxf_labels.h"
#include "cad/dxf_messages.h"
#include "layout/controller.h"
#include "layout/lamp_grid.h"

namespace pixora {

namespace {

// The largest single-precision value, where the extent search starts.
constexpr double kExtentStart = 3.4028234663852886e38;
constexpr int kMaxGridSide = 100000;

bool params_usable(const project_params& z) {
    return z.port_n >= 1 && z.port_n <= kMaxPorts && z.port_nmax >= 1 && z.slots_per_port >= 1;
}

// Every centre, line end and label point, for moving the drawing as a whole.
template <typename F>
void for_each_point(std::vector<dxf_cir>& centres, std::vector<dxf_line>& lines,
                    std::vector<dxf_txt>& labels, F f) {
    for (auto& c : centres) {
        f(c.x, c.y);
    }
    for (auto& l : lines) {
        f(l.x1, l.y1);
        f(l.x2, l.y2);
    }
    for (auto& t : labels) {
        f(t.x, t.y);
    }
}

// The distance between neighbouring rows (or columns) of lamps along one
// axis: centres closer than `together` count as one row; 0 when all lamps
// lie in one.
double axis_pitch(std::vector<double> values, double together) {
    std::sort(values.begin(), values.end());
    std::vector<double> means;
    double sum = 0;
    std::size_t n = 0;
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (n > 0 && values[i] - values[i - 1] > together) {
            means.push_back(sum / n);
            sum = 0;
            n = 0;
        }
        sum += values[i];
        ++n;
    }
    if (n > 0) {
        means.push_back(sum / n);
    }
    double pitch = 0;
    for (std::size_t i = 1; i < means.size(); ++i) {
        const double gap = means[i] - means[i - 1];
        pitch = pitch == 0 ? gap : std::min(pitch, gap);
    }
    return pitch;
}

}  // namespace

dxf_plan DXF_Class::parse_dxf(const project_params& params, const dxf_progress& progress) {
    if (!params_usable(params)) {
        throw dxf_error(dxf_text::kBadParams.in(lang_));
    }
    if (!diameter_ok() || converted_) {
        throw std::logic_error(
            "dxf_jiexi: needs a freshly read drawing that passed the diameter check");
    }
    converted_ = true;
    dxf_plan plan;
    scale_to_lamp_pitch();
    grid_from_drawing(plan);
    parse_labels();
    txt_add_lin(plan.rows, plan.cols, progress);
    d_txt1_.clear();
    std::copy_if(d_txt_.begin(), d_txt_.end(), std::back_inserter(d_txt1_),
                 [](const dxf_txt& t) { return !t.cir.empty(); });
    plan_lamps(d_txt1_, params, lang_, plan);
    tcontroller_n_ = plan.controllers;
    return plan;
}

void DXF_Class::centre_extent() {
    x1 = y1 = kExtentStart;
    x2 = y2 = -kExtentStart;
    for (const auto& c : d_cir_) {
        x1 = std::min(x1, c.x);
        y1 = std::min(y1, c.y);
        x2 = std::max(x2, c.x);
        y2 = std::max(y2, c.y);
    }
}

// A drawing without a unit has one drawing unit per grid cell. A drawing that
// names its unit (millimetres, say) is drawn to scale, where a unit means
// nothing to the grid: there the lamps' own pitch is one cell, so that
// neighbouring lamps take neighbouring cells, and a coordinate is rounded to
// its cell rather than cut. The minimum size and the walk's slack are 1 mm
// and 0.1 mm there.
void DXF_Class::scale_to_lamp_pitch() {
    const double mm = millimetres_per_unit();
    if (mm <= 0) {
        return;
    }
    double together = 0;
    std::vector<double> xs;
    std::vector<double> ys;
    for (const auto& c : d_cir_) {
        together = std::max(together, c.r);
        xs.push_back(c.x);
        ys.push_back(c.y);
    }
    const double px = axis_pitch(xs, together);
    const double py = axis_pitch(ys, together);
    cell_size_ = px > 0 && py > 0 ? std::min(px, py) : px > 0 ? px : py > 0 ? py : 1;
    const double s = 1 / cell_size_;
    for_each_point(d_cir_, d_line_, d_txt_, [s](double& x, double& y) {
        x *= s;
        y *= s;
    });
    for (auto& c : d_cir_) {
        c.r *= s;
    }
    CircuBanjing *= s;
    slack_ = 0.1 / mm * s;
    snap_ = 0.5;
}

// One cell per unit; the drawing is turned upside down so that row 0 holds
// the circles that were highest, then moved to the grid origin.
void DXF_Class::grid_from_drawing(dxf_plan& plan) {
    centre_extent();
    const double top = y1;
    for_each_point(d_cir_, d_line_, d_txt_, [top](double&, double& y) { y = top - y; });
    centre_extent();
    const double span_y = y2 - y1 + snap_;
    const double span_x = x2 - x1 + snap_;
    if (!(span_y < kMaxGridSide) || !(span_x < kMaxGridSide) ||
        (std::trunc(span_y) + 1) * (std::trunc(span_x) + 1) > static_cast<double>(kMaxGridCells)) {
        throw dxf_error(
            dxf_text::fill(dxf_text::kGridTooLarge, lang_,
                           {std::to_string(kMaxGridSide), std::to_string(kMaxGridCells)}));
    }
    plan.rows = static_cast<int>(span_y) + 1;
    plan.cols = static_cast<int>(span_x) + 1;
    const double left = x1;
    const double upper = y1;
    const double snap = snap_;
    for_each_point(d_cir_, d_line_, d_txt_, [left, upper, snap](double& x, double& y) {
        x = x - left + snap;
        y = y - upper + snap;
    });
}

void DXF_Class::parse_labels() {
    for (auto& t : d_txt_) {
        const auto n = parse_label(t.txt);
        if (!n) {
            throw dxf_error(dxf_text::at_line(
                lang_, t.source_line,
                dxf_text::fill(dxf_text::kBadLabel, lang_, {dxf_text::excerpt(t.txt)})));
        }
        t.c = n->c;
        t.p = n->p;
    }
}

}  // namespace pixora
