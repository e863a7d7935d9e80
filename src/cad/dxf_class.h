// The DXF import's reader and converter: reads the circles, lines, ellipses
// and texts of an ASCII DXF drawing, with the chains drawn as polylines and
// the lamps as circles of inserted blocks, and its unit ($INSUNITS); then
// turns them into a lamp layout plan (grid size, controllers, the lamps of
// every port in chain order) without touching the open project. Applying the
// plan is dxf_import's job.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <istream>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "cad/dxf_blocks.h"
#include "cad/dxf_plan.h"
#include "cad/dxf_records.h"
#include "layout/controller_params.h"
#include "project/language.h"

namespace pixora {

class dxf_pair_reader;
struct dxf_pair;

// Bounds that keep a hostile drawing from exhausting memory or time.
struct dxf_limits {
    std::size_t max_line_length = 65536;
    std::size_t max_circles = std::size_t{1} << 22;
    std::size_t max_lines = std::size_t{1} << 22;
    std::size_t max_labels = std::size_t{1} << 20;
    std::size_t max_text_bytes = std::size_t{64} << 20;
    // Points the chain walk may look at: a base plus so many per point.
    std::uint64_t walk_work_base = 100'000'000;
    std::uint64_t walk_work_per_point = 256;
};

// Progress of a long import, 0 to 100.
using dxf_progress = std::function<void(int percent)>;

class DXF_Class {
  public:
    explicit DXF_Class(language lang = language::cn, dxf_limits limits = {});

    // Reads a drawing; throws dxf_error naming the file line at fault.
    void read_file(const std::filesystem::path& file, const dxf_progress& progress = {});
    void read(std::istream& in, const std::string& source, const dxf_progress& progress = {},
              std::uint64_t total_bytes = 0);

    // The circles are large enough to import: a diameter of at least 1.0,
    // in millimetres when the drawing names its unit.
    bool diameter_ok() const;
    // $INSUNITS of the drawing's header: 0 when it names no unit.
    int insunits() const { return insunits_; }
    // Millimetres per drawing unit; 0 for a drawing without a unit.
    double millimetres_per_unit() const;
    // The warnings shown when they are not, in the reader's language.
    std::vector<dxf_message> diameter_warnings() const;

    // Grid, labels, chains, controllers and lamps, once per drawing read (the
    // drawing must pass the diameter check). Throws dxf_error for an unusable drawing.
    dxf_plan parse_dxf(const project_params& params, const dxf_progress& progress = {});

    const std::vector<dxf_txt>& d_txt() const { return d_txt_; }
    const std::vector<dxf_txt>& d_txt1() const { return d_txt1_; }
    const std::vector<dxf_line>& d_line() const { return d_line_; }
    const std::vector<dxf_cir>& d_cir() const { return d_cir_; }
    double circu_banjing() const { return CircuBanjing; }
    int tcontroller_n() const { return tcontroller_n_; }

  private:
    void read_pairs(dxf_pair_reader& r, const dxf_progress& progress, std::uint64_t total);
    void read_header_variable(dxf_pair_reader& r, const dxf_pair& name);
    void read_entity(dxf_pair_reader& r, const dxf_pair& start);
    void read_block_section(dxf_pair_reader& r, const dxf_pair& start, dxf_block*& block);
    void read_line_entity(dxf_pair_reader& r, std::size_t at);
    void read_lwpolyline(dxf_pair_reader& r, std::size_t at);
    void read_polyline(dxf_pair_reader& r, std::size_t at);
    void add_polyline(const std::vector<std::pair<double, double>>& v, bool closed);
    void add_line(const dxf_line& l);
    dxf_cir read_circle(dxf_pair_reader& r, std::size_t at);
    dxf_cir read_ellipse(dxf_pair_reader& r, std::size_t at);
    dxf_insert read_insert(dxf_pair_reader& r, std::size_t at);
    void add_lamp_source(dxf_lamp_source source);
    void place_lamps();
    void dxf_INcir(dxf_pair_reader& r, std::size_t at);
    void dxf_ELLIPSE(dxf_pair_reader& r, std::size_t at);
    void dxf_TEXT(dxf_pair_reader& r, std::size_t at, const char* kind);
    void dxf_MTEXT(dxf_pair_reader& r, std::size_t at) { dxf_TEXT(r, at, "MTEXT"); }
    void check_count(std::size_t count, std::size_t limit, const tr_text& kind) const;

    void centre_extent();
    void scale_to_lamp_pitch();
    void grid_from_drawing(dxf_plan& plan);
    void parse_labels();
    void txt_add_lin(int rows, int cols, const dxf_progress& progress);

    language lang_;
    dxf_limits limits_;
    std::vector<dxf_txt> d_txt_;
    std::vector<dxf_txt> d_txt1_;
    std::vector<dxf_line> d_line_;
    std::vector<dxf_cir> d_cir_;
    std::size_t text_bytes_ = 0;
    std::map<std::string, dxf_block> blocks_;
    std::vector<dxf_lamp_source> lamp_sources_;  // in drawing order
    int insunits_ = 0;
    // What the conversion works in: `cell_size_` drawing units make one grid
    // cell (1 for a drawing without a unit), `snap_` is added before a
    // coordinate is cut to its cell, and `slack_` (in cells) is taken off the
    // radius for the chain walk's reach.
    double cell_size_ = 1;
    double snap_ = 0.001;
    double slack_ = 0.1;
    double CircuBanjing = 0;  // radius of the last circle read
    // Bounding box of the centres: minimum x, minimum y, maximum x, maximum y.
    double x1 = 0;
    double y1 = 0;
    double x2 = 0;
    double y2 = 0;
    int tcontroller_n_ = 0;
    bool converted_ = false;  // the coordinates have been moved to the grid
};

}  // namespace pixora
