/*
 * Gathers the credentials, event tokens, advert placements and application id that the outside
 * services need. load reads the JSON file first and the environment second, so a well-formed
 * variable replaces the file's value and a malformed one leaves it standing. Each value must pass
 * a shape test on its way in, and one that fails is dropped with a warning. current loads on first
 * use and keeps the result until setCurrent or reset changes it.
 */
#include "src/services/ServicesConfig.h"

#include "engine/core/Log.h"
#include "engine/storage/Paths.h"
#include "src/services/AdjustEvents.h"
#include "src/services/AdsPlacements.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <fmt/format.h>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <span>
#include <sstream>

#ifndef LANES_APP_VERSION
// Fallback for a build that defines no version.
#define LANES_APP_VERSION "0.0"
#endif

namespace lanes {

namespace {

// Null means not loaded yet: current fills the slot on demand, and reset empties it so that the
// next call loads again.
std::unique_ptr<ServicesConfig>& currentConfig() {
    static std::unique_ptr<ServicesConfig> config;
    return config;
}

// The length must match exactly and nothing is trimmed, so a value with a trailing blank or line
// feed is rejected.
bool allCharacters(std::string_view text, std::size_t length, bool (*accept)(char)) {
    return text.size() == length && std::all_of(text.begin(), text.end(), accept);
}

bool isHex(char c) {
    // The cast is needed because isxdigit is undefined for negative values other than EOF, and a
    // plain char may be negative.
    return std::isxdigit(static_cast<unsigned char>(c)) != 0;
}
// Stricter than isHex: "3F" passes there and fails here.
bool isLowerHex(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
}
bool isLowerAlnum(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z');
}

// The Adjust app secret is a secret id followed by four integers, separated by commas.
bool isAppSecret(std::string_view text) {
    int numbers = 0;
    std::string part;
    std::istringstream stream{std::string(text)};
    while (std::getline(stream, part, ',')) {
        // Blanks are removed from this copy only, so "1, 22, 333, 4, 5" is accepted but stored
        // with its blanks. An empty part, as in "1,,2", fails the test below.
        part.erase(std::remove_if(part.begin(), part.end(), [](char c) { return c == ' '; }), part.end());
        if (part.empty() ||
            !std::all_of(part.begin(), part.end(), [](char c) { return c >= '0' && c <= '9'; })) {
            return false;
        }
        ++numbers;
    }
    // The secret id and the four integers make five parts; the id must be all digits too.
    return numbers == 5;
}

// One credential's accepted shape, described for the warning that rejects a malformed one.
struct Shape {
    // Completes the sentence "... is not ..." in the warning, so it has to read as a noun phrase.
    const char* description;
    // A plain function pointer, so the lambdas below must capture nothing.
    bool (*accepts)(std::string_view);
};

const Shape GAME_KEY{"32 hexadecimal characters",
                     [](std::string_view t) { return allCharacters(t, 32, isHex); }};
const Shape SECRET_KEY{"40 hexadecimal characters",
                       [](std::string_view t) { return allCharacters(t, 40, isHex); }};
const Shape APP_TOKEN{"12 lower-case letters and digits",
                      [](std::string_view t) { return allCharacters(t, 12, isLowerAlnum); }};
const Shape APP_SECRET{"a secret id and four integers, separated by commas", isAppSecret};
const Shape EVENT_TOKEN{"6 lower-case letters and digits",
                        [](std::string_view t) { return allCharacters(t, 6, isLowerAlnum); }};
const Shape PLACEMENT{"14 lower-case hexadecimal characters",
                      [](std::string_view t) { return allCharacters(t, 14, isLowerHex); }};
// For values of which nothing is checked except that they are there.
const Shape ANY_TEXT{"a non-empty text", [](std::string_view t) { return !t.empty(); }};

// Stores `value` in `target` when it has the expected shape; the warning names where the value came
// from but never repeats it.
void assign(std::string& target, const std::string& value, const Shape& shape, std::string_view source) {
    // A rejected value leaves `target` as it was, which is how a value from the file survives a
    // malformed variable.
    if (!shape.accepts(value)) {
        engine::Log::warning(
            fmt::format("Services configuration: {0} is not {1}; ignored", source, shape.description));
        return;
    }
    target = value;
}

std::optional<std::string> environment(const std::string& name) {
    const char* value = std::getenv(name.c_str());
    // A variable set to an empty text counts as unset, so it neither blanks a value from the file
    // nor causes a warning.
    if (value == nullptr || *value == '\0') {
        return std::nullopt;
    }
    return std::string(value);
}

std::string upperCase(std::string_view text) {
    std::string result(text);
    std::transform(result.begin(), result.end(), result.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return result;
}

// Reads one text member of `object`, warning when it is there but not a text.
void readMember(const nlohmann::json& object, std::string_view key, std::string& target, const Shape& shape,
                std::string_view source) {
    auto found = object.find(key);
    // An absent key is normal, since every setting is optional, and passes without a warning.
    if (found == object.end()) {
        return;
    }
    const std::string where = fmt::format("{0} key \"{1}\"", source, key);
    if (!found->is_string()) {
        engine::Log::warning(fmt::format("Services configuration: {0} is not a text; ignored", where));
        return;
    }
    assign(target, found->get<std::string>(), shape, where);
}

// Reads a member that maps known names to texts of one shape (event tokens, placements).
void readTable(const nlohmann::json& object, std::string_view key, std::span<const std::string_view> names,
               const Shape& shape, ServicesConfig::Table& target, std::string_view source) {
    auto found = object.find(key);
    if (found == object.end()) {
        return;
    }
    if (!found->is_object()) {
        engine::Log::warning(
            fmt::format("Services configuration: {0} key \"{1}\" is not an object; ignored", source, key));
        return;
    }
    for (const auto& [name, value] : found->items()) {
        const std::string where = fmt::format("{0} key \"{1}.{2}\"", source, key, name);
        // Unknown names are reported instead of stored, so a misspelt event or placement shows up
        // in the log.
        if (std::find(names.begin(), names.end(), name) == names.end()) {
            engine::Log::warning(
                fmt::format("Services configuration: {0} is not a known name; ignored", where));
            continue;
        }
        if (!value.is_string()) {
            engine::Log::warning(fmt::format("Services configuration: {0} is not a text; ignored", where));
            continue;
        }
        // The value goes through an empty local first, so a rejected text neither adds an entry
        // nor disturbs an existing one. The shapes used for tables accept no empty text, so an
        // empty local afterwards means rejected.
        std::string stored;
        assign(stored, value.get<std::string>(), shape, where);
        if (!stored.empty()) {
            target[name] = stored;
        }
    }
}

// A missing member and one that is no object both come out as an object without keys, which the
// readers pass over without a warning. The result may refer into `root` and must not outlive it.
const nlohmann::json& memberObject(const nlohmann::json& root, std::string_view key) {
    // Static because a reference to it is returned.
    static const nlohmann::json empty = nlohmann::json::object();
    auto found = root.find(key);
    return found != root.end() && found->is_object() ? *found : empty;
}

} // namespace

// The reference holds only until setCurrent or reset, which destroy the object behind it; copy
// what has to last longer.
const ServicesConfig& ServicesConfig::current() {
    auto& config = currentConfig();
    if (!config) {
        config = std::make_unique<ServicesConfig>(load(engine::Paths::dataDir() / "services.json"));
    }
    return *config;
}

void ServicesConfig::setCurrent(ServicesConfig config) {
    currentConfig() = std::make_unique<ServicesConfig>(std::move(config));
}

void ServicesConfig::reset() {
    currentConfig().reset();
}

ServicesConfig ServicesConfig::load(const std::filesystem::path& file) {
    ServicesConfig config;
    std::ifstream stream(file, std::ios::binary);
    // A file that cannot be opened is passed over without a warning, and the environment alone
    // then fills the configuration.
    if (stream) {
        std::ostringstream text;
        text << stream.rdbuf();
        config = fromJsonText(text.str(), file.string());
    }
    config.readEnvironment();
    return config;
}

// `source` only names the origin in warnings; nothing is read from it. A text that is no JSON
// object gives a configuration with its initial values.
ServicesConfig ServicesConfig::fromJsonText(std::string_view text, std::string_view source) {
    ServicesConfig config;
    nlohmann::json root = nlohmann::json::parse(text, nullptr, false);
    if (root.is_discarded() || !root.is_object()) {
        engine::Log::warning(fmt::format(
            "Services configuration: {0} is not a JSON object; only the environment is used", source));
        return config;
    }
    const nlohmann::json& gameAnalytics = memberObject(root, "gameAnalytics");
    readMember(gameAnalytics, "gameKey", config.gameAnalyticsGameKey, GAME_KEY, source);
    readMember(gameAnalytics, "secretKey", config.gameAnalyticsSecretKey, SECRET_KEY, source);
    const nlohmann::json& adjust = memberObject(root, "adjust");
    readMember(adjust, "appToken", config.adjustAppToken, APP_TOKEN, source);
    readMember(adjust, "appSecret", config.adjustAppSecret, APP_SECRET, source);
    readTable(adjust, "eventTokens", AdjustEvents::ALL, EVENT_TOKEN, config.adjustEventTokens, source);
    readMember(memberObject(root, "umeng"), "appKey", config.umengAppKey, ANY_TEXT, source);
    readTable(root, "placements", AdsPlacements::IDENTIFIER_NAMES, PLACEMENT, config.placements, source);
    readMember(root, "applicationId", config.applicationId, ANY_TEXT, source);
    return config;
}

void ServicesConfig::readEnvironment() {
    auto read = [](const std::string& variable, std::string& target, const Shape& shape) {
        if (auto value = environment(variable)) {
            assign(target, *value, shape, "environment variable " + variable);
        }
    };
    read("LETTERLANES_GAMEANALYTICS_GAME_KEY", gameAnalyticsGameKey, GAME_KEY);
    read("LETTERLANES_GAMEANALYTICS_SECRET_KEY", gameAnalyticsSecretKey, SECRET_KEY);
    read("LETTERLANES_ADJUST_APP_TOKEN", adjustAppToken, APP_TOKEN);
    read("LETTERLANES_ADJUST_APP_SECRET", adjustAppSecret, APP_SECRET);
    read("LETTERLANES_UMENG_APP_KEY", umengAppKey, ANY_TEXT);
    read("LETTERLANES_APPLICATION_ID", applicationId, ANY_TEXT);
    for (std::string_view name : AdjustEvents::ALL) {
        // A fresh local for each name, so that a rejected variable cannot hand on the previous
        // token or overwrite the one from the file.
        std::string token;
        // Only the variable's name is in capitals: an event spelt "abc" is read from
        // LETTERLANES_ADJUST_TOKEN_ABC and stored under "abc".
        read("LETTERLANES_ADJUST_TOKEN_" + upperCase(name), token, EVENT_TOKEN);
        if (!token.empty()) {
            adjustEventTokens[std::string(name)] = token;
        }
    }
    for (std::string_view name : AdsPlacements::IDENTIFIER_NAMES) {
        std::string identifier;
        // Placement names are used as they are spelt, without capitals being forced, unlike the
        // event names above.
        read("LETTERLANES_PLACEMENT_" + std::string(name), identifier, PLACEMENT);
        if (!identifier.empty()) {
            placements[std::string(name)] = identifier;
        }
    }
}

std::string_view ServicesConfig::applicationVersion() {
    return LANES_APP_VERSION;
}

// An event without a configured token is sent under its own name, which adjustEventName can turn
// back.
std::string ServicesConfig::adjustEventToken(std::string_view eventName) const {
    auto found = adjustEventTokens.find(eventName);
    return found != adjustEventTokens.end() ? found->second : std::string(eventName);
}

// The reverse of adjustEventToken. When two events share a token, the first in the table's order
// is returned.
std::string ServicesConfig::adjustEventName(std::string_view token) const {
    for (const auto& [name, configured] : adjustEventTokens) {
        if (configured == token) {
            return name;
        }
    }
    // A known event name counts as its own token only while none is configured for it. If the
    // known event "abc" has the token "x1y2z3", then "x1y2z3" gives "abc", but "abc" itself gives
    // "unregistered".
    bool isStandIn =
        std::find(AdjustEvents::ALL.begin(), AdjustEvents::ALL.end(), token) != AdjustEvents::ALL.end();
    return isStandIn && !adjustEventTokens.contains(token) ? std::string(token) : "unregistered";
}

// Unlike adjustEventToken, this does not fall back to the name: an empty text tells the caller
// that the placement is not configured.
std::string ServicesConfig::placement(std::string_view name) const {
    auto found = placements.find(name);
    return found != placements.end() ? found->second : std::string();
}

// Lists the configured credentials, event tokens and placement identifiers, but not the
// application id, which is part of the store page's address.
std::vector<std::string> ServicesConfig::secretValues() const {
    std::vector<std::string> values;
    for (const std::string* value :
         {&gameAnalyticsGameKey, &gameAnalyticsSecretKey, &adjustAppToken, &adjustAppSecret, &umengAppKey}) {
        // Unset credentials are left out, since an empty text would be found in any string it is
        // looked for in.
        if (!value->empty()) {
            values.push_back(*value);
        }
    }
    for (const auto& table : {&adjustEventTokens, &placements}) {
        for (const auto& entry : *table) {
            values.push_back(entry.second);
        }
    }
    return values;
}

} // namespace lanes
