#pragma once

#include <cstdint>
#include <deque>
#include <enet/enet.h>
#include <map>
#include <random>
#include <vector>

namespace lanes {

// A bad network between clients and a server on this machine: a UDP relay on 127.0.0.1 that holds
// every datagram for a fixed delay and drops a share of them (seeded), both ways. Clients connect
// to port() instead of the server's; each client address gets its own line to the server, so the
// server sees one peer per client as without the relay. Tests and measurements use it; it moves
// datagrams only in pump(), which the caller runs every frame.
class LossyLinkRelay {
public:
    // Relays to the server at 127.0.0.1:`serverPort`; throws std::runtime_error when no socket can
    // be had.
    LossyLinkRelay(std::uint16_t serverPort, std::uint32_t delayMillis, float lossShare, std::uint64_t seed);
    ~LossyLinkRelay();
    LossyLinkRelay(const LossyLinkRelay&) = delete;
    LossyLinkRelay& operator=(const LossyLinkRelay&) = delete;

    // The port clients connect to.
    std::uint16_t port() const { return listenPort; }
    // Takes every datagram that arrived and sends on those whose delay is over (ENet's clock).
    void pump();
    // Datagrams dropped so far.
    std::uint64_t dropped() const { return droppedCount; }

private:
    struct Datagram {
        std::uint32_t dueMillis = 0;
        ENetSocket from = ENET_SOCKET_NULL;
        ENetAddress to{};
        std::vector<std::uint8_t> bytes;
    };

    void take(ENetSocket socket, const ENetAddress& to, const std::uint8_t* data, std::size_t size);
    ENetSocket lineFor(const ENetAddress& client);
    static ENetSocket openSocket();

    ENetAddress server{};
    ENetSocket listener = ENET_SOCKET_NULL;
    std::uint16_t listenPort = 0;
    std::uint32_t delay;
    float share;
    std::mt19937_64 random;
    // The line to the server of each client, by the client's address.
    std::map<std::pair<std::uint32_t, std::uint16_t>, ENetSocket> lines;
    std::map<ENetSocket, ENetAddress> clientOfLine;
    std::deque<Datagram> held;
    std::uint64_t droppedCount = 0;
};

} // namespace lanes
