// The texts of the screen-region boxes.
#include "sources/video/screen_region.h"

#include <gtest/gtest.h>

#include "sources/video/video_error.h"

namespace pixora {
namespace {

TEST(screen_region, RegionWindowOfThreeHundredByTwoHundredAtFiftyEighty) {
    // The offset text is one more than the given position on each axis, 50,80 becoming 51,81,
    // while the size stays 300x200.
    const screen_rect r = region_of_window(300, 200, 50, 80);
    EXPECT_EQ(offset_text(r), "51,81");
    EXPECT_EQ(size_text(r), "300x200");
}

TEST(screen_region, BoxTextsReadBackOrAreRefused) {
    const struct {
        const char* offset;
        const char* size;
        bool ok;
        screen_rect expected;
    } cases[] = {
        {"100,10", "320x240", true, {100, 10, 320, 240}},
        {" 0 , 0 ", "1x1", true, {0, 0, 1, 1}},
        {"100;10", "320x240", false, {}},
        {"100,10", "320*240", false, {}},
        {"-5,10", "320x240", false, {}},
        {"100,10", "0x240", false, {}},
        {"100,10", "320x99999", false, {}},
        {"100,10,3", "320x240", false, {}},
        {"", "320x240", false, {}},
        {"1e3,10", "320x240", false, {}},
        {"99999999999,1", "320x240", false, {}},
    };
    // The offset is parsed before the size, and any video_error fails the case. Every refusal must
    // offer an example in its text. Refused: wrong separators, a negative offset, a zero or 99999
    // side, three numbers, an empty box, an exponent, and a number past int's range.
    for (const auto& c : cases) {
        screen_rect r;
        bool ok = true;
        try {
            parse_offset(c.offset, r);
            parse_size(c.size, r);
        } catch (const video_error& e) {
            ok = false;
            EXPECT_NE(std::string(e.what()).find("for example"), std::string::npos);
        }
        EXPECT_EQ(ok, c.ok) << c.offset << " " << c.size;
        if (ok && c.ok) {
            // The results are compared through the texts the boxes show.
            EXPECT_EQ(offset_text(r), offset_text(c.expected));
            EXPECT_EQ(size_text(r), size_text(c.expected));
        }
    }
}

}  // namespace
}  // namespace pixora
