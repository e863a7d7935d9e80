/*
 * Parses a timeline's control tags into frames. timeline_builder::add dispatches each tag: place
 * and remove commands and frame actions go onto the frame being built, and ShowFrame closes that
 * frame into the list. All three PlaceObject versions go through read_place_object, which reads
 * each field only when its flag bit is set and in the order the flags lay out; filters, blend mode
 * and visibility exist only in version 3. DoAction bytecode is scanned by read_actions, which
 * keeps six simple actions and drops the rest. finish comes last: it keeps a trailing frame that
 * has content and settles the frame count.
 */
#include "sources/swf/timeline.h"

#include <algorithm>

#include "sources/swf/swf_limits.h"
#include "sources/swf/swf_reader.h"
#include "sources/swf/swf_tags.h"

namespace pixora {

namespace {

// Clamped to 0..swf_limits::max_blur_pixels, so a negative or huge stored value never reaches the
// renderer.
double blur_amount(swf_reader& r) {
    return std::clamp(r.fixed(), 0.0, swf_limits::max_blur_pixels);
}

// The flag byte shared by drop shadow and glow: inner, knockout, composite
// source, then five bits of passes.
void read_shadow_flags(swf_reader& r, filter_def& f) {
    const std::uint8_t flags = r.u8();
    f.inner = (flags & 0x80) != 0;
    f.knockout = (flags & 0x40) != 0;
    // The composite-source bit 0x20 is read but not kept. Passes are the low five bits, 0..31;
    // e.g. flags 0xA3 give inner true, knockout false, passes 3.
    f.passes = flags & 0x1f;
}

// Drop shadow (with angle and distance) and glow share one layout.
filter_def read_shadow(swf_reader& r, filter_def::kind type) {
    filter_def f;
    f.type = type;
    f.color = read_rgba(r);
    f.blur_x = blur_amount(r);
    f.blur_y = blur_amount(r);
    // Only the drop shadow has angle and distance between the blurs and the strength; a glow goes
    // straight on to the strength.
    if (type == filter_def::kind::drop_shadow) {
        f.angle = r.fixed();
        f.distance = std::clamp(r.fixed(), -4096.0, 4096.0);
    }
    // Strength is an 8.8 fixed value, unlike the 16.16 fields before it.
    f.strength = r.fixed8();
    read_shadow_flags(r, f);
    return f;
}

// Filters the renderer does not draw are read past and dropped.
std::optional<filter_def> read_filter(swf_reader& r) {
    // Filters are packed back to back, so every branch must consume exactly its filter's bytes; a
    // wrong skip would misread every filter after it.
    switch (const std::uint8_t id = r.u8()) {
        case 0:
            return read_shadow(r, filter_def::kind::drop_shadow);
        case 1: {
            filter_def f;
            f.blur_x = blur_amount(r);
            f.blur_y = blur_amount(r);
            // Blur passes sit in the top five bits of the last byte; e.g. 0x08 gives 1 pass. The
            // type stays at its default, kind::blur.
            f.passes = r.u8() >> 3;
            return f;
        }
        case 2:
            return read_shadow(r, filter_def::kind::glow);
        case 3:  // bevel
            r.skip(27);
            return std::nullopt;
        case 4:  // gradient glow
        case 7:  // gradient bevel
            // A count byte, then five bytes per counted entry and 19 more; e.g. a count of 2 skips
            // 29 bytes.
            r.skip(std::size_t{r.u8()} * 5 + 19);
            return std::nullopt;
        case 5: {  // convolution
            // Two size bytes multiplied give the cell count; e.g. 3 and 3 skip 8 + 36 + 5 = 49
            // bytes.
            const std::size_t cells = std::size_t{r.u8()} * r.u8();
            r.skip(8 + cells * 4 + 5);
            return std::nullopt;
        }
        case 6:  // colour matrix
            r.skip(80);
            return std::nullopt;
        default:
            // An unknown id has no known length, so nothing after it could be read and it goes to
            // r.fail instead.
            r.fail("unknown filter type " + std::to_string(id));
    }
}

std::vector<filter_def> read_filters(swf_reader& r) {
    std::vector<filter_def> out;
    const unsigned n = r.u8();
    // All n filters are read even past the cap, so the reader ends after the list; only the first
    // swf_limits::max_filters drawn ones are kept.
    for (unsigned i = 0; i < n; ++i) {
        auto f = read_filter(r);
        if (f && out.size() < swf_limits::max_filters) {
            out.push_back(*f);
        }
    }
    return out;
}

blend_mode blend_of(std::uint8_t v) {
    // Values 2..14 map onto layer..hardlight; 0, 1 and anything above 14 become normal.
    return v >= 2 && v <= 14 ? static_cast<blend_mode>(v) : blend_mode::normal;
}

place_command read_place_object1(swf_reader& r) {
    place_command p;
    p.character = r.u16();
    p.depth = r.u16();
    p.matrix = read_matrix(r);
    // PlaceObject's colour transform is there only when bytes remain after the matrix, and it has
    // no alpha.
    if (!r.at_end()) {
        p.cxform = read_cxform(r, false);
    }
    return p;
}

// PlaceObject3's extras after the clip depth: filters, blend mode, bitmap
// caching and visibility. Files that set a flag but end early are common
// enough to be tolerated.
void read_place3_extras(swf_reader& r, place_command& p, std::uint8_t flags2) {
    if ((flags2 & 0x01) != 0) {
        p.filters = read_filters(r);
    }
    if ((flags2 & 0x02) != 0) {
        p.blend = blend_of(r.u8());
    }
    // The bitmap-caching byte is read and discarded; unlike filters and blend, this and visibility
    // are skipped when the data ends early.
    if ((flags2 & 0x04) != 0 && !r.at_end()) {
        r.u8();
    }
    if ((flags2 & 0x20) != 0 && !r.at_end()) {
        p.visible = r.u8() != 0;
    }
}

}  // namespace

place_command read_place_object(std::span<const std::uint8_t> data, int tag_version) {
    swf_reader r(data, tag_version == 1 ? "PlaceObject"
                                        : (tag_version == 2 ? "PlaceObject2" : "PlaceObject3"));
    // Version 1 has a fixed layout. Version 2 has no second flag byte, so flags2 is 0 and every
    // version-3 field is skipped.
    if (tag_version == 1) {
        return read_place_object1(r);
    }
    const std::uint8_t flags = r.u8();
    const std::uint8_t flags2 = tag_version == 3 ? r.u8() : 0;
    place_command p;
    p.move = (flags & 0x01) != 0;
    p.depth = r.u16();
    const bool has_character = (flags & 0x02) != 0;
    // A class name comes with its own flag, or stands in for the character
    // of an image placement. Flash writes HasImage together with a character
    // id and no name, so an image flag alone never means a name.
    if ((flags2 & 0x08) != 0 || ((flags2 & 0x10) != 0 && !has_character)) {
        r.string();  // class name
    }
    // Without a character a non-move placement carries no id; the character stays empty.
    if (has_character) {
        p.character = r.u16();
    }
    if ((flags & 0x04) != 0) {
        p.matrix = read_matrix(r);
    }
    if ((flags & 0x08) != 0) {
        // Versions 2 and 3 store the colour transform with alpha.
        p.cxform = read_cxform(r, true);
    }
    if ((flags & 0x10) != 0) {
        p.ratio = r.u16();
    }
    if ((flags & 0x20) != 0) {
        r.string();  // instance name
    }
    if ((flags & 0x40) != 0) {
        p.clip_depth = r.u16();
    }
    // Clip actions (flag 0x80) are not read; any bytes left over stay unread.
    read_place3_extras(r, p, flags2);
    return p;
}

// Walks action records until the data ends or a zero code. Codes of 0x80 and above carry a 16-bit
// length and that many payload bytes; lower codes have none.
std::vector<frame_action> read_actions(std::span<const std::uint8_t> data) {
    swf_reader r(data, "DoAction");
    std::vector<frame_action> out;
    bool other_target = false;  // actions after SetTarget "x" belong to another clip
    while (!r.at_end()) {
        const std::uint8_t code = r.u8();
        if (code == 0) {
            break;
        }
        // The payload gets its own reader over exactly the record's bytes, so whatever a case
        // leaves unread is still skipped.
        swf_reader payload(code >= 0x80 ? r.bytes(r.u16()) : std::span<const std::uint8_t>{},
                           "action");
        using k = frame_action::kind;
        if (code == 0x8b) {
            // A SetTarget with a non-empty name starts skipping; an empty name, or no payload,
            // returns to this clip.
            other_target = !payload.at_end() && !payload.string().empty();
            continue;
        }
        if (other_target) {
            continue;
        }
        switch (code) {
            case 0x04:
                out.push_back({k::next_frame, 0, {}});
                break;
            case 0x05:
                out.push_back({k::prev_frame, 0, {}});
                break;
            case 0x06:
                out.push_back({k::play, 0, {}});
                break;
            case 0x07:
                out.push_back({k::stop, 0, {}});
                break;
            case 0x81:
                // The target frame is taken as the stored 16-bit number, unchanged.
                out.push_back({k::goto_frame, payload.u16(), {}});
                break;
            case 0x8c:
                out.push_back({k::goto_label, 0, payload.string()});
                break;
            default:
                break;  // everything else is ignored, never run
        }
    }
    return out;
}

bool timeline_builder::add(const swf_tag& tag) {
    switch (static_cast<swf_tag_code>(tag.code)) {
        case swf_tag_code::show_frame:
            // The finished frame is moved into the list and current_ reset, so the next tag starts
            // an empty frame.
            tl_.frames.push_back(std::move(current_));
            current_ = frame_def{};
            return true;
        case swf_tag_code::place_object:
            current_.commands.emplace_back(read_place_object(tag.data, 1));
            return true;
        case swf_tag_code::place_object2:
            current_.commands.emplace_back(read_place_object(tag.data, 2));
            return true;
        case swf_tag_code::place_object3:
            current_.commands.emplace_back(read_place_object(tag.data, 3));
            return true;
        case swf_tag_code::remove_object: {
            swf_reader r(tag.data, "RemoveObject");
            // RemoveObject stores a character id before the depth; only the depth is kept.
            r.u16();
            current_.commands.emplace_back(remove_command{r.u16()});
            return true;
        }
        case swf_tag_code::remove_object2: {
            swf_reader r(tag.data, "RemoveObject2");
            current_.commands.emplace_back(remove_command{r.u16()});
            return true;
        }
        case swf_tag_code::do_action:
            if (!ignore_actions_) {
                auto actions = read_actions(tag.data);
                // Actions of several DoAction tags in one frame are joined in tag order.
                current_.actions.insert(current_.actions.end(), actions.begin(), actions.end());
            }
            return true;
        case swf_tag_code::frame_label: {
            swf_reader r(tag.data, "FrameLabel");
            // A label names the frame being built, whose index is the count of frames closed so
            // far. emplace keeps the first of duplicate labels.
            tl_.labels.emplace(r.string(), tl_.frames.size());
            return true;
        }
        default:
            return false;
    }
}

timeline_def timeline_builder::finish(std::size_t declared_frames) {
    // A trailing frame without ShowFrame is kept only when it has commands or actions.
    if (!current_.commands.empty() || !current_.actions.empty()) {
        tl_.frames.push_back(std::move(current_));
        current_ = frame_def{};
    }
    tl_.frame_count =
        declared_frames > 0 ? declared_frames : std::max<std::size_t>(tl_.frames.size(), 1);
    return std::move(tl_);
}

}  // namespace pixora
