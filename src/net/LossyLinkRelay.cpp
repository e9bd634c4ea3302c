/*
 * Runs a UDP relay that makes a local link slow and lossy in both directions. Each pump() first
 * drains the listener and the per-client lines; take() drops a datagram or queues a copy with its
 * due time, and the queue's due front is then sent on. A client gets its own line socket at its
 * first datagram, and the server's replies to that line tell which client they are for. Nothing
 * moves between calls to pump().
 */
#include "src/net/LossyLinkRelay.h"

#include <array>
#include <stdexcept>

namespace lanes {

namespace {

// In host byte order; ENet keeps hosts in network order, hence the conversion at each use.
constexpr std::uint32_t LOOPBACK = 0x7F000001;

// ENetAddress has no ordering of its own, so the map needs a pair. The port is part of it because
// clients on one machine share the host.
std::pair<std::uint32_t, std::uint16_t> keyOf(const ENetAddress& address) {
    return {address.host, address.port};
}

} // namespace

// The caller owns the socket. Port 0 lets the system pick a free one, and non-blocking mode lets
// the receive loops in pump() end once nothing waits. On failure the socket is destroyed before
// the throw, since nobody else holds it yet.
ENetSocket LossyLinkRelay::openSocket() {
    ENetSocket socket = enet_socket_create(ENET_SOCKET_TYPE_DATAGRAM);
    if (socket == ENET_SOCKET_NULL) {
        throw std::runtime_error("cannot open a relay socket");
    }
    ENetAddress local{};
    local.host = ENET_HOST_TO_NET_32(LOOPBACK);
    local.port = 0;
    if (enet_socket_bind(socket, &local) != 0 ||
        enet_socket_set_option(socket, ENET_SOCKOPT_NONBLOCK, 1) != 0) {
        enet_socket_destroy(socket);
        throw std::runtime_error("cannot bind a relay socket");
    }
    return socket;
}

LossyLinkRelay::LossyLinkRelay(std::uint16_t serverPort, std::uint32_t delayMillis, float lossShare,
                               std::uint64_t seed)
    : delay(delayMillis), share(lossShare), random(seed) {
    server.host = ENET_HOST_TO_NET_32(LOOPBACK);
    server.port = serverPort;
    listener = openSocket();
    // The system chose the port, so it has to be read back for port().
    ENetAddress bound{};
    enet_socket_get_address(listener, &bound);
    listenPort = bound.port;
}

// Datagrams still held are discarded unsent. `clientOfLine` names the same sockets as `lines`, so
// closing them through one map is enough.
LossyLinkRelay::~LossyLinkRelay() {
    for (const auto& [key, socket] : lines) {
        enet_socket_destroy(socket);
    }
    enet_socket_destroy(listener);
}

ENetSocket LossyLinkRelay::lineFor(const ENetAddress& client) {
    const auto it = lines.find(keyOf(client));
    if (it != lines.end()) {
        return it->second;
    }
    // Both maps get the new line together: one finds it by client, the other finds the client for
    // replies.
    const ENetSocket line = openSocket();
    lines.emplace(keyOf(client), line);
    clientOfLine.emplace(line, client);
    return line;
}

// Loss is decided on arrival, with one draw per datagram, so a share of 0 drops none. The bytes
// are copied because pump() reuses its buffer.
void LossyLinkRelay::take(ENetSocket socket, const ENetAddress& to, const std::uint8_t* data,
                          std::size_t size) {
    if (std::uniform_real_distribution<float>(0, 1)(random) < share) {
        ++droppedCount;
        return;
    }
    held.push_back(
        Datagram{enet_time_get() + delay, socket, to, std::vector<std::uint8_t>(data, data + size)});
}

void LossyLinkRelay::pump() {
    std::array<std::uint8_t, ENET_PROTOCOL_MAXIMUM_MTU> buffer{};
    ENetBuffer into{};
    into.data = buffer.data();
    into.dataLength = buffer.size();
    ENetAddress sender{};
    // From the clients to the server, each over its own line.
    for (;;) {
        into.dataLength = buffer.size();
        const int received = enet_socket_receive(listener, &sender, &into, 1);
        if (received <= 0) {
            break;
        }
        take(lineFor(sender), server, buffer.data(), static_cast<std::size_t>(received));
    }
    // From the server back to each client, through the port the clients know.
    for (const auto& [line, client] : clientOfLine) {
        for (;;) {
            into.dataLength = buffer.size();
            const int received = enet_socket_receive(line, &sender, &into, 1);
            if (received <= 0) {
                break;
            }
            take(listener, client, buffer.data(), static_cast<std::size_t>(received));
        }
    }
    // The delay is the same for every datagram, so the held ones are due in the order they came.
    const std::uint32_t now = enet_time_get();
    while (!held.empty() && static_cast<std::int32_t>(now - held.front().dueMillis) >= 0) {
        const Datagram& due = held.front();
        ENetBuffer out{};
        out.data = const_cast<std::uint8_t*>(due.bytes.data());
        out.dataLength = due.bytes.size();
        enet_socket_send(due.from, &due.to, &out, 1);
        held.pop_front();
    }
}

} // namespace lanes
