// What the colour-effect window does, without the window: the level count
// and mix box with the ramps they give, the colour sequence built from
// ramps, tints and gradients, and the move keys that turn it into frames.
#pragma once

#include <filesystem>
#include <functional>

#include "layout/lamp_grid.h"
#include "sources/colour_move.h"
#include "sources/colour_ramps.h"
#include "sources/colour_sequence.h"
#include "sources/frame_target.h"

namespace pixora {

class colour_effect {
  public:
    colour_effect();

    int level() const { return level_; }
    bool mixed() const { return mixed_; }
    int step() const { return ramp_step(level_); }
    const colour_ramps& ramps() const { return ramps_; }
    // Both rebuild the seven ramps. Throws source_error for an unknown level.
    void set_level(int level_count);
    void set_mixed(bool mixed);

    colour_sequence& sequence() { return sequence_; }
    const colour_sequence& sequence() const { return sequence_; }

    // " 1 >" .. " 7 >" (reversed false) and "< 1 " .. "< 7 " (reversed true);
    // slot is 0-based. Throws source_error for a slot outside 0..6.
    void append_slot(int slot, bool reversed);
    // A click on the gradient picture: from start towards end at the current step.
    void append_gradient(color_list_class start, color_list_class end);

    // One press of a move key: pushes the next sequence colour into the
    // effect's picture, stores the frame and moves on to the following
    // colour. False (nothing done) for an empty sequence. When storing fails
    // the sequence stays at the same colour. The picture starts as the
    // colours `grid`'s lamps play, and again whenever the grid's size or
    // restart_picture() says so; the lamps themselves are never changed. The
    // press is a run of its own, or one frame of the caller's run.
    bool press_move(move_direction direction, const lamp_grid& grid, const frame_target& target);
    bool press_move(move_direction direction, const lamp_grid& grid, capture_run& run);
    // `count` presses as frames of one run. `go_on(made)` is asked before
    // each press (for progress); false stops there, keeping what was made.
    // Returns the presses made.
    int press_moves(move_direction direction, const lamp_grid& grid, capture_run& run, int count,
                    const std::function<bool(int made)>& go_on = {});
    const effect_canvas& picture() const { return picture_; }
    void restart_picture() { picture_ = {}; }

    void save(const std::filesystem::path& file) const;
    // Replaces the sequence; on a malformed file the sequence is unchanged.
    void load(const std::filesystem::path& file);

  private:
    int level_ = kDefaultRampLevel;
    bool mixed_ = false;
    colour_ramps ramps_;
    colour_sequence sequence_;
    effect_canvas picture_;
};

}  // namespace pixora
