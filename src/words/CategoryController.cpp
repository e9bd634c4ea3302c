/*
 * Picks a race's letter, categories and example words, and judges typed answers. The letter feeds
 * both getRandomCategories and getRandomWords, and the latter may shorten the category list it is
 * given; validateAnswer then checks an answer against one category. No state is kept here: the
 * rotation belongs to the caller, overrides sit in PlayerPrefs and entries come from the database
 * controller. A negative category Id bypasses the database when words are chosen and when answers
 * are checked.
 */
#include "src/words/CategoryController.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/storage/PlayerPrefs.h"
#include "src/words/DatabaseController.h"
#include "src/words/ListHelper.h"
#include "src/words/StringCompare.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <fmt/format.h>
#include <stdexcept>

namespace lanes {
namespace {

constexpr const char* DEBUG_START_LETTER = "DEBUG_startLetter";
constexpr const char* DEBUG_CATEGORIES = "DEBUG_categories";
constexpr const char* DEBUG_CATEGORY_IDS = "DEBUG_categoryIds";
constexpr const char* DEBUG_AUTO_CORRECT_ON = "DEBUG_autoCorrectOn";
constexpr int MAX_THRESHOLD = 5;
constexpr float THRESHOLD_PER_CHARACTER = 0.25f;

// Looked up on each call, so no pointer is kept from one call to the next; without a controller,
// callers get std::logic_error.
DatabaseController& database() {
    DatabaseController* controller = DatabaseController::instance.get();
    if (controller == nullptr) {
        throw std::logic_error("No DatabaseController is awake in the scene");
    }
    return *controller;
}

// Splits at every comma and keeps empty pieces, so that "a,,b" gives three pieces.
std::vector<std::string> splitAtCommas(const std::string& text) {
    std::vector<std::string> pieces;
    std::size_t from = 0;
    while (true) {
        const std::size_t comma = text.find(',', from);
        // When no comma is left, the count is far too large and substr cuts it to the rest of the
        // text. A trailing comma therefore adds an empty piece: "a," gives "a" and "".
        pieces.push_back(text.substr(from, comma - from));
        if (comma == std::string::npos) {
            return pieces;
        }
        from = comma + 1;
    }
}

// Accepts one whole decimal int with spaces or tabs around it: " 12 " gives 12, while "12x", a
// blank piece or a number too large for int gives no value.
std::optional<int> parseId(std::string_view piece) {
    const auto first = piece.find_first_not_of(" \t");
    const auto last = piece.find_last_not_of(" \t");
    if (first == std::string_view::npos) {
        return std::nullopt;
    }
    piece = piece.substr(first, last - first + 1);
    int id = 0;
    const auto [end, error] = std::from_chars(piece.data(), piece.data() + piece.size(), id);
    if (error != std::errc{} || end != piece.data() + piece.size()) {
        return std::nullopt;
    }
    return id;
}

std::string upperAscii(std::string text) {
    for (char& c : text) {
        if (c >= 'a' && c <= 'z') {
            c = static_cast<char>(c - 'a' + 'A');
        }
    }
    return text;
}

} // namespace

char CategoryController::getRandomLetter(bool useLetterRotation, std::string& lettersAvailable) {
    const std::string forced = engine::PlayerPrefs::getString(DEBUG_START_LETTER);
    if (!forced.empty()) {
        // Removed before returning, so the override decides one letter only, and the caller's
        // rotation is not touched.
        engine::PlayerPrefs::deleteKey(DEBUG_START_LETTER);
        return forced.front();
    }
    if (useLetterRotation) {
        return drawFromRotation(lettersAvailable);
    }
    return letters[static_cast<std::size_t>(engine::Random::range(0, static_cast<int>(letters.size())))];
}

char CategoryController::drawFromRotation(std::string& lettersAvailable) {
    // The refill waits for the draw after the last letter, so 21 draws from a full rotation give
    // each letter once before one repeats.
    if (lettersAvailable.empty()) {
        lettersAvailable = std::string(letters);
    }
    const auto index =
        static_cast<std::size_t>(engine::Random::range(0, static_cast<int>(lettersAvailable.size())));
    const char letter = lettersAvailable[index];
    lettersAvailable.erase(index, 1);
    return letter;
}

std::vector<Category> CategoryController::getRandomCategories(char startLetter, int numOfCategories,
                                                              float minCompletionRate,
                                                              float maxCompletionRate) {
    // Made-up titles win over ids; if both are pending, the ids wait for the next call. Both
    // overrides ignore the letter, the count and the rate bounds.
    const std::string titles = engine::PlayerPrefs::getString(DEBUG_CATEGORIES);
    if (!titles.empty()) {
        std::vector<Category> madeUp;
        for (std::string& title : splitAtCommas(titles)) {
            madeUp.push_back({-1, std::move(title), "", ""});
        }
        engine::PlayerPrefs::deleteKey(DEBUG_CATEGORIES);
        return madeUp;
    }

    const std::string idsText = engine::PlayerPrefs::getString(DEBUG_CATEGORY_IDS);
    if (!idsText.empty()) {
        engine::PlayerPrefs::deleteKey(DEBUG_CATEGORY_IDS);
        std::vector<int> ids;
        for (const std::string& piece : splitAtCommas(idsText)) {
            if (const auto id = parseId(piece)) {
                ids.push_back(*id);
            } else {
                // A typo in a debug value must not stop the race from being prepared.
                engine::Log::warning(
                    fmt::format("Ignoring category id '{0}' in {1}", piece, DEBUG_CATEGORY_IDS));
            }
        }
        return database().getCategoriesFromIndices(ids);
    }

    std::vector<Category> categories =
        database().getCategories(startLetter, minCompletionRate, maxCompletionRate);
    ListHelper::Shuffle(categories);
    // A negative count becomes 0, since casting it to size_t would give a huge limit and keep
    // everything. With 10 categories found and 4 wanted, six random removals follow.
    const auto wanted = static_cast<std::size_t>(std::max(numOfCategories, 0));
    while (categories.size() > wanted) {
        const auto index = engine::Random::range(0, static_cast<int>(categories.size()));
        categories.erase(categories.begin() + index);
    }
    return categories;
}

std::vector<std::string> CategoryController::getRandomWords(std::vector<Category>& categories,
                                                            char startLetter, int maxLength) {
    std::vector<std::string> words;
    std::vector<Category> kept;
    for (Category& category : categories) {
        if (category.Id < 0) {
            words.emplace_back("BlaBla");
        } else if (auto entry = database().getRandomCategoryEntry(category, startLetter, maxLength)) {
            words.push_back(std::move(entry->Entry));
        } else {
            // Skipping both the word and the category keeps the two lists equally long, so equal
            // indices stay paired.
            continue;
        }
        kept.push_back(std::move(category));
    }
    categories = std::move(kept);
    return words;
}

int CategoryController::correctionThreshold(std::size_t reducedLength) {
    // Rounds down, then caps: 3 characters give 0, 4 give 1, 11 give 2, and 20 or more give 5.
    const auto scaled =
        static_cast<int>(std::floor(static_cast<float>(reducedLength) * THRESHOLD_PER_CHARACTER));
    return std::min(scaled, MAX_THRESHOLD);
}

std::string CategoryController::validateAnswer(const Category& category, const std::string& answer) {
    if (category.Id < 0) {
        return answer;
    }
    // The lookups and the distance all use this reduced form, so differences in ASCII case or
    // punctuation cost no edits.
    const std::string reduced = upperAscii(StringCompare::RemoveSpecialCharacters(answer));

    DatabaseController& data = database();
    if (auto exact = data.getCategoryEntryFromStringNoSigns(category, reduced)) {
        return exact->Entry;
    }
    if (engine::PlayerPrefs::getInt(DEBUG_AUTO_CORRECT_ON, 1) == 0) {
        return "";
    }
    const int threshold = correctionThreshold(reduced.size());
    if (threshold < 1) {
        return "";
    }
    // Only answers sharing the first character are candidates: a typo there is never corrected. The
    // query leaves out the candidates beyond the threshold, which the scan below would pass over
    // anyway, so the scan meets the near ones in the same row order.
    const auto candidates = data.getAllCategoryEntriesNoSignsWithin(category, reduced, threshold);
    if (!candidates) {
        return "";
    }

    const CategoryEntryNoSigns* best = nullptr;
    int bestDistance = StringCompare::NO_MATCH;
    for (const CategoryEntryNoSigns& candidate : *candidates) {
        const int distance = StringCompare::DamerauLevenshteinDistance(candidate.Entry, reduced, threshold);
        // The strict comparison lets the earlier row win a tie: distances 3, 2, 2 at threshold 3
        // select the second candidate.
        if (distance <= threshold && distance < bestDistance) {
            best = &candidate;
            // Nothing but an exact match beats one edit, and that was looked for already.
            if (distance == 1) {
                break;
            }
            bestDistance = distance;
        }
    }
    if (best == nullptr) {
        return "";
    }
    // The distance was measured on the entry's NoSigns text; its EntryId leads to the display
    // form. If that row can't be found, the answer is rejected.
    const auto entry = data.getEntry(best->EntryId);
    return entry ? entry->Entry : "";
}

} // namespace lanes
