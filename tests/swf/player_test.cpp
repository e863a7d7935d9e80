// The player the Flash source drives: loading from files, the background,
// pixel read-out layouts, playback control and its error cases.
#include <gtest/gtest.h>

#include <fstream>

#include "sources/swf/swf_error.h"
#include "support/temp_dir.h"
#include "support/throws.h"
#include "swf/swf_test_util.h"

namespace pixora::swf_test {
namespace {

// A white stage background requested by the movie and a red left half.
bytes half_red_movie(int frames = 1) {
    movie_builder m(20, 10);
    m.add(set_background(white));
    shape_builder s;
    // At 20 twips a pixel this 200-twip square is 10 pixels wide, so a 20 x 10 render shows it on
    // x 0..10; the tests read x = 5 for red and x = 15 for the background.
    s.rect(0, 0, 200, 200, s.add_fill(solid(red)));
    m.add(define_shape(1, s));
    place p;
    p.character = 1;
    p.matrix = mat{};
    m.add(place_object2(p));
    // The definition and placement sit in the first frame and later frames add nothing, so the
    // frame count matches frames and every frame shows the same picture.
    for (int i = 0; i < frames; ++i) {
        m.frame();
    }
    return m.build();
}

TEST(Player, LoadsFromAFileAndNamesTheFileInErrors) {
    test::temp_dir dir;
    const auto path = dir / "effect.swf";
    const bytes data = half_red_movie(3);
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(data.data()),
               static_cast<std::streamsize>(data.size()));
    swf_player p;
    p.load_movie(path);
    EXPECT_EQ(p.total_frames(), 3);

    // The error text must carry the file's name, not just say that loading failed.
    EXPECT_TRUE(test::throws<swf_error>([&] { p.load_movie(dir / "missing.swf"); },
                                        ::testing::HasSubstr("missing.swf")));
    const auto bad = dir / "bad.swf";
    // The three-byte signature is followed by text that is not a valid header, so the failure
    // comes from parsing rather than from opening the file.
    std::ofstream(bad, std::ios::binary) << "FWS garbage";
    EXPECT_THROW(p.load_movie(bad), swf_error);
    // A load that throws leaves the previously loaded three-frame movie in place.
    EXPECT_EQ(p.total_frames(), 3);  // the earlier movie stays
}

TEST(Player, BackgroundIsBlackUnlessSetWhateverTheMovieAsks) {
    swf_player p;
    // The movie asks for white, but the player's own background stays black until set_background
    // is called.
    p.load_movie_data(half_red_movie());
    p.set_size(20, 10);
    EXPECT_TRUE(pixel_near(p.render(), 15, 5, black));
    p.set_background({0, 0, 90});
    EXPECT_TRUE(pixel_near(p.render(), 15, 5, {0, 0, 90}));
    EXPECT_TRUE(pixel_near(p.render(), 5, 5, red));
}

// What a Flash player shows behind the stage: the first colour the movie
// asks for (later requests change nothing), white when it asks for none.
TEST(Player, TheMoviesBackgroundIsTheFirstItAsksFor) {
    struct {
        const char* name;
        std::vector<color> asked;
        rgba shown;
    } cases[] = {
        {"none", {}, {255, 255, 255, 255}},
        {"one", {{10, 20, 30}}, {10, 20, 30, 255}},
        {"three, two in a later frame", {{244, 0, 0}, {0, 255, 0}, {0, 0, 255}}, {244, 0, 0, 255}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        movie_builder m;
        for (std::size_t i = 0; i < c.asked.size(); ++i) {
            m.add(set_background(c.asked[i]));
            // After the second request a frame ends, so in the three-colour case the third request
            // lands in frame 1; the expected result is still the first colour.
            if (i == 1) {
                m.frame();
            }
        }
        m.frame();
        swf_player p;
        p.load_movie_data(m.build());
        EXPECT_EQ(p.movie_background(), c.shown);
    }
}

TEST(Player, PixelsAreReadRowByRowInBlueGreenRedOrder) {
    swf_player p;
    p.load_movie_data(half_red_movie());
    p.set_size(4, 2);
    std::vector<std::uint8_t> bgr(4 * 2 * 3);
    p.read_pixels(bgr, pixel_layout::bgr24);
    // At 4 x 2 the red square covers the left two pixels of each row, which gives B, G, R = 0, 0,
    // 255 there and zeros for the black right half, row after row with no padding.
    const std::vector<std::uint8_t> want_bgr = {0, 0, 255, 0, 0, 255, 0, 0, 0, 0, 0, 0,
                                                0, 0, 255, 0, 0, 255, 0, 0, 0, 0, 0, 0};
    EXPECT_EQ(bgr, want_bgr);
    std::vector<std::uint8_t> bgra(4 * 2 * 4);
    p.read_pixels(bgra, pixel_layout::bgra32);
    EXPECT_EQ((std::vector<std::uint8_t>(bgra.begin(), bgra.begin() + 8)),
              (std::vector<std::uint8_t>{0, 0, 255, 255, 0, 0, 255, 255}));
    // Ten bytes is less than the 4 * 2 * 3 = 24 a bgr24 frame needs, so read_pixels must throw.
    std::vector<std::uint8_t> small(10);
    EXPECT_THROW(p.read_pixels(small, pixel_layout::bgr24), swf_error);
}

TEST(Player, AdvancesOnlyWhilePlayingAndWrapsAtTheEnd) {
    swf_player p;
    p.load_movie_data(half_red_movie(3));
    // The player starts stopped, so this advance leaves frame 0.
    p.advance();
    EXPECT_EQ(p.current_frame(), 0);
    p.play();
    p.advance();
    p.advance();
    EXPECT_EQ(p.current_frame(), 2);
    // With three frames, a third advance from frame 2 wraps to frame 0.
    p.advance();
    EXPECT_EQ(p.current_frame(), 0);
    p.stop();
    p.advance();
    EXPECT_EQ(p.current_frame(), 0);
}

TEST(Player, AMovedPlayerKeepsItsMovieAndPosition) {
    swf_player first;
    first.load_movie_data(half_red_movie(3));
    first.set_size(20, 10);
    first.goto_frame(2);
    swf_player second(std::move(first));
    EXPECT_EQ(second.current_frame(), 2);
    EXPECT_EQ(second.total_frames(), 3);
    EXPECT_TRUE(pixel_near(second.render(), 5, 5, red));
}

TEST(Player, WithoutAMovieItHasNoFramesAndShowsTheBackground) {
    swf_player p;
    EXPECT_FALSE(p.is_loaded());
    EXPECT_EQ(p.total_frames(), 0);
    p.set_size(3, 3);
    // Without a movie, goto_frame is ignored and the position stays 0.
    p.goto_frame(5);
    EXPECT_EQ(p.current_frame(), 0);
    EXPECT_TRUE(pixel_near(p.render(), 1, 1, black));
}

TEST(Player, RefusesEmptyOrHugePictureSizes) {
    swf_player p;
    for (auto [w, h] : {std::pair{0, 10}, {10, -1}, {100000, 10}}) {
        EXPECT_THROW(p.set_size(w, h), swf_error) << w << " x " << h;
    }
}

}  // namespace
}  // namespace pixora::swf_test
