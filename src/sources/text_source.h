// What the text source's windows do, without the windows: a line of text
// scrolls from right to left across the lamp grid, one pixel per tick; every
// tick the picture is reduced to the font and background colours per cell,
// shown, and - while capturing - stored as one frame.
#pragma once

#include <QImage>
#include <QString>
#include <cstdint>
#include <memory>
#include <vector>

#include "frames/capture_step.h"
#include "layout/records.h"
#include "sources/capture_run.h"
#include "sources/frame_target.h"
#include "sources/text_render.h"

namespace pixora {

// A picture pixel is "lit" (takes the font colour) when its red, green and
// blue are all at least this level.
inline constexpr int kLitLevel = 151;
inline constexpr int kTextTickMs = 30;
inline constexpr int kLowestTextTop = -20;

struct text_settings {
    QString text = QStringLiteral("Hello");
    text_style style;
    argb font_colour = make_argb(255, 255, 255);
    argb background = make_argb(0, 0, 0);
    int top = 0;  // vertical position, kLowestTextTop .. grid height
};

// The cell colours of one tick: font colour where the rendered pixel is lit,
// background elsewhere. Kept as a 3-byte B, G, R picture of the grid size so
// that storing it is the capture step's.
struct cell_picture {
    int w = 0;
    int h = 0;
    std::vector<std::uint8_t> bgr;
    picture_view view() const { return {bgr.data(), w, h, 3, std::ptrdiff_t(w) * 3}; }
    color_list_class at(int x, int y) const;
};

cell_picture choose_cell_colours(const QImage& rendered, argb font_colour, argb background);

// The cell records shown on the animation view: mode 0 the colour with W 0;
// mode 1 W = the grey level of a grey colour (a coloured cell stays dark);
// mode 2 and unknown modes all dark. h x w records of R, G, B, W.
std::vector<std::uint8_t> text_cells(const cell_picture& colours, int list_RGBWY_p);

struct text_tick {
    QImage word_bmp;                  // the rendered picture
    std::vector<std::uint8_t> cells;  // what the animation view shows
    bool stored = false;              // a frame went to the frame file
};

class text_source {
  public:
    // The preparation when the window is shown: pictures of grid_w x grid_h;
    // a capture still running ends; the scroll position stays where it was.
    void prepare(int grid_w, int grid_h);

    int grid_w() const { return w_; }
    int grid_h() const { return h_; }
    // Range of the vertical position slider.
    int top_min() const { return kLowestTextTop; }
    int top_max() const { return h_; }

    // "采集": every tick from now on is stored into the project of `target`,
    // as one run. Throws source_error without an open project.
    void start_capture(const frame_target& target);
    // "暂停": ends the run; what it stored is counted and committed.
    void pause_capture();
    bool capturing() const { return run_ != nullptr; }

    // Horizontal position of the text's left edge before the next tick.
    int left() const { return left_; }
    void set_left(int left) { left_ = left; }

    // One timer tick in channel mode `list_RGBWY_p`: scroll, render, sample
    // and, while capturing, store the frame by the capture step's rule
    // (merged into the layer's write position when a frame is there, else
    // appended) and refresh. A failure to store ends the capture.
    text_tick tick(const text_settings& settings, int list_RGBWY_p);

  private:
    void scroll(const QString& line, const text_style& style);

    int w_ = 0;
    int h_ = 0;
    int left_ = 0;
    std::unique_ptr<capture_run> run_;
};

}  // namespace pixora
