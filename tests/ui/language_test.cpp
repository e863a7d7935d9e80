// The interface language: the system menu's language items relabel the main
// window at once and are stored; the other windows follow when next shown.
#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>

#include "main_window_fixture.h"
#include "project/settings_db.h"
#include "sources/frame_target.h"
#include "ui/common/guard.h"
#include "ui/common/interface_language.h"
#include "ui/common/language_tables.h"
#include "ui/design/about_window.h"
#include "ui/design/module_window.h"
#include "ui/design/new_project_window.h"
#include "ui/design/start_screen.h"

namespace pixora {
namespace {

using Language = test::main_window_fixture;
using test::u8s;

struct expected_texts {
    const char* ui_language;
    const char* menu_item;
    const char* menu_text;
    const char* centre;
    const char* undo;
    const char* cad;
    const char* mirror;
    const char* page1;
    const char* pattern1;
    const char* port_label;
    const char* system_new;
    const char* dialog_caption;
};

const expected_texts kTables[] = {
    {"en", "mi_en", "English", "Center", "Revoca", "DXF", "Mirror", "Sculpt", "S (ROW)",
     "Port Number", "NEW", "New"},
    {"big", "mi_big", "繁體", "居中", "撤消", "導入DXF", "鏡像", "設計", "S型橫向", "端口點數",
     "新建", "新建"},
    {"cn", "mi_cn", "中文", "居中", "撤销", "导入DXF", "镜像", "设计", "S型横向", "端口点数",
     "新建", "新建"},
};

QString action_text(ui::main_window& w, const char* name) {
    return w.findChild<QAction*>(QString::fromLatin1(name))->text();
}

// Each row switches from the language of the row before it (en, then big, then cn), so every
// switch relabels texts that differ, and the run ends in cn.
TEST_F(Language, SystemMenuSwitchesTheLanguageAtOnceAndStoresIt) {
    start_with_project("lang");
    for (const auto& t : kTables) {
        // Failures are labelled with the row's stored language code.
        SCOPED_TRACE(t.ui_language);
        // choose() triggers the item whose text matches exactly, so menu_text must be the item's
        // text as shown.
        choose(w->language_menu(), u8s(t.menu_text));
        // The choice is written to the settings table "config" under the variable "lag", with the
        // row's code as its value.
        EXPECT_EQ(ws().settings().get_filed("config", "lag"), t.ui_language);
        // Exactly the row's item is expected to be checked; the other language items are not
        // looked at.
        EXPECT_TRUE(w->findChild<QAction*>(QString::fromLatin1(t.menu_item))->isChecked());
        EXPECT_EQ(tool(ui::tool_button::centre)->text(), u8s(t.centre));
        EXPECT_EQ(tool(ui::tool_button::undo)->text(), u8s(t.undo));
        EXPECT_EQ(tool(ui::tool_button::import_cad)->text(), u8s(t.cad));
        EXPECT_EQ(tool(ui::tool_button::mirror)->text(), u8s(t.mirror));
        EXPECT_EQ(w->page_selector()->button(0)->text(), u8s(t.page1));
        EXPECT_EQ(action_text(*w, "MenuItem2"), u8s(t.pattern1));
        EXPECT_EQ(w->findChild<QLabel*>(QStringLiteral("Label_port"))->text(), u8s(t.port_label));
        EXPECT_EQ(action_text(*w, "mi_new"), u8s(t.system_new));
        // The language sub-menu's own entries keep their texts.
        EXPECT_EQ(action_text(*w, "mi_big"), u8s("繁體"));
        // The new-project dialog takes the language when it is next shown.
        w->new_project_dialog()->show();
        // The caption is read after show(), because the dialog takes the current language when it
        // is shown; the hide() that follows lets the next row's show() apply the next language.
        EXPECT_EQ(w->new_project_dialog()->windowTitle(), u8s(t.dialog_caption));
        w->new_project_dialog()->hide();
    }
}

// English is chosen before the module tool opens the dialog, so the dialog takes English as it
// comes up.
TEST_F(Language, TheModuleDialogFollowsTheLanguageWhenShown) {
    start_with_project("module_lang");
    choose(w->language_menu(), QStringLiteral("English"));
    press_tool(ui::tool_button::module);
    ui::module_window* f2 = w->module_dialog();
    // The expected texts are the English table's texts exactly, including the trailing spaces in
    // "start position " and "Cancel ".
    EXPECT_EQ(f2->own_port_box()->text(), QStringLiteral("one block on port"));
    EXPECT_EQ(f2->findChild<QGroupBox*>(QStringLiteral("GroupBox1"))->title(),
              QStringLiteral("start position "));
    // In English this group box has an empty title.
    EXPECT_EQ(f2->findChild<QGroupBox*>(QStringLiteral("grp1"))->title(), QString());
    EXPECT_EQ(f2->findChild<QPushButton*>(QStringLiteral("btn4"))->text(),
              QStringLiteral("Cancel "));
    f2->close();
}

// The text a control shows, read the way the language tables set it.
QString shown_text(const QObject* o) {
    // Buttons come first: check boxes, push buttons and tool buttons all show their text through
    // QAbstractButton.
    if (const auto* b = qobject_cast<const QAbstractButton*>(o)) {
        return b->text();
    }
    if (const auto* l = qobject_cast<const QLabel*>(o)) {
        return l->text();
    }
    if (const auto* g = qobject_cast<const QGroupBox*>(o)) {
        return g->title();
    }
    if (const auto* m = qobject_cast<const QMenu*>(o)) {
        return m->title();
    }
    if (const auto* a = qobject_cast<const QAction*>(o)) {
        return a->text();
    }
    if (const auto* e = qobject_cast<const QPlainTextEdit*>(o)) {
        return e->toPlainText();
    }
    // A control of any other kind gives a text naming its class, so the comparison fails with a
    // message that says which kind of control was found.
    return QStringLiteral("<a %1 has no text>")
        .arg(QString::fromLatin1(o->metaObject()->className()));
}

// Every row of every window's language table names a control the window
// has, and that control shows the row's text in each language once the
// window is shown.
TEST_F(Language, EveryRowOfTheTablesNamesAControlThatShowsItsText) {
    // One project serves every language and every window; only the language changes between
    // passes.
    start_with_project("tables");
    const struct {
        language l;
        const char* menu_text;
    } languages[] = {{language::en, "English"}, {language::big, "繁體"}, {language::cn, "中文"}};
    for (const auto& lang : languages) {
        // The menu relabels the main window; the start window and the about window are given the
        // language directly before they are checked like the rest.
        choose(w->language_menu(), u8s(lang.menu_text));
        w->start_window()->set_language(lang.l);
        w->about()->set_language(lang.l);
        // Each window is paired with its own table; the main window comes first and is already
        // shown.
        const struct {
            QWidget* window;
            std::span<const ui::text_row> rows;
        } windows[] = {{w.get(), ui::main_window_texts()},
                       {w->new_project_dialog(), ui::new_project_texts()},
                       {w->module_dialog(), ui::module_dialog_texts()},
                       {w->start_window(), ui::start_window_texts()},
                       {w->about(), ui::about_window_texts()}};
        for (const auto& win : windows) {
            // Every window but the main one is shown, so it takes the language, and is hidden
            // again once its rows are checked.
            if (win.window != w.get()) {
                win.window->show();
            }
            for (const ui::text_row& row : win.rows) {
                // The trace names the language, the window and the row, so a failure points at a
                // single table row.
                SCOPED_TRACE(std::string(language_code(lang.l)) + " " +
                             win.window->objectName().toStdString() + " " + row.object);
                const QString want = QString::fromStdString(row.text.in(lang.l));
                // The caption row is checked against the window's title, not against a child
                // control.
                if (std::string_view(row.object) == ui::kCaption) {
                    EXPECT_EQ(win.window->windowTitle(), want);
                    continue;
                }
                // Several controls may share one object name; each of them must show the row's
                // text.
                const auto found =
                    win.window->findChildren<QObject*>(QString::fromLatin1(row.object));
                // The ASSERT returns from the test body, so a missing control also stops the check
                // of every later row, window and language.
                ASSERT_FALSE(found.isEmpty()) << "no control of that name";
                for (const QObject* o : found) {
                    EXPECT_EQ(shown_text(o), want);
                }
            }
            if (win.window != w.get()) {
                win.window->hide();
            }
        }
    }
}

// Sets up the stored language before the main window starts: a null code deletes the "lag" row,
// and any other code is written as its value.
void store_language(const char* code) {
    settings_db s;
    if (code == nullptr) {
        s.db().prepare("DELETE FROM config WHERE variable = 'lag'").run();
    } else {
        s.updat_sqlite("lag", code);
    }
}

// A stored "big" relabels the toolbar in Traditional Chinese and checks its menu item right at
// start-up.
TEST_F(Language, TheStoredLanguageIsUsedAtStartUp) {
    store_language("big");
    start_without_project();
    EXPECT_EQ(tool(ui::tool_button::copy)->text(), u8s("複製"));
    EXPECT_TRUE(w->findChild<QAction*>(QStringLiteral("mi_big"))->isChecked());
}

// With no "lag" row the language table is not applied: the import button keeps its design text
// "导入CAD" (the cn table would make it "导入DXF"), yet the cn item is checked.
TEST_F(Language, WithoutAStoredLanguageTheDesignTextsStay) {
    store_language(nullptr);
    start_without_project();
    EXPECT_EQ(tool(ui::tool_button::import_cad)->text(), u8s("导入CAD"));
    EXPECT_EQ(tool(ui::tool_button::export_cad)->text(), u8s("导出CAD"));
    EXPECT_EQ(tool(ui::tool_button::sd_card)->text(), u8s("SD文件"));
    EXPECT_TRUE(w->findChild<QAction*>(QStringLiteral("mi_cn"))->isChecked());
}

// Qt's own texts (standard buttons, file dialogs) come from Qt's catalogues
// and follow the interface language, and so do our errors shown by a window.
TEST_F(Language, QtsOwnTextsAndOurErrorsFollowTheInterfaceLanguage) {
    // The cases start and end with cn, so the last one checks the switch back from big.
    start_with_project("qt_texts");
    const struct {
        language l;
        const char* menu_text;
        const char* save;
        const char* no_project;
    } cases[] = {{language::cn, "中文", "保存", "没有打开的项目"},
                 {language::en, "English", "Save", "No project is open"},
                 {language::big, "繁體", "儲存", "沒有打開的項目"},
                 {language::cn, "中文", "保存", "没有打开的项目"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.menu_text);
        choose(w->language_menu(), u8s(c.menu_text));
        EXPECT_EQ(ui::interface_language(), c.l);
        // An empty frame_target with no open project makes check_target throw; the error comes out
        // through the prompts in the chosen language. The guard's result is not needed here.
        ui::guarded(w.get(), [] { check_target(frame_target{}, 1, 1); });
        // scripted_prompts keeps every message, so back() is the one just shown.
        ASSERT_FALSE(prompts.messages.empty());
        EXPECT_TRUE(prompts.messages.back().contains(u8s(c.no_project)))
            << prompts.messages.back().toStdString();
        // The tree's port entries: "端口1:0点", in Traditional Chinese "點".
        const QString port = tree()->topLevelItem(0)->child(0)->text(0);
        EXPECT_TRUE(port.endsWith(u8s(c.l == language::big ? "點" : "点"))) << port.toStdString();
        // An empty catalogue name means no Qt catalogue is needed for that language; a named one
        // that isn't installed skips the rest of the test, including every later case.
        const QString catalogue = ui::qt_catalogue_file(c.l);
        if (!catalogue.isEmpty() && !QFile::exists(catalogue)) {
            GTEST_SKIP() << "Qt's catalogue " << catalogue.toStdString() << " is not installed";
        }
        QMessageBox box(QMessageBox::Question, QStringLiteral("Pixora"), QStringLiteral("?"),
                        QMessageBox::Save | QMessageBox::Cancel);
        // The '&' that marks the button's keyboard shortcut is removed before the text is
        // compared.
        EXPECT_EQ(box.button(QMessageBox::Save)->text().remove(QLatin1Char('&')), u8s(c.save));
    }
}

}  // namespace
}  // namespace pixora
