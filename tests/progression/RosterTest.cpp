/*
 * Checks how a character roster pages, unlocks, picks the chosen skin and rotates one-time offers,
 * with small rosters built in memory. The plain tests pass a hand-made player record into each
 * query, so they need no scene or shared state. The fixture tests at the end call the same queries
 * without a record, which makes them read the one held by the record controller, and also
 * instantiate a skin model. Expected results follow from the order of the stubs in the roster, so
 * reordering a list changes the answers.
 */
#include "engine/core/GameObject.h"
#include "src/progression/CharacterDatabase.h"
#include "src/progression/PersistableState.h"
#include "src/progression/PersistableStateController.h"
#include "tests/progression/SceneFixture.h"

#include <gtest/gtest.h>

using lanes::CharacterDatabase;
using lanes::CharacterModelTemplate;
using lanes::CharacterStub;
using lanes::CharacterUnlockType;
using lanes::PersistableState;

namespace {

// The key also serves as the title, and the model template is left empty because the roster
// queries here never instantiate it. The price stays 0 unless given.
CharacterStub skin(const std::string& key, CharacterUnlockType type, int price = 0) {
    CharacterStub stub;
    stub.character = CharacterModelTemplate(key, {});
    stub.unlockType = type;
    stub.price = price;
    stub.title = key;
    return stub;
}

// [A (from start), B (one-time offer), C (50 diamonds)].
CharacterDatabase smallRoster() {
    CharacterDatabase roster;
    roster.characterStubs = {skin("A", CharacterUnlockType::UnlockedFromStart),
                             skin("B", CharacterUnlockType::OneTimeOffer),
                             skin("C", CharacterUnlockType::UseCoins, 50)};
    return roster;
}

PersistableState choosing(std::string skinKey) {
    PersistableState state;
    state.currentCharacter = std::move(skinKey);
    return state;
}

} // namespace

// With B locked the visible skins are A and C, so a step either way from A lands on C, and a step
// on from C wraps to A. Once B is in the record, forward from A gives B, while backward still
// gives C.
TEST(RosterTest, PagingSkipsALockedOneTimeOfferSkinAndWrapsRound) {
    const CharacterDatabase roster = smallRoster();
    PersistableState state;
    const CharacterStub& a = roster.characterStubs[0];
    EXPECT_EQ(roster.getNextVisible(a, +1, state).key(), "C");
    EXPECT_EQ(roster.getNextVisible(roster.characterStubs[2], +1, state).key(), "A");
    EXPECT_EQ(roster.getNextVisible(a, -1, state).key(), "C");

    state.unlockedCharacters = {"B"};
    EXPECT_EQ(roster.getNextVisible(a, +1, state).key(), "B");
    EXPECT_EQ(roster.getNextVisible(a, -1, state).key(), "C");
}

// The locked offer is passed over and the search wraps back to its start, so the caller gets the
// current skin rather than nothing.
TEST(RosterTest, PagingWithNoOtherVisibleSkinStaysOnTheCurrentOne) {
    CharacterDatabase roster;
    roster.characterStubs = {skin("Only", CharacterUnlockType::UnlockedFromStart),
                             skin("Offer", CharacterUnlockType::OneTimeOffer)};
    const PersistableState state;
    EXPECT_EQ(roster.getNextVisible(roster.characterStubs[0], +1, state).key(), "Only");
    EXPECT_EQ(roster.getNextVisible(roster.characterStubs[0], -1, state).key(), "Only");
}

TEST(RosterTest, UnlockingFollowsTheKindOrTheRecord) {
    const CharacterDatabase roster = smallRoster();
    PersistableState state;
    EXPECT_TRUE(roster.characterStubs[0].isUnlocked(state));
    EXPECT_FALSE(roster.characterStubs[1].isUnlocked(state));
    // A locked one-time offer is hidden as well as locked, unlike the diamond skin below. Paging
    // relies on this difference.
    EXPECT_FALSE(roster.characterStubs[1].isVisible(state));
    EXPECT_FALSE(roster.characterStubs[2].isUnlocked(state));
    // A diamond skin is visible while locked: the lock panel offers it.
    EXPECT_TRUE(roster.characterStubs[2].isVisible(state));

    state.unlockedCharacters = {"C"};
    EXPECT_TRUE(roster.characterStubs[2].isUnlocked(state));
}

TEST(RosterTest, TheChosenSkinFallsBackToTheFirstForAnEmptyOrUnknownName) {
    const CharacterDatabase roster = smallRoster();
    EXPECT_EQ(roster.getPersistedChosenCharacter(choosing("")).key(), "A");
    EXPECT_EQ(roster.getPersistedChosenCharacter(choosing("Gone")).key(), "A");
    EXPECT_EQ(roster.getPersistedChosenCharacter(choosing("C")).key(), "C");

    EXPECT_EQ(roster.getCharacterIndex(roster.characterStubs[2]), 2);
    // A skin outside the roster gets index 0, the same answer as the first skin, so the index
    // alone cannot tell the two apart.
    EXPECT_EQ(roster.getCharacterIndex(skin("Stranger", CharacterUnlockType::UseCoins)), 0);
}

// Locked offers missing from the shown list go first, in roster order. When all have been shown,
// the count of offers shown, modulo the number of locked offers, picks the next one: 4 modulo 2 is
// 0, so D.
TEST(RosterTest, OneTimeOffersComeFirstUnofferedThenInTurnByTheOffersShown) {
    CharacterDatabase roster;
    roster.characterStubs = {skin("A", CharacterUnlockType::UnlockedFromStart),
                             skin("D", CharacterUnlockType::OneTimeOffer),
                             skin("E", CharacterUnlockType::OneTimeOffer)};
    PersistableState state;
    // Stops the test here on null, since the next line dereferences the result.
    ASSERT_NE(roster.getOneTimeOfferToShow(state), nullptr);
    EXPECT_EQ(roster.getOneTimeOfferToShow(state)->key(), "D");

    state.oneTimeOfferCharactersShown = {"D"};
    EXPECT_EQ(roster.getOneTimeOfferToShow(state)->key(), "E");

    state.oneTimeOfferCharactersShown = {"D", "E"};
    state.oneTimeOffersShown = 3;
    EXPECT_EQ(roster.getOneTimeOfferToShow(state)->key(), "E"); // 3 modulo 2
    state.oneTimeOffersShown = 4;
    EXPECT_EQ(roster.getOneTimeOfferToShow(state)->key(), "D");

    // An unlocked offer leaves the rotation; with both taken there is nothing left to offer.
    state.unlockedCharacters = {"E"};
    EXPECT_EQ(roster.getOneTimeOfferToShow(state)->key(), "D");
    state.unlockedCharacters = {"D", "E"};
    EXPECT_EQ(roster.getOneTimeOfferToShow(state), nullptr);
}

// The base fixture clears the process-wide record before and after each test, so what one test
// stores does not reach the next.
class RosterRecordTest : public lanes::testing::SceneFixture {};

TEST_F(RosterRecordTest, LookupsWithoutARecordReadThePlayersRecord) {
    const CharacterDatabase roster = smallRoster();
    lanes::PersistableStateController::Create();
    // Taken by reference, so the writes below change the very record that the lookups read. The
    // assignment replaces the whole record, so the unlocked list has to be filled after it.
    PersistableState& state = lanes::PersistableStateController::Instance()->PersistableState();
    state = choosing("C");
    state.unlockedCharacters = {"B"};
    EXPECT_EQ(roster.getPersistedChosenCharacter().key(), "C");
    EXPECT_TRUE(roster.characterStubs[1].isVisible());
    EXPECT_EQ(roster.getNextVisible(roster.characterStubs[0], +1).key(), "B");
    // B is the roster's one offer and is already unlocked, so nothing is left to show.
    EXPECT_EQ(roster.getOneTimeOfferToShow(), nullptr);
}

TEST_F(RosterRecordTest, AModelCopyIsNamedByItsSkinKeyWhateverItsFactoryCallsIt) {
    const CharacterModelTemplate model(
        "Fox", engine::Template<engine::GameObject>([](engine::Transform* parent) -> engine::GameObject& {
            return engine::GameObject::create("Unnamed", parent);
        }));
    engine::GameObject& holder = engine::GameObject::create("Holder");
    engine::GameObject& copy = model.instantiate(&holder.transform());
    EXPECT_EQ(copy.name(), "Fox");
    EXPECT_EQ(copy.transform().parent(), &holder.transform());
}
