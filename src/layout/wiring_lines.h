// The wiring lines of the design canvas: a segment from every lamp to the
// next lamp of its port. Segments are kept by the cell of their first lamp,
// so a redraw at a normal zoom visits only the cells near the view; they are
// gathered again only when a controller or the grid's size changes.
#pragma once

#include <cstdint>
#include <vector>

#include "layout/bitmap_view.h"
#include "layout/lamp_grid.h"
#include "layout/renumber.h"

namespace pixora {

class wiring_lines {
  public:
    // A segment touching a selected lamp is drawn white when both hints are
    // -1, else left out. The grid must be placed for its canvas.
    void draw(const lamp_grid& grid, const controller_list& controllers, const bitmap_view& bmp,
              int hint_a, int hint_b);

  private:
    struct segment {
        std::int32_t from = -1;  // cell indices, row-major
        std::int32_t to = -1;
        std::int32_t order = 0;  // place in port order, which sets what overdraws what
        argb colour = 0;
        bool selected = false;
    };
    void gather(const lamp_grid& grid, const controller_list& controllers);
    void add(const lamp_grid& grid, const z_back_array_class& a, const z_back_array_class& b);
    // The segments that may show in the view, in port order.
    void collect_visible(const lamp_grid& grid);
    std::vector<std::uint64_t> key_of(const lamp_grid& grid,
                                      const controller_list& controllers) const;

    std::vector<std::uint64_t> key_;
    bool gathered_ = false;
    std::int32_t gathered_count_ = 0;
    // The segments between neighbouring cells, and for each cell the index
    // of the one starting there (-1: none); four bytes a cell keep a huge,
    // sparsely wired grid cheap.
    std::vector<segment> near_;
    std::vector<std::int32_t> near_at_;
    // Every other segment: longer ones, which may cross the view from afar,
    // and second segments from one cell.
    std::vector<segment> others_;
    std::vector<const segment*> visible_;  // reused by every redraw
};

}  // namespace pixora
