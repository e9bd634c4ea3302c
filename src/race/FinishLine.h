#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

#include <memory>
#include <vector>

namespace engine {
class BoxCollider;
class Material;
class MeshRenderer;
class ParticleSystem;
} // namespace engine

namespace lanes {

class Character;

// The one line across every lane at the end of the track. It hands out finishing positions in the
// order in which characters touch it and asks for each racer's results card.
class FinishLine : public engine::Component {
public:
    // The band (on a child of the line, so that stretching it leaves the trigger's size alone).
    engine::Ref<engine::MeshRenderer> meshRenderer;
    // The trigger volume, on the line's own object.
    engine::Ref<engine::BoxCollider> boxCollider;
    engine::Ref<engine::ParticleSystem> leftParticles;
    engine::Ref<engine::ParticleSystem> rightParticles;
    // The band's own copy of its material, made by initialize.
    std::shared_ptr<engine::Material> material;
    // Characters that have crossed so far; the next one finishes at this count plus one.
    int playersCrossedFinish = 0;

    // Stretches and centres the band and its trigger across `playerCount` lanes of tiles
    // `unitSize` wide with `spacing` between neighbouring lanes.
    void initialize(int playerCount, float unitSize, float spacing);

    // A collider tagged "Character" entering: that racer finishes at the next position.
    void onTriggerEnter(engine::Collider& other) override;

    // Letters shown on a racer's results card: the player's accepted letters, or an opponent's
    // made-up count for a race of `categoryCount` walls.
    static int letterCountFor(const Character& character, int categoryCount);

private:
    std::vector<engine::Ref<Character>> finishedCharacters;
};

} // namespace lanes
