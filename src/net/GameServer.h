#pragma once

#include "src/net/EnetLibrary.h"
#include "src/net/RateLimit.h"
#include "src/net/Room.h"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>

typedef struct _ENetHost ENetHost;
typedef struct _ENetPeer ENetPeer;

namespace lanes {

// The rooms server over ENet. Peers are untrusted: a packet longer than a message is dropped
// unread, a packet that does not decode to a client message is dropped, messages beyond a client's
// rate are dropped, and a client that keeps sending such things is disconnected; a request that does
// not fit the client's state (an answer outside a race, a start from someone who is not the host)
// changes nothing. A peer that stops answering is timed out by the transport and handled as if it
// had left.
class GameServer {
public:
    struct Settings {
        // 0: a free port chosen by the system (see port()).
        std::uint16_t port = 0;
        // Listens on every interface when false, on 127.0.0.1 only when true.
        bool loopbackOnly = false;
        std::size_t maxClients = 1024;
        std::size_t maxRooms = 512;
        // Connections from one address at most, so one machine cannot take every slot.
        std::size_t peersPerAddress = 8;
        // Opens a room of this name, without a host, that starts once everyone in it is ready.
        std::optional<std::string> openRoom;
        // The people the open room waits for before its race can start.
        int openRoomPeople = 1;
        // A peer silent for this long is gone (ENet's timeout bounds, milliseconds).
        std::uint32_t timeoutMinimumMillis = 5000;
        std::uint32_t timeoutMaximumMillis = 10000;
        // Messages a client may send a second, and in one burst.
        float messagesPerSecond = 20;
        float messageBurst = 40;
        // Dropped messages after which a client is disconnected.
        int strikesBeforeDisconnect = 64;
        std::uint64_t seed = 1;
    };

    // Listens at once; throws std::runtime_error when the port cannot be bound. `services` is what
    // every room runs its races with (its `send` is replaced by the server's own).
    GameServer(Settings settings, Room::Services services);
    ~GameServer();
    GameServer(const GameServer&) = delete;
    GameServer& operator=(const GameServer&) = delete;

    // The port the server listens on.
    std::uint16_t port() const;
    // Takes every packet that has arrived, lets `seconds` pass in every room, and sends what they say.
    void tick(float seconds);
    // Drops `share` of the datagrams the server receives from now on (a lossy network in tests).
    void simulateLoss(float share, std::uint64_t seed);
    // Closes every room (telling its members) and sends the last messages.
    void shutdown();

    // The room with this code, or none.
    const Room* room(const std::string& code) const;
    std::size_t roomCount() const { return rooms.size(); }
    std::size_t clientCount() const { return clients.size(); }
    // Messages from clients handed to their rooms or handled so far.
    std::size_t messagesHandled() const { return handled; }

private:
    struct Client {
        int id = 0;
        ENetPeer* peer = nullptr;
        std::string roomCode;
        RateLimit rate;
        int strikes = 0;
    };

    void receive(ENetPeer* peer, const std::uint8_t* data, std::size_t size);
    void handle(Client& client, const Message& message);
    void strike(Client& client);
    void dropClient(ENetPeer* peer);
    void send(int clientId, const Message& message);
    Room* roomOf(const Client& client);
    Room& openRoom(const std::string& code, std::optional<int> host);
    void removeClosedRooms();

    EnetLibrary library;
    Settings settings;
    Room::Services services;
    ENetHost* host = nullptr;
    int nextClientId = 1;
    std::map<int, Client> clients;
    std::map<std::string, std::unique_ptr<Room>> rooms;
    std::uint64_t nextSeed;
    std::size_t handled = 0;
};

} // namespace lanes
