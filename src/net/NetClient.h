#pragma once

#include "src/net/EnetLibrary.h"
#include "src/net/Message.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

typedef struct _ENetHost ENetHost;
typedef struct _ENetPeer ENetPeer;

namespace lanes {

// A client's line to a rooms server over ENet. Everything it receives is decoded with the same
// checks as on the server; what does not decode to a server message is dropped.
class NetClient {
public:
    enum class Status { Connecting, Connected, Lost };

    // `maximumPacketBytes` bounds what the transport reassembles and sends (tests of a misbehaving
    // client raise it). `bindHost`, when given, is the local address the client sends from (so that
    // a server tells test peers on one machine apart). Throws std::runtime_error when no client can
    // be made there.
    explicit NetClient(std::size_t maximumPacketBytes = 512, const std::string& bindHost = {});
    ~NetClient();
    NetClient(const NetClient&) = delete;
    NetClient& operator=(const NetClient&) = delete;

    // Starts connecting to `hostName:port`; false when the name does not resolve. The server is
    // given up after `timeoutMillis` of silence.
    bool connect(const std::string& hostName, std::uint16_t port, std::uint32_t timeoutMillis = 5000);
    // Sends `message` reliably, in order.
    void send(const Message& message);
    // Sends raw bytes as they are (tests of a misbehaving client).
    void sendBytes(std::span<const std::uint8_t> bytes);
    // Takes what has arrived: the messages in order; the status follows the connection.
    std::vector<Message> poll();
    // Leaves politely, waiting up to `waitMillis` for the server to hear it.
    void disconnect(std::uint32_t waitMillis = 200);

    // Drops `share` of the datagrams the client receives from now on (a lossy network in tests).
    void simulateLoss(float share, std::uint64_t seed);

    Status status() const { return state; }
    // Bytes received so far, ENet's own overhead included.
    std::uint64_t bytesReceived() const;

private:
    EnetLibrary library;
    ENetHost* host = nullptr;
    ENetPeer* server = nullptr;
    Status state = Status::Lost;
};

} // namespace lanes
