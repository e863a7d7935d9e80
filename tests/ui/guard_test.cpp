// The windows' guard: a user's error is shown as its own message, anything
// else as a fault of the program, and the window goes on either way.
#include <gtest/gtest.h>

#include <QStringList>
#include <stdexcept>

#include "frames/frame_error.h"
#include "ui/common/guard.h"

namespace pixora {
namespace {

class told : public ui::prompts {
  public:
    told() { ui::set_prompts(this); }
    ~told() override { ui::set_prompts(nullptr); }
    told(const told&) = delete;
    told& operator=(const told&) = delete;
    void inform(QWidget*, const QString&, const QString& text) override { messages << text; }
    void warn(QWidget*, const QString&, const QString& text) override { warnings << text; }
    QStringList messages;
    QStringList warnings;
};

TEST(Guard, UserErrorsAreMessagesAndOtherExceptionsInternalFaults) {
    told t;
    EXPECT_TRUE(ui::guarded(nullptr, [] {}));
    EXPECT_FALSE(ui::guarded(nullptr, [] { throw frame_error("The frame file is damaged"); }));
    EXPECT_EQ(t.messages, QStringList{"The frame file is damaged"});
    EXPECT_TRUE(t.warnings.isEmpty());

    t.messages.clear();
    EXPECT_FALSE(ui::guarded(nullptr, [] { throw std::out_of_range("grid cell (9, 9)"); }));
    EXPECT_TRUE(t.messages.isEmpty());
    ASSERT_EQ(t.warnings.size(), 1);
    EXPECT_EQ(t.warnings[0], ui::internal_fault_text("grid cell (9, 9)"));
    EXPECT_TRUE(t.warnings[0].contains("Internal fault"));
    EXPECT_TRUE(t.warnings[0].endsWith("grid cell (9, 9)"));
}

}  // namespace
}  // namespace pixora
