// lanes-hostile-peers: throws what no well-behaved client sends at a running rooms server, then
// checks that it still answers. Exit 0 when it does, 1 when not.
#include "tools/hostile-peers/HostilePeers.h"

#include <CLI/CLI.hpp>
#include <fmt/format.h>
#include <iostream>

int main(int argc, char** argv) {
    CLI::App app{
        "Attacks a rooms server with hostile peers, then checks that it still answers a new client."};
    lanes::hostile::HostilePeers::Options options;
    app.add_option("--host", options.host, "The server's address");
    app.add_option("--from", options.bindHost, "The local address the peers send from");
    app.add_option("--port", options.port, "The server's UDP port")->required();
    app.add_option("--seconds", options.seconds, "How long to attack");
    app.add_option("--seed", options.seed, "Seed of the attacks");
    app.add_option("--spare-room", options.spareRoom, "A room code the peers never join");
    CLI11_PARSE(app, argc, argv);

    const auto tally = lanes::hostile::HostilePeers::run(options, std::cout);
    std::cout << fmt::format(
        "rounds {0}, connections {1}, junk datagrams {2}, random packets {3}, truncated messages {4}, "
        "oversized packets {5}, flooded messages {6}, server messages from a client {7}, room guesses {8}, "
        "peers vanished {9}, peers the server dropped {10}\n",
        tally.rounds, tally.connections, tally.junkDatagrams, tally.randomPackets, tally.truncatedMessages,
        tally.oversizedPackets, tally.floodedMessages, tally.serverMessagesSent, tally.roomGuesses,
        tally.vanishedPeers, tally.droppedByServer);
    if (!tally.answeredAtTheEnd) {
        std::cout << "FAIL: the server did not answer a new client at the end\n";
        return 1;
    }
    std::cout << "the server answered a new client at the end\n";
    return 0;
}
