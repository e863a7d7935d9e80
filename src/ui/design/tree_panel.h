// The right-hand panel of the design page: the port-points box, the
// controller/port tree and its two buttons.
#pragma once

#include <QWidget>
#include <vector>

#include "editing/controller_tree.h"

class QLabel;
class QPushButton;
class QSpinBox;
class QTreeWidget;
class QTreeWidgetItem;

namespace pixora::ui {

class tree_panel : public QWidget {
    Q_OBJECT
  public:
    explicit tree_panel(QWidget* parent = nullptr);

    // Replaces the tree without reporting a choice.
    void rebuild(const std::vector<tree_controller>& tree);
    void set_port_points(int value);
    // Shows one port item (controller, port) in bold: where the next lamp is
    // wired. A negative controller marks none.
    void mark_port(int controller, int port);

    QTreeWidget* tree() const { return tree_; }
    QSpinBox* port_points() const { return port_points_; }

  signals:
    void port_chosen(int controller, int port);
    void controller_chosen(int controller);

  private:
    void current_changed(QTreeWidgetItem* item);

    QLabel* port_label_ = nullptr;
    QSpinBox* port_points_ = nullptr;
    QTreeWidget* tree_ = nullptr;
    QPushButton* add_ = nullptr;
    QPushButton* del_ = nullptr;
};

}  // namespace pixora::ui
