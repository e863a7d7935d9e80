// One movie that uses most of what the reader understands, as a base for
// corruption and truncation tests and the fuzz corpus.
#pragma once

#include "swf/swf_definition_writer.h"
#include "swf/swf_writer.h"

namespace pixora::swf_test {

// Characters 1-8: a focal-gradient shape with a stroke and an open curve,
// a lossless bitmap and a shape filled with it, a morph, a font, a text, a
// two-frame sprite with a frame action and an HTML text field in a border.
inline void add_rich_definitions(movie_builder& m) {
    shape_builder s(4);
    const auto g = s.add_fill(
        gradient(0x13, scale_translate(0.05, 0.05, 400, 300),
                 {{0, {255, 0, 0}}, {128, {0, 255, 0, 128}}, {255, {0, 0, 255}}}, 1, 1, 0.5));
    const auto l = s.add_line({40, {255, 255, 255}});
    s.rect(0, 0, 800, 600, g, {}, l);
    s.style(std::pair{100, 100}).curve_to(100, 100, 100, -100);
    m.add(define_shape(1, s, 4, 800, 600));
    m.add(define_lossless(7, 2, 5, 2, 1, {255, 255, 0, 0, 128, 0, 0, 128}));
    shape_builder b;
    b.rect(0, 0, 400, 300, b.add_fill(bitmap_fill(7, scale_translate(200, 300, 0, 0), 0x40)));
    m.add(define_shape(2, b));
    shape_builder ms;
    ms.rect(0, 0, 200, 200, 1u);
    shape_builder me;
    me.style(std::pair{300, 100}).line_to(200, 0).line_to(0, 200).line_to(-200, 0).line_to(0, -200);
    m.add(define_morph(3, {{{255, 0, 0}, {0, 0, 255}}}, ms, me));
    shape_builder glyph;
    glyph.rect(0, -1024, 1024, 1024, 1u);
    m.add(define_font(4, {glyph}));
    m.add(define_text(5, {}, {{4, {0, 255, 0}, 20, 500, 200, {{0, 300}, {0, 300}}}}));
    place inner;
    inner.character = 2;
    inner.matrix = mat{};
    place moved;
    moved.depth = 1;
    moved.move = true;
    moved.matrix = translate(100, 50);
    m.add(define_sprite(6, 2,
                        {place_object2(inner), do_action({act_play()}), show_frame(),
                         place_object2(moved), show_frame()}));
    edit_text field;
    field.font = 4;
    field.text_color = color{255, 255, 0};
    field.align = 2;
    field.word_wrap = true;
    field.multiline = true;
    field.border = true;
    field.html = true;
    field.use_outlines = true;
    field.text = "<p align='left'><font size='+2' color='#FF00FF'>a &amp; b<br>c</font></p>";
    m.add(define_edit_text(8, field));
}

inline place placed(std::uint16_t id, std::uint16_t depth, mat matrix = {}) {
    place p;
    p.character = id;
    p.depth = depth;
    p.matrix = matrix;
    return p;
}

// Frame 0 places everything: the shape as a mask over the sprite (with a
// blend mode and a blur), the morph with a colour transform, the text.
// Frame 1 changes the morph's ratio, frame 2 removes the text.
inline bytes rich_movie(char compression = 'F') {
    movie_builder m(40, 30);
    m.add(set_background({10, 20, 30}));
    add_rich_definitions(m);
    place mask = placed(1, 1);
    mask.clip_depth = 3;
    m.add(place_object2(mask));
    place sprite = placed(6, 2, scale_translate(0.5, 0.5, 10, 10));
    sprite.blend = 3;
    bit_writer blur;
    blur.u8(1);
    blur.u8(1);
    blur.fixed(2);
    blur.fixed(2);
    blur.u8(1 << 3);
    sprite.filters = blur.data();
    m.add(place_object2(sprite));
    place morph = placed(3, 4);
    morph.ratio = 20000;
    morph.cx = cxform{};
    morph.cx->am = 200;
    m.add(place_object2(morph));
    m.add(place_object2(placed(5, 5))).add(place_object2(placed(8, 6))).frame();
    place ratio;
    ratio.depth = 4;
    ratio.move = true;
    ratio.ratio = 60000;
    m.add(place_object2(ratio)).add(frame_label("end")).frame();
    m.add(remove_object2(5)).frame();
    return m.build(compression);
}

}  // namespace pixora::swf_test
