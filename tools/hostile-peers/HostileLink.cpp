/*
 * Holds one ENet connection through which a caller sends encoded messages or any bytes it likes,
 * and collects the messages that come back. connect only begins the handshake; poll has to be
 * called until it sees the connection made, and before that sends are dropped. Once the connection
 * is lost, poll and the send methods do nothing.
 */
#include "tools/hostile-peers/HostileLink.h"

#include "src/net/EnetLibrary.h"
#include "src/net/MessageCodec.h"

#include <enet/enet.h>

namespace lanes::hostile {

HostileLink::HostileLink(const std::string& bindHost, std::size_t maximumPacketBytes) {
    ENetAddress local{};
    // On failure `host` stays null, which the other methods check for or never get past.
    if (enet_address_set_host(&local, bindHost.c_str()) != 0) {
        return;
    }
    // Port 0 lets the system choose a free one.
    local.port = 0;
    // One peer, two channels and no bandwidth limit in either direction.
    host = enet_host_create(&local, 1, 2, 0, 0);
    if (host != nullptr) {
        // ENet refuses to send a packet larger than this, so it has to cover the largest one a
        // caller wants to send.
        host->maximumPacketSize = maximumPacketBytes;
    }
}

HostileLink::~HostileLink() {
    // No goodbye unless asked for: the peer may vanish on purpose.
    if (host != nullptr) {
        enet_host_destroy(host);
    }
}

bool HostileLink::connect(const std::string& hostName, std::uint16_t port, std::uint32_t timeoutMillis) {
    ENetAddress address{};
    if (host == nullptr || enet_address_set_host(&address, hostName.c_str()) != 0) {
        return false;
    }
    address.port = port;
    server = enet_host_connect(host, &address, 2, 0);
    if (server == nullptr) {
        return false;
    }
    // With equal minimum and maximum, a reliable packet left unanswered for timeoutMillis drops
    // the connection; a value of 0 keeps ENet's default.
    enet_peer_timeout(server, 0, timeoutMillis, timeoutMillis);
    state = Status::Connecting;
    return true;
}

void HostileLink::sendBytes(std::span<const std::uint8_t> bytes) {
    if (server == nullptr || state != Status::Connected) {
        return;
    }
    ENetPacket* packet = enet_packet_create(bytes.data(), bytes.size(), ENET_PACKET_FLAG_RELIABLE);
    // ENet owns a packet once it is queued; after a failed send it is still ours to free.
    if (enet_peer_send(server, 0, packet) != 0) {
        enet_packet_destroy(packet);
    }
    // Sends now instead of at the next poll.
    enet_host_flush(host);
}

void HostileLink::send(const Message& message) {
    sendBytes(MessageCodec::encode(message));
}

std::vector<Message> HostileLink::poll() {
    std::vector<Message> received;
    ENetEvent event;
    // A wait of 0 takes what has already arrived and returns without blocking.
    while (host != nullptr && state != Status::Lost && enet_host_service(host, &event, 0) > 0) {
        if (event.type == ENET_EVENT_TYPE_CONNECT) {
            state = Status::Connected;
        } else if (event.type == ENET_EVENT_TYPE_RECEIVE) {
            // Bytes that do not decode are skipped. The span points into the packet, so decoding
            // comes before its destruction.
            if (auto message = MessageCodec::decode({event.packet->data, event.packet->dataLength})) {
                received.push_back(std::move(*message));
            }
            enet_packet_destroy(event.packet);
        } else if (event.type == ENET_EVENT_TYPE_DISCONNECT) {
            state = Status::Lost;
            // ENet resets the peer after this event, so the pointer must not be used again.
            server = nullptr;
        }
    }
    return received;
}

void HostileLink::disconnect(std::uint32_t waitMillis) {
    if (server == nullptr || state == Status::Lost) {
        return;
    }
    EnetLibrary::disconnect(host, server, waitMillis);
    state = Status::Lost;
    server = nullptr;
}

} // namespace lanes::hostile
