#pragma once

#include "engine/core/Component.h"

namespace engine {

class GameObject;

// Fades and switches a whole panel: its alpha multiplies the colours of every graphic below it,
// `interactable` false turns off every button and field below it, and `blocksRaycasts` false
// lets touches pass through to whatever lies under the panel. Groups nest (values combine) unless
// `ignoreParentGroups` cuts the chain. A disabled group has no effect.
class CanvasGroup : public Component {
public:
    bool isPassive() const override { return true; }

    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;

    // Shows the whole panel at once (its object active, opaque, interactable, blocking touches) or
    // hides it (inactive, see-through, letting touches pass).
    void setShown(bool shown);

    // The product of the alphas of the groups on `object` and above it.
    static float alphaFor(const GameObject& object);
    // False when some group on `object` or above it is not interactable.
    static bool allowsInteraction(const GameObject& object);
    // False when some group on `object` or above it does not block raycasts.
    static bool allowsRaycasts(const GameObject& object);
};

} // namespace engine
