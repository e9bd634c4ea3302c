/*
 * Gives each render texture a numbered name and keeps a table from names to textures for lookup.
 * The table holds weak references, so it keeps no texture alive: create adds the entry and the
 * destructor removes it.
 */
#include "engine/render/RenderTexture.h"

#include <algorithm>
#include <fmt/format.h>
#include <functional>
#include <map>

namespace engine {
namespace {

struct Registry {
    std::map<std::string, std::weak_ptr<RenderTexture>, std::less<>> live;
    int created = 0;
};

// Never destroyed, so textures that outlive static destruction still unregister safely.
Registry& registry() {
    static Registry* instance = new Registry();
    return *instance;
}

} // namespace

// Sizes below 1 are raised to 1, so 0 by -3 becomes 1 by 1.
RenderTexture::RenderTexture(std::string name, int width, int height, int depthBits)
    : textureName(std::move(name)), pixelWidth(std::max(width, 1)), pixelHeight(std::max(height, 1)),
      depthBufferBits(depthBits) {}

RenderTexture::~RenderTexture() {
    registry().live.erase(textureName);
}

std::shared_ptr<RenderTexture> RenderTexture::create(int width, int height, int depthBits) {
    Registry& textures = registry();
    // The counter is raised before use and never lowered, so the first name is "RenderTexture 1"
    // and a destroyed texture's name does not come back.
    std::string name = fmt::format("RenderTexture {}", ++textures.created);
    std::shared_ptr<RenderTexture> texture(new RenderTexture(name, width, height, depthBits));
    textures.live.emplace(std::move(name), texture);
    return texture;
}

std::shared_ptr<RenderTexture> RenderTexture::find(std::string_view name) {
    const auto& live = registry().live;
    const auto found = live.find(name);
    return found != live.end() ? found->second.lock() : nullptr;
}

} // namespace engine
