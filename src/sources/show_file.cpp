/*
 * Parses show-file headers and decodes single pictures, either from an open file or from bytes in
 * memory. Both constructors run parse_show_header, so every built show_file holds a header already
 * checked against the file's size and the picture limits. picture(k) finds the picture's bytes
 * through read_stored, which uses the file handle when one is open and the byte vector otherwise.
 * decode_show_picture then turns those bytes into an opaque RGB32 image.
 */
#include "sources/show_file.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "sources/source_error.h"
#include "sources/source_messages.h"

namespace pixora {

namespace {

// Big-endian: the bytes 0x01 0x2C give 256 + 44 = 300.
int be16(std::span<const std::uint8_t> b, std::size_t at) {
    return (int(b[at]) << 8) | int(b[at + 1]);
}

void check_picture_size(const show_header& h, const std::string& name) {
    if (h.rows == 0 || h.cols == 0) {
        throw source_error(fill_all(source_text::show_empty_pictures,
                                    {name, std::to_string(h.cols), std::to_string(h.rows)}));
    }
    // The product is taken in 64 bits, so 4096 x 4096 passes the side test but still exceeds
    // kMaxShowPixels (4194304).
    if (h.rows > kMaxShowSide || h.cols > kMaxShowSide ||
        std::int64_t(h.rows) * h.cols > kMaxShowPixels) {
        throw source_error(
            fill_all(source_text::show_too_large,
                     {name, std::to_string(h.cols), std::to_string(h.rows),
                      std::to_string(kMaxShowSide), std::to_string(kMaxShowPixels)}));
    }
}

}  // namespace

show_header parse_show_header(std::span<const std::uint8_t> head, std::uint64_t file_size,
                              const std::string& name) {
    // The span can be shorter than the file when read_at returned fewer bytes, so both lengths are
    // checked.
    if (file_size < kShowHeaderBytes || head.size() < kShowHeaderBytes) {
        throw source_error(
            fill_all(source_text::show_too_short, {name, std::to_string(file_size)}));
    }
    const show_header h{be16(head, 2), be16(head, 4), be16(head, 6)};
    if (h.pictures == 0) {
        throw source_error(fill_all(source_text::show_no_pictures, {name}));
    }
    check_picture_size(h, name);
    // This cannot wrap, because file_size was checked above. Trailing bytes are accepted. For
    // example, 2 pictures of 10 x 8 need 480 bytes, so a 490-byte file (476 bytes held) throws.
    const std::uint64_t held = file_size - kShowHeaderBytes;
    if (held < h.data_bytes()) {
        throw source_error(fill_all(
            source_text::show_cut_short,
            {name, std::to_string(h.pictures), std::to_string(h.cols), std::to_string(h.rows),
             std::to_string(h.data_bytes()), std::to_string(held)}));
    }
    return h;
}

QImage decode_show_picture(std::span<const std::uint8_t> stored, int rows, int cols) {
    if (stored.size() < std::size_t(rows) * std::size_t(cols) * 3) {
        throw source_error("A show picture of " + std::to_string(cols) + " x " +
                           std::to_string(rows) + " pixels needs " +
                           std::to_string(std::size_t(rows) * std::size_t(cols) * 3) +
                           " bytes, got " + std::to_string(stored.size()));
    }
    QImage picture(cols, rows, QImage::Format_RGB32);
    // The uint8_t cast wraps, so 100 becomes 200 and 130 becomes 4.
    const auto doubled = [](std::uint8_t b) { return int(std::uint8_t(b * 2)); };
    const std::uint8_t* px = stored.data();
    for (int y = 0; y < rows; ++y) {
        QRgb* row = reinterpret_cast<QRgb*>(picture.scanLine(y));
        for (int x = 0; x < cols; ++x, px += 3) {
            row[x] = qRgb(doubled(px[0]), doubled(px[1]), doubled(px[2]));
        }
    }
    return picture;
}

show_file::show_file(const std::filesystem::path& file)
    : file_(std::in_place, file, file_handle::mode::read), name_(file.string()) {
    // Only the `got` bytes actually read are passed on, so a short file fails the length check.
    std::array<std::uint8_t, kShowHeaderBytes> head{};
    const std::size_t got = file_->read_at(0, head);
    header_ = parse_show_header(std::span(head.data(), got), file_->size(), name_);
}

show_file::show_file(std::vector<std::uint8_t> bytes, std::string name)
    : bytes_(std::move(bytes)), name_(std::move(name)) {
    header_ = parse_show_header(bytes_, bytes_.size(), name_);
}

void show_file::read_stored(int k, std::span<std::uint8_t> out) const {
    // Picture k starts at 14 + (k - 1) * R*C*3, so picture 3 of 10 x 8 pictures starts at byte
    // 494.
    const std::uint64_t offset = kShowHeaderBytes + std::uint64_t(k - 1) * header_.picture_bytes();
    if (!file_) {
        std::memcpy(out.data(), bytes_.data() + offset, out.size());
        return;
    }
    // A short read here means the file shrank after its size was checked.
    if (file_->read_at(offset, out) != out.size()) {
        throw source_error(fill_all(source_text::show_shrank, {name_, std::to_string(k)}));
    }
}

QImage show_file::picture(int k) const {
    // An out-of-range number gives a black picture instead of throwing.
    if (k < 1 || k > header_.pictures) {
        QImage black(header_.cols, header_.rows, QImage::Format_RGB32);
        black.fill(Qt::black);
        return black;
    }
    std::vector<std::uint8_t> stored(header_.picture_bytes());
    read_stored(k, stored);
    return decode_show_picture(stored, header_.rows, header_.cols);
}

}  // namespace pixora
