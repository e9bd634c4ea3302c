/*
 * Turns the reason for an answer's outcome into words, a sentence for the player or a fixed tag,
 * and gives an empty string when nothing was turned down.
 */
#include "src/race/RejectionReason.h"

#include <cctype>
#include <fmt/format.h>

namespace lanes {

std::string RejectionReason::text(AnswerReason reason, char startLetter, const std::string& categoryTitle) {
    switch (reason) {
    case AnswerReason::WrongStartLetter:
        // toupper is undefined for a negative char, hence the unsigned cast. It returns an int, so
        // without the cast back 'b' would print as 66 instead of B.
        return fmt::format("Must start with {0}",
                           static_cast<char>(std::toupper(static_cast<unsigned char>(startLetter))));
    case AnswerReason::NotInCategory:
        return categoryTitle.empty() ? std::string("Not in this category")
                                     : fmt::format("Not in {0}", categoryTitle);
    case AnswerReason::Accepted:
    case AnswerReason::Empty:
        break;
    }
    return "";
}

const char* RejectionReason::tag(AnswerReason reason) {
    switch (reason) {
    case AnswerReason::WrongStartLetter:
        return "wrongLetter";
    case AnswerReason::NotInCategory:
        return "notInCategory";
    case AnswerReason::Accepted:
    case AnswerReason::Empty:
        break;
    }
    return "";
}

} // namespace lanes
