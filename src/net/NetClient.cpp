/*
 * Runs a single ENet connection whose progress is tracked in `state`. connect() only starts the
 * handshake; the status turns to Connected inside poll(), so poll() has to be called regularly for
 * the connection to come up and for messages to arrive. Until then sendBytes() drops what it is
 * given, and send() goes through it too.
 */
#include "src/net/NetClient.h"

#include "src/net/EnetLibrary.h"
#include "src/net/LossyLink.h"
#include "src/net/MessageCodec.h"

#include <enet/enet.h>
#include <stdexcept>

namespace lanes {

NetClient::NetClient(std::size_t maximumPacketBytes, const std::string& bindHost) {
    ENetAddress local{};
    if (!bindHost.empty() && enet_address_set_host(&local, bindHost.c_str()) != 0) {
        throw std::runtime_error("cannot resolve the local address " + bindHost);
    }
    // Room for one peer and two channels, with no bandwidth limits. `local` is zero-initialised,
    // so a bound client keeps port 0 and the system picks a free one.
    host = enet_host_create(bindHost.empty() ? nullptr : &local, 1, 2, 0, 0);
    if (host == nullptr) {
        throw std::runtime_error("cannot create a network client");
    }
    host->maximumPacketSize = maximumPacketBytes;
}

NetClient::~NetClient() {
    if (server != nullptr && state != Status::Lost) {
        enet_peer_reset(server);
    }
    // The detach needs a host that still exists, so it comes before the destroy.
    LossyLink::detach(host);
    enet_host_destroy(host);
}

void NetClient::simulateLoss(float share, std::uint64_t seed) {
    LossyLink::attach(host, share, seed);
}

bool NetClient::connect(const std::string& hostName, std::uint16_t port, std::uint32_t timeoutMillis) {
    ENetAddress address{};
    if (enet_address_set_host(&address, hostName.c_str()) != 0) {
        return false;
    }
    address.port = port;
    server = enet_host_connect(host, &address, 2, 0);
    if (server == nullptr) {
        return false;
    }
    // Equal minimum and maximum make the time limit fixed instead of letting it stretch with the
    // round-trip time.
    enet_peer_timeout(server, 0, timeoutMillis, timeoutMillis);
    state = Status::Connecting;
    return true;
}

void NetClient::send(const Message& message) {
    const std::vector<std::uint8_t> bytes = MessageCodec::encode(message);
    sendBytes(bytes);
}

void NetClient::sendBytes(std::span<const std::uint8_t> bytes) {
    if (server == nullptr || state != Status::Connected) {
        return;
    }
    ENetPacket* packet = enet_packet_create(bytes.data(), bytes.size(), ENET_PACKET_FLAG_RELIABLE);
    // ENet takes ownership of the packet only when the send succeeds; after a failure it would
    // leak unless destroyed here.
    if (enet_peer_send(server, 0, packet) != 0) {
        enet_packet_destroy(packet);
    }
    enet_host_flush(host);
}

std::vector<Message> NetClient::poll() {
    std::vector<Message> received;
    ENetEvent event;
    // The zero timeout means poll() never waits: it empties the queue and returns.
    while (state != Status::Lost && enet_host_service(host, &event, 0) > 0) {
        switch (event.type) {
        case ENET_EVENT_TYPE_CONNECT:
            state = Status::Connected;
            break;
        case ENET_EVENT_TYPE_RECEIVE: {
            auto message = MessageCodec::decode({event.packet->data, event.packet->dataLength});
            if (message && !isClientMessage(*message)) {
                received.push_back(std::move(*message));
            }
            enet_packet_destroy(event.packet);
            break;
        }
        case ENET_EVENT_TYPE_DISCONNECT:
            state = Status::Lost;
            // ENet resets the peer after this event, so the pointer is dropped with it.
            server = nullptr;
            break;
        case ENET_EVENT_TYPE_NONE:
            break;
        }
    }
    return received;
}

void NetClient::disconnect(std::uint32_t waitMillis) {
    if (server == nullptr || state == Status::Lost) {
        return;
    }
    EnetLibrary::disconnect(host, server, waitMillis);
    state = Status::Lost;
    server = nullptr;
}

std::uint64_t NetClient::bytesReceived() const {
    return host->totalReceivedData;
}

} // namespace lanes
