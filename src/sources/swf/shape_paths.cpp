#include "sources/swf/shape_paths.h"

#include <bit>
#include <cstddef>
#include <deque>
#include <map>
#include <unordered_map>

namespace pixora {

namespace {

struct segment {
    swf_point a;
    swf_point c;
    swf_point b;
    bool curved = false;
};

// Adding 0.0 turns -0.0 into +0.0 so that equal points hash equally.
struct point_key {
    double x;
    double y;
    explicit point_key(swf_point p) : x(p.x + 0.0), y(p.y + 0.0) {}
    friend bool operator==(const point_key&, const point_key&) = default;
};

struct point_key_hash {
    std::size_t operator()(const point_key& k) const {
        const auto hx = std::bit_cast<std::uint64_t>(k.x);
        const auto hy = std::bit_cast<std::uint64_t>(k.y);
        return static_cast<std::size_t>(hx * 0x9E3779B97F4A7C15ull ^ (hy + (hx << 6) + (hx >> 2)));
    }
};

void append_segment(QPainterPath& path, const segment& s) {
    if (s.curved) {
        path.quadTo(s.c.x, s.c.y, s.b.x, s.b.y);
    } else {
        path.lineTo(s.b.x, s.b.y);
    }
}

// Finds, for a point, an unused segment that starts (or ends) there; the
// earliest such segment first, so that edges written in order stay in order.
class segment_index {
  public:
    explicit segment_index(const std::vector<segment>& segs) : used_(segs.size(), false) {
        by_start_.reserve(segs.size());
        by_end_.reserve(segs.size());
        for (std::size_t i = segs.size(); i-- > 0;) {
            by_start_[point_key(segs[i].a)].push_back(i);
            by_end_[point_key(segs[i].b)].push_back(i);
        }
    }
    bool used(std::size_t i) const { return used_[i]; }
    void use(std::size_t i) { used_[i] = true; }
    std::ptrdiff_t take_from(swf_point p) { return take(by_start_, p); }
    std::ptrdiff_t take_to(swf_point p) { return take(by_end_, p); }

  private:
    using point_map = std::unordered_map<point_key, std::vector<std::size_t>, point_key_hash>;

    std::ptrdiff_t take(point_map& map, swf_point p) {
        const auto it = map.find(point_key(p));
        if (it == map.end()) {
            return -1;
        }
        auto& list = it->second;
        while (!list.empty() && used_[list.back()]) {
            list.pop_back();
        }
        if (list.empty()) {
            return -1;
        }
        const std::size_t j = list.back();
        used_[j] = true;
        return static_cast<std::ptrdiff_t>(j);
    }

    point_map by_start_;
    point_map by_end_;
    std::vector<bool> used_;
};

// The chain through segment `first`: followed forwards until it closes,
// and, if it does not, backwards from its start as far as it goes.
std::deque<std::size_t> chain_from(std::size_t first, const std::vector<segment>& segs,
                                   segment_index& index) {
    std::deque<std::size_t> chain{first};
    index.use(first);
    swf_point start = segs[first].a;
    swf_point end = segs[first].b;
    for (std::ptrdiff_t j = 0;
         !(point_key(end) == point_key(start)) && (j = index.take_from(end)) >= 0;) {
        chain.push_back(static_cast<std::size_t>(j));
        end = segs[static_cast<std::size_t>(j)].b;
    }
    for (std::ptrdiff_t j = 0;
         !(point_key(end) == point_key(start)) && (j = index.take_to(start)) >= 0;) {
        chain.push_front(static_cast<std::size_t>(j));
        start = segs[static_cast<std::size_t>(j)].a;
    }
    return chain;
}

// Chains segments end to start into closed contours. When every vertex has
// as many segments leaving as arriving (a well-formed region), every chain
// closes; an open outline is closed from its last point to its first, as
// the Flash player fills it.
QPainterPath chain_contours(const std::vector<segment>& segs, bool nonzero) {
    segment_index index(segs);
    QPainterPath path;
    path.setFillRule(nonzero ? Qt::WindingFill : Qt::OddEvenFill);
    for (std::size_t i = 0; i < segs.size(); ++i) {
        if (index.used(i)) {
            continue;
        }
        const std::deque<std::size_t> chain = chain_from(i, segs, index);
        const swf_point start = segs[chain.front()].a;
        path.moveTo(start.x, start.y);
        for (std::size_t j : chain) {
            append_segment(path, segs[j]);
        }
        path.closeSubpath();
    }
    return path;
}

segment forward(const shape_edge& e) {
    return {e.from, e.control, e.to, e.curved};
}

segment backward(const shape_edge& e) {
    return {e.to, e.control, e.from, e.curved};
}

// An edge with the same style on both sides lies inside the region and
// adds nothing to its outline.
std::map<std::uint32_t, std::vector<segment>> fill_segments(const std::vector<shape_edge>& edges) {
    std::map<std::uint32_t, std::vector<segment>> by_style;
    for (const auto& e : edges) {
        if (e.fill0 == e.fill1) {
            continue;
        }
        if (e.fill1 != 0) {
            by_style[e.fill1].push_back(forward(e));
        }
        if (e.fill0 != 0) {
            by_style[e.fill0].push_back(backward(e));
        }
    }
    return by_style;
}

// Consecutive edges of one line style that meet become one open or closed
// polyline, so that corners get joins instead of two caps.
QPainterPath stroke_path(const std::vector<const shape_edge*>& edges, bool no_close) {
    QPainterPath path;
    bool open = false;
    swf_point start;
    swf_point pen;
    std::size_t count = 0;
    auto finish = [&] {
        if (open && count > 1 && pen == start && !no_close) {
            path.closeSubpath();
        }
    };
    for (const shape_edge* e : edges) {
        if (!open || !(pen == e->from)) {
            finish();
            path.moveTo(e->from.x, e->from.y);
            start = e->from;
            count = 0;
            open = true;
        }
        append_segment(path, forward(*e));
        pen = e->to;
        ++count;
    }
    finish();
    return path;
}

}  // namespace

group_paths build_group_paths(const std::vector<shape_edge>& edges, bool nonzero_winding,
                              const std::vector<bool>& no_close_lines) {
    group_paths out;
    for (auto& [style, segs] : fill_segments(edges)) {
        out.fills.push_back({style, chain_contours(segs, nonzero_winding)});
    }
    std::map<std::uint32_t, std::vector<const shape_edge*>> by_line;
    for (const auto& e : edges) {
        if (e.line != 0) {
            by_line[e.line].push_back(&e);
        }
    }
    for (const auto& [style, list] : by_line) {
        const bool no_close = style <= no_close_lines.size() && no_close_lines[style - 1];
        out.strokes.push_back({style, stroke_path(list, no_close)});
    }
    return out;
}

QPainterPath build_fill_path(const std::vector<shape_edge>& edges, std::uint32_t style,
                             bool nonzero_winding) {
    std::vector<segment> segs;
    for (const auto& e : edges) {
        if (e.fill0 == e.fill1) {
            continue;
        }
        if (e.fill1 == style) {
            segs.push_back(forward(e));
        }
        if (e.fill0 == style) {
            segs.push_back(backward(e));
        }
    }
    return chain_contours(segs, nonzero_winding);
}

}  // namespace pixora
