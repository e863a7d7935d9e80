// The numbered undo state files of a run (see grid_delta.h for what a state
// holds), compressed: a whole-layout edit repeats the same change a million
// times, so its state shrinks from megabytes to kilobytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>
#include <vector>

namespace pixora {

// Writes `delta` to `file`, not synced: a state is a file of this run only.
void write_undo_state(const std::filesystem::path& file, std::span<const std::uint8_t> delta);
// The state in `file` of a grid of `cells` cells; a file that is not one
// throws io_error (which the callers report as a damaged or lost state).
std::vector<std::uint8_t> read_undo_state(const std::filesystem::path& file, std::size_t cells);

}  // namespace pixora
