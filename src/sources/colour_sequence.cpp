/*
 * Keeps the generator's colour list with two indices, the strip cursor and next_ (js). Every
 * append goes through append_all, which checks the size limit before inserting and then moves the
 * cursor to the last entry; next_ changes only in assign, clear and advance. Deletions can leave
 * next_ past the end: effective_next reads it as 0 without rewriting it, and advance writes back
 * the moved, wrapped value and puts the cursor on it.
 */
#include "sources/colour_sequence.h"

#include <algorithm>
#include <string>

#include "sources/source_error.h"

namespace pixora {

// All or nothing: a sequence that would overflow is left as it was.
void colour_sequence::append_all(const std::vector<color_list_class>& more) {
    // Written as a subtraction so it cannot overflow: colours_.size() never exceeds kMaxColours,
    // because assign and this check both keep it there, so the difference is the room left.
    if (more.size() > kMaxColours - colours_.size()) {
        throw source_error("The colour sequence would grow beyond " + std::to_string(kMaxColours) +
                           " colours; delete some before adding more");
    }
    colours_.insert(colours_.end(), more.begin(), more.end());
    cursor_to_end();
}

void colour_sequence::append_ramp(const colour_ramp& ramp, bool reversed) {
    // A reversed ramp is copied into a temporary reversed colour_ramp; a forward one is passed as
    // it is.
    append_all(reversed ? colour_ramp(ramp.rbegin(), ramp.rend()) : ramp);
}

void colour_sequence::append_tint(color_list_class c, int repeats) {
    c.W = 0;
    // Cut to 0..255, then one more entry: repeats -5 gives 1 entry, 3 gives 4, 300 gives 256.
    append_all(std::vector<color_list_class>(std::size_t(std::clamp(repeats, 0, 255)) + 1, c));
}

void colour_sequence::append_gradient(color_list_class a, color_list_class b, int step) {
    append_all(gradient(a, b, step));
}

void colour_sequence::assign(std::vector<color_list_class> colours) {
    if (colours.size() > kMaxColours) {
        throw source_error("A colour sequence of " + std::to_string(colours.size()) +
                           " colours is longer than Pixora keeps (" + std::to_string(kMaxColours) +
                           ")");
    }
    colours_ = std::move(colours);
    // A loaded sequence pushes from its first colour, while the cursor is put on its last.
    next_ = 0;
    cursor_to_end();
}

bool colour_sequence::select(std::size_t index) {
    if (index >= colours_.size()) {
        return false;
    }
    cursor_ = index;
    return true;
}

bool colour_sequence::delete_selected() {
    if (cursor_ >= colours_.size()) {
        return false;
    }
    colours_.erase(colours_.begin() + std::ptrdiff_t(cursor_));
    // Erasing the last entry would leave the cursor one past the end, and slider_max pulls it
    // back. For example, size 5 with cursor 4 becomes size 4 with cursor 3, and an emptied
    // sequence gets 0. next_ is left as it is.
    cursor_ = std::min(cursor_, slider_max());
    return true;
}

void colour_sequence::clear() {
    colours_.clear();
    cursor_ = 0;
    next_ = 0;
}

std::optional<color_list_class> colour_sequence::next_colour() const {
    if (colours_.empty()) {
        return std::nullopt;
    }
    return colours_[effective_next()];
}

void colour_sequence::advance() {
    if (colours_.empty()) {
        return;
    }
    // Example: with size 3 and next_ 5 after deletions, the read is 0 and next_ becomes 1. With
    // next_ 2 it becomes 3 and wraps to 0.
    next_ = effective_next() + 1;
    if (next_ >= colours_.size()) {
        next_ = 0;
    }
    cursor_ = next_;
}

}  // namespace pixora
