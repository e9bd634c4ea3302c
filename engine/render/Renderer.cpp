/*
 * Stores a renderer's materials in slots and gives a slot a private copy when the renderer asks
 * for its own material. The setters only replace slots; ownMaterial later notices the change by
 * comparing each slot with the copy remembered for it.
 */
#include "engine/render/Renderer.h"

namespace engine {

std::shared_ptr<Material> Renderer::sharedMaterial() const {
    return slots.empty() ? nullptr : slots.front();
}

void Renderer::setSharedMaterial(std::shared_ptr<Material> material) {
    if (slots.empty()) {
        slots.push_back(std::move(material));
    } else {
        slots.front() = std::move(material);
    }
}

void Renderer::setSharedMaterials(std::vector<std::shared_ptr<Material>> materials) {
    slots = std::move(materials);
}

std::shared_ptr<Material> Renderer::material() {
    return slots.empty() ? nullptr : ownMaterial(0);
}

std::vector<std::shared_ptr<Material>> Renderer::materials() {
    std::vector<std::shared_ptr<Material>> result;
    result.reserve(slots.size());
    for (std::size_t slot = 0; slot < slots.size(); ++slot) {
        result.push_back(ownMaterial(slot));
    }
    return result;
}

std::shared_ptr<Material> Renderer::ownMaterial(std::size_t slot) {
    if (!slots[slot]) {
        return nullptr;
    }
    if (ownCopies.size() < slots.size()) {
        ownCopies.resize(slots.size());
    }
    // A slot given another material no longer matches its remembered copy, so it is copied again.
    // Two slots sharing one material end up with separate copies.
    if (ownCopies[slot].lock() != slots[slot]) {
        slots[slot] = slots[slot]->copy();
        ownCopies[slot] = slots[slot];
    }
    return slots[slot];
}

} // namespace engine
