/*
 * A cursor over a byte span with a byte position and a bit offset in the current byte. Byte-level
 * reads first align, dropping any partly read byte, then call need, which throws before data
 * outside the span is read; bit reads take bits from the high end of each byte. Every failure goes
 * through fail, which adds the structure name and byte position to the swf_error. pos_ never
 * exceeds the span's size, since seek and need check against it and align only steps past a byte a
 * bit read has already checked.
 */
#include "sources/swf/swf_reader.h"

#include <bit>
#include <cstring>

#include "sources/swf/swf_error.h"
#include "sources/swf/swf_limits.h"

namespace pixora {

swf_reader::swf_reader(std::span<const std::uint8_t> data, std::string what)
    : data_(data), what_(std::move(what)) {}

void swf_reader::fail(const std::string& message) const {
    throw swf_error("SWF: " + what_ + " at byte " + std::to_string(pos_) + ": " + message);
}

void swf_reader::need(std::size_t n) const {
    // Comparing with the bytes left, not pos_ + n, keeps a huge n from overflowing.
    if (n > data_.size() - pos_) {
        fail("needs " + std::to_string(n) + " more bytes but only " +
             std::to_string(data_.size() - pos_) + " are left (truncated or corrupt)");
    }
}

// pos equal to the size is allowed and puts the reader at its end; any pending bit offset is
// dropped.
void swf_reader::seek(std::size_t pos) {
    if (pos > data_.size()) {
        fail("offset " + std::to_string(pos) + " lies outside the " + std::to_string(data_.size()) +
             " bytes of the record");
    }
    pos_ = pos;
    bit_pos_ = 0;
}

void swf_reader::skip(std::size_t n) {
    align();
    need(n);
    pos_ += n;
}

std::uint8_t swf_reader::u8() {
    align();
    need(1);
    return data_[pos_++];
}

std::uint16_t swf_reader::u16() {
    align();
    need(2);
    // Little-endian: bytes 0x34 0x12 give 0x1234.
    const auto v = static_cast<std::uint16_t>(data_[pos_] | (data_[pos_ + 1] << 8));
    pos_ += 2;
    return v;
}

std::uint32_t swf_reader::u32() {
    align();
    need(4);
    std::uint32_t v = 0;
    // Bytes are folded in from the highest address down, so the last byte ends up most
    // significant.
    for (int i = 3; i >= 0; --i) {
        v = (v << 8) | data_[pos_ + static_cast<std::size_t>(i)];
    }
    pos_ += 4;
    return v;
}

std::int16_t swf_reader::s16() {
    return static_cast<std::int16_t>(u16());
}

float swf_reader::f32() {
    return std::bit_cast<float>(u32());
}

// Signed 16.16: 0x00018000 gives 1.5.
double swf_reader::fixed() {
    return static_cast<std::int32_t>(u32()) / 65536.0;
}

// Signed 8.8: 0x0180 gives 1.5.
double swf_reader::fixed8() {
    return s16() / 256.0;
}

std::span<const std::uint8_t> swf_reader::bytes(std::size_t n) {
    align();
    need(n);
    auto s = data_.subspan(pos_, n);
    pos_ += n;
    return s;
}

std::span<const std::uint8_t> swf_reader::rest() {
    align();
    return bytes(remaining());
}

std::string swf_reader::string() {
    align();
    // The NUL is searched for only within the bytes left and the string limit; the message tells
    // which bound was hit. The position then moves past the terminator.
    const std::size_t limit = std::min(remaining(), swf_limits::max_string_bytes);
    const auto* begin = data_.data() + pos_;
    const void* nul = std::memchr(begin, 0, limit);
    if (nul == nullptr) {
        fail(limit == remaining() ? "string runs past the end (missing terminator)"
                                  : "string is longer than the limit");
    }
    const auto len = static_cast<std::size_t>(static_cast<const std::uint8_t*>(nul) - begin);
    std::string s(reinterpret_cast<const char*>(begin), len);
    pos_ += len + 1;
    return s;
}

// Each pass takes as many bits as the current byte has left, high bits first. Example: with 3 bits
// used and 7 wanted, the low 5 bits of this byte are taken, then the top 2 of the next. A count of
// 0 reads nothing and returns 0.
std::uint32_t swf_reader::ub(unsigned bits) {
    if (bits > 32) {
        fail("bit field of " + std::to_string(bits) + " bits");
    }
    std::uint32_t v = 0;
    while (bits > 0) {
        need(1);
        const unsigned avail = 8 - bit_pos_;
        const unsigned take = bits < avail ? bits : avail;
        const unsigned shift = avail - take;
        const unsigned chunk = (data_[pos_] >> shift) & ((1u << take) - 1u);
        v = (v << take) | chunk;
        bits -= take;
        bit_pos_ += take;
        if (bit_pos_ == 8) {
            bit_pos_ = 0;
            ++pos_;
        }
    }
    return v;
}

std::int32_t swf_reader::sb(unsigned bits) {
    if (bits == 0) {
        return 0;
    }
    const std::uint32_t v = ub(bits);
    // Sign extension of an n-bit field: with 5 bits, 0b10110 (22) has its top bit set and becomes
    // -10.
    if (bits < 32 && (v & (1u << (bits - 1))) != 0) {
        return static_cast<std::int32_t>(v | ~((1u << bits) - 1u));
    }
    return static_cast<std::int32_t>(v);
}

// Signed n-bit value read as 16.16: a field holding 65536 gives 1.0.
double swf_reader::fb(unsigned bits) {
    return sb(bits) / 65536.0;
}

void swf_reader::align() {
    if (bit_pos_ != 0) {
        bit_pos_ = 0;
        ++pos_;
    }
}

}  // namespace pixora
