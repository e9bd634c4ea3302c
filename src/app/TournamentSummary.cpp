/*
 * Collects what happens in a series of bot tournaments and turns it into text or JSON.
 * beginTournament() appends a record and snapshots the player's state; answers and rounds then go
 * to the newest record, until endTournament() compares the later state with the snapshot. Wall
 * figures are kept apart from the tournaments and add up over the whole run. report() derives the
 * averages and rates from these raw counts on each call, and print() formats its balancing tables
 * from that same JSON.
 */
#include "src/app/TournamentSummary.h"

#include "src/game/GameController.h"
#include "src/progression/PersistableState.h"

#include <algorithm>
#include <fmt/format.h>

namespace lanes {

namespace {

// The returned words appear in the JSON and also form part of the grouping key in report(), so two
// skills sharing a word would be merged into one win-rate row. The return after the switch covers
// a value outside the enumerators.
const char* skillName(BotSkill skill) {
    switch (skill) {
    case BotSkill::Novice:
        return "novice";
    case BotSkill::Average:
        return "average";
    case BotSkill::Expert:
        return "expert";
    }
    return "average";
}

std::string joined(const std::vector<std::string>& names) {
    if (names.empty()) {
        return "none";
    }
    std::string text;
    for (const std::string& name : names) {
        // The separator goes before each name except the first, recognised by the text still being
        // empty.
        text += (text.empty() ? "" : ", ") + name;
    }
    return text;
}

// A fraction from 0 to 1, which print() multiplies by 100. The cast comes before the division, so
// 3 of 4 gives 0.75 and not 0; a whole of zero gives 0 instead of dividing by it.
double share(int part, int whole) {
    return whole > 0 ? static_cast<double>(part) / whole : 0.0;
}

} // namespace

void TournamentSummary::beginTournament(int league, std::string leagueTitle, BotSkill skill,
                                        const PersistableState& before) {
    Tournament tournament;
    tournament.league = league;
    tournament.leagueTitle = std::move(leagueTitle);
    tournament.skill = skill;
    played.push_back(std::move(tournament));
    diamondsBefore = before.diamonds;
    // The snapshot is a copy, so endTournament() can tell what is new even after the live record
    // has changed. Each new tournament overwrites it, so one must be ended before the next begins.
    unlockedBefore = before.unlockedCharacters;
    leagueBefore = before.tournamentIndex;
}

void TournamentSummary::answerGiven(const BotAnswer& answer) {
    // With no tournament begun there is no record to count on, and back() on an empty vector would
    // be undefined, so the answer is dropped.
    if (played.empty()) {
        return;
    }
    if (answer.verdict == AnswerVerdict::Rejected) {
        ++played.back().answersRejected;
    } else {
        ++played.back().answersAccepted;
    }
}

void TournamentSummary::wallPassed(const BotWall& wall) {
    // One wall counts twice, once under its category and once under its letter. operator[] creates
    // a zeroed entry on first sight, and map entries do not move, so both pointers stay valid
    // through the loop.
    for (WallFigures* figures : {&byCategory[wall.categoryTitle], &byLetter[std::string(1, wall.letter)]}) {
        ++figures->walls;
        figures->cleared += wall.answered ? 1 : 0;
        // Time is added whether or not the wall was answered, so the mean later covers all walls
        // of that name.
        figures->seconds += wall.seconds;
    }
}

void TournamentSummary::roundPlayed(const BotRoundResult& round) {
    if (!played.empty()) {
        played.back().rounds.push_back(round);
    }
}

// Closes the newest record. Call it once per beginTournament(), since the skins and leagues are
// appended to their lists.
void TournamentSummary::endTournament(const PersistableState& after, int finalPosition,
                                      const std::vector<std::string>& leagueTitles) {
    if (played.empty()) {
        return;
    }
    Tournament& tournament = played.back();
    tournament.finalPosition = finalPosition;
    // A win needs the last recorded round to be the tournament's final one, to have been advanced
    // from, and to end in first place. The empty check comes first because it guards back().
    tournament.won = !tournament.rounds.empty() && tournament.rounds.back().lastRound &&
                     tournament.rounds.back().advanced && finalPosition == 1;
    // Diamonds are summed from the rounds, not taken from the difference between the two player
    // states.
    tournament.diamondsEarned = 0;
    for (const BotRoundResult& round : tournament.rounds) {
        tournament.diamondsEarned += round.diamondsEarned;
    }
    for (const std::string& key : after.unlockedCharacters) {
        if (std::find(unlockedBefore.begin(), unlockedBefore.end(), key) == unlockedBefore.end()) {
            tournament.skinsUnlocked.push_back(key);
        }
    }
    // Lists each league passed since the start: an index going from 2 to 4 yields leagues 3 and 4.
    // With four titles, index 3 has a name and index 4 falls back to "league 4". An unchanged
    // index yields none.
    for (int league = leagueBefore + 1; league <= after.tournamentIndex; ++league) {
        const auto index = static_cast<std::size_t>(league);
        tournament.leaguesUnlocked.push_back(index < leagueTitles.size() ? leagueTitles[index]
                                                                         : fmt::format("league {0}", league));
    }
}

void TournamentSummary::print(std::ostream& out, bool balancing) const {
    out << "=== Tournaments ===\n";
    for (std::size_t i = 0; i < played.size(); ++i) {
        const Tournament& t = played[i];
        // Here a round counts as won when the bot advanced from it, whatever its finishing
        // position.
        const auto won =
            std::count_if(t.rounds.begin(), t.rounds.end(), [](const auto& r) { return r.advanced; });
        const auto lost = static_cast<long>(t.rounds.size()) - won;
        out << fmt::format(
            "{0:>4}. {1}: {2}{3}, rounds won {4}, lost {5}, diamonds +{6}, skins {7}, leagues {8}, "
            "answers {9} accepted, {10} rejected\n",
            i + 1, t.leagueTitle,
            t.finalPosition > 0 ? GameController::numberToOrdinal(t.finalPosition) : "no place",
            t.won ? " (won)" : "", won, lost, t.diamondsEarned, joined(t.skinsUnlocked),
            joined(t.leaguesUnlocked), t.answersAccepted, t.answersRejected);
    }
    if (!balancing) {
        return;
    }
    // The tables read their rows by the key names that report() and wallTable() write. Looking up
    // an absent key on a const JSON object is undefined, so a key renamed there must be renamed
    // here too.
    const nlohmann::ordered_json figures = report();
    out << "=== Win rate per league and skill ===\n";
    for (const auto& row : figures["winRate"]) {
        out << fmt::format("{0:<24} {1:<8} {2:>4} of {3:>4}  {4:5.1f}%\n", row["league"].get<std::string>(),
                           row["skill"].get<std::string>(), row["won"].get<int>(),
                           row["tournaments"].get<int>(), 100 * row["rate"].get<double>());
    }
    out << "=== Average finishing position per round ===\n";
    for (const auto& row : figures["averagePositionPerRound"]) {
        out << fmt::format("round {0:>2}  {1:>5} races  {2:.2f}  advanced {3:5.1f}%\n",
                           row["round"].get<int>(), row["races"].get<int>(),
                           row["averagePosition"].get<double>(), 100 * row["advancedShare"].get<double>());
    }
    // The first of each pair serves as heading word and as the name column of a row; the second is
    // the table's key in the report.
    for (const auto& [title, key] : {std::pair{"category", "categories"}, std::pair{"letter", "letters"}}) {
        out << fmt::format("=== Walls per {0}: cleared by an answer, mean time at the wall ===\n", title);
        for (const auto& row : figures[key]) {
            out << fmt::format("{0:<28} {1:>5} walls  {2:5.1f}%  {3:5.1f} s\n", row[title].get<std::string>(),
                               row["walls"].get<int>(), 100 * row["clearedShare"].get<double>(),
                               row["meanSeconds"].get<double>());
        }
    }
}

nlohmann::ordered_json TournamentSummary::wallTable(const std::map<std::string, WallFigures>& figures,
                                                    const char* key) const {
    nlohmann::ordered_json rows = nlohmann::ordered_json::array();
    for (const auto& [name, f] : figures) {
        // A braced list whose items are all pairs starting with a string becomes a JSON object, so
        // each push adds one row object.
        rows.push_back({{key, name},
                        {"walls", f.walls},
                        {"cleared", f.cleared},
                        {"clearedShare", share(f.cleared, f.walls)},
                        {"meanSeconds", f.walls > 0 ? f.seconds / f.walls : 0.0}});
    }
    return rows;
}

nlohmann::ordered_json TournamentSummary::report() const {
    nlohmann::ordered_json tournaments = nlohmann::ordered_json::array();
    // Keyed by league index and skill word, holding the title, then the tournaments and the wins.
    // The map's order sets the row order: leagues by number, then skills alphabetically.
    std::map<std::pair<int, std::string>, std::pair<std::string, std::pair<int, int>>> wins;
    // Keyed by round number, holding the races, then the sum of finishing positions and the number
    // of advances.
    std::map<int, std::pair<int, std::pair<double, int>>> perRound;
    for (const Tournament& t : played) {
        nlohmann::ordered_json rounds = nlohmann::ordered_json::array();
        for (const BotRoundResult& r : t.rounds) {
            rounds.push_back({{"round", r.roundNumber},
                              {"finishPosition", r.finishPosition},
                              {"advanced", r.advanced},
                              {"revived", r.revived},
                              {"doubledReward", r.doubledReward},
                              {"diamondsEarned", r.diamondsEarned},
                              {"offerShown", r.offerShown},
                              {"offerTaken", r.offerTaken}});
            auto& round = perRound[r.roundNumber];
            ++round.first;
            // The sum is a double, so the average keeps its fraction: finishes 1, 2 and 2 make 5
            // over 3 races, printed as 1.67.
            round.second.first += r.finishPosition;
            round.second.second += r.advanced ? 1 : 0;
        }
        tournaments.push_back({{"league", t.league},
                               {"leagueTitle", t.leagueTitle},
                               {"skill", skillName(t.skill)},
                               {"finalPosition", t.finalPosition},
                               {"won", t.won},
                               {"roundsWon", std::count_if(t.rounds.begin(), t.rounds.end(),
                                                           [](const auto& r) { return r.advanced; })},
                               {"roundsLost", std::count_if(t.rounds.begin(), t.rounds.end(),
                                                            [](const auto& r) { return !r.advanced; })},
                               {"diamondsEarned", t.diamondsEarned},
                               {"skinsUnlocked", t.skinsUnlocked},
                               {"leaguesUnlocked", t.leaguesUnlocked},
                               {"answersAccepted", t.answersAccepted},
                               {"answersRejected", t.answersRejected},
                               {"rounds", rounds}});
        auto& entry = wins[{t.league, skillName(t.skill)}];
        // The title is not part of the key, so the latest tournament of the group supplies it.
        entry.first = t.leagueTitle;
        ++entry.second.first;
        entry.second.second += t.won ? 1 : 0;
    }
    nlohmann::ordered_json winRate = nlohmann::ordered_json::array();
    for (const auto& [key, entry] : wins) {
        winRate.push_back({{"league", entry.first},
                           {"skill", key.second},
                           {"tournaments", entry.second.first},
                           {"won", entry.second.second},
                           {"rate", share(entry.second.second, entry.second.first)}});
    }
    nlohmann::ordered_json positions = nlohmann::ordered_json::array();
    for (const auto& [round, entry] : perRound) {
        positions.push_back({{"round", round},
                             {"races", entry.first},
                             {"averagePosition", entry.first > 0 ? entry.second.first / entry.first : 0.0},
                             {"advancedShare", share(entry.second.second, entry.first)}});
    }
    return {{"tournaments", tournaments},
            {"winRate", winRate},
            {"averagePositionPerRound", positions},
            {"categories", wallTable(byCategory, "category")},
            {"letters", wallTable(byLetter, "letter")}};
}

} // namespace lanes
