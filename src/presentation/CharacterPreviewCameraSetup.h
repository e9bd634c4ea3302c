#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

#include <memory>

namespace engine {
class Camera;
class GameObject;
class RenderTexture;
class Transform;
} // namespace engine

namespace lanes {

struct CharacterStub;

// Renders a turning skin into a picture of its own for the screens: a display body wearing the
// skin's model, seen only by the preview's camera (the body and everything below it move to the
// preview's layer), which draws into a 512 x 512 render texture.
class CharacterPreviewCameraSetup : public engine::Component {
public:
    static constexpr int TEXTURE_SIZE = 512;
    static constexpr int DEPTH_BITS = 16;
    static constexpr float TURN_DEGREES_PER_SECOND = 100;

    // The display body that wears the skin's model.
    engine::Ref<engine::Transform> character;
    engine::Ref<engine::Camera> previewCamera;
    // The object that turns.
    engine::Ref<engine::Transform> pivot;

    // Puts `characterStub`'s model on the display body and gives the camera a fresh texture.
    void Initialize(const CharacterStub& characterStub);
    // The picture the camera draws into (none before Initialize).
    const std::shared_ptr<engine::RenderTexture>& RenderTexture() const { return texture; }
    bool CanRotate() const { return canRotate; }
    void setCanRotate(bool rotate) { canRotate = rotate; }
    // The model on the display body, if any.
    engine::GameObject* model() const { return shownModel.get(); }

    void update() override;

private:
    std::shared_ptr<engine::RenderTexture> texture;
    engine::Ref<engine::GameObject> shownModel;
    bool canRotate = true;
};

} // namespace lanes
