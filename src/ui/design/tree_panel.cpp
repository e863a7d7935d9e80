/*
 * Builds the design page's right-hand panel: a read-only port-points box, a one-column tree with a
 * checkable item per controller and one checkable child per port, and two disabled buttons.
 * rebuild refills the tree with its signals blocked, so only a user's selection reaches
 * current_changed. current_changed turns the selected item into indices: a child item gives
 * port_chosen(controller, port), a top-level item gives controller_chosen(controller). mark_port
 * walks every port item and bolds the single one that matches.
 */
#include "ui/design/tree_panel.h"

#include <QFont>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "ui/common/language_tables.h"

namespace pixora::ui {

namespace {

// The item carries the text and an unchecked checkbox; it has no parent until the caller adds it
// to the tree or to a controller item, which then owns it.
QTreeWidgetItem* checkable_item(const std::string& text) {
    auto* item = new QTreeWidgetItem(QStringList{qs(text)});
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(0, Qt::Unchecked);
    return item;
}

}  // namespace

tree_panel::tree_panel(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("Rectangle1"));
    auto* col = new QVBoxLayout(this);
    col->setContentsMargins(4, 4, 4, 4);

    auto* row = new QHBoxLayout;
    port_label_ = new QLabel(QStringLiteral("端口点数"), this);
    port_label_->setObjectName(QStringLiteral("Label_port"));
    port_points_ = new QSpinBox(this);
    port_points_->setObjectName(QStringLiteral("NumberBox1"));
    // It shows the project's maximum per port, which the lamp type can raise
    // beyond 2048 (W lamps triple it); editing it would change nothing.
    port_points_->setRange(0, 1 << 20);
    // Placeholder shown until set_port_points passes in the project's value.
    port_points_->setValue(1024);
    port_points_->setReadOnly(true);
    port_points_->setButtonSymbols(QAbstractSpinBox::NoButtons);
    row->addWidget(port_label_);
    row->addWidget(port_points_, 1);
    col->addLayout(row);

    tree_ = new QTreeWidget(this);
    tree_->setObjectName(QStringLiteral("TreeView1"));
    tree_->setHeaderHidden(true);
    tree_->setAlternatingRowColors(true);
    tree_->setColumnCount(1);
    col->addWidget(tree_, 1);

    auto* buttons = new QHBoxLayout;
    add_ = new QPushButton(QStringLiteral("添加"), this);
    add_->setObjectName(QStringLiteral("Button_tree_add"));
    del_ = new QPushButton(QStringLiteral("删除"), this);
    del_->setObjectName(QStringLiteral("Button_tree_del"));
    // The two buttons have no operation; they show so.
    add_->setEnabled(false);
    del_->setEnabled(false);
    buttons->addWidget(add_);
    buttons->addWidget(del_);
    col->addLayout(buttons);

    setFixedWidth(230);
    // The previous item is ignored; only the new current item decides which signal goes out.
    connect(tree_, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem* item, QTreeWidgetItem*) { current_changed(item); });
}

void tree_panel::rebuild(const std::vector<tree_controller>& tree) {
    // Without the blocker, clear() and the first addTopLevelItem would move the current item and
    // emit a spurious choice.
    const QSignalBlocker block(tree_);
    tree_->clear();
    for (const auto& c : tree) {
        QTreeWidgetItem* root = checkable_item(c.text);
        for (const auto& port : c.ports) {
            root->addChild(checkable_item(port));
        }
        tree_->addTopLevelItem(root);
        // Expanded once the item is in the tree, so each controller's ports are visible.
        root->setExpanded(true);
    }
}

void tree_panel::mark_port(int controller, int port) {
    // Every port item is rewritten, which also clears the bold of the previous mark; a negative or
    // out-of-range pair leaves all of them plain. For example, mark_port(1, 0) bolds the first
    // port of the second controller.
    for (int c = 0; c < tree_->topLevelItemCount(); ++c) {
        QTreeWidgetItem* root = tree_->topLevelItem(c);
        for (int p = 0; p < root->childCount(); ++p) {
            QTreeWidgetItem* item = root->child(p);
            QFont font = item->font(0);
            font.setBold(c == controller && p == port);
            item->setFont(0, font);
        }
    }
}

void tree_panel::set_port_points(int value) {
    port_points_->setValue(value);
}

void tree_panel::current_changed(QTreeWidgetItem* item) {
    // Null when the current item disappears, for example when the tree is emptied.
    if (item == nullptr) {
        return;
    }
    // The tree has two levels, so an item with a parent is a port and one without is a controller.
    if (QTreeWidgetItem* parent = item->parent()) {
        emit port_chosen(tree_->indexOfTopLevelItem(parent), parent->indexOfChild(item));
    } else {
        emit controller_chosen(tree_->indexOfTopLevelItem(item));
    }
}

}  // namespace pixora::ui
