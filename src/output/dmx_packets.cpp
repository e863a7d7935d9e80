#include "output/dmx_packets.h"

#include <algorithm>
#include <cstring>

namespace pixora {

namespace {

void put16(std::vector<std::uint8_t>& out, std::size_t at, std::uint32_t v) {
    out[at] = static_cast<std::uint8_t>(v >> 8);
    out[at + 1] = static_cast<std::uint8_t>(v);
}

void put32(std::vector<std::uint8_t>& out, std::size_t at, std::uint32_t v) {
    put16(out, at, v >> 16);
    put16(out, at + 2, v & 0xFFFF);
}

// A PDU's flags and length word: 0x7 in the top nibble, then the length of
// the PDU from this word to the end of the packet.
void put_pdu_length(std::vector<std::uint8_t>& out, std::size_t at) {
    put16(out, at, 0x7000 | static_cast<std::uint32_t>(out.size() - at));
}

}  // namespace

void build_e131(std::vector<std::uint8_t>& out, const e131_fields& f,
                std::span<const std::uint8_t> data) {
    const std::size_t slots = std::min<std::size_t>(data.size(), 512);
    out.assign(kE131HeaderBytes + slots, 0);
    // Root layer.
    put16(out, 0, 0x0010);  // preamble size
    static constexpr char kAcnId[12] = {'A', 'S', 'C', '-', 'E', '1', '.', '1', '7', 0, 0, 0};
    std::memcpy(out.data() + 4, kAcnId, sizeof kAcnId);
    put_pdu_length(out, 16);
    put32(out, 18, 0x00000004);  // VECTOR_ROOT_E131_DATA
    std::copy(f.cid.begin(), f.cid.end(), out.begin() + 22);
    // Framing layer.
    put_pdu_length(out, 38);
    put32(out, 40, 0x00000002);  // VECTOR_E131_DATA_PACKET
    std::copy_n(f.source_name.begin(), std::min<std::size_t>(f.source_name.size(), 63),
                out.begin() + 44);
    out[108] = f.priority;
    put16(out, 109, 0);  // no synchronization universe
    out[111] = f.sequence;
    out[112] = f.stream_terminated ? 0x40 : 0x00;
    put16(out, 113, f.universe);
    // DMP layer.
    put_pdu_length(out, 115);
    out[117] = 0x02;  // VECTOR_DMP_SET_PROPERTY
    out[118] = 0xA1;  // address and data type
    put16(out, 119, 0);
    put16(out, 121, 1);
    put16(out, 123, static_cast<std::uint32_t>(slots + 1));
    out[125] = 0;  // DMX512 start code
    std::copy_n(data.begin(), slots, out.begin() + kE131HeaderBytes);
}

void build_artdmx(std::vector<std::uint8_t>& out, std::uint8_t sequence, std::uint16_t universe,
                  std::span<const std::uint8_t> data) {
    const std::size_t channels = std::min<std::size_t>(data.size(), 512);
    const std::size_t length = std::max<std::size_t>(2, (channels + 1) / 2 * 2);
    out.assign(kArtDmxHeaderBytes + length, 0);
    static constexpr char kId[8] = {'A', 'r', 't', '-', 'N', 'e', 't', 0};
    std::memcpy(out.data(), kId, sizeof kId);
    out[8] = 0x00;  // OpDmx 0x5000, low byte first
    out[9] = 0x50;
    put16(out, 10, 14);  // protocol version, high byte first
    out[12] = sequence;
    out[13] = 0;                                                  // physical port
    out[14] = static_cast<std::uint8_t>(universe & 0xFF);         // SubUni
    out[15] = static_cast<std::uint8_t>((universe >> 8) & 0x7F);  // Net
    put16(out, 16, static_cast<std::uint32_t>(length));
    std::copy_n(data.begin(), channels, out.begin() + kArtDmxHeaderBytes);
}

std::uint32_t e131_multicast_group(std::uint16_t universe) {
    return (239u << 24) | (255u << 16) | universe;
}

}  // namespace pixora
