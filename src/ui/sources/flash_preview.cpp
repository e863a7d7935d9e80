/*
 * Drives a private swf_player at the fixed preview size and copies its rendered frame into the
 * widget, or a black image after unload.
 */
#include "ui/sources/flash_preview.h"

namespace pixora::ui {

flash_preview::flash_preview(QWidget* parent)
    : bitmap_widget(QSize(kWidth, kHeight), sizing::fixed, Qt::black, parent) {
    player_.set_size(kWidth, kHeight);
}

void flash_preview::load(const std::filesystem::path& file) {
    player_.load_movie(file);
    player_.stop();
    show_frame(0);
}

void flash_preview::unload() {
    // A fresh player holds no movie and needs the preview size set again.
    player_ = swf_player();
    player_.set_size(kWidth, kHeight);
    QImage black(kWidth, kHeight, QImage::Format_ARGB32);
    black.fill(Qt::black);
    set_image(black);
}

void flash_preview::show_frame(int frame) {
    player_.goto_frame(frame);
    set_image(player_.render());
}

}  // namespace pixora::ui
