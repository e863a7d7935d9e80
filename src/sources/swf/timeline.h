// A timeline (the movie's or a sprite's) as parsed from its control tags:
// for every frame the display-list changes and the few frame actions the
// player honours (stop, play and jumps to constant frames). Nothing else of
// ActionScript is kept, let alone run.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <unordered_map>
#include <variant>
#include <vector>

#include "sources/swf/swf_file.h"
#include "sources/swf/swf_types.h"

namespace pixora {

enum class blend_mode : std::uint8_t {
    normal = 1,
    layer,
    multiply,
    screen,
    lighten,
    darken,
    difference,
    add,
    subtract,
    invert,
    alpha,
    erase,
    overlay,
    hardlight,
};

struct filter_def {
    enum class kind : std::uint8_t { blur, glow, drop_shadow };
    kind type = kind::blur;
    rgba color;
    double blur_x = 0;  // pixels
    double blur_y = 0;
    double angle = 0;  // radians
    double distance = 0;
    double strength = 1;
    int passes = 1;
    bool inner = false;
    bool knockout = false;
};

struct place_command {
    std::uint16_t depth = 0;
    bool move = false;  // modifies (or with a character, replaces) what is at depth
    std::optional<std::uint16_t> character;
    std::optional<swf_matrix> matrix;
    std::optional<color_transform> cxform;
    std::optional<std::uint16_t> ratio;
    std::optional<std::uint16_t> clip_depth;
    std::optional<blend_mode> blend;
    std::optional<std::vector<filter_def>> filters;
    std::optional<bool> visible;
};

struct remove_command {
    std::uint16_t depth = 0;
};

using display_command = std::variant<place_command, remove_command>;

struct frame_action {
    enum class kind : std::uint8_t { play, stop, goto_frame, goto_label, next_frame, prev_frame };
    kind type = kind::stop;
    std::size_t frame = 0;
    std::string label;
};

struct frame_def {
    std::vector<display_command> commands;
    std::vector<frame_action> actions;
};

struct timeline_def {
    std::vector<frame_def> frames;  // one per ShowFrame
    std::size_t frame_count = 1;    // as declared; frames past `frames` change nothing
    std::unordered_map<std::string, std::size_t> labels;

    const frame_def* frame(std::size_t i) const { return i < frames.size() ? &frames[i] : nullptr; }
};

// Collects control tags into frames. `ignore_actions` is set for
// ActionScript 3 movies, whose DoAction tags do not run.
class timeline_builder {
  public:
    explicit timeline_builder(bool ignore_actions) : ignore_actions_(ignore_actions) {}

    // Returns false when the tag is not a control tag.
    bool add(const swf_tag& tag);
    void set_ignore_actions(bool v) { ignore_actions_ = v; }
    // Whether a frame or a display change has been read.
    bool has_content() const { return !tl_.frames.empty() || !current_.commands.empty(); }
    timeline_def finish(std::size_t declared_frames);

  private:
    bool ignore_actions_;
    timeline_def tl_;
    frame_def current_;
};

// `tag_version` is 1, 2 or 3 for PlaceObject, PlaceObject2, PlaceObject3.
// Clip actions, the one part that depends on the SWF version, are not read.
place_command read_place_object(std::span<const std::uint8_t> data, int tag_version);
std::vector<frame_action> read_actions(std::span<const std::uint8_t> data);

}  // namespace pixora
