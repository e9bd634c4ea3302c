/*
 * Serves remote parameters out of one cached JSON document and turns their text into strings,
 * switches or integers. Each read goes through currentConfig, which compares the encrypted store's
 * change count with the one noted at the last refresh and goes back to the store only when they
 * differ. A new configuration is written to the store first and then put in the same cache, so the
 * next read finds it current. The cache is a plain static without a lock, so calls must not
 * overlap on several threads.
 */
#include "src/services/NorvikUtils.h"

#include "engine/core/Log.h"
#include "engine/storage/SecurePrefs.h"

#include <cerrno>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <fcntl.h>
#include <fmt/format.h>
#include <nlohmann/json.hpp>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace lanes {

namespace {

// The remote configuration as last read from the store, kept until the store changes: decrypting
// and parsing it again for every parameter read made the frames that read parameters slow.
struct StoredConfig {
    // False until the first refresh, so that a store whose change count is still 0 is not mistaken
    // for one already cached.
    bool known = false;
    std::uint64_t storeChanges = 0;
    std::string text;
    // Holds a discarded value when the text is no valid JSON, an empty text included; memberText
    // tests for that before it looks anything up.
    nlohmann::json root;
};

StoredConfig& storedConfig() {
    static StoredConfig config;
    return config;
}

// Parses only when the text differs from the cached one, so a store change that leaves this text
// alone costs one read and no parse.
void remember(StoredConfig& config, std::string text) {
    if (!config.known || text != config.text) {
        // The last argument turns exceptions off: malformed text gives a discarded value instead
        // of a throw.
        config.root = nlohmann::json::parse(text, nullptr, false);
        config.text = std::move(text);
    }
    // Noted even when the text is unchanged; otherwise the counts would go on differing and every
    // later parameter read would go back to the store.
    config.storeChanges = engine::SecurePrefs::changeCount();
    config.known = true;
}

const StoredConfig& currentConfig() {
    StoredConfig& config = storedConfig();
    if (!config.known || config.storeChanges != engine::SecurePrefs::changeCount()) {
        remember(config, engine::SecurePrefs::getString(std::string(NorvikUtils::EXTRA_DATA_KEY), ""));
    }
    return config;
}

// A JSON null counts as a missing member. Strings come back without their quotes and other values
// as their JSON text: 5 reads as "5", true as "true".
std::optional<std::string> memberText(const nlohmann::json& root, const std::string& key) {
    if (root.is_discarded() || !root.is_object()) {
        return std::nullopt;
    }
    auto found = root.find(key);
    if (found == root.end() || found->is_null()) {
        return std::nullopt;
    }
    return found->is_string() ? found->get<std::string>() : found->dump();
}

// Decimal integer with one optional sign and surrounding blanks, as the remote values are written.
std::optional<int> parseInteger(std::string_view text) {
    // The range from '\t' to '\r' takes in tab, line feed, vertical tab, form feed and carriage
    // return.
    auto isBlank = [](char c) { return c == ' ' || (c >= '\t' && c <= '\r'); };
    while (!text.empty() && isBlank(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && isBlank(text.back())) {
        text.remove_suffix(1);
    }
    // from_chars takes a leading minus but no plus, so the plus is dropped here: " +7 " becomes
    // "7" and gives 7.
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
        // from_chars would take the "-" of "+-5" as the sign; two signs are no number.
        if (!text.empty() && text.front() == '-') {
            return std::nullopt;
        }
    }
    int value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be used up: "12a" stops at the letter and "3.5" at the point, so both
    // give none, as does a number outside the range of int.
    if (text.empty() || error != std::errc() || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return value;
}

// The start of a configuration text for the log: a whole one may be megabytes long.
std::string excerpt(std::string_view text) {
    constexpr std::size_t SHOWN = 120;
    if (text.size() <= SHOWN) {
        return std::string(text);
    }
    return fmt::format("{0}... ({1} bytes)", text.substr(0, SHOWN), text.size());
}

// The file's text when it is a regular file of at most `limit` bytes; else none, with `problem` set.
// Opened without blocking so that a FIFO cannot hang the start, and checked after opening so that
// what is read is what was checked.
std::optional<std::string> readBoundedFile(const std::filesystem::path& path, std::size_t limit,
                                           std::string& problem) {
    const int descriptor = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (descriptor < 0) {
        problem = std::strerror(errno);
        return std::nullopt;
    }
    struct stat status {};
    std::optional<std::string> text;
    if (::fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode)) {
        problem = "it is not a regular file";
    } else if (static_cast<std::uintmax_t>(status.st_size) > limit) {
        problem = fmt::format("it holds {0} bytes, more than the {1} allowed", status.st_size, limit);
    } else {
        // One byte more than allowed, so that a file that grew after the size check gives itself
        // away: with a limit of 100, a 101st byte proves it too long.
        text.emplace(limit + 1, '\0');
        std::size_t filled = 0;
        while (filled < text->size()) {
            const ssize_t got = ::read(descriptor, text->data() + filled, text->size() - filled);
            // A signal interrupted the call before it read anything, so the same read is tried
            // again.
            if (got < 0 && errno == EINTR) {
                continue;
            }
            if (got <= 0) {
                break;
            }
            filled += static_cast<std::size_t>(got);
        }
        text->resize(filled);
        if (filled > limit) {
            problem = fmt::format("it holds more than the {0} bytes allowed", limit);
            text.reset();
        }
    }
    ::close(descriptor);
    return text;
}

} // namespace

std::string NorvikUtils::OnlineParametersByNorvikSDK(const NorvikOnlineParam& _param) {
    const StoredConfig& stored = currentConfig();
    if (stored.text.empty()) {
        return _param.DefaultValue;
    }
    if (auto value = memberText(stored.root, _param.Key)) {
        return *value;
    }
    engine::Log::error("在线参数解析出错 " + excerpt(stored.text) + " _param.key=" + _param.Key);
    return _param.DefaultValue;
}

// The comparison is exact: "ON", "1" and a JSON true, which reads as "true", all count as off.
bool NorvikUtils::On(const NorvikOnlineParam& _param) {
    return OnlineParametersByNorvikSDK(_param) == "on";
}

// Without a remote value, _param.DefaultValue goes through the same parse, so `default_value` is
// the last resort for a text from either source that is no integer.
int NorvikUtils::OnlineParametersIntByNorvikSDK(const NorvikOnlineParam& _param, int default_value) {
    if (auto value = parseInteger(OnlineParametersByNorvikSDK(_param))) {
        return *value;
    }
    engine::Log::error(fmt::format("Norvik: OnlineParametersInt TryParse error use default:{0}, key : {1}",
                                   default_value, _param.Key));
    return default_value;
}

void NorvikUtils::setRemoteConfig(std::string_view jsonText) {
    if (jsonText.size() > MAX_REMOTE_CONFIG_BYTES) {
        engine::Log::error(
            fmt::format("Remote configuration: a text of {0} bytes is more than the {1} allowed; "
                        "the stored values stay",
                        jsonText.size(), MAX_REMOTE_CONFIG_BYTES));
        return;
    }
    // Written before the cache is refreshed, because remember notes the change count as it stands
    // then; a count noted before the write could send the next read back to the store.
    engine::SecurePrefs::setString(std::string(EXTRA_DATA_KEY), std::string(jsonText));
    remember(storedConfig(), std::string(jsonText));
}

bool NorvikUtils::loadRemoteConfig(const std::filesystem::path& path) {
    std::string problem;
    const std::optional<std::string> text = readBoundedFile(path, MAX_REMOTE_CONFIG_BYTES, problem);
    if (!text) {
        engine::Log::error(fmt::format("Remote configuration: cannot read {0} ({1}); the stored values stay",
                                       path.string(), problem));
        return false;
    }
    // This result only decides on the warning; what is stored is the text itself.
    const nlohmann::json parsed = nlohmann::json::parse(*text, nullptr, false);
    if (parsed.is_discarded() || !parsed.is_object()) {
        engine::Log::warning(fmt::format(
            "Remote configuration: {0} is not a JSON object; remote parameters will use their defaults",
            path.string()));
    }
    setRemoteConfig(*text);
    return true;
}

// An absent entry reads as 0 and so counts as not yet asked; ReviewView::Show writes the 1 that
// ends this.
bool NorvikUtils::FirstShowReview() {
    return engine::SecurePrefs::getInt(std::string(REVIEWED_KEY), 0) == 0;
}

} // namespace lanes
