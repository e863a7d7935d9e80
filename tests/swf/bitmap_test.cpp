// Bitmap tags decoded and drawn through bitmap fills: the lossless formats
// with their row padding and alpha, JPEG/PNG data, JPEG with a separate
// alpha plane, shared JPEG tables, and clipped versus repeating fills.
#include <gtest/gtest.h>

#include <QBuffer>

#include "swf/swf_test_util.h"

namespace pixora::swf_test {
namespace {

// A 2000-twip square filled with bitmap 7 drawn `scale` twips per pixel.
bytes bitmap_movie(const bytes& bitmap_tag, double scale, std::uint8_t fill_type = 0x43,
                   std::optional<cxform> cx = {}) {
    // The bitmap tag comes before the shape whose fill names bitmap 7. The fill matrix makes one
    // bitmap pixel `scale` twips wide, so a 2 x 2 bitmap at 1000 covers the whole 2000-twip
    // square.
    movie_builder m;
    m.add(bitmap_tag);
    shape_builder s;
    s.rect(0, 0, 2000, 2000,
           s.add_fill(bitmap_fill(7, scale_translate(scale, scale, 0, 0), fill_type)));
    m.add(define_shape(1, s));
    place p;
    p.character = 1;
    p.matrix = mat{};
    p.cx = cx;
    m.add(place_object2(p)).frame();
    return m.build();
}

// Samples the centre of each quadrant of a 100 x 100 render, and `tol` is the slack handed to
// pixel_near.
void expect_quadrants(const QImage& img, color tl, color tr, color bl, color br, int tol = 3) {
    EXPECT_TRUE(pixel_near(img, 25, 25, tl, tol));
    EXPECT_TRUE(pixel_near(img, 75, 25, tr, tol));
    EXPECT_TRUE(pixel_near(img, 25, 75, bl, tol));
    EXPECT_TRUE(pixel_near(img, 75, 75, br, tol));
}

TEST(Bitmap, LosslessFormatsAllDecodeTheSamePicture) {
    // Red, green / blue, white in every format; rows padded to 4 bytes.
    struct {
        const char* name;
        int version;
        std::uint8_t format;
        bytes raw;
        std::optional<std::uint8_t> table;
    } cases[] = {
        {"24-bit", 1, 5, {0, 255, 0, 0, 0, 0, 255, 0, 0, 0, 0, 255, 0, 255, 255, 255}, {}},
        {"15-bit", 1, 4, {0x7c, 0x00, 0x03, 0xe0, 0x00, 0x1f, 0x7f, 0xff}, {}},
        {"colour map",
         1,
         3,
         {255, 0, 0, 0, 255, 0, 0, 0, 255, 255, 255, 255, 0, 1, 0, 0, 2, 3, 0, 0},
         3},
        {"32-bit ARGB",
         2,
         5,
         {255, 255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255},
         {}},
        {"RGBA colour map",
         2,
         3,
         {255, 0,   0,   255, 0, 255, 0, 255, 0, 0, 255, 255,
          255, 255, 255, 255, 0, 1,   0, 0,   2, 3, 0,   0},
         3},
    };
    // Each case encodes the same 2 x 2 picture. The 24-bit rows hold 2 pixels of 4 bytes each (a
    // zero byte, then red, green, blue), which is already 8 bytes. The colour-map cases store four
    // 3- or 4-byte table entries, then index rows 0,1 and 2,3, each padded with two zero bytes.
    // Version 2 adds alpha 255 before the colour (ARGB) or after it (RGBA map).
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const bytes file =
            bitmap_movie(define_lossless(7, c.version, c.format, 2, 2, c.raw, c.table), 1000);
        expect_quadrants(render_frame(file, 100, 100), red, green, blue, white);
    }
}

TEST(Bitmap, ColourMapRowsArePaddedToFourBytes) {
    // 3 x 2 pixels: each row holds 3 indices and one padding byte.
    const bytes raw = {255, 0, 0, 0, 255, 0, 0, 0, 255, 0, 1, 2, 9, 2, 1, 0, 9};
    // At 2000/3 twips per pixel, the 3 columns become 30-pixel bands of the 90-pixel render and
    // the 2 rows become 45-pixel bands.
    const bytes file = bitmap_movie(define_lossless(7, 1, 3, 3, 2, raw, 2), 2000.0 / 3);
    const QImage img = render_frame(file, 90, 90);
    EXPECT_TRUE(pixel_near(img, 15, 20, red));
    EXPECT_TRUE(pixel_near(img, 45, 20, green));
    EXPECT_TRUE(pixel_near(img, 75, 20, blue));
    // Row 1 starts with index 2, so it is blue at the left and red at the right.
    EXPECT_TRUE(pixel_near(img, 15, 70, blue));
    EXPECT_TRUE(pixel_near(img, 75, 70, red));
}

TEST(Bitmap, LosslessAlphaLetsTheBackgroundThrough) {
    // ARGB pixels: opaque red, fully transparent (so the black background shows), alpha 128 with
    // blue 128, then opaque white.
    const bytes raw = {255, 255, 0, 0, 0, 0, 0, 0, 128, 0, 0, 128, 255, 255, 255, 255};
    const bytes file = bitmap_movie(define_lossless(7, 2, 5, 2, 2, raw), 1000);
    // Expecting blue 128 rather than about 64 means the stored colour is taken as already
    // multiplied by its alpha.
    expect_quadrants(render_frame(file, 100, 100), red, black, {0, 0, 128}, white);
}

TEST(Bitmap, ClippedFillsExtendTheEdgeWhileRepeatingFillsTile) {
    const bytes raw = {0, 255, 0, 0, 0, 0, 0, 255};  // red, blue; 250 twips a pixel
    struct {
        std::uint8_t type;
        color at_80;
    } cases[] = {{0x43, blue}, {0x42, red}, {0x41, blue}, {0x40, red}};
    // The bitmap spans 25 render pixels (500 twips). At pixel 80, an edge-extending fill shows its
    // last pixel, blue, while a tiling fill is 80 - 75 = 5 pixels into its fourth tile, which is
    // red.
    for (const auto& c : cases) {
        SCOPED_TRACE("fill type " + std::to_string(c.type));
        const QImage img =
            render_frame(bitmap_movie(define_lossless(7, 1, 5, 2, 1, raw), 250, c.type), 100, 100);
        EXPECT_TRUE(pixel_near(img, 80, 5, c.at_80, 40));
        // Row 50 lies below the one-row bitmap (12.5 pixels tall) but inside its first column, so
        // both kinds of fill give red here.
        EXPECT_TRUE(pixel_near(img, 5, 50, red, 40));
    }
}

TEST(Bitmap, ColourTransformAppliesToBitmapFills) {
    const bytes raw = {0, 255, 0, 0};
    cxform cx;
    // With rm set to 0 and ga to 255, the red pixel must come out green, which shows the transform
    // reaches the bitmap's colours.
    cx.rm = 0;
    cx.ga = 255;
    const QImage img =
        render_frame(bitmap_movie(define_lossless(7, 1, 5, 1, 1, raw), 2000, 0x43, cx), 10, 10);
    EXPECT_TRUE(pixel_near(img, 5, 5, green));
}

// 16 x 16 pixels in four solid 8 x 8 blocks, so JPEG keeps the colours.
QImage four_blocks() {
    QImage img(16, 16, QImage::Format_RGB32);
    img.fill(Qt::black);
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x) {
            const QColor c = y < 8 ? (x < 8 ? Qt::red : Qt::green) : (x < 8 ? Qt::blue : Qt::white);
            img.setPixelColor(x, y, c);
        }
    }
    return img;
}

bytes encoded(const QImage& img, const char* format) {
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    // Quality 100 keeps JPEG loss small. A failed save is reported, but the test goes on with
    // whatever was written.
    EXPECT_TRUE(img.save(&buffer, format, 100));
    return bytes(data.begin(), data.end());
}

TEST(Bitmap, Jpeg2CarriesJpegOrPngData) {
    for (const char* format : {"PNG", "JPG"}) {
        SCOPED_TRACE(format);
        // At 125 twips per pixel, the 16-pixel image stretches over the 2000-twip square;
        // tolerance 12 absorbs JPEG loss.
        const bytes file = bitmap_movie(define_bits_jpeg2(7, encoded(four_blocks(), format)), 125);
        expect_quadrants(render_frame(file, 100, 100), red, green, blue, white, 12);
    }
}

TEST(Bitmap, Jpeg3AddsASeparateAlphaPlane) {
    // One alpha byte per pixel in row order, all opaque at first. The loop clears columns 8 to 15,
    // the green and white blocks, so the black background shows there.
    bytes alpha(256, 255);
    for (int y = 0; y < 16; ++y) {
        for (int x = 8; x < 16; ++x) {
            alpha[static_cast<std::size_t>(y * 16 + x)] = 0;
        }
    }
    const bytes file =
        bitmap_movie(define_bits_jpeg3(7, encoded(four_blocks(), "JPG"), alpha), 125);
    expect_quadrants(render_frame(file, 100, 100), red, black, blue, black, 12);
}

// Splits a JPEG into its tables (quantisation and Huffman segments) and
// the rest, as DefineBits and JPEGTables store them.
std::pair<bytes, bytes> split_tables(const bytes& jpeg) {
    bytes tables = {0xff, 0xd8};
    bytes image = {0xff, 0xd8};
    std::size_t i = 2;
    // Walks marker segments up to the start-of-scan marker 0xda. Each length field counts its own
    // two bytes, so a segment spans 2 + len bytes: len 67 at i = 2 copies 69 bytes and moves i to
    // 71.
    while (i + 4 <= jpeg.size() && jpeg[i] == 0xff && jpeg[i + 1] != 0xda) {
        const std::size_t len = (std::size_t(jpeg[i + 2]) << 8) | jpeg[i + 3];
        // Quantisation (0xdb) and Huffman (0xc4) segments go to the tables, and every other
        // segment stays with the image.
        bytes& to = (jpeg[i + 1] == 0xdb || jpeg[i + 1] == 0xc4) ? tables : image;
        to.insert(to.end(), jpeg.begin() + static_cast<std::ptrdiff_t>(i),
                  jpeg.begin() + static_cast<std::ptrdiff_t>(i + 2 + len));
        i += 2 + len;
    }
    // Everything from the scan onward stays with the image, including the entropy-coded data and
    // the end marker.
    image.insert(image.end(), jpeg.begin() + static_cast<std::ptrdiff_t>(i), jpeg.end());
    // The tables block is closed with its own end-of-image marker.
    tables.push_back(0xff);
    tables.push_back(0xd9);
    return {tables, image};
}

TEST(Bitmap, DefineBitsUsesTheSharedJpegTables) {
    const auto [tables, image] = split_tables(encoded(four_blocks(), "JPG"));
    movie_builder m;
    // The image alone carries no quantisation or Huffman tables. The quadrant colours come out
    // right only if the decoder takes them from the JPEGTables tag.
    m.add(jpeg_tables(tables)).add(define_bits(7, image));
    shape_builder s;
    s.rect(0, 0, 2000, 2000, s.add_fill(bitmap_fill(7, scale_translate(125, 125, 0, 0), 0x43)));
    m.add(define_shape(1, s));
    place p;
    p.character = 1;
    p.matrix = mat{};
    m.add(place_object2(p)).frame();
    expect_quadrants(render_frame(m.build(), 100, 100), red, green, blue, white, 12);
}

}  // namespace
}  // namespace pixora::swf_test
