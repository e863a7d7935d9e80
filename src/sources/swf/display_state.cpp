/*
 * Runs SWF timelines into display lists. start builds the root's frame 0. Each step advances the
 * root one frame, applies that frame's place and remove commands, and then advances the nested
 * sprites not created in this step. Playing sprites loop on their own frame counters and run a
 * frame's actions after jumping to it; backward jumps rebuild the list from frame 0, reusing
 * sprites kept at the same depth. A step_context shared through one step counts live objects and
 * stamps new objects with the step's frame, so runaway nesting throws.
 */
#include "sources/swf/display_state.h"

#include <algorithm>
#include <string>

#include "sources/swf/swf_error.h"
#include "sources/swf/swf_limits.h"

namespace pixora {

// Deep copy: a nested sprite's timeline is copied rather than shared, so the two copies advance
// independently.
display_object::display_object(const display_object& o)
    : character_id(o.character_id),
      def(o.def),
      matrix(o.matrix),
      cxform(o.cxform),
      ratio(o.ratio),
      clip_depth(o.clip_depth),
      blend(o.blend),
      filters(o.filters),
      visible(o.visible),
      born(o.born),
      sprite(o.sprite ? std::make_unique<timeline_state>(*o.sprite) : nullptr) {}

display_object& display_object::operator=(const display_object& o) {
    if (this != &o) {
        // Copying first and then move-assigning means *this is only changed once the copy has
        // succeeded.
        display_object copy(o);
        *this = std::move(copy);
    }
    return *this;
}

display_object::~display_object() = default;

std::size_t count_objects(const timeline_state& s) {
    std::size_t n = 0;
    for (const auto& [depth, o] : s.objects) {
        n += 1 + (o.sprite ? count_objects(*o.sprite) : 0);
    }
    return n;
}

namespace {

std::size_t tree_size(const display_object& o) {
    return 1 + (o.sprite ? count_objects(*o.sprite) : 0);
}

void apply_fields(display_object& o, const place_command& p) {
    if (p.matrix) {
        o.matrix = *p.matrix;
    }
    if (p.cxform) {
        o.cxform = *p.cxform;
    }
    if (p.ratio) {
        o.ratio = *p.ratio;
    }
    if (p.clip_depth) {
        o.clip_depth = *p.clip_depth;
    }
    if (p.blend) {
        o.blend = *p.blend;
    }
    if (p.filters) {
        o.filters = *p.filters;
    }
    if (p.visible) {
        o.visible = *p.visible;
    }
}

}  // namespace

// Keeps the number of live objects known during one root step, so that a
// movie whose sprites place each other without end stops with an error
// instead of eating all memory.
struct timeline_runner::step_context {
    std::size_t live = 0;
    std::size_t tick = 0;  // the root frame being built

    // The check comes after adding, so the object that pushes live past max_instances is the one
    // that throws.
    void created(std::size_t n) {
        live += n;
        if (live > swf_limits::max_instances) {
            throw swf_error("SWF: the movie shows more than " +
                            std::to_string(swf_limits::max_instances) +
                            " objects at once (sprites placing each other without end?)");
        }
    }
    void removed(std::size_t n) { live -= std::min(n, live); }
};

timeline_state timeline_runner::start() const {
    timeline_state root;
    root.def = &movie_.root();
    root.playing = false;  // the player moves the root itself
    step_context ctx;
    apply_frame(root, 0, 0, ctx, nullptr);
    return root;
}

void timeline_runner::step(timeline_state& root) const {
    // live starts at the current tree size, and tick is the frame about to be built; born is
    // compared against this tick.
    step_context ctx{count_objects(root), root.frame + 1};
    root.frame += 1;
    apply_frame(root, root.frame, 0, ctx, nullptr);
    // Root commands run before the children advance, so sprites this frame just placed are skipped
    // by their born tick.
    advance_children(root, 0, ctx);
}

void timeline_runner::apply_frame(timeline_state& s, std::size_t frame, int level,
                                  step_context& ctx, reuse_pool* reuse) const {
    const frame_def* f = s.def->frame(frame);
    if (f == nullptr) {
        return;
    }
    for (const auto& cmd : f->commands) {
        if (const auto* p = std::get_if<place_command>(&cmd)) {
            place(s, *p, level, ctx, reuse);
        } else {
            remove(s, std::get<remove_command>(cmd).depth, ctx);
        }
    }
}

void timeline_runner::remove(timeline_state& s, std::uint16_t depth, step_context& ctx) const {
    const auto it = s.objects.find(depth);
    if (it != s.objects.end()) {
        // The whole subtree leaves the count, since count_objects included all of it.
        ctx.removed(tree_size(it->second));
        s.objects.erase(it);
    }
}

// Modify, replace or place, as PlaceObject2's move and character flags say.
// A character the dictionary lacks (or a font) places nothing.
void timeline_runner::place(timeline_state& s, const place_command& p, int level, step_context& ctx,
                            reuse_pool* reuse) const {
    const auto it = s.objects.find(p.depth);
    const bool exists = it != s.objects.end();
    // Without a character only a move changes anything, and at an empty depth even a move does
    // nothing.
    if (!p.character) {
        if (p.move && exists) {
            apply_fields(it->second, p);
        }
        return;
    }
    // With the same character, the fields are modified in place and the sprite keeps its own
    // timeline state.
    if (p.move && exists && it->second.character_id == *p.character) {
        apply_fields(it->second, p);
        return;
    }
    display_object o;
    if (p.move && exists) {
        o.matrix = it->second.matrix;  // a replacement keeps the old placement
        o.cxform = it->second.cxform;
        o.ratio = it->second.ratio;
        o.clip_depth = it->second.clip_depth;
        o.blend = it->second.blend;
        o.filters = it->second.filters;
        o.visible = it->second.visible;
    }
    // If the character cannot be placed, the old object stays untouched.
    if (!instantiate(o, *p.character, p.depth, level, ctx, reuse)) {
        return;
    }
    // The old object is removed only after instantiate succeeds; the removal also takes the old
    // tree out of the live count.
    if (exists) {
        remove(s, p.depth, ctx);
    }
    apply_fields(o, p);
    s.objects.insert_or_assign(p.depth, std::move(o));
}

bool timeline_runner::instantiate(display_object& o, std::uint16_t id, std::uint16_t depth,
                                  int level, step_context& ctx, reuse_pool* reuse) const {
    const character* c = movie_.find(id);
    if (c == nullptr || std::holds_alternative<font_def>(*c)) {
        return false;
    }
    o.character_id = id;
    o.def = c;
    o.born = ctx.tick;
    // The object is counted before its sprite is built, so its children add onto that count.
    ctx.created(1);
    const auto* sprite = std::get_if<sprite_def>(c);
    if (sprite == nullptr) {
        return true;
    }
    if (reuse != nullptr) {
        const auto old = reuse->find(depth);
        // A sprite is reused only for the same character at the same depth. It keeps its frame,
        // birth tick and children, and these are added back to the count that jump removed.
        if (old != reuse->end() && old->second.character_id == id && old->second.sprite) {
            o.sprite = std::move(old->second.sprite);
            o.born = old->second.born;
            ctx.created(count_objects(*o.sprite));
            reuse->erase(old);
            return true;
        }
    }
    // Beyond max_nesting the sprite gets no timeline, which stops sprites that place each other
    // from recursing further.
    if (level + 1 > swf_limits::max_nesting) {
        return true;  // nested too deep (likely recursive): shown empty
    }
    o.sprite = std::make_unique<timeline_state>();
    o.sprite->def = &sprite->timeline;
    // A new sprite applies frame 0 and runs its actions immediately, with no reuse pool.
    apply_frame(*o.sprite, 0, level + 1, ctx, nullptr);
    run_actions(*o.sprite, level + 1, ctx);
    return true;
}

void timeline_runner::advance_children(timeline_state& s, int level, step_context& ctx) const {
    for (auto& [depth, o] : s.objects) {
        // Objects born this tick have already shown frame 0, so they are not advanced until the
        // next step.
        if (o.sprite && o.born != ctx.tick) {
            advance_sprite(*o.sprite, level + 1, ctx);
        }
    }
}

void timeline_runner::advance_sprite(timeline_state& s, int level, step_context& ctx) const {
    bool entered = false;
    if (s.playing && s.def->frame_count > 1) {
        // The frame wraps to 0 after the last one, so 3 frames go 0, 1, 2, 0.
        const std::size_t next = s.frame + 1 >= s.def->frame_count ? 0 : s.frame + 1;
        entered = jump(s, next, level, ctx);
    }
    // The children advance before this sprite's entered-frame actions run.
    advance_children(s, level, ctx);
    if (entered) {
        run_actions(s, level, ctx);
    }
}

// Going forward applies the frames in between; going back rebuilds the
// list from frame 0, keeping the sprites that stay at their depths.
bool timeline_runner::jump(timeline_state& s, std::size_t target, int level,
                           step_context& ctx) const {
    // A target beyond the end is clamped to the last frame. A jump to the current frame does
    // nothing and reports no entry.
    target = std::min(target, s.def->frame_count - 1);
    if (target == s.frame) {
        return false;
    }
    if (target > s.frame) {
        for (std::size_t f = s.frame + 1; f <= target; ++f) {
            apply_frame(s, f, level, ctx, nullptr);
        }
    } else {
        // The old list is moved into a pool and its objects leave the live count. Replaying frames
        // 0..target may take matching sprites back, and whatever stays in the pool is destroyed
        // with it.
        reuse_pool old = std::move(s.objects);
        s.objects.clear();
        for (const auto& [depth, o] : old) {
            ctx.removed(tree_size(o));
        }
        for (std::size_t f = 0; f <= target; ++f) {
            apply_frame(s, f, level, ctx, &old);
        }
    }
    s.frame = target;
    return true;
}

// Actions of a frame reached by a jump run after the current list, as the
// player queues them; a chain of jumps is cut short after a few.
void timeline_runner::run_actions(timeline_state& s, int level, step_context& ctx) const {
    using k = frame_action::kind;
    std::size_t frame = s.frame;
    bool pending = true;
    // There are at most max_goto_chain + 1 rounds, and each round runs the actions of the frame
    // the last jump reached.
    for (int chain = 0; pending && chain <= swf_limits::max_goto_chain; ++chain) {
        const frame_def* f = s.def->frame(frame);
        pending = false;
        if (f == nullptr) {
            break;
        }
        for (const auto& a : f->actions) {
            // The target defaults to the current frame, so an unknown label means no jump.
            std::size_t target = s.frame;
            switch (a.type) {
                case k::play:
                    s.playing = true;
                    continue;
                case k::stop:
                    s.playing = false;
                    continue;
                case k::goto_frame:
                    target = a.frame;
                    break;
                case k::goto_label: {
                    const auto it = s.def->labels.find(a.label);
                    target = it != s.def->labels.end() ? it->second : s.frame;
                    break;
                }
                case k::next_frame:
                    target = s.frame + 1;
                    break;
                case k::prev_frame:
                    target = s.frame > 0 ? s.frame - 1 : 0;
                    break;
            }
            s.playing = false;  // a jump stops; a Play after it starts again
            // The remaining actions of this frame still run, and the actions of the frame reached
            // run in the next round.
            if (jump(s, target, level, ctx)) {
                frame = s.frame;
                pending = true;
            }
        }
    }
}

}  // namespace pixora
