/*
 * Stores a copy of a canvas geometry; set_left_top replaces only the scroll, converting the
 * integer point to float.
 */
#include "layout/tp_data.h"

#include "layout/geometry.h"

namespace pixora {

void TP_data::set_canvas(const z_canvas_class& canvas) {
    p_zcanvas = canvas;
    update_drawn_size(p_zcanvas);
}

void TP_data::set_left_top(point_i p) {
    p_zcanvas.left_top = {static_cast<float>(p.x), static_cast<float>(p.y)};
}

}  // namespace pixora
