#include "src/services/NorvikUtils.h"

#include "engine/core/Log.h"
#include "engine/storage/SecurePrefs.h"

#include <charconv>
#include <cstdint>
#include <fmt/format.h>
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>

namespace lanes {

namespace {

// The remote configuration as last read from the store, kept until the store changes: decrypting
// and parsing it again for every parameter read made the frames that read parameters slow.
struct StoredConfig {
    bool known = false;
    std::uint64_t storeChanges = 0;
    std::string text;
    nlohmann::json root;
};

StoredConfig& storedConfig() {
    static StoredConfig config;
    return config;
}

void remember(StoredConfig& config, std::string text) {
    if (!config.known || text != config.text) {
        config.root = nlohmann::json::parse(text, nullptr, false);
        config.text = std::move(text);
    }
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
    auto isBlank = [](char c) { return c == ' ' || (c >= '\t' && c <= '\r'); };
    while (!text.empty() && isBlank(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && isBlank(text.back())) {
        text.remove_suffix(1);
    }
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
        // from_chars would take the "-" of "+-5" as the sign; two signs are no number.
        if (!text.empty() && text.front() == '-') {
            return std::nullopt;
        }
    }
    int value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return value;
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
    engine::Log::error("在线参数解析出错 " + stored.text + " _param.key=" + _param.Key);
    return _param.DefaultValue;
}

bool NorvikUtils::On(const NorvikOnlineParam& _param) {
    return OnlineParametersByNorvikSDK(_param) == "on";
}

int NorvikUtils::OnlineParametersIntByNorvikSDK(const NorvikOnlineParam& _param, int default_value) {
    if (auto value = parseInteger(OnlineParametersByNorvikSDK(_param))) {
        return *value;
    }
    engine::Log::error(fmt::format("Norvik: OnlineParametersInt TryParse error use default:{0}, key : {1}",
                                   default_value, _param.Key));
    return default_value;
}

void NorvikUtils::setRemoteConfig(std::string_view jsonText) {
    engine::SecurePrefs::setString(std::string(EXTRA_DATA_KEY), std::string(jsonText));
    remember(storedConfig(), std::string(jsonText));
}

bool NorvikUtils::loadRemoteConfig(const std::filesystem::path& path) {
    std::ifstream stream(path, std::ios::binary);
    if (!stream) {
        engine::Log::error(
            fmt::format("Remote configuration: cannot read {0}; the stored values stay", path.string()));
        return false;
    }
    std::ostringstream text;
    text << stream.rdbuf();
    const nlohmann::json parsed = nlohmann::json::parse(text.str(), nullptr, false);
    if (parsed.is_discarded() || !parsed.is_object()) {
        engine::Log::warning(fmt::format(
            "Remote configuration: {0} is not a JSON object; remote parameters will use their defaults",
            path.string()));
    }
    setRemoteConfig(text.str());
    return true;
}

bool NorvikUtils::FirstShowReview() {
    return engine::SecurePrefs::getInt(std::string(REVIEWED_KEY), 0) == 0;
}

} // namespace lanes
