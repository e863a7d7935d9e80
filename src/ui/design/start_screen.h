// The start window: three large buttons to create a project, open one or quit.
#pragma once

#include <QDialog>

#include "project/language.h"

// Forward declaration; the button accessors need only the pointer type.
class QToolButton;

namespace pixora::ui {

class start_screen : public QDialog {
    Q_OBJECT
  public:
    explicit start_screen(QWidget* parent = nullptr);

    // Only stores the language; it takes effect at the next apply_language call, which every show
    // makes.
    void set_language(language l) { ui_language_ = l; }
    void apply_language();

    QToolButton* new_button() const { return new_; }
    QToolButton* open_button() const { return open_; }
    QToolButton* exit_button() const { return exit_; }

  signals:
    // Emitted on every show, after the language texts are in place.
    void shown();
    void new_clicked();
    void open_clicked();
    void exit_clicked();

  protected:
    void showEvent(QShowEvent* e) override;
    // Installed only on the three buttons; it gives them the one-pixel hover shift.
    bool eventFilter(QObject* watched, QEvent* e) override;

  private:
    // Chinese is used until set_language is called before a show.
    language ui_language_ = language::cn;
    QToolButton* new_ = nullptr;
    QToolButton* open_ = nullptr;
    QToolButton* exit_ = nullptr;
};

}  // namespace pixora::ui
