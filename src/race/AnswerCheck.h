#pragma once

#include "src/words/Category.h"

#include <functional>
#include <string>

namespace lanes {

// Why a wall took or turned down an answer.
enum class AnswerReason {
    // The word is one of the category's: the wall opens.
    Accepted,
    // Nothing was typed: the wall only waits.
    Empty,
    // The first letter that shows is not the race's start letter.
    WrongStartLetter,
    // It begins with the start letter, but the word data does not know it for this category.
    NotInCategory,
};

// What the wall's check made of an answer.
struct AnswerOutcome {
    AnswerReason reason = AnswerReason::Empty;
    // The accepted answer in its stored display form; empty unless accepted.
    std::string entry;

    bool accepted() const { return reason == AnswerReason::Accepted; }
};

// The rule of a word wall as a function of its inputs: the start letter first, then the word data,
// so a word with the wrong first letter never reaches the word data. Tests call it without a scene.
class AnswerCheck {
public:
    // The word data's verdict: the accepted answer's display form, or the empty text.
    using Validator = std::function<std::string(const Category&, const std::string&)>;

    // Checks `answer` for `category` and `startLetter`. Blanks and invisible characters around the
    // word (a pasted zero-width space, a byte-order mark) are no part of it; ASCII letters count
    // without their case. `validate` is the word data's check (CategoryController::validateAnswer
    // when not given), asked with the trimmed, upper-cased answer.
    static AnswerOutcome check(const Category& category, char startLetter, const std::string& answer,
                               const Validator& validate = {});
};

} // namespace lanes
