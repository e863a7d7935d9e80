/*
 * Decodes SWF bitmap tag bodies into ARGB32 premultiplied QImages. JPEG-family data is repaired by
 * clean_jpeg and decoded by Qt's image readers in decode_image_data. Lossless data is inflated to
 * exactly the size its dimensions imply and is unpacked pixel by pixel through premultiplied.
 * decode_jpeg3 joins both paths, multiplying an inflated alpha plane into a decoded JPEG. Every
 * path passes check_size, which throws swf_error.
 */
#include "sources/swf/bitmaps.h"

#include <zlib.h>

#include <QBuffer>
#include <QByteArray>
#include <QImageReader>
#include <algorithm>
#include <string>
#include <vector>

#include "sources/swf/swf_error.h"
#include "sources/swf/swf_limits.h"
#include "sources/swf/swf_reader.h"

namespace pixora {

namespace {

// w and h are checked to be positive first, so the size_t casts in the product never see negative
// values.
void check_size(int w, int h, const char* what) {
    if (w <= 0 || h <= 0 || w > swf_limits::max_bitmap_side || h > swf_limits::max_bitmap_side ||
        std::size_t(w) * std::size_t(h) > swf_limits::max_bitmap_pixels) {
        throw swf_error(std::string("SWF: ") + what + " of " + std::to_string(w) + " x " +
                        std::to_string(h) + " pixels is empty or larger than allowed");
    }
}

// Older writers put a stray EOI+SOI pair before or between the tables and
// the image; the JPEG decoder wants one clean stream.
QByteArray clean_jpeg(std::span<const std::uint8_t> data) {
    QByteArray out;
    out.reserve(static_cast<qsizetype>(data.size()));
    std::size_t i = 0;
    while (i < data.size()) {
        if (i + 3 < data.size() && data[i] == 0xff && data[i + 1] == 0xd9 && data[i + 2] == 0xff &&
            data[i + 3] == 0xd8) {
            i += 4;
            // Only a pair found before any output leaves an SOI behind; elsewhere the pair is
            // simply dropped. For example, ff d8 A ff d9 ff d8 B becomes ff d8 A B.
            if (out.isEmpty()) {
                out.append("\xff\xd8", 2);
            }
            continue;
        }
        out.append(static_cast<char>(data[i]));
        ++i;
    }
    return out;
}

QImage decode_image_data(const QByteArray& bytes, const char* what) {
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    // The header size is checked before read(), so a damaged header cannot trigger a huge
    // allocation. The decoded result is checked again because size() may be unknown.
    const QSize size = reader.size();
    if (size.isValid()) {
        check_size(size.width(), size.height(), what);
    }
    QImage img = reader.read();
    if (img.isNull()) {
        throw swf_error(std::string("SWF: ") + what + " could not be decoded (" +
                        reader.errorString().toStdString() + ")");
    }
    check_size(img.width(), img.height(), what);
    return img.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

std::vector<std::uint8_t> inflate_exact(std::span<const std::uint8_t> in, std::size_t size,
                                        const char* what) {
    std::vector<std::uint8_t> out(size);
    uLongf out_len = static_cast<uLongf>(size);
    uLong in_len = static_cast<uLong>(in.size());
    const int rc = uncompress2(out.data(), &out_len, in.data(), &in_len);
    // A Z_BUF_ERROR from uncompress2 means the buffer filled before the stream ended. Extra data
    // is therefore accepted, while a shorter result throws.
    if ((rc != Z_OK && rc != Z_BUF_ERROR) || out_len != size) {
        throw swf_error(std::string("SWF: the zlib data of ") + what +
                        " is corrupt or shorter than its image");
    }
    return out;
}

// Alpha 128 with red 200 stores red as 128.
std::uint32_t premultiplied(std::uint8_t a, std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    // Channels above alpha are invalid premultiplied data; clamp them.
    return (std::uint32_t{a} << 24) | (std::uint32_t{std::min(r, a)} << 16) |
           (std::uint32_t{std::min(g, a)} << 8) | std::min(b, a);
}

std::uint32_t premultiply(std::uint8_t a, std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    // The product is rounded: c = 200 and a = 128 give (25600 + 127) / 255 = 100.
    auto m = [a](std::uint8_t c) { return static_cast<std::uint8_t>((c * a + 127) / 255); };
    return premultiplied(a, m(r), m(g), m(b));
}

void set_pixel(QImage& img, int x, int y, std::uint32_t argb) {
    reinterpret_cast<std::uint32_t*>(img.scanLine(y))[x] = argb;
}

QImage colormapped(std::span<const std::uint8_t> z, int w, int h, std::size_t colors, int version) {
    const std::size_t entry = version == 2 ? 4 : 3;
    // Index rows are padded to 4 bytes, so width 5 gives rows of 8 bytes.
    const std::size_t row = (std::size_t(w) + 3) & ~std::size_t{3};
    const auto data = inflate_exact(z, colors * entry + row * std::size_t(h), "a lossless bitmap");
    // The table is zero-filled to 256 entries, so indices at or past `colors` give transparent
    // black.
    std::vector<std::uint32_t> table(256, 0);
    for (std::size_t i = 0; i < colors; ++i) {
        const std::uint8_t* c = &data[i * entry];
        // Version 2 entries hold alpha last; version 1 entries are made opaque.
        table[i] = version == 2 ? premultiplied(c[3], c[0], c[1], c[2])
                                : premultiplied(255, c[0], c[1], c[2]);
    }
    QImage img(w, h, QImage::Format_ARGB32_Premultiplied);
    const std::uint8_t* px = data.data() + colors * entry;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            set_pixel(img, x, y, table[px[std::size_t(y) * row + std::size_t(x)]]);
        }
    }
    return img;
}

QImage direct(std::span<const std::uint8_t> z, int w, int h, int format, int version) {
    const std::size_t bpp = format == 4 ? 2 : 4;
    // Rows are padded to 4 bytes, so width 3 at 2 bytes a pixel gives 8-byte rows.
    const std::size_t row = (std::size_t(w) * bpp + 3) & ~std::size_t{3};
    const auto data = inflate_exact(z, row * std::size_t(h), "a lossless bitmap");
    QImage img(w, h, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < h; ++y) {
        const std::uint8_t* p = data.data() + std::size_t(y) * row;
        for (int x = 0; x < w; ++x, p += bpp) {
            if (format == 4) {
                // Bits 10-14, 5-9 and 0-4 hold red, green and blue. expand repeats the top bits in
                // the low bits, so 31 becomes 255 and 16 becomes 132.
                const unsigned v = (unsigned(p[0]) << 8) | p[1];
                auto expand = [](unsigned c) { return std::uint8_t((c << 3) | (c >> 2)); };
                set_pixel(img, x, y,
                          premultiplied(255, expand((v >> 10) & 31), expand((v >> 5) & 31),
                                        expand(v & 31)));
            } else {
                // The four bytes are alpha (used only in version 2), red, green and blue. They are
                // taken as already premultiplied and are only clamped.
                set_pixel(img, x, y, premultiplied(version == 2 ? p[0] : 255, p[1], p[2], p[3]));
            }
        }
    }
    return img;
}

}  // namespace

QImage decode_define_bits(std::span<const std::uint8_t> image,
                          std::span<const std::uint8_t> tables) {
    if (tables.empty()) {
        return decode_image_data(clean_jpeg(image), "a JPEG bitmap");
    }
    // Tables without their closing EOI, then the image without its SOI.
    QByteArray t = clean_jpeg(tables);
    QByteArray i = clean_jpeg(image);
    // One stream needs a single SOI and a single EOI, so the EOI ending the tables and the SOI
    // starting the image are both cut.
    if (t.endsWith("\xff\xd9")) {
        t.chop(2);
    }
    if (i.startsWith("\xff\xd8")) {
        i.remove(0, 2);
    }
    return decode_image_data(t + i, "a JPEG bitmap");
}

QImage decode_jpeg2(std::span<const std::uint8_t> data) {
    return decode_image_data(clean_jpeg(data), "a JPEG/PNG/GIF bitmap");
}

QImage decode_jpeg3(std::span<const std::uint8_t> body, bool deblock) {
    swf_reader r(body, deblock ? "DefineBitsJPEG4" : "DefineBitsJPEG3");
    // alpha_offset is the byte length of the image data. The JPEG4 deblocking field is read and
    // skipped.
    const std::uint32_t alpha_offset = r.u32();
    if (deblock) {
        r.u16();
    }
    const auto image_data = r.bytes(alpha_offset);
    const auto alpha = r.rest();
    // Either marker counts, since JPEG data may begin with a stray EOI pair.
    const bool is_jpeg = image_data.size() >= 2 && image_data[0] == 0xff &&
                         (image_data[1] == 0xd8 || image_data[1] == 0xd9);
    QImage img = decode_jpeg2(image_data);
    if (!is_jpeg || alpha.empty()) {
        return img;  // PNG and GIF carry their own alpha
    }
    const std::size_t w = std::size_t(img.width());
    const std::size_t h = std::size_t(img.height());
    // There is one alpha byte per pixel, row by row, and each opaque decoded channel is multiplied
    // by it.
    const auto a = inflate_exact(alpha, w * h, "a JPEG alpha channel");
    for (std::size_t y = 0; y < h; ++y) {
        auto* line = reinterpret_cast<std::uint32_t*>(img.scanLine(int(y)));
        for (std::size_t x = 0; x < w; ++x) {
            const std::uint32_t c = line[x];
            line[x] = premultiply(a[y * w + x], std::uint8_t(c >> 16), std::uint8_t(c >> 8),
                                  std::uint8_t(c));
        }
    }
    return img;
}

QImage decode_lossless(std::span<const std::uint8_t> body, int version) {
    swf_reader r(body, version == 2 ? "DefineBitsLossless2" : "DefineBitsLossless");
    const std::uint8_t format = r.u8();
    const int w = r.u16();
    const int h = r.u16();
    check_size(w, h, "a lossless bitmap");
    if (format == 3) {
        // The stored byte is the colour count minus one, so 255 means 256 colours.
        const std::size_t colors = std::size_t{r.u8()} + 1;
        return colormapped(r.rest(), w, h, colors, version);
    }
    if (format == 5 || (format == 4 && version == 1)) {
        return direct(r.rest(), w, h, format, version);
    }
    throw swf_error("SWF: lossless bitmap format " + std::to_string(format) + " is not defined");
}

}  // namespace pixora
