/*
 * Keeps one editable line as UTF-8 bytes with a byte offset for the cursor. The deleting methods
 * go through moveLeft and moveRight, so whole characters are removed. submit moves the line into a
 * bounded history that historyUp and historyDown walk by index, with draft holding the unfinished
 * line meanwhile. complete rewrites the first word in place from names the caller supplies.
 */
#include "engine/console/ConsoleLineEditor.h"

#include <algorithm>
#include <cctype>

namespace engine {
namespace {

bool isContinuationByte(char c) {
    // UTF-8 continuation bytes have the bit form 10xxxxxx, so the top two bits alone tell them
    // from the start of a character.
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

char lower(char c) {
    return static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
}

bool startsWithIgnoringCase(std::string_view text, std::string_view prefix) {
    if (prefix.size() > text.size()) {
        return false;
    }
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        if (lower(text[i]) != lower(prefix[i])) {
            return false;
        }
    }
    return true;
}

std::string trimmed(std::string_view text) {
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) {
        return {};
    }
    return std::string(text.substr(first, text.find_last_not_of(" \t") - first + 1));
}

} // namespace

void ConsoleLineEditor::insert(std::string_view utf8) {
    std::string kept;
    for (const char c : utf8) {
        // Control characters (a pasted newline, a tab) never enter the line.
        if (static_cast<unsigned char>(c) >= 0x20 && c != 0x7F) {
            kept.push_back(c);
        }
    }
    line.insert(cursorAt, kept);
    cursorAt += kept.size();
}

void ConsoleLineEditor::backspace() {
    if (cursorAt == 0) {
        return;
    }
    const std::size_t end = cursorAt;
    // moveLeft finds where the character starts: after a two-byte character ending at 3, the
    // cursor goes to 1 and bytes 1 and 2 are erased.
    moveLeft();
    line.erase(cursorAt, end - cursorAt);
}

void ConsoleLineEditor::deleteForward() {
    if (cursorAt >= line.size()) {
        return;
    }
    const std::size_t start = cursorAt;
    moveRight();
    line.erase(start, cursorAt - start);
    cursorAt = start;
}

void ConsoleLineEditor::moveLeft() {
    while (cursorAt > 0) {
        --cursorAt;
        if (!isContinuationByte(line[cursorAt])) {
            break;
        }
    }
}

void ConsoleLineEditor::moveRight() {
    if (cursorAt >= line.size()) {
        return;
    }
    ++cursorAt;
    while (cursorAt < line.size() && isContinuationByte(line[cursorAt])) {
        ++cursorAt;
    }
}

void ConsoleLineEditor::moveHome() {
    cursorAt = 0;
}

void ConsoleLineEditor::moveEnd() {
    cursorAt = line.size();
}

void ConsoleLineEditor::clear() {
    replaceLine({});
}

void ConsoleLineEditor::replaceLine(std::string text) {
    line = std::move(text);
    cursorAt = line.size();
}

std::optional<std::string> ConsoleLineEditor::submit() {
    std::string entry = trimmed(line);
    // The trimmed copy is taken before this, because clear empties the line it is made from.
    clear();
    draft.clear();
    if (entry.empty()) {
        historyIndex = entered.size();
        return std::nullopt;
    }
    // Only a repeat of the newest entry is skipped; the same text further back is stored again.
    if (entered.empty() || entered.back() != entry) {
        entered.push_back(entry);
        if (entered.size() > MAXIMUM_HISTORY) {
            entered.erase(entered.begin());
        }
    }
    // Set after the push and the possible erase, so that it again means "editing a new line".
    historyIndex = entered.size();
    return entry;
}

void ConsoleLineEditor::historyUp() {
    if (historyIndex == 0 || entered.empty()) {
        return;
    }
    // Walking starts from the new line, so it is saved before being replaced. With two entries,
    // the first Up saves the draft and shows entry 1, the second shows entry 0. Edits made to a
    // recalled entry are not kept when walking on.
    if (historyIndex >= entered.size()) {
        historyIndex = entered.size();
        draft = line;
    }
    --historyIndex;
    replaceLine(entered[historyIndex]);
}

void ConsoleLineEditor::historyDown() {
    if (historyIndex >= entered.size()) {
        return;
    }
    ++historyIndex;
    replaceLine(historyIndex == entered.size() ? draft : entered[historyIndex]);
}

std::vector<std::string> ConsoleLineEditor::complete(const std::vector<std::string>& names) {
    // Only the command name is completed, so the cursor must stand at the end of the first word.
    const std::size_t wordStart = line.find_first_not_of(' ');
    // find returns npos when no space follows, which is never less than the cursor, so a lone word
    // passes this test.
    if (wordStart == std::string::npos || line.find(' ', wordStart) < cursorAt || cursorAt < wordStart) {
        return {};
    }
    const std::size_t wordEnd = std::min(line.find(' ', wordStart), line.size());
    if (cursorAt != wordEnd) {
        return {};
    }
    const std::string_view typed = std::string_view(line).substr(wordStart, wordEnd - wordStart);
    std::vector<std::string> matches;
    for (const std::string& name : names) {
        if (startsWithIgnoringCase(name, typed)) {
            matches.push_back(name);
        }
    }
    std::sort(matches.begin(), matches.end(), [](const std::string& a, const std::string& b) {
        return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(),
                                            [](char x, char y) { return lower(x) < lower(y); });
    });
    if (matches.empty()) {
        return matches;
    }
    // The completion takes the spelling of the first match, so the typed letters may change case.
    std::string completion = matches.front();
    if (matches.size() > 1) {
        std::size_t common = completion.size();
        for (const std::string& match : matches) {
            std::size_t same = 0;
            while (same < common && same < match.size() && lower(match[same]) == lower(completion[same])) {
                ++same;
            }
            // Shrinks with each match: "setSize" and "setSpeed" start at 7 and end at 4, giving
            // "setS".
            common = same;
        }
        // Every match starts with the typed word, so the common part is never shorter than it.
        completion.resize(common);
    } else if (wordEnd == line.size()) {
        // Added only at the end of the line; otherwise the word is already followed by a space.
        completion += ' ';
    }
    const std::string rest = line.substr(wordEnd);
    line = line.substr(0, wordStart) + completion + rest;
    cursorAt = wordStart + completion.size();
    return matches;
}

} // namespace engine
