#pragma once

#include "src/app/Bot.h"
#include "src/app/LaunchOptions.h"

#include <map>
#include <nlohmann/json.hpp>
#include <ostream>
#include <string>
#include <vector>

namespace lanes {

struct PersistableState;

// What the bot's tournaments came to: per tournament the final position, the rounds won and lost,
// the diamonds earned, the skins and leagues unlocked and the answers accepted and rejected; over
// many tournaments, for designers, the win rate per league and skill, the average finishing
// position per round, and per category and per letter the share of walls cleared by an answer and
// the mean time at a wall. Printed as text, or written as JSON.
class TournamentSummary {
public:
    struct Tournament {
        int league = 0;
        std::string leagueTitle;
        BotSkill skill = BotSkill::Average;
        std::vector<BotRoundResult> rounds;
        // Place in the whole field: the finish in the last round, or the place an elimination gave.
        int finalPosition = 0;
        bool won = false;
        int diamondsEarned = 0;
        std::vector<std::string> skinsUnlocked;
        std::vector<std::string> leaguesUnlocked;
        int answersAccepted = 0;
        int answersRejected = 0;
    };

    // A new tournament in `league` from the record as the start screen shows it.
    void beginTournament(int league, std::string leagueTitle, BotSkill skill, const PersistableState& before);
    void answerGiven(const BotAnswer& answer);
    void wallPassed(const BotWall& wall);
    void roundPlayed(const BotRoundResult& round);
    // The tournament is over and the start screen is back: what the record gained since it began.
    // `leagueTitles` names the leagues by index.
    void endTournament(const PersistableState& after, int finalPosition,
                       const std::vector<std::string>& leagueTitles);

    const std::vector<Tournament>& tournaments() const { return played; }

    // One line per tournament, then, with `balancing`, the designers' figures.
    void print(std::ostream& out, bool balancing) const;
    // Everything print shows, as one JSON object.
    nlohmann::ordered_json report() const;

private:
    struct WallFigures {
        int walls = 0;
        int cleared = 0;
        double seconds = 0;
    };

    nlohmann::ordered_json wallTable(const std::map<std::string, WallFigures>& figures,
                                     const char* key) const;

    std::vector<Tournament> played;
    int diamondsBefore = 0;
    std::vector<std::string> unlockedBefore;
    int leagueBefore = 0;
    std::map<std::string, WallFigures> byCategory;
    std::map<std::string, WallFigures> byLetter;
};

} // namespace lanes
