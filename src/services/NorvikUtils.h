#pragma once

#include "src/services/NorvikOnlineParam.h"

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

namespace lanes {

// Remote parameters, the rating prompt's due test and the last race's outcome. Remote values are
// one JSON object text kept in the encrypted preferences under "extraData", so the last set
// received also serves later launches; it is read and parsed once and kept until the encrypted
// store changes. An empty stored text means nothing has been delivered to
// this installation yet: every parameter then reads its default without a word, since that is the
// normal state of a first launch rather than a fault. A stored text that is no JSON object, or an
// object that lacks the member, logs the parse error and reads the default.
class NorvikUtils {
public:
    static constexpr std::string_view EXTRA_DATA_KEY = "extraData";
    static constexpr std::string_view REVIEWED_KEY = "Norvik_REVIEWED";
    // The largest remote configuration taken; a real one is a few hundred bytes.
    static constexpr std::size_t MAX_REMOTE_CONFIG_BYTES = 256 * 1024;

    // Whether the last race was passed; the game flow sets it and names the next interstitial by it.
    static inline bool roundSuccess = false;

    // The parameter's remote value as text, or its default: silently when nothing has been
    // delivered, logged as an error when the stored configuration cannot be parsed or lacks the member.
    static std::string OnlineParametersByNorvikSDK(const NorvikOnlineParam& _param);
    // True exactly when the parameter's text value is "on".
    static bool On(const NorvikOnlineParam& _param);
    // The text value as a decimal integer; `default_value` (logged) when it does not parse.
    static int OnlineParametersIntByNorvikSDK(const NorvikOnlineParam& _param, int default_value = 0);

    // Stores a remote configuration text as delivered, under "extraData"; a text longer than
    // MAX_REMOTE_CONFIG_BYTES is refused with an error and the stored one stays. The log only ever
    // shows the start of a configuration text.
    static void setRemoteConfig(std::string_view jsonText);
    // Reads `path` (the --remote-config option) and stores its text. False, with an error logged,
    // when the file cannot be read, is no regular file (a FIFO, a device, a directory) or is longer
    // than MAX_REMOTE_CONFIG_BYTES; a text that is no JSON object is stored anyway (with a warning)
    // and every parameter then reads its default.
    static bool loadRemoteConfig(const std::filesystem::path& path);

    // True until the player has been shown the rating prompt ("Norvik_REVIEWED" still 0).
    static bool FirstShowReview();
};

} // namespace lanes
