#include "sources/show_import.h"

#include <algorithm>
#include <vector>

#include "frames/capture_step.h"
#include "frames/frame_io.h"
#include "sources/qimage_picture.h"

namespace pixora {

QImage stretch_picture(const QImage& picture, int w, int h) {
    return picture.scaled(w, h, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
        .convertToFormat(QImage::Format_RGB32);
}

void show_import::open(const std::filesystem::path& file) {
    show_.reset();
    show_ = std::make_unique<show_file>(file);
}

QImage show_import::preview(int k, QSize size) const {
    if (!show_) {
        return {};
    }
    return stretch_picture(show_->picture(k), size.width(), size.height());
}

int show_import::import_range(int first, int last, const frame_target& target,
                              const std::function<void(int)>& progress) {
    if (!show_) {
        return 0;
    }
    check_target(target, target.grid.h(), target.grid.w());
    first = std::max(first, 1);
    last = std::min(last, show_->pictures());
    if (first > last) {
        refresh_frames(target);
        return 0;
    }
    file_handle file = open_frame_file_for_writing(target.project_folder);
    std::vector<std::uint8_t> frame;
    int stored = 0;
    try {
        for (int k = first; k <= last; ++k) {
            const QImage canvas =
                stretch_picture(show_->picture(k), target.grid.w(), target.grid.h());
            stored += capture_step(file, target.grid, *target.counters, target.list_RGBWY_p,
                                   picture_of(canvas), frame)
                          ? 1
                          : 0;
            if (progress) {
                progress(k);
            }
        }
        file.close();
    } catch (...) {
        refresh_frames(target);  // the frames stored so far are counted
        throw;
    }
    refresh_frames(target);
    return stored;
}

}  // namespace pixora
