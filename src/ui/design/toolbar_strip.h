// The toolbar strip of the main window: three pages of stay-pressed image
// buttons (design, animation, output) without visible tabs.
#pragma once

#include <QStackedWidget>

class QToolButton;

namespace pixora::ui {

class toolbar_strip : public QStackedWidget {
    Q_OBJECT
  public:
    enum page { design = 0, animation = 1, output = 2 };

    explicit toolbar_strip(QWidget* parent = nullptr);

    // The button with this object name (B_COPY, btn7, SpeedButton5, ...).
    QToolButton* button(const char* name) const;
    // The tool buttons of the design page whose pressed look follows the tool.
    QList<QToolButton*> design_buttons() const;
};

}  // namespace pixora::ui
