// The widget tests' Qt application and a wait that keeps its events flowing.
#pragma once

#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>
#include <functional>
#include <stdexcept>

namespace pixora::test {

// The tests' one application, made by the test environment of this folder
// before the first test (anim_app_environment_test.cpp) and destroyed after
// the last.
inline QApplication& ui_app() {
    auto* app = qobject_cast<QApplication*>(QCoreApplication::instance());
    if (app == nullptr) {
        throw std::logic_error("the widget tests run without their Qt application");
    }
    return *app;
}

// Runs the event loop until `done` holds; false after `ms` milliseconds.
inline bool wait_until(const std::function<bool()>& done, int ms = 10000) {
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.elapsed() > ms) {
            return false;
        }
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(1);
    }
    return true;
}

}  // namespace pixora::test
