// The sources' tests draw text: one QGuiApplication serves the whole run.
#include "support/qt_environment.h"

namespace {

// GoogleTest owns registered environments and deletes them at exit.
[[maybe_unused]] ::testing::Environment* const kQt =
    ::testing::AddGlobalTestEnvironment(new pixora::test::qt_environment("sources_tests"));

}  // namespace
