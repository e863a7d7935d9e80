// A receiver of our own for live-output tests: a UDP socket on the loopback
// address that records every datagram with its arrival time, and parsers of
// E1.31 data packets and ArtDmx written from the protocols' descriptions.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace pixora::test {

// One datagram's payload with its steady-clock arrival time, so tests can check the spacing
// between packets.
struct datagram {
    std::chrono::steady_clock::time_point at;
    std::vector<std::uint8_t> bytes;
};

class loopback_receiver {
  public:
    // sin_port is left at zero, so bind takes a free port, which getsockname then reads back into
    // port_. The receive buffer is enlarged to 8 MiB so bursts are less likely to be dropped
    // before run reads them. The thread starts last, after port_ is known.
    loopback_receiver() : fd_(::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0)) {
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t len = sizeof a;
        const int big = 8 << 20;
        ::setsockopt(fd_, SOL_SOCKET, SO_RCVBUF, &big, sizeof big);
        if (fd_ < 0 || ::bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 ||
            ::getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &len) != 0) {
            throw std::runtime_error("cannot bind a loopback receiver");
        }
        port_ = ntohs(a.sin_port);
        thread_ = std::thread([this] { run(); });
    }
    // run checks done_ at least every 20 ms poll timeout, so join returns soon. Joining before
    // close keeps the thread from using a closed descriptor.
    ~loopback_receiver() {
        done_ = true;
        thread_.join();
        ::close(fd_);
    }
    std::string target() const { return "127.0.0.1:" + std::to_string(port_); }
    // Returns a copy taken under the lock, so callers can read while run keeps appending.
    std::vector<datagram> received() const {
        std::lock_guard lock(mutex_);
        return got_;
    }

  private:
    // Waits at most 20 ms per poll so done_ is seen promptly. A datagram longer than the 2048-byte
    // buffer is truncated by recv, and empty datagrams are not recorded.
    void run() {
        std::vector<std::uint8_t> buf(2048);
        while (!done_) {
            pollfd p{fd_, POLLIN, 0};
            if (::poll(&p, 1, 20) <= 0) {
                continue;
            }
            const ssize_t n = ::recv(fd_, buf.data(), buf.size(), 0);
            if (n > 0) {
                std::lock_guard lock(mutex_);
                got_.push_back({std::chrono::steady_clock::now(),
                                std::vector<std::uint8_t>(buf.begin(), buf.begin() + n)});
            }
        }
    }

    int fd_;
    std::uint16_t port_ = 0;
    // Written by the destructor's thread and read by run, hence atomic.
    std::atomic<bool> done_{false};
    // Mutable so the const received() can lock it.
    mutable std::mutex mutex_;
    std::vector<datagram> got_;
    std::thread thread_;
};

// One universe's data as a receiver sees it.
struct dmx_packet {
    int universe = 0;
    int sequence = 0;
    bool terminated = false;
    int priority = 0;
    std::vector<std::uint8_t> data;
};

// Reads a big-endian 16-bit value. at() throws out_of_range on short input instead of reading past
// the end.
inline int be16(const std::vector<std::uint8_t>& b, std::size_t at) {
    return b.at(at) << 8 | b.at(at + 1);
}

// A PDU's flags-and-length word: flags 0x7, length to the end of the packet.
inline bool pdu_ok(const std::vector<std::uint8_t>& b, std::size_t at) {
    // The low 12 bits must equal the bytes from at to the end of the datagram, so each checked PDU
    // must run to the end of the packet.
    return (be16(b, at) >> 12) == 0x7 &&
           static_cast<std::size_t>(be16(b, at) & 0x0FFF) == b.size() - at;
}

// Every fixed field and all three PDU length words must match, or nullopt is returned. The count
// at 123 includes byte 125, which must be zero, so data is the bytes from 126 on. Universe comes
// from bytes 113-114, sequence from 111, terminated from bit 0x40 of 112 and priority from 108.
inline std::optional<dmx_packet> parse_e131(const std::vector<std::uint8_t>& b) {
    static const char kId[12] = {'A', 'S', 'C', '-', 'E', '1', '.', '1', '7', 0, 0, 0};
    if (b.size() < 126 || be16(b, 0) != 0x0010 || be16(b, 2) != 0 ||
        std::memcmp(b.data() + 4, kId, 12) != 0 || !pdu_ok(b, 16) || be16(b, 18) != 0 ||
        be16(b, 20) != 4 || !pdu_ok(b, 38) || be16(b, 40) != 0 || be16(b, 42) != 2 ||
        !pdu_ok(b, 115) || b[117] != 0x02 || b[118] != 0xA1 || be16(b, 119) != 0 ||
        be16(b, 121) != 1 || static_cast<std::size_t>(be16(b, 123)) != b.size() - 125 ||
        b[125] != 0) {
        return std::nullopt;
    }
    return dmx_packet{be16(b, 113), b[111], (b[112] & 0x40) != 0, b[108],
                      std::vector<std::uint8_t>(b.begin() + 126, b.end())};
}

// The data length at 16 must be even, from 2 to 512, and equal to the bytes after offset 18. The
// universe joins the low 7 bits of byte 15 above byte 14, and the sequence is byte 12. terminated
// and priority stay false and 0, since no such fields are read.
inline std::optional<dmx_packet> parse_artdmx(const std::vector<std::uint8_t>& b) {
    if (b.size() < 20 || std::memcmp(b.data(), "Art-Net", 8) != 0 || b[8] != 0x00 || b[9] != 0x50 ||
        be16(b, 10) != 14) {
        return std::nullopt;
    }
    const int length = be16(b, 16);
    if (length < 2 || length > 512 || length % 2 != 0 ||
        static_cast<std::size_t>(length) != b.size() - 18) {
        return std::nullopt;
    }
    return dmx_packet{(b[15] & 0x7F) << 8 | b[14], b[12], false, 0,
                      std::vector<std::uint8_t>(b.begin() + 18, b.end())};
}

}  // namespace pixora::test
