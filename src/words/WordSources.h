#pragma once

#include "src/words/EntryTier.h"

#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace lanes {

// The reviewed text sources of the word database, read and checked: `categories.tsv`,
// `entries/<tag>.txt` (one concept per line, forms separated by " | ", each form's commonness tier
// marked before it: nothing for everyday, "*" for known, "~" for rare), `letters.tsv` (the playable
// start letters of each category with their completion rates) and `blocklist.txt` (words never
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
    // One line of an entries file: the display form first, then its aliases, and the tier of each.
    struct Concept {
        std::vector<std::string> forms;
        std::vector<EntryTier> tiers;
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
    // order, an unknown tag, a form without any letter or digit, a blocklisted form, CR line endings,
    // invalid UTF-8).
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
};

} // namespace lanes
