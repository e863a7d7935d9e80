#include <gtest/gtest.h>

#include <QApplication>
#include <QTabBar>

#include "ui/TForm1.h"

namespace {

QApplication& app() {
    static int argc = 1;
    static char name[] = "ui_tests";
    static char* argv[] = {name, nullptr};
    static QApplication a(argc, argv);
    return a;
}

TEST(MainWindow, TitleAndPageSelectorSwitchThePages) {
    app();
    pixora::ui::TForm1 w;
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Pixora"));
    QTabBar* sel = w.page_selector();
    ASSERT_EQ(sel->count(), 3);
    EXPECT_EQ(sel->tabText(0), QString::fromUtf8("设计"));
    EXPECT_EQ(sel->tabText(1), QString::fromUtf8("动画"));
    EXPECT_EQ(sel->tabText(2), QString::fromUtf8("输出"));
    EXPECT_EQ(w.current_page(), 0);
    sel->setCurrentIndex(2);
    EXPECT_EQ(w.current_page(), 2);
    w.show_page(pixora::ui::TForm1::animation_page);
    EXPECT_EQ(w.current_page(), 1);
}

}  // namespace
