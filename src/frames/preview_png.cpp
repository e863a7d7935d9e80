/*
 * Builds a minimal PNG in memory: the signature, an IHDR for 8-bit truecolour, one IDAT holding
 * every scanline deflated in a single zlib call, and an empty IEND. Each ARGB pixel is flattened
 * onto black by scaling its colour by its alpha, so the file has no alpha channel. write_png_file
 * encodes completely before it touches the disk. It then writes a .part sibling, syncs, closes and
 * renames it, and removes the sibling if any of those steps fails.
 */
#include "frames/preview_png.h"

#include <zlib.h>

#include <algorithm>
#include <array>
#include <string>
#include <system_error>

#include "frames/file_handle.h"
#include "frames/frame_error.h"

namespace pixora {

namespace {

constexpr std::array<std::uint8_t, 8> kSignature = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

void put_u32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) {
        out.push_back(static_cast<std::uint8_t>(v >> shift));
    }
}

void put_chunk(std::vector<std::uint8_t>& out, const char* type,
               const std::vector<std::uint8_t>& data) {
    put_u32(out, static_cast<std::uint32_t>(data.size()));
    // The CRC covers the type and the data but not the length, so it starts after the four length
    // bytes.
    const std::size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    uLong crc = crc32(0L, Z_NULL, 0);
    crc = crc32(crc, out.data() + start, static_cast<uInt>(out.size() - start));
    put_u32(out, static_cast<std::uint32_t>(crc));
}

std::uint8_t over_black(std::uint8_t v, std::uint8_t alpha) {
    // Rounds to nearest: v 200 at alpha 128 gives (25600 + 127) / 255 = 100; alpha 255 returns v
    // unchanged and alpha 0 gives 0.
    return static_cast<std::uint8_t>((unsigned{v} * alpha + 127) / 255);
}

// Scanlines with filter type 0 (none), three bytes a pixel.
std::vector<std::uint8_t> scanlines(const bitmap_view& bmp) {
    std::vector<std::uint8_t> raw;
    raw.reserve(static_cast<std::size_t>(bmp.height()) * (1 + 3 * std::size_t(bmp.width())));
    for (int y = 0; y < bmp.height(); ++y) {
        raw.push_back(0);
        for (int x = 0; x < bmp.width(); ++x) {
            const argb p = bmp.get(x, y);
            const std::uint8_t a = argb_alpha(p);
            raw.push_back(over_black(argb_red(p), a));
            raw.push_back(over_black(argb_green(p), a));
            raw.push_back(over_black(argb_blue(p), a));
        }
    }
    return raw;
}

std::vector<std::uint8_t> deflate_all(const std::vector<std::uint8_t>& raw) {
    // compressBound is zlib's worst-case output size, so compress2 always has room, and the vector
    // is cut to the size it reports back.
    uLongf size = compressBound(static_cast<uLong>(raw.size()));
    std::vector<std::uint8_t> out(size);
    if (compress2(out.data(), &size, raw.data(), static_cast<uLong>(raw.size()),
                  Z_DEFAULT_COMPRESSION) != Z_OK) {
        throw frame_error("Cannot compress a picture of " + std::to_string(raw.size()) + " bytes");
    }
    out.resize(size);
    return out;
}

}  // namespace

std::vector<std::uint8_t> encode_png(const bitmap_view& bmp) {
    // Width is clamped at zero before the widening multiply, and the pixel limit bounds the
    // scanline buffer built below.
    const std::uint64_t pixels = std::uint64_t(std::max(bmp.width(), 0)) * bmp.height();
    if (bmp.empty() || pixels > kMaxPngPixels) {
        throw frame_error("A picture of " + std::to_string(bmp.width()) + " x " +
                          std::to_string(bmp.height()) + " pixels cannot be saved as PNG");
    }
    std::vector<std::uint8_t> header;
    put_u32(header, static_cast<std::uint32_t>(bmp.width()));
    put_u32(header, static_cast<std::uint32_t>(bmp.height()));
    header.insert(header.end(), {8, 2, 0, 0, 0});  // 8-bit RGB, deflate, no interlace
    std::vector<std::uint8_t> png(kSignature.begin(), kSignature.end());
    put_chunk(png, "IHDR", header);
    put_chunk(png, "IDAT", deflate_all(scanlines(bmp)));
    put_chunk(png, "IEND", {});
    return png;
}

void write_png_file(const std::filesystem::path& file, const bitmap_view& bmp) {
    const std::vector<std::uint8_t> png = encode_png(bmp);
    // Appending .part keeps the temporary in the target's directory, so the rename stays within
    // one filesystem.
    std::filesystem::path part = file;
    part += ".part";
    try {
        file_handle out(part, file_handle::mode::replace);
        out.write_at(0, png);
        out.sync();
        out.close();
        std::filesystem::rename(part, file);
    } catch (const std::filesystem::filesystem_error& e) {
        std::error_code ec;
        std::filesystem::remove(part, ec);
        throw frame_error("Cannot write \"" + file.string() + "\": " + e.code().message());
    } catch (...) {
        std::error_code ec;
        std::filesystem::remove(part, ec);
        throw;
    }
}

}  // namespace pixora
