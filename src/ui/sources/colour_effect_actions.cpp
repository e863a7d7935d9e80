// The colour-effect window's handlers: language texts, ramps, the sequence
// strip and the move keys.
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QMouseEvent>
#include <QProgressDialog>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <algorithm>
#include <array>

#include "sources/capture_run.h"
#include "sources/colour_effect_draw.h"
#include "ui/animation/media_choice.h"
#include "ui/common/language_tables.h"
#include "ui/sources/colour_effect_window.h"

namespace pixora::ui {

namespace {

// One row per language in kTexts. apply_language uses the row at the language's integer value, so
// the rows follow that order.
struct form12_texts {
    const char* level;
    const char* mix;
    const char* tile;
    const char* close;
    const char* save;
    const char* open;
    const char* del;
    const char* clear;
    const char* repeat;
    std::array<const char*, 6> modes;  // nullptr: the language has no such item
};

// The English row offers only two modes, so its mode list is shorter than the other two.
constexpr form12_texts kTexts[] = {
    {"颜色等级",
     "混色",
     "满屏",
     "关闭",
     "保存颜色",
     "打开颜色",
     "删除颜色",
     "清空颜色",
     "选色加倍",
     {"移动", "对称", "交错", "斜向", "菱形", "整体"}},
    {"Gradual Color",
     "colour mixture",
     "Picture tile ",
     "Close",
     "Save",
     "Open",
     "Del",
     "Clear",
     "Color doubling",
     {"Moveing", "Symmetry", nullptr, nullptr, nullptr, nullptr}},
    {"顏色等級",
     "混色",
     "滿屏",
     "關閉",
     "保存顏色",
     "打開顏色",
     "刪除顏色",
     "清空顏色",
     "選色加倍",
     {"移動", "對稱", "交錯", "斜向", "菱形", "整體"}},
};

const char* const kColourFileFilter = "*.cli|*.cli";

const tr_text kTintLabel{"单色（点击色块加入序列）", "Tint (click the swatch to add it)",
                         "單色（點擊色塊加入序列）"};
const tr_text kGradientStartLabel{"渐变起始色（点击渐变条加入序列）",
                                  "Gradient start (click the bar to add the gradient)",
                                  "漸變起始色（點擊漸變條加入序列）"};
const tr_text kGradientEndLabel{"渐变结束色", "Gradient end", "漸變結束色"};
const tr_text kFramesLabel{"每次帧数", "Frames", "每次幀數"};
// The number of frames.
const tr_text kMakingFrames{"正在生成 {} 帧…", "Making {} frames…", "正在生成 {} 幀…"};
// A single move is quick; more show a progress window at once.
constexpr int kProgressFrom = 2;
// Steps of the progress bar: each repaints the window, so not one per frame.
constexpr int kProgressSteps = 200;

QString u8(const char* s) {
    return QString::fromUtf8(s);
}

}  // namespace

// The mode list is rebuilt from the row and reset to its first item, so changing language also
// resets the chosen mode.
void colour_effect_window::apply_language(language l) {
    const form12_texts& t = kTexts[static_cast<int>(l)];
    level_label_->setText(u8(t.level));
    mix_box_->setText(u8(t.mix));
    tile_box_->setText(u8(t.tile));
    Button_close->setText(u8(t.close));
    save_button_->setText(u8(t.save));
    open_button_->setText(u8(t.open));
    Button_del->setText(u8(t.del));
    Button_clear->setText(u8(t.clear));
    Label_repeat->setText(u8(t.repeat));
    tint_label_->setText(qs(kTintLabel, l));
    gradient_start_label_->setText(qs(kGradientStartLabel, l));
    gradient_end_label_->setText(qs(kGradientEndLabel, l));
    frames_label_->setText(qs(kFramesLabel, l));
    mode_box_->clear();
    for (const char* mode : t.modes) {
        if (mode != nullptr) {
            mode_box_->addItem(u8(mode));
        }
    }
    mode_box_->setCurrentIndex(0);
}

void colour_effect_window::prepare() {
    // Each showing starts from the colours the lamps play now.
    effect_.restart_picture();
    // Selecting slider_max puts the cursor at the sequence's end, so the strip opens on its last
    // page.
    colour_sequence& seq = effect_.sequence();
    seq.select(seq.slider_max());
    sequence_changed();
    rebuild_ramps();
}

// Mix and level are pushed into the effect first, because the ramps and the level that are drawn
// are read back from it.
void colour_effect_window::rebuild_ramps() {
    effect_.set_mixed(mix_box_->isChecked());
    effect_.set_level(level_box_->currentData().toInt());
    draw_ramp_picture(ramp_picture_->view(), effect_.ramps(), effect_.level());
    ramp_picture_->update();
}

void colour_effect_window::draw_gradient_picture() {
    pixora::draw_gradient_picture(gradient_picture_->view(), start_->colour(), end_->colour());
    gradient_picture_->update();
}

void colour_effect_window::sequence_changed() {
    const colour_sequence& seq = effect_.sequence();
    {
        // The blocker keeps the range and value updates from emitting valueChanged back into the
        // slider's listeners while the strip is being redrawn.
        const QSignalBlocker quiet(strip_slider_);
        strip_slider_->setRange(0, static_cast<int>(seq.slider_max()));
        strip_slider_->setValue(static_cast<int>(seq.cursor()));
    }
    draw_sequence_strip(strip_->view(), seq);
    draw_sequence_ruler(ruler_->view(), seq, strip_cells_per_page(strip_->view()));
    strip_->update();
    ruler_->update();
}

// The click's cell is taken on the page that holds the cursor. For example, with 20 cells per page
// and the cursor at 45, the page is 2, and a click on cell 3 selects 43. A click outside the
// cells, or a select that returns false, redraws nothing.
void colour_effect_window::on_strip_pressed(QMouseEvent* event) {
    const int x = pixel_of(event->position()).x / kStripCellWidth;
    const int cells = strip_cells_per_page(strip_->view());
    if (x < 0 || x >= cells) {
        return;
    }
    const std::size_t page = effect_.sequence().cursor() / std::size_t(cells);
    if (effect_.sequence().select(page * std::size_t(cells) + std::size_t(x))) {
        sequence_changed();
    }
}

void colour_effect_window::move(move_direction direction) {
    workspace& ws = host_.ws();
    // Without a project or with an empty sequence there is nothing to press, so the previews are
    // left untouched.
    if (!ws.has_project() || effect_.sequence().empty()) {
        return;
    }
    const int count = frames_box_->value();
    if (count >= kProgressFrom) {
        // The progress window lets events run between the frames: no other
        // source may append frames in between.
        host_.end_captures();
    }
    const bool moved = guarded(this, [&] {
        // One run: the frames and their counters land together, and a
        // cancelled or failed run keeps the frames it counted.
        capture_run run(frame_target_for(ws, &host_.frames()));
        // A count of 0 or 1 makes one direct press with no progress window.
        if (count < kProgressFrom) {
            effect_.press_move(direction, ws.grid(), run);
        } else {
            make_frames(direction, count, run);
        }
        run.finish();
    });
    // The effect's own picture is previewed only after a successful run and only when it has the
    // grid's size. Otherwise the preview falls back to the lamps.
    if (moved && effect_.picture().rows == ws.grid().rows() &&
        effect_.picture().cols == ws.grid().cols()) {
        // The preview shows the effect's picture as it shows any frame.
        host_.preview_cells(effect_.picture().frame_bytes());
    } else {
        host_.preview_lamps();
    }
    sequence_changed();
}

// Presses count moves and returns how many were made. The callback returns false once cancel is
// pressed, which stops press_moves early.
int colour_effect_window::make_frames(move_direction direction, int count, capture_run& run) {
    QProgressDialog progress(this);
    progress.setObjectName(QStringLiteral("frames_progress"));
    progress.setLabelText(
        QString::fromStdString(fill(kMakingFrames, ui_language(), {std::to_string(count)})));
    progress.setRange(0, count);
    // Modal, so that setValue lets the windows repaint and the cancel button
    // work while no other window takes input.
    progress.setWindowModality(Qt::ApplicationModal);
    // Zero makes the window appear at once instead of after Qt's usual delay.
    progress.setMinimumDuration(0);
    // This limits repaints to about kProgressSteps. For example, 1000 frames give a step of 5,
    // while 150 frames give 150 / 200 = 0, raised to 1.
    const int step = std::max(1, count / kProgressSteps);
    const int made = effect_.press_moves(direction, host_.ws().grid(), run, count, [&](int done) {
        if (done % step == 0) {
            progress.setValue(done);
        }
        return !progress.wasCanceled();
    });
    // Closes the progress window before returning, including after a cancel.
    progress.reset();
    return made;
}

void colour_effect_window::save_colours() {
    const QString file = current_prompts().save_file(
        this, save_button_->text(), qt_filter(kColourFileFilter), QStringLiteral("cli"), {});
    // An empty name means the file dialog was cancelled, and nothing is saved.
    if (!file.isEmpty()) {
        guarded(this, [&] { effect_.save(to_path(file)); });
    }
}

void colour_effect_window::open_colours() {
    const QString file =
        current_prompts().open_file(this, open_button_->text(), qt_filter(kColourFileFilter));
    if (file.isEmpty()) {
        return;
    }
    guarded(this, [&] { effect_.load(to_path(file)); });
    // The strip is redrawn even when the load failed, so it always matches whatever sequence the
    // effect now holds.
    sequence_changed();
}

}  // namespace pixora::ui
