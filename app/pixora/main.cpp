#include <QApplication>
#include <QIcon>
#include <QMessageBox>
#include <QTimer>
#include <cstdio>
#include <cstdlib>

#include "ui/design/main_window.h"
#include "ui/design/start_screen.h"

namespace {

// Qt aborts without a display; say so in one line instead.
bool has_display() {
    for (const char* var : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) {
        const char* v = std::getenv(var);
        if (v != nullptr && *v != '\0') {
            return true;
        }
    }
    return false;
}

// For the automated start-up check only: once the start window is on screen,
// print one line and leave; if it never comes, fail.
void quit_when_started(QApplication& app, pixora::ui::main_window& window) {
    QObject::connect(window.start_window(), &pixora::ui::start_screen::shown, &window, [&window] {
        std::printf("pixora: start window shown\n");
        std::fflush(stdout);
        QTimer::singleShot(0, &window, [&window] {
            window.start_window()->reject();
            window.close();
        });
    });
    QTimer::singleShot(30000, &app, [] {
        std::fprintf(stderr, "pixora: the start window did not come up\n");
        std::exit(2);
    });
}

}  // namespace

int main(int argc, char** argv) {
    if (!has_display()) {
        std::fprintf(stderr, "pixora: no display found (set DISPLAY, or run it under xvfb-run)\n");
        return 1;
    }
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Pixora"));
    // The installed menu entry and icon carry this name.
    QApplication::setDesktopFileName(QStringLiteral(PIXORA_APP_ID));
    QApplication::setWindowIcon(QIcon::fromTheme(QStringLiteral(PIXORA_APP_ID)));
    try {
        pixora::ui::main_window window;
        if (QApplication::arguments().contains(QStringLiteral("--smoke-test"))) {
            quit_when_started(app, window);
        }
        window.show();
        return QApplication::exec();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "pixora: %s\n", e.what());
        QMessageBox::critical(nullptr, QStringLiteral("Pixora"), QString::fromUtf8(e.what()));
        return 1;
    }
}
