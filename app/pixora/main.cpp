#include <QApplication>
#include <cstdio>
#include <cstdlib>

#include "ui/TForm1.h"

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

}  // namespace

int main(int argc, char** argv) {
    if (!has_display()) {
        std::fprintf(stderr, "pixora: no display found (set DISPLAY, or run it under xvfb-run)\n");
        return 1;
    }
    QApplication app(argc, argv);
    pixora::ui::TForm1 window;
    window.show();
    return app.exec();
}
