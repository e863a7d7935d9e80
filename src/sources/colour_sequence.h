// The colour sequence of the colour-effect generator: the colours the moves
// push into the grid one by one, with the selection cursor of the sequence
// strip and the index of the next colour to push.
#pragma once

#include <cstddef>
#include <optional>
#include <vector>

#include "layout/records.h"
#include "sources/colour_ramps.h"

namespace pixora {

class colour_sequence {
  public:
    // Largest sequence kept; far above a show made by hand, low enough that a
    // damaged colour file cannot exhaust memory.
    static constexpr std::size_t kMaxColours = std::size_t{1} << 20;

    const std::vector<color_list_class>& colours() const { return colours_; }
    std::size_t size() const { return colours_.size(); }
    bool empty() const { return colours_.empty(); }

    // Position of the sequence slider (the strip's cursor); its maximum is
    // size() - 1, or 0 for an empty sequence.
    std::size_t cursor() const { return cursor_; }
    std::size_t slider_max() const { return colours_.empty() ? 0 : colours_.size() - 1; }
    // Index of the colour the next move pushes (js).
    std::size_t next_index() const { return next_; }

    // Appends a whole ramp, in order or reversed; the cursor goes to the end.
    void append_ramp(const colour_ramp& ramp, bool reversed);
    // Appends c repeats + 1 times (repeats is cut to 0..255); W becomes 0.
    void append_tint(color_list_class c, int repeats);
    // Appends the gradient from a towards b (see gradient()).
    void append_gradient(color_list_class a, color_list_class b, int step);
    // Replaces the whole sequence (a loaded colour file); cursor at the end.
    void assign(std::vector<color_list_class> colours);

    // A click on the strip or a slider move: ignored beyond the last entry.
    bool select(std::size_t index);
    // Deletes the entry under the cursor; false when there is none.
    bool delete_selected();
    // Empties the sequence; the cursor and the next index return to 0.
    void clear();

    // The colour the next move pushes: entry js, or entry 0 when deletions
    // left js past the end; nothing for an empty sequence.
    std::optional<color_list_class> next_colour() const;
    // After a move: js moves on (wrapping to 0) and the cursor follows it.
    void advance();

  private:
    void append_all(const std::vector<color_list_class>& more);
    void cursor_to_end() { cursor_ = slider_max(); }
    std::size_t effective_next() const { return next_ < colours_.size() ? next_ : 0; }

    std::vector<color_list_class> colours_;
    std::size_t cursor_ = 0;
    std::size_t next_ = 0;
};

}  // namespace pixora
