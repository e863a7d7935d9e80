// First: these headers name fields "slots", which Qt's headers turn into a
// keyword macro.
#include "output/live_sender.h"
#include "output/output_for_workspace.h"

#include "ui/output/live_output_panel.h"

#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <optional>

#include "frames/frame_paths.h"
#include "ui/animation/media_choice.h"
#include "ui/common/tool_prompts.h"
#include "ui/common/tool_texts.h"
#include "ui/output/output_settings_dialog.h"

namespace pixora::ui {

namespace {

// Period of the poll that follows the animation, updates the status text and redraws the preview.
constexpr int kPollMs = 40;

const tr_text kSettings{"输出设置", "Output settings", "輸出設定"};
const tr_text kExportFseq{"导出FSEQ", "Export FSEQ", "匯出FSEQ"};
const tr_text kFollow{"随动画播放", "Follow the animation", "隨動畫播放"};
const tr_text kNoFrames{"没有可输出的帧", "There are no frames to output", "沒有可輸出的幀"};
const tr_text kPlaying{"正在输出 第 {} 帧 (跳过 {} 帧)", "Sending frame {} ({} skipped)",
                       "正在輸出 第 {} 幀 (跳過 {} 幀)"};
const tr_text kController{"控制器 {}: {} 包", "controller {}: {} packets", "控制器 {}: {} 包"};
const tr_text kStopped{"已停止", "Stopped", "已停止"};
const tr_text kNetworkError{"网络错误, 输出已停止: {}", "Network error, output stopped: {}",
                            "網路錯誤, 輸出已停止: {}"};
const tr_text kExported{"已导出 {} 帧到 {}", "Exported {} frames to {}", "已匯出 {} 幀到 {}"};

// Substitutes values into the {} placeholders of the chosen language, in the order given.
QString filled(const tr_text& t, language l, std::initializer_list<std::string> values) {
    return QString::fromStdString(fill(t, l, values));
}

}  // namespace

live_output_panel::live_output_panel(workspace& ws, QWidget* parent) : QWidget(parent), ws_(ws) {
    settings_button_ = new QPushButton(this);
    fseq_button_ = new QPushButton(this);
    preview_label_ = new QLabel(this);
    preview_label_->setAlignment(Qt::AlignCenter);
    // Lets the layout shrink the label below the size of the last pixmap it showed.
    preview_label_->setMinimumSize(1, 1);
    status_label_ = new QLabel(this);
    QPalette grey = status_label_->palette();
    grey.setColor(QPalette::WindowText, Qt::lightGray);
    status_label_->setPalette(grey);
    status_label_->setWordWrap(true);
    follow_box_ = new QCheckBox(this);
    follow_box_->setPalette(grey);
    auto* bar = new QHBoxLayout;
    bar->addWidget(settings_button_);
    bar->addWidget(fseq_button_);
    bar->addWidget(follow_box_);
    bar->addStretch(1);
    auto* column = new QVBoxLayout(this);
    column->addLayout(bar);
    column->addWidget(preview_label_, 1);
    column->addWidget(status_label_);
    settings_dialog_ = new output_settings_dialog(ws_, this);
    poll_timer_ = new QTimer(this);
    poll_timer_->setInterval(kPollMs);
    connect(poll_timer_, &QTimer::timeout, this, &live_output_panel::on_poll_timer);
    connect(settings_button_, &QPushButton::clicked, this, &live_output_panel::on_settings_clicked);
    connect(fseq_button_, &QPushButton::clicked, this, [this] { on_export_fseq_clicked(); });
    // Checking the box only starts polling, and the stream starts on the animation's first frame.
    // Unchecking stops only a followed stream; a stream started with play keeps running.
    connect(follow_box_, &QCheckBox::toggled, this, [this](bool on) {
        if (on) {
            poll_timer_->start();
        } else if (following_) {
            on_stop_clicked();
        }
    });
    apply_language(ws_.ui_language());
}

live_output_panel::~live_output_panel() = default;

void live_output_panel::apply_language(language l) {
    settings_button_->setText(in_language(kSettings, l));
    fseq_button_->setText(in_language(kExportFseq, l));
    follow_box_->setText(in_language(kFollow, l));
}

bool live_output_panel::playing() const {
    // False with no sender, and also after the sender has stopped on its own.
    return sender_ && sender_->stats().running;
}

bool live_output_panel::on_play_clicked() {
    // Any running stream is stopped first, so play always restarts from frame 0.
    on_stop_clicked();
    return start_sender(false);
}

bool live_output_panel::start_sender(bool follow) {
    const std::int64_t frames = ws_.counters().z_TotalFrames;
    if (!ws_.has_project() || frames < 1) {
        tell(this, in_language(kNoFrames, ws_.ui_language()));
        return false;
    }
    return guarded(this, [&] {
        const output_settings s = output_settings_for(ws_);
        // The job covers frames 0 through frames - 1 (for 300 frames, 0..299) of the project's
        // frame file, with the step taken from the output settings.
        live_job job{channel_map_for(ws_, s),
                     s,
                     frame_file_path(ws_.p_savepath()),
                     0,
                     frames - 1,
                     true,
                     follow,
                     std::chrono::milliseconds(s.step_ms),
                     "Pixora",
                     nullptr};
        sender_ = std::make_unique<live_sender>(std::move(job));
        sender_->start();
        following_ = follow;
        // Reset to -1 so that the first frame the sender reports is drawn.
        drawn_frame_ = -1;
        poll_timer_->start();
    });
}

void live_output_panel::on_stop_clicked() {
    // The timer keeps running while the follow box is checked, so a later animation play can start
    // output again.
    if (!follow_box_->isChecked()) {
        poll_timer_->stop();
    }
    following_ = false;
    if (!sender_) {
        return;
    }
    sender_->stop();
    // The stats are copied before the sender is destroyed, so an error it recorded can still be
    // reported.
    const live_stats st = sender_->stats();
    sender_.reset();
    show_status(in_language(kStopped, ws_.ui_language()));
    if (!st.error.empty()) {
        tell(this, filled(kNetworkError, ws_.ui_language(), {st.error}));
    }
}

// The animation's play starts the output, its frames lead it, and its
// stop stops it; a stream started with "播放" is left alone.
void live_output_panel::follow_animation() {
    // A missing callback or a negative frame means the animation is not playing.
    const std::int64_t k = animation_frame ? animation_frame() : -1;
    if (k < 0) {
        if (following_) {
            on_stop_clicked();
        }
        return;
    }
    if (!sender_ && !start_sender(true)) {
        // Unchecking calls on_stop_clicked only when following_ is set, and following_ is false
        // here, so no second message appears.
        follow_box_->setChecked(false);  // the reason was shown once
        return;
    }
    // A stream started with play has following_ false, so the animation's frames do not lead it.
    if (following_) {
        sender_->show_frame(k);
    }
}

void live_output_panel::on_poll_timer() {
    if (follow_box_->isChecked()) {
        follow_animation();
    }
    if (!sender_) {
        return;
    }
    const live_stats st = sender_->stats();
    if (!st.running) {
        on_stop_clicked();  // a network error ended the stream: shown once, here
        return;
    }
    const language l = ws_.ui_language();
    QString text = filled(
        kPlaying, l, {std::to_string(st.current_frame + 1), std::to_string(st.frames_dropped)});
    // One entry per controller, numbered from 1.
    for (std::size_t j = 0; j < st.packets.size(); ++j) {
        text += QStringLiteral("   ") +
                filled(kController, l, {std::to_string(j + 1), std::to_string(st.packets[j])});
    }
    show_status(text);
    // Redrawn only when the frame changes, and never for the -1 reported before the first frame.
    if (st.current_frame != drawn_frame_ && st.current_frame >= 0) {
        draw_frame(st.current_frame);
    }
}

// The frame's cells, one pixel each, scaled up without smoothing.
void live_output_panel::draw_frame(std::int64_t k) {
    const int rows = ws_.grid().rows();
    const int cols = ws_.grid().cols();
    // Frames lie back to back in the file, rows * cols * 4 bytes each: a 16 x 32 grid uses 2048
    // bytes per frame, so frame 3 starts at byte 6144.
    const qint64 bytes = qint64(rows) * cols * 4;
    QFile file(QString::fromStdString(frame_file_path(ws_.p_savepath()).string()));
    // An empty grid, a missing file or a short read leaves the previous preview in place.
    if (rows < 1 || cols < 1 || !file.open(QIODevice::ReadOnly) || !file.seek(k * bytes)) {
        return;
    }
    const QByteArray cells = file.read(bytes);
    if (cells.size() != bytes) {
        return;
    }
    QImage image(cols, rows, QImage::Format_RGB32);
    const auto* c = reinterpret_cast<const std::uint8_t*>(cells.constData());
    for (int r = 0; r < rows; ++r) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(r));
        for (int w = 0; w < cols; ++w, c += 4) {
            // The first three bytes give a colour; when all three are zero, the fourth byte is
            // shown as grey, so (0, 0, 0, 200) draws grey 200.
            const bool colour = (c[0] | c[1] | c[2]) != 0;
            line[w] = colour ? qRgb(c[0], c[1], c[2]) : qRgb(c[3], c[3], c[3]);
        }
    }
    preview_label_->setPixmap(QPixmap::fromImage(
        image.scaled(preview_label_->size(), Qt::KeepAspectRatio, Qt::FastTransformation)));
    drawn_frame_ = k;
}

void live_output_panel::show_status(const QString& text) {
    status_label_->setText(text);
}

void live_output_panel::on_settings_clicked() {
    settings_dialog_->show();
    settings_dialog_->raise();
    settings_dialog_->activateWindow();
}

bool live_output_panel::on_export_fseq_clicked() {
    const language l = ws_.ui_language();
    if (!ws_.has_project() || ws_.counters().z_TotalFrames < 1) {
        tell(this, in_language(kNoFrames, l));
        return false;
    }
    const QString file =
        current_prompts().save_file(this, in_language(kExportFseq, l), qt_filter("*.fseq|*.fseq"),
                                    QStringLiteral("fseq"), QStringLiteral("show"));
    if (file.isEmpty()) {
        return false;
    }
    fseq_export_options options;
    std::optional<fseq_result> result;
    // The cursor is restored even when the export throws, because guarded catches the exception
    // before this point.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    guarded(this, [&] {
        options.step_ms = output_settings_for(ws_).step_ms;
        result = export_fseq_for(
            ws_, to_path(file), options, [this, l](std::int64_t done, std::int64_t total) {
                show_status(filled(kExported, l, {std::to_string(done), std::to_string(total)}));
                // repaint draws the progress text at once, since the export runs on this thread
                // and the event loop does not run until it returns.
                status_label_->repaint();
            });
    });
    QApplication::restoreOverrideCursor();
    // result stays empty when the export failed, and guarded has already shown why.
    if (result) {
        show_status(filled(kExported, l, {std::to_string(result->frames), file.toStdString()}));
    }
    return result.has_value();
}

}  // namespace pixora::ui
