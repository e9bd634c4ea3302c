/*
 * Reads the text sources of the word database into one WordSources value, stopping with a
 * WordSourceError at the first problem. readLines checks encoding and line ends and numbers the
 * lines; the loaders then split, check and store them. Order matters in load: the category tags
 * decide which entries files and letter rows may exist, and the blocklist must be filled before
 * entries are read. foldCase makes the key for blocklist matches, duplicate forms and sort order,
 * so changing it affects all three.
 */
#include "src/words/WordSources.h"

#include "src/words/CategoryController.h"
#include "src/words/StringCompare.h"
#include "src/words/WordSourceError.h"

#include <algorithm>
#include <charconv>
#include <fmt/format.h>
#include <fstream>
#include <optional>
#include <sstream>
#include <unordered_map>

namespace lanes {
namespace fs = std::filesystem;

namespace {

// The spaces are part of the separator, so "a|b" is not split; it reaches isWellFormedForm whole
// and is refused there for its bar.
constexpr std::string_view FORM_SEPARATOR = " | ";
constexpr std::string_view CATEGORIES_HEADER = "id\ttag\ttitle\tdescription";
constexpr std::string_view LETTERS_HEADER = "tag\tletter\tcompletion_rate\tcommon_count";

// The number is kept with the text because callers skip lines, yet errors must name the line as
// counted in the file.
struct NumberedLine {
    int number;
    std::string text;
};

// The length of the UTF-8 sequence starting at `at`, or 0 when it is malformed.
std::size_t utf8SequenceLength(std::string_view text, std::size_t at) {
    const auto lead = static_cast<unsigned char>(text[at]);
    // The top bits of the lead byte give the length: 0xC3 >> 5 is 6, so 2 bytes. A continuation
    // byte (10xxxxxx) fits no case and gives 0.
    std::size_t length = lead < 0x80           ? 1
                         : (lead >> 5) == 0x6  ? 2
                         : (lead >> 4) == 0xE  ? 3
                         : (lead >> 3) == 0x1E ? 4
                                               : 0;
    // A sequence cut off by the end of the text counts as malformed; without this test the loop
    // below would read past the view.
    if (length == 0 || at + length > text.size()) {
        return 0;
    }
    for (std::size_t i = 1; i < length; ++i) {
        if ((static_cast<unsigned char>(text[at + i]) >> 6) != 0x2) {
            return 0;
        }
    }
    return length;
}

// `length` must be what utf8SequenceLength gave for this position, as nothing is checked here. For
// C3 89 the masks leave 3 and 9, and (3 << 6) | 9 is 0xC9.
char32_t decodeAt(std::string_view text, std::size_t at, std::size_t length) {
    const auto byte = [&](std::size_t i) {
        return static_cast<char32_t>(static_cast<unsigned char>(text[at + i]));
    };
    switch (length) {
    case 1:
        return byte(0);
    case 2:
        return ((byte(0) & 0x1F) << 6) | (byte(1) & 0x3F);
    case 3:
        return ((byte(0) & 0x0F) << 12) | ((byte(1) & 0x3F) << 6) | (byte(2) & 0x3F);
    default:
        return ((byte(0) & 0x07) << 18) | ((byte(1) & 0x3F) << 12) | ((byte(2) & 0x3F) << 6) |
               (byte(3) & 0x3F);
    }
}

// The inverse of decodeAt, using the shortest encoding that fits: 0xE9 is below 0x800 and becomes
// C3 A9.
void appendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (c >> 6)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (c >> 12)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (c >> 18)));
        out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
}

// Works from fixed ranges instead of the C locale, so keys and sort order do not depend on the
// machine.
char32_t lowerCase(char32_t c) {
    const bool even = c % 2 == 0;
    // In these blocks the small letter lies 0x20 above its capital. 0xD7 is left out because it is
    // the multiplication sign.
    if ((c >= U'A' && c <= U'Z') || (c >= 0xC0 && c <= 0xDE && c != 0xD7) || (c >= 0x391 && c <= 0x3A9) ||
        (c >= 0x410 && c <= 0x42F)) {
        return c + 0x20;
    }
    if (c >= 0x400 && c <= 0x40F) {
        return c + 0x50;
    }
    // Here capitals and small letters alternate with the capital on the even code point: 0x100
    // becomes 0x101, which itself stays. The next group has its capitals on the odd ones.
    if (((c >= 0x100 && c <= 0x137) || (c >= 0x14A && c <= 0x177)) && even) {
        return c + 1;
    }
    if (((c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E)) && !even) {
        return c + 1;
    }
    if (c == 0x178) {
        return 0xFF;
    }
    if (c == 0x3C2) {
        return 0x3C3; // final sigma folds to sigma
    }
    return c;
}

// Binary mode keeps the bytes as stored, so a CR is seen even where text mode would translate it.
// An empty file gives no lines, and a newline at the very end adds no empty last line.
std::vector<NumberedLine> readLines(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        throw WordSourceError(path, 0, "cannot be read");
    }
    std::ostringstream buffer;
    buffer << in.rdbuf();
    const std::string data = std::move(buffer).str();

    std::vector<NumberedLine> lines;
    std::size_t start = 0;
    int number = 1;
    while (start < data.size()) {
        std::size_t end = data.find('\n', start);
        if (end == std::string::npos) {
            end = data.size();
        }
        std::string_view text(data.data() + start, end - start);
        if (text.find('\r') != std::string_view::npos) {
            throw WordSourceError(path, number, "CR character (LF line endings only)");
        }
        for (std::size_t at = 0; at < text.size();) {
            const std::size_t length = utf8SequenceLength(text, at);
            if (length == 0) {
                throw WordSourceError(path, number, "not valid UTF-8");
            }
            at += length;
        }
        lines.push_back({number, std::string(text)});
        start = end + 1;
        ++number;
    }
    return lines;
}

// Empty pieces are kept, so a caller's field count shows a missing or doubled separator; an empty
// text gives one empty part.
std::vector<std::string> splitBy(std::string_view text, std::string_view separator) {
    std::vector<std::string> parts;
    std::size_t from = 0;
    while (true) {
        const std::size_t at = text.find(separator, from);
        parts.emplace_back(text.substr(from, at - from));
        if (at == std::string_view::npos) {
            return parts;
        }
        from = at + separator.size();
    }
}

// The digit check comes first because from_chars would accept a minus sign. A number too large for
// int makes from_chars report an error and gives none, not a wrapped value.
std::optional<int> parseNonNegative(std::string_view text) {
    if (text.empty() || !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        return std::nullopt;
    }
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc{} || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return value;
}

bool isTag(std::string_view tag) {
    return !tag.empty() && std::all_of(tag.begin(), tag.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
    });
}

bool isCommentOrBlank(std::string_view line) {
    return line.starts_with('#') || line.find_first_not_of(" \t") == std::string_view::npos;
}

bool isWellFormedForm(std::string_view form) {
    if (form.empty() || form.front() == ' ' || form.back() == ' ' ||
        form.find('|') != std::string_view::npos) {
        return false;
    }
    // Without the cast the bytes of a non-ASCII letter could be negative and would pass for
    // control characters. Tabs are refused here as well.
    return std::none_of(form.begin(), form.end(),
                        [](char c) { return static_cast<unsigned char>(c) < 0x20; });
}

// Unlike an entries file, this table allows no blank lines: one would split into a single empty
// field and be refused.
std::vector<WordSources::CategorySource> loadCategories(const fs::path& path) {
    const auto lines = readLines(path);
    if (lines.empty() || lines.front().text != CATEGORIES_HEADER) {
        throw WordSourceError(path, 1, fmt::format("header must be \"{0}\"", CATEGORIES_HEADER));
    }
    std::vector<WordSources::CategorySource> categories;
    std::unordered_map<int, int> lineOfId;
    std::unordered_map<std::string, int> lineOfTag;
    for (std::size_t i = 1; i < lines.size(); ++i) {
        const auto& [number, text] = lines[i];
        const auto fields = splitBy(text, "\t");
        if (fields.size() != 4 ||
            std::any_of(fields.begin(), fields.end(), [](auto& f) { return f.empty(); })) {
            throw WordSourceError(path, number, "expected 4 non-empty fields: id, tag, title, description");
        }
        const auto id = parseNonNegative(fields[0]);
        if (!id || *id == 0) {
            throw WordSourceError(path, number, fmt::format("id \"{0}\" is no positive integer", fields[0]));
        }
        // emplace leaves an existing entry alone, so it->second is the line that had the id first.
        // "7" and "07" are the same id.
        if (auto [it, added] = lineOfId.emplace(*id, number); !added) {
            throw WordSourceError(path, number, fmt::format("id {0} repeats line {1}", *id, it->second));
        }
        if (!isTag(fields[1])) {
            throw WordSourceError(path, number, fmt::format("tag \"{0}\" is not [a-z0-9_]+", fields[1]));
        }
        if (auto [it, added] = lineOfTag.emplace(fields[1], number); !added) {
            throw WordSourceError(path, number,
                                  fmt::format("tag \"{0}\" repeats line {1}", fields[1], it->second));
        }
        categories.push_back({*id, fields[1], fields[2], fields[3], number});
    }
    return categories;
}

// The tier written before a form ("*" known, "~" rare, nothing everyday), taken off the form.
EntryTier takeTierMark(std::string& form) {
    if (form.starts_with('*') || form.starts_with('~')) {
        const EntryTier tier = form.front() == '*' ? EntryTier::Known : EntryTier::Rare;
        form.erase(0, 1);
        return tier;
    }
    return EntryTier::Everyday;
}

std::vector<WordSources::Concept> loadConcepts(const fs::path& path, const WordSources& sources) {
    std::vector<WordSources::Concept> concepts;
    std::unordered_map<std::string, int> lineOfForm;
    std::string previousKey;
    for (const auto& [number, text] : readLines(path)) {
        if (isCommentOrBlank(text)) {
            continue;
        }
        auto forms = splitBy(text, FORM_SEPARATOR);
        std::vector<EntryTier> tiers;
        for (std::string& form : forms) {
            // The mark comes off first, so the checks and the stored form see the bare form. "*
            // Fig" leaves " Fig", which is refused for its leading space.
            tiers.push_back(takeTierMark(form));
            if (sources.isBlocked(form)) {
                throw WordSourceError(path, number,
                                      fmt::format("form \"{0}\" is or holds a word of blocklist.txt", form));
            }
            if (!isWellFormedForm(form)) {
                throw WordSourceError(
                    path, number,
                    fmt::format("malformed form \"{0}\" (forms are separated by \" | \")", form));
            }
            if (StringCompare::RemoveSpecialCharacters(form).empty()) {
                throw WordSourceError(path, number,
                                      fmt::format("form \"{0}\" has no ASCII letter or digit", form));
            }
            // One map serves the whole file, display forms and aliases alike, so an alias may not
            // repeat another line's form, nor one of its own line, whatever the case.
            if (auto [it, added] = lineOfForm.emplace(WordSources::foldCase(form), number); !added) {
                throw WordSourceError(path, number,
                                      fmt::format("form \"{0}\" repeats line {1}", form, it->second));
            }
        }
        std::string key = WordSources::foldCase(forms.front());
        // Equal keys cannot get here, as the duplicate check has thrown by then. Bytes are
        // compared, so "éclair" (first byte 0xC3) belongs after "zebra" (0x7A).
        if (key < previousKey) {
            throw WordSourceError(
                path, number,
                fmt::format("\"{0}\" is out of order (lines are sorted by display form, ignoring case)",
                            forms.front()));
        }
        previousKey = std::move(key);
        concepts.push_back({std::move(forms), std::move(tiers), number});
    }
    return concepts;
}

std::vector<WordSources::LetterRule> loadLetterRules(const fs::path& path,
                                                     const std::unordered_map<std::string, int>& idOfTag) {
    const auto lines = readLines(path);
    if (lines.empty() || lines.front().text != LETTERS_HEADER) {
        throw WordSourceError(path, 1, fmt::format("header must be \"{0}\"", LETTERS_HEADER));
    }
    std::vector<WordSources::LetterRule> rules;
    // Sorts before any real key, because tags are not empty, so the first row passes the order
    // check.
    std::pair<std::string, char> previous{"", '\0'};
    for (std::size_t i = 1; i < lines.size(); ++i) {
        const auto& [number, text] = lines[i];
        const auto fields = splitBy(text, "\t");
        if (fields.size() != 4) {
            throw WordSourceError(path, number,
                                  "expected 4 fields: tag, letter, completion_rate, common_count");
        }
        if (!idOfTag.contains(fields[0])) {
            throw WordSourceError(path, number, fmt::format("unknown tag \"{0}\"", fields[0]));
        }
        if (fields[1].size() != 1 ||
            CategoryController::letters.find(fields[1][0]) == std::string_view::npos) {
            throw WordSourceError(
                path, number,
                fmt::format("\"{0}\" is no start letter ({1})", fields[1], CategoryController::letters));
        }
        const auto rate = parseNonNegative(fields[2]);
        if (!rate || *rate > 100) {
            throw WordSourceError(path, number,
                                  fmt::format("completion rate \"{0}\" is not 0 to 100", fields[2]));
        }
        const auto common = parseNonNegative(fields[3]);
        if (!common) {
            throw WordSourceError(path, number, fmt::format("common count \"{0}\" is no number", fields[3]));
        }
        const std::pair<std::string, char> key{fields[0], fields[1][0]};
        // Pairs compare by tag first, then by letter, and <= also refuses a repeated pair: after
        // (fruits, C), both (fruits, B) and (fruits, C) fail, while (games, A) passes.
        if (key <= previous) {
            throw WordSourceError(path, number, "rows must be sorted by tag, then letter, each pair once");
        }
        previous = key;
        rules.push_back({fields[0], fields[1][0], *rate, *common, number});
    }
    return rules;
}

std::set<std::string> loadBlocklist(const fs::path& path) {
    std::set<std::string> blocked;
    // A missing blocklist is allowed and blocks nothing, while the other sources must exist.
    if (!fs::exists(path)) {
        return blocked;
    }
    for (const auto& [number, text] : readLines(path)) {
        if (!isCommentOrBlank(text)) {
            // Neither search can fail, since blank lines are skipped above. Only the ends are
            // trimmed; inner spaces stay.
            const auto first = text.find_first_not_of(" \t");
            const auto last = text.find_last_not_of(" \t");
            blocked.insert(WordSources::foldCase(std::string_view(text).substr(first, last - first + 1)));
        }
    }
    return blocked;
}

} // namespace

std::string WordSources::foldCase(std::string_view text) {
    std::string folded;
    folded.reserve(text.size());
    for (std::size_t at = 0; at < text.size();) {
        // A malformed byte counts as one character of its own value, so the loop moves on even for
        // unchecked input.
        const std::size_t length = std::max<std::size_t>(utf8SequenceLength(text, at), 1);
        const char32_t c = length == 1 ? static_cast<unsigned char>(text[at]) : decodeAt(text, at, length);
        if (c == 0xDF) {
            folded += "ss"; // sharp s folds to "ss"
        } else {
            appendUtf8(folded, lowerCase(c));
        }
        at += length;
    }
    return folded;
}

bool WordSources::isBlocked(std::string_view form) const {
    if (blocklist.empty()) {
        return false;
    }
    const std::string folded = foldCase(form);
    if (blocklist.contains(folded)) {
        return true;
    }
    // A form is blocked also when one of its words is (words end at spaces, hyphens and apostrophes).
    std::size_t from = 0;
    // With "foo" listed, "Big Foo's" is tried as "big" and then "foo", which matches. An entry
    // that itself holds a space, hyphen or apostrophe can match only the whole form above.
    while (from <= folded.size()) {
        // After the last word min turns npos into the text's size, and `from` then passes it and
        // ends the loop. Empty words between two separators are skipped.
        const std::size_t end = std::min(folded.find_first_of(" -'", from), folded.size());
        if (end > from && blocklist.contains(folded.substr(from, end - from))) {
            return true;
        }
        from = end + 1;
    }
    return false;
}

WordSources WordSources::load(const fs::path& directory) {
    WordSources sources;
    sources.directory = directory;
    sources.categories = loadCategories(directory / "categories.tsv");
    // Has to come before loadConcepts, which asks isBlocked for each form; with an empty set
    // nothing would be refused.
    sources.blocklist = loadBlocklist(directory / "blocklist.txt");

    std::unordered_map<std::string, int> idOfTag;
    for (const auto& category : sources.categories) {
        idOfTag.emplace(category.tag, category.id);
    }

    const fs::path entriesDir = directory / "entries";
    // A missing folder would make the iterator throw a filesystem_error; skipping it lets the loop
    // over the categories name the missing file.
    if (fs::is_directory(entriesDir)) {
        for (const auto& file : fs::directory_iterator(entriesDir)) {
            const fs::path& path = file.path();
            // A leftover of a renamed category or a misspelt file name would otherwise go
            // unnoticed, since the loop below opens only the names it expects.
            if (path.extension() != ".txt" || !idOfTag.contains(path.stem().string())) {
                throw WordSourceError(path, 0, "no category of this tag in categories.tsv");
            }
        }
    }
    for (const auto& category : sources.categories) {
        const fs::path path = entriesDir / (category.tag + ".txt");
        if (!fs::exists(path)) {
            throw WordSourceError(
                path, 0,
                fmt::format("missing: category \"{0}\" (categories.tsv line {1}) has no answers",
                            category.tag, category.line));
        }
        sources.concepts.emplace(category.tag, loadConcepts(path, sources));
    }
    sources.letterRules = loadLetterRules(directory / "letters.tsv", idOfTag);
    return sources;
}

} // namespace lanes
