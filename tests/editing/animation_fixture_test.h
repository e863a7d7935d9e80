// A project of 6 rows x 8 columns with ten wired lamps, its animation preview
// on a 120 x 80 surface at zoom 1 (grid centred: cell (r, c) at
// (32 + 7c, 19 + 7r)), and frame files of recognisable frames.
#pragma once

#include <memory>

#include "editing/animation_preview.h"
#include "frames/frame_fixture.h"
#include "workspace_fixture.h"

namespace pixora::test {

class animation_fixture : public workspace_fixture {
  protected:
    static constexpr int kRows = 6;
    static constexpr int kCols = 8;
    std::unique_ptr<workspace> ws;
    std::unique_ptr<animation_preview> pv;
    owned_bitmap surface{120, 80, 0};
    const frame_grid shape{kRows, kCols};

    void SetUp() override {
        ws = std::make_unique<workspace>();
        ws->set_design_surface(400, 300);
        ASSERT_TRUE(create(*ws, request("anim", "QK-SD-1", 0, 512, kRows, kCols)).ok);
        wire(*ws, 10);
        pv = std::make_unique<animation_preview>(*ws);
        pv->set_surface(surface.view());
        pv->zoom_to(1);
    }

    // n frames in the file, counted in the RGB layer.
    void with_frames(std::int64_t n) {
        write_frames(ws->p_savepath(), shape, n);
        ws->counters() = {n, n, 0, n};
    }
    color_list_class frame_cell(std::int64_t k, int r, int c) const {
        const auto f = frame_of(shape, k);
        const std::size_t i = (static_cast<std::size_t>(r) * kCols + c) * 4;
        return {f[i], f[i + 1], f[i + 2], f[i + 3]};
    }
    // The centre of cell (r, c) on the preview surface.
    point_i centre(int r, int c) const {
        const auto g = ws->preview_surface().get_canvas();
        const double step = g.pitch() * g.suofang;
        return {static_cast<int>(g.left_top.x + c * step),
                static_cast<int>(g.left_top.y + r * step)};
    }
    argb pixel(point_i p) const { return surface.get(p.x, p.y); }
    static argb rgb(color_list_class c) { return make_argb(c.R, c.G, c.B); }
};

}  // namespace pixora::test
