#include "src/net/MessageCodec.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace lanes;

namespace {

// One message of every kind, with texts and lists at their limits where they have them.
std::vector<Message> everyKind() {
    const std::string longName(MessageCodec::MAX_NAME_BYTES, 'n');
    return {
        CreateRoomMessage{"Ann"},
        JoinRoomMessage{"ABCD2345", longName},
        SetReadyMessage{false},
        StartRaceMessage{},
        SubmitAnswerMessage{3, std::string(MessageCodec::MAX_ANSWER_BYTES, 'b')},
        SkipWallMessage{2},
        LeaveRoomMessage{},
        RoomJoinedMessage{"ROOM", 4, RoomJoinedMessage::NO_SEAT},
        RoomMembersMessage{
            {{0, "Ann", true}, {1, "Bob", false}, {2, "C", false}, {3, "D", true}, {4, "E", true}}},
        RefusedMessage{RefusalReason::RoomFull},
        RaceStartedMessage{
            'B', 2, 50, {{1, "Fruits"}, {7, "Animals"}}, {{0, "Ann", false}, {1, "Rick", true}}},
        RaceSnapshotMessage{123456, {{0, 1250, 1, 0}, {1, 5000, 0, 2}}},
        WallReachedMessage{1, 2},
        AnswerVerdictMessage{1, 2, 0, "Banana"},
        WallOpenedMessage{4, 3, true},
        RacerFinishedMessage{3, 5},
        RoundResultMessage{{2, 0, 1, 4, 3}},
        RoomClosedMessage{RoomCloseReason::ServerShutdown},
    };
}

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
    ASSERT_EQ(messages.size(), std::variant_size_v<Message>);
    for (const Message& message : messages) {
        const std::vector<std::uint8_t> bytes = MessageCodec::encode(message);
        EXPECT_LE(bytes.size(), MessageCodec::MAX_MESSAGE_BYTES);
        const std::optional<Message> decoded = MessageCodec::decode(bytes);
        ASSERT_TRUE(decoded) << "kind " << message.index();
        EXPECT_EQ(*decoded, message) << "kind " << message.index();
    }
}

TEST(MessageCodec, EveryMessageCutShortOrLengthenedDecodesToNothing) {
    for (const Message& message : everyKind()) {
        const std::vector<std::uint8_t> bytes = MessageCodec::encode(message);
        for (std::size_t length = 0; length < bytes.size(); ++length) {
            EXPECT_FALSE(MessageCodec::decode({bytes.data(), length}))
                << "kind " << message.index() << " cut to " << length;
        }
        std::vector<std::uint8_t> longer = bytes;
        longer.push_back(0);
        EXPECT_FALSE(MessageCodec::decode(longer)) << "kind " << message.index() << " with a byte left over";
    }
}

TEST(MessageCodec, TextsAndListsBeyondTheirLimitsAreCutWhenSent) {
    const auto decoded = MessageCodec::decode(MessageCodec::encode(CreateRoomMessage{std::string(300, 'x')}));
    ASSERT_TRUE(decoded);
    EXPECT_EQ(std::get<CreateRoomMessage>(*decoded).name.size(), MessageCodec::MAX_NAME_BYTES);
}

struct BadBytes {
    const char* what;
    std::vector<std::uint8_t> bytes;
};

class MessageCodecRefuses : public ::testing::TestWithParam<BadBytes> {};

TEST_P(MessageCodecRefuses, Bytes) {
    EXPECT_FALSE(MessageCodec::decode(GetParam().bytes));
}

INSTANTIATE_TEST_SUITE_P(
    Table, MessageCodecRefuses,
    ::testing::Values(BadBytes{"another version", bytesOf({2, 4})}, BadBytes{"type zero", bytesOf({1, 0})},
                      BadBytes{"an unknown type", bytesOf({1, 19})},
                      BadBytes{"the last type", bytesOf({1, 255})},
                      BadBytes{"a flag that is neither 0 nor 1", bytesOf({1, 3, 2})},
                      BadBytes{"a name longer than its limit",
                               [] {
                                   std::vector<std::uint8_t> bytes = bytesOf({1, 1, 81});
                                   bytes.resize(bytes.size() + 81, 'a');
                                   return bytes;
                               }()},
                      BadBytes{"a text length beyond the packet", bytesOf({1, 5, 1, 10, 'a', 'b'})},
                      BadBytes{"six racers in a snapshot", bytesOf({1, 12, 0, 0, 0, 0, 6})},
                      BadBytes{"a letter that is no letter", bytesOf({1, 11, '1', 0, 0, 0, 0, 0})},
                      BadBytes{"an unknown refusal", bytesOf({1, 10, 0})},
                      BadBytes{"longer than any message",
                               std::vector<std::uint8_t>(MessageCodec::MAX_MESSAGE_BYTES + 1, 1)}),
    [](const ::testing::TestParamInfo<BadBytes>& param) {
        std::string name;
        for (const char c : std::string(param.param.what)) {
            name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
        }
        return name;
    });

TEST(MessageCodec, OnlyTheClientsMessagesCountAsTheirs) {
    EXPECT_TRUE(isClientMessage(SubmitAnswerMessage{}));
    EXPECT_TRUE(isClientMessage(LeaveRoomMessage{}));
    EXPECT_FALSE(isClientMessage(RoomJoinedMessage{}));
    EXPECT_FALSE(isClientMessage(RoundResultMessage{}));
}
