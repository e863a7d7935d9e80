/*
 * Imports the pictures of an opened file into the project's frames in batches. Opening the file
 * sets the progress bar, boxes and sliders to its picture count and previews the first picture.
 * The import button opens a capture run and starts a zero-interval timer. Each timer event stores
 * pictures from next_ towards last_ for about 30 ms and then refreshes the run, so the window
 * keeps painting. Pause commits the run and moves the start box to the next picture; finishing
 * commits it, shows the total frame count in the title and closes the file, as hiding the window
 * does too.
 */
#include "ui/sources/show_import_window.h"

#include <QElapsedTimer>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QVBoxLayout>
#include <array>

#include "frames/frame_counters.h"
#include "ui/common/tool_texts.h"

namespace pixora::ui {

namespace {

const tr_text kImport{"采集", "Collection", "採集"};
const QString kCaption = QStringLiteral("*.QK / *.TOL");
// Work done per timer event, so that the window keeps painting.
constexpr int kBatchMs = 30;

}  // namespace

show_import_window::show_import_window(animation_host& host, QWidget* parent)
    : tool_window(parent, kCaption), host_(host) {
    // Without a title-bar close button, the window is closed through its own close button, and
    // hiding it still closes the file.
    setWindowFlag(Qt::WindowCloseButtonHint, false);
    make_controls();
    link(start_slider_, start_box_);
    link(end_slider_, end_box_);
    connect(import_button_, &QPushButton::clicked, this, &show_import_window::on_import_clicked);
    connect(pause_button_, &QPushButton::clicked, this, &show_import_window::pause_import);
    connect(close_button_, &QPushButton::clicked, this, &QDialog::close);
    connect(&timer_, &QTimer::timeout, this, &show_import_window::import_batch);
}

void show_import_window::make_controls() {
    preview_ = new bitmap_widget(QSize(kShowPreviewSide, kShowPreviewSide),
                                 bitmap_widget::sizing::fixed, Qt::black, this);
    auto* frame = new QFrame(this);
    frame->setFrameShape(QFrame::Box);
    (new QVBoxLayout(frame))->addWidget(preview_);
    ProgressBar1 = new QProgressBar(this);
    start_slider_ = new QSlider(Qt::Horizontal, this);
    end_slider_ = new QSlider(Qt::Horizontal, this);
    start_box_ = new QSpinBox(this);
    end_box_ = new QSpinBox(this);
    start_label_ = new QLabel(QString::fromUtf8("开始："), this);
    end_label_ = new QLabel(QString::fromUtf8("结束："), this);
    import_button_ = new QPushButton(QString::fromUtf8(kImport.cn), this);
    pause_button_ = new QPushButton(QString::fromUtf8(kCapturePause.cn), this);
    close_button_ = new QPushButton(QString::fromUtf8(kCaptureClose.cn), this);
    auto* grid = new QGridLayout;
    const std::array<std::array<QWidget*, 3>, 2> rows = {
        {{start_label_, start_slider_, start_box_}, {end_label_, end_slider_, end_box_}}};
    for (int r = 0; r < 2; ++r) {
        for (int c = 0; c < 3; ++c) {
            grid->addWidget(rows[std::size_t(r)][std::size_t(c)], r, c);
        }
    }
    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {import_button_, pause_button_, close_button_}) {
        buttons->addWidget(b);
    }
    auto* column = new QVBoxLayout(this);
    column->addWidget(frame, 0, Qt::AlignHCenter);
    column->addWidget(ProgressBar1);
    column->addLayout(grid);
    column->addLayout(buttons);
}

void show_import_window::apply_language(language l) {
    start_label_->setText(in_language(kCaptureStart, l));
    end_label_->setText(in_language(kCaptureEnd, l));
    import_button_->setText(in_language(kImport, l));
    pause_button_->setText(in_language(kCapturePause, l));
    close_button_->setText(in_language(kCaptureClose, l));
}

void show_import_window::link(QSlider* slider, QSpinBox* box) {
    // The slider counts pictures from 0, the box from 1.
    connect(slider, &QSlider::valueChanged, this, [this, box](int v) {
        box->setValue(v + 1);
        // Every slider move also redraws the preview of that picture.
        bofang(v + 1);
    });
    // The box sets the slider back, whose signal sets the box to the value it already holds, so
    // the loop stops there.
    connect(box, &QSpinBox::valueChanged, slider, [slider](int v) { slider->setValue(v - 1); });
}

bool show_import_window::show_for(const std::filesystem::path& file) {
    // An earlier file is closed first and its import committed; if the new file cannot be opened,
    // the window is not shown.
    closefile();
    fmov_path_ = file;
    if (!openfile()) {
        return false;
    }
    setWindowTitle(kCaption);
    show();
    raise();
    return true;
}

void show_import_window::prepare() {
    // Reopens the remembered file if none is open.
    if (!has_file() && !fmov_path_.empty()) {
        openfile();
    }
}

bool show_import_window::openfile() {
    // A failed open leaves the controls as they were and returns false.
    if (!guarded(this, [this] { import_.open(fmov_path_); })) {
        return false;
    }
    const int n = import_.pictures();
    ProgressBar1->setRange(0, n);
    ProgressBar1->setValue(0);
    start_box_->setRange(1, n);
    end_box_->setRange(1, n);
    start_slider_->setRange(0, n - 1);
    // For example, with 50 pictures the boxes take 1 to 50 and the sliders 0 to 49; the end slider
    // at 49 sets the end box to 50.
    end_slider_->setRange(0, n - 1);
    end_slider_->setValue(n - 1);
    start_slider_->setValue(0);
    // Called directly because the start slider may already be at 0, in which case setValue emits
    // nothing.
    bofang(1);
    import_button_->setEnabled(true);
    return true;
}

void show_import_window::closefile() {
    stop_import();
    import_.close();
}

void show_import_window::stop_import() {
    timer_.stop();
    if (run_) {
        // run_ is moved out before finish, so it is empty afterwards even if finish fails.
        const std::unique_ptr<capture_run> run = std::move(run_);
        guarded(this, [&] { run->finish(); });
    }
    import_button_->setEnabled(true);
}

void show_import_window::pause_import() {
    if (importing()) {
        stop_import();
        // next_ is the first picture not yet stored.
        start_box_->setValue(next_);  // "采集" goes on from here
    }
}

void show_import_window::hideEvent(QHideEvent* event) {
    closefile();
    tool_window::hideEvent(event);
}

void show_import_window::bofang(int picture) {
    if (has_file()) {
        preview_->set_image(import_.preview(picture, preview_->size()));
    }
}

void show_import_window::on_import_clicked() {
    // Needs an open file and a project; a click during an import is ignored.
    if (!has_file() || importing() || !host_.ws().has_project()) {
        return;
    }
    next_ = start_box_->value();
    last_ = end_box_->value();
    if (!guarded(this, [this] {
            run_ = std::make_unique<capture_run>(frame_target_for(host_.ws(), &host_.frames()));
        })) {
        return;
    }
    import_button_->setEnabled(false);
    if (next_ > last_) {
        // Nothing to store; the caption and the timeline are still refreshed.
        finish_import();
        return;
    }
    // With interval 0 the timer fires whenever the event loop has nothing else to do.
    timer_.start(0);
}

void show_import_window::import_batch() {
    QElapsedTimer clock;
    clock.start();
    const bool ok = guarded(this, [&] {
        // Stops when the range is done or 30 ms have passed; a picture begun before the limit is
        // always finished.
        while (run_ && next_ <= last_ && clock.elapsed() < kBatchMs) {
            import_.store_picture(next_, *run_);
            ProgressBar1->setValue(next_);
            ++next_;
        }
        if (run_) {
            run_->refresh();
        }
    });
    if (!ok) {
        run_.reset();  // abandoned: what was counted stays, the rest is cut off
        stop_import();
    } else if (next_ > last_) {
        finish_import();
    }
}

void show_import_window::finish_import() {
    stop_import();
    // The title then shows the project's total frame count, including the frames just imported.
    setWindowTitle(QString::fromStdString(total_frames_label(host_.ws().counters().z_TotalFrames)));
    // As after every import, the file is released; showing the window again
    // loads it anew.
    closefile();
}

}  // namespace pixora::ui
