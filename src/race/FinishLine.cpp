/*
 * Sizes the finish band and trigger to the track, then turns trigger contacts into finishing
 * positions and result cards. initialize must run after the line has been placed along the track,
 * because it replaces x and keeps the y and z it finds. During the race onTriggerEnter filters
 * contacts down to one per character, and playersCrossedFinish supplies the position.
 */
#include "src/race/FinishLine.h"

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/TextMesh.h"
#include "src/presentation/UiController.h"
#include "src/race/Character.h"
#include "src/race/RaceContext.h"

#include <algorithm>

namespace lanes {

namespace {

// A racer's result card as the results screen shows it.
UiController::EndCard endCardOf(Character& character, int letterCount) {
    UiController::EndCard card;
    card.character = engine::Ref<engine::GameObject>(&character.gameObject());
    card.position = character.finalPosition;
    card.playerName = character.nameText ? character.nameText->text : character.name();
    card.letterCount = letterCount;
    card.isUser = character.isUser;
    return card;
}

int codePointCount(const std::string& text) {
    // UTF-8 continuation bytes have the form 10xxxxxx and are skipped, so a two-byte accented
    // letter counts as one.
    return static_cast<int>(
        std::count_if(text.begin(), text.end(), [](unsigned char c) { return (c & 0xC0) != 0x80; }));
}

// Opponents type nothing; their cards show between 3 and 8 letters per wall, like a fair player.
constexpr int OPPONENT_MIN_LETTERS_PER_WALL = 3;
constexpr int OPPONENT_MAX_LETTERS_PER_WALL = 8;

} // namespace

void FinishLine::initialize(int playerCount, float unitSize, float spacing) {
    const float count = static_cast<float>(playerCount);
    // Four lanes of 2 with a 0.5 gap give 10 for the trigger; the band drops the last gap and is
    // 9.5 wide.
    const float across = (unitSize + spacing) * count;
    engine::Vec3 bandScale{across - spacing, unitSize, 1};
    if (meshRenderer) {
        meshRenderer->transform().setLocalScale(bandScale);
    }
    if (boxCollider) {
        boxCollider->size = {across, unitSize, unitSize};
    }
    engine::Vec3 position = transform().position();
    // Midpoint of the lane centres for tiles 2 wide: four lanes with a 0.5 gap give 3 + 0.75 =
    // 3.75, half way between 0 and 7.5.
    position.x = (count - 1) + (count - 1) * spacing * 0.5f;
    transform().setPosition(position);
    if (leftParticles) {
        leftParticles->transform().setLocalPosition({-count, 0, 0});
    }
    if (rightParticles) {
        rightParticles->transform().setLocalPosition({count, 0, 0});
    }
    if (meshRenderer) {
        // The band's own copy, so that its texture tiles with this race's width only.
        auto shared = meshRenderer->sharedMaterial();
        material = shared ? shared->copy() : engine::Material::create("Finish Line");
        material->mainTextureScale = 2.0f * engine::Vec2(bandScale.x, bandScale.y);
        meshRenderer->setSharedMaterial(material);
    }
}

int FinishLine::letterCountFor(const Character& character, int categoryCount) {
    if (character.isUser) {
        int letters = 0;
        for (const std::string& typed : RaceContext::acceptedWords()) {
            letters += codePointCount(typed);
        }
        return letters;
    }
    // The bounds grow with the number of walls: three categories give 9 and 24.
    return engine::Random::range(OPPONENT_MIN_LETTERS_PER_WALL * categoryCount,
                                 OPPONENT_MAX_LETTERS_PER_WALL * categoryCount);
}

void FinishLine::onTriggerEnter(engine::Collider& other) {
    if (!other.gameObject().compareTag("Character")) {
        return;
    }
    Character* character = other.gameObject().getComponentInParent<Character>();
    if (character == nullptr) {
        return;
    }
    // A racer with more than one tagged collider must still take a single position.
    std::erase_if(finishedCharacters, [](const engine::Ref<Character>& racer) { return !racer; });
    if (std::find(finishedCharacters.begin(), finishedCharacters.end(), character) !=
        finishedCharacters.end()) {
        return;
    }
    finishedCharacters.emplace_back(character);

    // The position comes from this counter and not from the list's size, which shrinks when
    // destroyed characters are pruned; otherwise a position could be handed out twice.
    ++playersCrossedFinish;
    character->crossedFinishLine(playersCrossedFinish);
    if (character->isUser) {
        for (const auto& particles : {leftParticles, rightParticles}) {
            if (particles) {
                particles->play();
            }
        }
    }
    int categoryCount = RaceContext::categories();
    int letterCount = letterCountFor(*character, categoryCount);
    if (UiController::instance) {
        // The card reads the character's finalPosition, so it is built after crossedFinishLine has
        // been told the position. Without a UiController the finish still counts.
        UiController::instance->createEndCard(endCardOf(*character, letterCount));
    }
}

} // namespace lanes
