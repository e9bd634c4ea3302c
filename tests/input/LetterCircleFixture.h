#pragma once

#include "engine/core/EngineLoop.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/render/Material.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiAutomation.h"
#include "src/app/prefabs/LetterCirclePrefab.h"
#include "src/app/prefabs/WallPrefab.h"
#include "src/input/CircleLetter.h"
#include "src/input/InputController.h"
#include "src/input/InputLetterCircle.h"
#include "src/progression/PersistableStateController.h"
#include "src/race/Character.h"
#include "src/race/PlatformWall.h"
#include "src/words/ListHelper.h"
#include "tests/progression/SceneFixture.h"
#include "tests/race/TestTournament.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace lanes::testing {

// The game's letter circle in letter-circle mode, with the game flow, the player's character and
// one word wall (a made-up category: any answer starting with B is accepted without the word data).
class LetterCircleFixture : public SceneFixture {
protected:
    static constexpr float FRAME = 1.0f / 60;
    inline static const engine::Color PLAYER_COLOR{0.0f, 0.45f, 0.7f, 1};

    void SetUp() override {
        SceneFixture::SetUp();
        engine::EngineLoop::addInputHook([] { engine::Input::beginFrame(); });
        ListHelper::seed(5);
        engine::PlayerPrefs::setInt(InputController::INPUT_TYPE_KEY,
                                    static_cast<int>(InputType::LetterCircle));
        engine::GameObject::create("EventSystem").addComponent<engine::EventSystem>();

        PersistableStateController::Create();
        // The game flow keeps the accepted words; the circle reaches the wall the player stands at as the
        // scene builder connects it.
        game = &tournament;
        tournament.connect();
        input = &engine::GameObject::create("InputController").addComponent<InputController>();
        circle = &LetterCirclePrefab::build();
        circle->isAtWall = [this] { return static_cast<bool>(player->currentWall); };
        circle->onWordChanged = [this](const std::string& word) {
            if (player->currentWall) {
                player->currentWall->displayInputText(word);
            }
        };
        circle->onWordSubmitted = [this](const std::string& word) { player->currentWall->validate(word); };
        circle->playerColor = [] { return std::optional<engine::Color>(PLAYER_COLOR); };

        player = &engine::GameObject::create("Player").addComponent<Character>();
        player->isUser = true;
        tournament.player = player;
        wall = &WallPrefab::build(nullptr);
        auto material = engine::Material::create("Lane", engine::ShaderKind::Standard, PLAYER_COLOR);
        wall->initialize(Category{-1, "Fruits", "", "fruits"}, 'B', material, "BANANA", 1, PLAYER_COLOR);
        frame(FRAME);
    }

    // The player's character reaches the wall, which lays out its word on the circle.
    void reachWall() {
        wall->showText();
        wall->startGuessing(*player);
        wall->showInput();
        frame(FRAME);
    }

    void runFor(float seconds) {
        for (float t = 0; t < seconds; t += FRAME) {
            frame(FRAME);
        }
    }

    // The first disc showing `letter` that is not in `skip`.
    CircleLetter* disc(char32_t letter, const std::vector<CircleLetter*>& skip = {}) const {
        for (const auto& candidate : circle->circleLetters) {
            if (candidate && candidate->letter == letter &&
                std::find(skip.begin(), skip.end(), candidate.get()) == skip.end()) {
                return candidate.get();
            }
        }
        return nullptr;
    }
    // The discs spelling `word`, each used once.
    std::vector<CircleLetter*> discs(const std::u32string& word) const {
        std::vector<CircleLetter*> found;
        for (char32_t letter : word) {
            CircleLetter* next = disc(letter, found);
            if (next != nullptr) {
                found.push_back(next);
            }
        }
        return found;
    }

    static engine::Vec2 onScreen(const CircleLetter& letter) {
        return engine::UiAutomation::screenCenter(letter.circleImage->rectTransform());
    }
    // A finger that goes down on the first disc, rests on each for a few frames and lifts on the last.
    static void swipe(const std::vector<CircleLetter*>& over) {
        std::vector<engine::Vec2> path;
        for (const CircleLetter* letter : over) {
            path.insert(path.end(), 3, onScreen(*letter));
        }
        engine::Input::queueDrag(path);
        frames(static_cast<int>(path.size()) + 2, FRAME);
    }

    static void press(CircleLetter& letter) {
        engine::BaseEventData data;
        letter.OnPointerDown(data);
    }
    static void enter(CircleLetter& letter) {
        engine::BaseEventData data;
        letter.OnPointerEnter(data);
    }

    TestTournament tournament;
    TestTournament* game = nullptr;
    InputController* input = nullptr;
    InputLetterCircle* circle = nullptr;
    Character* player = nullptr;
    PlatformWall* wall = nullptr;
};

} // namespace lanes::testing
