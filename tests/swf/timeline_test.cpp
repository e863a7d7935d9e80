// Timelines: frame counts, random access by replay and snapshots, sprites
// with their own playheads, and the stop/play/goto frame actions.
#include <gtest/gtest.h>

#include <array>

#include "sources/swf/swf_error.h"
#include "swf/swf_test_util.h"

namespace pixora::swf_test {
namespace {

// A solid square of side `size` with its corner at the origin, the same size handed to
// define_shape as its bounds; the default 2000 twips is 100 pixels at the SWF rate of 20 twips a
// pixel.
bytes square(std::uint16_t id, color c, std::int32_t size = 2000) {
    shape_builder s;
    s.rect(0, 0, size, size, s.add_fill(solid(c)));
    return define_shape(id, s, 3, size, size);
}

// Places character `id` at `depth` under matrix `m`, leaving every other place field at its
// default.
bytes put(std::uint16_t id, std::uint16_t depth, mat m = {}) {
    place p;
    p.character = id;
    p.depth = depth;
    p.matrix = m;
    return place_object2(p);
}

// Sprite 10 shows red, green, blue on its frames 0, 1, 2 (characters 1-3),
// with `actions[i]` run on frame i.
bytes rgb_sprite(const std::array<std::vector<action>, 3>& actions = {}) {
    std::vector<bytes> tags;
    for (std::uint16_t f = 0; f < 3; ++f) {
        place p;
        p.depth = 1;
        p.character = static_cast<std::uint16_t>(f + 1);
        p.matrix = mat{};
        // Frame 0 places a new object at depth 1; frames 1 and 2 set move so the next colour
        // replaces the one at depth 1 instead of adding a second object there.
        p.move = f > 0;
        tags.push_back(place_object2(p));
        if (f == 1) {
            // The label "second" marks sprite frame 1, the target of the goto-label cases.
            tags.push_back(frame_label("second"));
        }
        // An empty action list adds no DoAction tag, so the default argument gives a sprite with
        // no actions at all.
        if (!actions[f].empty()) {
            tags.push_back(do_action(actions[f]));
        }
        tags.push_back(show_frame());
    }
    // Each frame's tags go in the order place, label, action, show-frame, and the sprite declares
    // 3 frames to match its three ShowFrame tags.
    return define_sprite(10, 3, tags);
}

// Defines characters 1, 2 and 3 as the red, green and blue squares that rgb_sprite places, so
// every test that adds the sprite starts from this builder.
movie_builder with_colours() {
    movie_builder m;
    m.add(square(1, red)).add(square(2, green)).add(square(3, blue));
    return m;
}

// One player steps through root frames 0 to frames - 1 in order and samples one pixel of each 10 x
// 10 render, so each frame is reached from the one before it.
std::vector<color> colours_over(const bytes& file, int frames, int x = 5, int y = 5) {
    swf_player p;
    p.load_movie_data(file);
    p.set_size(10, 10);
    std::vector<color> out;
    for (int f = 0; f < frames; ++f) {
        p.goto_frame(f);
        const QRgb c = p.render().pixel(x, y);
        out.push_back({std::uint8_t(qRed(c)), std::uint8_t(qGreen(c)), std::uint8_t(qBlue(c))});
    }
    return out;
}

void expect_colours(const std::vector<color>& got, const std::vector<color>& want) {
    // Stops the test on a length mismatch before the loop could index past the shorter vector.
    ASSERT_EQ(got.size(), want.size());
    for (std::size_t i = 0; i < got.size(); ++i) {
        EXPECT_TRUE(got[i].r == want[i].r && got[i].g == want[i].g && got[i].b == want[i].b)
            << "root frame " << i << ": got rgb(" << int(got[i].r) << ", " << int(got[i].g) << ", "
            << int(got[i].b) << ")";
    }
}

// The sprite is placed on root frame 0 and loops its 3 frames: root frame 6 is sprite frame 6 mod
// 3 = 0, red.
TEST(Timeline, SpritePlaysItsOwnFramesLoopingOnePerRootFrame) {
    movie_builder m = with_colours();
    m.add(rgb_sprite()).add(put(10, 1)).frame();
    for (int i = 0; i < 6; ++i) {
        m.frame();
    }
    expect_colours(colours_over(m.build(), 7), {red, green, blue, red, green, blue, red});
}

TEST(Timeline, SpriteStartsAtItsFirstFrameWhenPlacedLater) {
    movie_builder m = with_colours();
    // Two empty root frames come first, so root frames 0 and 1 show the black background.
    m.add(rgb_sprite()).frame().frame();
    m.add(put(10, 1)).frame();  // placed on root frame 2
    m.frame().frame();
    expect_colours(colours_over(m.build(), 5), {black, black, red, green, blue});
}

// Actions on a sprite frame run before it is drawn: in "goto and play", root frame 2 jumps back
// and shows red, root frame 3 plays on to green, root frame 4 reaches sprite frame 2 again and
// jumps to red. In "missing label" the unknown label leaves the playhead where it is and play
// carries on through blue.
TEST(Timeline, FrameActionsStopPlayAndJump) {
    struct {
        const char* name;
        std::array<std::vector<action>, 3> actions;
        std::vector<color> want;
    } cases[] = {
        {"stop on frame 1", {{{}, {act_stop()}, {}}}, {red, green, green, green, green}},
        {"stop on frame 0", {{{act_stop()}, {}, {}}}, {red, red, red, red, red}},
        {"goto and stop", {{{}, {}, {act_goto(0), act_stop()}}}, {red, green, red, red, red}},
        {"goto and play", {{{}, {}, {act_goto(0), act_play()}}}, {red, green, red, green, red}},
        {"goto label", {{{}, {}, {act_goto_label("second")}}}, {red, green, green, green, green}},
        {"missing label",
         {{{}, {}, {act_goto_label("none"), act_play()}}},
         {red, green, blue, red, green}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        movie_builder m = with_colours();
        m.add(rgb_sprite(c.actions)).add(put(10, 1)).frame();
        for (int i = 0; i < 4; ++i) {
            m.frame();
        }
        expect_colours(colours_over(m.build(), 5), c.want);
    }
}

TEST(Timeline, ActionsAimedAtAnotherClipAreIgnored) {
    // 0x8b is the SWF SetTarget action, here with the name "x"; the stop between the two SetTarget
    // actions is aimed at that clip, which this movie lacks, so the sprite plays on.
    const action set_target{0x8b, {'x', 0}};
    const action back{0x8b, {0}};
    movie_builder m = with_colours();
    m.add(rgb_sprite({{{set_target, act_stop(), back}, {}, {}}})).add(put(10, 1)).frame();
    m.frame().frame();
    expect_colours(colours_over(m.build(), 3), {red, green, blue});
}

// Sprite 11 loops its single frame without placing sprite 10 again, yet the inner sprite still
// advances one frame per root frame.
TEST(Timeline, NestedSpritesAdvanceTogether) {
    movie_builder m = with_colours();
    m.add(rgb_sprite());
    m.add(define_sprite(11, 1, {put(10, 1), show_frame()}));  // one frame holding sprite 10
    m.add(put(11, 1)).frame();
    m.frame().frame().frame();
    expect_colours(colours_over(m.build(), 4), {red, green, blue, red});
}

TEST(Timeline, FrameCountComesFromTheHeaderAndGotoIsClamped) {
    movie_builder m = with_colours();
    m.add(put(1, 1)).frame().add(put(3, 1)).frame();
    // The header claims 5 frames while only two ShowFrame tags exist; total_frames follows the
    // header.
    m.declare_frames(5);
    swf_player p;
    p.load_movie_data(m.build());
    EXPECT_EQ(p.total_frames(), 5);
    p.set_size(4, 4);
    // 99 is clamped to the last frame, 4, and -3 below to 0.
    p.goto_frame(99);
    EXPECT_EQ(p.current_frame(), 4);
    EXPECT_TRUE(pixel_near(p.render(), 1, 1, blue));  // frames past the last ShowFrame hold
    p.goto_frame(-3);
    EXPECT_EQ(p.current_frame(), 0);
    EXPECT_TRUE(pixel_near(p.render(), 1, 1, red));
}

// A 60-frame movie: a square sliding one pixel a frame and a looping sprite.
bytes animated_movie() {
    movie_builder m = with_colours();
    m.add(rgb_sprite());
    m.add(square(4, white, 200));
    m.add(put(10, 1, scale_translate(0.5, 0.5, 0, 0)));
    m.add(put(4, 2));
    m.frame();
    for (int f = 1; f < 60; ++f) {
        place p;
        p.depth = 2;
        p.move = true;
        // Each frame moves the white square 20 more twips to the right, one pixel at 20 twips a
        // pixel.
        p.matrix = translate(f * 20, 1200);
        m.add(place_object2(p)).frame();
    }
    return m.build('C');
}

TEST(Timeline, RandomAccessGivesTheSamePictureAsPlayingThrough) {
    const bytes file = animated_movie();
    swf_player seq;
    seq.load_movie_data(file);
    seq.set_size(64, 64);
    std::vector<QImage> frames;
    for (int f = 0; f < 60; ++f) {
        seq.goto_frame(f);
        // The copies are the reference pictures the jumps below must reproduce.
        frames.push_back(seq.render().copy());
    }
    // Frames 3 and 4 differ, so matching pictures cannot come from a movie that never changes.
    EXPECT_NE(frames[3], frames[4]);
    swf_player jump;
    jump.load_movie_data(file);
    jump.set_size(64, 64);
    // The order jumps backward and forward, to both ends, to neighbouring frames and to frame 59
    // twice, so a jump starts from both earlier and later states.
    for (int f : {59, 3, 40, 39, 0, 17, 58, 16, 33, 1, 59, 32}) {
        SCOPED_TRACE("frame " + std::to_string(f));
        jump.goto_frame(f);
        EXPECT_EQ(jump.render(), frames[static_cast<std::size_t>(f)]);
    }
    // The jumps must have left at least 3 snapshots behind.
    EXPECT_GE(jump.snapshot_count(), 3u);
}

// Sprite 10 places itself at depth 2 inside its own frame; the render must still return with the
// red square of the outer level drawn at pixel (2, 2).
TEST(Timeline, SelfPlacingSpriteIsCutOffInsteadOfRecursingForever) {
    movie_builder m = with_colours();
    m.add(define_sprite(10, 1,
                        {put(1, 1, scale_translate(0.5, 0.5, 0, 0)), put(10, 2), show_frame()}));
    m.add(put(10, 1)).frame().frame();
    const QImage img = render_frame(m.build(), 10, 10, 1);
    EXPECT_TRUE(pixel_near(img, 2, 2, red));
}

TEST(Timeline, SpritesThatMultiplyWithoutEndAreRefused) {
    movie_builder m = with_colours();
    // Sprite n places sprite n + 1 twice: 2^20 objects at the deepest level.
    for (std::uint16_t id = 30; id > 10; --id) {
        m.add(define_sprite(id, 1,
                            {put(static_cast<std::uint16_t>(id + 1), 1),
                             put(static_cast<std::uint16_t>(id + 1), 2), show_frame()}));
    }
    // Sprite 31, the bottom of the chain, places square 1 instead of another sprite.
    m.add(define_sprite(31, 1, {put(1, 1), show_frame()}));
    m.add(put(11, 1)).frame();
    swf_player p;
    // Loading itself throws swf_error, before any frame is played.
    EXPECT_THROW(p.load_movie_data(m.build()), swf_error);
}

}  // namespace
}  // namespace pixora::swf_test
