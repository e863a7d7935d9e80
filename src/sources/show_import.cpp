/*
 * Holds one owned show_file. open replaces it, and preview and store_picture stretch a picture to
 * the requested size or to the grid's size. import_range loops store_picture over a clamped range
 * inside its own capture_run, finishing that run once at the end.
 */
#include "sources/show_import.h"

#include <algorithm>
#include <vector>

#include "sources/qimage_picture.h"

namespace pixora {

QImage stretch_picture(const QImage& picture, int w, int h) {
    return picture.scaled(w, h, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
        .convertToFormat(QImage::Format_RGB32);
}

void show_import::open(const std::filesystem::path& file) {
    // Releasing the old file first is what leaves no file open when the new constructor throws.
    show_.reset();
    show_ = std::make_unique<show_file>(file);
}

QImage show_import::preview(int k, QSize size) const {
    if (!show_) {
        return {};
    }
    return stretch_picture(show_->picture(k), size.width(), size.height());
}

bool show_import::store_picture(int k, capture_run& run) {
    if (!show_) {
        return false;
    }
    const frame_grid& grid = run.target().grid;
    const QImage canvas = stretch_picture(show_->picture(k), grid.w(), grid.h());
    return run.store(picture_of(canvas));
}

int show_import::import_range(int first, int last, const frame_target& target,
                              const std::function<void(int)>& progress) {
    if (!show_) {
        return 0;
    }
    capture_run run(target);
    // The range is clamped to 1..N. When first > last the loop stores nothing, but finish still
    // runs.
    first = std::max(first, 1);
    last = std::min(last, show_->pictures());
    int stored = 0;
    for (int k = first; k <= last; ++k) {
        stored += store_picture(k, run) ? 1 : 0;
        if (progress) {
            progress(k);
        }
    }
    run.finish();
    return stored;
}

}  // namespace pixora
