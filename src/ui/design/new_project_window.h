// The new-project dialog "新建项目": grid size, controller model, port points,
// lamp type, data rate, driver IC from the catalog, project path and note.
// Its confirm creates the project through the core.
#pragma once

#include <QDialog>
#include <string>

#include "editing/new_project.h"
#include "project/language.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QSlider;
class QSpinBox;
class QTreeWidget;

namespace pixora {
class workspace;
}

namespace pixora::ui {

class new_project_window : public QDialog {
    Q_OBJECT
  public:
    explicit new_project_window(workspace& ws, QWidget* parent = nullptr);

    // Reads the last project path and the catalog from the settings database.
    void load_choices();
    void apply_language();

    // The request the controls make.
    new_project_request request() const;
    const std::string& chosen_ic() const { return chosen_ic_; }

    QSpinBox* height_box() const { return height_; }
    QSpinBox* width_box() const { return width_; }
    QComboBox* model_box() const { return model_; }
    QSpinBox* port_points_box() const { return port_points_; }
    QSlider* rate_slider() const { return rate_; }
    QLabel* rate_label() const { return rate_label_; }
    QComboBox* lamp_box() const { return lamp_; }
    QTreeWidget* ic_tree() const { return ic_tree_; }
    QLineEdit* path_edit() const { return path_; }
    QPlainTextEdit* note_edit() const { return note_; }
    QPushButton* ok_button() const { return ok_; }
    QPushButton* browse_button() const { return browse_; }

  signals:
    void project_created();

  protected:
    void showEvent(QShowEvent* e) override;

  private:
    QWidget* make_canvas_group();
    QWidget* make_model_group();
    QWidget* make_ic_group();
    QWidget* make_path_row();
    void fill_design_ic_tree();
    void fill_ic_tree();
    void on_model_changed();
    void on_lamp_type_changed(int index);
    void on_rate_changed(int position);
    void on_ic_chosen();
    void on_browse_clicked();
    void on_ok_clicked();

    workspace& ws_;
    std::string chosen_ic_;
    language tree_lang_ = language::cn;
    bool catalog_read_ = false;
    int rate_position_ = 2;

    QSpinBox* height_ = nullptr;
    QSpinBox* width_ = nullptr;
    QComboBox* model_ = nullptr;
    QSpinBox* port_points_ = nullptr;
    QSlider* rate_ = nullptr;
    QLabel* rate_label_ = nullptr;
    QComboBox* lamp_ = nullptr;
    QTreeWidget* ic_tree_ = nullptr;
    QLineEdit* path_ = nullptr;
    QPushButton* browse_ = nullptr;
    QPlainTextEdit* memo2_ = nullptr;
    QPlainTextEdit* note_ = nullptr;
    QPushButton* ok_ = nullptr;
    QPushButton* cancel_ = nullptr;
};

}  // namespace pixora::ui
