// First: this header names a field "slots", which Qt's headers turn into a
// keyword macro.
#include "output/sd_format.h"

#include "ui/output/sd_output_dialog.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QSlider>
#include <QVBoxLayout>
#include <algorithm>

#include "output/sd_for_workspace.h"
#include "ui/animation/media_choice.h"
#include "ui/common/tool_texts.h"

namespace pixora::ui {

namespace {

const tr_text kOrder{"RGB顺序", "RGB Order", "RGB順序"};
const tr_text kOk{"确定", "OK", "確定"};
const tr_text kClose{"取消", "Cancel", "取消"};
const tr_text kPwm{"PWM取反", "PWM Reverse ", "PWM取反"};
// These are slider steps, not gamma values: through gamma_at, step 1 is 1.6, step 12 is 2.7 and
// the start step 3 is 1.8.
constexpr int kGammaMin = 1;
constexpr int kGammaMax = 12;
constexpr int kGammaStart = 3;

// The slider's steps are gamma 1.6 .. 2.7 by tenths; it starts at 1.8.
double gamma_at(int step) {
    return 1.5 + step / 10.0;
}
// The bar runs from 0 to 1000, so progress shows in tenths of a percent whatever the frame count.
constexpr int kProgressSteps = 1000;

}  // namespace

// Item i of the order list is colour_order_at(i), so the combo's index doubles as the rgb_ord
// value that settings() hands on.
sd_output_dialog::sd_output_dialog(workspace& ws, QWidget* parent)
    : tool_window(parent, QStringLiteral("Form21")), ws_(ws) {
    colour_order_label_ = new QLabel(QString::fromUtf8(kOrder.cn), this);
    colour_order_box_ = new QComboBox(this);
    for (int i = 0; i < kColourOrderCount; ++i) {
        const std::string_view name = colour_order_at(i).name;
        colour_order_box_->addItem(QString::fromLatin1(name.data(), qsizetype(name.size())));
    }
    pwm_box_ = new QCheckBox(QString::fromUtf8(kPwm.cn), this);
    progress_bar_ = new QProgressBar(this);
    progress_bar_->setRange(0, kProgressSteps);
    progress_bar_->setValue(0);
    write_button_ = new QPushButton(QString::fromUtf8(kOk.cn), this);
    close_button_ = new QPushButton(QString::fromUtf8("关闭"), this);
    auto* order = new QHBoxLayout;
    order->addWidget(colour_order_label_);
    order->addWidget(colour_order_box_, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(write_button_);
    buttons->addWidget(close_button_);
    auto* column = new QVBoxLayout(this);
    column->addWidget(make_max_group());
    column->addLayout(order);
    column->addWidget(pwm_box_);
    column->addWidget(make_gamma_group());
    column->addWidget(progress_bar_);
    column->addLayout(buttons);
    connect(write_button_, &QPushButton::clicked, this, [this] { on_write_clicked(); });
    connect(close_button_, &QPushButton::clicked, this, &QDialog::close);
}

// Builds four rows, one per channel. Each has a 0–255 slider starting at 255 and a label echoing
// its value. The sliders are kept in max_sliders_ so prepare and settings() can reach them by
// channel.
QWidget* sd_output_dialog::make_max_group() {
    auto* group = new QGroupBox(QStringLiteral("Max"), this);
    auto* grid = new QGridLayout(group);
    for (int ch = 0; ch < 4; ++ch) {
        auto* slider = new QSlider(Qt::Horizontal, group);
        slider->setRange(0, 255);
        slider->setValue(255);
        auto* value = new QLabel(QStringLiteral("255"), group);
        value->setMinimumWidth(30);
        grid->addWidget(new QLabel(QStringLiteral("CH%1:").arg(ch + 1), group), ch, 0);
        grid->addWidget(slider, ch, 1);
        grid->addWidget(value, ch, 2);
        // A ceiling is stored at once, so it holds whatever the user does next.
        connect(slider, &QSlider::valueChanged, this, [this, ch, value](int v) {
            // Writes straight into the workspace's project parameters. When prepare sets a slider
            // to a different value, this handler also writes the clamped value back.
            ws_.params().ceilings[std::size_t(ch)] = v;
            value->setText(QString::number(v));
        });
        max_sliders_[std::size_t(ch)] = slider;
        max_labels_[std::size_t(ch)] = value;
    }
    grid->setColumnStretch(1, 1);
    return group;
}

// The group starts unchecked, and while it is unchecked settings() leaves gamma unset.
QWidget* sd_output_dialog::make_gamma_group() {
    // The group's check box turns the curve on; off, the bytes are as before.
    gamma_group_ = new QGroupBox(QStringLiteral("Gamma"), this);
    gamma_group_->setCheckable(true);
    gamma_group_->setChecked(false);
    auto* row = new QHBoxLayout(gamma_group_);
    gamma_slider_ = new QSlider(Qt::Horizontal, gamma_group_);
    gamma_slider_->setRange(kGammaMin, kGammaMax);
    gamma_slider_->setValue(kGammaStart);
    gamma_value_ = new QLabel(gamma_group_);
    // Shows the slider step as a gamma with one decimal; for example, step 3 shows "1.8".
    const auto show_value = [this](int step) {
        gamma_value_->setText(QString::number(gamma_at(step), 'f', 1));
    };
    // Called once by hand, because the slider got its start value before this connection existed.
    show_value(kGammaStart);
    connect(gamma_slider_, &QSlider::valueChanged, this, show_value);
    row->addWidget(gamma_slider_, 1);
    row->addWidget(gamma_value_);
    return gamma_group_;
}

void sd_output_dialog::apply_language(language l) {
    colour_order_label_->setText(in_language(kOrder, l));
    write_button_->setText(in_language(kOk, l));
    close_button_->setText(in_language(kClose, l));
    pwm_box_->setText(in_language(kPwm, l));
}

// Loads the stored ceilings and colour order into the controls, then centres the dialog on the
// primary screen's available area when there is a screen.
void sd_output_dialog::prepare() {
    const project_params p = ws_.params();
    for (int ch = 0; ch < 4; ++ch) {
        max_sliders_[std::size_t(ch)]->setValue(std::clamp(p.ceilings[std::size_t(ch)], 0, 255));
    }
    // An out-of-range stored order is pulled to the nearest valid entry; a negative one, for
    // example, selects the first.
    colour_order_box_->setCurrentIndex(std::clamp(p.rgb_ord, 0, kColourOrderCount - 1));
    progress_bar_->setValue(0);  // no bar left full from the last write
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        move(screen->availableGeometry().center() - rect().center());
    }
}

// Takes a snapshot of the controls for one write. random_seed stays empty unless use_random_seed
// was called, and gamma is set only while the gamma group is checked.
sd_settings sd_output_dialog::settings() const {
    sd_settings s;
    s.rgb_ord = colour_order_box_->currentIndex();
    s.pwm = pwm_box_->isChecked();
    std::array<int, 4> ceilings{};
    for (std::size_t ch = 0; ch < ceilings.size(); ++ch) {
        ceilings[ch] = max_sliders_[ch]->value();
    }
    s.ceilings = ceilings;
    if (gamma_group_->isChecked()) {
        s.gamma = gamma_at(gamma_slider_->value());
    }
    s.random_seed = random_seed_;
    return s;
}

void sd_output_dialog::show_progress(std::int64_t done, std::int64_t total) {
    // done is capped at total, and the 64-bit product keeps large counts from overflowing. For
    // example, 3 of 7 gives 3*1000/7 = 428, and a total of 0 fills the bar.
    progress_bar_->setValue(total > 0 ? int(std::min(done, total) * kProgressSteps / total)
                                      : kProgressSteps);
    // Painted at once: the write runs on this thread and no other event may
    // reach the project meanwhile.
    progress_bar_->repaint();
}

// The settings are read before anything else, so the precheck and the write use the same values. A
// precheck result ends the call before any file is asked for.
std::optional<sd_result> sd_output_dialog::on_write_clicked() {
    const sd_settings chosen = settings();
    std::optional<sd_result> early;
    // A failing precheck has already been shown by guarded, so the call just returns nothing.
    if (!guarded(this, [&] { early = sd_precheck_for(ws_, chosen); })) {
        return std::nullopt;
    }
    if (early) {
        if (!early->message.empty()) {
            tell(this, QString::fromStdString(early->message));
        }
        // An early result is returned as it is, with its message shown only when it has one.
        return early;
    }
    const QString file = current_prompts().save_file(this, windowTitle(), qt_filter("*.bin|*.bin"),
                                                     QStringLiteral("bin"), QStringLiteral("0"));
    if (file.isEmpty()) {
        return std::nullopt;
    }
    progress_bar_->setValue(0);
    // The wait cursor is restored right after guarded returns, whether the write succeeded or
    // failed.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    sd_result result;
    const bool ok = guarded(this, [&] {
        result = write_sd_for(
            ws_, to_path(file), chosen,
            [this](std::int64_t done, std::int64_t total) { show_progress(done, total); });
    });
    QApplication::restoreOverrideCursor();
    if (!ok) {
        return std::nullopt;
    }
    // Where the files went: one per controller, each on its own card.
    QString told = QString::fromStdString(result.message);
    // Each written file's path is added on its own line below the result message.
    for (const std::filesystem::path& f : result.files) {
        told += QLatin1Char('\n') + QString::fromStdString(f.string());
    }
    tell(this, told);
    return result;
}

}  // namespace pixora::ui
