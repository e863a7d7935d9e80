/*
 * Builds the colour-effect tool window and wires its controls to the colour_effect model held in
 * effect_. Ramp slot buttons, the tint swatch and the gradient picture each append to the model's
 * sequence and then call sequence_changed. The level, mix and tile controls only call
 * rebuild_ramps, and the gradient pickers only redraw the gradient preview. The strip slider and
 * the delete and clear buttons edit the sequence's selection or contents in the same way. The four
 * move keys, as buttons and as bare or Ctrl shortcuts, all end in move with a direction.
 */
#include "ui/sources/colour_effect_window.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QShortcut>
#include <QSlider>
#include <QSpinBox>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

#include "sources/colour_effect_draw.h"

namespace pixora::ui {

namespace {

// Slot buttons are two pixels shorter than a ramp row; make_slot_buttons fills the gap with layout
// spacing so each button lines up with one ramp row of the picture.
constexpr int kSlotButtonHeight = kRampRowPitch - 2;
constexpr int kRulerHeight = 16;
// Upper bound of frames_box_, the number of moves one press of a move key makes.
constexpr int kMaxFramesPerPress = 100000;
const QSize kGradientSize(200, 24);

// One move direction with its button caption, its shortcut letter and its standard arrow icon;
// make_move_buttons and make_shortcuts both walk this table, so a button and its two shortcuts
// share one direction.
struct move_key {
    move_direction direction;
    const char* caption;
    const char* key;
    QStyle::StandardPixmap arrow;
};
// The order here only sets the button order from left to right; storage into move_buttons_ and
// shortcuts_ goes by the direction value, not by table position.
constexpr move_key kMoveKeys[] = {
    {move_direction::left, "&Ctrl+A", "A", QStyle::SP_ArrowLeft},
    {move_direction::right, "&Ctrl+D", "D", QStyle::SP_ArrowRight},
    {move_direction::up, "&Ctrl+W", "W", QStyle::SP_ArrowUp},
    {move_direction::down, "&Ctrl+S", "S", QStyle::SP_ArrowDown},
};

// Fixed-size button for a ramp slot; NoFocus keeps a click from moving keyboard focus onto it.
QPushButton* small_button(const QString& text, QWidget* parent) {
    auto* b = new QPushButton(text, parent);
    b->setFixedSize(40, kSlotButtonHeight);
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}

}  // namespace

colour_effect_window::colour_effect_window(animation_host& host, QWidget* parent)
    : tool_window(parent, QStringLiteral("Color Opreation")), host_(host) {
    // Panels stack top to bottom: ramps, pickers, sequence strip, then the move and file row.
    auto* column = new QVBoxLayout(this);
    column->addWidget(make_ramp_panel());
    column->addWidget(make_pickers());
    column->addWidget(make_sequence_panel());
    column->addWidget(make_move_buttons());
    // With QShortcut's default window context these fire whenever this window is active, not only
    // when one panel has focus.
    make_shortcuts();
    resize(635, 548);
    // The pictures are drawn once here, after every widget exists, because the connections made in
    // the make_ functions only fire on later changes.
    rebuild_ramps();
    draw_gradient_picture();
    sequence_changed();
}

QLayout* colour_effect_window::make_level_row(QWidget* panel) {
    auto* top = new QHBoxLayout;
    level_label_ = new QLabel(QString::fromUtf8("颜色等级"), panel);
    level_box_ = new QComboBox(panel);
    for (int level : kRampLevels) {
        level_box_->addItem(QString::number(level), level);
    }
    // Items carry their level as data so the default is looked up by value; findData gives -1 when
    // kDefaultRampLevel is not among kRampLevels, which leaves nothing selected. The connections
    // below come after this, so the initial choice does not call rebuild_ramps before
    // ramp_picture_ is created.
    level_box_->setCurrentIndex(level_box_->findData(kDefaultRampLevel));
    mix_box_ = new QCheckBox(QString::fromUtf8("混色"), panel);
    tile_box_ = new QCheckBox(QString::fromUtf8("满屏"), panel);
    mode_box_ = new QComboBox(panel);
    // The mode list stays empty and disabled; nothing in this file fills or enables it.
    mode_box_->setEnabled(false);
    for (QWidget* w : std::initializer_list<QWidget*>{level_label_, level_box_, mix_box_, tile_box_,
                                                      mode_box_}) {
        top->addWidget(w);
    }
    top->addStretch(1);
    // Level, mix and tile changes all rebuild the ramp picture; none of them touches the sequence.
    connect(level_box_, &QComboBox::currentIndexChanged, this, [this] { rebuild_ramps(); });
    connect(mix_box_, &QCheckBox::toggled, this, [this] { rebuild_ramps(); });
    connect(tile_box_, &QCheckBox::toggled, this, [this] { rebuild_ramps(); });
    return top;
}

// "< i " left of ramp i, " i >" right of it, one row per ramp.
void colour_effect_window::make_slot_buttons(QWidget* panel, QVBoxLayout* left,
                                             QVBoxLayout* right) {
    // Spacing of kRampRowPitch - kSlotButtonHeight, which is 2 pixels, with zero margins puts
    // button i's top at i * kRampRowPitch, the same pitch as the ramp rows.
    for (QVBoxLayout* l : {left, right}) {
        l->setSpacing(kRampRowPitch - kSlotButtonHeight);
        l->setContentsMargins(0, 0, 0, 0);
    }
    for (int slot = 0; slot < kRampSlots; ++slot) {
        QPushButton* rev = small_button(QStringLiteral("< %1 ").arg(slot + 1), panel);
        QPushButton* fwd = small_button(QStringLiteral(" %1 >").arg(slot + 1), panel);
        // Forward button of slot s at index 2s, reversed at 2s + 1; slot_button reads the same
        // layout, so slot 2 reversed is index 5.
        slot_buttons_[std::size_t(2 * slot)] = fwd;
        slot_buttons_[std::size_t(2 * slot + 1)] = rev;
        left->addWidget(rev);
        right->addWidget(fwd);
        // Each connection captures its own slot and flag; a click appends that ramp, reversed or
        // not, and calls sequence_changed.
        for (bool reversed : {false, true}) {
            connect(reversed ? rev : fwd, &QPushButton::clicked, this, [this, slot, reversed] {
                effect_.append_slot(slot, reversed);
                sequence_changed();
            });
        }
    }
    // The stretch under the buttons keeps them packed at the top, matching the picture's top
    // alignment.
    left->addStretch(1);
    right->addStretch(1);
}

QWidget* colour_effect_window::make_ramp_panel() {
    auto* panel = new QWidget(this);
    auto* grid = new QGridLayout(panel);
    grid->setContentsMargins(0, 0, 0, 0);
    // The level row spans all three columns; below it the picture sits between the reversed
    // buttons on the left and the forward ones on the right.
    grid->addLayout(make_level_row(panel), 0, 0, 1, 3);
    ramp_picture_ = new bitmap_widget(QSize(kRampPictureWidth, kRampPictureHeight),
                                      bitmap_widget::sizing::fixed, Qt::transparent, panel);
    auto* left = new QVBoxLayout;
    auto* right = new QVBoxLayout;
    make_slot_buttons(panel, left, right);
    grid->addLayout(left, 1, 0);
    grid->addWidget(ramp_picture_, 1, 1, Qt::AlignTop);
    grid->addLayout(right, 1, 2);
    return panel;
}

QWidget* colour_effect_window::make_pickers() {
    auto* panel = new QWidget(this);
    auto* row = new QHBoxLayout(panel);
    row->setContentsMargins(0, 0, 0, 0);
    auto* tint_column = new QVBoxLayout;
    tint_label_ = new QLabel(panel);
    tint_column->addWidget(tint_label_);
    tint_ = new colour_picker(panel);
    auto* repeat_row = new QHBoxLayout;
    Label_repeat = new QLabel(QString::fromUtf8("选色加倍"), panel);
    SpinBox1 = new QSpinBox(panel);
    // Repeat count from 0 to 255, passed with each tint append.
    SpinBox1->setRange(0, 255);
    repeat_row->addWidget(Label_repeat);
    repeat_row->addWidget(SpinBox1);
    tint_column->addWidget(tint_);
    tint_column->addLayout(repeat_row);
    tint_column->addStretch(1);
    row->addLayout(tint_column, 1);
    start_ = new colour_picker(panel);
    end_ = new colour_picker(panel);
    auto* gradient_column = new QVBoxLayout;
    gradient_picture_ =
        new bitmap_widget(kGradientSize, bitmap_widget::sizing::fixed, Qt::transparent, panel);
    gradient_picture_->setCursor(Qt::PointingHandCursor);
    gradient_start_label_ = new QLabel(panel);
    gradient_end_label_ = new QLabel(panel);
    gradient_column->addWidget(gradient_start_label_);
    gradient_column->addWidget(start_);
    gradient_column->addWidget(gradient_picture_, 0, Qt::AlignHCenter);
    gradient_column->addWidget(gradient_end_label_);
    gradient_column->addWidget(end_);
    row->addLayout(gradient_column, 1);
    // Clicking the tint swatch appends the picker's current box values together with the repeat
    // count; the swatch's stored colour is not read.
    tint_->swatch()->on_click = [this] {
        effect_.sequence().append_tint(tint_->colour(), SpinBox1->value());
        sequence_changed();
    };
    // Moving a start or end channel only redraws the gradient preview; the sequence changes only
    // when the preview is pressed.
    start_->on_changed = [this] { draw_gradient_picture(); };
    end_->on_changed = [this] { draw_gradient_picture(); };
    // Any mouse button pressed on the preview appends a gradient from the current start to the
    // current end colour; the event itself is not read.
    gradient_picture_->on_press = [this](QMouseEvent*) {
        effect_.append_gradient(start_->colour(), end_->colour());
        sequence_changed();
    };
    return panel;
}

QWidget* colour_effect_window::make_sequence_panel() {
    auto* panel = new QWidget(this);
    auto* column = new QVBoxLayout(panel);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // Ruler, strip and slider all share kStripWidth.
    ruler_ = new bitmap_widget(QSize(kStripWidth, kRulerHeight), bitmap_widget::sizing::fixed,
                               Qt::transparent, panel);
    strip_ = new bitmap_widget(QSize(kStripWidth, kStripCellHeight), bitmap_widget::sizing::fixed,
                               Qt::transparent, panel);
    strip_->setCursor(Qt::PointingHandCursor);
    strip_slider_ = new QSlider(Qt::Horizontal, panel);
    strip_slider_->setFixedWidth(kStripWidth);
    column->addWidget(ruler_);
    column->addWidget(strip_);
    column->addWidget(strip_slider_);
    strip_->on_press = [this](QMouseEvent* e) { on_strip_pressed(e); };
    connect(strip_slider_, &QSlider::valueChanged, this, [this](int v) {
        // Negative values are clamped to 0 before the conversion so they cannot wrap to a huge
        // size_t; the window redraws only when select returns true.
        if (effect_.sequence().select(std::size_t(std::max(v, 0)))) {
            sequence_changed();
        }
    });
    return panel;
}

QWidget* colour_effect_window::make_move_buttons() {
    auto* panel = new QWidget(this);
    auto* row = new QHBoxLayout(panel);
    row->setContentsMargins(0, 0, 0, 0);
    for (const move_key& k : kMoveKeys) {
        auto* b = new QToolButton(panel);
        b->setText(QString::fromLatin1(k.caption));
        b->setIcon(style()->standardIcon(k.arrow));
        b->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        b->setFocusPolicy(Qt::NoFocus);
        // The direction is captured by value, so each button keeps its own after the loop ends.
        connect(b, &QToolButton::clicked, this, [this, d = k.direction] { move(d); });
        // Stored by direction value, not by table position; the array has four entries.
        move_buttons_[std::size_t(k.direction)] = b;
        row->addWidget(b);
    }
    frames_label_ = new QLabel(panel);
    frames_box_ = new QSpinBox(panel);
    // At least one move per press, at most kMaxFramesPerPress.
    frames_box_->setRange(1, kMaxFramesPerPress);
    frames_box_->setValue(1);
    row->addWidget(frames_label_);
    row->addWidget(frames_box_);
    row->addStretch(1);
    Button_del = new QPushButton(QString::fromUtf8("删除颜色"), panel);
    Button_clear = new QPushButton(QString::fromUtf8(" 清空配色"), panel);
    save_button_ = new QPushButton(QString::fromUtf8("保存配色"), panel);
    open_button_ = new QPushButton(QString::fromUtf8("打开配色"), panel);
    Button_close = new QPushButton(QString::fromUtf8("关闭"), panel);
    for (QPushButton* b : {Button_del, Button_clear, save_button_, open_button_, Button_close}) {
        b->setFocusPolicy(Qt::NoFocus);
        row->addWidget(b);
    }
    connect(Button_del, &QPushButton::clicked, this, [this] {
        // Only a successful delete redraws, while clear always redraws, even on an empty sequence.
        if (effect_.sequence().delete_selected()) {
            sequence_changed();
        }
    });
    connect(Button_clear, &QPushButton::clicked, this, [this] {
        effect_.sequence().clear();
        sequence_changed();
    });
    connect(save_button_, &QPushButton::clicked, this, &colour_effect_window::save_colours);
    connect(open_button_, &QPushButton::clicked, this, &colour_effect_window::open_colours);
    // close is QDialog's; this connection compiles only because tool_window derives from QDialog.
    connect(Button_close, &QPushButton::clicked, this, &QDialog::close);
    return panel;
}

void colour_effect_window::make_shortcuts() {
    for (const move_key& k : kMoveKeys) {
        // Each letter is bound both bare and with Ctrl, so W and Ctrl+W both move up.
        for (bool ctrl : {false, true}) {
            const QString keys = (ctrl ? QStringLiteral("Ctrl+") : QString()) + k.key;
            auto* s = new QShortcut(QKeySequence(keys), this);
            connect(s, &QShortcut::activated, this, [this, d = k.direction] { move(d); });
            // The bare key goes at the even index direction * 2 and its Ctrl variant at the odd
            // index after it.
            shortcuts_[std::size_t(k.direction) * 2 + (ctrl ? 1 : 0)] = s;
        }
    }
}

QShortcut* colour_effect_window::shortcut(move_direction d, bool ctrl) {
    // Same index rule as make_shortcuts: direction * 2, plus 1 for the Ctrl variant.
    return shortcuts_[std::size_t(d) * 2 + (ctrl ? 1 : 0)];
}

QPushButton* colour_effect_window::slot_button(int slot, bool reversed) {
    // Mirrors the store in make_slot_buttons: forward at 2 * slot, reversed one after it.
    return slot_buttons_[std::size_t(2 * slot + (reversed ? 1 : 0))];
}

}  // namespace pixora::ui
