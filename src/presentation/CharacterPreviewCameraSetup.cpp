/*
 * Builds the preview on request and turns it frame by frame. Initialize replaces the texture and
 * the shown model, then puts the whole body on this object's layer; update touches only the pivot.
 */
#include "src/presentation/CharacterPreviewCameraSetup.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Rotation.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderTexture.h"
#include "src/progression/CharacterStub.h"

namespace lanes {

namespace {

void moveToLayer(engine::Transform& root, int layer) {
    root.gameObject().setLayer(layer);
    for (engine::Transform* child : root.children()) {
        moveToLayer(*child, layer);
    }
}

} // namespace

void CharacterPreviewCameraSetup::Initialize(const CharacterStub& characterStub) {
    // Each call makes a new texture, so users of the picture must fetch it again afterwards.
    texture = engine::RenderTexture::create(TEXTURE_SIZE, TEXTURE_SIZE, DEPTH_BITS);
    if (previewCamera) {
        previewCamera->targetTexture = texture;
    }
    if (!character) {
        return;
    }
    if (shownModel) {
        shownModel->setActive(false);
        engine::Destroy(shownModel.get());
    }
    // Cleared even when the stub has no model, so model() cannot return the old one.
    shownModel.reset();
    if (characterStub.character) {
        shownModel = engine::Ref<engine::GameObject>(characterStub.character.instantiate(character.get()));
    }
    // Comes after the model is created, so that its parts change layer as well.
    moveToLayer(*character, gameObject().layer());
}

void CharacterPreviewCameraSetup::update() {
    if (!canRotate || !pivot) {
        return;
    }
    // Scaled by frame time: a frame of 0.02 seconds turns the pivot by 2 degrees.
    const engine::Quat turn = engine::Rotation::angleAxis(TURN_DEGREES_PER_SECOND * engine::Time::deltaTime(),
                                                          engine::Vec3(0, 1, 0));
    pivot->setLocalRotation(turn * pivot->localRotation());
}

} // namespace lanes
