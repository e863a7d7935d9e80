// Text fields may name system fonts: one QGuiApplication serves the run.
#include "support/qt_environment.h"

namespace {

// GoogleTest owns registered environments and deletes them at exit.
[[maybe_unused]] ::testing::Environment* const kQt =
    ::testing::AddGlobalTestEnvironment(new pixora::test::qt_environment("swf_tests"));

}  // namespace
