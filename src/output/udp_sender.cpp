/*
 * Resolves a live-output target written as host or host:port to one IPv4 address and port, and
 * formats such an endpoint back as text. It also sends datagrams through one UDP socket on which
 * broadcast is enabled. resolve_target throws sd_error on a bad port or an unknown host. send does
 * not throw: it reports failure through its error string and a false return.
 */
#include "output/udp_sender.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstring>
#include <memory>

#include "output/sd_error.h"

namespace pixora {

namespace {

struct addrinfo_free {
    void operator()(addrinfo* a) const { freeaddrinfo(a); }
};

}  // namespace

ipv4_endpoint resolve_target(const std::string& target, std::uint16_t default_port) {
    std::string host = target;
    std::uint16_t port = default_port;
    if (const auto colon = target.rfind(':'); colon != std::string::npos) {
        host = target.substr(0, colon);
        const std::string digits = target.substr(colon + 1);
        unsigned v = 0;
        const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), v);
        // The text after the colon must be non-empty, all digits and within 1..65535, so "host:"
        // or "host:0" throws.
        if (digits.empty() || ec != std::errc() || end != digits.data() + digits.size() || v < 1 ||
            v > 65535) {
            throw sd_error("\"" + target + "\" has no usable port number after the colon");
        }
        port = static_cast<std::uint16_t>(v);
    }
    if (host.empty()) {
        throw sd_error("no target address given for the live output");
    }
    addrinfo hints{};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_DGRAM;
    addrinfo* found = nullptr;
    const int rc = getaddrinfo(host.c_str(), nullptr, &hints, &found);
    // The list is owned before the result is checked, so it is freed on every path, including both
    // throws below.
    std::unique_ptr<addrinfo, addrinfo_free> owned(found);
    if (rc != 0 || found == nullptr) {
        throw sd_error("cannot find the address of \"" + host + "\": " + gai_strerror(rc));
    }
    // Only the first IPv4 result is used; the address is kept in host byte order, and
    // endpoint_text and send turn it back with htonl.
    const auto* in = reinterpret_cast<const sockaddr_in*>(found->ai_addr);
    return {ntohl(in->sin_addr.s_addr), port};
}

std::string endpoint_text(const ipv4_endpoint& e) {
    in_addr a{htonl(e.address)};
    char text[INET_ADDRSTRLEN] = {};
    inet_ntop(AF_INET, &a, text, sizeof text);
    return std::string(text) + ":" + std::to_string(e.port);
}

udp_sender::udp_sender() : fd_(::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0)) {
    if (fd_ < 0) {
        throw sd_error(std::string("cannot open a network socket: ") + std::strerror(errno));
    }
    const int broadcast = 1;  // controllers are often reached at x.x.x.255
    ::setsockopt(fd_, SOL_SOCKET, SO_BROADCAST, &broadcast, sizeof broadcast);
}

udp_sender::~udp_sender() {
    if (fd_ >= 0) {
        ::close(fd_);
    }
}

bool udp_sender::send(const ipv4_endpoint& to, std::span<const std::uint8_t> data,
                      std::string& error) {
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(to.port);
    addr.sin_addr.s_addr = htonl(to.address);
    for (;;) {
        const ssize_t n = ::sendto(fd_, data.data(), data.size(), MSG_NOSIGNAL,
                                   reinterpret_cast<const sockaddr*>(&addr), sizeof addr);
        if (n == static_cast<ssize_t>(data.size())) {
            return true;
        }
        // A signal interruption resends the same datagram; any other error, or fewer bytes sent
        // than given, ends with false.
        if (n < 0 && errno == EINTR) {
            continue;
        }
        error = "cannot send to " + endpoint_text(to) + ": " +
                (n < 0 ? std::strerror(errno) : "the packet was cut short");
        return false;
    }
}

}  // namespace pixora
