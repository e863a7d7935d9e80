// The one Qt application of the widget tests, made before the first test and
// destroyed after the last one - before the program's exit handlers run, as
// Qt's input-device registry is gone by then and a QApplication destroyed
// there crashes the otherwise passing run.
#include <gtest/gtest.h>

#include <QApplication>
#include <memory>

namespace {

class qt_application : public ::testing::Environment {
  public:
    void SetUp() override {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
            qputenv("QT_QPA_PLATFORM", "offscreen");
        }
        if (QCoreApplication::instance() == nullptr) {
            app_ = std::make_unique<QApplication>(argc_, argv_);
        }
    }
    void TearDown() override { app_.reset(); }

  private:
    int argc_ = 1;
    char name_[9] = "ui_tests";
    char* argv_[2] = {name_, nullptr};
    std::unique_ptr<QApplication> app_;
};

// GoogleTest owns registered environments and deletes them at exit.
[[maybe_unused]] ::testing::Environment* const kApplication =
    ::testing::AddGlobalTestEnvironment(new qt_application);

}  // namespace
