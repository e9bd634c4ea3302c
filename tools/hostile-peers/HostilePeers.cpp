#include "tools/hostile-peers/HostilePeers.h"

#include "src/net/MessageCodec.h"
#include "src/net/NetClient.h"

#include <arpa/inet.h>
#include <chrono>
#include <fmt/format.h>
#include <memory>
#include <netdb.h>
#include <ostream>
#include <random>
#include <stdexcept>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace lanes::hostile {
namespace {

using Clock = std::chrono::steady_clock;
using Bytes = std::vector<std::uint8_t>;

class Attack {
public:
    Attack(const HostilePeers::Options& attackOptions, HostilePeers::Tally& counts)
        : options(attackOptions), tally(counts), random(attackOptions.seed) {}

    void oneRound() {
        ++tally.rounds;
        switch (below(9)) {
        case 0:
            junkDatagrams();
            break;
        case 1:
            randomPackets();
            break;
        case 2:
            truncatedMessages();
            break;
        case 3:
            oversizedPackets();
            break;
        case 4:
            flood();
            break;
        case 5:
            serverMessages();
            break;
        case 6:
            connectionStorm();
            break;
        case 7:
            roomGuesses();
            break;
        default:
            raceInOwnRoomAndVanish();
            break;
        }
    }

    // A new client opens a room and hears that it is in it. Peers of this address that vanished
    // hold their places until the server times them out, so the new client may try for a while.
    bool serverAnswers() {
        const auto until = Clock::now() + std::chrono::seconds(15);
        while (Clock::now() < until) {
            auto probe = connected();
            if (!probe) {
                std::this_thread::sleep_for(std::chrono::milliseconds(200));
                continue;
            }
            probe->send(CreateRoomMessage{"probe"});
            const auto answerBy = Clock::now() + std::chrono::seconds(3);
            while (Clock::now() < answerBy && probe->status() != NetClient::Status::Lost) {
                for (const Message& message : probe->poll()) {
                    if (std::holds_alternative<RoomJoinedMessage>(message)) {
                        probe->disconnect();
                        return true;
                    }
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            }
        }
        return false;
    }

private:
    int below(int count) { return std::uniform_int_distribution<int>(0, count - 1)(random); }

    Bytes randomBytes(std::size_t size) {
        Bytes bytes(size);
        for (std::uint8_t& byte : bytes) {
            byte = static_cast<std::uint8_t>(random() & 0xFF);
        }
        return bytes;
    }

    std::string randomText(std::size_t size) {
        const Bytes bytes = randomBytes(size);
        return {bytes.begin(), bytes.end()};
    }

    // A client message of any kind with fields drawn at random (within or beyond their limits).
    Message clientMessage() {
        const auto wall = static_cast<std::uint8_t>(below(256));
        switch (below(8)) {
        case 0:
            return CreateRoomMessage{randomText(static_cast<std::size_t>(below(100)))};
        case 1:
            return JoinRoomMessage{randomCode(), randomText(static_cast<std::size_t>(below(100)))};
        case 2:
            return SetReadyMessage{below(2) == 1};
        case 3:
            return StartRaceMessage{};
        case 4:
            return SubmitAnswerMessage{wall, randomText(static_cast<std::size_t>(below(80)))};
        case 5:
            return SkipWallMessage{wall};
        case 6:
            return RejoinRoomMessage{below(2) == 0 ? options.spareRoom : randomCode(),
                                     randomText(static_cast<std::size_t>(below(40)))};
        default:
            return LeaveRoomMessage{};
        }
    }

    // Eight characters of the codes' alphabet, never the room that others race in.
    std::string randomCode() {
        static constexpr std::string_view ALPHABET = "ABCDEFGHJKMNPQRSTUVWXYZ23456789";
        std::string code;
        do {
            code.clear();
            for (int i = 0; i < 8; ++i) {
                code.push_back(ALPHABET[static_cast<std::size_t>(below(static_cast<int>(ALPHABET.size())))]);
            }
        } while (!options.spareRoom.empty() && code == options.spareRoom);
        return code;
    }

    // A line from the peers' own address; none when the system gives no more.
    std::unique_ptr<NetClient> link(std::size_t maximumPacketBytes) {
        try {
            return std::make_unique<NetClient>(maximumPacketBytes, options.bindHost);
        } catch (const std::runtime_error&) {
            return nullptr;
        }
    }

    std::unique_ptr<NetClient> connected(std::size_t maximumPacketBytes = 512) {
        auto client = link(maximumPacketBytes);
        if (client == nullptr || !client->connect(options.host, options.port, 2000)) {
            return nullptr;
        }
        const auto until = Clock::now() + std::chrono::seconds(2);
        while (client->status() == NetClient::Status::Connecting && Clock::now() < until) {
            client->poll();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        if (client->status() != NetClient::Status::Connected) {
            return nullptr;
        }
        ++tally.connections;
        return client;
    }

    // Serves the line for a while; counts a peer that the server cut off.
    void pump(NetClient& client, int millis) {
        const auto until = Clock::now() + std::chrono::milliseconds(millis);
        while (Clock::now() < until && client.status() != NetClient::Status::Lost) {
            client.poll();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    }

    void finish(std::unique_ptr<NetClient> client) {
        pump(*client, 50);
        if (client->status() == NetClient::Status::Lost) {
            ++tally.droppedByServer;
        } else if (below(2) == 0) {
            client->disconnect();
        } else {
            ++tally.vanishedPeers; // gone without a word: the server times it out
        }
    }

    void junkDatagrams() {
        addrinfo hints{};
        hints.ai_family = AF_INET;
        hints.ai_socktype = SOCK_DGRAM;
        addrinfo* found = nullptr;
        if (getaddrinfo(options.host.c_str(), std::to_string(options.port).c_str(), &hints, &found) != 0) {
            return;
        }
        const int socketId = socket(AF_INET, SOCK_DGRAM, 0);
        sockaddr_in local{};
        local.sin_family = AF_INET;
        if (socketId >= 0 && inet_pton(AF_INET, options.bindHost.c_str(), &local.sin_addr) == 1) {
            bind(socketId, reinterpret_cast<const sockaddr*>(&local), sizeof local);
        }
        for (int i = 0; i < 200 && socketId >= 0; ++i) {
            const Bytes bytes = randomBytes(static_cast<std::size_t>(below(1400)));
            if (sendto(socketId, bytes.data(), bytes.size(), 0, found->ai_addr, found->ai_addrlen) >= 0) {
                ++tally.junkDatagrams;
            }
        }
        if (socketId >= 0) {
            close(socketId);
        }
        freeaddrinfo(found);
    }

    void randomPackets() {
        auto client = connected();
        if (!client) {
            return;
        }
        for (int i = 0; i < 100; ++i) {
            client->sendBytes(randomBytes(1 + static_cast<std::size_t>(below(512))));
            ++tally.randomPackets;
        }
        finish(std::move(client));
    }

    void truncatedMessages() {
        auto client = connected();
        if (!client) {
            return;
        }
        for (int i = 0; i < 100; ++i) {
            Bytes bytes = MessageCodec::encode(clientMessage());
            bytes.resize(static_cast<std::size_t>(below(static_cast<int>(bytes.size()))));
            if (!bytes.empty()) {
                client->sendBytes(bytes);
                ++tally.truncatedMessages;
            }
        }
        finish(std::move(client));
    }

    void oversizedPackets() {
        auto client = connected(1 << 20);
        if (!client) {
            return;
        }
        for (int i = 0; i < 8; ++i) {
            client->sendBytes(randomBytes(513 + static_cast<std::size_t>(below(200000))));
            ++tally.oversizedPackets;
            client->poll();
        }
        finish(std::move(client));
    }

    void flood() {
        auto client = connected();
        if (!client) {
            return;
        }
        client->send(CreateRoomMessage{"flood"});
        for (int i = 0; i < 2000 && client->status() != NetClient::Status::Lost; ++i) {
            client->send(clientMessage());
            ++tally.floodedMessages;
            if (i % 100 == 0) {
                client->poll();
            }
        }
        finish(std::move(client));
    }

    void serverMessages() {
        auto client = connected();
        if (!client) {
            return;
        }
        const std::vector<Message> messages = {
            RoomJoinedMessage{"FRIENDS", 0, 0},
            RoomClosedMessage{RoomCloseReason::ServerShutdown},
            RoundResultMessage{1, 5, {0, 1, 2, 3, 4}, {}},
            RaceSnapshotMessage{1000, {RacerState{0, 60000, 0, 1}}},
            RacerFinishedMessage{0, 1},
            WallOpenedMessage{0, 1, false},
        };
        for (const Message& message : messages) {
            client->send(message);
            ++tally.serverMessagesSent;
        }
        finish(std::move(client));
    }

    // More peers from one address than the server takes, all vanishing at once.
    void connectionStorm() {
        std::vector<std::unique_ptr<NetClient>> peers;
        for (int i = 0; i < 12; ++i) {
            auto peer = link(512);
            if (peer != nullptr && peer->connect(options.host, options.port, 2000)) {
                peers.push_back(std::move(peer));
            }
        }
        const auto until = Clock::now() + std::chrono::milliseconds(500);
        while (Clock::now() < until) {
            for (auto& peer : peers) {
                peer->poll();
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        for (auto& peer : peers) {
            if (peer->status() == NetClient::Status::Connected) {
                ++tally.connections;
                ++tally.vanishedPeers;
            }
        }
    }

    void roomGuesses() {
        auto client = connected();
        if (!client) {
            return;
        }
        for (int i = 0; i < 30; ++i) {
            client->send(JoinRoomMessage{randomCode(), "guess"});
            ++tally.roomGuesses;
            pump(*client, 20);
        }
        finish(std::move(client));
    }

    // A room of its own whose race starts, answered with garbage, then the host is gone mid-race.
    void raceInOwnRoomAndVanish() {
        auto client = connected();
        if (!client) {
            return;
        }
        client->send(CreateRoomMessage{randomText(12)});
        pump(*client, 100);
        client->send(SetReadyMessage{true});
        client->send(StartRaceMessage{});
        pump(*client, 200 + below(800));
        for (int i = 0; i < 30; ++i) {
            client->send(SubmitAnswerMessage{static_cast<std::uint8_t>(1 + below(4)), randomText(20)});
            ++tally.floodedMessages;
        }
        pump(*client, 100);
        if (client->status() == NetClient::Status::Lost) {
            ++tally.droppedByServer;
        }
        ++tally.vanishedPeers;
    }

    const HostilePeers::Options& options;
    HostilePeers::Tally& tally;
    std::mt19937_64 random;
};

} // namespace

HostilePeers::Tally HostilePeers::run(const Options& options, std::ostream& out) {
    Tally tally;
    Attack attack(options, tally);
    const auto until = Clock::now() + std::chrono::duration<double>(options.seconds);
    while (Clock::now() < until) {
        attack.oneRound();
        if (tally.rounds % 20 == 0) {
            out << fmt::format("{0} rounds, {1} connections\n", tally.rounds, tally.connections)
                << std::flush;
        }
    }
    tally.answeredAtTheEnd = attack.serverAnswers();
    return tally;
}

} // namespace lanes::hostile
