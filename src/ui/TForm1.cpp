/*
 * Builds the main window: a tab bar above a stacked widget holding one empty page per caption,
 * with the tab bar choosing which page shows.
 */
#include "ui/TForm1.h"

#include <QLabel>
#include <QStackedWidget>
#include <QTabBar>
#include <QVBoxLayout>

namespace pixora::ui {

TForm1::TForm1(QWidget* parent) : QMainWindow(parent) {
    setWindowTitle(QStringLiteral("Pixora"));
    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);
    selector_ = new QTabBar(central);
    pages_ = new QStackedWidget(central);
    // The caption order fixes the page indices 0, 1 and 2 that the page enum names.
    for (const char* caption : {"设计", "动画", "输出"}) {
        selector_->addTab(QString::fromUtf8(caption));
        auto* page = new QWidget(pages_);
        page->setObjectName(QString::fromUtf8(caption));
        pages_->addWidget(page);
    }
    layout->addWidget(selector_);
    layout->addWidget(pages_, 1);
    setCentralWidget(central);
    // show_page only sets the tab; this connection makes the stacked page follow it.
    connect(selector_, &QTabBar::currentChanged, pages_, &QStackedWidget::setCurrentIndex);
    resize(1280, 800);
}

void TForm1::show_page(page p) {
    selector_->setCurrentIndex(p);
}

int TForm1::current_page() const {
    return pages_->currentIndex();
}

}  // namespace pixora::ui
