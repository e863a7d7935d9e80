// The real main window on a copy of the delivered databases, with prompts
// that answer instead of a person, and helpers that drive its windows: the
// start window, the new-project dialog and the design canvas.
#pragma once

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <stdexcept>

#include "editing/canvas_dispatcher.h"
#include "editing/canvas_redraw.h"
#include "editing/workspace.h"
#include "layout/geometry.h"
#include "qt_wait.h"
#include "support/delivered_files.h"
#include "ui/common/prompts.h"
#include "ui/design/design_canvas.h"
#include "ui/design/main_window.h"
#include "ui/design/new_project_window.h"
#include "ui/design/start_screen.h"
#include "ui/design/toolbar_strip.h"
#include "ui/design/tree_panel.h"

namespace pixora::test {

inline QString u8s(const char* s) {
    return QString::fromUtf8(s);
}

// Runs `act` on the next modal window other than `except` as soon as it is
// up (modal windows run their own event loop, so the test acts from a timer).
inline void on_next_modal(std::function<void(QWidget*)> act, QWidget* except = nullptr) {
    auto* timer = new QTimer(QCoreApplication::instance());
    auto clock = std::make_shared<QElapsedTimer>();
    clock->start();
    QObject::connect(timer, &QTimer::timeout, timer, [timer, clock, act, except] {
        QWidget* m = QApplication::activeModalWidget();
        if (m != nullptr && m != except && m->isVisible()) {
            timer->stop();
            timer->deleteLater();
            act(m);
        } else if (clock->elapsed() > 10000) {
            timer->stop();
            timer->deleteLater();
            ADD_FAILURE() << "no modal window came up";
        }
    });
    timer->start(5);
}

// Answers in place of the message boxes and file dialogs, and keeps what the
// user would have been told or asked.
struct scripted_prompts : ui::prompts {
    QStringList messages;
    QStringList questions;
    QStringList filters;
    std::deque<bool> answers;
    std::deque<QString> open_answers;
    std::deque<QString> save_answers;

    void inform(QWidget*, const QString&, const QString& text) override { messages << text; }
    void warn(QWidget* parent, const QString& title, const QString& text) override {
        inform(parent, title, text);
    }
    bool ask(QWidget*, const QString&, const QString& text) override {
        questions << text;
        return take(answers, false);
    }
    QString open_file(QWidget*, const QString&, const QString& filter) override {
        filters << filter;
        return take(open_answers, QString());
    }
    QString save_file(QWidget*, const QString&, const QString& filter, const QString&,
                      const QString&) override {
        filters << filter;
        return take(save_answers, QString());
    }

  private:
    template <class T>
    static T take(std::deque<T>& q, T fallback) {
        if (q.empty()) {
            return fallback;
        }
        T v = q.front();
        q.pop_front();
        return v;
    }
};

struct project_choice {
    int rows = 12;
    int cols = 16;
    QString model = QStringLiteral("QK-SD-1");
    int port_points = 512;
    QString ic = QStringLiteral("WS2811/2812");
};

class main_window_fixture : public ::testing::Test {
  protected:
    delivered_files files;
    temp_dir projects;
    scripted_prompts prompts;
    std::unique_ptr<ui::main_window> w;

    void SetUp() override {
        // A closed main window of an earlier test must not end the event
        // loops of the next one.
        ui_app().setQuitOnLastWindowClosed(false);
        ui::set_prompts(&prompts);
    }
    void TearDown() override {
        w.reset();
        ui::set_prompts(nullptr);
    }

    workspace& ws() { return w->project(); }
    ui::design_canvas* canvas() { return w->canvas(); }
    QToolButton* tool(ui::tool_button id) { return w->toolbar()->button(id); }
    QTreeWidget* tree() { return w->tree()->tree(); }
    std::filesystem::path project_file(const std::string& name) {
        return projects / name / (name + ".cc");
    }

    // Fills the new-project dialog and confirms it.
    static void fill_and_confirm(ui::new_project_window* dlg, const QString& path,
                                 const project_choice& c) {
        dlg->height_box()->setValue(c.rows);
        dlg->width_box()->setValue(c.cols);
        dlg->model_box()->setCurrentText(c.model);
        dlg->port_points_box()->setValue(c.port_points);
        const auto found = dlg->ic_tree()->findItems(c.ic, Qt::MatchExactly | Qt::MatchRecursive);
        if (!found.isEmpty()) {
            dlg->ic_tree()->setCurrentItem(found.front());
        }
        dlg->path_edit()->setText(path);
        dlg->ok_button()->click();
    }

    // Shows the main window and answers its start window with "新建" and the
    // new-project dialog with a project NAME in the test folder.
    void start_with_project(const std::string& name, const project_choice& c = {}) {
        w = std::make_unique<ui::main_window>();
        const QString path = QString::fromStdString((projects / (name + ".cc")).string());
        on_next_modal([path, c](QWidget* start) {
            auto* f8 = qobject_cast<ui::start_screen*>(start);
            ASSERT_NE(f8, nullptr) << "the first window is the start window";
            on_next_modal(
                [path, c](QWidget* dlg) {
                    auto* f3 = qobject_cast<ui::new_project_window*>(dlg);
                    ASSERT_NE(f3, nullptr);
                    fill_and_confirm(f3, path, c);
                },
                start);
            QTest::mouseClick(f8->new_button(), Qt::LeftButton);
        });
        w->show();
        ASSERT_TRUE(wait_until([&] {
            return ws().has_project() && !w->start_window()->isVisible();
        })) << prompts.messages.join(QStringLiteral(" | ")).toStdString();
        if (!keep_fitted_view) {
            view_at_zoom_one();
        }
    }

    // The points of the helpers below are worked out for zoom 1; a project
    // opens fitted to the view, so most tests first zoom to 1 (centred).
    bool keep_fitted_view = false;
    void view_at_zoom_one() {
        auto c = ws().design_surface().get_canvas();
        c.suofang = 1;
        ws().design_surface().set_canvas(centred_on_surface(c));
        canvas()->redraw();
    }

    // Shows the main window and closes the start window without a project.
    void start_without_project() {
        w = std::make_unique<ui::main_window>();
        auto closed = std::make_shared<bool>(false);
        on_next_modal([closed](QWidget* start) {
            start->close();
            *closed = true;
        });
        w->show();
        ASSERT_TRUE(
            wait_until([&] { return *closed && QApplication::activeModalWidget() == nullptr; }));
    }

    // Surface points of a lamp's centre and of a point whose boundary index
    // is (row, col), as the canvas reports them.
    point_i at(int row, int col) {
        sync_design_grid(ws());
        const auto lt = ws().design_surface().get_canvas().left_top;
        const auto dot = ws().grid().get_arrayback_dot(row, col).dot;
        return {static_cast<int>(lt.x + dot.x), static_cast<int>(lt.y + dot.y)};
    }
    point_i boundary(int row, int col) {
        const auto c = ws().design_surface().get_canvas();
        const int pitch = static_cast<int>(c.pitch() * c.suofang);
        const auto o = c.left_top;
        // Half way between two lamp centres, so that no lamp is hit there.
        const int half = pitch / 2;
        return {static_cast<int>(o.x) + (col - 1) * pitch + half,
                static_cast<int>(o.y) + (row - 1) * pitch + half};
    }
    static QPoint qp(point_i p) { return {p.x, p.y}; }

    void move_to(point_i p) { QTest::mouseMove(canvas(), qp(p)); }
    void click_at(point_i p, Qt::MouseButton b = Qt::LeftButton) {
        move_to(p);
        QTest::mouseClick(canvas(), b, Qt::NoModifier, qp(p));
    }
    void press_tool(ui::tool_button id) { QTest::mouseClick(tool(id), Qt::LeftButton); }
    // Chooses an item of a pop-up menu by its text, as a click on it would.
    static void choose(QMenu* menu, const QString& text) {
        for (QAction* a : menu->actions()) {
            if (a->text() == text) {
                a->trigger();
                menu->hide();
                return;
            }
        }
        ADD_FAILURE() << "no menu item " << text.toStdString();
    }
    // "添加", a pattern, and a block spanned by two clicks.
    void wire_block(const char* pattern, int r0, int c0, int r1, int c1) {
        press_tool(ui::tool_button::add);
        choose(w->pattern_menu(), u8s(pattern));
        click_at(boundary(r0, c0));
        move_to(boundary(r1, c1));
        click_at(boundary(r1, c1));
    }
    int wired() {
        int n = 0;
        for (const auto& c : ws().grid().cells()) {
            n += c.has_cir;
        }
        return n;
    }
    const z_back_array_class& cell(int r, int c) { return ws().grid().get_arrayback_dot(r, c); }
    QStringList tree_texts() {
        QStringList texts;
        for (int k = 0; k < tree()->topLevelItemCount(); ++k) {
            QTreeWidgetItem* top = tree()->topLevelItem(k);
            texts << top->text(0);
            for (int p = 0; p < top->childCount(); ++p) {
                texts << top->child(p)->text(0);
            }
        }
        return texts;
    }
    argb pixel(point_i p) { return canvas()->canvas_image().pixel(p.x, p.y); }
};

}  // namespace pixora::test
