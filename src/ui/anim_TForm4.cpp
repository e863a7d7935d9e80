/*
 * Builds the text source's window and drives it with a timer. On each kTextTickMs tick it reads
 * the current control values into a text_settings and passes them, with the canvas channel mode,
 * to text_source::tick. The returned picture goes to the TForm9 window and the returned cells go
 * to the host's preview. prepare() must run before the timer starts, because it sizes the source
 * and word_bmp_ to the design canvas and resets the slider ranges to the source's grid. Capture is
 * switched only through set_capturing, which keeps the 采集 and 暂停 buttons opposite to each other,
 * and hiding the window or a failing tick stops both the timer and capture.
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

const tr_text kLabel5{"字体颜色", "Word Color", "字體顏色"};
const tr_text kLabel6{"背景颜色", "background Color", "背景颜色"};
const tr_text kLabel4{"字体大小", "Size", "字體大小"};
const tr_text kLabel7{"移动速度", "Move speed", "移動速度"};
const tr_text kLabel1{"水平位置", "horizontal position", "水平位置"};
const tr_text kLabel2{"竖直位置", "vertical position", "豎直位置"};
const tr_text kLabel3{"字体类型", "Font type", "字體類型"};
const tr_text kButton1{"采集", "Recording", "采集"};
const tr_text kButton3{"暂停", "Pause", "暫停"};
const tr_text kButton2{"关闭", "Close", "關閉"};
const tr_text kCheckBox1{"字体加粗", "Font bold", "字體加粗"};
const tr_text kLeft{"左", "Left", "左"};
constexpr int kDefaultSpeed = 10;

// Starts a position slider at 0 with kLowestTextTop as its lower end; prepare() later replaces the
// ranges with the source's grid values.
QSlider* position_slider(QWidget* parent) {
    auto* s = new QSlider(Qt::Horizontal, parent);
    s->setRange(kLowestTextTop, 0);
    s->setValue(0);
    return s;
}

}  // namespace

TForm4::TForm4(animation_host& host, QWidget* parent)
    : tool_window(parent, QStringLiteral("TEXT")), host_(host) {
    setWindowFlags(Qt::Tool | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint |
                   Qt::WindowTitleHint);
    // Created as this window's Qt child; it shows each tick's picture and is closed again whenever
    // this window hides.
    form9_ = new TForm9(this);
    Timer1.setInterval(kTextTickMs);
    // The timer is only wired here and not started; prepare() starts it once the source is sized
    // for the canvas.
    connect(&Timer1, &QTimer::timeout, this, &TForm4::on_tick);
    // The controls must exist before the connects and combo fills below, which dereference them.
    setLayout(make_controls());
    connect(Button1, &QPushButton::clicked, this, [this] { set_capturing(true); });
    connect(Button3, &QPushButton::clicked, this, [this] { set_capturing(false); });
    // Stopping first keeps a tick from running between the click and the close; hideEvent stops
    // the timer and capture again as well.
    connect(Button2, &QPushButton::clicked, this, [this] {
        Timer1.stop();
        close();
    });
    ComboBox1->addItems(installed_font_families());
    ComboBox1->setCurrentIndex(0);
    // Sizes run from kMinTextSize to kMaxTextSize inclusive; settings() turns the chosen text back
    // into an int, so the items must stay plain numbers.
    for (int size = kMinTextSize; size <= kMaxTextSize; ++size) {
        ComboBox2->addItem(QString::number(size));
    }
    // Selects 15 when it is among the listed sizes.
    ComboBox2->setCurrentText(QStringLiteral("15"));
}

QLayout* TForm4::make_controls() {
    Memo1 = new QPlainTextEdit(QStringLiteral("Hello"), this);
    Memo1->setMaximumHeight(70);
    ComboBox1 = new QComboBox(this);
    ComboBox2 = new QComboBox(this);
    ComboBox3 = new QComboBox(this);
    // The direction box stays disabled; apply_language fills it with its single entry.
    ComboBox3->setEnabled(false);
    ComboColorBox1 = new colour_box(make_argb(255, 255, 255), this);
    ComboColorBox2 = new colour_box(make_argb(0, 0, 0), this);
    TrackBar1 = position_slider(this);
    TrackBar2 = position_slider(this);
    TrackBar3 = new QSlider(Qt::Horizontal, this);
    TrackBar3->setRange(1, 100);
    TrackBar3->setValue(kDefaultSpeed);
    CheckBox1 = new QCheckBox(QString::fromUtf8(kCheckBox1.cn), this);
    Button1 = new QPushButton(QString::fromUtf8(kButton1.cn), this);
    Button2 = new QPushButton(QString::fromUtf8(kButton2.cn), this);
    Button3 = new QPushButton(QString::fromUtf8(kButton3.cn), this);
    // The three arrays are read in step: row i shows labels[i] with the text texts[i] beside
    // fields[i], so all three must keep the same order and all seven entries.
    QLabel** labels[] = {&Label3, &Label4, &Label5, &Label6, &Label1, &Label2, &Label7};
    const tr_text* texts[] = {&kLabel3, &kLabel4, &kLabel5, &kLabel6, &kLabel1, &kLabel2, &kLabel7};
    QWidget* fields[] = {ComboBox1, ComboBox2, ComboColorBox1, ComboColorBox2,
                         TrackBar1, TrackBar2, TrackBar3};
    auto* grid = new QGridLayout;
    for (int i = 0; i < 7; ++i) {
        *labels[i] = new QLabel(QString::fromUtf8(texts[i]->cn), this);
        grid->addWidget(*labels[i], i, 0);
        grid->addWidget(fields[i], i, 1);
    }
    // Row 7, after the seven label rows, holds the bold box and the direction box.
    grid->addWidget(CheckBox1, 7, 0);
    grid->addWidget(ComboBox3, 7, 1);
    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {Button1, Button3, Button2}) {
        buttons->addWidget(b);
    }
    auto* column = new QVBoxLayout;
    column->addWidget(Memo1);
    column->addLayout(grid);
    column->addLayout(buttons);
    return column;
}

void TForm4::apply_language(language l) {
    // Each label is paired with its own text, so the order of this list does not affect the
    // result.
    const std::pair<QLabel*, const tr_text*> labels[] = {
        {Label5, &kLabel5}, {Label6, &kLabel6}, {Label4, &kLabel4}, {Label7, &kLabel7},
        {Label1, &kLabel1}, {Label2, &kLabel2}, {Label3, &kLabel3}};
    for (const auto& [label, text] : labels) {
        label->setText(in_language(*text, l));
    }
    Button1->setText(in_language(kButton1, l));
    Button3->setText(in_language(kButton3, l));
    Button2->setText(in_language(kButton2, l));
    CheckBox1->setText(in_language(kCheckBox1, l));
    // Cleared and refilled so the one direction item reads in the new language; index 0 keeps it
    // selected.
    ComboBox3->clear();
    ComboBox3->addItem(in_language(kLeft, l));
    ComboBox3->setCurrentIndex(0);
}

void TForm4::prepare() {
    ComboColorBox1->setEnabled(true);
    ComboColorBox2->setEnabled(true);
    TrackBar1->setEnabled(false);
    TrackBar2->setEnabled(true);
    // A fresh preparation begins paused, so nothing is stored until 采集 is pressed again.
    set_capturing(false);
    const z_canvas_class canvas = host_.ws().design_surface().get_canvas();
    // The source must be sized first, because the picture and slider ranges below read its grid
    // width, height and top limits.
    source_.prepare(canvas.w, canvas.h);
    word_bmp_ = QImage(QSize(source_.grid_w(), source_.grid_h()), QImage::Format_RGB32);
    word_bmp_.fill(Qt::black);
    TrackBar1->setMaximum(source_.grid_w());
    TrackBar2->setRange(source_.top_min(), source_.top_max());
    form9_->show_out_of_sight(word_bmp_.size());
    // The timer starts last, once the source, picture and sliders all match the canvas.
    Timer1.start();
}

void TForm4::hideEvent(QHideEvent* event) {
    Timer1.stop();
    set_capturing(false);  // what was stored is counted and committed
    form9_->close();
    tool_window::hideEvent(event);
}

void TForm4::set_capturing(bool on) {
    // Frames go to the project open when "采集" was pressed, and only there.
    if (on && !host_.ws().has_project()) {
        // With no project open, pressing 采集 does nothing and leaves the buttons as they were.
        return;
    }
    const bool ok = guarded(this, [&] {
        if (on) {
            source_.start_capture(frame_target_for(host_.ws(), &host_.frames()));
        } else {
            source_.pause_capture();
        }
    });
    // If the switch failed, the buttons follow the source's real state instead of the request; for
    // example, a failed start_capture that leaves the source not capturing keeps 采集 enabled.
    const bool capturing = ok ? on : source_.capturing();
    Button1->setEnabled(!capturing);
    Button3->setEnabled(capturing);
}

text_settings TForm4::settings() const {
    // Read afresh on every tick, so edits in any of these controls show on the next tick without a
    // separate apply step.
    text_settings s;
    s.text = Memo1->toPlainText();
    s.style.family = ComboBox1->currentText();
    s.style.size = ComboBox2->currentText().toInt();
    s.style.bold = CheckBox1->isChecked();
    s.font_colour = ComboColorBox1->colour();
    s.background = ComboColorBox2->colour();
    s.top = TrackBar2->value();
    return s;
}

void TForm4::on_tick() {
    try {
        // Each tick uses the current settings and the project canvas's channel mode; the returned
        // picture replaces word_bmp_ before it is shown.
        const text_tick tick = source_.tick(settings(), channel_mode(host_.ws()));
        word_bmp_ = tick.word_bmp;
        form9_->show_picture(word_bmp_);
        host_.preview_cells(tick.cells);
    } catch (const std::exception& e) {
        // One message, not one every 30 ms: the text stops until the window
        // is shown again (which prepares it for the project's grid anew).
        Timer1.stop();
        // Ending capture here also brings the buttons back to 采集 enabled before the message
        // appears.
        set_capturing(false);
        tell(this, QString::fromUtf8(e.what()));
    }
}

}  // namespace pixora::ui
