#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

#include <memory>

namespace engine {
class Material;
class MeshRenderer;
} // namespace engine

namespace lanes {

// One floating tile of a lane (or of a wall, or of the start screen). The lane hands every tile the
// same tinted material, so a lane costs one material however many tiles it has.
class PlatformElement : public engine::Component {
public:
    // The tile's renderer, found on the same object when it wakes.
    engine::Ref<engine::MeshRenderer> meshRenderer;

    // The material given with setMaterial, or nullptr.
    const std::shared_ptr<engine::Material>& material() const { return tileMaterial; }
    // Stores `material` and puts it on the renderer while the tile is active; an inactive tile takes
    // it when it wakes.
    void setMaterial(std::shared_ptr<engine::Material> material);

    void awake() override;

private:
    void applyMaterial();

    std::shared_ptr<engine::Material> tileMaterial;
};

} // namespace lanes
