// The messages of a bad colour file, show file, frame file, screen region or
// a capture with no project reach the window in each interface language, not in one only.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "frames/file_handle.h"
#include "frames/frame_error.h"
#include "sources/colour_sequence_file.h"
#include "sources/frame_target.h"
#include "sources/show_file.h"
#include "sources/source_error.h"
#include "sources/video/screen_region.h"

namespace pixora {
namespace {

struct message_case {
    const char* name;
    std::function<void()> fault;
    // A piece of the message in cn, en and big.
    const char* cn;
    const char* en;
    const char* big;
};

TEST(SourceMessages, EachUserFaultIsToldInTheInterfaceLanguage) {
    const std::filesystem::path missing = "/nonexistent-folder/x.cli";
    const message_case cases[] = {
        {"colour file without its first line",
         [] { parse_colour_sequence("255 0 0 0\n", "a.cli"); }, "不是 Pixora 颜色文件",
         "is not a Pixora colour file", "不是 Pixora 顏色文件"},
        {"colour file with a bad colour line",
         [] { parse_colour_sequence("pixora-colour-sequence 1\n1 2 3\n", "a.cli"); },
         "第 2 行：应为四个", "line 2: expected four numbers", "第 2 行：應為四個"},
        {"show file without pictures",
         [] {
             show_file({0xAB, 0xCD, 0, 0, 0, 1, 0, 1, 0, 0, 0, 0, 0, 0}, "a.qk");
         },
         "节目文件“a.qk”中没有画面", "The show file \"a.qk\" holds no pictures",
         "節目文件「a.qk」中沒有畫面"},
        {"show file cut in its header", [] { show_file({0xAB}, "a.qk"); }, "只有 1 字节",
         "is 1 bytes long", "只有 1 字節"},
        {"capture with no project", [] { check_target(frame_target{}, 1, 1); }, "没有打开的项目",
         "No project is open", "沒有打開的項目"},
        {"frame file that cannot be opened",
         [&] { file_handle f(missing, file_handle::mode::read); }, "打开文件“", "Cannot open \"",
         "打開文件「"},
        {"screen position typed wrong",
         [] {
             screen_rect r;
             parse_offset("10;20", r);
         },
         "屏幕位置“10;20”", "The screen position '10;20'", "屏幕位置「10;20」"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            c.fault();
            ADD_FAILURE() << "no error";
        } catch (const error& e) {
            ASSERT_NE(e.texts(), nullptr) << e.what();
            EXPECT_NE(message_in(e, language::cn).find(c.cn), std::string::npos)
                << message_in(e, language::cn);
            EXPECT_NE(message_in(e, language::en).find(c.en), std::string::npos)
                << message_in(e, language::en);
            EXPECT_NE(message_in(e, language::big).find(c.big), std::string::npos)
                << message_in(e, language::big);
            // The command line prints what(): the English text.
            EXPECT_EQ(std::string(e.what()), message_in(e, language::en));
        }
    }
}

// An error raised with one text keeps it in every language.
TEST(SourceMessages, AnErrorWithOneTextShowsItInEveryLanguage) {
    const source_error e("one text");
    EXPECT_EQ(message_in(e, language::cn), "one text");
    EXPECT_EQ(message_in(e, language::big), "one text");
    const std::runtime_error other("other");
    EXPECT_EQ(message_in(other, language::big), "other");
}

}  // namespace
}  // namespace pixora
