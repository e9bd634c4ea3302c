#pragma once

#include "src/app/Bot.h"
#include "src/net/Message.h"
#include "src/net/NetClient.h"

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace lanes {

// The built-in player in a room of a rooms server: it joins the room, marks itself ready, and at
// each wall the server says it reached it thinks and types an answer as the single-player bot does
// (with its slips and wrong words), sends it and waits for the server's verdict. It plays the whole
// tournament (watching the rounds after it is put out), prints every round as the single-player
// autoplay view does, from the server's events, and ends with the tournament's result.
class RemoteRaceBot {
public:
    // The words a person of the bot's vocabulary knows for a category and letter.
    using Vocabulary = std::function<std::vector<std::string>(const RaceCategory&, char letter)>;

    enum class State { Connecting, Joining, InRoom, Racing, Finished, Failed };

    RemoteRaceBot(NetClient& client, std::string roomCode, std::string name, BotProfile profile,
                  std::uint64_t seed, Vocabulary vocabulary);

    // Told of every line of the view.
    std::function<void(const std::string&)> onLine;
    // Seconds to wait for the server's answer to the connection before giving up.
    float connectTimeoutSeconds = 5;
    // With no room code the bot opens a room and is its host: it starts the tournament once this
    // many people (itself included) are in it, all ready.
    int startWithPeople = 1;

    // Lets `seconds` pass: takes the server's messages, reacts, and sends what the bot does.
    void tick(float seconds);

    State state() const { return current; }
    // 0 once the tournament was played to its result; 1 when refused or the server could not be
    // reached; 3 when the room closed or the connection was lost.
    int exitCode() const;
    // The lanes in the finishing order the server announced for the last round.
    const std::vector<std::uint8_t>& result() const { return order; }
    // The results of the rounds so far, in order.
    const std::vector<RoundResultMessage>& roundResults() const { return rounds; }
    // The tournament's result, once it is over.
    const std::optional<TournamentResultMessage>& tournament() const { return tournamentResult; }
    // The bot's seat in the room, once in it.
    std::optional<std::uint8_t> seat() const { return ownSeat; }
    // The code of the room the bot is in (the one it opened, for a host), empty before.
    const std::string& room() const { return joinedCode; }
    // The bot's own lane in the race, or none before it starts.
    std::optional<std::uint8_t> lane() const { return ownLane; }
    // Answers sent so far and the verdicts received.
    int answersSent() const { return sent; }

private:
    struct PlannedAnswer {
        int wall = 0;
        std::string text;
        bool skip = false;
        float dueIn = 0;
    };

    void handle(const Message& message);
    void raceStarted(const RaceStartedMessage& started);
    void roundOver(const RoundResultMessage& result);
    void tournamentOver(const TournamentResultMessage& result);
    void planAnswer(int wall, bool afterRejection);
    void sendPlanned(float seconds);
    void fail(State state, const std::string& why, int code);
    void line(std::uint8_t lane, const std::string& what);
    std::string nameOf(std::uint8_t lane) const;
    std::string slip(const std::string& word);
    float draw(float min, float max);

    NetClient& client;
    std::string roomCode;
    std::string name;
    BotProfile profile;
    std::mt19937_64 random;
    Vocabulary vocabulary;
    State current = State::Connecting;
    int code = 0;
    float waited = 0;
    float raceClock = 0;
    RaceStartedMessage race;
    std::optional<std::uint8_t> ownLane;
    std::optional<std::uint8_t> ownSeat;
    std::map<std::uint8_t, std::string> seatNames;
    bool tournamentBegun = false;
    std::string joinedCode;
    bool hosting = false;
    bool startSent = false;
    std::vector<RoundResultMessage> rounds;
    std::optional<TournamentResultMessage> tournamentResult;
    std::optional<PlannedAnswer> planned;
    std::string lastTyped;
    int wrongAtWall = 0;
    int sent = 0;
    std::vector<std::uint8_t> order;
};

} // namespace lanes
