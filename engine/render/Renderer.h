#pragma once

#include "engine/core/Component.h"
#include "engine/render/Material.h"

#include <cstddef>
#include <memory>
#include <vector>

namespace engine {

// What every drawn thing has: its material slots and shadow switches. The `shared` accessors hand
// out the materials as they are, shared with whoever else holds them; `material()` and
// `materials()` give this renderer its own copies first, so that changing them changes only this
// renderer. Plain data: the renderer reads it each frame, a disabled one is not drawn.
class Renderer : public Component {
public:
    bool isPassive() const override { return true; }

    bool castShadows = true;
    bool receiveShadows = true;
    // Drawing order among see-through things; higher comes later (in front).
    int sortingOrder = 0;

    // The first slot, or nullptr.
    std::shared_ptr<Material> sharedMaterial() const;
    // Puts `material` into the first slot (making one when there is none).
    void setSharedMaterial(std::shared_ptr<Material> material);
    const std::vector<std::shared_ptr<Material>>& sharedMaterials() const { return slots; }
    void setSharedMaterials(std::vector<std::shared_ptr<Material>> materials);

    // The first slot as this renderer's own material: the first call replaces a shared material by
    // a copy, later calls return that same copy. Nullptr when there is no material.
    std::shared_ptr<Material> material();
    // Same as setSharedMaterial.
    void setMaterial(std::shared_ptr<Material> material) { setSharedMaterial(std::move(material)); }
    // Every slot as this renderer's own material (copied where still shared), for changing and
    // writing back with `setMaterials`.
    std::vector<std::shared_ptr<Material>> materials();
    void setMaterials(std::vector<std::shared_ptr<Material>> materials) {
        setSharedMaterials(std::move(materials));
    }
    std::size_t materialCount() const { return slots.size(); }

private:
    std::shared_ptr<Material> ownMaterial(std::size_t slot);

    std::vector<std::shared_ptr<Material>> slots;
    // The copies this renderer made; a slot is its own while it still holds that copy.
    std::vector<std::weak_ptr<Material>> ownCopies;
};

} // namespace engine
