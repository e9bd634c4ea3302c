#pragma once

#include "src/race/AnswerCheck.h"

#include <string>

namespace lanes {

// How the wall words a turned-down answer for the player and for the records.
class RejectionReason {
public:
    // The short line shown under the field: "Must start with B", "Not in Fruits"; empty for an
    // accepted or empty answer.
    static std::string text(AnswerReason reason, char startLetter, const std::string& categoryTitle);
    // The reason's word in analytics texts: "wrongLetter", "notInCategory"; empty for the others.
    static const char* tag(AnswerReason reason);
};

} // namespace lanes
