/*
 * Checks the skins configuration, the models built for the skin keys, and the animation states a
 * racer passes through. The roster tests read the project's own configuration file, so editing
 * that file can call for new numbers here. The error tests write small broken files into the
 * test's temporary data directory and look at the message that loading stops with. The model tests
 * go through the known skin keys directly, without the roster.
 */
#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/MeshRenderer.h"
#include "src/app/ConfigFile.h"
#include "src/app/prefabs/SkinModels.h"
#include "src/progression/CharacterDatabase.h"
#include "tests/race/CharacterFixture.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <map>
#include <set>

namespace lanes::testing {
namespace {

class CharacterSkinsTest : public CharacterFixture {
protected:
    // The path starts at the source directory set at build time, so the test does not depend on
    // the directory it is run from.
    static std::shared_ptr<CharacterDatabase> roster() {
        return SkinModels::characterDatabase(
            ConfigFile::loadPath(std::filesystem::path(LANES_SOURCE_DIR) / "assets/config/skins.json"));
    }

    // Loads `text` as a skins file of its own and returns the error it stops with.
    std::string errorOf(const std::string& text) const {
        // The directory has to exist before the file is written, as a file stream does not create
        // one and fails without throwing.
        std::filesystem::create_directories(data.dir());
        const std::filesystem::path path = data.dir() / "skins.json";
        // The unnamed stream is destroyed at the end of this statement, which flushes and closes
        // the file before it is loaded below.
        std::ofstream(path) << text;
        try {
            SkinModels::characterDatabase(ConfigFile::loadPath(path));
        } catch (const ConfigError& error) {
            return error.what();
        }
        // Reached when the file loads without an error. The searches in the error test then find
        // nothing and fail, as they should.
        return "";
    }
};

TEST_F(CharacterSkinsTest, TheRosterHasTenSkinsUnlockedInEachOfTheFourWays) {
    const auto database = roster();
    ASSERT_EQ(database->characterStubs.size(), 10u);
    std::map<CharacterUnlockType, int> kinds;
    std::set<std::string> keys;
    // Starts above any expected price so that the first priced skin replaces it. Prices of the
    // other kinds are left out, since they would distort the minimum.
    int cheapest = 1 << 30;
    int dearest = 0;
    for (const CharacterStub& stub : database->characterStubs) {
        kinds[stub.unlockType] += 1;
        keys.insert(stub.key());
        EXPECT_FALSE(stub.title.empty()) << stub.key();
        if (stub.unlockType == CharacterUnlockType::UseCoins) {
            cheapest = std::min(cheapest, stub.price);
            dearest = std::max(dearest, stub.price);
        }
    }
    // A set drops duplicates, so ten entries from ten stubs means that no key repeats. The four
    // counts below add up to the same ten.
    EXPECT_EQ(keys.size(), 10u);
    EXPECT_EQ(kinds[CharacterUnlockType::UnlockedFromStart], 2);
    EXPECT_EQ(kinds[CharacterUnlockType::UseCoins], 4);
    EXPECT_EQ(kinds[CharacterUnlockType::WatchVideo], 2);
    EXPECT_EQ(kinds[CharacterUnlockType::OneTimeOffer], 2);
    EXPECT_EQ(cheapest, 100);
    EXPECT_EQ(dearest, 800);
    // The fallback skin is one every player has.
    EXPECT_EQ(database->characterStubs.front().unlockType, CharacterUnlockType::UnlockedFromStart);
}

TEST_F(CharacterSkinsTest, EverySkinModelIsNamedByItsKeyAnimatedAndHasTheCarryingHand) {
    for (const std::string& key : SkinModels::keys()) {
        engine::GameObject* model = SkinModels::build(key, nullptr);
        // Ends the test on a missing model, because the following lines dereference it. The
        // animator is guarded in the same way.
        ASSERT_NE(model, nullptr) << key;
        EXPECT_EQ(model->name(), key);
        auto* animator = model->getComponent<engine::Animator>();
        ASSERT_NE(animator, nullptr) << key;
        for (const char* parameter : {"IsMoving", "RunningStyle", "IdleStyle", "Think", "Cheer", "Celebrate",
                                      "Loser", "Jump", "StopFalling", "IsCarrying"}) {
            EXPECT_TRUE(animator->hasParameter(parameter)) << key << " " << parameter;
        }
        // The hand is looked up by a path from the model's root, so renaming or moving a bone
        // along that path breaks this for the skin concerned.
        EXPECT_NE(model->transform().find(Character::RIGHT_HAND_BONE_PATH), nullptr) << key;
        EXPECT_GE(model->getComponentsInChildren<engine::MeshRenderer>().size(), 12u) << key;
    }
}

TEST_F(CharacterSkinsTest, NoTwoSkinsLookAlike) {
    // A look is the set of its parts' names and colours; each skin must have one of its own.
    std::set<std::string> looks;
    for (const std::string& key : SkinModels::keys()) {
        engine::GameObject* model = SkinModels::build(key, nullptr);
        std::string look;
        for (auto* renderer : model->getComponentsInChildren<engine::MeshRenderer>()) {
            const engine::Color color = renderer->sharedMaterial()->color();
            // The weights fold a colour into one number while keeping the channels apart in simple
            // cases: pure red gives 1, pure green 2 and pure blue 4.
            look += renderer->gameObject().name() + std::to_string(color.r + 2 * color.g + 4 * color.b) + ";";
        }
        // Inserting reports false when the same text is already in the set, and the message then
        // names the later skin of the pair.
        EXPECT_TRUE(looks.insert(look).second) << key;
    }
}

// The animator is stepped by a frame after each change, and the state is read only then.
TEST_F(CharacterSkinsTest, TheStateMachineFollowsARaceFromReadyThroughAWallToTheFinish) {
    Character& character = racer(nullptr);
    engine::Animator& animator = *character.characterAnimator;
    EXPECT_EQ(animator.currentStateName(), "Idle");
    character.getReadyToRun();
    frame();
    EXPECT_EQ(animator.currentStateName(), "Ready");
    character.runningStyle = 2;
    // The style number selects the running state, so 2 leads to Run2 both now and when the cheer
    // is over.
    character.characterAnimator->setInteger("RunningStyle", 2);
    character.startMoving();
    frame();
    EXPECT_EQ(animator.currentStateName(), "Run2");

    character.setIsMoving(false);
    animator.setTrigger("Think");
    frame();
    EXPECT_EQ(animator.currentStateName(), "Think");
    // The racer is already moving again when the cheer is triggered. The cheer must play first and
    // give way to running within the second that follows.
    character.startMoving();
    animator.setTrigger("Cheer");
    frame();
    EXPECT_EQ(animator.currentStateName(), "Cheer");
    runFor(1);
    EXPECT_EQ(animator.currentStateName(), "Run2");

    character.crossedFinishLine(1);
    frame();
    EXPECT_EQ(animator.currentStateName(), "Celebrate");
}

// Each file has one mistake: an unknown key, an unknown unlock kind, a coin skin without a price,
// a repeated key and an empty list. List positions in the messages count from 0.
TEST_F(CharacterSkinsTest, ABrokenSkinsFileStopsWithTheFileAndTheField) {
    EXPECT_NE(errorOf(R"({"skins": [{"key": "Dragon", "unlockType": "UseCoins", "price": 5}]})")
                  .find("skins.json: field 'skins[0].key' names no skin model"),
              std::string::npos);
    EXPECT_NE(errorOf(R"({"skins": [{"key": "Fox", "unlockType": "Gift"}]})").find("'skins[0].unlockType'"),
              std::string::npos);
    EXPECT_NE(errorOf(R"({"skins": [{"key": "Fox", "unlockType": "UseCoins"}]})").find("'skins[0].price'"),
              std::string::npos);
    // Neither entry has a price, yet the error is about the repeat: a price is not demanded for
    // these two kinds.
    EXPECT_NE(errorOf(R"({"skins": [{"key": "Fox", "unlockType": "UnlockedFromStart"},
                                    {"key": "Fox", "unlockType": "WatchVideo"}]})")
                  .find("repeats"),
              std::string::npos);
    EXPECT_NE(errorOf(R"({"skins": []})").find("field 'skins'"), std::string::npos);
}

} // namespace
} // namespace lanes::testing
