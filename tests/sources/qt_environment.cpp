// Fonts need a QGuiApplication; one lives for the whole test run, on the
// offscreen platform unless the environment chose another.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <memory>

namespace {

class qt_environment : public ::testing::Environment {
  public:
    void SetUp() override {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
            qputenv("QT_QPA_PLATFORM", "offscreen");
        }
        app_ = std::make_unique<QGuiApplication>(argc_, argv_);
    }
    void TearDown() override { app_.reset(); }

  private:
    int argc_ = 1;
    char name_[14] = "sources_tests";
    char* argv_[2] = {name_, nullptr};
    std::unique_ptr<QGuiApplication> app_;
};

// GoogleTest owns registered environments and deletes them at exit.
[[maybe_unused]] ::testing::Environment* const kQt =
    ::testing::AddGlobalTestEnvironment(new qt_environment);

}  // namespace
