// The About window: what the program is, and a close button.
#pragma once

#include <QDialog>

#include "project/language.h"

namespace pixora::ui {

class about_window : public QDialog {
    Q_OBJECT
  public:
    explicit about_window(QWidget* parent = nullptr);
    void set_language(language l) { ui_language_ = l; }
    void apply_language();

  protected:
    void showEvent(QShowEvent* e) override;

  private:
    language ui_language_ = language::cn;
};

}  // namespace pixora::ui
