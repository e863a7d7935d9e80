/*
 * Builds the toolbar strip as a stack of three pages: design, animation and output. Each page is a
 * row of checkable icon buttons made from a static definition table. make_page stores each button
 * in buttons_ at the index of its tool_button id, so button(id) finds a button whatever page it
 * sits on. As a QStackedWidget, the strip shows one page at a time, and callers choose which one.
 * design_buttons returns the subset of design buttons whose pressed state marks the active tool.
 */
#include "ui/design/toolbar_strip.h"

#include <QHBoxLayout>
#include <QToolButton>
#include <array>

#include "ui/common/icons.h"

namespace pixora::ui {

namespace {

// One table row: the enum slot, the object name, the design caption and the icon.
struct tool_def {
    tool_button id;
    const char* name;     // the object name, which the language tables use
    const char* caption;  // the design text; the language table relabels it
    icon_kind icon;
};

// The order of entries is the left-to-right order of the buttons on the page.
const std::array kDesignTools = {
    tool_def{tool_button::system, "B_SYS", "系统", icon_kind::system},
    tool_def{tool_button::centre, "B_HOME", "居中", icon_kind::centre},
    tool_def{tool_button::copy, "B_COPY", "复制", icon_kind::copy},
    tool_def{tool_button::cut, "B_CUT", "剪切", icon_kind::cut},
    tool_def{tool_button::paste, "B_PATE", "粘贴", icon_kind::paste},
    tool_def{tool_button::undo, "B_CX", "撤销", icon_kind::undo},
    tool_def{tool_button::redo, "B_CZ", "恢复", icon_kind::redo},
    tool_def{tool_button::import_cad, "B_CAD", "导入CAD", icon_kind::import_cad},
    tool_def{tool_button::add, "B_ADD_CIR", "添加", icon_kind::add},
    tool_def{tool_button::module, "B_MK", "模块", icon_kind::module},
    tool_def{tool_button::select, "B_SELECT", "选择", icon_kind::select},
    tool_def{tool_button::select_all, "B_Aselect", "全选", icon_kind::select_all},
    tool_def{tool_button::mirror, "B_ZL", "镜像", icon_kind::mirror},
    tool_def{tool_button::del, "B_DEL", "删除", icon_kind::del},
    tool_def{tool_button::about, "SpeedButton11", "关于...", icon_kind::about},
};

const std::array kAnimationTools = {
    tool_def{tool_button::animation_system, "SpeedButton13", "系统", icon_kind::system},
    tool_def{tool_button::show_all, "btn1", "全显", icon_kind::show_all},
    tool_def{tool_button::frames_copy, "btn2", "复制", icon_kind::copy},
    tool_def{tool_button::frames_cut, "btn3", "剪切", icon_kind::cut},
    tool_def{tool_button::frames_paste, "btn4", "粘贴", icon_kind::paste},
    tool_def{tool_button::delete_frames, "btn12", "删除", icon_kind::del},
    tool_def{tool_button::multiply_frames, "SpeedButton12", "加倍", icon_kind::doubling},
    tool_def{tool_button::undo_frames, "frames_undo_button", "撤销", icon_kind::undo},
    tool_def{tool_button::area, "btn11", "区域", icon_kind::area},
    tool_def{tool_button::video, "btn7", "视频", icon_kind::video},
    tool_def{tool_button::screen, "btn8", "截屏", icon_kind::screen},
    tool_def{tool_button::effect, "btn9", "效果", icon_kind::effect},
    tool_def{tool_button::text, "btn10", "文字", icon_kind::text},
};

const std::array kOutputTools = {
    tool_def{tool_button::output_system, "SpeedButton14", "系统", icon_kind::system},
    tool_def{tool_button::stop, "SpeedButton10", "停止", icon_kind::stop},
    tool_def{tool_button::play, "SpeedButton8", "播放", icon_kind::play},
    tool_def{tool_button::export_cad, "SpeedButton5", "导出CAD", icon_kind::export_cad},
    tool_def{tool_button::sd_card, "SpeedButton9", "SD文件", icon_kind::sd_card},
};

// Buttons whose pressed look shows the design tool in force.
const std::array kToolStateButtons = {
    tool_button::system,     tool_button::add,       tool_button::module, tool_button::select,
    tool_button::select_all, tool_button::mirror,    tool_button::del,    tool_button::copy,
    tool_button::centre,     tool_button::cut,       tool_button::paste,  tool_button::undo,
    tool_button::redo,       tool_button::import_cad};

// Each button goes into made at the index of its id. Every id in the tables must be below
// kToolButtonCount, because the index is not checked.
template <std::size_t N>
QWidget* make_page(QWidget* parent, const char* name, const std::array<tool_def, N>& tools,
                   std::array<QToolButton*, kToolButtonCount>& made) {
    auto* page = new QWidget(parent);
    page->setObjectName(QString::fromLatin1(name));
    auto* row = new QHBoxLayout(page);
    row->setContentsMargins(4, 2, 4, 2);
    row->setSpacing(2);
    for (const auto& t : tools) {
        auto* b = new QToolButton(page);
        b->setObjectName(QString::fromLatin1(t.name));
        b->setText(QString::fromUtf8(t.caption));
        b->setIcon(make_icon(t.icon));
        b->setIconSize(QSize(28, 28));
        b->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        // Every button is checkable, so the :checked style rule can draw its pressed state.
        b->setCheckable(true);
        b->setAutoRaise(true);
        b->setMinimumWidth(58);
        row->addWidget(b);
        made[static_cast<std::size_t>(t.id)] = b;
    }
    // The trailing stretch keeps the buttons packed at the left edge.
    row->addStretch(1);
    return page;
}

}  // namespace

toolbar_strip::toolbar_strip(QWidget* parent) : QStackedWidget(parent) {
    setObjectName(QStringLiteral("TabControl1"));
    // The stack indices follow the addWidget order: design is 0, animation is 1 and output is 2.
    addWidget(make_page(this, "tbtm1", kDesignTools, buttons_));
    addWidget(make_page(this, "tbtm2", kAnimationTools, buttons_));
    addWidget(make_page(this, "tbtm3", kOutputTools, buttons_));
    setAutoFillBackground(true);
    setStyleSheet(QStringLiteral(
        "QStackedWidget#TabControl1 { background: #272b33; }"
        "QToolButton { color: #9aa1ab; background: transparent; border: 1px solid transparent;"
        " border-radius: 4px; padding: 2px; }"
        "QToolButton:hover { border-color: #4a5260; }"
        "QToolButton:checked { background: #3b4a63; border-color: #58acff; color: #d6dbe2; }"
        "QToolButton:disabled { color: #5a6069; }"));
    // A fixed vertical policy keeps the strip at its natural height when the window resizes.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

QToolButton* toolbar_strip::button(tool_button id) const {
    // The id is not range-checked and must be one that a page has filled.
    return buttons_[static_cast<std::size_t>(id)];
}

// Returns the 14 buttons in kToolStateButtons, in that order. The about button is the only
// design-page button left out, since the design table has 15 entries.
QList<QToolButton*> toolbar_strip::design_buttons() const {
    QList<QToolButton*> list;
    for (const tool_button id : kToolStateButtons) {
        list << button(id);
    }
    return list;
}

}  // namespace pixora::ui
