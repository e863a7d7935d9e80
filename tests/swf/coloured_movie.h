// A movie whose frame k fills the whole stage with colours[k]: the capture
// tests tell every stored frame's movie frame by its colour.
#pragma once

#include <cstdint>
#include <vector>

#include "swf/swf_writer.h"

namespace pixora::swf_test {

inline bytes coloured_frames_movie(const std::vector<color>& colours, int width_px, int height_px) {
    movie_builder m(width_px, height_px);
    for (std::size_t k = 0; k < colours.size(); ++k) {
        shape_builder s;
        s.rect(0, 0, width_px * 20, height_px * 20, s.add_fill(solid(colours[k])));
        const auto id = static_cast<std::uint16_t>(k + 1);
        m.add(define_shape(id, s, 3, width_px * 20, height_px * 20));
        if (k > 0) {
            m.add(remove_object2(1));
        }
        place p;
        p.character = id;
        p.matrix = mat{};
        m.add(place_object2(p));
        m.frame();
    }
    return m.build();
}

}  // namespace pixora::swf_test
