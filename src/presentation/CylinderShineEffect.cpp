/*
 * Plays a colour tween and a scale tween side by side as routines of this component. Without a
 * sprite renderer only the swell plays.
 */
#include "src/presentation/CylinderShineEffect.h"

#include "engine/core/GameObject.h"
#include "engine/render/Material.h"
#include "engine/render/SpriteRenderer.h"
#include "src/presentation/AnimationHelper.h"

namespace lanes {

void CylinderShineEffect::Appear() {
    startCoroutine(appear());
}

engine::Routine CylinderShineEffect::appear() {
    const engine::Ref<engine::Transform> own(&transform());
    // Read afresh for each flash: a scale of 2 swells from 1.6 to 3, and a later flash starts from
    // whatever scale the object then has.
    const engine::Vec3 scale = transform().localScale();
    std::vector<engine::Routine> parts;
    if (spriteRenderer) {
        // Each shine fades its own copy, so two shines of one cylinder never fight over a colour.
        std::shared_ptr<engine::Material> material = spriteRenderer->material();
        const engine::Color color = material->color();
        // Only alpha differs between the two colours, so the tint stays the same during the fade.
        engine::Color clear = color;
        clear.a = 0;
        parts.push_back(AnimationHelper::AnimateMaterialColor(
            APPEAR_SECONDS, material, std::string(engine::Material::COLOR), clear, color, colorAppearCurve));
    }
    parts.push_back(AnimationHelper::AnimateLocalScale(APPEAR_SECONDS, own, scale * START_SCALE,
                                                       scale * END_SCALE, scaleAppearCurve));
    // Both tweens are started on this component, so it must stay active for them to finish.
    engine::Routine both =
        AnimationHelper::AnimateParallel(engine::Ref<engine::Component>(this), std::move(parts));
    co_await both;
}

} // namespace lanes
