#pragma once

#include "engine/math/Color.h"
#include "src/progression/CharacterModelTemplate.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class AnimatorController;
class GameObject;
class Transform;
} // namespace engine

namespace lanes {

class CharacterDatabase;
class ConfigFile;

// The ten skin models, each a named object built from primitives with a look of its own, an
// Animator on the shared racer controller and the right-hand bone path that the bonus stage carries
// things with. The roster (titles, prices, unlock kinds, order) comes from skins.json.
class SkinModels {
public:
    // Keys of every model, in the order of the default roster.
    static const std::vector<std::string>& keys();
    // The template of the model `key`, or none for a key this game has no model for.
    static std::optional<CharacterModelTemplate> model(std::string_view key);
    // Builds the model `key` under `parent` (nullptr for an unknown key).
    static engine::GameObject* build(std::string_view key, engine::Transform* parent);
    // The colour that stands for the skin `key` in a small swatch: its body's (white for an unknown key).
    static engine::Color swatch(std::string_view key);
    // The state machine of every skin: the racer's parameters and their poses.
    static std::shared_ptr<const engine::AnimatorController> animatorController();
    // The roster of `skins` (skins.json): "skins" is a list of {"key", "title", "unlockType", "price"}.
    // Throws ConfigError naming the file and field for an unknown key or kind, or an empty list.
    static std::shared_ptr<CharacterDatabase> characterDatabase(const ConfigFile& skins);
};

} // namespace lanes
