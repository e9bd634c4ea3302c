#include "src/progression/CharacterModelTemplate.h"

#include "engine/core/GameObject.h"

namespace lanes {

CharacterModelTemplate::CharacterModelTemplate(std::string name,
                                               engine::Template<engine::GameObject> skinModel)
    : modelName(std::move(name)), model(std::move(skinModel)) {}

engine::GameObject& CharacterModelTemplate::instantiate(engine::Transform* parent) const {
    engine::GameObject& copy = engine::Instantiate(model, parent);
    // The name is the skin's key, so it must not depend on what the factory called the object.
    copy.setName(modelName);
    return copy;
}

} // namespace lanes
