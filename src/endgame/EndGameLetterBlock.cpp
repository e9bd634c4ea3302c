#include "src/endgame/EndGameLetterBlock.h"

#include "engine/physics/BoxCollider.h"
#include "engine/render/TextMesh.h"
#include "engine/text/Utf8.h"
#include "src/endgame/EndGameFeedback.h"

namespace lanes {

void EndGameLetterBlock::initialize(char32_t initLetter) {
    letter = initLetter;
    if (letterLabel) {
        letterLabel->text = engine::Utf8::encode(letter);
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
}

} // namespace lanes
