#include "src/race/PlatformElement.h"

#include "engine/core/GameObject.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"

namespace lanes {

void PlatformElement::awake() {
    meshRenderer = getComponent<engine::MeshRenderer>();
    if (!meshRenderer) {
        // A tile whose body is a child (so that the tile itself can be scaled flat without
        // stretching its collider or decorations) keeps its renderer one level down.
        meshRenderer = gameObject().getComponentInChildren<engine::MeshRenderer>(true);
    }
    if (tileMaterial) {
        applyMaterial();
    }
}

void PlatformElement::setMaterial(std::shared_ptr<engine::Material> material) {
    tileMaterial = std::move(material);
    if (gameObject().activeInHierarchy()) {
        applyMaterial();
    }
}

void PlatformElement::applyMaterial() {
    if (meshRenderer) {
        meshRenderer->setSharedMaterial(tileMaterial);
    }
}

} // namespace lanes
