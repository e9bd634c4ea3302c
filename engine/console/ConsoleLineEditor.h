#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// The input line of the debug console: UTF-8 text with a cursor, a history of the lines entered
// (Up and Down walk it, keeping the line being typed), and completion of command names. Every key
// is applied the moment it arrives, so nothing typed in a burst is lost. No drawing, no devices.
class ConsoleLineEditor {
public:
    static constexpr std::size_t MAXIMUM_HISTORY = 100;

    const std::string& text() const { return line; }
    // Byte offset of the cursor in text(), always at a character boundary.
    std::size_t cursor() const { return cursorAt; }

    // Inserts typed `utf8` at the cursor.
    void insert(std::string_view utf8);
    // Removes the character before (backspace) or after (delete) the cursor.
    void backspace();
    void deleteForward();
    void moveLeft();
    void moveRight();
    void moveHome();
    void moveEnd();
    // Empties the line.
    void clear();

    // Ends the line: returns it (trimmed) and adds it to the history, or none for a blank line.
    std::optional<std::string> submit();
    // Shows the previous (older) or next (newer) history entry; past the newest, the line that was
    // being typed comes back.
    void historyUp();
    void historyDown();
    const std::vector<std::string>& history() const { return entered; }

    // Completes the command name being typed (the first word, cursor at its end) from `names`,
    // matched regardless of case: a single match is written out with a space after it; several
    // are extended to their longest common prefix. Returns the matching names, sorted.
    std::vector<std::string> complete(const std::vector<std::string>& names);

private:
    void replaceLine(std::string text);

    std::string line;
    std::size_t cursorAt = 0;
    std::vector<std::string> entered;
    // The history entry shown (entered.size() while editing a new line), and that new line.
    std::size_t historyIndex = 0;
    std::string draft;
};

} // namespace engine
