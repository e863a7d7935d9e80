// A UDP socket that sends datagrams to IPv4 addresses, and the lookup of a
// "host" or "host:port" target.
#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace pixora {

struct ipv4_endpoint {
    std::uint32_t address = 0;  // host order
    std::uint16_t port = 0;
    friend bool operator==(const ipv4_endpoint&, const ipv4_endpoint&) = default;
};

// "192.168.1.50", "controller.local" or either with ":port"; `default_port`
// when none is given. Throws sd_error for a name that does not resolve.
ipv4_endpoint resolve_target(const std::string& target, std::uint16_t default_port);

std::string endpoint_text(const ipv4_endpoint& e);

// Where live output's packets go; the UDP socket, or a stand-in.
class packet_link {
  public:
    virtual ~packet_link() = default;
    // Sends one datagram; false (with a message naming the target) on failure.
    virtual bool send(const ipv4_endpoint& to, std::span<const std::uint8_t> data,
                      std::string& error) = 0;
};

class udp_sender final : public packet_link {
  public:
    // Throws sd_error when no socket can be made.
    udp_sender();
    udp_sender(const udp_sender&) = delete;
    udp_sender& operator=(const udp_sender&) = delete;
    ~udp_sender() override;

    bool send(const ipv4_endpoint& to, std::span<const std::uint8_t> data,
              std::string& error) override;

  private:
    int fd_ = -1;
};

}  // namespace pixora
