#pragma once

#include <cstdint>
#include <iosfwd>
#include <string>

namespace lanes::hostile {

// Attacks a rooms server for a while from peers that break every rule a client could break, then
// checks that the server still answers a new client. The peers keep out of `spareRoom`, the room
// whose race others watch meanwhile.
class HostilePeers {
public:
    struct Options {
        std::string host = "127.0.0.1";
        // The local address the peers send from (127.0.0.2: apart from the clients on 127.0.0.1).
        std::string bindHost = "127.0.0.2";
        std::uint16_t port = 0;
        double seconds = 10;
        std::uint64_t seed = 1;
        std::string spareRoom;
    };

    // What was thrown at the server.
    struct Tally {
        int rounds = 0;
        int connections = 0;
        int junkDatagrams = 0;
        int randomPackets = 0;
        int truncatedMessages = 0;
        int oversizedPackets = 0;
        int floodedMessages = 0;
        int serverMessagesSent = 0;
        int roomGuesses = 0;
        int vanishedPeers = 0;
        int droppedByServer = 0;
        bool answeredAtTheEnd = false;
    };

    // Runs the attacks for `options.seconds` and probes the server; progress goes to `out`.
    static Tally run(const Options& options, std::ostream& out);
};

} // namespace lanes::hostile
