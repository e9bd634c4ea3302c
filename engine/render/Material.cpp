/*
 * Keeps named colours and numbers in two maps and gives a fallback for names that were never set.
 * The main colour lives both in its own field and in the colour map, and setColor is the one place
 * that writes the two.
 */
#include "engine/render/Material.h"

namespace engine {

Material::Material(std::string name, ShaderKind shaderKind, Color color)
    : shader(shaderKind), materialName(std::move(name)) {
    // Going through setColor also creates the map entry, so hasColor(COLOR) holds from the start.
    setColor(color);
}

std::shared_ptr<Material> Material::create(std::string name, ShaderKind shader, Color color) {
    return std::make_shared<Material>(std::move(name), shader, color);
}

std::shared_ptr<Material> Material::copy() const {
    // The maps and strings are duplicated, name included, so later changes to either material
    // don't show in the other.
    return std::make_shared<Material>(*this);
}

Color Material::getColor(std::string_view name) const {
    const auto found = colorValues.find(name);
    return found != colorValues.end() ? found->second : Color::black();
}

void Material::setColor(std::string_view name, const Color& color) {
    if (name == COLOR) {
        mainColor = color;
    }
    // An existing entry is overwritten in place; a std::string is built only for a new name.
    if (const auto found = colorValues.find(name); found != colorValues.end()) {
        found->second = color;
    } else {
        colorValues.emplace(std::string(name), color);
    }
}

bool Material::hasColor(std::string_view name) const {
    return colorValues.find(name) != colorValues.end();
}

float Material::getFloat(std::string_view name) const {
    const auto found = floatValues.find(name);
    return found != floatValues.end() ? found->second : 0.0f;
}

void Material::setFloat(std::string_view name, float value) {
    if (const auto found = floatValues.find(name); found != floatValues.end()) {
        found->second = value;
    } else {
        floatValues.emplace(std::string(name), value);
    }
}

bool Material::hasFloat(std::string_view name) const {
    return floatValues.find(name) != floatValues.end();
}

} // namespace engine
