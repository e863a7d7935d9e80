/*
 * The show import window: it opens a picture file through import_, previews one picture, lets the
 * start and end pictures be chosen with linked sliders and boxes, and imports that range into the
 * project's frames. Importing runs in timer-driven batches of about kBatchMs each, storing
 * pictures through the capture_run in run_ and advancing next_ up to last_. Pausing, an error,
 * hiding and finishing all pass through stop_import(), which finishes any live run. After a
 * finished import or a hide the file is closed; prepare() reopens it from fmov_path_.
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

const tr_text kStart{"开始", "Start", "開始"};
const tr_text kEnd{"结束", "END", "結束"};
const tr_text kImport{"采集", "Collection", "采集"};
const tr_text kPause{"暂停", "Pause", "暫停"};
const tr_text kClose{"关闭", "Close", "關閉"};
const QString kCaption = QStringLiteral("*.QK / *.TOL");
// Work done per timer event, so that the window keeps painting.
constexpr int kBatchMs = 30;

}  // namespace

TForm13::TForm13(animation_host& host, QWidget* parent)
    : tool_window(parent, kCaption), host_(host) {
    // Without a close button the window closes through Button3 or by being hidden.
    setWindowFlag(Qt::WindowCloseButtonHint, false);
    make_controls();
    link(TrackBar1, NumberBox1);
    link(TrackBar2, NumberBox2);
    connect(Button1, &QPushButton::clicked, this, &TForm13::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &TForm13::pause_import);
    connect(Button3, &QPushButton::clicked, this, &QDialog::close);
    // Each timer event stores one batch.
    connect(&timer_, &QTimer::timeout, this, &TForm13::import_batch);
}

void TForm13::make_controls() {
    Image1 = new bitmap_widget(QSize(kShowPreviewSide, kShowPreviewSide),
                               bitmap_widget::sizing::fixed, Qt::black, this);
    auto* frame = new QFrame(this);
    frame->setFrameShape(QFrame::Box);
    (new QVBoxLayout(frame))->addWidget(Image1);
    ProgressBar1 = new QProgressBar(this);
    TrackBar1 = new QSlider(Qt::Horizontal, this);
    TrackBar2 = new QSlider(Qt::Horizontal, this);
    NumberBox1 = new QSpinBox(this);
    NumberBox2 = new QSpinBox(this);
    Label1 = new QLabel(QString::fromUtf8("开始："), this);
    Label2 = new QLabel(QString::fromUtf8("结束："), this);
    Button1 = new QPushButton(QString::fromUtf8(kImport.cn), this);
    Button2 = new QPushButton(QString::fromUtf8(kPause.cn), this);
    Button3 = new QPushButton(QString::fromUtf8(kClose.cn), this);
    auto* grid = new QGridLayout;
    const std::array<std::array<QWidget*, 3>, 2> rows = {
        {{Label1, TrackBar1, NumberBox1}, {Label2, TrackBar2, NumberBox2}}};
    for (int r = 0; r < 2; ++r) {
        for (int c = 0; c < 3; ++c) {
            grid->addWidget(rows[std::size_t(r)][std::size_t(c)], r, c);
        }
    }
    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {Button1, Button2, Button3}) {
        buttons->addWidget(b);
    }
    auto* column = new QVBoxLayout(this);
    column->addWidget(frame, 0, Qt::AlignHCenter);
    column->addWidget(ProgressBar1);
    column->addLayout(grid);
    column->addLayout(buttons);
}

void TForm13::apply_language(language l) {
    Label1->setText(in_language(kStart, l));
    Label2->setText(in_language(kEnd, l));
    Button1->setText(in_language(kImport, l));
    Button2->setText(in_language(kPause, l));
    Button3->setText(in_language(kClose, l));
}

void TForm13::link(QSlider* slider, QSpinBox* box) {
    // The slider counts pictures from 0, the box from 1.
    connect(slider, &QSlider::valueChanged, this, [this, box](int v) {
        // Moving the slider sets the box and previews that picture; the box's echo sets the slider
        // to the value it already has, which emits nothing, so the pair does not loop.
        box->setValue(v + 1);
        bofang(v + 1);
    });
    connect(box, &QSpinBox::valueChanged, slider, [slider](int v) { slider->setValue(v - 1); });
}

bool TForm13::show_for(const std::filesystem::path& file) {
    // Closes any previous file and import before switching files.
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

void TForm13::prepare() {
    // Reopens the remembered file after a close, for example after a finished import.
    if (!has_file() && !fmov_path_.empty()) {
        openfile();
    }
}

bool TForm13::openfile() {
    // When guarded reports a failure, the ranges, preview and buttons stay as they were.
    if (!guarded(this, [this] { import_.open(fmov_path_); })) {
        return false;
    }
    const int n = import_.pictures();
    ProgressBar1->setRange(0, n);
    ProgressBar1->setValue(0);
    NumberBox1->setRange(1, n);
    NumberBox2->setRange(1, n);
    // Example: 100 pictures give boxes 1 to 100 and sliders 0 to 99, with the end on the last
    // picture.
    TrackBar1->setRange(0, n - 1);
    TrackBar2->setRange(0, n - 1);
    TrackBar2->setValue(n - 1);
    TrackBar1->setValue(0);
    // TrackBar1 may already be 0 and emit nothing, and setting TrackBar2 previewed the last
    // picture, so the first one is shown explicitly.
    bofang(1);
    Button1->setEnabled(true);
    return true;
}

void TForm13::closefile() {
    stop_import();
    import_.close();
}

void TForm13::stop_import() {
    timer_.stop();
    if (run_) {
        // run_ is emptied before finish, so a throwing finish still leaves no run behind.
        const std::unique_ptr<capture_run> run = std::move(run_);
        guarded(this, [&] { run->finish(); });
    }
    Button1->setEnabled(true);
}

void TForm13::pause_import() {
    if (importing()) {
        stop_import();
        // next_ is the first picture not yet stored, so pressing "采集" again continues from there.
        NumberBox1->setValue(next_);  // "采集" goes on from here
    }
}

void TForm13::hideEvent(QHideEvent* event) {
    // Hiding stops any import and releases the file.
    closefile();
    tool_window::hideEvent(event);
}

void TForm13::bofang(int picture) {
    if (has_file()) {
        Image1->set_image(import_.preview(picture, Image1->size()));
    }
}

void TForm13::Button1Click() {
    // Ignored without a file, while an import runs, or without an open project.
    if (!has_file() || importing() || !host_.ws().has_project()) {
        return;
    }
    next_ = NumberBox1->value();
    last_ = NumberBox2->value();
    if (!guarded(this, [this] {
            // frame_target_for throws without a project; then run_ stays empty and the import does
            // not start.
            run_ = std::make_unique<capture_run>(frame_target_for(host_.ws(), &host_.frames()));
        })) {
        return;
    }
    Button1->setEnabled(false);
    // A start after the end stores nothing.
    if (next_ > last_) {
        // Nothing to store; the caption and the timeline are still refreshed.
        finish_import();
        return;
    }
    // An interval of 0 fires whenever the event loop is idle, so batches keep coming while the
    // window still paints between them.
    timer_.start(0);
}

void TForm13::import_batch() {
    QElapsedTimer clock;
    clock.start();
    const bool ok = guarded(this, [&] {
        // Each batch stops once kBatchMs have passed, once the end is reached or once run_ is
        // gone.
        while (run_ && next_ <= last_ && clock.elapsed() < kBatchMs) {
            import_.store_picture(next_, *run_);
            ProgressBar1->setValue(next_);
            ++next_;
        }
        if (run_) {
            // Refreshes the stored frames after each batch.
            run_->refresh();
        }
    });
    if (!ok) {
        // Emptying run_ first keeps stop_import from finishing the abandoned run.
        run_.reset();  // abandoned: what was counted stays, the rest is cut off
        stop_import();
    } else if (next_ > last_) {
        finish_import();
    }
}

void TForm13::finish_import() {
    stop_import();
    // The title shows the project's new total frame count.
    setWindowTitle(QString::fromStdString(total_frames_label(host_.ws().counters().z_TotalFrames)));
    // As after every import, the file is released; showing the window again
    // loads it anew.
    closefile();
}

}  // namespace pixora::ui
