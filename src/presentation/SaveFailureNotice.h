#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

#include <cstdint>

namespace engine {
class GameObject;
class Text;
} // namespace engine

namespace lanes {

// A line across the top of every screen that says plainly when the progress cannot be saved (a
// full disk above all) and goes away once saving works again. It follows engine::StorageStatus and
// lives across scene loads; there is one.
class SaveFailureNotice : public engine::Component {
public:
    // The notice in use, or null before one is built.
    static inline engine::Ref<SaveFailureNotice> instance;

    // The text that carries the message, and the banner round it that is hidden (inactive) while
    // saving works.
    engine::Ref<engine::Text> message;
    engine::Ref<engine::GameObject> banner;

    void awake() override;
    void update() override;
    void onDestroy() override;

    // True while the message is on screen.
    bool isShown() const;

private:
    void refresh();
    std::uint64_t shownChange = ~std::uint64_t{0};
};

} // namespace lanes
