#pragma once

#include "engine/core/GameObject.h"
#include "src/game/RaceAnalytics.h"
#include "src/race/AnswerCheck.h"
#include "src/race/Character.h"
#include "src/race/RaceContext.h"

#include <optional>
#include <string>
#include <vector>

namespace lanes::testing {

// The game flow around a race as the race tests play it, answering the race's questions through a
// RaceContext: the round being played with the places that advance from each round, the player's
// character and the words it has had accepted. It keeps what the race reports up; the race's
// analytics listen to it as in the game.
struct TestTournament {
    // How the player's finish was reported.
    struct Finish {
        int position = 0;
        bool advances = false;
    };

    // Round 1 lets three of five go on, round 2 (the last) one.
    std::vector<int> advancingPerRound{3, 1};
    int currentRoundNumber = 1;
    Character* player = nullptr;
    std::vector<std::string> wordsTyped;
    int categoryCount = 0;
    std::optional<Finish> playerFinish;
    // The reasons of every checked answer, in order.
    std::vector<AnswerReason> answerReasons;

    // Puts a RaceContext in the scene that asks and tells this tournament.
    RaceContext& connect() {
        auto& context = engine::GameObject::create("RaceContext").addComponent<RaceContext>();
        context.currentRoundNumber = [this] { return currentRoundNumber; };
        context.playersAdvancing = [this] { return advancingPerRound.at(currentRoundNumber - 1); };
        context.isLastRound = [this] {
            return currentRoundNumber == static_cast<int>(advancingPerRound.size());
        };
        context.playerCharacter = [this] { return player; };
        context.wordsTyped = [this] { return wordsTyped; };
        context.categoryCount = [this] { return categoryCount; };
        // The race's analytics listen as they do in the game.
        RaceAnalytics::connect(context);
        context.playerFinished.connect([this](int position, bool advances) {
            playerFinish = {position, advances};
        });
        context.wordAccepted.connect([this](const std::string& word) { wordsTyped.push_back(word); });
        context.answerChecked.connect([this](Character&, PlatformWall&, const AnswerOutcome& outcome) {
            answerReasons.push_back(outcome.reason);
        });
        return context;
    }
};

} // namespace lanes::testing
