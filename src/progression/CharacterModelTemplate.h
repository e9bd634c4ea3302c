#pragma once

#include "engine/core/Template.h"

#include <string>

namespace engine {
class GameObject;
class Transform;
} // namespace engine

namespace lanes {

// The template of one skin model. The model's object name is the skin's key everywhere (the player
// record, analytics), so the template carries that name and every copy it builds is given it.
class CharacterModelTemplate {
public:
    CharacterModelTemplate() = default;
    CharacterModelTemplate(std::string name, engine::Template<engine::GameObject> skinModel);

    // The key of the skin: the object name of every model this template builds.
    const std::string& name() const { return modelName; }
    // Whether the template can build a model.
    explicit operator bool() const { return static_cast<bool>(model); }

    // Builds a new copy of the model under `parent`, named `name()`.
    engine::GameObject& instantiate(engine::Transform* parent) const;

private:
    std::string modelName;
    engine::Template<engine::GameObject> model;
};

} // namespace lanes
