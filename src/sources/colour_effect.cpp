/*
 * Holds the colour-effect window's state: level and mix with the ramps built from them, the colour
 * sequence, and the picture the move keys shift. A press takes the sequence's next colour through
 * move_colours inside a capture_run and moves the cursor on only after that returns.
 */
#include "sources/colour_effect.h"

#include <optional>
#include <string>

#include "sources/colour_sequence_file.h"
#include "sources/source_error.h"

namespace pixora {

colour_effect::colour_effect() : ramps_(build_ramps(level_, mixed_)) {}

// Built first, so an unknown level throws with the old level and its ramps kept.
void colour_effect::set_level(int level_count) {
    ramps_ = build_ramps(level_count, mixed_);
    level_ = level_count;
}

void colour_effect::set_mixed(bool mixed) {
    ramps_ = build_ramps(level_, mixed);
    mixed_ = mixed;
}

void colour_effect::append_slot(int slot, bool reversed) {
    if (slot < 0 || slot >= kRampSlots) {
        throw source_error("There is no colour ramp " + std::to_string(slot + 1));
    }
    sequence_.append_ramp(ramps_[std::size_t(slot)], reversed);
}

void colour_effect::append_gradient(color_list_class start, color_list_class end) {
    sequence_.append_gradient(start, end, step());
}

bool colour_effect::press_move(move_direction direction, const lamp_grid& grid, capture_run& run) {
    const std::optional<color_list_class> colour = sequence_.next_colour();
    if (!colour) {
        return false;
    }
    // An empty picture, as restart_picture leaves it, or one of another size starts again from the
    // lamps' colours.
    if (picture_.rows != grid.rows() || picture_.cols != grid.cols() || picture_.cells.empty()) {
        picture_ = effect_canvas::of(grid);
    }
    move_colours(picture_, *colour, direction, run);
    // Skipped when move_colours throws, so the cursor stays on that colour.
    sequence_.advance();
    return true;
}

int colour_effect::press_moves(move_direction direction, const lamp_grid& grid, capture_run& run,
                               int count, const std::function<bool(int made)>& go_on) {
    int made = 0;
    // go_on is asked only while fewer than count presses are made; a press that finds no colour
    // also ends the loop.
    while (made < count && (!go_on || go_on(made)) && press_move(direction, grid, run)) {
        ++made;
    }
    return made;
}

bool colour_effect::press_move(move_direction direction, const lamp_grid& grid,
                               const frame_target& target) {
    // Returns before a run exists, so no file is opened and the frame undo is kept.
    if (sequence_.empty()) {
        return false;
    }
    capture_run run(target);
    const bool pressed = press_move(direction, grid, run);
    run.finish();
    return pressed;
}

void colour_effect::save(const std::filesystem::path& file) const {
    save_colour_sequence(file, sequence_.colours());
}

void colour_effect::load(const std::filesystem::path& file) {
    sequence_.assign(load_colour_sequence(file));
}

}  // namespace pixora
