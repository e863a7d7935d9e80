// The two DMX-over-IP packets live output sends: the E1.31 (sACN) data
// packet of ANSI E1.31 and Art-Net's ArtDmx. Both carry one universe.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace pixora {

inline constexpr std::uint16_t kE131Port = 5568;
inline constexpr std::uint16_t kArtNetPort = 6454;
inline constexpr std::size_t kE131HeaderBytes = 126;  // the property values start here
inline constexpr std::size_t kArtDmxHeaderBytes = 18;

struct e131_fields {
    std::array<std::uint8_t, 16> cid{};  // the sender's component identifier
    std::string_view source_name;        // up to 63 bytes are sent
    std::uint8_t priority = 100;
    std::uint8_t sequence = 0;
    bool stream_terminated = false;
    std::uint16_t universe = 1;
};

// An E1.31 data packet of start code 0 and `data` (at most 512 slots).
void build_e131(std::vector<std::uint8_t>& out, const e131_fields& f,
                std::span<const std::uint8_t> data);

// An ArtDmx packet for 15-bit port-address `universe`; data (at most 512
// channels) is padded with a zero to an even length of at least 2.
void build_artdmx(std::vector<std::uint8_t>& out, std::uint8_t sequence, std::uint16_t universe,
                  std::span<const std::uint8_t> data);

// The E1.31 multicast group of a universe: 239.255.hi.lo, in host order.
std::uint32_t e131_multicast_group(std::uint16_t universe);

}  // namespace pixora
