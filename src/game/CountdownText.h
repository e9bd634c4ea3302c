#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/math/AnimationCurve.h"

#include <string>

namespace engine {
class Text;
}

namespace lanes {

// One popping word or number of the countdown: over its one-second life it scales along its curve,
// then removes its own object.
class CountdownText : public engine::Component {
public:
    // How long a popping text lives.
    static constexpr float LIFETIME = 1.0f;

    engine::Ref<engine::Text> text;
    // Scale over the life of a number, and of a word.
    engine::AnimationCurve numberCurve;
    engine::AnimationCurve textCurve;
    // The curve of the text now shown.
    engine::AnimationCurve activeCurve;

    // Shows a word ("GO") and scales it along `textCurve`.
    void setText(std::string textToShow);
    // Shows a number in digits and scales it along `numberCurve`.
    void setText(int numberTextToShow);

    void start() override;
    void onDisable() override;

private:
    engine::Routine live();
};

} // namespace lanes
