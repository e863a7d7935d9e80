/*
 * Builds the text source's settings window and drives it. prepare sizes the source and its word
 * picture to the project's canvas, shows the picture window out of sight and starts the scroll
 * timer. Each tick reads the controls into text_settings, asks source_ for one step, and passes
 * the result to the picture window and the host's preview. set_capturing switches the source
 * between storing frames in the open project and pausing, and the buttons follow whatever state
 * the source ends up in. Hiding the window stops the timer, pauses capture and closes the picture
 * window.
 */
#include "ui/sources/text_source_window.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSlider>
#include <QVBoxLayout>

#include "ui/common/tool_texts.h"

namespace pixora::ui {

namespace {

const tr_text kFontColourText{"字体颜色", "Word Color", "字體顏色"};
const tr_text kBackgroundText{"背景颜色", "background Color", "背景顏色"};
const tr_text kSizeText{"字体大小", "Size", "字體大小"};
const tr_text kSpeedText{"移动速度", "Move speed", "移動速度"};
const tr_text kHorizontalText{"水平位置", "horizontal position", "水平位置"};
const tr_text kVerticalText{"竖直位置", "vertical position", "豎直位置"};
const tr_text kFamilyText{"字体类型", "Font type", "字體類型"};
const tr_text kCaptureText{"采集", "Recording", "採集"};
const tr_text kPauseText{"暂停", "Pause", "暫停"};
const tr_text kCloseText{"关闭", "Close", "關閉"};
const tr_text kBoldText{"字体加粗", "Font bold", "字體加粗"};
const tr_text kLeft{"左", "Left", "左"};
// Starting value of the speed slider, inside its 1..100 range.
constexpr int kDefaultSpeed = 10;

// Both position sliders start from kLowestTextTop..0 at 0. prepare then sets the vertical one's
// range to the source's top limits and the horizontal one's maximum to the grid width.
QSlider* position_slider(QWidget* parent) {
    auto* s = new QSlider(Qt::Horizontal, parent);
    s->setRange(kLowestTextTop, 0);
    s->setValue(0);
    return s;
}

}  // namespace

text_source_window::text_source_window(animation_host& host, QWidget* parent)
    : tool_window(parent, QStringLiteral("TEXT")), host_(host) {
    // CustomizeWindowHint with only WindowTitleHint keeps the title bar but drops the system
    // buttons, so the window is closed with "关闭".
    setWindowFlags(Qt::Tool | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint |
                   Qt::WindowTitleHint);
    // Parented to this window, so it is deleted with it. Its Tool flag still makes it a separate
    // top-level window.
    picture_window_ = new text_picture_window(this);
    scroll_timer_.setInterval(kTextTickMs);
    connect(&scroll_timer_, &QTimer::timeout, this, &text_source_window::on_tick);
    setLayout(make_controls());
    connect(capture_button_, &QPushButton::clicked, this, [this] { set_capturing(true); });
    connect(pause_button_, &QPushButton::clicked, this, [this] { set_capturing(false); });
    // hideEvent would also stop the timer and pause capture. Stopping here first means no tick
    // runs between the click and the hide.
    connect(close_button_, &QPushButton::clicked, this, [this] {
        scroll_timer_.stop();
        close();
    });
    family_box_->addItems(installed_font_families());
    // The lamps often show Chinese: start in a font that draws it.
    family_box_->setCurrentIndex(std::max(0, default_text_family(installed_font_families())));
    for (int size = kMinTextSize; size <= kMaxTextSize; ++size) {
        size_box_->addItem(QString::number(size));
    }
    // Selects 15 only if it lies between kMinTextSize and kMaxTextSize. Otherwise the non-editable
    // combo keeps its first size.
    size_box_->setCurrentText(QStringLiteral("15"));
}

QLayout* text_source_window::make_controls() {
    Memo1 = new QPlainTextEdit(QStringLiteral("Hello"), this);
    Memo1->setMaximumHeight(70);
    family_box_ = new QComboBox(this);
    size_box_ = new QComboBox(this);
    direction_box_ = new QComboBox(this);
    // Holds a single entry, which apply_language rebuilds, so the box is shown but cannot be
    // changed.
    direction_box_->setEnabled(false);
    // Defaults to white text on black.
    font_colour_box_ = new colour_box(make_argb(255, 255, 255), this);
    background_box_ = new colour_box(make_argb(0, 0, 0), this);
    horizontal_slider_ = position_slider(this);
    vertical_slider_ = position_slider(this);
    speed_slider_ = new QSlider(Qt::Horizontal, this);
    speed_slider_->setRange(1, 100);
    speed_slider_->setValue(kDefaultSpeed);
    bold_box_ = new QCheckBox(QString::fromUtf8(kBoldText.cn), this);
    capture_button_ = new QPushButton(QString::fromUtf8(kCaptureText.cn), this);
    close_button_ = new QPushButton(QString::fromUtf8(kCloseText.cn), this);
    pause_button_ = new QPushButton(QString::fromUtf8(kPauseText.cn), this);
    // The labels, texts and fields arrays run in parallel: entry i of each becomes row i of the
    // grid. The loop count of 7 must match all three arrays.
    QLabel** labels[] = {&family_label_,     &size_label_,       &font_colour_label_,
                         &background_label_, &horizontal_label_, &vertical_label_,
                         &speed_label_};
    const tr_text* texts[] = {&kFamilyText,     &kSizeText,     &kFontColourText, &kBackgroundText,
                              &kHorizontalText, &kVerticalText, &kSpeedText};
    QWidget* fields[] = {family_box_,        size_box_,        font_colour_box_, background_box_,
                         horizontal_slider_, vertical_slider_, speed_slider_};
    auto* grid = new QGridLayout;
    for (int i = 0; i < 7; ++i) {
        *labels[i] = new QLabel(QString::fromUtf8(texts[i]->cn), this);
        grid->addWidget(*labels[i], i, 0);
        grid->addWidget(fields[i], i, 1);
    }
    grid->addWidget(bold_box_, 7, 0);
    grid->addWidget(direction_box_, 7, 1);
    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {capture_button_, pause_button_, close_button_}) {
        buttons->addWidget(b);
    }
    auto* column = new QVBoxLayout;
    column->addWidget(Memo1);
    column->addLayout(grid);
    column->addLayout(buttons);
    return column;
}

void text_source_window::apply_language(language l) {
    const std::pair<QLabel*, const tr_text*> labels[] = {{font_colour_label_, &kFontColourText},
                                                         {background_label_, &kBackgroundText},
                                                         {size_label_, &kSizeText},
                                                         {speed_label_, &kSpeedText},
                                                         {horizontal_label_, &kHorizontalText},
                                                         {vertical_label_, &kVerticalText},
                                                         {family_label_, &kFamilyText}};
    for (const auto& [label, text] : labels) {
        label->setText(in_language(*text, l));
    }
    capture_button_->setText(in_language(kCaptureText, l));
    pause_button_->setText(in_language(kPauseText, l));
    close_button_->setText(in_language(kCloseText, l));
    bold_box_->setText(in_language(kBoldText, l));
    // Cleared first, so repeated language changes never add a second direction.
    direction_box_->clear();
    direction_box_->addItem(in_language(kLeft, l));
    direction_box_->setCurrentIndex(0);
}

// Runs each time the window is shown. Capture is reset to paused and the buttons are set to match
// before anything is sized.
void text_source_window::prepare() {
    font_colour_box_->setEnabled(true);
    background_box_->setEnabled(true);
    horizontal_slider_->setEnabled(false);
    vertical_slider_->setEnabled(true);
    set_capturing(false);
    const z_canvas_class canvas = host_.ws().design_surface().get_canvas();
    // Must come before grid_w, grid_h, top_min and top_max are read, because those come from this
    // canvas size.
    source_.prepare(canvas.w, canvas.h);
    word_bmp_ = QImage(QSize(source_.grid_w(), source_.grid_h()), QImage::Format_RGB32);
    word_bmp_.fill(Qt::black);
    horizontal_slider_->setMaximum(source_.grid_w());
    vertical_slider_->setRange(source_.top_min(), source_.top_max());
    // The hidden renderer gets exactly one client pixel per lamp of the grid.
    picture_window_->show_out_of_sight(word_bmp_.size());
    scroll_timer_.start();
}

void text_source_window::hideEvent(QHideEvent* event) {
    scroll_timer_.stop();
    // Pausing here means a hidden window never keeps storing frames.
    set_capturing(false);  // what was stored is counted and committed
    picture_window_->close();
    tool_window::hideEvent(event);
}

void text_source_window::set_capturing(bool on) {
    // Frames go to the project open when "采集" was pressed, and only there.
    if (on && !host_.ws().has_project()) {
        return;
    }
    const bool ok = guarded(this, [&] {
        if (on) {
            source_.start_capture(frame_target_for(host_.ws(), &host_.frames()));
        } else {
            source_.pause_capture();
        }
    });
    // If the call failed, the buttons follow the source's own state rather than the request. Only
    // one of "采集" and "暂停" is ever enabled.
    const bool capturing = ok ? on : source_.capturing();
    capture_button_->setEnabled(!capturing);
    pause_button_->setEnabled(capturing);
}

// Read afresh on every tick, so edits to the text, font, colours or height show on the next step.
// A size that is not a number reads as 0.
text_settings text_source_window::settings() const {
    text_settings s;
    s.text = Memo1->toPlainText();
    s.style.family = family_box_->currentText();
    s.style.size = size_box_->currentText().toInt();
    s.style.bold = bold_box_->isChecked();
    s.font_colour = font_colour_box_->colour();
    s.background = background_box_->colour();
    s.top = vertical_slider_->value();
    return s;
}

void text_source_window::on_tick() {
    try {
        const text_tick tick = source_.tick(settings(), channel_mode(host_.ws()));
        // Kept so that word_bmp() returns the picture of the last tick.
        word_bmp_ = tick.word_bmp;
        picture_window_->show_picture(word_bmp_);
        host_.preview_cells(tick.cells);
    } catch (const std::exception& e) {
        // One message, not one every 30 ms: the text stops until the window
        // is shown again (which prepares it for the project's grid anew).
        scroll_timer_.stop();
        set_capturing(false);
        tell(this, QString::fromStdString(message_in(e, ui_language())));
    }
}

}  // namespace pixora::ui
