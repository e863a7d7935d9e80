// The main window "Pixora": a page selector and the design, animation and
// output pages. It forwards work to the core and paints what the core draws.
#pragma once

#include <QMainWindow>

class QStackedWidget;
class QTabBar;

namespace pixora::ui {

class TForm1 : public QMainWindow {
    Q_OBJECT
  public:
    explicit TForm1(QWidget* parent = nullptr);

    enum page { design_page = 0, animation_page = 1, output_page = 2 };
    void show_page(page p);
    int current_page() const;
    QTabBar* page_selector() const { return selector_; }

  private:
    QTabBar* selector_ = nullptr;
    QStackedWidget* pages_ = nullptr;
};

}  // namespace pixora::ui
