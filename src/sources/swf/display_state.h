// The display list while a movie plays: what stands at every depth of the
// root timeline and, recursively, inside every placed sprite, with each
// sprite's own playhead. It is a plain value, so a frame's state can be
// copied and kept as a snapshot for random access.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "sources/swf/movie.h"

namespace pixora {

struct timeline_state;

struct display_object {
    std::uint16_t character_id = 0;
    const character* def = nullptr;  // owned by the movie
    swf_matrix matrix;
    color_transform cxform;
    std::uint16_t ratio = 0;
    std::uint16_t clip_depth = 0;
    blend_mode blend = blend_mode::normal;
    std::vector<filter_def> filters;
    bool visible = true;
    std::size_t born = 0;                    // root frame in which it was placed
    std::unique_ptr<timeline_state> sprite;  // sprites only

    display_object() = default;
    display_object(const display_object& o);
    display_object& operator=(const display_object& o);
    display_object(display_object&&) noexcept = default;
    display_object& operator=(display_object&&) noexcept = default;
    ~display_object();
};

struct timeline_state {
    const timeline_def* def = nullptr;
    std::size_t frame = 0;
    bool playing = true;
    std::map<std::uint16_t, display_object> objects;  // by depth, bottom first
};

// Objects in a state, counting the contents of sprites.
std::size_t count_objects(const timeline_state& s);

// Moves timelines of one movie forward. A sprite advances one frame per
// root frame from the frame after it was placed, looping at its end,
// unless a stop action holds it; its frame actions (stop, play, goto)
// run when it enters a frame.
class timeline_runner {
  public:
    explicit timeline_runner(const movie& m) : movie_(m) {}

    // The root timeline showing frame 0.
    timeline_state start() const;
    // Moves the root to its next frame. Throws swf_error when the movie
    // would show more than swf_limits::max_instances objects at once.
    void step(timeline_state& root) const;

  private:
    struct step_context;
    using reuse_pool = std::map<std::uint16_t, display_object>;

    void apply_frame(timeline_state& s, std::size_t frame, int level, step_context& ctx,
                     reuse_pool* reuse) const;
    void place(timeline_state& s, const place_command& p, int level, step_context& ctx,
               reuse_pool* reuse) const;
    void remove(timeline_state& s, std::uint16_t depth, step_context& ctx) const;
    bool instantiate(display_object& o, std::uint16_t id, std::uint16_t depth, int level,
                     step_context& ctx, reuse_pool* reuse) const;
    void advance_sprite(timeline_state& s, int level, step_context& ctx) const;
    void advance_children(timeline_state& s, int level, step_context& ctx) const;
    bool jump(timeline_state& s, std::size_t target, int level, step_context& ctx) const;
    void run_actions(timeline_state& s, int level, step_context& ctx) const;

    const movie& movie_;
};

}  // namespace pixora
