// The toolbar strip of the main window: three pages of stay-pressed image
// buttons (design, animation, output) without visible tabs.
#pragma once

#include <QStackedWidget>
#include <array>

#include "ui/common/tool_buttons.h"

class QToolButton;

namespace pixora::ui {

class toolbar_strip : public QStackedWidget {
    Q_OBJECT
  public:
    enum page { design = 0, animation = 1, output = 2 };

    explicit toolbar_strip(QWidget* parent = nullptr);

    QToolButton* button(tool_button id) const;
    // The tool buttons of the design page whose pressed look follows the tool.
    QList<QToolButton*> design_buttons() const;

  private:
    std::array<QToolButton*, kToolButtonCount> buttons_{};
};

}  // namespace pixora::ui
