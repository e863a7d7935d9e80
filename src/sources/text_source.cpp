/*
 * Turns each tick's rendered text into lamp cells. tick moves the left edge, renders with
 * render_text, reduces the picture to font and background colours with choose_cell_colours,
 * converts that into cell records by channel mode, and, while run_ holds a capture_run, stores the
 * picture as a frame. prepare sets the grid size that start_capture checks the target against, so
 * it must come first. run_ owns the capture; pausing or a failed store ends it.
 */
#include "sources/text_source.h"

namespace pixora {

namespace {

bool lit(QRgb p) {
    // All three channels must reach the level, so only near-white text pixels count; a background
    // bright in all three channels is lit too.
    return qRed(p) >= kLitLevel && qGreen(p) >= kLitLevel && qBlue(p) >= kLitLevel;
}

void put_bgr(std::uint8_t* px, argb c) {
    px[0] = argb_blue(c);
    px[1] = argb_green(c);
    px[2] = argb_red(c);
}

}  // namespace

color_list_class cell_picture::at(int x, int y) const {
    // Row-major, three bytes per pixel, with no bounds check: x and y must lie inside w x h.
    const std::uint8_t* px = bgr.data() + (std::size_t(y) * std::size_t(w) + std::size_t(x)) * 3;
    return {px[2], px[1], px[0], 0};
}

cell_picture choose_cell_colours(const QImage& rendered, argb font_colour, argb background) {
    // Converting first lets every row be read as QRgb whatever format came in.
    const QImage img = rendered.convertToFormat(QImage::Format_RGB32);
    cell_picture out{img.width(), img.height(), {}};
    out.bgr.resize(std::size_t(out.w) * std::size_t(out.h) * 3);
    for (int y = 0; y < out.h; ++y) {
        const QRgb* row = reinterpret_cast<const QRgb*>(img.constScanLine(y));
        std::uint8_t* px = out.bgr.data() + std::size_t(y) * std::size_t(out.w) * 3;
        for (int x = 0; x < out.w; ++x, px += 3) {
            put_bgr(px, lit(row[x]) ? font_colour : background);
        }
    }
    return out;
}

std::vector<std::uint8_t> text_cells(const cell_picture& colours, int list_RGBWY_p) {
    std::vector<std::uint8_t> cells(std::size_t(colours.w) * std::size_t(colours.h) * 4, 0);
    // Modes other than 0 and 1 leave every cell all zero.
    if (list_RGBWY_p != 0 && list_RGBWY_p != 1) {
        return cells;
    }
    for (int y = 0; y < colours.h; ++y) {
        for (int x = 0; x < colours.w; ++x) {
            const color_list_class c = colours.at(x, y);
            std::uint8_t* cell = cells.data() + (std::size_t(y) * std::size_t(colours.w) + x) * 4;
            if (list_RGBWY_p == 0) {
                cell[0] = c.R;
                cell[1] = c.G;
                cell[2] = c.B;
            } else if (c.R == c.G && c.G == c.B) {
                cell[3] = c.R;
            }
        }
    }
    return cells;
}

void text_source::prepare(int grid_w, int grid_h) {
    pause_capture();
    w_ = std::max(grid_w, 0);
    h_ = std::max(grid_h, 0);
}

void text_source::start_capture(const frame_target& target) {
    pause_capture();
    check_target(target, h_, w_);
    run_ = std::make_unique<capture_run>(target);
}

void text_source::pause_capture() {
    if (run_) {
        // The run leaves run_ before finish, so capturing() is already false, and the local
        // pointer frees it even if finish throws.
        const std::unique_ptr<capture_run> run = std::move(run_);
        run->finish();
    }
}

void text_source::scroll(const QString& line, const text_style& style) {
    // Back to the right edge once the whole text has left on the left.
    if (qint64(left_) + text_extent(line, style) <= -qint64(style.size)) {
        left_ = w_;
    }
    left_ -= 1;
}

text_tick text_source::tick(const text_settings& settings, int list_RGBWY_p) {
    const QString line = one_line(settings.text);
    scroll(line, settings.style);
    text_tick out;
    out.word_bmp = render_text(line, settings.style, QPoint(left_, settings.top), QSize(w_, h_),
                               settings.background);
    const cell_picture colours =
        choose_cell_colours(out.word_bmp, settings.font_colour, settings.background);
    out.cells = text_cells(colours, list_RGBWY_p);
    if (!run_) {
        return out;
    }
    try {
        // The mode is set every tick, so a mode change during a capture applies from the next
        // stored frame.
        run_->set_channel_mode(list_RGBWY_p);
        out.stored = run_->store(colours.view());
        run_->refresh();
    } catch (...) {
        run_.reset();  // abandoned: what was counted stays, the rest is cut off
        throw;
    }
    return out;
}

}  // namespace pixora
