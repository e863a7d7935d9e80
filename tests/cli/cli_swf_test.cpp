// `render-swf`: the picture's size and background, and a damaged movie that
// is drawn with a note on what was skipped.
#include <gtest/gtest.h>

#include <QImage>
#include <fstream>
#include <optional>

#include "support/run_process.h"
#include "support/temp_dir.h"
#include "swf/swf_writer.h"

namespace pixora {
namespace {

using namespace swf_test;

// A red square over the left half of a 30 x 10 pixel stage.
void add_half_red(movie_builder& m) {
    shape_builder s;
    // 300 by 200 twips is 15 by 10 pixels at 20 twips to the pixel, the left half of the 30 x 10
    // stage.
    s.rect(0, 0, 300, 200, s.add_fill(solid({255, 0, 0})));
    m.add(define_shape(1, s, 3, 300, 200));
    place p;
    p.character = 1;
    p.matrix = mat{};
    // Placed with an identity matrix and the frame ended, the shape shows in frame 0, the frame
    // the tests render.
    m.add(place_object2(p)).frame();
}

// With no background given, the movie has no SetBackgroundColor tag, and the "movie" case for
// plain.swf needs exactly that.
bytes half_red_movie(std::optional<color> background) {
    movie_builder m(30, 10);
    if (background) {
        m.add(set_background(*background));
    }
    add_half_red(m);
    return m.build();
}

std::filesystem::path write(const std::filesystem::path& file, const bytes& data) {
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(data.data()), std::streamsize(data.size()));
    return file;
}

TEST(CliRenderSwf, DrawsTheStageSizeOverTheBackgroundAsked) {
    test::temp_dir dir;
    const auto blue_bg = write(dir / "blue.swf", half_red_movie(color{0, 0, 255}));
    const auto no_bg = write(dir / "plain.swf", half_red_movie(std::nullopt));
    // Each case gives the options added, the image size and the colour expected near the lower
    // right, which the square leaves bare: black without --background, the movie's own colour or
    // white for "movie", and a hex colour with or without '#', 102030 giving 16, 32, 48.
    struct {
        std::filesystem::path movie;
        const char* extra;
        QSize size;
        QRgb right_half;
    } cases[] = {
        {blue_bg, "", {30, 10}, qRgb(0, 0, 0)},  // black, as the capture draws it
        {blue_bg, " --background movie", {30, 10}, qRgb(0, 0, 255)},
        {no_bg, " --background movie", {30, 10}, qRgb(255, 255, 255)},
        {blue_bg, " --background 00ff80", {30, 10}, qRgb(0, 255, 128)},
        {blue_bg, " --background '#102030' --size 60,4", {60, 4}, qRgb(16, 32, 48)},
    };
    const auto png = dir / "out.png";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.movie.filename().string() + c.extra);
        // Removing the old PNG first means a run that writes nothing cannot pass on the previous
        // case's image.
        std::filesystem::remove(png);
        const auto r = test::run_process(std::string(PIXORA_CLI) + " render-swf " +
                                         test::quoted(c.movie.string()) + " --frame 0 --out " +
                                         test::quoted(png.string()) + c.extra);
        ASSERT_EQ(r.status, 0) << r.out;
        const QImage img(QString::fromStdString(png.string()));
        ASSERT_EQ(img.size(), c.size);
        EXPECT_EQ(img.pixel(1, 1), qRgb(255, 0, 0));
        // (width - 2, height - 2) lies in the bare right half at every size asked, 58, 2 for the
        // 60 x 4 case.
        EXPECT_EQ(img.pixel(img.width() - 2, img.height() - 2), c.right_half);
    }
    const auto r = test::run_process(std::string(PIXORA_CLI) + " render-swf " +
                                     test::quoted(blue_bg.string()) + " --frame 0 --out " +
                                     test::quoted(png.string()) + " --background blue");
    // A colour name is not accepted: status 2, with the message naming the option.
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.out.find("--background"), std::string::npos) << r.out;
}

TEST(CliRenderSwf, ADamagedMovieIsDrawnAndWhatWasSkippedIsNamed) {
    test::temp_dir dir;
    movie_builder m(30, 10);
    m.add(tag(2, {0x05, 0x00}));  // a DefineShape cut off after its id
    add_half_red(m);
    const auto movie = write(dir / "damaged.swf", m.build());
    const auto png = dir / "out.png";
    const auto r =
        test::run_process(std::string(PIXORA_CLI) + " render-swf " + test::quoted(movie.string()) +
                          " --frame 0 --out " + test::quoted(png.string()));
    ASSERT_EQ(r.status, 0) << r.out;
    EXPECT_NE(r.out.find("DefineShape (tag 2) skipped"), std::string::npos) << r.out;
    // The shape defined after the damaged tag is still drawn red, so skipping that tag does not
    // stop the rest of the movie from being read.
    EXPECT_EQ(QImage(QString::fromStdString(png.string())).pixel(1, 1), qRgb(255, 0, 0));
}

}  // namespace
}  // namespace pixora
