#pragma once

#include "engine/core/EngineLoop.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/render/Material.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "src/app/prefabs/WallPrefab.h"
#include "src/input/InputController.h"
#include "src/race/Character.h"
#include "src/race/PlatformWall.h"
#include "tests/progression/SceneFixture.h"
#include "tests/race/TestTournament.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

namespace lanes::testing {

// One word wall from the game's prefab, the game flow and input controller it talks to, and
// the player's character standing at the wall. A made-up category (negative id) accepts any answer
// without the word data; a real id with no database loaded shows whether the data was asked.
class WallFixture : public SceneFixture {
protected:
    static constexpr float FRAME = 1.0f / 60;
    inline static const engine::Color LANE_COLOR{0.0f, 0.45f, 0.7f};

    void SetUp() override {
        SceneFixture::SetUp();
        engine::EngineLoop::addInputHook([] { engine::Input::beginFrame(); });
        engine::GameObject::create("EventSystem").addComponent<engine::EventSystem>();

        game = &tournament;
        tournament.connect();
        engine::GameObject& controllers = engine::GameObject::create("Controllers");
        input = &controllers.addComponent<InputController>();
        input->inputType = InputType::Keyboard;

        player = &engine::GameObject::create("Player").addComponent<Character>();
        player->isUser = true;
        tournament.player = player;

        wall = &WallPrefab::build(nullptr);
        laneMaterial = engine::Material::create("Lane", engine::ShaderKind::Standard, LANE_COLOR);
        wall->initialize(Category{-1, "Fruits", "", "fruits"}, 'B', laneMaterial, "BANANA", 1, LANE_COLOR);
        frame(); // the wall starts and takes the field's text colour
    }

    // The player's character has run into the wall.
    void reachWall(Character& character) {
        wall->showText();
        wall->startGuessing(character);
        if (character.isUser) {
            wall->showInput();
        }
    }

    void useRealCategory() {
        wall->initialize(Category{7, "Fruits", "", "fruits"}, 'B', laneMaterial, "BANANA", 1, LANE_COLOR);
        wall->showText();
    }

    engine::Text& fieldText() const { return *wall->inputField->textComponent; }

    void runFor(float seconds) {
        for (float t = 0; t < seconds; t += FRAME) {
            frame(FRAME);
        }
    }

    struct Reaction {
        int shakes = 0;
        bool flashedRed = false;
        // Farthest the field moved from its rest, in world units (what the player sees).
        float farthestSwing = 0;
    };

    // The deep red a wrong answer flashes in (dark enough to read on the field); the answer's own
    // ink is a dark grey.
    static bool isFlashRed(const engine::Color& color) {
        return color.r > 0.5f && color.g < 0.1f && color.b < 0.1f;
    }

    // Runs `seconds` of frames watching the answer field: how often it moves out to the right of
    // `rest` (its local position; once per shake), how far it swings, and whether `text` turns red.
    Reaction watch(float seconds, engine::Vec3 rest, const engine::Text& text) {
        Reaction seen;
        bool out = false;
        const engine::Transform& holder = *wall->inputContainer->parent();
        const engine::Vec3 restInWorld = holder.transformPoint(rest);
        for (float t = 0; t < seconds; t += FRAME) {
            frame(FRAME);
            bool nowOut = wall->inputContainer->localPosition().x > rest.x + 0.02f;
            seen.shakes += nowOut && !out;
            out = nowOut;
            seen.flashedRed = seen.flashedRed || isFlashRed(text.color);
            seen.farthestSwing =
                std::max(seen.farthestSwing, glm::distance(wall->inputContainer->position(), restInWorld));
        }
        return seen;
    }

    static bool isNear(engine::Color a, engine::Color b) {
        auto close = [](float x, float y) { return std::fabs(x - y) < 1e-3f; };
        return close(a.r, b.r) && close(a.g, b.g) && close(a.b, b.b) && close(a.a, b.a);
    }

    TestTournament tournament;
    // The game flow the wall reports to.
    TestTournament* game = nullptr;
    InputController* input = nullptr;
    Character* player = nullptr;
    PlatformWall* wall = nullptr;
    std::shared_ptr<engine::Material> laneMaterial;
};

} // namespace lanes::testing
