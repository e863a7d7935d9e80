// Holder of one canvas geometry (the design canvas or the preview canvas).
#pragma once

#include "layout/records.h"

namespace pixora {

class TP_data {
  public:
    // Copies the whole record, then recomputes the drawn grid size.
    void set_canvas(const z_canvas_class& canvas);
    z_canvas_class get_canvas() const { return p_zcanvas; }
    void set_left_top(point_i p);
    void set_portnume(int n) { portmax = n; }
    int get_portnume() const { return portmax; }

  private:
    int portmax = 0;
    z_canvas_class p_zcanvas;
};

}  // namespace pixora
