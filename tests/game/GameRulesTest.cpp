/*
 * Checks the static rules of GameController on plain values, without booting a scene: ordinals,
 * place colours, the countdown sentence, the player's lane, names, tournament places and the
 * timing of the one-time offer. Most compare fixed inputs with fixed results. The tournament place
 * is drawn at random, so its test seeds the generator and looks at the extremes of many draws.
 */
#include "src/game/GameController.h"
#include "src/game/Round.h"
#include "tests/game/GameTestFixture.h"

#include <string>
#include <vector>

namespace lanes {
namespace {

TEST(GameRulesTest, OrdinalsUseStNdRdOnlyForOneTwoAndThree) {
    // The suffix goes by the whole number and not by its last digit, so 21 and 22 take "th" just
    // as 11 does.
    const std::vector<std::pair<int, std::string>> cases = {{1, "1st"},   {2, "2nd"},      {3, "3rd"},
                                                            {4, "4th"},   {11, "11th"},    {21, "21th"},
                                                            {22, "22th"}, {1008, "1008th"}};
    for (const auto& [number, expected] : cases) {
        EXPECT_EQ(GameController::numberToOrdinal(number), expected);
    }
}

TEST(GameRulesTest, PodiumPlacesHaveMetalColoursAndOthersTheQuotedBlack) {
    EXPECT_EQ(GameController::positionToColorString(1), "#FFD700");
    EXPECT_EQ(GameController::positionToColorString(2), "#C0C0C0");
    EXPECT_EQ(GameController::positionToColorString(3), "#CD7F32");
    // The quotes are part of the value, because it is pasted unchanged into the colour tag, where
    // the hex colours stand bare.
    EXPECT_EQ(GameController::positionToColorString(4), "\"black\"");
}

TEST(GameRulesTest, TheCountdownNamesTheAdvancingPlacesJoinedByCommasAndOr) {
    EXPECT_EQ(GameController::passRoundText(1), "Be <color=#FFD700>1st</color> to pass the round!");
    EXPECT_EQ(
        GameController::passRoundText(3),
        "Be <color=#FFD700>1st</color>, <color=#C0C0C0>2nd</color> or <color=#CD7F32>3rd</color> to pass "
        "the round!");
    // Commas join the places up to the last, which gets "or": four places make two commas and one
    // "or".
    EXPECT_EQ(GameController::passRoundText(4),
              "Be <color=#FFD700>1st</color>, <color=#C0C0C0>2nd</color>, <color=#CD7F32>3rd</color> or "
              "<color=\"black\">4th</color> to pass the round!");
}

TEST(GameRulesTest, ThePlayerRunsInTheMiddleOfFiveOrThreeAndSecondOfFour) {
    EXPECT_EQ(GameController::userPlayerIndexFor(5), 2);
    EXPECT_EQ(GameController::userPlayerIndexFor(4), 1);
    EXPECT_EQ(GameController::userPlayerIndexFor(3), 1);
}

TEST(GameRulesTest, TheDefaultNameInAnyCaseIsShownAsYou) {
    for (const char* name : {"Player", "player", "PLAYER", "pLaYeR"}) {
        EXPECT_EQ(GameController::displayNameFor(name), "You") << name;
    }
    // The whole name has to match, so one more letter keeps it as typed.
    EXPECT_EQ(GameController::displayNameFor("Players"), "Players");
    EXPECT_EQ(GameController::displayNameFor("Ada"), "Ada");
}

TEST(GameRulesTest, TypedNamesLoseControlCharactersKeepTwentyCharactersAndNeverStayEmpty) {
    EXPECT_EQ(GameController::sanitizePlayerName(""), "Player");
    EXPECT_EQ(GameController::sanitizePlayerName("\t\n\x7f"), "Player");
    // Names that would show nothing: spaces, zero-width characters, direction marks and overrides.
    for (const char* invisible : {"   ", "\u200B\u200D\uFEFF", "\u202E\u2066\u200F", "\u00AD\u3000\uFE0F"}) {
        EXPECT_EQ(GameController::sanitizePlayerName(invisible), "Player") << invisible;
    }
    // An invisible character is kept when something visible stands beside it; a name is replaced
    // only if nothing in it would show.
    EXPECT_EQ(GameController::sanitizePlayerName("\u200BAda"), "\u200BAda");
    // Control characters are cut out wherever they stand, while the ordinary space between the
    // words stays.
    EXPECT_EQ(GameController::sanitizePlayerName("Ana\x01 Bel\n"), "Ana Bel");
    EXPECT_EQ(GameController::sanitizePlayerName("abcdefghijklmnopqrstuvwxyz"), "abcdefghijklmnopqrst");
    // Twenty characters, not twenty bytes.
    EXPECT_EQ(GameController::sanitizePlayerName("Zoë Zoë Zoë Zoë Zoë Zoë"), "Zoë Zoë Zoë Zoë Zoë ");
}

TEST(GameRulesTest, TheTournamentPlaceOfAnEliminatedPlayerLiesAmongThoseTheNextRoundDrops) {
    // A fixed seed makes the draws the same on every run.
    engine::Random::initState(7);
    const Round first{80, 120, 5, 2};
    const Round second{40, 60, 5, 2};
    int lowest = 1000;
    int highest = 0;
    // The place is drawn from 60, the most the second round holds, to 79, one below the fewest of
    // the first. With 20 possible values, 2000 draws practically surely hit both ends.
    for (int draw = 0; draw < 2000; ++draw) {
        const int position = GameController::tournamentPositionFor(first, second, false, 4);
        lowest = std::min(lowest, position);
        highest = std::max(highest, position);
    }
    EXPECT_EQ(lowest, 60);
    EXPECT_EQ(highest, 79);
    // In the last round the finishing position is the tournament place.
    EXPECT_EQ(GameController::tournamentPositionFor(second, second, true, 3), 3);
}

TEST(GameRulesTest, TheOneTimeOfferComesEveryIntervalWithAShorterFirstCycle) {
    // Start bias 1, interval 2: due after rounds 1, 3, 5 ...
    for (int rounds = 1; rounds <= 6; ++rounds) {
        // A round is due when its number plus the bias is a multiple of the interval: 1 + 1 and 3
        // + 1 are multiples of 2, 2 + 1 is not.
        EXPECT_EQ(GameController::isOneTimeOfferDue(rounds, 1, 2), rounds % 2 == 1) << rounds;
    }
    EXPECT_FLOAT_EQ(GameController::oneTimeOfferProgress(0, 1, 2), 0);
    EXPECT_FLOAT_EQ(GameController::oneTimeOfferProgress(3, 1, 2), 0);
    // One round after the offer of round 3, out of an interval of two, gives one half.
    EXPECT_FLOAT_EQ(GameController::oneTimeOfferProgress(4, 1, 2), 0.5f);

    // Start bias 1, interval 4: the first cycle lasts three rounds, later ones four.
    EXPECT_FLOAT_EQ(GameController::oneTimeOfferProgress(1, 1, 4), 1.0f / 3);
    EXPECT_FLOAT_EQ(GameController::oneTimeOfferProgress(2, 1, 4), 2.0f / 3);
    EXPECT_TRUE(GameController::isOneTimeOfferDue(3, 1, 4));
    // Progress drops to 0 in the very round in which the offer is due, instead of reaching 1.
    EXPECT_FLOAT_EQ(GameController::oneTimeOfferProgress(3, 1, 4), 0);
    // Later cycles are measured from the last due round: 5 is two rounds after 3, and two of four
    // is one half.
    EXPECT_FLOAT_EQ(GameController::oneTimeOfferProgress(5, 1, 4), 0.5f);
    EXPECT_FALSE(GameController::isOneTimeOfferDue(5, 1, 4));
    EXPECT_TRUE(GameController::isOneTimeOfferDue(7, 1, 4));
}

} // namespace
} // namespace lanes
