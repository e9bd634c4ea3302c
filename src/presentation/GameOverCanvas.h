#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

#include <functional>
#include <memory>

namespace engine {
class CanvasGroup;
} // namespace engine

namespace lanes {

class CharacterDatabase;
class SkinProgressBar;

// The results screen's panel. After a passed round that is not the tournament's last, it may also
// reveal how close the next one-time skin offer is.
class GameOverCanvas : public engine::Component {
public:
    static constexpr float PROGRESS_DELAY_SECONDS = 1.5f;
    static constexpr float PROGRESS_FILL_DELAY_SECONDS = 0.5f;
    // The progress must pass this share before the bar is worth showing.
    static constexpr float PROGRESS_SHOWN_ABOVE = 0.1f;

    engine::Ref<engine::CanvasGroup> canvasGroup;
    engine::Ref<SkinProgressBar> skinProgressBar;
    bool isEliminated = false;
    // Whether the round played is the tournament's last (the round controller's).
    std::function<bool()> isLastRound;
    std::shared_ptr<const CharacterDatabase> characterDatabase;

    // Shows the panel with a fade; after a passed round that is not the last, with an offer skin
    // left and a progress above 0.1, the skin progress fills in after 1.5 s.
    void showCanvas(bool initIsEliminated);
    // Whether showCanvas(`eliminated`) reveals the skin progress now.
    bool showsSkinProgress(bool eliminated) const;

private:
    engine::Routine revealSkinProgress();
};

} // namespace lanes
