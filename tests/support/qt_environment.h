// Fonts need a QGuiApplication; a test program registers one to live for
// its whole run, on the offscreen platform unless the environment chose
// another, and to be closed before the program ends.
#pragma once

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <memory>
#include <string>

namespace pixora::test {

class qt_environment : public ::testing::Environment {
  public:
    explicit qt_environment(std::string program) : name_(std::move(program)) {}
    void SetUp() override {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
            qputenv("QT_QPA_PLATFORM", "offscreen");
        }
        argv_[0] = name_.data();
        app_ = std::make_unique<QGuiApplication>(argc_, argv_);
    }
    void TearDown() override { app_.reset(); }

  private:
    std::string name_;
    int argc_ = 1;
    char* argv_[2] = {nullptr, nullptr};
    std::unique_ptr<QGuiApplication> app_;
};

}  // namespace pixora::test
