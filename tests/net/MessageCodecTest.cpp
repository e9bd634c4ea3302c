/*
 * Sends network messages through encode and decode and checks what comes out. The sample list made
 * by everyKind feeds two tests: one wants each message back unchanged, the other wants nothing
 * back once bytes are missing or left over. A table of hand-written packets then covers content
 * that decode must refuse, and its rows become separately named test cases. The tests share no
 * state, so they can run in any order.
 */
#include "src/net/MessageCodec.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace lanes;

namespace {

// One message of every kind, with texts and lists at their limits where they have them.
std::vector<Message> everyKind() {
    // These texts sit exactly on their limits. One byte more and encode would cut the text, so the
    // decoded message would no longer equal the one sent.
    const std::string longName(MessageCodec::MAX_NAME_BYTES, 'n');
    const std::string computerName(MessageCodec::MAX_COMPUTER_NAME_BYTES, 'c');
    const std::string token(MessageCodec::MAX_TOKEN_BYTES, 'f');
    return {
        CreateRoomMessage{"Ann", 3},
        JoinRoomMessage{"ABCD2345", longName, 9},
        SetReadyMessage{false},
        StartRaceMessage{},
        SubmitAnswerMessage{3, std::string(MessageCodec::MAX_ANSWER_BYTES, 'b')},
        SkipWallMessage{2},
        LeaveRoomMessage{},
        RejoinRoomMessage{"ROOM", token},
        RoomJoinedMessage{"ROOM", 4, RoomJoinedMessage::NO_SEAT, token},
        // A full room at its largest: five people with the longest names (one away, its racer run
        // by a computer), the one still racing with four computer racers beside it.
        RoomMembersMessage{{{0, longName, 1, true, true, false, false},
                            {1, longName, 2, false, false, false, true},
                            {2, longName, 0, false, false, true, true},
                            {3, longName, 9, true, false, false, true},
                            {4, longName, 255, true, false, false, true},
                            {5, computerName, 4, true, false, true, false},
                            {6, computerName, 5, true, false, true, false},
                            {7, computerName, 6, true, false, true, false},
                            {8, computerName, 7, true, false, true, false}}},
        RefusedMessage{RefusalReason::StaleRejoin},
        RaceStartedMessage{'B',
                           RaceStartedMessage::NO_LANE,
                           50,
                           3,
                           5,
                           2,
                           {{1, "Fruits"}, {7, "Animals"}},
                           {{0, "Ann", false, 2}, {1, "Rick", true, 7}}},
        RaceSnapshotMessage{123456, {{0, 1250, 1, 0}, {1, 5000, 0, 2}}},
        WallReachedMessage{1, 2},
        AnswerVerdictMessage{1, 2, 0, "Banana"},
        WallOpenedMessage{4, 3, true},
        RacerFinishedMessage{3, 5},
        RoundResultMessage{2, 3, {2, 0, 1, 4, 3}, {1, 4}},
        RoomClosedMessage{RoomCloseReason::ServerShutdown},
        TournamentResultMessage{
            5, longName, true, {{1, 1, 5, 2}, {0, 2, 5, 4}, {2, 3, 4, 3}, {3, 4, 2, 4}, {4, 5, 1, 5}}},
    };
}

// Takes ints so that letters, constants and sums such as VERSION + 1 can stand in one list. The
// cast keeps only the low eight bits: 256 would become 0.
std::vector<std::uint8_t> bytesOf(std::initializer_list<int> values) {
    std::vector<std::uint8_t> bytes;
    for (const int value : values) {
        bytes.push_back(static_cast<std::uint8_t>(value));
    }
    return bytes;
}

} // namespace

TEST(MessageCodec, EveryKindComesBackAsItWasSent) {
    const std::vector<Message> messages = everyKind();
    // A kind added to the Message variant but not to everyKind stops the test here, before it can
    // pass without having tried the new kind.
    ASSERT_EQ(messages.size(), std::variant_size_v<Message>);
    for (const Message& message : messages) {
        const std::vector<std::uint8_t> bytes = MessageCodec::encode(message);
        // The same constant bounds decode, which refuses a packet one byte longer. A message that
        // outgrew it could be sent but not read.
        EXPECT_LE(bytes.size(), MessageCodec::MAX_MESSAGE_BYTES);
        const std::optional<Message> decoded = MessageCodec::decode(bytes);
        // Must stop the test, since the next line dereferences the optional.
        ASSERT_TRUE(decoded) << "kind " << message.index();
        EXPECT_EQ(*decoded, message) << "kind " << message.index();
    }
}

TEST(MessageCodec, EveryMessageCutShortOrLengthenedDecodesToNothing) {
    for (const Message& message : everyKind()) {
        const std::vector<std::uint8_t> bytes = MessageCodec::encode(message);
        // Tries each shorter length from 0 up to one byte less than the whole; a six-byte message
        // is cut to 0, 1, 2, 3, 4 and 5 bytes. This includes cuts that fall neatly between two
        // list entries.
        for (std::size_t length = 0; length < bytes.size(); ++length) {
            EXPECT_FALSE(MessageCodec::decode({bytes.data(), length}))
                << "kind " << message.index() << " cut to " << length;
        }
        // Decode has to use up the whole packet: even one spare zero byte after a complete message
        // makes it invalid.
        std::vector<std::uint8_t> longer = bytes;
        longer.push_back(0);
        EXPECT_FALSE(MessageCodec::decode(longer)) << "kind " << message.index() << " with a byte left over";
    }
}

// The two sides treat an overlong text differently. Encode shortens the 300 letters to
// MAX_NAME_BYTES and still yields a readable message, while decode refuses a packet that announces
// too long a name, as the table below shows.
TEST(MessageCodec, TextsAndListsBeyondTheirLimitsAreCutWhenSent) {
    const auto decoded = MessageCodec::decode(MessageCodec::encode(CreateRoomMessage{std::string(300, 'x')}));
    ASSERT_TRUE(decoded);
    EXPECT_EQ(std::get<CreateRoomMessage>(*decoded).name.size(), MessageCodec::MAX_NAME_BYTES);
}

// The text in what is also turned into the test's name, so it must stay unique among the rows even
// after its spaces and signs become underscores.
struct BadBytes {
    const char* what;
    std::vector<std::uint8_t> bytes;
};

class MessageCodecRefuses : public ::testing::TestWithParam<BadBytes> {};

TEST_P(MessageCodecRefuses, Bytes) {
    EXPECT_FALSE(MessageCodec::decode(GetParam().bytes));
}

// A row starts with the version byte and the type byte, followed by the fields; a text is its
// length and then its letters. In the member mark row, 10 is the type, 1 the number of members, 0
// the seat, 16 the marks, 0 the skin, and then comes the one-letter name. The four marks take the
// bits 1, 2, 4 and 8, so 16 belongs to none of them.
INSTANTIATE_TEST_SUITE_P(
    Table, MessageCodecRefuses,
    ::testing::Values(
        BadBytes{"another version", bytesOf({MessageCodec::VERSION + 1, 4})},
        BadBytes{"the first version", bytesOf({1, 4})},
        BadBytes{"type zero", bytesOf({MessageCodec::VERSION, 0})},
        BadBytes{"an unknown type", bytesOf({MessageCodec::VERSION, 21})},
        BadBytes{"the last type", bytesOf({MessageCodec::VERSION, 255})},
        BadBytes{"a flag that is neither 0 nor 1", bytesOf({MessageCodec::VERSION, 3, 2})},
        BadBytes{"a name longer than its limit",
                 [] {
                     // All 81 announced letters and the skin byte follow, so the packet is
                     // complete and the length itself is what is wrong with it.
                     std::vector<std::uint8_t> bytes = bytesOf({MessageCodec::VERSION, 1, 81});
                     bytes.resize(bytes.size() + 81, 'a');
                     bytes.push_back(0);
                     return bytes;
                 }()},
        BadBytes{"a join without its skin", bytesOf({MessageCodec::VERSION, 2, 1, 'A', 1, 'B'})},
        BadBytes{"a text length beyond the packet", bytesOf({MessageCodec::VERSION, 5, 1, 10, 'a', 'b'})},
        BadBytes{"a token longer than its limit",
                 [] {
                     // The one-letter room code is fine and all 33 token letters are present, so
                     // the packet is not merely cut short.
                     std::vector<std::uint8_t> bytes = bytesOf({MessageCodec::VERSION, 8, 1, 'A', 33});
                     bytes.resize(bytes.size() + 33, 'f');
                     return bytes;
                 }()},
        BadBytes{"ten room members", bytesOf({MessageCodec::VERSION, 10, 10})},
        BadBytes{"a member mark that is none of the four",
                 bytesOf({MessageCodec::VERSION, 10, 1, 0, 16, 0, 1, 'A'})},
        BadBytes{"a computer racer's name beyond its limit",
                 [] {
                     // Seat 5 with mark 4 is a computer racer, whose name has a limit of its own.
                     // The 17 letters are all supplied.
                     std::vector<std::uint8_t> bytes = bytesOf({MessageCodec::VERSION, 10, 1, 5, 4, 0, 17});
                     bytes.resize(bytes.size() + 17, 'c');
                     return bytes;
                 }()},
        BadBytes{"six racers in a snapshot", bytesOf({MessageCodec::VERSION, 13, 0, 0, 0, 0, 6})},
        BadBytes{"a letter that is no letter",
                 bytesOf({MessageCodec::VERSION, 12, '1', 0, 0, 0, 1, 1, 1, 0, 0})},
        BadBytes{"an unknown refusal", bytesOf({MessageCodec::VERSION, 11, 0})},
        BadBytes{"a refusal beyond the last", bytesOf({MessageCodec::VERSION, 11, 8})},
        BadBytes{"six eliminated in a round", bytesOf({MessageCodec::VERSION, 18, 1, 1, 0, 6})},
        BadBytes{"a tournament winner flag of 2", bytesOf({MessageCodec::VERSION, 20, 5, 0, 2, 0})},
        BadBytes{"longer than any message",
                 std::vector<std::uint8_t>(MessageCodec::MAX_MESSAGE_BYTES + 1, MessageCodec::VERSION)}),
    [](const ::testing::TestParamInfo<BadBytes>& param) {
        // GoogleTest accepts only letters, digits and underscores in these names, so "type zero"
        // becomes "type_zero".
        std::string name;
        for (const char c : std::string(param.param.what)) {
            // The cast matters because isalnum is undefined for negative values, which a plain
            // char can hold.
            name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
        }
        return name;
    });

// Decode accepts messages of both directions, so telling whether a kind may come from a client is
// left to isClientMessage. Three kinds from each side are tried.
TEST(MessageCodec, OnlyTheClientsMessagesCountAsTheirs) {
    EXPECT_TRUE(isClientMessage(SubmitAnswerMessage{}));
    EXPECT_TRUE(isClientMessage(LeaveRoomMessage{}));
    EXPECT_TRUE(isClientMessage(RejoinRoomMessage{}));
    EXPECT_FALSE(isClientMessage(TournamentResultMessage{}));
    EXPECT_FALSE(isClientMessage(RoomJoinedMessage{}));
    EXPECT_FALSE(isClientMessage(RoundResultMessage{}));
}
