#include "src/game/CountdownText.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "src/presentation/AnimationHelper.h"

#include <string>

namespace lanes {

void CountdownText::setText(std::string textToShow) {
    text->text = std::move(textToShow);
    activeCurve = textCurve;
}

void CountdownText::setText(int numberTextToShow) {
    text->text = std::to_string(numberTextToShow);
    activeCurve = numberCurve;
}

void CountdownText::start() {
    startCoroutine(live());
}

void CountdownText::onDisable() {
    // A popping text never outlives its moment: hidden early, it is gone too.
    engine::Destroy(&gameObject());
}

engine::Routine CountdownText::live() {
    // The tween is made before it is awaited: gcc 12 mishandles a temporary lambda inside the
    // awaited expression.
    engine::Routine scaling = AnimationHelper::Animate(
        LIFETIME, [self = engine::Ref<engine::Transform>(&transform()), curve = activeCurve](float t) {
            if (self) {
                const float scale = curve.evaluate(t);
                self->setLocalScale(engine::Vec3(scale, scale, scale));
            }
        });
    co_await scaling;
    engine::Destroy(&gameObject());
}

} // namespace lanes
