/*
 * Converts the player record to and from its stored JSON text through one field list,
 * forEachField, which calls a visitor with each key and field. write() visits a const record and
 * copies the fields into an ordered object; read() visits a fresh record and fills it through the
 * readField overload that matches the field's type. A bad value makes readField throw Unreadable,
 * which read() catches and turns into an empty result. A caller therefore gets a complete record
 * or none, not a half-filled one.
 */
#include "src/progression/PersistableStateJson.h"

#include <limits>
#include <nlohmann/json.hpp>

namespace lanes {
namespace {

using Json = nlohmann::ordered_json;

// The one list of stored fields, in stored order, shared by the writer and the reader.
template <typename State, typename Visit> void forEachField(State& state, Visit&& visit) {
    // These keys are the storage format itself. Renaming one makes the value in existing records
    // an ignored key, and the field falls back to its default. A field of a new type also needs a
    // readField overload.
    visit("playerName", state.playerName);
    visit("lettersAvailable", state.lettersAvailable);
    visit("diamonds", state.diamonds);
    visit("currentCharacter", state.currentCharacter);
    visit("unlockedCharacters", state.unlockedCharacters);
    visit("bestPosition", state.bestPosition);
    visit("roundsStarted", state.roundsStarted);
    visit("roundsCompleted", state.roundsCompleted);
    visit("wallsCompleted", state.wallsCompleted);
    visit("tournamentIndex", state.tournamentIndex);
    visit("hasNotificationOnStart", state.hasNotificationOnStart);
    visit("skipBoostersAmount", state.skipBoostersAmount);
    visit("endGamesStarted", state.endGamesStarted);
    visit("oneTimeOfferCharactersShown", state.oneTimeOfferCharactersShown);
    visit("skipBoostersUsed", state.skipBoostersUsed);
    visit("oneTimeOffersShown", state.oneTimeOffersShown);
}

// Leaves the visitor and forEachField in one step; it is caught in read() and does not escape to
// callers.
struct Unreadable {};

// nlohmann would silently wrap an integer that does not fit; a counter beyond 32 bits is no counter of ours.
void readField(const Json& value, std::int32_t& field) {
    // A number with a fraction part, even 3.0, is not an integer here. The parser also turns
    // integers too large for 64 bits into floating point, so those are turned down here as well.
    if (!value.is_number_integer()) {
        throw Unreadable{};
    }
    // The parser stores non-negative integers as unsigned, so they are compared unsigned:
    // 3000000000 exceeds 2147483647 and is refused. Through a signed 64-bit read,
    // 18446744073709551615 would become -1 and pass.
    if (value.is_number_unsigned()) {
        if (value.get<std::uint64_t>() >
            static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max())) {
            throw Unreadable{};
        }
    } else {
        const auto number = value.get<std::int64_t>();
        if (number < std::numeric_limits<std::int32_t>::min() ||
            number > std::numeric_limits<std::int32_t>::max()) {
            throw Unreadable{};
        }
    }
    field = value.get<std::int32_t>();
}

void readField(const Json& value, bool& field) {
    if (!value.is_boolean()) {
        throw Unreadable{};
    }
    field = value.get<bool>();
}

void readField(const Json& value, std::string& field) {
    if (!value.is_string()) {
        throw Unreadable{};
    }
    field = value.get<std::string>();
}

void readField(const Json& value, std::vector<std::string>& field) {
    if (!value.is_array()) {
        throw Unreadable{};
    }
    // Collected apart from the field, so that a non-string item halfway through leaves the field
    // as it was.
    std::vector<std::string> items;
    for (const Json& item : value) {
        if (!item.is_string()) {
            throw Unreadable{};
        }
        items.push_back(item.get<std::string>());
    }
    field = std::move(items);
}

} // namespace

std::string PersistableStateJson::write(const PersistableState& state) {
    Json object = Json::object();
    forEachField(state, [&](const char* key, const auto& field) { object[key] = field; });
    // A name typed on some keyboards may not be valid UTF-8; it must not stop the save.
    return object.dump(-1, ' ', false, Json::error_handler_t::replace);
}

std::optional<PersistableState> PersistableStateJson::read(const std::string& text) {
    // The false turns off parse exceptions: malformed text yields a discarded value, which is not
    // an object and so ends in the same empty result as valid JSON of another kind.
    const Json object = Json::parse(text, nullptr, false);
    if (!object.is_object()) {
        return std::nullopt;
    }
    PersistableState state;
    try {
        forEachField(state, [&](const char* key, auto& field) {
            const auto found = object.find(key);
            if (found != object.end() && !found->is_null()) {
                readField(*found, field);
            }
        });
    } catch (const Unreadable&) {
        // Fields visited before the bad one are already filled in; the local record is dropped
        // with them.
        return std::nullopt;
    }
    return state;
}

} // namespace lanes
