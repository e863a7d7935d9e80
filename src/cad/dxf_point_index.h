// "The first remaining item with a point near P": near is whatever the
// caller's test says of the points within a reach of P, first means the
// smallest item number (the file order). Points sit in square buckets of side
// t, the largest reach asked for, so a query looks at no more than a few
// buckets, and within a bucket points are kept in item order so the scan
// stops at the first live one that is accepted.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <unordered_map>
#include <vector>

namespace pixora {

class dxf_point_index {
  public:
    struct point {
        std::uint32_t item;
        double x;
        double y;
    };

    // `items` is one more than the largest item number; t must be positive.
    dxf_point_index(std::vector<point> points, std::size_t items, double t);

    // The first remaining item with a point that `accept` takes, among the
    // points within `reach` of P on both axes; reach may be at most t.
    std::optional<std::uint32_t> first_where(double px, double py, double reach,
                                             const std::function<bool(const point&)>& accept);
    void remove(std::uint32_t item) { removed_[item] = true; }

    // Points looked at so far; bounds the time a degenerate drawing can take.
    std::uint64_t work() const { return work_; }

  private:
    struct bucket {
        std::uint32_t head;  // points before it are all removed
        std::uint32_t end;
    };

    std::int64_t cell(double v) const;
    static std::uint64_t key(std::int64_t ix, std::int64_t iy);

    double t_;
    std::vector<point> points_;  // by bucket, then item
    std::unordered_map<std::uint64_t, bucket> buckets_;
    std::vector<bool> removed_;
    std::uint64_t work_ = 0;
};

}  // namespace pixora
