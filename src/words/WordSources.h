#pragma once

#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace lanes {

// The reviewed text sources of the word database, read and checked: `categories.tsv`,
// `entries/<tag>.txt` (one concept per line, forms separated by " | "), `letters.tsv` (the playable
// start letters of each category with their completion rates) and `blocklist.txt` (forms never
// accepted). All are UTF-8 with LF line endings.
class WordSources {
public:
    struct CategorySource {
        int id = 0;
        std::string tag;
        std::string title;
        std::string description;
        int line = 0;
    };
    // One line of an entries file: the display form first, then its aliases.
    struct Concept {
        std::vector<std::string> forms;
        int line = 0;
    };
    struct LetterRule {
        std::string tag;
        char letter = 'A';
        int completionRate = 0;
        int commonCount = 0;
        int line = 0;
    };

    // Reads and checks every source under `directory`; throws WordSourceError naming the file and
    // line of the first problem (a bad header or field, a duplicate id, tag or form, lines out of
    // order, an unknown tag, a form without any letter or digit, CR line endings, invalid UTF-8).
    // Blocklisted forms are dropped (and counted), as are concepts left without forms.
    static WordSources load(const std::filesystem::path& directory);

    // True when `form` is on the blocklist; forms are compared by their ASCII letters and digits,
    // ignoring case, so "F.o-o" matches a listed "foo".
    bool isBlocked(std::string_view form) const;

    // The folded form used for the case-insensitive order and duplicate checks of the entries files
    // (lower case for ASCII, Latin-1, Latin Extended-A, Greek and Cyrillic letters).
    static std::string foldCase(std::string_view text);

    std::filesystem::path directory;
    std::vector<CategorySource> categories;
    std::map<std::string, std::vector<Concept>> concepts;
    std::vector<LetterRule> letterRules;
    std::set<std::string> blocklist;
    int blocklistedForms = 0;
};

} // namespace lanes
