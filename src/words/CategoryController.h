#pragma once

#include "src/words/Category.h"

#include <string>
#include <string_view>
#include <vector>

namespace lanes {

// The four word decisions of a race: the start letter (from a rotation that the caller keeps, the
// game in the player record), the categories within a completion-rate band, one example word per category,
// and whether a typed answer is accepted, with the correction of near misses. It honours the one-shot debug
// overrides that the console leaves in PlayerPrefs. Static, main thread only; the queries go through
// DatabaseController::instance.
class CategoryController {
public:
    // The 21 possible start letters; Q, U, X, Y and Z never start a race.
    static constexpr std::string_view letters = "ABCDEFGHIJKLMNOPRSTVW";

    // A pending "DEBUG_startLetter" (consumed), else with rotation a letter drawn at random from
    // `lettersAvailable` and taken out of it (a spent rotation starts again with every letter), else
    // a uniformly random start letter, leaving the rotation as it is.
    static char getRandomLetter(bool useLetterRotation, std::string& lettersAvailable);

    // Made-up categories from "DEBUG_categories", or the categories of "DEBUG_categoryIds" (each
    // consumed); else up to `numOfCategories` random categories allowed with the letter whose
    // completion rate lies within the bounds (both included). Empty when none fits.
    static std::vector<Category> getRandomCategories(char startLetter, int numOfCategories,
                                                     float minCompletionRate, float maxCompletionRate);

    // One example word per category: "BlaBla" for a made-up category, else a random answer beginning
    // with the letter and at most `maxLength` characters long. Categories without such an answer are
    // removed from `categories`, so word i belongs to category i of the list as it then stands.
    static std::vector<std::string> getRandomWords(std::vector<Category>& categories, char startLetter,
                                                   int maxLength);

    // The accepted answer in its stored display form, or the empty text when rejected. Only the
    // ASCII letters and digits of `answer` count; a near miss is corrected within a tolerance that
    // grows with the length (none below 4 characters) unless "DEBUG_autoCorrectOn" is 0. An answer
    // to a made-up category is returned unchanged.
    static std::string validateAnswer(const Category& category, const std::string& answer);

    // The largest edit distance corrected for a reduced answer of this length (0: no correction).
    static int correctionThreshold(std::size_t reducedLength);

private:
    static char drawFromRotation(std::string& lettersAvailable);
};

} // namespace lanes
