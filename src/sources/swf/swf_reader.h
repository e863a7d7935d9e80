// Bounds-checked reading of SWF data: little-endian integers, fixed-point
// numbers, strings, and the MSB-first bit fields that SWF packs its records
// into. Every read past the end throws swf_error instead of touching memory
// it does not own.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace pixora {

class swf_reader {
  public:
    // `what` names the structure being read, for error messages.
    explicit swf_reader(std::span<const std::uint8_t> data, std::string what = "SWF data");

    std::size_t pos() const { return pos_; }
    std::size_t size() const { return data_.size(); }
    std::size_t remaining() const { return data_.size() - pos_; }
    bool at_end() const { return pos_ >= data_.size(); }
    const std::string& what() const { return what_; }

    void seek(std::size_t pos);
    void skip(std::size_t n);

    std::uint8_t u8();
    std::uint16_t u16();
    std::uint32_t u32();
    std::int16_t s16();
    float f32();
    double fixed();   // 16.16
    double fixed8();  // 8.8
    std::span<const std::uint8_t> bytes(std::size_t n);
    std::span<const std::uint8_t> rest();
    std::string string();  // NUL-terminated

    // Bit fields. A byte-aligned read after bit reads skips the rest of the
    // partly read byte, as the format requires.
    std::uint32_t ub(unsigned bits);
    std::int32_t sb(unsigned bits);
    double fb(unsigned bits);  // 16.16 fixed point in `bits` bits
    bool flag() { return ub(1) != 0; }
    void align();

    [[noreturn]] void fail(const std::string& message) const;

  private:
    void need(std::size_t n) const;

    std::span<const std::uint8_t> data_;
    std::size_t pos_ = 0;
    unsigned bit_pos_ = 0;  // bits already used of data_[pos_]; 0 = aligned
    std::string what_;
};

}  // namespace pixora
