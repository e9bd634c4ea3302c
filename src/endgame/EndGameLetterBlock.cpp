#include "src/endgame/EndGameLetterBlock.h"

#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/TextMesh.h"
#include "engine/text/Utf8.h"
#include "src/endgame/EndGameFeedback.h"

namespace lanes {

void EndGameLetterBlock::initialize(char32_t initLetter) {
    letter = initLetter;
    if (letterLabel) {
        letterLabel->text = engine::Utf8::encode(letter);
        // In the stack the letters would stand on top of each other; each shows once laid.
        letterLabel->gameObject().setActive(false);
    }
    if (blockCollider) {
        blockCollider->setEnabled(false);
    }
}

void EndGameLetterBlock::placeBlock() {
    EndGameFeedback::vibrate(HapticKind::LightImpact);
    EndGameFeedback::play(&SoundDatabase::placeLetterBlock);
    if (blockCollider) {
        blockCollider->setEnabled(true);
    }
    if (letterLabel) {
        letterLabel->gameObject().setActive(true);
    }
}

} // namespace lanes
