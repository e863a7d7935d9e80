/*
 * Builds the non-modal, always-on-top dialog where the user sets module rows and columns, one of
 * four start corners, up to one of four wiring patterns and an own-port flag. The constructor
 * stacks the size row, the corner group, the pattern group and the checkbox. Corner clicks store
 * the button id in potrt_dir_, and pattern clicks uncheck the other three boxes. OK reads
 * everything through settings(), emits confirmed and then closes; cancel only closes. Each show
 * reapplies the language texts and centres the dialog over the parent's top-level window.
 */
#include "ui/design/module_window.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QToolButton>
#include <QVBoxLayout>

#include "ui/common/icons.h"
#include "ui/common/language_tables.h"

namespace pixora::ui {

namespace {

// One size draws the walk pictures and sets the icon size, so a picture fills its button at 40 by
// 40 pixels.
constexpr int kPictureSize = 40;

QSpinBox* size_box(QWidget* parent, const char* name) {
    auto* b = new QSpinBox(parent);
    b->setObjectName(QString::fromLatin1(name));
    // Rows and columns share this range and the start value, so a fresh dialog proposes a 32 by 32
    // module.
    b->setRange(1, 1000);
    b->setValue(32);
    return b;
}

}  // namespace

module_window::module_window(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("TForm2"));
    setWindowTitle(QStringLiteral("模块增加"));
    setModal(false);
    setWindowFlags(Qt::Dialog | Qt::WindowStaysOnTopHint | Qt::WindowCloseButtonHint);
    auto* col = new QVBoxLayout(this);
    col->addWidget(make_size_row());
    col->addWidget(make_corner_group());
    col->addWidget(make_pattern_group());
    own_port_ = new QCheckBox(QStringLiteral("独立端口"), this);
    own_port_->setObjectName(QStringLiteral("chk1"));
    col->addWidget(own_port_);

    auto* buttons = new QHBoxLayout;
    auto* ok = new QPushButton(QStringLiteral("确定 "), this);
    ok->setObjectName(QStringLiteral("Button1"));
    ok->setDefault(true);
    auto* cancel = new QPushButton(QStringLiteral("取消 "), this);
    cancel->setObjectName(QStringLiteral("btn4"));
    buttons->addStretch(1);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    col->addLayout(buttons);

    // settings() runs before close(), so the emitted values are the ones on screen at the click.
    connect(ok, &QPushButton::clicked, this, [this] {
        emit confirmed(settings());
        close();
    });
    connect(cancel, &QPushButton::clicked, this, &QDialog::close);
}

QWidget* module_window::make_size_row() {
    auto* w = new QWidget(this);
    auto* row = new QHBoxLayout(w);
    row->setContentsMargins(0, 0, 0, 0);
    auto* rows_label = new QLabel(QStringLiteral("行:"), w);
    rows_label->setObjectName(QStringLiteral("Label1"));
    rows_ = size_box(w, "NumberBox1");
    auto* cols_label = new QLabel(QStringLiteral("列:"), w);
    cols_label->setObjectName(QStringLiteral("Label2"));
    cols_ = size_box(w, "NumberBox2");
    row->addWidget(rows_label);
    row->addWidget(rows_, 1);
    row->addWidget(cols_label);
    row->addWidget(cols_, 1);
    return w;
}

QWidget* module_window::make_corner_group() {
    auto* g = new QGroupBox(QStringLiteral("端口设置"), this);
    g->setObjectName(QStringLiteral("GroupBox1"));
    auto* row = new QHBoxLayout(g);
    auto* group = new QButtonGroup(g);
    const std::array names = {"SpeedButton1", "btn1", "btn2", "btn3"};
    for (int k = 0; k < 4; ++k) {
        auto* b = new QToolButton(g);
        b->setObjectName(QString::fromLatin1(names[k]));
        b->setCheckable(true);
        // The picture shows where the first lamp of the module sits.
        b->setIcon(walk_picture(1, k + 1, kPictureSize));
        b->setIconSize(QSize(kPictureSize, kPictureSize));
        // Ids run from 1 to 4, the same codes that corner_button(code) maps back with code-1; for
        // example, the third button has id 3.
        group->addButton(b, k + 1);
        row->addWidget(b);
        corners_[k] = b;
    }
    // This matches the initial potrt_dir_ of 1. QButtonGroup is exclusive by default, so one
    // corner stays pressed.
    corners_[0]->setChecked(true);
    // Only a user click updates potrt_dir_; a setChecked call from code emits no idClicked, so the
    // stored code would keep its old value.
    connect(group, &QButtonGroup::idClicked, this, [this](int id) { potrt_dir_ = id; });
    return g;
}

QWidget* module_window::make_pattern_group() {
    auto* g = new QGroupBox(QStringLiteral("布线方式"), this);
    g->setObjectName(QStringLiteral("grp1"));
    auto* grid = new QGridLayout(g);
    const std::array names = {"chk2", "chk3", "chk4", "chk5"};
    for (int k = 0; k < 4; ++k) {
        auto* picture = new QLabel(g);
        picture->setPixmap(walk_picture(k + 1, 1, kPictureSize));
        auto* box = new QCheckBox(g);
        box->setObjectName(QString::fromLatin1(names[k]));
        grid->addWidget(picture, 0, k, Qt::AlignHCenter);
        grid->addWidget(box, 1, k, Qt::AlignHCenter);
        patterns_[k] = box;
        // clicked fires on user clicks but not on setChecked, so the unchecking inside
        // pattern_clicked does not call back into it.
        connect(box, &QCheckBox::clicked, this, [this, k] { pattern_clicked(k); });
    }
    patterns_[0]->setChecked(true);
    return g;
}

// Makes the four boxes behave like radio buttons that can also be cleared. Clicking box 2 while
// box 0 is checked unchecks box 0. Clicking the checked box 2 again leaves all four unchecked.
void module_window::pattern_clicked(int index) {
    for (int k = 0; k < 4; ++k) {
        if (k != index) {
            patterns_[k]->setChecked(false);
        }
    }
}

module_settings module_window::settings() const {
    module_settings s;
    s.rows = rows_->value();
    s.cols = cols_->value();
    s.potrt_dir = potrt_dir_;
    for (int k = 0; k < 4; ++k) {
        // Stored as four flags; after pattern_clicked, at most one is true, and none may be.
        s.patterns[k] = patterns_[k]->isChecked();
    }
    s.own_port = own_port_->isChecked();
    return s;
}

void module_window::apply_language() {
    apply_texts(this, module_dialog_texts(), ui_language_);
}

void module_window::showEvent(QShowEvent* e) {
    // Texts go in before adjustSize, so the size fits the current language's captions.
    apply_language();
    if (parentWidget() != nullptr) {
        adjustSize();
        // Uses the top-level window's frame, so the dialog centres over the whole main window even
        // when the parent is a nested widget.
        const QRect main = parentWidget()->window()->frameGeometry();
        move(main.center() - rect().center());
    }
    QDialog::showEvent(e);
}

}  // namespace pixora::ui
