#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info, Warning, Error };

// One line that reached the log, with its colour tags already stripped.
struct LogEntry {
    LogLevel level;
    std::string text;
};

// The engine's log: plain text at three levels. Rich-text colour tags ("<color=red>…</color>") are
// stripped before a line is written. Lines go to standard error unless a capture is active.
// Never pass credentials here.
class Log {
public:
    static void info(std::string_view text);
    static void warning(std::string_view text);
    static void error(std::string_view text);
    static void write(LogLevel level, std::string_view text);

    // Removes <color=…> and </color> tags (and <b>, <i>, <size=…> and their ends).
    static std::string stripRichText(std::string_view text);

    // Routes every line to `sink` instead of standard error until reset with nullptr.
    static void setSink(std::function<void(const LogEntry&)> sink);

    // Also shows every line (after the level filter) to `listener`, whatever the sink, until
    // removeListener(id) with the id returned. The debug console's log reads the lines here.
    static int addListener(std::function<void(const LogEntry&)> listener);
    static void removeListener(int id);

    // Lines below this level are dropped (default Info).
    static void setMinimumLevel(LogLevel level);
};

// Captures every log line for the scope's lifetime; used by tests that expect a warning or error.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<LogEntry>& entries() const { return captured; }
    // True when some captured line of `level` contains `fragment`.
    bool contains(LogLevel level, std::string_view fragment) const;
    bool contains(std::string_view fragment) const;
    void clear() { captured.clear(); }

private:
    std::vector<LogEntry> captured;
};

} // namespace engine
