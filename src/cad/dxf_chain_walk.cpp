// The chain walk: from each label, follow the lines end to end and take the
// circle at every joint as the port's next lamp. A line end near the current
// point (within the square reach of the plain walk) joins it; so does one
// that lies within the radius of the lamp the chain has just reached, since
// many drawings run their lines from circle edge to circle edge. Lines and
// circles are taken in file order among those that qualify, exactly as a
// linear scan of the remaining lists would, but found through a bucket index
// so that drawings of a hundred thousand lamps take well under a second.
#include <algorithm>
#include <optional>
#include <stdexcept>

#include "cad/dxf_class.h"
#include "cad/dxf_error.h"
#include "cad/dxf_messages.h"
#include "cad/dxf_plan.h"
#include "cad/dxf_point_index.h"

namespace pixora {

namespace {

constexpr int kWalkStart = 60;
constexpr int kWalkShare = 30;

std::vector<dxf_point_index::point> line_ends(const std::vector<dxf_line>& lines) {
    std::vector<dxf_point_index::point> ends;
    ends.reserve(2 * lines.size());
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const auto item = static_cast<std::uint32_t>(i);
        ends.push_back({item, lines[i].x1, lines[i].y1});
        ends.push_back({item, lines[i].x2, lines[i].y2});
    }
    return ends;
}

std::vector<dxf_point_index::point> centre_points(const std::vector<dxf_cir>& centres) {
    std::vector<dxf_point_index::point> points;
    points.reserve(centres.size());
    for (std::size_t i = 0; i < centres.size(); ++i) {
        points.push_back({static_cast<std::uint32_t>(i), centres[i].x, centres[i].y});
    }
    return points;
}

// Within a lamp's radius, on the circle included: ends drawn on the edge
// come out a little inside or outside it in floating point.
bool within(const dxf_cir& c, double x, double y) {
    const double reach = c.r * (1 + 1e-9) + 1e-9;
    const double dx = x - c.x;
    const double dy = y - c.y;
    return dx * dx + dy * dy <= reach * reach;
}

double largest_radius(const std::vector<dxf_cir>& centres) {
    double r = 0;
    for (const auto& c : centres) {
        r = std::max(r, c.r);
    }
    return r * (1 + 1e-9) + 1e-9;
}

class chain_walker {
  public:
    chain_walker(const std::vector<dxf_line>& lines, const std::vector<dxf_cir>& centres, double t,
                 int rows, int cols)
        : lines_(lines),
          centres_(centres),
          t_(t),
          reach_(std::max(t, largest_radius(centres))),
          rows_(rows),
          cols_(cols),
          line_index_(line_ends(lines), lines.size(), reach_),
          centre_index_(centre_points(centres), centres.size(), reach_),
          taken_(static_cast<std::size_t>(rows) * static_cast<std::size_t>(cols)) {}

    // Walks one label's chain; false when the work done so far exceeds `budget`.
    bool walk(dxf_txt& label, std::uint64_t budget);

  private:
    bool near(double px, double py, double x, double y) const {
        return px - t_ < x && x < px + t_ && py - t_ < y && y < py + t_;
    }
    // An end joins the chain at P, or at the lamp it has reached.
    bool joins(double px, double py, const dxf_cir* lamp, double x, double y) const {
        return near(px, py, x, y) || (lamp != nullptr && within(*lamp, x, y));
    }
    std::optional<std::uint32_t> next_line(double px, double py, const dxf_cir* lamp);
    // The lamp at P: a centre near it, or a circle it lies within.
    const dxf_cir* take_lamp(dxf_txt& label, double px, double py);

    const std::vector<dxf_line>& lines_;
    const std::vector<dxf_cir>& centres_;
    double t_;
    double reach_;
    int rows_;
    int cols_;
    dxf_point_index line_index_;
    dxf_point_index centre_index_;
    // A cell holds one lamp: a second circle in a taken cell (a drawing with
    // every lamp drawn twice, as the export writes it) adds none.
    std::vector<bool> taken_;
};

std::optional<std::uint32_t> chain_walker::next_line(double px, double py, const dxf_cir* lamp) {
    auto best = line_index_.first_where(
        px, py, t_, [&](const dxf_point_index::point& q) { return near(px, py, q.x, q.y); });
    if (lamp != nullptr) {
        const auto touching = line_index_.first_where(
            lamp->x, lamp->y, reach_,
            [lamp](const dxf_point_index::point& q) { return within(*lamp, q.x, q.y); });
        if (touching && (!best || *touching < *best)) {
            best = touching;
        }
    }
    return best;
}

bool chain_walker::walk(dxf_txt& label, std::uint64_t budget) {
    double px = label.x;
    double py = label.y;
    const dxf_cir* lamp = nullptr;
    while (const auto li = next_line(px, py, lamp)) {
        const dxf_line& l = lines_[*li];
        const bool first_end = joins(px, py, lamp, l.x1, l.y1);
        px = first_end ? l.x2 : l.x1;
        py = first_end ? l.y2 : l.y1;
        label.line.push_back(l);
        line_index_.remove(*li);
        lamp = take_lamp(label, px, py);
        if (line_index_.work() + centre_index_.work() > budget) {
            return false;
        }
    }
    return true;
}

const dxf_cir* chain_walker::take_lamp(dxf_txt& label, double px, double py) {
    const auto ci = centre_index_.first_where(px, py, reach_, [&](const dxf_point_index::point& q) {
        return near(px, py, q.x, q.y) || within(centres_[q.item], px, py);
    });
    if (!ci) {
        return nullptr;
    }
    centre_index_.remove(*ci);
    const dxf_cir& c = centres_[*ci];
    const auto col = static_cast<std::int32_t>(c.x);
    const auto row = static_cast<std::int32_t>(c.y);
    if (col < 0 || row < 0 || col >= cols_ || row >= rows_) {
        throw std::logic_error("chain walk: a centre lies outside the grid");
    }
    const std::size_t cell = static_cast<std::size_t>(row) * cols_ + col;
    if (!taken_[cell]) {
        taken_[cell] = true;
        label.cir.push_back({col, row});
    }
    return &c;
}

// Labels with a port number 1 to 1024, by port number, file order among equals.
std::vector<std::size_t> labels_by_port(const std::vector<dxf_txt>& labels) {
    std::vector<std::size_t> order;
    for (std::size_t i = 0; i < labels.size(); ++i) {
        if (labels[i].p >= 1 && labels[i].p <= kMaxDxfPort) {
            order.push_back(i);
        }
    }
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return labels[a].p < labels[b].p; });
    return order;
}

}  // namespace

void DXF_Class::txt_add_lin(int rows, int cols, const dxf_progress& progress) {
    chain_walker walker(d_line_, d_cir_, CircuBanjing - slack_, rows, cols);
    // Bounds the time a degenerate drawing (many points close to, but not
    // near, the walk) can take; ordinary drawings use a small part of it.
    const std::uint64_t budget =
        limits_.walk_work_base + limits_.walk_work_per_point * (2 * d_line_.size() + d_cir_.size());
    const auto order = labels_by_port(d_txt_);
    for (std::size_t n = 0; n < order.size(); ++n) {
        if (!walker.walk(d_txt_[order[n]], budget)) {
            throw dxf_error(dxf_text::kTooDense.in(lang_));
        }
        if (progress && n % 256 == 0) {
            progress(kWalkStart + static_cast<int>(kWalkShare * n / order.size()));
        }
    }
}

}  // namespace pixora
