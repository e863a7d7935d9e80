// The display list: placing, moving, replacing and removing objects, colour
// transforms, blend modes, clip-depth masks and depth order.
#include <gtest/gtest.h>

#include "swf/swf_test_util.h"

namespace pixora::swf_test {
namespace {

// Character `id`: a square of `size` twips at the origin in one colour.
bytes square(std::uint16_t id, color c, std::int32_t size = 2000) {
    shape_builder s;
    const auto f = s.add_fill(solid(c));
    s.rect(0, 0, size, size, f);
    return define_shape(id, s, 3, size, size);
}

// Sets only character, depth and matrix; every other placement field keeps its default.
place put(std::uint16_t id, std::uint16_t depth, mat m = {}) {
    place p;
    p.character = id;
    p.depth = depth;
    p.matrix = m;
    return p;
}

TEST(DisplayList, PlaceObjectOneAppliesItsColourTransform) {
    movie_builder m;
    m.add(square(1, red));
    cxform cx;
    cx.rm = 0;
    cx.ba = 255;
    // With rm set to 0 and ba to 255, the red square must be drawn blue.
    m.add(place_object1(1, 1, {}, cx)).frame();
    EXPECT_TRUE(pixel_near(render_frame(m.build(), 10, 10), 5, 5, blue));
}

// Flash sets PlaceObject3's image flag with a character id and no class
// name; a name is read only with its own flag or in place of a character.
TEST(DisplayList, PlaceObjectThreeReadsAClassNameOnlyWhereFlashWritesOne) {
    struct {
        const char* name;
        bool has_image;
        std::optional<std::string> class_name;
    } cases[] = {
        {"image flag with a character", true, std::nullopt},
        {"class name with a character", false, "Effect"},
        {"image flag, class name and character", true, "Bitmap"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // translate(1000, 0) moves the square to the right half of the 10-pixel render. Pixel 7 is
        // red and pixel 2 black only if the matrix after the flags was read from where it lies.
        place p = put(1, 1, translate(1000, 0));
        p.has_image = c.has_image;
        p.class_name = c.class_name;
        movie_builder m;
        m.add(square(1, red)).add(place_object2(p)).frame();
        const QImage img = render_frame(m.build(), 10, 10);
        EXPECT_TRUE(pixel_near(img, 7, 5, red));
        EXPECT_TRUE(pixel_near(img, 2, 5, black));
    }
    // Without a character the image flag names a class to place instead.
    place by_class;
    by_class.depth = 4;
    by_class.has_image = true;
    by_class.class_name = "Texture";
    by_class.matrix = translate(20, 40);
    const bytes body = place_object2(by_class);
    // subspan(2) skips the two-byte short tag header, so read_place_object sees the body alone.
    const place_command cmd = read_place_object(std::span(body).subspan(2), 3);
    // No character is set, yet the matrix after the class name must still be found: its ty must be
    // 40.
    EXPECT_FALSE(cmd.character);
    EXPECT_EQ(cmd.depth, 4);
    ASSERT_TRUE(cmd.matrix);
    EXPECT_EQ(cmd.matrix->ty, 40);
}

TEST(DisplayList, ColourTransformWithAlphaBlendsOverWhatIsBelow) {
    movie_builder m;
    m.add(square(1, red)).add(square(2, white));
    m.add(place_object2(put(1, 1)));
    place p = put(2, 2);
    p.cx = cxform{};
    p.cx->am = 128;  // half transparent white over red
    m.add(place_object2(p)).frame();
    // With am at 128, the white covers about half: green and blue come to about 255 × 128 / 256 ≈
    // 127, and red stays 255.
    EXPECT_TRUE(pixel_near(render_frame(m.build(), 10, 10), 5, 5, {255, 127, 127}, 3));
}

TEST(DisplayList, MoveReplaceAndRemoveChangeLaterFramesOnly) {
    movie_builder m;
    // Each square is 1000 twips, half the stage's width, so it fills one 50-pixel quadrant of the
    // 100 x 100 render.
    m.add(square(1, red, 1000)).add(square(2, blue, 1000));
    m.add(place_object2(put(1, 1))).frame();  // 0: red at the top left
    place move;
    move.depth = 1;
    // A move with a matrix and no character shifts whatever already sits at depth 1.
    move.move = true;
    move.matrix = translate(1000, 0);
    m.add(place_object2(move)).frame();  // 1: moved right
    place replace;
    replace.depth = 1;
    // A move with a character but no matrix swaps the character and keeps the earlier matrix.
    replace.move = true;
    replace.character = 2;
    m.add(place_object2(replace)).frame();                   // 2: blue, still on the right
    m.add(remove_object2(1)).frame();                        // 3: gone
    // Placed at depth 5 in the bottom-left quadrant, then removed again by character and depth in
    // the next frame.
    m.add(place_object1(1, 5, translate(0, 1000))).frame();  // 4
    m.add(remove_object1(1, 5)).frame();                     // 5
    const bytes file = m.build();
    struct {
        int frame;
        color left, right, bottom;
    } cases[] = {
        {0, red, black, black},   {1, black, red, black}, {2, black, blue, black},
        {3, black, black, black}, {4, black, black, red}, {5, black, black, black},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("frame " + std::to_string(c.frame));
        const QImage img = render_frame(file, 100, 100, c.frame);
        EXPECT_TRUE(pixel_near(img, 25, 25, c.left));
        EXPECT_TRUE(pixel_near(img, 75, 25, c.right));
        EXPECT_TRUE(pixel_near(img, 25, 75, c.bottom));
    }
}

TEST(DisplayList, HigherDepthsDrawOnTopWhateverTheTagOrder) {
    movie_builder m;
    m.add(square(1, red)).add(square(2, blue));
    // Depth 3 (blue) is placed before depth 2 (red), yet blue must win at the centre.
    m.add(place_object2(put(2, 3))).add(place_object2(put(1, 2))).frame();
    EXPECT_TRUE(pixel_near(render_frame(m.build(), 10, 10), 5, 5, blue));
}

TEST(DisplayList, InvisibleObjectsAreNotDrawn) {
    movie_builder m;
    m.add(square(1, red));
    place p = put(1, 1);
    p.visible = false;
    m.add(place_object2(p)).frame();
    EXPECT_TRUE(pixel_near(render_frame(m.build(), 10, 10), 5, 5, black));
}

TEST(DisplayList, ClipDepthMasksTheDepthsAboveItUpToItsLimit) {
    movie_builder m;
    shape_builder left;
    // The mask is the left half of the stage, 1000 x 2000 twips, and its white is never drawn
    // itself.
    left.rect(0, 0, 1000, 2000, left.add_fill(solid(white)));
    m.add(define_shape(1, left));
    m.add(square(2, red)).add(square(3, green, 600));
    place mask = put(1, 1);
    // clip_depth 2 limits the mask to depth 2. The green square at depth 3 is drawn unmasked,
    // covering pixels 65 to 95.
    mask.clip_depth = 2;
    m.add(place_object2(mask));
    m.add(place_object2(put(2, 2)));                         // masked
    m.add(place_object2(put(3, 3, translate(1300, 1300))));  // above the mask's reach
    m.frame();
    const QImage img = render_frame(m.build(), 100, 100);
    EXPECT_TRUE(pixel_near(img, 25, 50, red));    // inside the mask
    EXPECT_TRUE(pixel_near(img, 75, 20, black));  // masked away, and the mask itself unseen
    EXPECT_TRUE(pixel_near(img, 80, 80, green));
}

TEST(DisplayList, BlendModesCombineWithWhatIsBelow) {
    struct {
        std::uint8_t mode;
        const char* name;
        color below, above, result;
    } cases[] = {
        {3, "multiply", {255, 255, 0}, {0, 255, 255}, {0, 255, 0}},
        {4, "screen", red, blue, {255, 0, 255}},
        {5, "lighten", {200, 10, 0}, {10, 200, 0}, {200, 200, 0}},
        {6, "darken", {200, 10, 0}, {10, 200, 0}, {10, 10, 0}},
        {7, "difference", white, red, {0, 255, 255}},
        {8, "add", {200, 0, 100}, {100, 255, 100}, {255, 255, 200}},
        {9, "subtract", white, red, {0, 255, 255}},
        {10, "invert", red, blue, {0, 255, 255}},
        {14, "hardlight", {100, 100, 100}, {255, 0, 128}, {255, 0, 100}},
        {1, "normal", red, blue, blue},
    };
    // Worked cases: multiply gives (255,255,0) × (0,255,255) / 255 = (0,255,0). Add saturates, so
    // 200 + 100 becomes 255 in red. Invert ignores the colour above and flips red to (0,255,255).
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        movie_builder m;
        m.add(square(1, c.below)).add(square(2, c.above));
        m.add(place_object2(put(1, 1)));
        place p = put(2, 2);
        p.blend = c.mode;
        m.add(place_object2(p)).frame();
        EXPECT_TRUE(pixel_near(render_frame(m.build(), 10, 10), 5, 5, c.result, 3));
    }
}

TEST(DisplayList, StageIsStretchedToExactlyTheRequestedSize) {
    movie_builder m(100, 50);  // 2000 x 1000 twips
    m.add(square(1, red, 1000)).add(place_object2(put(1, 1))).frame();
    const bytes file = m.build();
    struct {
        int w, h;
    } sizes[] = {{20, 20}, {40, 10}, {7, 30}};
    // The sizes change the aspect ratio, so the stage is stretched unevenly rather than kept in
    // proportion.
    for (const auto& s : sizes) {
        SCOPED_TRACE(std::to_string(s.w) + " x " + std::to_string(s.h));
        const QImage img = render_frame(file, s.w, s.h);
        ASSERT_EQ(img.size(), QSize(s.w, s.h));
        // The square is the left half of the stage, top to bottom.
        for (int y = 0; y < s.h; ++y) {
            EXPECT_TRUE(pixel_near(img, 0, y, red));
            // For width 7 the square ends at 3.5 pixels, so column 7/2 - 1 = 2 is the last one
            // expected to be red.
            EXPECT_TRUE(pixel_near(img, s.w / 2 - 1, y, red));
            EXPECT_TRUE(pixel_near(img, s.w - 1, y, black));
        }
    }
}

}  // namespace
}  // namespace pixora::swf_test
