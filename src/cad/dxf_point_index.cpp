/*
 * The constructor sorts the points by bucket key and then by item, and for each key records the
 * [head, end) range of points_ it occupies. first_where visits the buckets covering the query
 * square, drops a bucket's removed front for good by moving head, and scans in item order. Its
 * early stop uses the best item found in buckets visited earlier. work_ counts every point skipped
 * or looked at, across all queries.
 */
#include "cad/dxf_point_index.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace pixora {

namespace {

// Far-away points share the outermost buckets; nearness is still tested exactly.
constexpr std::int64_t kCellLimit = std::int64_t{1} << 30;

}  // namespace

dxf_point_index::dxf_point_index(std::vector<point> points, std::size_t items, double t)
    : t_(t), points_(std::move(points)), removed_(items, false) {
    // The negated test also refuses NaN; positions in points_ are kept as uint32.
    if (!(t > 0) || points_.size() > UINT32_MAX) {
        throw std::invalid_argument("dxf_point_index: bad tolerance or too many points");
    }
    std::vector<std::uint64_t> keys(points_.size());
    std::vector<std::uint32_t> order(points_.size());
    for (std::size_t i = 0; i < points_.size(); ++i) {
        keys[i] = key(cell(points_[i].x), cell(points_[i].y));
        order[i] = static_cast<std::uint32_t>(i);
    }
    std::sort(order.begin(), order.end(), [&](std::uint32_t a, std::uint32_t b) {
        // The item tie-break keeps each bucket's range in item order, which the early stops in
        // first_where rely on.
        return keys[a] != keys[b] ? keys[a] < keys[b] : points_[a].item < points_[b].item;
    });
    std::vector<point> sorted;
    sorted.reserve(points_.size());
    buckets_.reserve(points_.size());
    for (std::size_t i = 0; i < order.size(); ++i) {
        const std::uint64_t k = keys[order[i]];
        sorted.push_back(points_[order[i]]);
        const auto end = static_cast<std::uint32_t>(i + 1);
        // Sorting makes each key's points contiguous: try_emplace starts the range at its first
        // point, and later points only move its end.
        auto [it, fresh] = buckets_.try_emplace(k, bucket{static_cast<std::uint32_t>(i), end});
        if (!fresh) {
            it->second.end = end;
        }
    }
    points_ = std::move(sorted);
}

std::int64_t dxf_point_index::cell(double v) const {
    // For example, t 0.5 puts x 1.2 in cell 2 and x -0.1 in cell -1; clamping before the cast
    // keeps huge values from overflowing.
    const double q = std::floor(v / t_);
    return static_cast<std::int64_t>(
        std::clamp(q, -static_cast<double>(kCellLimit), static_cast<double>(kCellLimit)));
}

std::uint64_t dxf_point_index::key(std::int64_t ix, std::int64_t iy) {
    // x goes in the high 32 bits and y in the low 32 bits.
    return (static_cast<std::uint64_t>(ix + kCellLimit) << 32) |
           static_cast<std::uint64_t>(iy + kCellLimit);
}

std::optional<std::uint32_t> dxf_point_index::first_where(
    double px, double py, double reach, const std::function<bool(const point&)>& accept) {
    std::optional<std::uint32_t> best;
    // With reach at most t, the square spans at most three cells per axis; the + 3 caps bound the
    // loops in any case.
    reach = std::min(reach, t_);
    const std::int64_t ix0 = cell(px - reach);
    const std::int64_t ix1 = std::min(cell(px + reach), ix0 + 3);
    const std::int64_t iy0 = cell(py - reach);
    const std::int64_t iy1 = std::min(cell(py + reach), iy0 + 3);
    for (std::int64_t ix = ix0; ix <= ix1; ++ix) {
        for (std::int64_t iy = iy0; iy <= iy1; ++iy) {
            const auto it = buckets_.find(key(ix, iy));
            if (it == buckets_.end()) {
                continue;
            }
            bucket& b = it->second;
            // head is stored back in the bucket, so later queries start past these removed points.
            while (b.head < b.end && removed_[points_[b.head].item]) {
                ++b.head;
                ++work_;
            }
            for (std::uint32_t k = b.head; k < b.end; ++k) {
                const point& q = points_[k];
                ++work_;
                // Later points here have larger items, so once one is not below the best already
                // found, none of them can win.
                if (best && q.item >= *best) {
                    break;
                }
                // Removed points after head are still skipped here, and `accept` decides whether a
                // point is near enough.
                if (!removed_[q.item] && accept(q)) {
                    best = q.item;
                    break;
                }
            }
        }
    }
    return best;
}

}  // namespace pixora
