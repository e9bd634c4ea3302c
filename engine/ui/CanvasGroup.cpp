#include "engine/ui/CanvasGroup.h"

#include "engine/core/GameObject.h"

namespace engine {
namespace {

// Calls visit(group) for each enabled group from `object` upwards, until visit returns false or
// a group ignores its parents.
template <class Visit> void forEachGroup(const GameObject& object, Visit&& visit) {
    for (const Transform* t = &object.transform(); t != nullptr; t = t->parent()) {
        // Straight over the components: this runs for every control every frame.
        for (const auto& component : t->gameObject().components()) {
            const auto* group = component->as<CanvasGroup>();
            if (group == nullptr || !group->enabled()) {
                continue;
            }
            if (!visit(*group) || group->ignoreParentGroups) {
                return;
            }
        }
    }
}

} // namespace

void CanvasGroup::setShown(bool shown) {
    gameObject().setActive(shown);
    alpha = shown ? 1.0f : 0.0f;
    interactable = shown;
    blocksRaycasts = shown;
}

float CanvasGroup::alphaFor(const GameObject& object) {
    float alpha = 1;
    forEachGroup(object, [&](const CanvasGroup& group) {
        alpha *= group.alpha;
        return true;
    });
    return alpha;
}

bool CanvasGroup::allowsInteraction(const GameObject& object) {
    bool allowed = true;
    forEachGroup(object, [&](const CanvasGroup& group) { return allowed = group.interactable; });
    return allowed;
}

bool CanvasGroup::allowsRaycasts(const GameObject& object) {
    bool allowed = true;
    forEachGroup(object, [&](const CanvasGroup& group) { return allowed = group.blocksRaycasts; });
    return allowed;
}

} // namespace engine
