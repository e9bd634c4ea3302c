#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace lanes {

// Credentials, event tokens and placement identifiers of the outside services, read from the
// environment and from `<data dir>/services.json` (the environment wins; keys in docs/services.md).
// None of these values is ever logged or written into an analytics file, and a missing one disables
// nothing local: the local back ends keep recording.
class ServicesConfig {
public:
    using Table = std::map<std::string, std::string, std::less<>>;

    // The configuration in use; read from the environment and Paths::dataDir() on first access.
    static const ServicesConfig& current();
    // Replaces the configuration in use (the bootstrap, tests).
    static void setCurrent(ServicesConfig config);
    // Forgets the configuration in use, so the next access reads it again (after a data-dir change).
    static void reset();

    // Reads `file` (a missing file is fine) and then the environment. A malformed file or value
    // logs a warning that names the file or variable and the key, never the value, and is skipped.
    static ServicesConfig load(const std::filesystem::path& file);
    // Reads a JSON text in the format of services.json; `source` names it in warnings.
    static ServicesConfig fromJsonText(std::string_view text, std::string_view source);

    // The application's version string (progression events, attribution profile).
    static std::string_view applicationVersion();

    // The configured token of an Adjust event name; without one, the name itself stands in so the
    // local record still happens.
    std::string adjustEventToken(std::string_view eventName) const;
    // The event name behind `token`: the configured name, the name itself when it is a stand-in, or
    // "unregistered" for a token this configuration does not know.
    std::string adjustEventName(std::string_view token) const;
    // A placement identifier (INTERSTITIAL, DOUBLE_REWARD ...), empty when not configured.
    std::string placement(std::string_view name) const;
    // Every configured secret value: keys, tokens and placement identifiers (for leak checks).
    std::vector<std::string> secretValues() const;

    std::string gameAnalyticsGameKey;
    std::string gameAnalyticsSecretKey;
    std::string adjustAppToken;
    std::string adjustAppSecret;
    std::string umengAppKey;
    Table adjustEventTokens; // event name (AdjustEvents) -> token
    Table placements;        // placement name (AdsPlacements) -> identifier
    // The store identifier of this application (the rating prompt's store page).
    std::string applicationId = "com.letterlanes.game";

private:
    void readEnvironment();
};

} // namespace lanes
