/*
 * Builds the colour operation window: a ramp panel with slot buttons on both sides of each ramp, a
 * tint picker with a repeat count, a two-colour gradient, a sequence strip with a ruler and a
 * selection slider, and movement and file buttons. Controls that edit effect_ or its sequence call
 * sequence_changed() afterwards; the level controls call rebuild_ramps() and the gradient pickers
 * draw_gradient_picture(). The constructor calls all three once so the pictures match the
 * defaults. Moves come both from tool buttons and from plain and Ctrl shortcuts, which share the
 * direction as index into move_buttons_ and shortcuts_.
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

// Two pixels less than the ramp row pitch; with the layout spacing set to the difference, each
// button row takes exactly one pitch and lines up with its ramp in Image2.
constexpr int kSlotButtonHeight = kRampRowPitch - 2;
constexpr int kRulerHeight = 16;
const QSize kGradientSize(200, 24);

// Ties each move direction to its button caption, shortcut letter and arrow icon.
struct move_key {
    move_direction direction;
    const char* caption;
    const char* key;
    QStyle::StandardPixmap arrow;
};
constexpr move_key kMoveKeys[] = {
    {move_direction::left, "&Ctrl+A", "A", QStyle::SP_ArrowLeft},
    {move_direction::right, "&Ctrl+D", "D", QStyle::SP_ArrowRight},
    {move_direction::up, "&Ctrl+W", "W", QStyle::SP_ArrowUp},
    {move_direction::down, "&Ctrl+S", "S", QStyle::SP_ArrowDown},
};

// The button never takes keyboard focus, so clicking it leaves focus where it was.
QPushButton* small_button(const QString& text, QWidget* parent) {
    auto* b = new QPushButton(text, parent);
    b->setFixedSize(40, kSlotButtonHeight);
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}

}  // namespace

TForm12::TForm12(animation_host& host, QWidget* parent)
    : tool_window(parent, QStringLiteral("Color Opreation")), host_(host) {
    auto* column = new QVBoxLayout(this);
    column->addWidget(make_ramp_panel());
    column->addWidget(make_pickers());
    column->addWidget(make_sequence_panel());
    column->addWidget(make_move_buttons());
    make_shortcuts();
    resize(635, 548);
    // Draws the ramps, the gradient and the sequence once, after every widget exists.
    rebuild_ramps();
    draw_gradient_picture();
    sequence_changed();
}

QLayout* TForm12::make_level_row(QWidget* panel) {
    auto* top = new QHBoxLayout;
    Label_level = new QLabel(QString::fromUtf8("颜色等级"), panel);
    ComboBox1 = new QComboBox(panel);
    // Each item carries its level as data, so the default is chosen by findData; a level missing
    // from the list leaves no item selected.
    for (int level : kRampLevels) {
        ComboBox1->addItem(QString::number(level), level);
    }
    ComboBox1->setCurrentIndex(ComboBox1->findData(kDefaultRampLevel));
    CheckBox1 = new QCheckBox(QString::fromUtf8("混色"), panel);
    CheckBox2 = new QCheckBox(QString::fromUtf8("满屏"), panel);
    ComboBox2 = new QComboBox(panel);
    ComboBox2->setEnabled(false);
    for (QWidget* w :
         std::initializer_list<QWidget*>{Label_level, ComboBox1, CheckBox1, CheckBox2, ComboBox2}) {
        top->addWidget(w);
    }
    top->addStretch(1);
    // A change to the level, "混色" or "满屏" rebuilds the ramps.
    connect(ComboBox1, &QComboBox::currentIndexChanged, this, [this] { rebuild_ramps(); });
    connect(CheckBox1, &QCheckBox::toggled, this, [this] { rebuild_ramps(); });
    connect(CheckBox2, &QCheckBox::toggled, this, [this] { rebuild_ramps(); });
    return top;
}

// "< i " left of ramp i, " i >" right of it, one row per ramp.
void TForm12::make_slot_buttons(QWidget* panel, QVBoxLayout* left, QVBoxLayout* right) {
    for (QVBoxLayout* l : {left, right}) {
        // See kSlotButtonHeight: the spacing plus the button height equals the row pitch.
        l->setSpacing(kRampRowPitch - kSlotButtonHeight);
        l->setContentsMargins(0, 0, 0, 0);
    }
    for (int slot = 0; slot < kRampSlots; ++slot) {
        QPushButton* rev = small_button(QStringLiteral("< %1 ").arg(slot + 1), panel);
        QPushButton* fwd = small_button(QStringLiteral(" %1 >").arg(slot + 1), panel);
        // Forward button at 2 × slot and reversed one at 2 × slot + 1, the same rule slot_button()
        // reads: slot 2 puts forward at 4 and reversed at 5.
        slot_buttons_[std::size_t(2 * slot)] = fwd;
        slot_buttons_[std::size_t(2 * slot + 1)] = rev;
        left->addWidget(rev);
        right->addWidget(fwd);
        for (bool reversed : {false, true}) {
            // Both buttons share one handler that differs only in the reversed flag.
            connect(reversed ? rev : fwd, &QPushButton::clicked, this, [this, slot, reversed] {
                effect_.append_slot(slot, reversed);
                sequence_changed();
            });
        }
    }
    // The stretch keeps the buttons packed at the top, in step with the ramp rows.
    left->addStretch(1);
    right->addStretch(1);
}

QWidget* TForm12::make_ramp_panel() {
    auto* panel = new QWidget(this);
    auto* grid = new QGridLayout(panel);
    grid->setContentsMargins(0, 0, 0, 0);
    // The level row spans all three columns above the left buttons, the ramp picture and the right
    // buttons.
    grid->addLayout(make_level_row(panel), 0, 0, 1, 3);
    Image2 = new bitmap_widget(QSize(kRampPictureWidth, kRampPictureHeight),
                               bitmap_widget::sizing::fixed, Qt::transparent, panel);
    auto* left = new QVBoxLayout;
    auto* right = new QVBoxLayout;
    make_slot_buttons(panel, left, right);
    grid->addLayout(left, 1, 0);
    // Top alignment keeps the first ramp level with the first button row.
    grid->addWidget(Image2, 1, 1, Qt::AlignTop);
    grid->addLayout(right, 1, 2);
    return panel;
}

QWidget* TForm12::make_pickers() {
    auto* panel = new QWidget(this);
    auto* row = new QHBoxLayout(panel);
    row->setContentsMargins(0, 0, 0, 0);
    auto* tint_column = new QVBoxLayout;
    tint_ = new colour_picker(panel);
    auto* repeat_row = new QHBoxLayout;
    Label_repeat = new QLabel(QString::fromUtf8("选色加倍"), panel);
    SpinBox1 = new QSpinBox(panel);
    // The value goes with each tint appended from the swatch.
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
    Image1 = new bitmap_widget(kGradientSize, bitmap_widget::sizing::fixed, Qt::transparent, panel);
    Image1->setCursor(Qt::PointingHandCursor);
    gradient_column->addWidget(start_);
    gradient_column->addWidget(Image1, 0, Qt::AlignHCenter);
    gradient_column->addWidget(end_);
    row->addLayout(gradient_column, 1);
    // Clicking the tint swatch appends the picked colour together with the "选色加倍" value.
    tint_->swatch()->on_click = [this] {
        effect_.sequence().append_tint(tint_->colour(), SpinBox1->value());
        sequence_changed();
    };
    // Changing either end colour only redraws the preview; the sequence changes only when Image1
    // is pressed.
    start_->on_changed = [this] { draw_gradient_picture(); };
    end_->on_changed = [this] { draw_gradient_picture(); };
    Image1->on_press = [this](QMouseEvent*) {
        effect_.append_gradient(start_->colour(), end_->colour());
        sequence_changed();
    };
    return panel;
}

QWidget* TForm12::make_sequence_panel() {
    auto* panel = new QWidget(this);
    auto* column = new QVBoxLayout(panel);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // Ruler, strip and slider share kStripWidth, so their positions line up.
    Image4 = new bitmap_widget(QSize(kStripWidth, kRulerHeight), bitmap_widget::sizing::fixed,
                               Qt::transparent, panel);
    Image3 = new bitmap_widget(QSize(kStripWidth, kStripCellHeight), bitmap_widget::sizing::fixed,
                               Qt::transparent, panel);
    Image3->setCursor(Qt::PointingHandCursor);
    TrackBar10 = new QSlider(Qt::Horizontal, panel);
    TrackBar10->setFixedWidth(kStripWidth);
    column->addWidget(Image4);
    column->addWidget(Image3);
    column->addWidget(TrackBar10);
    Image3->on_press = [this](QMouseEvent* e) { Image3MouseDown(e); };
    connect(TrackBar10, &QSlider::valueChanged, this, [this](int v) {
        // A negative slider value selects entry 0; the sequence is redrawn only when select
        // reports success.
        if (effect_.sequence().select(std::size_t(std::max(v, 0)))) {
            sequence_changed();
        }
    });
    return panel;
}

QWidget* TForm12::make_move_buttons() {
    auto* panel = new QWidget(this);
    auto* row = new QHBoxLayout(panel);
    row->setContentsMargins(0, 0, 0, 0);
    for (const move_key& k : kMoveKeys) {
        auto* b = new QToolButton(panel);
        b->setText(QString::fromLatin1(k.caption));
        b->setIcon(style()->standardIcon(k.arrow));
        b->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        b->setFocusPolicy(Qt::NoFocus);
        // The direction is captured by value for each button.
        connect(b, &QToolButton::clicked, this, [this, d = k.direction] { move(d); });
        // Indexed by the direction's value, matching the order of shortcuts_.
        move_buttons_[std::size_t(k.direction)] = b;
        row->addWidget(b);
    }
    row->addStretch(1);
    Button_del = new QPushButton(QString::fromUtf8("删除颜色"), panel);
    Button_clear = new QPushButton(QString::fromUtf8(" 清空配色"), panel);
    Button_save = new QPushButton(QString::fromUtf8("保存配色"), panel);
    Button_open = new QPushButton(QString::fromUtf8("打开配色"), panel);
    Button_close = new QPushButton(QString::fromUtf8("关闭"), panel);
    for (QPushButton* b : {Button_del, Button_clear, Button_save, Button_open, Button_close}) {
        b->setFocusPolicy(Qt::NoFocus);
        row->addWidget(b);
    }
    connect(Button_del, &QPushButton::clicked, this, [this] {
        // Redrawn only when something was deleted.
        if (effect_.sequence().delete_selected()) {
            sequence_changed();
        }
    });
    connect(Button_clear, &QPushButton::clicked, this, [this] {
        effect_.sequence().clear();
        sequence_changed();
    });
    connect(Button_save, &QPushButton::clicked, this, &TForm12::save_colours);
    connect(Button_open, &QPushButton::clicked, this, &TForm12::open_colours);
    // Closes the window as a dialog.
    connect(Button_close, &QPushButton::clicked, this, &QDialog::close);
    return panel;
}

void TForm12::make_shortcuts() {
    for (const move_key& k : kMoveKeys) {
        // Two shortcuts per direction, the plain letter and Ctrl+letter: for direction index d the
        // plain one sits at 2d and the Ctrl one at 2d + 1.
        for (bool ctrl : {false, true}) {
            const QString keys = (ctrl ? QStringLiteral("Ctrl+") : QString()) + k.key;
            auto* s = new QShortcut(QKeySequence(keys), this);
            connect(s, &QShortcut::activated, this, [this, d = k.direction] { move(d); });
            shortcuts_[std::size_t(k.direction) * 2 + (ctrl ? 1 : 0)] = s;
        }
    }
}

QShortcut* TForm12::shortcut(move_direction d, bool ctrl) {
    // Same index rule as make_shortcuts.
    return shortcuts_[std::size_t(d) * 2 + (ctrl ? 1 : 0)];
}

QPushButton* TForm12::slot_button(int slot, bool reversed) {
    // Same index rule as make_slot_buttons.
    return slot_buttons_[std::size_t(2 * slot + (reversed ? 1 : 0))];
}

}  // namespace pixora::ui
