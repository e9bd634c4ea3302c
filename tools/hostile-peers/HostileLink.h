#pragma once

#include "src/net/EnetLibrary.h"
#include "src/net/Message.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

typedef struct _ENetHost ENetHost;
typedef struct _ENetPeer ENetPeer;

namespace lanes::hostile {

// One hostile peer's ENet line to a rooms server, from a local address of its own choosing (so
// that the server tells it apart from the well-behaved clients on the same machine) and with a
// packet bound of its own (to send what the server's bound refuses).
class HostileLink {
public:
    enum class Status { Connecting, Connected, Lost };

    HostileLink(const std::string& bindHost, std::size_t maximumPacketBytes);
    ~HostileLink();
    HostileLink(const HostileLink&) = delete;
    HostileLink& operator=(const HostileLink&) = delete;

    // Starts connecting; false when the names do not resolve or no host could be made.
    bool connect(const std::string& hostName, std::uint16_t port, std::uint32_t timeoutMillis);
    // Sends the bytes as they are, reliably, once connected.
    void sendBytes(std::span<const std::uint8_t> bytes);
    void send(const Message& message);
    // Serves the line: the server messages that arrived (decoded as a client would).
    std::vector<Message> poll();
    // Leaves politely, waiting up to `waitMillis`.
    void disconnect(std::uint32_t waitMillis = 100);

    Status status() const { return state; }

private:
    EnetLibrary library;
    ENetHost* host = nullptr;
    ENetPeer* server = nullptr;
    Status state = Status::Lost;
};

} // namespace lanes::hostile
