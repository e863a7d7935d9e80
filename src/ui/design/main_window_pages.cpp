// The animation and output toolbars, and the DXF exchange of the layout.
#include <QEvent>
#include <QLabel>
#include <QPointer>
#include <QProgressDialog>
#include <QToolButton>
#include <filesystem>

#include "cad/dxf_error.h"
#include "cad/dxf_export.h"
#include "cad/dxf_import.h"
#include "editing/canvas_dispatcher.h"
#include "editing/workspace.h"
#include "ui/animation/animation_page.h"
#include "ui/common/guard.h"
#include "ui/common/language_tables.h"
#include "ui/design/design_canvas.h"
#include "ui/design/main_window.h"
#include "ui/design/toolbar_strip.h"
#include "ui/output/output_page.h"
#include "ui/sources/flash_window.h"
#include "ui/sources/screen_capture_window.h"
#include "ui/sources/video_window.h"

namespace pixora::ui {

namespace {

// Buttons of the animation and output pages; the pages enable the ones they
// give an action to.
const tool_button kPageTools[] = {
    tool_button::show_all,     tool_button::frames_copy,   tool_button::frames_cut,
    tool_button::frames_paste, tool_button::delete_frames, tool_button::multiply_frames,
    tool_button::undo_frames,  tool_button::area,          tool_button::video,
    tool_button::screen,       tool_button::effect,        tool_button::text,
    tool_button::sd_card,      tool_button::stop,          tool_button::play};

const tr_text kImporting{"正在导入 DXF…", "Importing the DXF drawing…", "正在導入 DXF…"};
const tr_text kDxfWritten{"已导出 DXF：", "DXF written: ", "已導出 DXF："};

// A drawing this large takes a noticeable time: its progress shows at once.
// Smaller ones show it only when they still run after half a second.
constexpr std::uintmax_t kLargeDrawingBytes = std::uintmax_t{2} << 20;

int progress_delay_ms(const QString& file) {
    std::error_code ec;
    const auto size = std::filesystem::file_size(file.toStdString(), ec);
    return !ec && size >= kLargeDrawingBytes ? 0 : 500;
}

// A page button stays pressed while its window is up and is released when
// the window closes, or at once when the click opened nothing (a cancelled
// file dialog).
class release_with_window : public QObject {
  public:
    release_with_window(QAbstractButton* button, QWidget* window)
        : QObject(window), button_(button), window_(window) {
        window->installEventFilter(this);
        connect(button, &QAbstractButton::clicked, this, [this] {
            if (!window_->isVisible()) {
                release();
            }
        });
    }
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Hide) {
            release();
        }
        return false;
    }

  private:
    void release() {
        if (button_) {
            button_->setChecked(false);
        }
    }
    QPointer<QAbstractButton> button_;
    QWidget* window_;
};

}  // namespace

void main_window::connect_other_pages() {
    for (const tool_button id : {tool_button::animation_system, tool_button::output_system}) {
        QToolButton* b = toolbar_->button(id);
        connect(b, &QToolButton::clicked, this, [this, b] { popup_system_menu(b); });
    }
    connect(toolbar_->button(tool_button::export_cad), &QToolButton::clicked, this,
            &main_window::export_dxf);
    for (const tool_button id : kPageTools) {
        toolbar_->button(id)->setEnabled(false);
    }
    const auto lookup = [this](tool_button id) -> QAbstractButton* { return toolbar_->button(id); };
    connect_animation_toolbar(*anim_, lookup);
    connect_output_toolbar(*out_, lookup);
    anim_->recentre_design = [this] { command([&] { dispatcher_->centre(); }); };
    // The source windows belong to the animation page, which goes before
    // the project does.
    auto* flash = new flash_window(*anim_, anim_);
    anim_->open_flash = [flash](const std::filesystem::path& file) { flash->show_for(file); };
    auto* video = new video_window(*anim_, anim_);
    anim_->open_video = [video](const std::filesystem::path& file) { video->show_for(file); };
    auto* screen = new screen_capture_window(*anim_, anim_);
    anim_->open_screen = [screen] { screen->show_capture(); };
    const std::pair<tool_button, QWidget*> windows[] = {
        {tool_button::video, video},
        {tool_button::screen, screen},
        {tool_button::effect, anim_->effect_window()},
        {tool_button::text, anim_->text_window()},
        {tool_button::sd_card, out_->sd_dialog()},
    };
    for (const auto& [id, window] : windows) {
        new release_with_window(toolbar_->button(id), window);
    }
    connect(anim_, &animation_page::status_changed, status_, &QLabel::setText);
    connect(anim_, &animation_page::cancelled, this, &main_window::refresh);
    connect(this, &main_window::project_changed, anim_, &animation_page::project_changed);
}

void main_window::import_dxf() {
    toolbar_->button(tool_button::import_cad)->setChecked(false);
    const QString file = current_prompts().open_file(this, QStringLiteral("AutoCAD"),
                                                     QStringLiteral("AutoCAD (*.dxf)"));
    if (!file.isEmpty()) {
        dispatcher_->cancel();
        anim_->stop_sources();  // a new grid would not fit what they make
        QProgressDialog progress(qs(kImporting, ws_->ui_language()), QString(), 0, 100, this);
        progress.setWindowModality(Qt::ApplicationModal);
        progress.setMinimumDuration(progress_delay_ms(file));
        progress.setAutoClose(true);
        dxf_import_result result;
        int shown = -1;
        guarded(this, [&] {
            result = opendxf(*ws_, file.toStdString(), [&](int percent) {
                // Each new value lets the window repaint; equal ones need not.
                if (percent != shown) {
                    shown = percent;
                    progress.setValue(percent);
                }
            });
        });
        progress.reset();
        for (const auto& m : result.messages) {
            current_prompts().inform(this, qs(m.title), qs(m.text));
        }
        if (result.replaced) {
            after_project_loaded();
            return;
        }
    }
    refresh();
}

void main_window::export_dxf() {
    toolbar_->button(tool_button::export_cad)->setChecked(false);
    const QString file = current_prompts().save_file(
        this, QStringLiteral("DXF"), QStringLiteral("dxf (*.dxf)"), QStringLiteral("dxf"), {});
    if (!file.isEmpty()) {
        if (guarded(this, [&] { out_autocad(*ws_, file.toStdString()); })) {
            // The output page has no status bar of its own: say it there too.
            const QString said = qs(kDxfWritten, ws_->ui_language()) + file;
            status_->setText(said);
            current_prompts().inform(this, windowTitle(), said);
        }
    }
}

}  // namespace pixora::ui
