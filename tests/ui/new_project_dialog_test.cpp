// The new-project dialog's controls, handlers and confirm, driven through the
// main window's "新建".
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSlider>
#include <fstream>

#include "main_window_fixture.h"
#include "project/project_database.h"
#include "project/sqlite_db.h"

namespace pixora {
namespace {

// The fixture reaches the dialog's widgets without opening it, and also runs the dialog through
// the menu, where it comes up as a modal.
class NewProjectDialog : public test::main_window_fixture {
  protected:
    ui::new_project_window* dlg() { return w->new_project_dialog(); }

    // "系统" → "新建" with `act` run on the dialog.
    void through_menu_new(const std::function<void(ui::new_project_window*)>& act) {
        // The handler is registered before the menu item is chosen, because choosing it opens the
        // modal that the handler then drives. Whatever `act` leaves open is rejected, so the modal
        // run ends and choose returns.
        test::on_next_modal([act](QWidget* m) {
            auto* f3 = qobject_cast<ui::new_project_window*>(m);
            ASSERT_NE(f3, nullptr);
            act(f3);
            if (f3->isVisible()) {
                f3->reject();
            }
        });
        choose(w->system_menu(), test::u8s("新建"));
    }
};

using test::u8s;

// Each model in the combo sets the port-points maximum: 2048 for QK-SD-1 and QK-SD-2, and 1024 for
// QK-SD-8N. The rate slider's positions 0 to 3 name the rates shown in the label.
TEST_F(NewProjectDialog, ControlsStartFromTheCatalogAndFollowTheModel) {
    start_without_project();
    ui::new_project_window* f = dlg();
    EXPECT_EQ(f->height_box()->value(), 32);
    EXPECT_EQ(f->height_box()->maximum(), 100000);
    EXPECT_EQ(f->width_box()->value(), 32);
    ASSERT_EQ(f->model_box()->count(), 6);
    // The catalog lists QK-LINK-1 first, but its one port cannot take the
    // proposed 32 x 32 grid: the first model that can is proposed.
    EXPECT_EQ(f->model_box()->currentText(), QStringLiteral("QK-SD-1"));
    EXPECT_EQ(f->port_points_box()->maximum(), 2048) << "the range of the selected model";
    f->model_box()->setCurrentText(QStringLiteral("QK-SD-2"));
    EXPECT_EQ(f->port_points_box()->maximum(), 2048);
    f->model_box()->setCurrentText(QStringLiteral("QK-SD-8N"));
    EXPECT_EQ(f->port_points_box()->maximum(), 1024);
    EXPECT_EQ(f->rate_label()->text(), QStringLiteral("800K"));
    // Slider value k must show rates[k] in the label, from 250K at 0 to 1M at 3.
    const char* rates[] = {"250K", "500K", "800K", "1M"};
    for (int k = 0; k < 4; ++k) {
        f->rate_slider()->setValue(k);
        EXPECT_EQ(f->rate_label()->text(), QString::fromLatin1(rates[k]));
    }
    EXPECT_EQ(f->lamp_box()->toolTip(), u8s("此选项影响端口像素点数量"));
    // The catalog's makers with their ICs; a maker chosen alone is no IC.
    EXPECT_EQ(f->ic_tree()->topLevelItem(1)->text(0), u8s("WS(华彩威）"));
    // Top-level item 1 is a maker, so choosing it leaves chosen_ic empty, while its child 1 names
    // the IC WS2801.
    f->ic_tree()->setCurrentItem(f->ic_tree()->topLevelItem(1));
    EXPECT_TRUE(f->chosen_ic().empty());
    f->ic_tree()->setCurrentItem(f->ic_tree()->topLevelItem(1)->child(1));
    EXPECT_EQ(f->chosen_ic(), "WS2801");
}

TEST_F(NewProjectDialog, ChoosingRgbwTellsThePortMaximum) {
    start_without_project();
    dlg()->model_box()->setCurrentText(QStringLiteral("QK-SD-1"));
    dlg()->lamp_box()->setCurrentIndex(1);
    // setCurrentIndex does not emit activated, which Qt sends only for user choices, so the test
    // emits it to run the handler. 1536 is three quarters of QK-SD-1's 2048.
    emit dlg()->lamp_box()->activated(1);
    EXPECT_EQ(prompts.messages, QStringList{u8s("端口最大数量：1536")});
}

TEST_F(NewProjectDialog, TheProposedModelAndSizeCanBeConfirmedAsTheyStand) {
    start_without_project();
    const QString path = QString::fromStdString((projects / "asis.cc").string());
    through_menu_new([&](ui::new_project_window* f) {
        f->path_edit()->setText(path);
        // Only the path and an IC are set, so the proposed QK-SD-1 and the 32 x 32 grid pass
        // unchanged. findItems searches the maker children recursively for the exact IC name.
        const auto ic = f->ic_tree()->findItems(QStringLiteral("WS2811/2812"),
                                                Qt::MatchExactly | Qt::MatchRecursive);
        ASSERT_FALSE(ic.isEmpty());
        f->ic_tree()->setCurrentItem(ic.front());
        f->ok_button()->click();
    });
    EXPECT_TRUE(prompts.messages.isEmpty())
        << prompts.messages.join(QLatin1Char('|')).toStdString();
    ASSERT_TRUE(ws().has_project());
    EXPECT_EQ(ws().grid().rows(), 32);
    EXPECT_EQ(ws().grid().cols(), 32);
}

TEST_F(NewProjectDialog, RefusalsKeepTheDialogOpenAndWriteNothing) {
    start_without_project();
    const QString path = QString::fromStdString((projects / "refused.cc").string());
    // The three confirms are each refused for one reason in turn: no IC, then too many cells for
    // the model's 512 points, then no path. Each adds one message, and the dialog stays open.
    through_menu_new([&](ui::new_project_window* f) {
        f->path_edit()->setText(path);
        f->ok_button()->click();  // no IC chosen
        EXPECT_TRUE(f->isVisible());
        test::project_choice link{16, 33, QStringLiteral("QK-LINK-1"), 300};
        fill_and_confirm(f, path, link);  // 528 cells on a 512-pixel port
        EXPECT_TRUE(f->isVisible());
        fill_and_confirm(f, QString(), {});
        EXPECT_TRUE(f->isVisible());
    });
    EXPECT_EQ(prompts.messages,
              (QStringList{u8s("选择IC型号"),
                           u8s("单机最大点数<512：画布有 528 个点，QK-LINK-1 每台最多带 512 "
                               "个点，请减小画布或选择其他型号"),
                           u8s("请选择项目路径")}));
    // A project at refused.cc would get the folder refused, so its absence shows nothing was
    // written.
    EXPECT_FALSE(std::filesystem::exists(projects / "refused"));
    EXPECT_FALSE(ws().has_project());
}

// The path shown is the one the project is made at, as for pixora-cli new:
// a file already in its own folder stays there, a name gets ".cc".
TEST_F(NewProjectDialog, BrowseMakesAFolderNamedAfterTheProject) {
    start_without_project();
    const struct {
        std::filesystem::path chosen;
        std::filesystem::path shown;
    } cases[] = {
        {projects / "hall.cc", projects / "hall" / "hall.cc"},
        {projects / "hall" / "hall.cc", projects / "hall" / "hall.cc"},
        {projects / "stage", projects / "stage" / "stage.cc"},
        {projects / "Dome.CC", projects / "Dome" / "Dome.CC"},
    };
    // Each click consumes one queued save answer. hall.cc gets a hall folder, a path already
    // inside hall stays, stage gains .cc, and Dome.CC keeps its upper-case suffix with folder
    // Dome.
    for (const auto& c : cases) {
        prompts.save_answers.push_back(QString::fromStdString(c.chosen.string()));
        QTest::mouseClick(dlg()->browse_button(), Qt::LeftButton);
        EXPECT_EQ(dlg()->path_edit()->text(), QString::fromStdString(c.shown.string())) << c.chosen;
    }
    // The file dialog is offered both suffix cases.
    EXPECT_EQ(prompts.filters.value(0), QStringLiteral("CC (*.cc *.CC)"));
}

TEST_F(NewProjectDialog, AnExistingProjectFolderIsReplacedOnlyWhenTheUserSaysSo) {
    start_with_project("first");
    std::filesystem::create_directories(projects / "second");
    const auto stale = projects / "second" / "stale.txt";
    { std::ofstream(stale) << "earlier work"; }
    const QString path = QString::fromStdString((projects / "second.cc").string());
    // The first confirm meets the existing second folder and the question is answered no, so
    // stale.txt and the open project remain.
    prompts.answers = {false};
    through_menu_new([&](ui::new_project_window* f) {
        fill_and_confirm(f, path, {});
        EXPECT_TRUE(f->isVisible()) << "the user said no";
    });
    EXPECT_TRUE(std::filesystem::exists(stale));
    EXPECT_EQ(ws().p_save_filename(), project_file("first")) << "the open project stays";
    // Answered yes, the folder is replaced. With one question per confirm there are two in all,
    // and the stale file is gone.
    prompts.answers = {true};
    through_menu_new([&](ui::new_project_window* f) { fill_and_confirm(f, path, {}); });
    EXPECT_EQ(prompts.questions.size(), 2);
    EXPECT_TRUE(prompts.questions.value(0).contains(u8s("项目文件夹已存在")));
    EXPECT_FALSE(std::filesystem::exists(stale)) << "nothing stale stays in the new project";
    EXPECT_EQ(ws().p_save_filename(), project_file("second"));
}

TEST_F(NewProjectDialog, ConfirmWritesTheChoicesIntoTheProject) {
    start_without_project();
    const QString path = QString::fromStdString((projects / "keys.cc").string());
    through_menu_new([&](ui::new_project_window* f) {
        f->lamp_box()->setCurrentIndex(2);  // W: three times the pixels
        f->rate_slider()->setValue(3);
        f->note_edit()->setPlainText(QStringLiteral("stage left"));
        fill_and_confirm(f, path, {20, 30, QStringLiteral("QK-SD-2"), 2048});
    });
    ASSERT_TRUE(ws().has_project()) << prompts.messages.join('|').toStdString();
    project_database db;
    db.bind(project_file("keys"));
    // 6144 is three times the 2048 points given, from lamp choice 2. Slider position 3 is stored
    // as 1M, and the note, model and canvas height 20 are stored as text.
    EXPECT_EQ(db.get_text("config", "port_nmax_t"), "6144");
    EXPECT_EQ(db.get_text("config", "pinlv"), "1M");
    EXPECT_EQ(db.get_text("config", "program_depict"), "stage left");
    EXPECT_EQ(db.get_text("config", "controller_type"), "QK-SD-2");
    EXPECT_EQ(db.get_text("p_canvas", "h"), "20");
    // The tree panel shows the same tripled port maximum.
    EXPECT_EQ(w->tree()->port_points()->value(), 6144);
}

}  // namespace
}  // namespace pixora
