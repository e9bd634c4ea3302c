/*
 * Accepts ENet connections, turns their packets into messages and routes these to rooms. The work
 * is driven by tick: it refills the rate limits, drains the network events, advances the rooms,
 * removes closed ones and flushes what was queued. A client is known by a number kept in its peer
 * and belongs to a room through roomCode, which must be emptied or changed whenever the room or
 * the membership goes. Rooms answer through the send service, which looks the client up by number,
 * so a message to one that has gone is dropped.
 */
#include "src/net/GameServer.h"

#include "engine/core/Log.h"
#include "src/net/LossyLink.h"
#include "src/net/MessageCodec.h"
#include "src/net/RoomCode.h"

#include <enet/enet.h>
#include <fmt/format.h>
#include <stdexcept>

namespace lanes {

namespace {

constexpr std::uint8_t EVENT_CHANNEL = 0;
constexpr std::uint8_t SNAPSHOT_CHANNEL = 1;
constexpr std::size_t CHANNELS = 2;

// The pointer field holds the number itself and must not be dereferenced; a cleared one reads as
// 0.
int clientIdOf(const ENetPeer* peer) {
    return static_cast<int>(reinterpret_cast<std::intptr_t>(peer->data));
}

} // namespace

GameServer::GameServer(Settings serverSettings, Room::Services roomServices)
    : settings(std::move(serverSettings)), services(std::move(roomServices)), nextSeed(settings.seed) {
    ENetAddress address{};
    // ENet takes the address in network byte order but the port in host order.
    address.host = settings.loopbackOnly ? ENET_HOST_TO_NET_32(0x7F000001) : ENET_HOST_ANY;
    address.port = settings.port;
    host = enet_host_create(&address, settings.maxClients, CHANNELS, 0, 0);
    if (host == nullptr) {
        throw std::runtime_error(fmt::format("cannot listen on port {0}", settings.port));
    }
    // Reassembly of a fragmented packet longer than any message is refused by the transport itself,
    // so a peer cannot make the server hold large buffers.
    host->maximumPacketSize = MessageCodec::MAX_MESSAGE_BYTES;
    host->maximumWaitingData = 64 * MessageCodec::MAX_MESSAGE_BYTES;
    host->duplicatePeers = settings.peersPerAddress;
    // Set before the first room is opened, as rooms are built with these services. It captures
    // this, so the server must stay at its address.
    services.send = [this](int client, const Message& message) { send(client, message); };
    if (settings.openRoom) {
        const std::string code = RoomCode::normalize(*settings.openRoom);
        if (code.empty()) {
            // A throwing constructor runs no destructor, so the host is freed by hand.
            enet_host_destroy(host);
            throw std::runtime_error("a room name is 1 to 16 letters, digits, '-' or '_'");
        }
        openRoom(code, std::nullopt).peopleToStart = settings.openRoomPeople;
    }
}

GameServer::~GameServer() {
    // The host must outlive the farewell messages and the link's detaching.
    shutdown();
    LossyLink::detach(host);
    enet_host_destroy(host);
}

std::uint16_t GameServer::port() const {
    ENetAddress bound{};
    // With a configured port of 0 the system picks one, so the socket is asked for it.
    if (enet_socket_get_address(host->socket, &bound) != 0) {
        return settings.port;
    }
    return bound.port;
}

// Seeds count up by one: a start seed of 7 gives rooms 7, 8 and so on. A room already under this
// code would be replaced, so callers pass an unused one.
Room& GameServer::openRoom(const std::string& code, std::optional<int> hostClient) {
    auto room = std::make_unique<Room>(code, hostClient, services, nextSeed++);
    return *(rooms[code] = std::move(room));
}

const Room* GameServer::room(const std::string& code) const {
    const auto it = rooms.find(code);
    return it == rooms.end() ? nullptr : it->second.get();
}

Room* GameServer::roomOf(const Client& client) {
    const auto it = rooms.find(client.roomCode);
    return it == rooms.end() ? nullptr : it->second.get();
}

void GameServer::tick(float seconds) {
    for (auto& [id, client] : clients) {
        client.rate.advance(seconds);
    }
    ENetEvent event;
    // A wait of 0 never blocks, and the loop goes on until no event is left.
    while (enet_host_service(host, &event, 0) > 0) {
        switch (event.type) {
        case ENET_EVENT_TYPE_CONNECT: {
            const int id = nextClientId++;
            event.peer->data = reinterpret_cast<void*>(static_cast<std::intptr_t>(id));
            // The 0 keeps ENet's default timeout limit.
            enet_peer_timeout(event.peer, 0, settings.timeoutMinimumMillis, settings.timeoutMaximumMillis);
            // ENet drops unreliable packets when a peer's round trips vary; snapshots are a few dozen
            // bytes twenty times a second, so they are never held back that way.
            enet_peer_throttle_configure(event.peer, ENET_PEER_PACKET_THROTTLE_INTERVAL,
                                         ENET_PEER_PACKET_THROTTLE_ACCELERATION, 0);
            clients.emplace(
                id,
                Client{id, event.peer, {}, RateLimit(settings.messagesPerSecond, settings.messageBurst), 0});
            break;
        }
        case ENET_EVENT_TYPE_RECEIVE:
            receive(event.peer, event.packet->data, event.packet->dataLength);
            enet_packet_destroy(event.packet);
            break;
        case ENET_EVENT_TYPE_DISCONNECT:
            dropClient(event.peer);
            break;
        case ENET_EVENT_TYPE_NONE:
            break;
        }
    }
    for (auto& [code, room] : rooms) {
        room->advance(seconds);
    }
    // Removal waits until the loop is over, since erasing inside it would invalidate its iterator.
    removeClosedRooms();
    enet_host_flush(host);
}

void GameServer::receive(ENetPeer* peer, const std::uint8_t* data, std::size_t size) {
    const auto it = clients.find(clientIdOf(peer));
    if (it == clients.end()) {
        return;
    }
    Client& client = it->second;
    // Rate is charged before decoding, so malformed messages use it up too.
    if (!client.rate.take()) {
        strike(client);
        return;
    }
    const std::optional<Message> message =
        size > MessageCodec::MAX_MESSAGE_BYTES ? std::nullopt : MessageCodec::decode({data, size});
    if (!message || !isClientMessage(*message)) {
        strike(client);
        return;
    }
    ++handled;
    handle(client, *message);
}

// With a limit of 3 the third strike asks for the disconnect; the client's entry stays until the
// disconnect event reaches dropClient.
void GameServer::strike(Client& client) {
    if (++client.strikes >= settings.strikesBeforeDisconnect) {
        engine::Log::warning(fmt::format("Disconnecting client {0}: too many dropped messages", client.id));
        enet_peer_disconnect(client.peer, 0);
    }
}

void GameServer::handle(Client& client, const Message& message) {
    Room* current = roomOf(client);
    if (const auto* create = std::get_if<CreateRoomMessage>(&message)) {
        if (current) {
            send(client.id, RefusedMessage{RefusalReason::AlreadyInRoom});
        } else if (rooms.size() >= settings.maxRooms) {
            send(client.id, RefusedMessage{RefusalReason::TooManyRooms});
        } else {
            std::string code = RoomCode::generate();
            // Draws again until the code is unused, or openRoom would replace a running room.
            while (rooms.contains(code)) {
                code = RoomCode::generate();
            }
            openRoom(code, client.id).join(client.id, create->name, create->skin);
            client.roomCode = code;
        }
    } else if (const auto* join = std::get_if<JoinRoomMessage>(&message)) {
        if (current) {
            send(client.id, RefusedMessage{RefusalReason::AlreadyInRoom});
            return;
        }
        const auto it = rooms.find(RoomCode::normalize(join->code));
        if (it == rooms.end()) {
            send(client.id, RefusedMessage{RefusalReason::UnknownRoom});
        } else if (const auto refusal = it->second->join(client.id, join->name, join->skin)) {
            send(client.id, RefusedMessage{*refusal});
        } else {
            // Stores the room's own key, not the text the player typed, so that roomOf finds it.
            client.roomCode = it->first;
        }
    } else if (const auto* rejoin = std::get_if<RejoinRoomMessage>(&message)) {
        if (current) {
            send(client.id, RefusedMessage{RefusalReason::AlreadyInRoom});
            return;
        }
        const auto it = rooms.find(RoomCode::normalize(rejoin->code));
        if (it == rooms.end()) {
            send(client.id, RefusedMessage{RefusalReason::UnknownRoom});
        } else if (const auto refusal = it->second->rejoin(client.id, rejoin->token)) {
            send(client.id, RefusedMessage{*refusal});
        } else {
            client.roomCode = it->first;
            // A connection whose seat the token's holder took back is no longer in the room.
            for (auto& [id, other] : clients) {
                if (other.roomCode == it->first && !it->second->hasMember(id)) {
                    other.roomCode.clear();
                }
            }
        }
    } else if (std::holds_alternative<LeaveRoomMessage>(message)) {
        if (current) {
            current->leave(client.id);
        }
        client.roomCode.clear();
    } else if (current) {
        current->handle(client.id, message);
    } else {
        send(client.id, RefusedMessage{RefusalReason::NotAllowed});
    }
}

void GameServer::dropClient(ENetPeer* peer) {
    const auto it = clients.find(clientIdOf(peer));
    if (it == clients.end()) {
        return;
    }
    if (Room* current = roomOf(it->second)) {
        // Reports a lost connection through a different call than a player's own wish to leave.
        current->disconnect(it->first);
    }
    clients.erase(it);
    // ENet reuses peer slots, so the old number must not linger.
    peer->data = nullptr;
}

void GameServer::send(int clientId, const Message& message) {
    const auto it = clients.find(clientId);
    if (it == clients.end()) {
        return;
    }
    // Snapshots go unreliably on their own channel: a lost one is not sent again, and an event
    // waiting to be resent does not hold them up. Other messages are reliable.
    const bool snapshot = std::holds_alternative<RaceSnapshotMessage>(message);
    const std::vector<std::uint8_t> bytes = MessageCodec::encode(message);
    ENetPacket* packet =
        enet_packet_create(bytes.data(), bytes.size(), snapshot ? 0 : ENET_PACKET_FLAG_RELIABLE);
    // ENet takes over the packet only when the send succeeds.
    if (enet_peer_send(it->second.peer, snapshot ? SNAPSHOT_CHANNEL : EVENT_CHANNEL, packet) != 0) {
        enet_packet_destroy(packet);
    }
}

void GameServer::removeClosedRooms() {
    for (auto it = rooms.begin(); it != rooms.end();) {
        if (it->second->closed()) {
            // Frees the clients before the erase, which destroys the key compared here; with an
            // empty code they may enter another room.
            for (auto& [id, client] : clients) {
                if (client.roomCode == it->first) {
                    client.roomCode.clear();
                }
            }
            it = rooms.erase(it);
        } else {
            ++it;
        }
    }
}

void GameServer::simulateLoss(float share, std::uint64_t seed) {
    LossyLink::attach(host, share, seed);
}

// Can run twice, since the rooms are gone after the first call. The host stays open until the
// destructor, and the flush sends the notices without waiting for them to arrive.
void GameServer::shutdown() {
    if (host == nullptr) {
        return;
    }
    for (auto& [code, room] : rooms) {
        for (auto& [id, client] : clients) {
            if (client.roomCode == code) {
                send(id, RoomClosedMessage{RoomCloseReason::ServerShutdown});
                client.roomCode.clear();
            }
        }
    }
    rooms.clear();
    enet_host_flush(host);
}

} // namespace lanes
