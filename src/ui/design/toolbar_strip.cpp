#include "ui/design/toolbar_strip.h"

#include <QHBoxLayout>
#include <QToolButton>
#include <array>

#include "ui/common/icons.h"

namespace pixora::ui {

namespace {

struct tool_def {
    const char* name;
    const char* caption;  // the design text; the language table relabels it
    icon_kind icon;
};

const std::array kDesignTools = {
    tool_def{"B_SYS", "系统", icon_kind::system},
    tool_def{"B_HOME", "居中", icon_kind::centre},
    tool_def{"B_COPY", "复制", icon_kind::copy},
    tool_def{"B_CUT", "剪切", icon_kind::cut},
    tool_def{"B_PATE", "粘贴", icon_kind::paste},
    tool_def{"B_CX", "撤销", icon_kind::undo},
    tool_def{"B_CZ", "恢复", icon_kind::redo},
    tool_def{"B_CAD", "导入CAD", icon_kind::import_cad},
    tool_def{"B_ADD_CIR", "添加", icon_kind::add},
    tool_def{"B_MK", "模块", icon_kind::module},
    tool_def{"B_SELECT", "选择", icon_kind::select},
    tool_def{"B_Aselect", "全选", icon_kind::select_all},
    tool_def{"B_ZL", "镜像", icon_kind::mirror},
    tool_def{"B_DEL", "删除", icon_kind::del},
    tool_def{"SpeedButton11", "关于...", icon_kind::about},
};

const std::array kAnimationTools = {
    tool_def{"SpeedButton13", "系统", icon_kind::system},
    tool_def{"btn1", "全显", icon_kind::show_all},
    tool_def{"btn2", "复制", icon_kind::copy},
    tool_def{"btn3", "剪切", icon_kind::cut},
    tool_def{"btn4", "粘贴", icon_kind::paste},
    tool_def{"btn12", "删除", icon_kind::del},
    tool_def{"SpeedButton12", "加倍", icon_kind::doubling},
    tool_def{"frames_undo_button", "撤销", icon_kind::undo},
    tool_def{"btn11", "区域", icon_kind::area},
    tool_def{"btn7", "视频", icon_kind::video},
    tool_def{"btn8", "截屏", icon_kind::screen},
    tool_def{"btn9", "效果", icon_kind::effect},
    tool_def{"btn10", "文字", icon_kind::text},
};

const std::array kOutputTools = {
    tool_def{"SpeedButton14", "系统", icon_kind::system},
    tool_def{"SpeedButton10", "停止", icon_kind::stop},
    tool_def{"SpeedButton8", "播放", icon_kind::play},
    tool_def{"SpeedButton5", "导出CAD", icon_kind::export_cad},
    tool_def{"SpeedButton9", "SD文件", icon_kind::sd_card},
};

// Buttons whose pressed look shows the design tool in force.
const std::array kToolStateButtons = {"B_SYS",  "B_ADD_CIR", "B_MK",   "B_SELECT", "B_Aselect",
                                      "B_ZL",   "B_DEL",     "B_COPY", "B_HOME",   "B_CUT",
                                      "B_PATE", "B_CX",      "B_CZ",   "B_CAD"};

template <std::size_t N>
QWidget* make_page(QWidget* parent, const char* name, const std::array<tool_def, N>& tools) {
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
        b->setCheckable(true);
        b->setAutoRaise(true);
        b->setMinimumWidth(58);
        row->addWidget(b);
    }
    row->addStretch(1);
    return page;
}

}  // namespace

toolbar_strip::toolbar_strip(QWidget* parent) : QStackedWidget(parent) {
    setObjectName(QStringLiteral("TabControl1"));
    addWidget(make_page(this, "tbtm1", kDesignTools));
    addWidget(make_page(this, "tbtm2", kAnimationTools));
    addWidget(make_page(this, "tbtm3", kOutputTools));
    setAutoFillBackground(true);
    setStyleSheet(QStringLiteral(
        "QStackedWidget#TabControl1 { background: #272b33; }"
        "QToolButton { color: #9aa1ab; background: transparent; border: 1px solid transparent;"
        " border-radius: 4px; padding: 2px; }"
        "QToolButton:hover { border-color: #4a5260; }"
        "QToolButton:checked { background: #3b4a63; border-color: #58acff; color: #d6dbe2; }"
        "QToolButton:disabled { color: #5a6069; }"));
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

QToolButton* toolbar_strip::button(const char* name) const {
    return findChild<QToolButton*>(QString::fromLatin1(name));
}

QList<QToolButton*> toolbar_strip::design_buttons() const {
    QList<QToolButton*> list;
    for (const char* name : kToolStateButtons) {
        list << button(name);
    }
    return list;
}

}  // namespace pixora::ui
