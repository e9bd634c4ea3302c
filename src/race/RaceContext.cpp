/*
 * Answers the race's static questions by forwarding each to the function connected on the current
 * instance, or gives a neutral default when there is no instance or nothing is connected.
 */
#include "src/race/RaceContext.h"

#include <limits>

namespace lanes {

engine::Ref<RaceContext> RaceContext::instance;

namespace {

// The question `member` of the context, asked when it is connected, else `fallback`.
template <class Answer, class Question> Answer ask(Question RaceContext::*member, Answer fallback) {
    RaceContext* context = RaceContext::instance.get();
    // The instance is tested before the member is read through it, and calling an empty
    // std::function would throw std::bad_function_call.
    if (context == nullptr || !(context->*member)) {
        return fallback;
    }
    return (context->*member)();
}

} // namespace

void RaceContext::awake() {
    instance = this;
}

int RaceContext::roundNumber() {
    return ask(&RaceContext::currentRoundNumber, 0);
}

int RaceContext::advancingPlaces() {
    // The largest int as the limit lets every finishing place count as advancing.
    return ask(&RaceContext::playersAdvancing, std::numeric_limits<int>::max());
}

bool RaceContext::lastRound() {
    return ask(&RaceContext::isLastRound, false);
}

Character* RaceContext::player() {
    return ask(&RaceContext::playerCharacter, static_cast<Character*>(nullptr));
}

std::vector<std::string> RaceContext::acceptedWords() {
    return ask(&RaceContext::wordsTyped, std::vector<std::string>{});
}

int RaceContext::categories() {
    return ask(&RaceContext::categoryCount, 0);
}

} // namespace lanes
