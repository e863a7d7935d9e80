// Copies of the root display state at regular frames, so that showing any
// frame replays only the few frames since the nearest copy. The spacing
// doubles whenever the copies together hold too many objects, which keeps
// memory bounded for long or crowded movies.
#pragma once

#include <cstddef>
#include <map>
#include <utility>

#include "sources/swf/display_state.h"

namespace pixora {

class snapshot_store {
  public:
    explicit snapshot_store(std::size_t interval = 16, std::size_t object_budget = 2'000'000)
        : interval_(interval), budget_(object_budget) {}

    void clear();
    std::size_t interval() const { return interval_; }
    std::size_t size() const { return snaps_.size(); }
    bool wants(std::size_t frame) const;
    void store(std::size_t frame, const timeline_state& s);
    // The latest copy at or before `frame`, or nothing.
    const std::pair<const std::size_t, timeline_state>* at_or_before(std::size_t frame) const;

  private:
    void thin_out();

    std::map<std::size_t, timeline_state> snaps_;
    std::map<std::size_t, std::size_t> sizes_;
    std::size_t interval_;
    std::size_t budget_;
    std::size_t objects_ = 0;
};

}  // namespace pixora
