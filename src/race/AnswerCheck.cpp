/*
 * Judges a typed answer in stages, cheapest first: empty, wrong first letter, then the word
 * lookup, whose non-empty result becomes the accepted entry.
 */
#include "src/race/AnswerCheck.h"

#include "engine/text/Utf8.h"
#include "src/words/CategoryController.h"

#include <algorithm>
#include <cctype>

namespace lanes {

namespace {

std::string toUpperAscii(std::string text) {
    // The unsigned char parameter matters: std::toupper is undefined for negative values, which
    // bytes of non-ASCII letters can be where char is signed.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return text;
}

bool beginsWith(const std::string& upperText, char startLetter) {
    return !upperText.empty() &&
           upperText.front() == static_cast<char>(std::toupper(static_cast<unsigned char>(startLetter)));
}

} // namespace

AnswerOutcome AnswerCheck::check(const Category& category, char startLetter, const std::string& answer,
                                 const Validator& validate) {
    // Tests the raw text only. An answer of nothing but blanks passes here, is trimmed to nothing
    // and ends as WrongStartLetter.
    if (answer.empty()) {
        return {AnswerReason::Empty, {}};
    }
    const std::string upperText = toUpperAscii(std::string(engine::Utf8::trimBlankAndInvisible(answer)));
    if (!beginsWith(upperText, startLetter)) {
        return {AnswerReason::WrongStartLetter, {}};
    }
    std::string entry =
        validate ? validate(category, upperText) : CategoryController::validateAnswer(category, upperText);
    if (entry.empty()) {
        return {AnswerReason::NotInCategory, {}};
    }
    return {AnswerReason::Accepted, std::move(entry)};
}

} // namespace lanes
