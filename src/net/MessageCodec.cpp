/*
 * Turns messages into bytes and back: a version byte, a type byte, then the message's fields in a
 * fixed order. Encoding picks a write overload through std::visit and cuts text and lists that are
 * too long; decoding finds the type by its index and runs the matching read overload, which
 * refuses what is over a limit instead of cutting it. Each write and its read must name the same
 * fields in the same order with the same limits, since the bytes carry no field names. A decoded
 * message counts only if its fields use up the packet exactly.
 */
#include "src/net/MessageCodec.h"

#include <algorithm>
#include <string>
#include <type_traits>
#include <utility>

namespace lanes {

namespace {

// Appends values to `bytes`, low byte first whatever the machine's own order: the 16-bit value
// 0x1234 becomes 34 12, and the 32-bit value 0x01020304 becomes 04 03 02 01.
class Writer {
public:
    void u8(std::uint8_t value) { bytes.push_back(value); }
    void u16(std::uint16_t value) {
        u8(static_cast<std::uint8_t>(value & 0xFF));
        u8(static_cast<std::uint8_t>(value >> 8));
    }
    void u32(std::uint32_t value) {
        u16(static_cast<std::uint16_t>(value & 0xFFFF));
        u16(static_cast<std::uint16_t>(value >> 16));
    }
    // One length byte, then the characters without a terminator. The limit counts bytes and must
    // not exceed 255, or the length would not fit its byte. Longer text is cut silently: 30 bytes
    // under a limit of 24 are written as 24.
    void text(const std::string& value, std::size_t limit) {
        const std::size_t length = std::min(value.size(), limit);
        u8(static_cast<std::uint8_t>(length));
        bytes.insert(bytes.end(), value.begin(), value.begin() + static_cast<std::ptrdiff_t>(length));
    }
    std::vector<std::uint8_t> bytes;
};

// Reads what Writer wrote, from a view it does not own, so the packet must outlive it. Every read
// returns false when the bytes run out or break a rule; some bytes may be consumed by then, so the
// caller gives up on the whole packet and does not try again.
class Reader {
public:
    explicit Reader(std::span<const std::uint8_t> bytes) : input(bytes) {}

    bool u8(std::uint8_t& value) {
        if (at >= input.size()) {
            return false;
        }
        value = input[at++];
        return true;
    }
    // Only 0 and 1 are taken, so a flag has a single valid form on the wire.
    bool flag(bool& value) {
        std::uint8_t raw = 0;
        if (!u8(raw) || raw > 1) {
            return false;
        }
        value = raw == 1;
        return true;
    }
    bool u16(std::uint16_t& value) {
        std::uint8_t low = 0;
        std::uint8_t high = 0;
        if (!u8(low) || !u8(high)) {
            return false;
        }
        // Both bytes are promoted to int before the shift, so the high one keeps its bits: 34 12
        // gives 0x34 | 0x1200 = 0x1234.
        value = static_cast<std::uint16_t>(low | (high << 8));
        return true;
    }
    bool u32(std::uint32_t& value) {
        std::uint16_t low = 0;
        std::uint16_t high = 0;
        if (!u16(low) || !u16(high)) {
            return false;
        }
        value = static_cast<std::uint32_t>(low) | (static_cast<std::uint32_t>(high) << 16);
        return true;
    }
    bool text(std::string& value, std::size_t limit) {
        std::uint8_t length = 0;
        // `at` never passes the end, so the subtraction cannot wrap. A length of 5 with 3 bytes
        // left is refused before anything is copied.
        if (!u8(length) || length > limit || input.size() - at < length) {
            return false;
        }
        value.assign(reinterpret_cast<const char*>(input.data() + at), length);
        at += length;
        return true;
    }
    // Reads the size of a list. The limit is checked before the caller resizes its vector, so a
    // packet cannot make it larger than the format allows.
    bool count(std::size_t& value, std::size_t limit) {
        std::uint8_t raw = 0;
        if (!u8(raw) || raw > limit) {
            return false;
        }
        value = raw;
        return true;
    }
    // True only when nothing is left over; it is what turns away a packet with extra bytes after
    // its last field.
    bool done() const { return at == input.size(); }

private:
    std::span<const std::uint8_t> input;
    // The next byte to read; it moves only after a successful check, so it stays between 0 and the
    // input's size.
    std::size_t at = 0;
};

using C = MessageCodec;

// The marks of a room member, one bit each.
constexpr std::uint8_t MEMBER_READY = 1;
constexpr std::uint8_t MEMBER_HOST = 2;
constexpr std::uint8_t MEMBER_COMPUTER = 4;
constexpr std::uint8_t MEMBER_ELIMINATED = 8;

// Packs the four marks into one byte: a ready host is 1 | 2 = 3, a ready computer racer 1 | 4 = 5.
std::uint8_t memberFlags(const RoomMember& member) {
    return static_cast<std::uint8_t>((member.ready ? MEMBER_READY : 0) | (member.host ? MEMBER_HOST : 0) |
                                     (member.computer ? MEMBER_COMPUTER : 0) |
                                     (member.eliminated ? MEMBER_ELIMINATED : 0));
}

// People's names may be long; the computer racers on the lanes no person takes have short ones.
std::size_t nameLimit(const RoomMember& member) {
    return member.seat >= RoomMember::COMPUTER_SEATS ? C::MAX_COMPUTER_NAME_BYTES : C::MAX_NAME_BYTES;
}

// A count byte, then one byte per entry; entries past MAX_RACERS are left out. The round result
// uses it for its seats too.
void writeLanes(Writer& out, const std::vector<std::uint8_t>& lanes) {
    const std::size_t count = std::min(lanes.size(), C::MAX_RACERS);
    out.u8(static_cast<std::uint8_t>(count));
    for (std::size_t i = 0; i < count; ++i) {
        out.u8(lanes[i]);
    }
}

void write(Writer& out, const CreateRoomMessage& m) {
    out.text(m.name, C::MAX_NAME_BYTES);
    out.u8(m.skin);
}
void write(Writer& out, const JoinRoomMessage& m) {
    out.text(m.code, C::MAX_CODE_BYTES);
    out.text(m.name, C::MAX_NAME_BYTES);
    out.u8(m.skin);
}
void write(Writer& out, const SetReadyMessage& m) {
    out.u8(m.ready ? 1 : 0);
}
// No fields, so the packet is just the version and type bytes.
void write(Writer&, const StartRaceMessage&) {}
void write(Writer& out, const SubmitAnswerMessage& m) {
    out.u8(m.wall);
    out.text(m.text, C::MAX_ANSWER_BYTES);
}
void write(Writer& out, const SkipWallMessage& m) {
    out.u8(m.wall);
}
void write(Writer&, const LeaveRoomMessage&) {}
void write(Writer& out, const RejoinRoomMessage& m) {
    out.text(m.code, C::MAX_CODE_BYTES);
    out.text(m.token, C::MAX_TOKEN_BYTES);
}
void write(Writer& out, const RoomJoinedMessage& m) {
    out.text(m.code, C::MAX_CODE_BYTES);
    out.u8(m.seat);
    out.u8(m.hostSeat);
    out.text(m.rejoinToken, C::MAX_TOKEN_BYTES);
}
// The count written is the cut one, so it matches the members that follow. Within a member the
// seat comes first, because the reader needs it to know the name's limit.
void write(Writer& out, const RoomMembersMessage& m) {
    const std::size_t count = std::min(m.members.size(), C::MAX_MEMBERS);
    out.u8(static_cast<std::uint8_t>(count));
    for (std::size_t i = 0; i < count; ++i) {
        const RoomMember& member = m.members[i];
        out.u8(member.seat);
        out.u8(memberFlags(member));
        out.u8(member.skin);
        out.text(member.name, nameLimit(member));
    }
}
void write(Writer& out, const RefusedMessage& m) {
    out.u8(static_cast<std::uint8_t>(m.reason));
}
void write(Writer& out, const RaceStartedMessage& m) {
    out.u8(static_cast<std::uint8_t>(m.letter));
    out.u8(m.yourLane);
    out.u16(m.trackLength);
    out.u8(m.round);
    out.u8(m.rounds);
    out.u8(m.advancing);
    const std::size_t categories = std::min(m.categories.size(), C::MAX_CATEGORIES);
    out.u8(static_cast<std::uint8_t>(categories));
    for (std::size_t i = 0; i < categories; ++i) {
        // A negative id goes through its unsigned form and comes back the same: -1 is sent as
        // 0xFFFFFFFF.
        out.u32(static_cast<std::uint32_t>(m.categories[i].id));
        out.text(m.categories[i].title, C::MAX_TITLE_BYTES);
    }
    const std::size_t racers = std::min(m.racers.size(), C::MAX_RACERS);
    out.u8(static_cast<std::uint8_t>(racers));
    for (std::size_t i = 0; i < racers; ++i) {
        out.u8(m.racers[i].lane);
        out.text(m.racers[i].name, C::MAX_NAME_BYTES);
        out.u8(m.racers[i].computer ? 1 : 0);
        out.u8(m.racers[i].skin);
    }
}
// A racer takes 5 bytes: lane, two of progress, wall and place. With the 2 header bytes, 4 of time
// and 1 of count, a snapshot of two racers is 7 + 10 = 17 bytes.
void write(Writer& out, const RaceSnapshotMessage& m) {
    out.u32(m.raceMillis);
    const std::size_t racers = std::min(m.racers.size(), C::MAX_RACERS);
    out.u8(static_cast<std::uint8_t>(racers));
    for (std::size_t i = 0; i < racers; ++i) {
        out.u8(m.racers[i].lane);
        out.u16(m.racers[i].progress);
        out.u8(m.racers[i].atWall);
        out.u8(m.racers[i].place);
    }
}
void write(Writer& out, const WallReachedMessage& m) {
    out.u8(m.lane);
    out.u8(m.wall);
}
void write(Writer& out, const AnswerVerdictMessage& m) {
    out.u8(m.lane);
    out.u8(m.wall);
    out.u8(m.reason);
    out.text(m.entry, C::MAX_ANSWER_BYTES);
}
void write(Writer& out, const WallOpenedMessage& m) {
    out.u8(m.lane);
    out.u8(m.wall);
    out.u8(m.skipped ? 1 : 0);
}
void write(Writer& out, const RacerFinishedMessage& m) {
    out.u8(m.lane);
    out.u8(m.place);
}
void write(Writer& out, const RoundResultMessage& m) {
    out.u8(m.round);
    out.u8(m.advancing);
    writeLanes(out, m.order);
    writeLanes(out, m.eliminated);
}
void write(Writer& out, const RoomClosedMessage& m) {
    out.u8(static_cast<std::uint8_t>(m.reason));
}
void write(Writer& out, const TournamentResultMessage& m) {
    out.u8(m.rounds);
    out.text(m.winner, C::MAX_NAME_BYTES);
    out.u8(m.winnerComputer ? 1 : 0);
    // Standings share the racers' limit. They are sorted best first, so a cut would drop the last
    // ones.
    const std::size_t count = std::min(m.standings.size(), C::MAX_RACERS);
    out.u8(static_cast<std::uint8_t>(count));
    for (std::size_t i = 0; i < count; ++i) {
        out.u8(m.standings[i].seat);
        out.u8(m.standings[i].place);
        out.u8(m.standings[i].lastRound);
        out.u8(m.standings[i].finishPlace);
    }
}

// On a short packet the vector is left partly filled; the caller's false makes the whole message
// void.
bool readLanes(Reader& in, std::vector<std::uint8_t>& lanes) {
    std::size_t count = 0;
    if (!in.count(count, C::MAX_RACERS)) {
        return false;
    }
    lanes.resize(count);
    for (std::uint8_t& lane : lanes) {
        if (!in.u8(lane)) {
            return false;
        }
    }
    return true;
}

// In the read overloads && keeps the fields in wire order and stops at the first failure. A
// half-filled message never gets out, since readAlternative() drops it.
bool read(Reader& in, CreateRoomMessage& m) {
    return in.text(m.name, C::MAX_NAME_BYTES) && in.u8(m.skin);
}
bool read(Reader& in, JoinRoomMessage& m) {
    return in.text(m.code, C::MAX_CODE_BYTES) && in.text(m.name, C::MAX_NAME_BYTES) && in.u8(m.skin);
}
bool read(Reader& in, SetReadyMessage& m) {
    return in.flag(m.ready);
}
bool read(Reader&, StartRaceMessage&) {
    return true;
}
bool read(Reader& in, SubmitAnswerMessage& m) {
    return in.u8(m.wall) && in.text(m.text, C::MAX_ANSWER_BYTES);
}
bool read(Reader& in, SkipWallMessage& m) {
    return in.u8(m.wall);
}
bool read(Reader&, LeaveRoomMessage&) {
    return true;
}
bool read(Reader& in, RejoinRoomMessage& m) {
    return in.text(m.code, C::MAX_CODE_BYTES) && in.text(m.token, C::MAX_TOKEN_BYTES);
}
bool read(Reader& in, RoomJoinedMessage& m) {
    return in.text(m.code, C::MAX_CODE_BYTES) && in.u8(m.seat) && in.u8(m.hostSeat) &&
           in.text(m.rejoinToken, C::MAX_TOKEN_BYTES);
}
bool read(Reader& in, RoomMembersMessage& m) {
    std::size_t count = 0;
    if (!in.count(count, C::MAX_MEMBERS)) {
        return false;
    }
    m.members.resize(count);
    constexpr std::uint8_t ALL_FLAGS = MEMBER_READY | MEMBER_HOST | MEMBER_COMPUTER | MEMBER_ELIMINATED;
    for (RoomMember& member : m.members) {
        std::uint8_t flags = 0;
        // Unknown marks are refused: the four known ones add up to 15, so a flags byte of 16 fails
        // while 15 passes.
        if (!in.u8(member.seat) || !in.u8(flags) || (flags & ~ALL_FLAGS) != 0 || !in.u8(member.skin)) {
            return false;
        }
        member.ready = (flags & MEMBER_READY) != 0;
        member.host = (flags & MEMBER_HOST) != 0;
        member.computer = (flags & MEMBER_COMPUTER) != 0;
        member.eliminated = (flags & MEMBER_ELIMINATED) != 0;
        // The seat read above selects the limit, so this has to come after it.
        if (!in.text(member.name, nameLimit(member))) {
            return false;
        }
    }
    return true;
}
bool read(Reader& in, RefusedMessage& m) {
    std::uint8_t raw = 0;
    // Checked before the cast, so `reason` holds a named value: 1 to 7 pass, 0 and 8 do not. A
    // reason added after StaleRejoin is refused until this bound moves with it.
    if (!in.u8(raw) || raw < 1 || raw > static_cast<std::uint8_t>(RefusalReason::StaleRejoin)) {
        return false;
    }
    m.reason = static_cast<RefusalReason>(raw);
    return true;
}
bool read(Reader& in, RaceStartedMessage& m) {
    std::uint8_t letter = 0;
    std::size_t categories = 0;
    // The letter must be a capital from A to Z, although write() sends whatever it is given. The
    // lane may be any byte, as NO_LANE is a valid value here.
    if (!in.u8(letter) || letter < 'A' || letter > 'Z' || !in.u8(m.yourLane) || !in.u16(m.trackLength) ||
        !in.u8(m.round) || !in.u8(m.rounds) || !in.u8(m.advancing) ||
        !in.count(categories, C::MAX_CATEGORIES)) {
        return false;
    }
    m.letter = static_cast<char>(letter);
    m.categories.resize(categories);
    for (RaceCategory& category : m.categories) {
        std::uint32_t id = 0;
        if (!in.u32(id) || !in.text(category.title, C::MAX_TITLE_BYTES)) {
            return false;
        }
        category.id = static_cast<std::int32_t>(id);
    }
    std::size_t racers = 0;
    // The racers' count follows the last category, so it can be read only once all categories are.
    if (!in.count(racers, C::MAX_RACERS)) {
        return false;
    }
    m.racers.resize(racers);
    for (RaceRacerInfo& racer : m.racers) {
        if (!in.u8(racer.lane) || !in.text(racer.name, C::MAX_NAME_BYTES) || !in.flag(racer.computer) ||
            !in.u8(racer.skin)) {
            return false;
        }
    }
    return true;
}
bool read(Reader& in, RaceSnapshotMessage& m) {
    std::size_t racers = 0;
    if (!in.u32(m.raceMillis) || !in.count(racers, C::MAX_RACERS)) {
        return false;
    }
    m.racers.resize(racers);
    for (RacerState& racer : m.racers) {
        if (!in.u8(racer.lane) || !in.u16(racer.progress) || !in.u8(racer.atWall) || !in.u8(racer.place)) {
            return false;
        }
    }
    return true;
}
bool read(Reader& in, WallReachedMessage& m) {
    return in.u8(m.lane) && in.u8(m.wall);
}
bool read(Reader& in, AnswerVerdictMessage& m) {
    // The verdict's reason stays a raw byte and is not checked against AnswerReason here.
    return in.u8(m.lane) && in.u8(m.wall) && in.u8(m.reason) && in.text(m.entry, C::MAX_ANSWER_BYTES);
}
bool read(Reader& in, WallOpenedMessage& m) {
    return in.u8(m.lane) && in.u8(m.wall) && in.flag(m.skipped);
}
bool read(Reader& in, RacerFinishedMessage& m) {
    return in.u8(m.lane) && in.u8(m.place);
}
bool read(Reader& in, RoundResultMessage& m) {
    return in.u8(m.round) && in.u8(m.advancing) && readLanes(in, m.order) && readLanes(in, m.eliminated);
}
bool read(Reader& in, RoomClosedMessage& m) {
    std::uint8_t raw = 0;
    // The same check as for a refusal: only 1 and 2 name a reason, and a new last reason must move
    // the bound.
    if (!in.u8(raw) || raw < 1 || raw > static_cast<std::uint8_t>(RoomCloseReason::ServerShutdown)) {
        return false;
    }
    m.reason = static_cast<RoomCloseReason>(raw);
    return true;
}
bool read(Reader& in, TournamentResultMessage& m) {
    std::size_t count = 0;
    if (!in.u8(m.rounds) || !in.text(m.winner, C::MAX_NAME_BYTES) || !in.flag(m.winnerComputer) ||
        !in.count(count, C::MAX_RACERS)) {
        return false;
    }
    m.standings.resize(count);
    for (TournamentStanding& standing : m.standings) {
        if (!in.u8(standing.seat) || !in.u8(standing.place) || !in.u8(standing.lastRound) ||
            !in.u8(standing.finishPlace)) {
            return false;
        }
    }
    return true;
}

// The type byte is the alternative's index in Message plus one: new messages go at its end.
template <std::size_t I = 0> std::optional<Message> readAlternative(std::size_t index, Reader& in) {
    // Turns the runtime index into a compile-time type by trying I = 0, 1, 2 and so on. Index 2
    // fails at 0 and 1, then reads a SetReadyMessage. An index past the last alternative ends in
    // the else branch, so an unknown type gives nothing.
    if constexpr (I < std::variant_size_v<Message>) {
        if (index == I) {
            std::variant_alternative_t<I, Message> message;
            // done() runs after the fields are read, so a well-formed message with a byte too many
            // is refused as well.
            if (!read(in, message) || !in.done()) {
                return std::nullopt;
            }
            return Message(std::move(message));
        }
        return readAlternative<I + 1>(index, in);
    } else {
        return std::nullopt;
    }
}

} // namespace

// A SetReadyMessage with `ready` true has index 2 and becomes VERSION, 3, 1. Text and lists over
// their limits arrive shortened without notice to the caller.
std::vector<std::uint8_t> MessageCodec::encode(const Message& message) {
    Writer out;
    out.u8(VERSION);
    out.u8(static_cast<std::uint8_t>(message.index() + 1));
    std::visit([&out](const auto& alternative) { write(out, alternative); }, message);
    // `bytes` is a member, not a local of its own, so without the move it would be copied.
    return std::move(out.bytes);
}

// Accepts both sides' messages; isClientMessage() tells them apart. The result owns its text and
// lists, so the packet may be freed afterwards.
std::optional<Message> MessageCodec::decode(std::span<const std::uint8_t> bytes) {
    // The size test comes first because the next ones read bytes 0 and 1. Type 0 is never written,
    // as encode() adds one to the index.
    if (bytes.size() < 2 || bytes.size() > MAX_MESSAGE_BYTES || bytes[0] != VERSION || bytes[1] == 0) {
        return std::nullopt;
    }
    Reader in(bytes.subspan(2));
    return readAlternative(static_cast<std::size_t>(bytes[1] - 1), in);
}

} // namespace lanes
