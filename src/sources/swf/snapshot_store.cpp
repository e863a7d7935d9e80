/*
 * Keeps copies of timeline states keyed by frame, plus a parallel map of each copy's object count
 * plus one, which keeps a running total. wants accepts frames on the current spacing that have no
 * copy yet. store adds or replaces a copy and, while the total is over budget and more than one
 * copy remains, thin_out doubles the spacing and drops the copies off it.
 */
#include "sources/swf/snapshot_store.h"

namespace pixora {

void snapshot_store::clear() {
    snaps_.clear();
    sizes_.clear();
    objects_ = 0;
}

bool snapshot_store::wants(std::size_t frame) const {
    return frame % interval_ == 0 && !snaps_.contains(frame);
}

void snapshot_store::store(std::size_t frame, const timeline_state& s) {
    const std::size_t n = count_objects(s) + 1;
    snaps_.insert_or_assign(frame, s);
    // A replaced frame has its old size subtracted, so the total stays exact.
    objects_ += n - (sizes_.contains(frame) ? sizes_[frame] : 0);
    sizes_[frame] = n;
    while (objects_ > budget_ && snaps_.size() > 1) {
        thin_out();
    }
}

// Frame 0 always stays, so any frame can still be reached from it.
void snapshot_store::thin_out() {
    interval_ *= 2;
    for (auto it = snaps_.begin(); it != snaps_.end();) {
        if (it->first % interval_ != 0) {
            objects_ -= sizes_[it->first];
            sizes_.erase(it->first);
            it = snaps_.erase(it);
        } else {
            ++it;
        }
    }
}

const std::pair<const std::size_t, timeline_state>* snapshot_store::at_or_before(
    std::size_t frame) const {
    auto it = snaps_.upper_bound(frame);
    if (it == snaps_.begin()) {
        return nullptr;
    }
    --it;
    return &*it;
}

}  // namespace pixora
