/*
 * Filters, cleans and delivers log lines. Every line goes through `write`, which drops those below
 * the minimum level, strips rich-text tags, calls the listeners, and then uses either the sink or
 * standard error. The shared settings live in function-local statics, so they exist from first
 * use, even during static initialisation.
 */
#include "engine/core/Log.h"

#include <cstdio>
#include <regex>

namespace engine {
namespace {

std::function<void(const LogEntry&)>& sink() {
    static std::function<void(const LogEntry&)> current;
    return current;
}

struct Listener {
    int id;
    std::function<void(const LogEntry&)> listener;
};

std::vector<Listener>& listeners() {
    static std::vector<Listener> current;
    return current;
}

LogLevel& minimumLevel() {
    static LogLevel level = LogLevel::Info;
    return level;
}

const char* prefix(LogLevel level) {
    switch (level) {
    case LogLevel::Info:
        return "";
    case LogLevel::Warning:
        return "warning: ";
    case LogLevel::Error:
        return "error: ";
    }
    return "";
}

} // namespace

void Log::info(std::string_view text) {
    write(LogLevel::Info, text);
}
void Log::warning(std::string_view text) {
    write(LogLevel::Warning, text);
}
void Log::error(std::string_view text) {
    write(LogLevel::Error, text);
}

void Log::write(LogLevel level, std::string_view text) {
    // Relies on the order of the LogLevel values: with Warning as minimum, Info is dropped and
    // Warning passes.
    if (level < minimumLevel()) {
        return;
    }
    LogEntry entry{level, stripRichText(text)};
    // A copy, so that a listener may remove itself or others while it is called.
    const std::vector<Listener> current = listeners();
    // A listener removed during this loop still gets the current line; one added waits for the
    // next.
    for (const Listener& listener : current) {
        listener.listener(entry);
    }
    if (sink()) {
        sink()(entry);
        return;
    }
    std::fprintf(stderr, "%s%s\n", prefix(level), entry.text.c_str());
}

std::string Log::stripRichText(std::string_view text) {
    if (text.find('<') == std::string_view::npos) {
        return std::string(text);
    }
    // Only these tags go, in either case: "<color=red>Hit</color> <3" becomes "Hit <3".
    static const std::regex tags(R"(</?(color|b|i|size)(=[^>]*)?>)", std::regex::icase);
    return std::regex_replace(std::string(text), tags, "");
}

void Log::setSink(std::function<void(const LogEntry&)> newSink) {
    sink() = std::move(newSink);
}

int Log::addListener(std::function<void(const LogEntry&)> listener) {
    static int nextId = 0;
    // Ids start at 1 and are not reused after removal, so an old id cannot remove a newer
    // listener.
    listeners().push_back({++nextId, std::move(listener)});
    return nextId;
}

void Log::removeListener(int id) {
    std::erase_if(listeners(), [id](const Listener& listener) { return listener.id == id; });
}

void Log::setMinimumLevel(LogLevel level) {
    minimumLevel() = level;
}

LogCapture::LogCapture() {
    Log::setSink([this](const LogEntry& entry) { captured.push_back(entry); });
}

LogCapture::~LogCapture() {
    // Goes back to standard error, not to an earlier sink, so captures must not be nested.
    Log::setSink(nullptr);
}

// Level and fragment must match in the same entry; the text holds neither tags nor the "warning: "
// prefix.
bool LogCapture::contains(LogLevel level, std::string_view fragment) const {
    for (const auto& entry : captured) {
        if (entry.level == level && entry.text.find(fragment) != std::string::npos) {
            return true;
        }
    }
    return false;
}

bool LogCapture::contains(std::string_view fragment) const {
    for (const auto& entry : captured) {
        if (entry.text.find(fragment) != std::string::npos) {
            return true;
        }
    }
    return false;
}

} // namespace engine
