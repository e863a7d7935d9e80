// Tag codes of the SWF tags this reader understands, and their names for
// error messages.
#pragma once

#include <cstdint>
#include <string>

namespace pixora {

enum class swf_tag_code : std::uint16_t {
    end = 0,
    show_frame = 1,
    define_shape = 2,
    place_object = 4,
    remove_object = 5,
    define_bits = 6,
    jpeg_tables = 8,
    set_background_color = 9,
    define_font = 10,
    define_text = 11,
    do_action = 12,
    define_bits_lossless = 20,
    define_bits_jpeg2 = 21,
    define_shape2 = 22,
    place_object2 = 26,
    remove_object2 = 28,
    define_shape3 = 32,
    define_text2 = 33,
    define_edit_text = 37,
    define_bits_jpeg3 = 35,
    define_bits_lossless2 = 36,
    define_sprite = 39,
    frame_label = 43,
    define_morph_shape = 46,
    define_font2 = 48,
    file_attributes = 69,
    place_object3 = 70,
    define_font3 = 75,
    define_shape4 = 83,
    define_morph_shape2 = 84,
    define_bits_jpeg4 = 90,
};

// "DefineShape3 (tag 32)", or "tag 77" for codes not in the list above.
std::string swf_tag_name(std::uint16_t code);

}  // namespace pixora
